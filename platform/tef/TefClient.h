#pragma once
// A TEF client: the card-payment library the program drives for payments,
// cancellations and the administrative menu. Every call is synchronous; the
// library asks the program for messages, menus, typed fields, QR codes and
// pending transactions through the events below while a call runs, and
// keeps every answer of the session (RespostasTEF) until it is cleared.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qvtef {

enum class TefTela { telaTodas, telaCliente, telaOperador };
enum class TefOperacaoAPI {
    opapiIniciando,
    opapiEsperandoCartao,
    opapiLendoCartao,
    opapiProcessando,
    opapiFinalizando
};
enum class TefModalidade { tefmpNaoDefinido, tefmpCartao, tefmpDinheiro, tefmpCheque, tefmpCarteiraVirtual };
enum class TefTipoCartao {
    teftcNaoDefinido,
    teftcCredito,
    teftcDebito,
    teftcVoucher,
    teftcFrota,
    teftcPrivateLabel,
    teftcOutros
};
enum class TefFinanciamento {
    tefmfNaoDefinido,
    tefmfAVista,
    tefmfParceladoEmissor,
    tefmfParceladoEstabelecimento,
    tefmfPredatado,
    tefmfCreditoEmissor
};
enum class TefOperacao { tefopAdministrativo };
enum class TefStatus { tefstsSucessoAutomatico, tefstsSucessoManual, tefstsErroDiverso };
// What the client does with a transaction left pending.
enum class TefPendentes { tefpenConfirmar, tefpenEstornar, tefpenManter };
enum class TefPendentesInicializacao { tefopiProcessarPendentes, tefopiNaoProcessar };
enum class TefQRCode { qrapiAuto, qrapiExibirPinPad, qrapiExibirAplicacao, qrapiNaoSuportado };
enum class TefTipoEntrada { tedTodos, tedApenasLeitura, tedNumerico, tedAlfabetico, tedAlfaNum };
enum class TefValidacao { valdNenhuma, valdSenhaGerente, valdSenhaLojista, valdOutra };

// The enumeration member's name, as logs show it.
QString NomeOperacaoAPI(TefOperacaoAPI operacao);
QString NomeFinanciamento(TefFinanciamento financiamento);

// Additional parameters of the PayGo binding.
constexpr int PWINFO_FISCALREF = 40;
constexpr int PWINFO_PRODUCTNAME = 42;
constexpr int PWINFO_REQNUM = 50;
constexpr int PWINFO_AUTHSYST = 53;

// One typed field the client asks for.
struct TefDefinicaoCampo {
    QString TituloPergunta;
    int TamanhoMinimo = 0;
    int TamanhoMaximo = 0;
    QString ValorInicial;
    bool OcultarDadosDigitados = false;
    QString MascaraDeCaptura;
    TefTipoEntrada TipoDeEntrada = TefTipoEntrada::tedTodos;
    TefValidacao ValidacaoDado = TefValidacao::valdNenhuma;
};

// One answer of the client (a finished operation).
struct TefResposta {
    QString Header; // "CRT" payment, "CNC" cancellation, "ADM" administrative
    bool Sucesso = false;
    bool TransacaoAprovada = false;
    bool Confirmar = false; // the transaction waits for the program's confirmation
    QDateTime DataHoraTransacaoLocal;
    QString NSU;
    double ValorTotal = 0;
    QString Rede;
    QString CodigoBandeiraPadrao;
    QString CodigoAutorizacaoTransacao;
    QString Finalizacao;
    QString TextoEspecialOperador;
    int QtdParcelas = 0;
    TefFinanciamento ParceladoPor = TefFinanciamento::tefmfNaoDefinido;
    bool Debito = false;
    bool Credito = false;
    QStringList ImagemComprovante1aVia; // customer copy
    QStringList ImagemComprovante2aVia; // shop copy
    QMap<int, QString> Informacoes;

    QString LeInformacao(int n) const { return Informacoes.value(n); }
};

// Settings given before Inicializar.
struct TefConfiguracao {
    QString ArqLOG;
    TefPendentes TratamentoPendentes = TefPendentes::tefpenConfirmar;
    TefPendentesInicializacao PendentesInicializacao = TefPendentesInicializacao::tefopiProcessarPendentes;
    bool AutoAtendimento = false;
    bool ConfirmacaoAutomatica = true;
    bool SuportaDesconto = false;
    bool SuportaSaque = false;
    QString SoftwareHouse;
    QString CNPJSoftwareHouse;
    QString NomeAplicacao;
    QString VersaoAplicacao;
    QString RazaoSocial;
    QString CNPJ;
    TefQRCode ExibicaoQRCode = TefQRCode::qrapiAuto;
    QString CodEmpresa;
    QString CodFilial;
    QString CodTerminal;
    QString EnderecoServidor;
    QString Operador;
    QString PortaPinPad;
    bool ImprimeViaClienteReduzida = false;
};

// The events the program answers (any may be left empty).
struct TefEventos {
    std::function<void(const QString& linha, bool& tratado)> QuandoGravarLog;
    std::function<void(const TefResposta& resposta)> QuandoFinalizarOperacao;
    std::function<void(const TefResposta& resposta, TefStatus status)> QuandoFinalizarTransacao;
    std::function<void(const TefResposta& resposta, const QString& msgErro)> QuandoDetectarTransacaoPendente;
    std::function<void(TefOperacaoAPI operacao, bool& cancelar)> QuandoEsperarOperacao;
    std::function<void(const QString& mensagem, TefTela tela, int milissegundos)> QuandoExibirMensagem;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& itemSelecionado)> QuandoPerguntarMenu;
    std::function<void(const TefDefinicaoCampo& campo, QString& resposta, bool& validado, bool& cancelado)>
        QuandoPerguntarCampo;
    std::function<void(const QString& dados)> QuandoExibirQRCode;
};

class TefClient {
public:
    virtual ~TefClient() = default;

    TefConfiguracao Configuracao;
    TefEventos Eventos;
    // The binding's additional parameters of the next operation.
    QMap<int, QString> ParametrosAdicionais;

    virtual void Inicializar() = 0;
    virtual bool Inicializado() const = 0;
    virtual void DesInicializar() = 0;

    virtual bool EfetuarPagamento(const QString& identificadorVenda, double valorPagto, TefModalidade modalidade,
                                  TefTipoCartao cartoesAceitos, TefFinanciamento financiamento, int parcelas,
                                  const QDate& dataPreDatado) = 0;
    virtual bool EfetuarAdministrativa(TefOperacao operacao) = 0;
    virtual bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacao, const QDate& dataHora,
                                   double valor, const QString& codigoFinalizacao, const QString& rede) = 0;
    virtual void ResolverTransacaoPendente(TefStatus status) = 0;
    virtual void ConfirmarTransacao(const TefResposta& resposta) = 0;

    void LimparRespostasTEF() { respostas_.clear(); }
    // The last answer (an empty one before any).
    const TefResposta& UltimaRespostaTEF() const;
    const QList<TefResposta>& RespostasTEF() const { return respostas_; }
    // Index of the held answer of that network, NSU and finalization; -1.
    int AcharTransacao(const QString& rede, const QString& nsu, const QString& finalizacao) const;

protected:
    // Keeps an answer as the last one.
    void GuardarResposta(const TefResposta& resposta) { respostas_.append(resposta); }
    // Writes a line to the log through QuandoGravarLog.
    void GravarLog(const QString& linha);

private:
    QList<TefResposta> respostas_;
};

// The PayGo Web client of this system. The PayGo Web client library exists
// only for Windows: Inicializar logs that it is missing and the client stays
// not initialised, so every operation is refused.
std::unique_ptr<TefClient> CriarClientePayGoWeb();

} // namespace qvtef
