/*
 * Runs one card operation through the client held by the fiscal data module and shows its
 * progress. Showing the form queues FormActivate, which prepares the client once and branches on
 * tipo: cancellation, administrative menu or payment. For a payment it reads the codes from the
 * database, then EfetuarPagamento sends the request and turns the client's answer into
 * Retorno_TEF. The one-second tick waits for executado, then logs an approval and closes the form,
 * or offers a retry. The form is reachable as modulo_.frmtefpaygo while it lives, and done stops
 * the timer.
 */
#include "payments/utefpaygo.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "payments/udmfiscal.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace qvtef;

namespace {

// The codes come from a database row, so a number outside the range must not be cast blindly: 4
// becomes the fourth value, while 0 (also what toInt gives for a null column) and 5 become
// undefined.
TefModalidade Modalidade(int codigo)
{
    return codigo >= 1 && codigo <= 4 ? static_cast<TefModalidade>(codigo) : TefModalidade::tefmpNaoDefinido;
}
TefTipoCartao TipoCartao(int codigo)
{
    return codigo >= 1 && codigo <= 6 ? static_cast<TefTipoCartao>(codigo) : TefTipoCartao::teftcNaoDefinido;
}
TefFinanciamento Financiamento(int codigo)
{
    return codigo >= 1 && codigo <= 5 ? static_cast<TefFinanciamento>(codigo) : TefFinanciamento::tefmfNaoDefinido;
}

// The panels' face: bold Arial of `pixels`.
QFont arial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

} // namespace

// The window flags leave a title bar without system buttons, so the operator leaves through ESC or
// btok.
Tfrmtefpaygo::Tfrmtefpaygo(Tdmfiscal& modulo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), modulo_(modulo)
{
    setObjectName(QStringLiteral("frmtefpaygo"));
    setWindowTitle(QStringLiteral("Comunicação com PAYER"));
    resize(1024, 700);

    // Centred, bold, word-wrapped; the title's colours are in payments.qss.
    const struct {
        // A reference to the member pointer itself, so the loop below assigns pntitulo and the
        // others while it creates them.
        QLabel*& painel;
        const char* nome;
        int pixels;
    } paineis[] = {{pntitulo, "pntitulo", 28},
                   {pnmensagem, "pnmensagem", 16},
                   {pnforma, "pnforma", 24},
                   {pnvalor, "pnvalor", 32},
                   {lb_tempo, "lb_tempo", 14}};
    for (const auto& x : paineis) {
        x.painel = ui::label(this, QString(), x.nome);
        x.painel->setAlignment(Qt::AlignCenter);
        x.painel->setWordWrap(true);
        x.painel->setFont(arial(x.pixels));
    }
    pntitulo->setText(QStringLiteral("TEF - Comunicando"));
    pnmensagem->setMinimumHeight(120);
    qrcode = new QLabel(this);
    qrcode->setObjectName(QStringLiteral("qrcode"));
    qrcode->setAlignment(Qt::AlignCenter);
    qrcode->hide();

    pnok = new QWidget(this);
    pnok->setObjectName(QStringLiteral("pnok"));
    btok = ui::keyButton(pnok, "btok", QStringLiteral("ESC"), QStringLiteral("Cancelar"));
    bttentar = ui::keyButton(pnok, "bttentar", QStringLiteral("ENTER"), QStringLiteral("Tentar Novamente"));
    bttentar->hide();
    for (QPushButton* b : {btok, bttentar})
        b->setMinimumSize(260, 48);
    connect(btok, &QPushButton::clicked, this, &Tfrmtefpaygo::btokClick);
    connect(bttentar, &QPushButton::clicked, this, &Tfrmtefpaygo::bttentarClick);
    auto* botoes = new QHBoxLayout(pnok);
    botoes->addStretch();
    botoes->addWidget(bttentar);
    botoes->addWidget(btok);
    botoes->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pntitulo);
    layout->addWidget(pnforma);
    layout->addWidget(pnvalor);
    // The message and the QR code share the spare height 1 to 2; while qrcode is hidden the
    // message takes it all.
    layout->addWidget(pnmensagem, 1);
    layout->addWidget(qrcode, 2);
    layout->addWidget(lb_tempo);
    layout->addWidget(pnok);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Only configured here; FormActivate starts it when there is an operation to follow.
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &Tfrmtefpaygo::TimerTimer);
    modulo_.frmtefpaygo = this;
}

Tfrmtefpaygo::~Tfrmtefpaygo()
{
    // Another form may have registered itself since, and its pointer must survive this one's end.
    if (modulo_.frmtefpaygo == this)
        modulo_.frmtefpaygo = nullptr;
}

void Tfrmtefpaygo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The operation starts once the form is on the screen.
    QTimer::singleShot(0, this, &Tfrmtefpaygo::FormActivate);
}

void Tfrmtefpaygo::FormActivate()
{
    // Every show queues a call, so the flag keeps a second show from starting the operation again.
    if (ativado_)
        return;
    ativado_ = true;
    TefClient& tef = modulo_.QvTEFAPI1();
    try {
        if (!tef.Inicializado()) {
            if (modulo_.PinPadConfigurado())
                modulo_.Ativar_Desativar_pinpad();
            tef.Inicializar();
        }
    } catch (const std::exception& e) {
        // A failed initialisation is logged and the flow goes on; the Inicializado tests below
        // then keep any operation from being sent.
        GravaLogDiario(QStringLiteral("TEF PAYGO: ") + QString::fromUtf8(e.what()));
    }
    tef.LimparRespostasTEF();
    setWindowState(windowState() | Qt::WindowMaximized);
    tempo = 0;
    lb_tempo->setText(QStringLiteral("0"));

    if (tipo == 2) {
        Timer->start();
        // Without an initialised client the && stops before the call, and the answer recorded is
        // "Não Cancelado".
        const bool cancelado =
            tef.Inicializado()
            && tef.CancelarTransacao(
                pagamento_TEF_resposta.idPaygo, pagamento_TEF_resposta.authorizerId,
                QDate::fromString(pagamento_TEF_resposta.transactionDateTime, QStringLiteral("dd/MM/yyyy")),
                pagamento_TEF.Requisicao_valor, QString(), pagamento_TEF_resposta.acquirer);
        pagamento_TEF.Resposta = cancelado ? QStringLiteral("Cancelado") : QStringLiteral("Não Cancelado");
        return;
    }
    if (tipo == 1) {
        if (tef.Inicializado()) {
            Timer->start();
            try {
                tef.EfetuarAdministrativa(TefOperacao::tefopAdministrativo);
            } catch (...) {
                // The administrative menu's failures are the client's own
                // business: it has shown them already.
            }
        }
        return;
    }

    pnforma->setText(pagamento_TEF.Forma_Pagamento);
    pnvalor->setText(QStringLiteral("R$ ") + FormataValor(pagamento_TEF.Requisicao_valor).trimmed());
    if (!pagamento_TEF.Forma_Pagamento.isEmpty()) {
        const RowSet forma = dm().dbdados.Select(
            QStringLiteral("select TEF_PAYGO_Modalidade,TEF_PAYGO_Tipocartao,TEF_PAYGO_ModFinanciamento,"
                           "TEF_PAYGO_autorizador from formas where descricao=?"),
            {pagamento_TEF.Forma_Pagamento});
        // With no matching row, the codes the caller put in the request stay as they are.
        if (!forma.rows.empty()) {
            const Row& r = forma.rows.front();
            pagamento_TEF.Requisicao_modalidade = r.at(0).toInt();
            pagamento_TEF.Requisicao_Tipocartao = r.at(1).toInt();
            pagamento_TEF.Requisicao_ModFinanciamento = r.at(2).toInt();
            pagamento_TEF.Requisicao_autorizador = r.at(3).toString();
        }
    }
    const QVariant seq = dm().dbdados.SelectValue(QStringLiteral("select CUPOM_seq_Numero from sistema"));
    pagamento_TEF.nro_controle = seq.isNull() ? QStringLiteral("1") : seq.toString();
    // If the client is not initialised, neither the timer nor the payment starts: the form stays
    // at 0 seconds, with no retry offered, until the operator leaves.
    if (tef.Inicializado()) {
        Timer->start();
        EfetuarPagamento();
    }
}

void Tfrmtefpaygo::EfetuarPagamento()
{
    TefClient& tef = modulo_.QvTEFAPI1();
    // The authorizer is inserted only when there is one, so without this clearing an earlier
    // payment's authorizer would go along with this one.
    tef.ParametrosAdicionais.clear();
    tef.ParametrosAdicionais.insert(PWINFO_FISCALREF, pagamento_TEF.Requisicao_documentNumber);
    if (!pagamento_TEF.Requisicao_autorizador.isEmpty())
        tef.ParametrosAdicionais.insert(PWINFO_AUTHSYST, pagamento_TEF.Requisicao_autorizador);
    // Cleared before each attempt, so that a tick does not act on the end of the previous one.
    pagamento_TEF.executado = false;
    // Hiding the button also disables ENTER during the attempt, because bttentarClick tests its
    // visibility.
    bttentar->hide();
    const bool ok = tef.EfetuarPagamento(pagamento_TEF.nro_controle, pagamento_TEF.Requisicao_valor,
                                         Modalidade(pagamento_TEF.Requisicao_modalidade),
                                         TipoCartao(pagamento_TEF.Requisicao_Tipocartao),
                                         Financiamento(pagamento_TEF.Requisicao_ModFinanciamento), 0, QDate());
    const TefResposta& r = tef.UltimaRespostaTEF();
    TTEF_PAYGO_Resp& ret = pagamento_TEF.Retorno_TEF;
    if (ok && r.Sucesso && r.TransacaoAprovada) {
        // GravarLogTEF parses this text with the same format; change both together.
        ret.transactionDateTime = r.DataHoraTransacaoLocal.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        ret.idPaygo = r.NSU;
        // Decimal comma, no thousands separator and no padding: 1234.5 becomes "1234,5" and 10.0
        // becomes "10".
        ret.value = QString::number(r.ValorTotal, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        ret.acquirer = r.Rede;
        ret.paymentType = r.LeInformacao(PWINFO_PRODUCTNAME);
        ret.flag = r.CodigoBandeiraPadrao;
        ret.authorizerId = r.CodigoAutorizacaoTransacao;
        ret.documentNumber = pagamento_TEF.Requisicao_documentNumber;
        ret.statusTransaction = QStringLiteral("APPROVED");
        ret.reducedShopPaymentReceipt = r.ImagemComprovante2aVia.join(QLatin1Char('\n'));
        ret.reducedCustomerPaymentReceipt = r.ImagemComprovante1aVia.join(QLatin1Char('\n'));
    } else {
        // Reached by a failed call as well as a refusal. Only the status changes; the other fields
        // of ret keep what they held.
        ret.statusTransaction = QStringLiteral("REJECTED");
        pnok->show();
        bttentar->setVisible(true);
        bttentar->setEnabled(true);
    }
}

void Tfrmtefpaygo::TimerTimer()
{
    ++tempo;
    lb_tempo->setText(QString::number(tempo));
    if (!pagamento_TEF.executado)
        return;
    if (tipo != 0) {
        accept();
        return;
    }
    // Accepting stops the timer through done, so the approval is logged by one tick only.
    // Otherwise the timer keeps counting while the retry is on offer.
    if (pagamento_TEF.Retorno_TEF.statusTransaction == QLatin1String("APPROVED")) {
        GravarLogTEF();
        accept();
    } else {
        bttentar->setVisible(true);
        bttentar->setEnabled(true);
    }
}

void Tfrmtefpaygo::GravarLogTEF()
{
    const TTEF_PAYGO_Resp& r = pagamento_TEF.Retorno_TEF;
    QDateTime dh = QDateTime::fromString(r.transactionDateTime, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // An invalid client date was stored as empty text, which does not parse, so the row gets the
    // current time instead.
    if (!dh.isValid())
        dh = Clock::now();
    Database& banco = dm().dbdados;
    Transaction t(banco);
    banco.Exec(
        QStringLiteral("insert into tef(dh,NSU,valor,Rede_Adquirente,Pagamento_Tipo,Pagamento_Cartao,"
                       "Codigo_de_Autorizacao,Documento_numero,operacao) values(?,?,?,?,?,?,?,?,2)"),
        {dh, r.idPaygo, TextoParaValor(r.value), r.acquirer, r.paymentType, r.flag, r.authorizerId, r.documentNumber});
    t.commit();
}

void Tfrmtefpaygo::btokClick() { reject(); }

void Tfrmtefpaygo::bttentarClick()
{
    // ENTER arrives here at any moment; only a visible button means a retry is on offer.
    if (bttentar->isVisible())
        EfetuarPagamento();
}

void Tfrmtefpaygo::keyPressEvent(QKeyEvent* event)
{
    // Both keys are taken before QDialog sees them, since it would press a default button on
    // ENTER.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        bttentarClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btokClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's accept and reject both end here, so no tick follows a closed form.
void Tfrmtefpaygo::done(int resultado)
{
    Timer->stop();
    QDialog::done(resultado);
}

void Tfrmtefpaygo::MostrarQRCode(const QImage& imagem)
{
    imagemQRCode = imagem;
    if (imagem.isNull()) {
        qrcode->hide();
        qrcode->clear();
        return;
    }
    // Whole pixels per module, so the code stays sharp on the screen.
    const int escala = std::max(1, 240 / std::max(1, imagem.width()));
    // A 29-module code gives 240 / 29 = 8, drawn 232 pixels wide; one wider than 240 keeps its own
    // size. The default fast scaling adds no blurred edges.
    qrcode->setPixmap(QPixmap::fromImage(imagem.scaled(imagem.size() * escala)));
    qrcode->setEnabled(true);
    qrcode->show();
}
