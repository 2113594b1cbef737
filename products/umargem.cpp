/*
 * Asks for a pricing rule and a margin, then reprices the products of one purchase. The chosen
 * radio button's id is itself the rule: it is cast to RegraMargem and passed with the margin and
 * the purchase number to AjustarPrecosCompra, which does the actual work. On success the product
 * list is reopened and the dialog accepted; on a refused margin or an exception it stays open for
 * a correction.
 */
#include "products/umargem.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "products/Compras.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace {} // namespace

Tfrmmargem::Tfrmmargem(int numero, QWidget* parent) : QDialog(parent, kJanelaProduto), numero_(numero)
{
    MontaJanela(*this, "frmmargem", S("Margem para preço de venda dos produtos"), S("Ajuste de preços para compra"),
                QSize(640, 400));
    auto* grupo = new QGroupBox(S("Forma de ajuste de preços"), this);
    grupo->setObjectName(QStringLiteral("gbforma"));
    grupo->setGeometry(16, 48, 608, 150);
    rgforma = new QButtonGroup(this);
    auto* lg = new QVBoxLayout(grupo);
    const char* const opcoes[] = {
        "Com margem fixa para todos os produtos",
        "Margem do cadastro para produtos com preço e não ajustar produtos sem preço",
        "Margem do cadastro para produtos com preço e usar margem fixa para produtos sem preço",
        "Margem fixa e ajustar somente produtos sem preço",
    };
    // The position in opcoes becomes the button id and later the RegraMargem value, so the texts
    // must keep the order of that enum; moving one line would run a different rule from the one
    // shown.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(S(opcoes[i]), grupo);
        r->setObjectName(QStringLiteral("rbforma%1").arg(i));
        // The options take no focus, so clicking one leaves the cursor in the margin box and Enter
        // there still executes.
        r->setFocusPolicy(Qt::NoFocus);
        rgforma->addButton(r, i);
        lg->addWidget(r);
    }
    rgforma->button(0)->setChecked(true);
    edtmargem =
        ui::captionedField(this, "edtmargem", QStringLiteral("Margem %"), {16, 210, 140, 46}, {.maxLength = 14}, 8);
    // captionedField hands back the edit, not its label, so the label is found by its caption.
    // Changing the caption above without changing this comparison leaves lbmargem null, and the
    // label would then stay visible when the box is hidden.
    lbmargem = nullptr;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QLatin1String("Margem %"))
            lbmargem = l;
    edtmargem->setAlignment(Qt::AlignRight);
    edtmargem->setText(FormataValor(0).trimmed());
    FiltroTeclas::valor(edtmargem);
    auto* atencao = new QLabel(QStringLiteral("ATENÇÃO >>"), this);
    atencao->setGeometry(16, 276, 110, 24);
    Realce(*atencao, ui::Tone::Alert);
    auto* irreversivel = new QLabel(S("Os preços serão alterados no cadastro de forma irreversível !!!"), this);
    irreversivel->setGeometry(126, 276, 500, 24);
    Realce(*irreversivel, ui::Tone::Alert);
    btexecutar = CriaBotao(this, "btexecutar", QStringLiteral("&Executar"), {316, 340, 150, 42});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {474, 340, 150, 42});
    EditKeys::install(edtmargem, btcancelar);
    edtmargem->installEventFilter(this);
    // idClicked comes from clicks, not from setChecked, so the preselected option does not call
    // rgformaClick. That works because option 0 needs the margin and the box starts out visible.
    connect(rgforma, &QButtonGroup::idClicked, this, [this] { rgformaClick(); });
    connect(btexecutar, &QPushButton::clicked, this, [this] { btexecutarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmmargem::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtmargem->setFocus();
    edtmargem->selectAll();
}

void Tfrmmargem::rgformaClick()
{
    // One rule works without the typed margin, so the box and its label disappear for that one and
    // return for the other three.
    const bool mostra = rgforma->checkedId() != static_cast<int>(RegraMargem::CadastroSoComPreco);
    edtmargem->setVisible(mostra);
    if (lbmargem)
        lbmargem->setVisible(mostra);
}

bool Tfrmmargem::btexecutarClick()
{
    const double margem = TextoParaValor(edtmargem->text());
    // Zero is accepted and is also the starting value; only a negative margin stops here.
    if (margem < 0) {
        Aviso(S("Margem a ser aplicada inválida !"));
        edtmargem->setFocus();
        edtmargem->selectAll();
        return false;
    }
    try {
        // checkedId gives -1 when no button is checked; qMax turns that into 0, the fixed margin
        // for all products, so the cast always receives a listed rule.
        AjustarPrecosCompra(numero_, static_cast<RegraMargem>(qMax(0, rgforma->checkedId())), margem);
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    LiberaMemoria();
    // The rows already loaded still hold the old prices, so the table is opened again before the
    // dialog closes.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString(), true);
    accept();
    return true;
}

bool Tfrmmargem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtmargem && event->type() == QEvent::FocusOut)
        edtmargem->setText(FormataTextoValor(edtmargem->text()).trimmed());
    if (watched == edtmargem && event->type() == QEvent::KeyPress) {
        // Enter executes straight from the margin box, and returning true keeps the key from also
        // reaching EditKeys or a default button of the dialog.
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btexecutarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AjustarPrecosDaCompra(int numero)
{
    Tfrmmargem form(numero, ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
