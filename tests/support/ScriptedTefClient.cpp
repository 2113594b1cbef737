/*
 * Plays the part of a card terminal client with no terminal behind it. An operation first records
 * its call, then hands control to the test's script with this object as argument; the script
 * raises events through the helpers and its result becomes the operation's result. Events without
 * a handler are skipped, and the helpers that return something then give their starting values.
 * The scripts usually end by passing an answer from `aprovada` or `recusada` to `finalizar`.
 */
#include "tests/support/ScriptedTefClient.h"

using namespace qvtef;

namespace qvtest {

void ScriptedTefClient::Inicializar()
{
    chamadas << QStringLiteral("Inicializar");
    // A test that wants initialisation to fail sets `inicializa` to false beforehand; the call is
    // recorded either way.
    inicializado = inicializa;
}

void ScriptedTefClient::DesInicializar()
{
    chamadas << QStringLiteral("DesInicializar");
    inicializado = false;
}

bool ScriptedTefClient::EfetuarPagamento(const QString& identificadorVenda, double valorPagto, TefModalidade modalidade,
                                         TefTipoCartao cartoesAceitos, TefFinanciamento financiamento, int parcelas,
                                         const QDate&)
{
    // The enums are recorded as their integer values, and the amount in its short form: 12.5 gives
    // "valor=12.5" and 50.0 gives "valor=50". Tests that compare whole lines depend on this exact
    // text.
    chamadas << QStringLiteral("EfetuarPagamento id=%1 valor=%2 modalidade=%3 cartao=%4 financiamento=%5 parcelas=%6")
                    .arg(identificadorVenda)
                    .arg(valorPagto)
                    .arg(static_cast<int>(modalidade))
                    .arg(static_cast<int>(cartoesAceitos))
                    .arg(static_cast<int>(financiamento))
                    .arg(parcelas);
    // Copied before the script runs, so the test sees the parameters as they stood when the
    // payment was requested, whatever the script does to them.
    parametrosDoPagamento = ParametrosAdicionais;
    return aoPagar ? aoPagar(*this) : false;
}

bool ScriptedTefClient::EfetuarAdministrativa(TefOperacao)
{
    chamadas << QStringLiteral("EfetuarAdministrativa");
    return aoAdministrar ? aoAdministrar(*this) : false;
}

bool ScriptedTefClient::CancelarTransacao(const QString& nsu, const QString& codigoAutorizacao, const QDate& dataHora,
                                          double valor, const QString&, const QString& rede)
{
    // The finalisation code is accepted but left out of the line. An invalid date is recorded as
    // an empty "data=".
    chamadas << QStringLiteral("CancelarTransacao nsu=%1 autorizacao=%2 data=%3 valor=%4 rede=%5")
                    .arg(nsu, codigoAutorizacao, dataHora.toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(valor)
                    .arg(rede);
    return aoCancelar ? aoCancelar(*this) : false;
}

// Kept in a list of its own and not in `chamadas`, so the order between these calls and the others
// is not recorded.
void ScriptedTefClient::ResolverTransacaoPendente(TefStatus status) { pendentesResolvidas << status; }

void ScriptedTefClient::ConfirmarTransacao(const TefResposta& resposta)
{
    chamadas << QStringLiteral("ConfirmarTransacao nsu=") + resposta.NSU;
}

void ScriptedTefClient::mensagem(const QString& texto, TefTela tela, int ms)
{
    if (Eventos.QuandoExibirMensagem)
        Eventos.QuandoExibirMensagem(texto, tela, ms);
}

int ScriptedTefClient::menu(const QString& titulo, const QStringList& opcoes, int preselecionado)
{
    // The preselected index goes to the handler and is returned as the handler leaves it; with no
    // handler the preselected one is the choice.
    int item = preselecionado;
    if (Eventos.QuandoPerguntarMenu)
        Eventos.QuandoPerguntarMenu(titulo, opcoes, item);
    return item;
}

ScriptedTefClient::Campo ScriptedTefClient::campo(const TefDefinicaoCampo& definicao)
{
    // Starts as an empty answer, neither validated nor cancelled, which is what the script gets
    // when no handler is set.
    Campo c;
    if (Eventos.QuandoPerguntarCampo)
        Eventos.QuandoPerguntarCampo(definicao, c.resposta, c.validado, c.cancelado);
    return c;
}

void ScriptedTefClient::qrCode(const QString& dados)
{
    if (Eventos.QuandoExibirQRCode)
        Eventos.QuandoExibirQRCode(dados);
}

void ScriptedTefClient::pendente(const TefResposta& resposta, const QString& msgErro)
{
    if (Eventos.QuandoDetectarTransacaoPendente)
        Eventos.QuandoDetectarTransacaoPendente(resposta, msgErro);
}

bool ScriptedTefClient::esperar(TefOperacaoAPI operacao)
{
    // Without a handler the wait is not cancelled, so a script can call this unconditionally and
    // stop only on true.
    bool cancelar = false;
    if (Eventos.QuandoEsperarOperacao)
        Eventos.QuandoEsperarOperacao(operacao, cancelar);
    return cancelar;
}

void ScriptedTefClient::finalizar(const TefResposta& resposta, TefStatus status)
{
    // Kept before the events, so a handler that looks up the last answer finds this one. The
    // operation event comes before the transaction event, and only the latter carries the status.
    GuardarResposta(resposta);
    if (Eventos.QuandoFinalizarOperacao)
        Eventos.QuandoFinalizarOperacao(resposta);
    if (Eventos.QuandoFinalizarTransacao)
        Eventos.QuandoFinalizarTransacao(resposta, status);
}

TefResposta ScriptedTefClient::aprovada(const QString& nsu, double valor)
{
    TefResposta r;
    r.Header = QStringLiteral("CRT");
    r.Sucesso = true;
    r.TransacaoAprovada = true;
    // A fixed moment, so receipts and stored records can be compared literally.
    r.DataHoraTransacaoLocal = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
    r.NSU = nsu;
    r.ValorTotal = valor;
    r.Rede = QStringLiteral("REDE");
    r.CodigoBandeiraPadrao = QStringLiteral("VISA");
    r.CodigoAutorizacaoTransacao = QStringLiteral("A1B2C3");
    // Derived from the NSU, so answers with different NSUs can be told apart: NSU "123" gives
    // "F123" here and "NSU 123" on both receipt copies.
    r.Finalizacao = QStringLiteral("F") + nsu;
    r.TextoEspecialOperador = QStringLiteral("APROVADA");
    r.Credito = true;
    r.QtdParcelas = 1;
    r.ImagemComprovante1aVia = {QStringLiteral("VIA DO CLIENTE"), QStringLiteral("NSU ") + nsu};
    r.ImagemComprovante2aVia = {QStringLiteral("VIA DO ESTABELECIMENTO"), QStringLiteral("NSU ") + nsu};
    r.Informacoes.insert(PWINFO_PRODUCTNAME, QStringLiteral("CREDITO A VISTA"));
    r.Informacoes.insert(PWINFO_REQNUM, QStringLiteral("77"));
    return r;
}

TefResposta ScriptedTefClient::recusada(const QString& texto)
{
    // Only the header and the operator's text are filled; the success and approval flags keep the
    // defaults of a new answer.
    TefResposta r;
    r.Header = QStringLiteral("CRT");
    r.TextoEspecialOperador = texto;
    return r;
}

} // namespace qvtest
