// The fiscal data module's PayGo side: the three entry points, the card
// client's event handlers, the receipts and the printer lines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/LanFiles.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "payments/udmfiscal.h"
#include "payments/umenutefpaygo.h"
#include "payments/uobtemcampotefpaygo.h"
#include "payments/utefpaygo.h"
#include "platform/report/Barcodes.h"
#include "pos/ServicosImpressao.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

using namespace qvtef;

namespace {

// Questions asked during an operation open over the PayGo form when it exists, else over the main
// window.
QWidget* PaiDosDialogos(Tdmfiscal& m)
{
    return m.frmtefpaygo ? static_cast<QWidget*>(m.frmtefpaygo.data()) : ModalDialogs::mainWindow();
}

// A receipt through the receipt model of the workstation: 0 and 2 with the
// company header, 1 is not supported, any other prints nothing.
void ImprimirComprovante(const QString& texto)
{
    const int modelo = PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo);
    if (modelo == 1) {
        MostraAlerta(QStringLiteral("Modelo não Suportado"), 0);
        return;
    }
    // The print service is a replaceable function: when none is set, the receipt is skipped
    // without a message.
    if ((modelo == 0 || modelo == 2) && servicosImpressao().ImprimirTextoComCabecalho)
        servicosImpressao().ImprimirTextoComCabecalho(QStringList{texto}, true);
}

void ImprimirLinhasPadrao(const QStringList& linhas)
{
    if (servicosImpressao().ImprimirLinhas)
        servicosImpressao().ImprimirLinhas(linhas, QString(), QString());
}

QString TagCorte()
{
    // Without a cutter function the tag is an empty text, and callers then append an empty line to
    // the receipt.
    return servicosImpressao().TagGuilhotina ? servicosImpressao().TagGuilhotina(QString(), QString()) : QString();
}

// Both receipt texts of an approved payment under comprovantes_tef of the
// file server's folder (else the data folder), named by the NSU reduced to
// letters, digits, "_" and "-". An answer without an NSU names no file.
void SalvarComprovantes(const TTEF_PAYGO_Resp& r)
{
    static const QRegularExpression fora(QStringLiteral("[^A-Za-z0-9_-]"));
    // An NSU "12/34.5" becomes "12345", so a separator in it cannot change the folder the files go
    // to.
    const QString nsu = QString(r.idPaygo).remove(fora);
    if (nsu.isEmpty())
        return;
    const PathSettings path(dm().dblocal);
    QString base = path.get(PathField::Caminho_Servidor_de_Arquivos);
    if (base.isEmpty())
        base = path.get(PathField::dados);
    const QString pasta = base + QStringLiteral("/comprovantes_tef");
    GravaTextoServidor(r.reducedShopPaymentReceipt, pasta, nsu + QStringLiteral("_via_do_estabelecimento.txt"));
    GravaTextoServidor(r.reducedCustomerPaymentReceipt, pasta, nsu + QStringLiteral("_via_do_cliente.txt"));
}

} // namespace

// Takes ownership of the client and must get a non-null one, as its events are filled in at once.
// The handlers capture this module, so the client must not outlive it. Setting a new client
// destroys the previous one together with its handlers.
void Tdmfiscal::DefinirClienteTEF(std::unique_ptr<TefClient> cliente)
{
    tef_ = std::move(cliente);
    TefEventos& e = tef_->Eventos;
    e.QuandoGravarLog = [this](const QString& l, bool& t) { QvTEFAPI1QuandoGravarLog(l, t); };
    e.QuandoExibirMensagem = [this](const QString& m, TefTela t, int ms) { QvTEFAPI1QuandoExibirMensagem(m, t, ms); };
    e.QuandoEsperarOperacao = [this](TefOperacaoAPI o, bool& c) { QvTEFAPI1QuandoEsperarOperacao(o, c); };
    e.QuandoPerguntarMenu = [this](const QString& t, const QStringList& o, int& i) {
        QvTEFAPI1QuandoPerguntarMenu(t, o, i);
    };
    e.QuandoPerguntarCampo = [this](const TefDefinicaoCampo& d, QString& r, bool& v, bool& c) {
        QvTEFAPI1QuandoPerguntarCampo(d, r, v, c);
    };
    e.QuandoExibirQRCode = [this](const QString& d) { QvTEFAPI1QuandoExibirQRCode(d); };
    e.QuandoDetectarTransacaoPendente = [this](const TefResposta& r, const QString& m) {
        QvTEFAPI1QuandoDetectarTransacaoPendente(r, m);
    };
    e.QuandoFinalizarOperacao = [this](const TefResposta& r) { QvTEFAPI1QuandoFinalizarOperacao(r); };
    e.QuandoFinalizarTransacao = [this](const TefResposta& r, TefStatus s) { QvTEFAPI1QuandoFinalizarTransacao(r, s); };
}

// Runs a payment in a modal form that carries the request in and the result out through
// pagamento_TEF, then prints and saves the receipts of an approved one.
TTEF_PAYGO_Req Tdmfiscal::SA_Efetuar_Pagamento_TEF_PAYGO(const TTEF_PAYGO_Req& pagamento)
{
    TTEF_PAYGO_Req resultado;
    {
        // The inner block destroys the form before any receipt is printed or the customer copy is
        // asked about, so the result has to be copied out first.
        Tfrmtefpaygo form(*this, ModalDialogs::mainWindow());
        form.pagamento_TEF = pagamento;
        form.tipo = 0;
        ModalDialogs::exec(form, {pagamento.Forma_Pagamento});
        resultado = form.pagamento_TEF;
    }
    const TTEF_PAYGO_Resp& r = resultado.Retorno_TEF;
    // Any other status returns the result as it is, with nothing printed and no file written.
    if (r.statusTransaction == QLatin1String("APPROVED")) {
        ImprimirComprovante(r.reducedShopPaymentReceipt);
        // With the setting off, the customer copy prints unasked. The answer affects the paper
        // alone: both texts are saved afterwards in either case.
        const bool perguntar = PathSettings(dm().dblocal).get(PathField::perguntar_segunda_via_payer);
        if (!perguntar || MostraAlerta(QStringLiteral("Deseja imprimir via do cliente?"), 1))
            ImprimirComprovante(r.reducedCustomerPaymentReceipt);
        SalvarComprovantes(r);
    }
    return resultado;
}

// Cancels an earlier payment by handing the form the data that identifies it: NSU, authorization
// code, date, network and amount.
bool Tdmfiscal::SA_Cancelar_tef_paygo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede)
{
    // The date of the transaction's log row; the first row's when no row has
    // that NSU.
    QVariant dh = dm().dbdados.SelectValue(QStringLiteral("select dh from tef where nsu=?"), {nsu});
    if (dh.isNull())
        dh = dm().dbdados.SelectValue(QStringLiteral("select dh from tef order by numero"));
    // The log row gives the day of the original transaction. Today's date is used when the log has
    // no date to offer.
    const QDate dia = dh.isNull() ? Clock::today() : dh.toDateTime().date();

    Tfrmtefpaygo form(*this, ModalDialogs::mainWindow());
    form.pagamento_TEF_resposta.idPaygo = nsu;
    // An empty code or network is not assigned, so the form keeps the value it starts with.
    if (!codautoriza.isEmpty())
        form.pagamento_TEF_resposta.authorizerId = codautoriza;
    form.pagamento_TEF_resposta.transactionDateTime = dia.toString(QStringLiteral("dd/MM/yyyy"));
    if (!rede.isEmpty())
        form.pagamento_TEF_resposta.acquirer = rede;
    form.pagamento_TEF.Requisicao_valor = valor;
    form.tipo = 2;
    ModalDialogs::exec(form, {nsu});
    // Both tests are needed: executado is also raised when an operation ends in failure, so it
    // cannot prove a cancellation without the "Cancelado" answer.
    return form.pagamento_TEF.executado && form.pagamento_TEF.Resposta == QLatin1String("Cancelado");
}

// Opens the form in its administrative mode and then prints the receipts the client holds. The
// flag is copied out because the form is gone by the time it is tested.
void Tdmfiscal::SA_administrativopaygo()
{
    bool executado = false;
    {
        Tfrmtefpaygo form(*this, ModalDialogs::mainWindow());
        form.tipo = 1;
        ModalDialogs::exec(form, {});
        executado = form.pagamento_TEF.executado;
    }
    if (!executado)
        return;
    for (const TefResposta& r : QvTEFAPI1().RespostasTEF()) {
        // The second copy goes out before the first, with the cut tag after each. The tag is added
        // to a temporary list, so the client's stored receipt stays unchanged.
        ImprimirLinhasPadrao(QStringList(r.ImagemComprovante2aVia) << TagCorte());
        ImprimirLinhasPadrao(QStringList(r.ImagemComprovante1aVia) << TagCorte());
    }
}

// Both texts share one panel of the form. When both are given, the customer's replaces the
// operator's; an empty text is skipped and so does not clear the panel.
void Tdmfiscal::MensagemTEF(const QString& MsgOperador, const QString& MsgCliente)
{
    if (!frmtefpaygo)
        return;
    for (const QString& texto : {MsgOperador, MsgCliente}) {
        if (texto.isEmpty())
            continue;
        QLabel* painel = frmtefpaygo->pnmensagem;
        QFont f = painel->font();
        // Up to 40 characters are shown at 16 pixels, 41 or more at 10, so that a long message has
        // a better chance of fitting.
        f.setPixelSize(texto.size() < 41 ? 16 : 10);
        painel->setFont(f);
        painel->setText(texto);
    }
    // The card client calls this in the middle of an operation, so pending events are run here to
    // let the panel repaint before the call returns.
    QCoreApplication::processEvents();
}

// The start and end tags are added here, so a caller such as the QR code handler passes just its
// own body.
void Tdmfiscal::ImprimirRelatorio(const QString& ATexto)
{
    AdicionarLinhaImpressao(QStringLiteral("</zera>") + ATexto + QStringLiteral("</lf></corte_total>"));
}

void Tdmfiscal::AdicionarLinhaImpressao(const QString& ALinha)
{
    // The printer model is read from the settings and applied before each line, when the service
    // offers a way to do so.
    if (servicosImpressao().ConfigurarImpressoraTexto)
        servicosImpressao().ConfigurarImpressoraTexto(
            PathSettings(dm().dblocal).get(PathField::NFCE_modelo_impressora_ESC_POS).toInt());
    ImprimirLinhasPadrao(QStringList{ALinha});
}

void Tdmfiscal::QvTEFAPI1QuandoGravarLog(const QString& ALogLine, bool& Tratado)
{
    GravaLogDiario(ALogLine);
    // The line is in the daily log, but the client is told that it was not handled.
    Tratado = false;
}

// A text with a display time becomes a timed alert. Anything else goes to the form's panel, where
// it stays until another message replaces it.
void Tdmfiscal::QvTEFAPI1QuandoExibirMensagem(const QString& Mensagem, TefTela Terminal, int MilissegundosExibicao)
{
    if (!Mensagem.isEmpty() && MilissegundosExibicao > 0) {
        MostraAlertaTEF(Mensagem, 1, MilissegundosExibicao);
        return;
    }
    // MensagemTEF skips empty texts, so a single blank stands in for an empty message and wipes
    // the panel.
    const QString texto = Mensagem.isEmpty() ? QStringLiteral(" ") : Mensagem;
    if (Terminal == TefTela::telaTodas || Terminal == TefTela::telaCliente)
        MensagemTEF(QString(), texto);
    if (Terminal == TefTela::telaTodas || Terminal == TefTela::telaOperador)
        MensagemTEF(texto, QString());
}

void Tdmfiscal::QvTEFAPI1QuandoEsperarOperacao(TefOperacaoAPI OperacaoAPI, bool& Cancelar)
{
    GravaLogDiario(QStringLiteral("QuandoEsperarOperacao: ") + NomeOperacaoAPI(OperacaoAPI));
    // The flag works once: it is lowered as it is passed on, otherwise the next operation would be
    // cancelled too. When it is down, Cancelar keeps the value the client gave it.
    if (tefCanceladoPeloOperador) {
        tefCanceladoPeloOperador = false;
        Cancelar = true;
    }
    // Running events here keeps the windows responding during the wait. A cancel request raised by
    // one of them is seen at the next call.
    QCoreApplication::processEvents();
}

void Tdmfiscal::QvTEFAPI1QuandoPerguntarMenu(const QString& Titulo, const QStringList& Opcoes, int& ItemSelecionado)
{
    GravaLogDiario(QStringLiteral("QuandoPerguntarMenu: ") + Titulo + QLatin1Char('\n')
                   + Opcoes.join(QLatin1Char('\n')));
    // An empty menu answers -1 without opening a dialog and, unlike a menu closed by the operator,
    // without raising the cancel flag.
    if (Opcoes.isEmpty()) {
        ItemSelecionado = -1;
        return;
    }
    Tfrmmenutefpaygo form(PaiDosDialogos(*this));
    form.lbtitulo->setText(Titulo);
    form.lbOpcoes->addItems(Opcoes);
    // The client's incoming index is handed to the form as its starting choice.
    form.item_selecionado = ItemSelecionado;
    const int resultado = ModalDialogs::exec(form, QStringList{Titulo} + Opcoes);
    ItemSelecionado = resultado == QDialog::Accepted ? form.item_selecionado : -1;
    // This covers a closed dialog and an accepted one with no item chosen. The raised flag makes
    // the next QvTEFAPI1QuandoEsperarOperacao cancel the operation.
    if (ItemSelecionado == -1)
        tefCanceladoPeloOperador = true;
}

void Tdmfiscal::QvTEFAPI1QuandoPerguntarCampo(const TefDefinicaoCampo& DefinicaoCampo, QString& Resposta,
                                              bool& Validado, bool& Cancelado)
{
    GravaLogDiario(QStringLiteral("QuandoPerguntarCampo: ") + DefinicaoCampo.TituloPergunta);
    // A manager's or a shop password is typed like any other field, hidden.
    const bool senha = DefinicaoCampo.ValidacaoDado == TefValidacao::valdSenhaGerente
                       || DefinicaoCampo.ValidacaoDado == TefValidacao::valdSenhaLojista;
    Tfrmobtemcampotefpaygo form(PaiDosDialogos(*this));
    form.lbtitulo->setText(DefinicaoCampo.TituloPergunta);
    form.campo.TamanhoMinimo = DefinicaoCampo.TamanhoMinimo;
    form.campo.TamanhoMaximo = DefinicaoCampo.TamanhoMaximo;
    form.Resposta = DefinicaoCampo.ValorInicial;
    form.Ocultar = DefinicaoCampo.OcultarDadosDigitados || senha;
    form.campo.fMascara = DefinicaoCampo.MascaraDeCaptura;
    // The kind of field is worked out from both the capture mask and the entry type, so the two
    // must come from the same definition.
    form.campo.TipoCampo =
        qvtef::CampoTef::TipoDoCampo(DefinicaoCampo.MascaraDeCaptura, static_cast<int>(DefinicaoCampo.TipoDeEntrada));
    if (DefinicaoCampo.TipoDeEntrada == TefTipoEntrada::tedApenasLeitura)
        form.edtResposta->setReadOnly(true);
    const int resultado = ModalDialogs::exec(form, {DefinicaoCampo.TituloPergunta});
    // The form can mark the cancellation itself or simply be closed; both count.
    form.cancelar = form.cancelar || resultado != QDialog::Accepted;
    Cancelado = form.cancelar;
    // Assigned rather than just raised: an answered field also lowers a flag left by an earlier
    // question.
    tefCanceladoPeloOperador = form.cancelar;
    // The answer is handed over as not yet validated, and a cancelled field returns an empty text
    // whatever had been typed.
    Validado = false;
    Resposta = form.cancelar ? QString() : form.Resposta;
}

void Tdmfiscal::QvTEFAPI1QuandoExibirQRCode(const QString& DadosQRCode)
{
    // Setting 4 prints the code instead of showing it, and an empty text then prints nothing. With
    // other values the code goes to the form, where an empty text removes the image.
    if (PathSettings(dm().dblocal).get(PathField::paygoqrcode) == 4) {
        if (!DadosQRCode.isEmpty())
            ImprimirRelatorio(QStringLiteral("</ce><qrcode_largura>8</qrcode_largura><qrcode>") + DadosQRCode
                              + QStringLiteral("</qrcode>") + QStringLiteral("</lf>"));
        return;
    }
    if (!frmtefpaygo)
        return;
    if (DadosQRCode.isEmpty()) {
        frmtefpaygo->MostrarQRCode(QImage());
        return;
    }
    // UTF-8 with its byte-order mark, two modules of quiet zone.
    frmtefpaygo->MostrarQRCode(qvreport::qrCode(QByteArray("\xEF\xBB\xBF") + DadosQRCode.toUtf8(), 2));
}

// The operator decides the fate of a transaction left open: "no" resolves it with an error status,
// "yes" confirms it and prints its receipt.
void Tdmfiscal::QvTEFAPI1QuandoDetectarTransacaoPendente(const TefResposta& RespostaTEF, const QString& MsgErro)
{
    const QString texto = MsgErro.isEmpty() ? RespostaTEF.TextoEspecialOperador : MsgErro;
    if (!MostraAlerta(QStringLiteral("Transação Pendente\r\n") + texto + QStringLiteral("\r\n\r\nConfirmar ?"), 1)) {
        QvTEFAPI1().ResolverTransacaoPendente(TefStatus::tefstsErroDiverso);
        return;
    }
    QvTEFAPI1().ResolverTransacaoPendente(TefStatus::tefstsSucessoManual);
    // The stored answer is looked up by network, NSU and finalization after the confirmation. When
    // it is not found, the answer that came with the event is printed instead.
    const int i = QvTEFAPI1().AcharTransacao(RespostaTEF.Rede, RespostaTEF.NSU, RespostaTEF.Finalizacao);
    const TefResposta r = i >= 0 ? QvTEFAPI1().RespostasTEF().at(i) : RespostaTEF;
    ImprimirLinhasPadrao(r.ImagemComprovante2aVia);
    if (!PathSettings(dm().dblocal).get(PathField::perguntar_segunda_via_payer)
        || MostraAlerta(QStringLiteral("Deseja imprimir mais uma via do comprovante de Pagamento?"), 1))
        ImprimirLinhasPadrao(r.ImagemComprovante1aVia);
}

void Tdmfiscal::QvTEFAPI1QuandoFinalizarOperacao(const TefResposta& RespostaTEF)
{
    // Raised before success is checked, so it says that the operation ended, not that it was
    // approved.
    if (frmtefpaygo)
        frmtefpaygo->pagamento_TEF.executado = true;
    const TefResposta& r = RespostaTEF;
    QStringList log{QString(), QString(), QStringLiteral("------ Fim da Operação ------"),
                    QStringLiteral("Sucesso: ") + (r.Sucesso ? QStringLiteral("SIM") : QStringLiteral("NÃO")),
                    QStringLiteral("Resultado: ") + r.TextoEspecialOperador};
    // An operation without an amount has no card details to log; its result and request number are
    // still written.
    if (r.ValorTotal > 0) {
        log << QString() << QStringLiteral("- Rede: ") + r.Rede << QStringLiteral("- NSU: ") + r.NSU
            << QStringLiteral("- Parcelas: %1, parcelado por: %2")
                   .arg(r.QtdParcelas)
                   .arg(NomeFinanciamento(r.ParceladoPor))
            << QStringLiteral("- Tipo Cartão: ")
                   + (r.Debito ? QStringLiteral("Debito") : (r.Credito ? QStringLiteral("Crédito") : QString()))
            << QStringLiteral(" - Valor: ") + FormataValor(r.ValorTotal).trimmed();
    }
    log << QStringLiteral("- PWINFO_REQNUM: ") + r.LeInformacao(PWINFO_REQNUM);
    for (const QString& linha : log)
        GravaLogDiario(linha);

    if (!r.Sucesso) {
        QString texto = r.TextoEspecialOperador;
        // The alert for a pending transaction also tells what the configured treatment will do.
        // When the treatment is to keep it, the text is cleared and no alert appears.
        if (texto.toUpper().contains(QLatin1String("PENDENTE"))) {
            switch (QvTEFAPI1().Configuracao.TratamentoPendentes) {
            case TefPendentes::tefpenConfirmar: texto += QStringLiteral("\r\nTransação será CONFIRMADA"); break;
            case TefPendentes::tefpenEstornar: texto += QStringLiteral("\r\nTransação será ESTORNADA"); break;
            case TefPendentes::tefpenManter: texto.clear(); break;
            }
        }
        if (!texto.isEmpty())
            MostraAlerta(texto, 0);
        return;
    }
    // A "CRT" answer is neither confirmed nor printed here; SA_Efetuar_Pagamento_TEF_PAYGO prints
    // the payment's receipts after its form closes.
    if (r.Header != QLatin1String("CRT")) {
        // Confirmed here when the client does not confirm by itself and the answer asks for it,
        // and before the receipts are printed.
        if (!QvTEFAPI1().Configuracao.ConfirmacaoAutomatica && r.Confirmar)
            QvTEFAPI1().ConfirmarTransacao(r);
        ImprimirTodosComprovantes();
    }
}

void Tdmfiscal::QvTEFAPI1QuandoFinalizarTransacao(const TefResposta& RespostaTEF, TefStatus AStatus)
{
    // A "CNC" answer counts with any status, an "ADM" one just with the two success statuses. An
    // "ADM" ended with tefstsErroDiverso therefore leaves the form's flag as it was.
    const bool fim =
        RespostaTEF.Header == QLatin1String("CNC")
        || (RespostaTEF.Header == QLatin1String("ADM")
            && (AStatus == TefStatus::tefstsSucessoAutomatico || AStatus == TefStatus::tefstsSucessoManual));
    if (fim && frmtefpaygo)
        frmtefpaygo->pagamento_TEF.executado = true;
}
