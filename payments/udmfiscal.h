#pragma once
// The fiscal data module: the in-memory tables through which the payment
// screen and its helpers hand rows to each other while a sale is being
// finished. `tblpgto` holds the payment lines of the payment screen,
// `tblvenda1` the schedule of an installment plan being applied.
// It also holds the settings files' tables, the card (TEF) client with the
// PayGo entry points and the pin pad; DataModuleCreate sets them up at
// start-up.
// One shared instance, reached through dmfiscal(), set by the start-up or
// by a test fixture.
#include "core/DFeMailSender.h"
#include "core/DataSet.h"
#include "core/SharedRecords.h"
#include "platform/pinpad/PinPad.h"
#include "platform/pinpad/PinPadWorker.h"
#include "platform/pix/PixProvider.h"
#include "platform/tef/TefClient.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class Tfrmtefpaygo;
namespace qvfiscal {
class TQvNFe;
class TQvDFeDANFeReport;
class TQvNFeDANFeRL;
} // namespace qvfiscal

class Tdmfiscal : public QObject {
    Q_OBJECT
public:
    explicit Tdmfiscal(QObject* parent = nullptr);

    ~Tdmfiscal() override;

    DataSet tblpgto{QStringLiteral("tblpgto")};
    DataSet tblvenda1{QStringLiteral("tblvenda1")};

    // Start-up: the log folder, "configetq.xml" and "confnf.xml" (created
    // with their defaults when missing), PayGo, the PIX provider and the pin
    // pad from the workstation's settings. Throws EInOutError when the log
    // folder cannot be made.
    void DataModuleCreate();
    // "configetq.xml": the label printer (port, printer model, label model).
    DataSet tbletiquetadora{QStringLiteral("tbletiquetadora")};
    // "confnf.xml": the fiscal transmission settings (one row).
    DataSet tblconf_nf{QStringLiteral("tblconf_nf")};
    // Reads "confnf.xml" (its defaults when missing) into tblconf_nf, as the
    // start-up does; for tools that need no more of the module.
    void CarregarConfiguracaoNF();

    // The NFC-e (model 65) and NF-e (model 55) components with the module's
    // design values; the issuing's set-up (nfce/) gives them the shop's
    // settings before each operation.
    qvfiscal::TQvNFe& nfce() { return *nfce_; }
    qvfiscal::TQvNFe& nfe() { return *nfe_; }
    // The roll DANFCe and the A4 DANFE of the fiscal print-out library,
    // which registers them by name at start-up; null in a program without
    // that library. The module's components print through them from the
    // start (`nfce` through `danfece`, `nfe` through `danfe`).
    qvfiscal::TQvDFeDANFeReport* danfece() const;
    qvfiscal::TQvNFeDANFeRL* danfe() const;

    // The card client and the pin pad (this system's own; tests put fakes).
    qvtef::TefClient& QvTEFAPI1() { return *tef_; }
    void DefinirClienteTEF(std::unique_ptr<qvtef::TefClient> cliente);
    // The pin pad runs on a thread of its own (PinPadWorker): its calls wait
    // with the event loop running; the logo is loaded without waiting.
    qvpinpad::PinPad& QvAbecsPinPad1() { return *pinpad_; }
    void DefinirPinPad(std::unique_ptr<qvpinpad::PinPad> pinpad);
    // Waits, the event loop running, until the pin pad has done what was
    // asked of it so far (the logo included).
    void AguardarPinPad() { pinpad_->Aguardar(); }
    // Sets the PIX provider of `pix_psp_atual` up (0..16; called only when
    // one is current): ConfigurarPix unless a test put its own.
    std::function<void(int psp)> SelecionarProvedorPix;
    // The shop's logo (the sales window's header image).
    std::function<QImage()> LogoCabecalho;

    // PayGo card payments.
    TTEF_PAYGO_Req SA_Efetuar_Pagamento_TEF_PAYGO(const TTEF_PAYGO_Req& pagamento);
    bool SA_Cancelar_tef_paygo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede);
    void SA_administrativopaygo();
    void MensagemTEF(const QString& MsgOperador, const QString& MsgCliente);
    void ImprimirRelatorio(const QString& ATexto);
    void AdicionarLinhaImpressao(const QString& ALinha);
    void ImprimirTodosComprovantes() {}
    // The operator cancelled a menu or a field prompt of the card client.
    bool tefCanceladoPeloOperador = false;
    // The progress form of the operation running (null between operations).
    QPointer<Tfrmtefpaygo> frmtefpaygo;

    // The card client's events.
    void QvTEFAPI1QuandoGravarLog(const QString& ALogLine, bool& Tratado);
    void QvTEFAPI1QuandoExibirMensagem(const QString& Mensagem, qvtef::TefTela Terminal, int MilissegundosExibicao);
    void QvTEFAPI1QuandoEsperarOperacao(qvtef::TefOperacaoAPI OperacaoAPI, bool& Cancelar);
    void QvTEFAPI1QuandoPerguntarMenu(const QString& Titulo, const QStringList& Opcoes, int& ItemSelecionado);
    void QvTEFAPI1QuandoPerguntarCampo(const qvtef::TefDefinicaoCampo& DefinicaoCampo, QString& Resposta,
                                       bool& Validado, bool& Cancelado);
    void QvTEFAPI1QuandoExibirQRCode(const QString& DadosQRCode);
    void QvTEFAPI1QuandoDetectarTransacaoPendente(const qvtef::TefResposta& RespostaTEF, const QString& MsgErro);
    void QvTEFAPI1QuandoFinalizarOperacao(const qvtef::TefResposta& RespostaTEF);
    void QvTEFAPI1QuandoFinalizarTransacao(const qvtef::TefResposta& RespostaTEF, qvtef::TefStatus AStatus);

    // PIX charges. The provider in use (null: none) and what the charges
    // take from the settings for every provider.
    qvpix::PixProvider* QvPixCD1_PSP() const { return psp_.get(); }
    void DefinirProvedorPix(std::unique_ptr<qvpix::PixProvider> psp) { psp_ = std::move(psp); }
    int pixTimeOut = 0; // milliseconds of each exchange
    int pixExpiracaoCobranca = 0; // seconds
    QString pixChave; // the current provider's receiving key
    qvpix::Recebedor pixRecebedor;
    // The provider `psp` (0..16) from the workstation's settings row, as
    // read now; its secrets are revealed only here.
    void ConfigurarPix(int psp);
    // Creates the charge and shows Tfrmpix until it is paid, expired or
    // given up; "APPROVED" in Retorno_PIX.statusTransaction is the only
    // success. A charge the provider refuses shows its problem.
    TPIX_Req SA_Efetuar_Pagamento_PIX(const TPIX_Req& pagamento);
    // Returns `valor` of the payment with that end-to-end id; true when the
    // provider returned it.
    bool SA_Cancelar_pix(const QString& e2e, double valor);
    QString FormatarJSONpix(const QString& AJSON) { return AJSON; }
    // The Banco do Brasil provider's answers (ReescreverRespostaBB).
    void QvPSPBancoDoBrasil1QuandoReceberRespostaHttp(const QString& URL, const QString& metodo, QString& corpo,
                                                      int codigo, const QStringList& cabecalhos);

    // The pin pad: hands the device between the card client and the pin
    // pad, and shows the logo and QR codes on it. A pin pad that shows no
    // pictures (no graphic display, no media type the program writes) gets
    // no media command.
    void Ativar_Desativar_pinpad();
    void LoadMediaNames();
    // Queues the logo (the header's picture) and returns: on the pin pad's
    // thread it is loaded only when the pin pad does not hold it already,
    // then shown; what went wrong goes to the daily log. A QR code or the
    // device changing hands stops a load under way.
    void Envia_logo_pin_pad();
    // Shows `qrcode` (one pixel per module, its quiet zone included) at a
    // whole number of pixels per module, as large as the display holds
    // less 20 pixels, and waits for it; throws PinPadError when the device
    // fails. Nothing, or why the pin pad cannot show it (the caller shows it
    // itself then).
    std::optional<QString> Envia_qrcode_pin_pad(const QImage& qrcode);
    // The pin pad is the program's: a port is set and PIX QR codes go to it.
    bool PinPadConfigurado() const;

private:
    void ValoresDeProjeto();

    // Both components mail through the program's transport and account;
    // declared first, so it outlives them.
    DFeMailSender enviador_email_;
    std::unique_ptr<qvfiscal::TQvNFe> nfce_;
    std::unique_ptr<qvfiscal::TQvNFe> nfe_;
    std::unique_ptr<qvtef::TefClient> tef_;
    std::unique_ptr<qvpinpad::PinPadWorker> pinpad_;
    std::unique_ptr<qvpix::PixProvider> psp_;
};

// Deletes every row of a table.
void Esvaziar(DataSet& tabela);

// The shared instance; throws when none was set.
Tdmfiscal& dmfiscal();
bool HasDmfiscal();
void SetDmfiscal(Tdmfiscal* instance);
