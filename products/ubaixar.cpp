/*
 * Runs the dialog that settles one payable. The constructor builds fields, buttons, keys and grid;
 * the first showing copies the title from the tblcp cursor into the fields, and the posting then
 * takes number, form, date and amount from the fields, not from the cursor. Leaving an editable
 * field normalises date and amount. ENTER in the amount, or the button, leads to btquitarClick,
 * which checks, logs and calls QuitarTituloCP. Two flags guard this: ativado_ keeps a second
 * showing from overwriting what was typed, and quitado_ keeps a finished posting from being sent
 * again.
 */
#include "products/ubaixar.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "payments/FormasPagamento.h"
#include "platform/sound/Sound.h"
#include "products/ContasPagar.h"
#include "products/FiltroTeclas.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

void avisoBaixa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// Reads the row the payables cursor stands on, so the cursor must be open and placed on the title
// before the dialog is shown.
QString campo(const char* nome) { return tblcp().FieldByName(QString::fromLatin1(nome)).AsString(); }

} // namespace

Tfrmbaixar::Tfrmbaixar(QWidget* parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmbaixar"));
    setWindowTitle(QStringLiteral("Quitação de conta"));
    setFixedSize(720, 420);

    lbtitulo = headline(QStringLiteral("QUITAÇÃO DE CONTA"), Headline::LargeBar);
    lbtitulo->setAlignment(Qt::AlignCenter);

    // The order matters: the keys need the fields and btvoltar, and the grid below also places
    // btforma.
    montaCampos();
    montaBotoes();
    ligaTeclas();

    body()->addSpacing(8);
    body()->addLayout(montaGrade());
    body()->addStretch();
    setTabOrder(edtdtpgto, edtforma);
    setTabOrder(edtforma, edtpgto);
}

void Tfrmbaixar::montaCampos()
{
    const auto edit = [this](const char* nome, bool desativado) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        QFont f = font();
        f.setPointSize(11);
        e->setFont(f);
        e->setEnabled(!desativado);
        return e;
    };
    edtdata = edit("edtdata", true);
    edtvenc = edit("edtvenc", true);
    edtdoc = edit("edtdoc", true);
    edtdescricao = edit("edtdescricao", true);
    edtnumero = edit("edtnumero", true);
    edtvalor = edit("edtvalor", true);
    edtdtpgto = edit("edtdtpgto", false);
    edtdtpgto->setInputMask(QStringLiteral("99/99/9999"));
    edtforma = edit("edtforma", false);
    // The operator can't type here; the text comes from the picker.
    edtforma->setReadOnly(true);
    edtforma->setMaxLength(20);
    edtpgto = edit("edtpgto", false);
    for (QLineEdit* e : {edtvalor, edtpgto})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Tfrmbaixar::montaBotoes()
{
    btforma = ui::button(this, "btforma", QStringLiteral("..."), ui::Focus::Kept, 36);
    btforma->setFixedWidth(36);
    footer({{btquitar, "btquitar", QStringLiteral("&Quitar")}, {btvoltar, "btvoltar", QStringLiteral("ESC - Voltar")}},
           {.inFocusChain = false, .minimumHeight = 36});
    connect(btforma, &QPushButton::clicked, this, &Tfrmbaixar::btformaClick);
    connect(btquitar, &QPushButton::clicked, this, [this] { btquitarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmbaixar::ligaTeclas()
{
    EditKeys::Options teclas;
    teclas.arrows = true;
    teclas.dropped = QStringLiteral("'");
    EditKeys::install(edtdtpgto, btvoltar, teclas);
    EditKeys::install(edtforma, btvoltar, teclas);
    EditKeys::install(edtpgto, btvoltar, teclas);
    FiltroTeclas::valor(edtpgto);
    // After EditKeys, so ENTER in the form and the amount is seen here first.
    for (QLineEdit* e : {edtdtpgto, edtforma, edtpgto})
        e->installEventFilter(this);
}

QGridLayout* Tfrmbaixar::montaGrade()
{
    const auto rotulo = [this](const QString& texto) { return ui::boldLabel(this, texto); };
    auto* campos = new QGridLayout;
    campos->addWidget(rotulo(QStringLiteral("Data")), 0, 0);
    campos->addWidget(rotulo(QStringLiteral("Vencimento")), 0, 1);
    campos->addWidget(rotulo(QStringLiteral("Documento")), 0, 2);
    campos->addWidget(rotulo(QStringLiteral("Número absoluto do movimento")), 0, 3, 1, 2);
    campos->addWidget(edtdata, 1, 0);
    campos->addWidget(edtvenc, 1, 1);
    campos->addWidget(edtdoc, 1, 2);
    campos->addWidget(edtnumero, 1, 3, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Descrição")), 2, 0, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Valor nominal R$")), 2, 3, 1, 2);
    campos->addWidget(edtdescricao, 3, 0, 1, 3);
    campos->addWidget(edtvalor, 3, 3, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Data do pagamento")), 4, 0);
    campos->addWidget(rotulo(QStringLiteral("Forma de pagamento")), 4, 1, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Valor R$")), 4, 3, 1, 2);
    campos->addWidget(edtdtpgto, 5, 0);
    auto* forma = new QHBoxLayout;
    forma->addWidget(edtforma, 1);
    forma->addWidget(btforma);
    campos->addLayout(forma, 5, 1, 1, 2);
    campos->addWidget(edtpgto, 5, 3, 1, 2);
    // Five columns of equal stretch; the spans above add up to five in each row.
    for (int c = 0; c < 5; ++c)
        campos->setColumnStretch(c, 1);
    return campos;
}

void Tfrmbaixar::showEvent(QShowEvent* event)
{
    EditorFrame::showEvent(event);
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
}

void Tfrmbaixar::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    if (operacao == 0) {
        lbtitulo->setText(QStringLiteral("QUITAÇÃO DE CONTA A PAGAR"));
        edtdata->setText(campo("data"));
        edtvenc->setText(campo("vencimento"));
        edtdoc->setText(campo("documento"));
        edtdescricao->setText(campo("descricao"));
        edtnumero->setText(campo("numero"));
        const QString valor = FormataValor(tblcp().FieldByName(QStringLiteral("valor")).AsFloat()).trimmed();
        edtvalor->setText(valor);
        // The amount to pay starts as the full nominal value and stays editable, unlike edtvalor.
        edtpgto->setText(valor);
    }
    edtdtpgto->setText(FormataDataCurta(Clock::today()));
    edtdtpgto->setFocus();
    edtdtpgto->selectAll();
}

void Tfrmbaixar::validarCampos()
{
    // The input mask checks for digits only, so an impossible day such as 31/02 gets this far.
    if (!DataValida(edtdtpgto->text()))
        edtdtpgto->setText(FormataDataCurta(Clock::today()));
    edtpgto->setText(FormataTextoValor(edtpgto->text()).trimmed());
}

void Tfrmbaixar::btformaClick()
{
    QString forma;
    BuscarFormaPagamento(forma);
    // An empty answer from the picker leaves the earlier form in place.
    if (!forma.isEmpty())
        edtforma->setText(forma);
}

bool Tfrmbaixar::btquitarClick()
{
    // A repeat after a finished posting, or a dialog opened with another operacao, ends here
    // before anything is checked or logged.
    if (operacao != 0 || quitado_)
        return false;
    const double valor = TextoParaValor(edtpgto->text());
    const QString forma = edtforma->text();
    const QString numero = edtnumero->text().trimmed();
    // The negated test also refuses NaN, besides zero and negative amounts.
    if (!(valor > 0) || forma.isEmpty() || numero.isEmpty()) {
        avisoBaixa(QStringLiteral("Falta dados para quitar o título !"));
        return false;
    }
    // The log line is written before the posting, so it records the attempt even when
    // QuitarTituloCP then raises or finds the title already paid.
    GravaLogDiario(QStringLiteral("QUITAÇÃO DE CP - ") + edtdescricao->text() + QStringLiteral(" Doc.") + edtdoc->text()
                   + QStringLiteral(" Dt.Venc. ") + edtvenc->text() + QStringLiteral(" R$ ") + campo("valor")
                   + QStringLiteral(" FORMA.:") + forma + QStringLiteral(" Pgto. R$ ") + edtpgto->text().trimmed());
    // validarCampos runs when a field loses the focus, and the posting can start while the date
    // still has it, so the date is checked again.
    if (!DataValida(edtdtpgto->text()))
        edtdtpgto->setText(FormataDataCurta(Clock::today()));
    ResultadoCP r = ResultadoCP::NaoEncontrado;
    try {
        // The number comes from a disabled field, so it is that of the title FormActivate showed.
        r = QuitarTituloCP(numero.toInt(), forma, TextoParaData(edtdtpgto->text()), valor);
    } catch (const std::exception& e) {
        // Rolled back: nothing of the posting stays; the dialog stays too.
        avisoBaixa(QString::fromUtf8(e.what()));
        return false;
    }
    // Set for every result that comes back without an exception, so a raised error is what leaves
    // the dialog open for another try.
    quitado_ = true;
    if (r == ResultadoCP::JaQuitado)
        avisoBaixa(QStringLiteral("Este título já foi quitado !"));
    // The dialog's own result is a rejection even after a payment; the return value below tells a
    // title paid here from one settled before.
    reject(); // "ESC - Voltar"
    return r == ResultadoCP::Feito;
}

bool Tfrmbaixar::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on below, since the line edit has its own work to do on losing the
    // focus.
    if (event->type() == QEvent::FocusOut)
        validarCampos();
    if (event->type() != QEvent::KeyPress)
        return EditorFrame::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Consumed here, so that the key handling of EditKeys doesn't act on the same ENTER.
    if (enter && watched == edtpgto) {
        btquitarClick();
        return true;
    }
    // An empty field opens the picker; once a form is chosen, the next ENTER goes on to the other
    // filters.
    if (enter && watched == edtforma && edtforma->text().isEmpty()) {
        QString forma;
        BuscarFormaPagamento(forma);
        edtforma->setText(forma);
        return true;
    }
    return EditorFrame::eventFilter(watched, event);
}
