/*
 * Carries one PIX charge or refund through a dialog driven by timers. The caller fills the
 * request, the refund flag and the amounts before showing it, because the first activation reads
 * them and picks the path. A charge gets its QR code and two timers, a refund gets its request and
 * its own timer. What the provider answers passes through one status method, which updates the
 * record and the message and closes the dialog when the payment or refund is done. Closing raises
 * a flag that handlers still on the stack check before they start a timer again.
 */
#include "payments/upix.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/MakerLineService.h"
#include "payments/PaineisPagamento.h"
#include "payments/udmfiscal.h"
#include "payments/upix_tela2.h"
#include "platform/report/Barcodes.h"
#include "platform/sound/Sound.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// The charge's and refund's states as the charge records keep them.
TQvPIXStatusCobranca statusDoRecord(qvpix::StatusCobranca s) { return static_cast<TQvPIXStatusCobranca>(s); }
// Both casts go by number, so the provider's enums and the record's must keep the same values in
// the same order.
TQvPIXStatusDevolucao statusDoRecord(qvpix::StatusDevolucao s) { return static_cast<TQvPIXStatusDevolucao>(s); }

// "Erro ao consultar ..." with the problem's title and detail.
QString textoProblema(const QString& titulo, const qvpix::Problema& p)
{
    return titulo + QStringLiteral("\r\n") + p.title + QStringLiteral("\r\n") + p.detail;
}

// Compared after the count goes up: a count of 36 still restarts the polling and 37 ends it, so a
// count that starts at 0 gives 37 queries, about 74 s of pauses plus the time the queries take.
const int kConsultasMaximas = 36;

} // namespace

// One function for the whole process: assigning through the reference changes the waits of forms
// that already exist as well as later ones.
std::function<void(int)>& Tfrmpix::Espera()
{
    static std::function<void(int)> espera = [](int ms) { AguardaMs(ms); };
    return espera;
}

Tfrmpix::Tfrmpix(Tdmfiscal& modulo, QWidget* parent) : QDialog(parent), modulo_(modulo)
{
    setObjectName(QStringLiteral("frmpix"));
    setWindowTitle(QStringLiteral("Comunicação com PAYER"));
    resize(1024, 720);

    QVBoxLayout* coluna = CriarPaineisPix(this, *this, qrcode);
    CriarBotoesPagamento(this, *this);
    coluna->addWidget(pnok);
    connect(btok, &QPushButton::clicked, this, &Tfrmpix::btokClick);
    connect(bttentar, &QPushButton::clicked, this, &Tfrmpix::bttentarClick);

    // Makes a repeating timer owned by the form, without starting it. Timer1 and Timercancelar are
    // stopped at the top of their handlers and started again only when another query is wanted.
    auto relogio = [this](const char* nome, int ms, void (Tfrmpix::*tratar)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(nome));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, tratar);
        return t;
    };
    Timer = relogio("Timer", 1000, &Tfrmpix::TimerTimer);
    Timer1 = relogio("Timer1", 2000, &Tfrmpix::Timer1Timer);
    Timercancelar = relogio("Timercancelar", 1000, &Tfrmpix::TimercancelarTimer);
}

Tfrmpix::~Tfrmpix() { fecharTela2(); }

void Tfrmpix::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Delayed until the event loop runs again, so the form is already shown when the activation
    // talks to devices or opens alerts. A second show event could queue it twice, hence the same
    // test in FormActivate.
    if (primeira_abertura)
        QTimer::singleShot(0, this, &Tfrmpix::FormActivate);
}

void Tfrmpix::mensagem(const QString& texto)
{
    pnmensagem->setText(texto);
    if (tela2)
        tela2->pnmensagem->setText(texto);
}

// The second window deletes itself on close and tela2 is a QPointer that then turns null, so the
// closing paths may each call this without checking whether another did.
void Tfrmpix::fecharTela2()
{
    if (tela2)
        tela2->close();
}

void Tfrmpix::FormActivate()
{
    if (!primeira_abertura)
        return;
    primeira_abertura = false;
    const PathSettings path(dm().dblocal);
    const int modo = path.get(PathField::pix_QRCode);
    // Holds the failure of either pin pad call until the QR code exists, so that one branch below
    // can log it, show the code on the form and only then alert the operator.
    std::optional<QString> falhaPinPad;
    if (!cancelamento && modo == 1 && modulo_.QvTEFAPI1().Inicializado()) {
        try {
            modulo_.Ativar_Desativar_pinpad();
        } catch (const qvpinpad::PinPadError& e) {
            falhaPinPad = QString::fromUtf8(e.what());
        }
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    const QString forma = pagamento_PIX.Forma_Pagamento;
    const QString valor =
        QStringLiteral("R$ ") + FormataValor(cancelamento ? valor_devolucao : pagamento_PIX.Requisicao_valor).trimmed();
    pnforma->setText(forma);
    pnvalor->setText(valor);
    if (path.get(PathField::tela2_pix)) {
        // Made without a parent: closing the window frees it, and the dialog's destructor closes
        // it if it is still open.
        auto* t = new Tfrmpix_tela2;
        if (t->PosicionarNoSegundoMonitor()) {
            tela2 = t;
            t->pnforma->setText(forma);
            t->pnvalor->setText(valor);
            t->show();
        } else {
            delete t; // one monitor: the customer reads this form
        }
    }
    tempo = 0;
    // A refund uses neither charge timer, so it has no expiry count. The wait plus the timer's
    // first interval put the first query about two seconds after an accepted request; a refused
    // one starts nothing.
    if (cancelamento) {
        if (SolicitarDevolucao()) {
            Espera()(1000);
            Timercancelar->start();
        }
        return;
    }
    mensagem(QStringLiteral("AGUARDANDO PAGAMENTO"));
    const QString texto = pagamento_PIX.Retorno_PIX.QRCode;
    // The image encodes the text behind a UTF-8 byte order mark; the printed version below
    // receives the text alone.
    const QImage imagem = qvreport::qrCode(QByteArray("\xEF\xBB\xBF") + texto.toUtf8(), 2);
    switch (modo) {
    case 0:
        imagemQRCode = imagem;
        mostrarQRCode();
        break;
    case 1:
        // A pin pad that fails must not lose the charge: the customer reads
        // the QR code on this form instead.
        if (!falhaPinPad) {
            try {
                // A pin pad that cannot show it (no graphics, a display too
                // small to hold it readable): the form shows it, the log
                // says why.
                if (const std::optional<QString> motivo = modulo_.Envia_qrcode_pin_pad(imagem)) {
                    GravaLogDiario(QStringLiteral("PIX PIN PAD: ") + *motivo + QStringLiteral(" - QR code na tela"));
                    imagemQRCode = imagem;
                    mostrarQRCode();
                }
            } catch (const qvpinpad::PinPadError& e) {
                falhaPinPad = QString::fromUtf8(e.what());
            }
        }
        if (falhaPinPad) {
            GravaLogDiario(QStringLiteral("PIX PIN PAD: ") + *falhaPinPad);
            imagemQRCode = imagem;
            mostrarQRCode();
            currentSound().beep();
            MostraAlerta(*falhaPinPad + QStringLiteral(" !"), 0);
        }
        break;
    case 2:
        modulo_.ImprimirRelatorio(QStringLiteral("</ce><qrcode_largura>8</qrcode_largura><qrcode>") + texto
                                  + QStringLiteral("</qrcode>") + QStringLiteral("</lf>"));
        break;
    default: break;
    }
    // Started last, so the time spent on the pin pad, an alert or the printer is not counted
    // against the charge's expiry.
    Timer->start();
    Timer1->start();
}

void Tfrmpix::mostrarQRCode()
{
    if (imagemQRCode.isNull())
        return;
    // Whole pixels per module, about 320 pixels wide.
    const int escala = std::max(1, 320 / std::max(1, imagemQRCode.width()));
    // The scale is a whole number, so modules stay equally wide: a 41-pixel image gives 320 / 41 =
    // 7 and is drawn 287 pixels wide. Images wider than 320 keep scale 1. The default scaling does
    // not smooth, which keeps the edges sharp.
    const QPixmap p = QPixmap::fromImage(imagemQRCode.scaled(imagemQRCode.size() * escala));
    qrcode->setPixmap(p);
    if (tela2)
        tela2->qrcode->setPixmap(p);
}

void Tfrmpix::TimerTimer()
{
    ++tempo;
    lb_tempo->setText(QString::number(tempo));
    if (tela2)
        tela2->lb_tempo->setText(QString::number(tempo));
    QCoreApplication::processEvents();
    // The limit itself still passes: with a timeout of 60 the charge expires on tick 61. The
    // setting is read again on each tick, and a failed query puts the count back to 0.
    if (tempo <= PathSettings(dm().dblocal).get(PathField::pix_timeout_cobranca))
        return;
    // Both timers stop before the alert, so no tick or query runs while it is on screen.
    Timer->stop();
    Timer1->stop();
    MostraAlertaTEF(QStringLiteral("COBRANÇA EXPIRADA!, Reinicie o pagamento!"), 1, 3000);
    fecharTela2();
    reject();
}

void Tfrmpix::Timer1Timer()
{
    // Stopped during the query, which may take longer than the interval or open an alert;
    // otherwise a second poll could start inside the first.
    Timer1->stop();
    TPIX_Resp& r = pagamento_PIX.Retorno_PIX;
    if (!r.TxID.isEmpty()) {
        ConsultarCobranca();
        ++r.QTDEConsultas;
    } else {
        MostraAlertaTEF(QStringLiteral("Nenhuma cobrança a ser consultada"), 1, 5000);
    }
    // The query may have found the charge paid and closed the dialog; going on would restart the
    // polling of a closed form.
    if (encerrado_)
        return;
    // Only an active charge without an error is polled again. After a failed query the polling
    // waits for the operator's retry.
    if (r.StatusCobranca == TQvPIXStatusCobranca::stcATIVA && !r.Emerro && r.QTDEConsultas <= kConsultasMaximas)
        Timer1->start();
    if (r.QTDEConsultas > kConsultasMaximas) {
        mensagem(QStringLiteral("TEMPO EXCEDIDO: QUANDO PAGAMENTO EFETUADO, CLIQUE EM TENTAR NOVAMENTE"));
        bttentar->show();
    }
}

// Queries the charge for both the polling and the cancel button. It can close the dialog through
// AtualizarStatus, so callers must check the state or encerrado_ before they go on.
void Tfrmpix::ConsultarCobranca()
{
    TPIX_Resp& r = pagamento_PIX.Retorno_PIX;
    if (r.TxID.isEmpty()) {
        MostraAlertaTEF(QStringLiteral("Nenhum TxID para ser consultado"), 1, 5000);
        return;
    }
    qvpix::PixProvider* psp = modulo_.QvPixCD1_PSP();
    qvpix::Cobranca completa;
    if (!psp || !psp->ConsultarCobrancaImediata(r.TxID, 0, completa)) {
        r.Emerro = true;
        Timer1->stop();
        Timer->stop();
        r.QTDEConsultas = 0;
        tempo = 0;
        const qvpix::Problema problema = psp ? psp->UltimoProblema() : qvpix::Problema{};
        MostraAlerta(textoProblema(QStringLiteral("Erro ao consultar cobrança"), problema), 0);
        // With Emerro set this call only shows the error and the retry button. The charge keeps
        // its last known state, so an active one can still be retried or cancelled.
        AtualizarStatus(r.StatusCobranca, TQvPIXStatusDevolucao::stdNENHUM);
        return;
    }
    // Stored before the status is applied, because a paid status closes the dialog and hands the
    // record back. Only the first payment received is kept.
    if (!completa.pixRecebidos.empty())
        r.E2E = completa.pixRecebidos.front();
    AtualizarStatus(statusDoRecord(completa.status), TQvPIXStatusDevolucao::stdNENHUM);
}

// The refund's state is looked at first, and the charge's state counts only when that one is
// stdNENHUM. An earlier error blocks any update until Emerro is cleared. Both states are
// overwritten, so a refund query leaves the charge state at stcNENHUM.
void Tfrmpix::AtualizarStatus(TQvPIXStatusCobranca aStatus, TQvPIXStatusDevolucao aStatusDevolucao)
{
    TPIX_Resp& r = resposta();
    if (r.Emerro) {
        mensagem(QStringLiteral("ERRO AO CONSULTAR"));
        bttentar->show();
        return;
    }
    r.StatusCobranca = aStatus;
    r.StatusDevolucao = aStatusDevolucao;
    switch (aStatusDevolucao) {
    case TQvPIXStatusDevolucao::stdEM_PROCESSAMENTO: mensagem(QString::fromUtf8("DEVOLUÇAO PENDENTE")); return;
    case TQvPIXStatusDevolucao::stdDEVOLVIDO:
        mensagem(QStringLiteral("PAGAMENTO DEVOLVIDO"));
        fecharTela2();
        MostraAlertaTEF(QStringLiteral("Pagamento Estornado com Sucesso"), 1, 5000);
        accept();
        return;
    case TQvPIXStatusDevolucao::stdNAO_REALIZADO:
        mensagem(QString::fromUtf8("DEVOLUÇÃO NÃO REALIZADA"));
        bttentar->show();
        return;
    case TQvPIXStatusDevolucao::stdNENHUM: break;
    }
    switch (aStatus) {
    case TQvPIXStatusCobranca::stcATIVA: mensagem(QStringLiteral("AGUARDANDO PAGAMENTO")); break;
    case TQvPIXStatusCobranca::stcCONCLUIDA:
        mensagem(QStringLiteral("PAGAMENTO FINALIZADO"));
        fecharTela2();
        // The answer is filled before GravarLogPix, which reads the date back from it. The value
        // is the amount requested, not one taken from the provider's reply.
        r.statusTransaction = QStringLiteral("APPROVED");
        r.transactionDateTime = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        r.value = ValorParaSQL(pagamento_PIX.Requisicao_valor);
        GravarLogPix();
        MostraAlertaTEF(QStringLiteral("Pagamento Realizado"), 1, 5000);
        accept();
        break;
    // The dialog stays open here. When the operator cancelled, btokClick closes it after its own
    // query; when a poll finds this state, the polling ends and ESC leaves without asking.
    case TQvPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR:
        mensagem(QStringLiteral("PAGAMENTO CANCELADO"));
        break;
    case TQvPIXStatusCobranca::stcREMOVIDA_PELO_PSP:
        mensagem(QStringLiteral("CANCELADO PELO PSP"));
        bttentar->show();
        break;
    case TQvPIXStatusCobranca::stcNENHUM: mensagem(QStringLiteral("COMUNICANDO...")); break;
    }
}

void Tfrmpix::GravarLogPix()
{
    const TPIX_Resp& r = pagamento_PIX.Retorno_PIX;
    // Taken back from the text just stored, so the row and the answer carry the same second; a
    // text that does not parse falls back to the clock.
    QDateTime dh = QDateTime::fromString(r.transactionDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dh.isValid())
        dh = Clock::now();
    try {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(QStringLiteral("insert into pix(dh,NSU,valor,operacao) values(?,?,?,3)"),
                          {dh, r.TxID, pagamento_PIX.Requisicao_valor});
        tx.commit();
    } catch (const std::exception& e) {
        // The payment is approved all the same: the missing row is logged.
        GravaLogDiario(QStringLiteral("PIX NAO REGISTRADO TXID ") + r.TxID + QStringLiteral(": ")
                       + QString::fromUtf8(e.what()));
    }
}

bool Tfrmpix::SolicitarDevolucao()
{
    qvpix::PixProvider* psp = modulo_.QvPixCD1_PSP();
    qvpix::DevolucaoSolicitada pedido;
    pedido.Clear();
    // Rounded, not truncated: 19.99 * 100 is 1998.9999999999998 as a double, which must become
    // 1999 cents and not 1998.
    pedido.valorCentavos = qRound64(valor_devolucao * 100);
    pedido.natureza = QStringLiteral("ORIGINAL");
    pedido.descricao = QStringLiteral("Estorno de Venda");
    const QString e2e = pagamento_PIX_resposta.E2E;
    qvpix::Devolucao devolucao;
    // The E2E goes in as both of the first arguments, so a retry sends the same identifiers as the
    // first request.
    if (psp && psp->SolicitarDevolucaoPix(e2e, e2e, pedido, devolucao))
        return true;
    // Refused: the form stays with no timer running; ESC leaves it.
    const qvpix::Problema problema = psp ? psp->UltimoProblema() : qvpix::Problema{};
    mensagem(QString::fromUtf8("DEVOLUÇÃO NÃO REALIZADA") + QStringLiteral("\n") + problema.title
             + (problema.detail.isEmpty() ? QString() : QStringLiteral(": ") + problema.detail));
    return false;
}

void Tfrmpix::TimercancelarTimer()
{
    Timercancelar->stop();
    if (!pagamento_PIX_resposta.E2E.isEmpty())
        ConsultarDevolucao();
    else
        MostraAlertaTEF(QStringLiteral("Nenhum pagamento a ser consultado (E2E)"), 1, 5000);
    // Pending is the only state that goes on polling. A failed query leaves the state as it was,
    // so a refund already seen as pending is asked about again.
    if (!encerrado_ && pagamento_PIX_resposta.StatusDevolucao == TQvPIXStatusDevolucao::stdEM_PROCESSAMENTO)
        Timercancelar->start();
}

void Tfrmpix::ConsultarDevolucao()
{
    const QString e2e = pagamento_PIX_resposta.E2E;
    if (e2e.isEmpty()) {
        MostraAlertaTEF(QStringLiteral("Nenhum E2E para ser consultar"), 1, 5000);
        return;
    }
    qvpix::PixProvider* psp = modulo_.QvPixCD1_PSP();
    qvpix::PixRecebido pix;
    if (!psp || !psp->ConsultarPix(e2e, pix)) {
        const qvpix::Problema problema = psp ? psp->UltimoProblema() : qvpix::Problema{};
        MostraAlerta(textoProblema(QStringLiteral("Erro ao consultar devolucao"), problema), 0);
        return;
    }
    // Only the first refund in the list is read; an empty list leaves the record and the message
    // unchanged.
    if (!pix.devolucoes.empty())
        AtualizarStatus(TQvPIXStatusCobranca::stcNENHUM, statusDoRecord(pix.devolucoes.front().status));
}

void Tfrmpix::bttentarClick()
{
    // ENTER calls this at any moment, so the button's visibility decides whether a retry is on
    // offer.
    if (!bttentar->isVisible())
        return;
    if (cancelamento) {
        if (!SolicitarDevolucao())
            return;
        Espera()(1000);
        ConsultarDevolucao();
        if (!encerrado_ && pagamento_PIX_resposta.StatusDevolucao == TQvPIXStatusDevolucao::stdEM_PROCESSAMENTO)
            Timercancelar->start();
        return;
    }
    // Without this, AtualizarStatus would stop at its error branch and ignore the new answer. The
    // query count is not reset: after the limit, at 37, a retry makes one query, reaches 38 and
    // offers the retry again.
    pagamento_PIX.Retorno_PIX.Emerro = false;
    mensagem(QStringLiteral("CONSULTANDO..."));
    Timer->start();
    Timer1->start();
}

void Tfrmpix::btokClick()
{
    TPIX_Resp& r = pagamento_PIX.Retorno_PIX;
    if (cancelamento || r.StatusCobranca != TQvPIXStatusCobranca::stcATIVA) {
        fecharTela2();
        reject();
        return;
    }
    // Polling pauses while the operator decides, but the expiry count goes on. The charge is
    // queried first because it may have been paid since the last poll; in that case the dialog has
    // already been accepted and nothing is cancelled.
    Timer1->stop();
    ConsultarCobranca();
    if (r.StatusCobranca == TQvPIXStatusCobranca::stcCONCLUIDA) {
        MostraAlertaTEF(QStringLiteral("Cobrança já foi PAGA. Impossível cancelar"), 1, 5000);
        return;
    }
    if (!MostraAlerta(QStringLiteral("Deseja realmente Cancelar a Cobrança?"), 1)) {
        Timer1->start();
        return;
    }
    qvpix::PixProvider* psp = modulo_.QvPixCD1_PSP();
    qvpix::Cobranca revisada;
    if (!psp
        || !psp->RevisarCobrancaImediata(r.TxID, qvpix::StatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR, revisada)) {
        MostraAlerta(QStringLiteral("Falha ao Cancelar"), 0);
        Timer1->start();
        return;
    }
    // A pause before the last query, which brings the record up to date with the removal before
    // the dialog is rejected.
    Espera()(1000);
    ConsultarCobranca();
    MostraAlertaTEF(QStringLiteral("Cobrança cancelada com sucesso"), 1, 5000);
    fecharTela2();
    reject();
}

void Tfrmpix::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Handled here because QDialog would close at once on ESC, skipping the question, and could
    // press a default button on ENTER.
    case Qt::Key_Escape: btokClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: bttentarClick(); break;
    default: QDialog::keyPressEvent(event);
    }
}

void Tfrmpix::done(int resultado)
{
    // accept() and reject() both end here. The flag comes first, and the timers must be stopped
    // because closing only hides the dialog and they would go on firing.
    encerrado_ = true;
    Timer->stop();
    Timer1->stop();
    Timercancelar->stop();
    fecharTela2();
    QDialog::done(resultado);
    // The logo again, without waiting for the pin pad (what goes wrong is
    // logged).
    if (!cancelamento && PathSettings(dm().dblocal).get(PathField::pix_QRCode) == 1)
        modulo_.Envia_logo_pin_pad();
}
