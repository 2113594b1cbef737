#include "nfce/EmissaoNFCe.h"

#include "nfce/GanchosDaNFCe.h"

#include "core/DailyLog.h"
#include "core/LanFiles.h"
#include "core/NetworkProbes.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EsperaEmSegundoPlano.h"
#include "nfce/GravacaoNFCe.h"
#include "nfce/HoraFiscal.h"
#include "nfce/ImpressaoDANFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/ListaDeServicosNFCe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/TabelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

#include <QCoreApplication>

using namespace qvfiscal;

namespace {

std::function<void()>& ExameDaUltimaNFCe()
{
    static std::function<void()> exame;
    return exame;
}

constexpr int kFonteTransmissao = 38;
constexpr int kFonteImpressao = 52;
constexpr int kStatusSemComunicacao = 9999;

QString Q(const std::string& s) { return QString::fromStdString(s); }

SaleScreenView* Tela() { return HasTerminalState() ? terminal().tela : nullptr; }

// The sales screen's status panel while a note is issued: shown with the
// progress texts, put away when the issuing ends, also by an exception.
class PainelEmissao {
public:
    PainelEmissao() = default;
    PainelEmissao(const PainelEmissao&) = delete;
    PainelEmissao& operator=(const PainelEmissao&) = delete;
    ~PainelEmissao()
    {
        if (mostrado_)
            if (SaleScreenView* tela = Tela())
                tela->HideNotice();
    }
    void legenda(const QString& texto, int pontos = 0)
    {
        if (pontos > 0)
            pontos_ = pontos;
        if (SaleScreenView* tela = Tela()) {
            tela->ShowNotice(texto, pontos_);
            mostrado_ = true;
        }
        QCoreApplication::processEvents();
    }

private:
    int pontos_ = kFonteTransmissao;
    bool mostrado_ = false;
};

// The panel of the issuing in progress (TransmitirNFCe writes on it too).
PainelEmissao* painelAtual = nullptr;

void Legenda(const QString& texto, int pontos = 0)
{
    if (painelAtual)
        painelAtual->legenda(texto, pontos);
    else
        QCoreApplication::processEvents();
}

TQvNFe& Componente() { return dmfiscal().nfce(); }
TNFe& Nota() { return Componente().NotasFiscais().Items(0).NFe(); }

int Retentativas() { return dmfiscal().tblconf_nf.FieldByName(QStringLiteral("retentativas")).AsString().toInt(); }

// What the authority said of the note: the status of the last send's answer
// (a rejection, a denial or a duplicate is reported by an exception and
// leaves the note untouched), else the note's own (no answer came).
int StatusDoEnvio()
{
    const int doEnvio = Componente().WebServices().Enviar().cStat;
    return doEnvio != 0 ? doEnvio : Nota().procNFe.cStat;
}

QString MotivoDoEnvio()
{
    const TNFeRecepcao& envio = Componente().WebServices().Enviar();
    return Q(envio.cStat != 0 ? envio.xMotivo : Nota().procNFe.xMotivo);
}

QString MensagemDoEnvio()
{
    TWebServices& ws = Componente().WebServices();
    return Q(!ws.Retorno().Msg.empty() ? ws.Retorno().Msg : ws.Enviar().Msg);
}

bool Autorizado(int s) { return s == 100 || s == 150 || s == 124; }
// The authority's own answers that it is out of service.
bool Indisponivel(int s) { return s == 108 || s == 109; }

QString CausaIndisponivel(int s) { return QStringLiteral("SEFAZ indisponível, %1 - %2").arg(s).arg(MotivoDoEnvio()); }

// The outage of the last failed send, as the connection told it.
QString CausaDaFalha(bool tempoEsgotado)
{
    if (tempoEsgotado)
        return QStringLiteral("tempo esgotado sem resposta da SEFAZ");
    // The send's own account (the connection's failure, or the HTTP status a
    // server answered in place of the service), else the connection's.
    QString causa = Q(Componente().WebServices().Enviar().FalhaDoEnvio().causa);
    if (causa.isEmpty())
        causa = Q(Componente().SSL().Falha().causa);
    return causa.isEmpty() ? QStringLiteral("erro na comunicação com a SEFAZ") : causa;
}
bool Recusado(int s) { return s == 110 || (s >= 200 && s <= 999); }
constexpr int kDuplicidade = 204;

// What one answer of the authority to a send means for the sending loop.
enum class Desfecho {
    Autorizada, // the note stands
    ForaDoAr, // the authority says itself it is out of service: contingency
    Recusada, // denied or refused: sending it again would meet the same answer
    Repetir, // anything else, no answer at all included: one more try
};

Desfecho ClassificarResposta(int s)
{
    if (Autorizado(s))
        return Desfecho::Autorizada;
    if (Indisponivel(s))
        return Desfecho::ForaDoAr;
    return Recusado(s) ? Desfecho::Recusada : Desfecho::Repetir;
}

// The outcome a caller reads for an answer that is not an authorization:
// 5 denied, 4 refused, 6 not sent.
TRetorno_NFe_Sefaz NaoAutorizada(int s, const QString& mensagem)
{
    return TRetorno_NFe_Sefaz{s == 110 ? 5 : Recusado(s) ? 4 : 6, s, MotivoDoEnvio(), {}, {mensagem}};
}

// One synchronous send of the loaded note (batch cNF, no print, not zipped),
// off the GUI thread.
void Enviar()
{
    TQvNFe& c = Componente();
    const std::int64_t lote = Nota().Ide.cNF;
    EsperarEmSegundoPlano([&c, lote] { c.Enviar(lote, false, true, false); });
}

// The protocol query of the loaded note, off the GUI thread.
void Consultar()
{
    TQvNFe& c = Componente();
    EsperarEmSegundoPlano([&c] { c.Consultar(); });
}

// The note's file could not be stored: nothing may be sent or printed.
TRetorno_NFe_Sefaz ArquivoNaoGravado()
{
    return TRetorno_NFe_Sefaz{2,
                              0,
                              QString(),
                              {},
                              {QStringLiteral("Não foi possível gravar o arquivo XML da NFCe %1 na pasta %2 !")
                                   .arg(Nota().Ide.nNF)
                                   .arg(PastaXMLNFCe())}};
}

bool TempoEsgotado(const std::exception& e, const QString& texto)
{
    return dynamic_cast<const EQvDFeExceptionTimeOut*>(&e) || texto.contains(QLatin1String("TimeOut"));
}
bool ErroHTTP(const QString& texto) { return texto.contains(QLatin1String("Erro HTTP")); }

void Autorizada(TRetorno_NFe_Sefaz& r)
{
    const TNFe& n = Nota();
    r.retorno = 0;
    r.cStat = 100;
    r.xMotivo = Q(n.procNFe.xMotivo);
    r.nProt = Q(n.procNFe.nProt);
    r.mensagem = QStringList{MensagemDoEnvio()};
}

// Generation, signature and validation; false (with code 2 or 3 and the
// error) when one of them raised. Signing generates the note itself (an
// NFC-e on the document it then writes out once): no text is written
// before it.
bool Preparar(TRetorno_NFe_Sefaz& r)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    bool assinada = false;
    try {
        notas.Assinar();
        assinada = true;
        notas.Validar();
        return true;
    } catch (const std::exception& e) {
        r.retorno = assinada ? 3 : 2;
        r.mensagem = QStringList{QString::fromUtf8(e.what())};
        return false;
    }
}

// A duplicate after an answer that was lost: the authority holds the note.
// Its protocol query tells whether it was authorized; when it was, the note
// now carries the protocol and is stored as authorized.
bool DuplicidadeAutorizada(TRetorno_NFe_Sefaz& r, int venda)
{
    try {
        Consultar();
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("ERRO NA CONSULTA DA NFCE NRo.%1 %2").arg(Nota().Ide.nNF).arg(e.what()));
        return false;
    }
    const int s = Componente().WebServices().Consulta().cStat;
    if (!TQvNFe::CstatConfirmada(s) || Nota().procNFe.nProt.empty())
        return false;
    Autorizada(r);
    r.mensagem = QStringList{Q(Componente().WebServices().Consulta().XMotivo)};
    GravarNFCe(venda); // a file not stored leaves it pending: the sweep stores it
    return true;
}

// A send whose answer was lost may have been authorized: before an offline
// note takes the number under another key, the normal key is asked for.
// Authorized, it is the sale's note; when the authority cannot tell, the
// signed normal note is kept so that the contingency resend, refused for
// the number standing under this key, can take it up.
bool NormalAutorizadaAntesDaContingencia(TRetorno_NFe_Sefaz& r, int venda)
{
    if (DuplicidadeAutorizada(r, venda))
        return true;
    const NotaFiscal& nota = Componente().NotasFiscais().Items(0);
    const QString arquivo = ArquivoDaNotaNormal(nota.NumID());
    if (!arquivo.isEmpty() && GravaTextoServidor(QString::fromStdString(nota.XMLOriginal()), PastaXMLNFCe(), arquivo))
        GravaLogDiario(QStringLiteral("NFCE NRo.%1 SEM RESPOSTA DA SEFAZ: NOTA NORMAL GUARDADA EM %2")
                           .arg(Nota().Ide.nNF)
                           .arg(arquivo));
    return false;
}

// The justification of an offline note: the outage that made it, in the
// authority's characters (upper case, no accents), within the field's 256.
std::string JustificativaDaContingencia(const QString& causa)
{
    QString texto = QStringLiteral("FALHA NA COMUNICACAO COM A SEFAZ");
    if (!causa.trimmed().isEmpty())
        texto += QStringLiteral(": ") + RemoveAcentos(causa.trimmed()).toUpper();
    return texto.left(256).toStdString();
}

// A note that could not be sent for a fault of the configuration: not
// issued, and never offline (it could never be transmitted either).
TRetorno_NFe_Sefaz FalhaDeConfiguracao(const QString& motivo)
{
    return TRetorno_NFe_Sefaz{6,
                              kStatusSemComunicacao,
                              QStringLiteral("Nota não enviada - Falha de configuração"),
                              {},
                              {motivo, QStringLiteral("A NFCe não foi emitida em contingência: corrija a configuração "
                                                      "e emita a nota outra vez.")}};
}

// The note was stored before a send that met a fault of the configuration,
// and no server took it: its number would be left behind while the sale is
// undone and the next sale takes the next one. It is voided at the authority
// now, as the numbering's gaps are; when the voiding meets the same fault,
// the row stays pending and the sweep voids it once the authority says it
// does not know the note. The operator reads which.
void LiberarNumeroNaoEnviado(TRetorno_NFe_Sefaz& r)
{
    const int numero = Nota().Ide.nNF;
    bool inutilizado = false;
    try {
        inutilizado = InutilizarNumeroPendenteNFCe(numero);
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("INUTILIZACAO DA NFCE NRo.%1 NAO FEITA: %2").arg(numero).arg(e.what()));
    }
    GravaLogDiario(QStringLiteral("NFCE NRo.%1 NAO ENVIADA POR FALHA DE CONFIGURACAO: %2")
                       .arg(numero)
                       .arg(inutilizado ? QStringLiteral("NUMERO INUTILIZADO")
                                        : QStringLiteral("NUMERO A INUTILIZAR NAS PENDENCIAS")));
    r.mensagem << (inutilizado ? QStringLiteral("O número %1 da NFCe foi inutilizado na SEFAZ.").arg(numero)
                               : QStringLiteral("O número %1 da NFCe será inutilizado no processamento das "
                                                "pendências, depois de corrigida a configuração.")
                                     .arg(numero));
}

// The offline contingency note: the recipient only inside infCpl, the
// emission type and the justification (the outage's cause) set, generated,
// signed and validated again.
void Contingencia(TRetorno_NFe_Sefaz& r, int venda, const QString& causa)
{
    if (!ConfignfSettings(dm().dbdados).get(ConfignfField::NFCE_Emitir_em_Contingencia)) {
        r = TRetorno_NFe_Sefaz{6, kStatusSemComunicacao, QStringLiteral("Nota não enviada - Sem comunicação"), {}, {}};
        return;
    }
    TNFe& n = Nota();
    n.Ide.tpEmis = teOffLine;
    n.Ide.xJust = JustificativaDaContingencia(causa);
    n.Ide.dhCont = AgoraNoFusoDoEstado(Componente(), std::to_string(n.Ide.cUF));
    n.InfAdic.infCpl += ";" + n.Dest.CNPJCPF + " " + n.Dest.xNome + ";";
    n.Dest.CNPJCPF.clear();
    n.Dest.xNome.clear();
    n.Dest.IE.clear();
    n.Dest.idEstrangeiro.clear();
    n.Dest.Email.clear();
    TEnderDest& e = n.Dest.EnderDest;
    e.xLgr.clear();
    e.nro.clear();
    e.xBairro.clear();
    e.UF.clear();
    e.fone.clear();
    e.cMun = 0;
    e.CEP = 0;
    if (!Preparar(r))
        return;
    r = TRetorno_NFe_Sefaz{
        1, kStatusSemComunicacao, QStringLiteral("NFCe emitida em contingência (Transmitir depois)"), {}, {}};
    // A contingency note whose file is lost could never be sent: not issued.
    if (!GravarNFCe(venda))
        r = ArquivoNaoGravado();
}

} // namespace

void InstalarExameDaUltimaNFCe(std::function<void()> exame) { ExameDaUltimaNFCe() = std::move(exame); }

ListaDeGanchos GanchosDaEmissaoNFCe()
{
    return {{QStringLiteral("InstalarExameDaUltimaNFCe"), bool(ExameDaUltimaNFCe())}};
}

void TransmitirNFCe(TRetorno_NFe_Sefaz& r, int venda)
{
    r.mensagem.clear();
    if (!Preparar(r))
        return;
    if (const QString falha = ConfiguracaoImpedeEnvio(LayNfeAutorizacao); !falha.isEmpty()) {
        r = FalhaDeConfiguracao(falha);
        return;
    }
    bool online = TemInternet();
    // Why the authority could not be reached, for the offline note.
    QString causa = online ? QString() : QStringLiteral("sem acesso à internet");
    const int retentativas = Retentativas();
    QString ultimoErro;
    bool tempoEsgotado = false;
    bool semResposta = false; // a send went out and no answer came back
    for (int t = 0; online;) {
        const QString numero = QString::number(Nota().Ide.nNF);
        int s = 0;
        QString mensagem;
        bool falhou = false; // the send threw rather than answered
        try {
            Legenda(QStringLiteral("Salvando NFCe ") + numero);
            if (!GravarNFCe(venda)) {
                r = ArquivoNaoGravado();
                return;
            }
            Legenda(QStringLiteral("Transmitindo NFCe %1 - Tentativa %2").arg(numero).arg(t + 1), kFonteTransmissao);
            Enviar();
            s = StatusDoEnvio();
            if (ClassificarResposta(s) == Desfecho::Autorizada) {
                Autorizada(r);
                GravarNFCe(venda); // a file not stored leaves it pending: the sweep stores it
                break;
            }
            mensagem = MensagemDoEnvio();
        } catch (const EQvDFeExceptionConfiguracao& e) {
            r = FalhaDeConfiguracao(QString::fromUtf8(e.what()));
            // After a send that got no answer the authority may hold the
            // note: the sweep asks it before anything is voided.
            if (!semResposta)
                LiberarNumeroNaoEnviado(r);
            return;
        } catch (const std::exception& e) {
            ultimoErro = QString::fromUtf8(e.what());
            tempoEsgotado = TempoEsgotado(e, ultimoErro);
            s = StatusDoEnvio();
            if (s == kDuplicidade && DuplicidadeAutorizada(r, venda))
                break;
            semResposta = semResposta || s == 0;
            mensagem = ultimoErro;
            causa = CausaDaFalha(tempoEsgotado);
            falhou = true;
        }
        // An answer that came with an error reads as one without it but
        // for an authorization: the note is not taken as standing then.
        const Desfecho d = ClassificarResposta(s);
        r = NaoAutorizada(s, mensagem);
        if (d == Desfecho::ForaDoAr) {
            online = false;
            causa = CausaIndisponivel(s);
            break;
        }
        if (d == Desfecho::Recusada)
            break;
        ++t;
        if (falhou && (tempoEsgotado || (ErroHTTP(ultimoErro) && t >= 2))) {
            online = false;
            break;
        }
        if (retentativas < t) {
            if (tempoEsgotado || ErroHTTP(ultimoErro))
                online = false;
            break;
        }
    }
    if (!online && !(semResposta && NormalAutorizadaAntesDaContingencia(r, venda)))
        Contingencia(r, venda, causa);
}

int EmitirNFCe(int numero, int venda, TRetorno_NFe_Sefaz* resultado)
{
    TRetorno_NFe_Sefaz r;
    PainelEmissao painel;
    painelAtual = &painel;
    struct Solta {
        ~Solta() { painelAtual = nullptr; }
    } solta;
    painel.legenda(QStringLiteral("PREPARANDO TRANSMISSÂO"));
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Processar_Pendencia_na_Emissao)) {
        painel.legenda(QStringLiteral("EXAMINADO PENDENCIAS..."));
        if (ExameDaUltimaNFCe())
            ExameDaUltimaNFCe()();
    }
    if (numero == 0)
        numero = ProximoNumeroNFCe(true);
    painel.legenda(QStringLiteral("Montando NFC-e..."));
    MontarNFCe(0, numero, venda);
    painel.legenda(QStringLiteral("TRANSMITINDO NFCe %1...").arg(numero));
    TransmitirNFCe(r, venda);
    if (r.retorno == 0 || r.retorno == 1) {
        painel.legenda(QStringLiteral("IMPRIMINDO NFCe %1...").arg(numero), kFonteImpressao);
        ImprimirDANFCeEmitida();
    } else {
        currentSound().tone(1000, 500);
        MostraAlerta2(QStringLiteral("A NFCe não foi transmitida !"), QStringLiteral("* * *"), r.mensagem, 0);
    }
    if (resultado)
        *resultado = r;
    return r.retorno;
}

int ReenviarNFCeComTentativas()
{
    TNFe& n = Nota();
    // Even without resends set, a note is sent once: a contingency note
    // that is never sent would stay pending for good.
    const int tentativas = std::max(1, Retentativas());
    const QString numero = QString::number(n.Ide.nNF);
    int r = 1000;
    bool pronto = false;
    QStringList mensagens;
    bool configuracao = false; // a fault of the configuration, not of the connection
    TWebServices& ws = Componente().WebServices();
    for (int i = 1; i <= tentativas && !pronto; ++i) {
        if (SaleScreenView* tela = Tela())
            tela->ShowText(QStringLiteral("NFCe_Titulo"), QStringLiteral("Transmitindo - %1ª Tentativa...").arg(i));
        QCoreApplication::processEvents();
        QString erro;
        try {
            Enviar();
        } catch (const EQvDFeExceptionConfiguracao& e) {
            // Sending again, or asking, would meet the same fault.
            GravaLogDiario(QStringLiteral("ERRO NA TRANSMISSÃO DA NFCE NRo.%1 %2").arg(numero).arg(e.what()));
            mensagens = QStringList{QString::fromUtf8(e.what())};
            r = 1;
            configuracao = true;
            break;
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        const int s = StatusDoEnvio();
        if (erro.isEmpty() || s == kDuplicidade) {
            r = TQvNFe::CstatConfirmada(s) || s == kDuplicidade ? 0 : s;
            GravaLogDiario(QStringLiteral("TRANSMITIDA NFCE NRo.") + numero + u' ' + Q(n.procNFe.chNFe));
            pronto = true;
            continue;
        }
        GravaLogDiario(QStringLiteral("ERRO NA TRANSMISSÃO DA NFCE NRo.%1 %2 %3")
                           .arg(numero)
                           .arg(ws.Enviar().cStat)
                           .arg(Q(ws.Enviar().xMotivo)));
        if (s != 0) {
            GravaLogDiario(
                QStringLiteral("RESPOSTA DA CONSULTA NFCE NRo.%1 %2 %3").arg(numero).arg(s).arg(MotivoDoEnvio()));
            r = s;
            pronto = r > 0 && r <= 999;
            mensagens = QStringList{erro, QStringLiteral("%1 %2").arg(s).arg(MotivoDoEnvio())};
            continue;
        }
        GravaLogDiario(QStringLiteral("CONSULTANDO A NFCE NRo.") + numero);
        TNFeConsulta& consulta = ws.Consulta();
        QString erroConsulta;
        try {
            Consultar();
        } catch (const std::exception& e) {
            erroConsulta = QString::fromUtf8(e.what());
        }
        GravaLogDiario(QStringLiteral("RESPOSTA DA CONSULTA NFCE NRo.%1 %2 %3")
                           .arg(numero)
                           .arg(consulta.cStat)
                           .arg(Q(consulta.XMotivo)));
        if (erroConsulta.isEmpty()) {
            // An authorized note is sent again: the authority's duplicate
            // answer then ends the loop.
            r = TQvNFe::CstatConfirmada(consulta.cStat) ? 0 : consulta.cStat;
            continue;
        }
        // No answer at all is no success.
        r = consulta.cStat != 0 ? consulta.cStat : 1000;
        pronto = r > 0 && r <= 999;
        mensagens = QStringList{erroConsulta};
        if (consulta.cStat != 0)
            mensagens << QStringLiteral("%1 %2").arg(consulta.cStat).arg(Q(consulta.XMotivo));
    }
    if (r != 0 && !configuracao) {
        const int s = StatusDoEnvio();
        if (s == 0 || Indisponivel(s)) {
            mensagens << QStringLiteral("Falha na conexão com a SEFAZ.")
                      << QStringLiteral("Examine se este computador tem acesso à internet.");
            r = 3;
        } else {
            r = 1;
        }
    }
    if (r != 0 && n.procNFe.nProt.empty())
        MostraAlerta2(QStringLiteral("Problemas com a emissão !"), QStringLiteral("* * *"), mensagens, 0);
    return r;
}
