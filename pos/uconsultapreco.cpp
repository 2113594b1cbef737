/*
 * Shows the product held in `Venda_Produto` and offers to sell it, edit its record or go back.
 * `Venda_Produto` has to be filled before the window is shown, because showEvent calls
 * FormActivate, which copies it into the read-only fields. Keys go through tecla(), which clicks
 * the matching button, so keyboard and mouse take the same path. After an edit the product is
 * loaded again and the fields are refilled.
 */
#include "pos/uconsultapreco.h"

#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmconsultapreco::Tfrmconsultapreco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmconsultapreco"));
    setWindowTitle(QStringLiteral("Consulta de preço"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    auto* titulo = ui::titleBar(this, QStringLiteral("CONSULTAR PREÇO DE PRODUTO"), ui::TitleSize::Normal, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    // The fields are read-only but, except for the price, can still take the focus, so their text
    // can be selected and copied.
    auto campo = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        return e;
    };
    edtref = campo("edtref");
    edtbarra = campo("edtbarra");
    edtdescricao = campo("edtdescricao");
    edtun = campo("edtun");
    edtmarca = campo("edtmarca");
    edtpreco = campo("edtpreco");
    QFont grande = f;
    grande.setPointSize(26);
    grande.setBold(true);
    edtpreco->setFont(grande);
    edtpreco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtpreco->setFocusPolicy(Qt::NoFocus);
    auto botao = [this](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        // With neither auto-default nor focus, the buttons do not take Enter for themselves; the
        // key is left to tecla(), which decides that it means selling.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btvender = botao("btvender", "ENTER - Vender");
    btalterar = botao("btalterar", "F2 - Alterar cadastro");
    btvoltar = botao("btvoltar", "ESC - Voltar");
    connect(btvender, &QPushButton::clicked, this, &Tfrmconsultapreco::btvenderClick);
    connect(btalterar, &QPushButton::clicked, this, &Tfrmconsultapreco::btalterarClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Referência"), edtref);
    form->addRow(QStringLiteral("Código de barras"), edtbarra);
    form->addRow(QStringLiteral("Descrição"), edtdescricao);
    form->addRow(QStringLiteral("Unidade"), edtun);
    form->addRow(QStringLiteral("Marca"), edtmarca);
    form->addRow(QStringLiteral("Preço R$"), edtpreco);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btvoltar);
    botoes->addWidget(btalterar);
    botoes->addStretch();
    botoes->addWidget(btvender);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(form);
    layout->addLayout(botoes);
    edtref->installEventFilter(this);
    resize(720, 420);
    ModalDialogs::centreOnMainWindow(*this);
}

// The fields hold copies of the text, so this has to run again after `Venda_Produto` changes, as
// btalterarClick does. The focus goes to `edtref`, the field whose keys eventFilter watches.
void Tfrmconsultapreco::FormActivate()
{
    edtref->setText(Venda_Produto.ref);
    edtbarra->setText(Venda_Produto.barra);
    edtdescricao->setText(Venda_Produto.descricao);
    edtun->setText(Venda_Produto.un);
    edtmarca->setText(Venda_Produto.marca);
    edtpreco->setText(FormataValor(Venda_Produto.valor_unitario).trimmed());
    edtref->setFocus();
}

void Tfrmconsultapreco::btvenderClick()
{
    IncluirItemVenda();
    accept();
}

// Access 40 is checked before anything is opened; a refusal beeps, warns and leaves the window as
// it was.
void Tfrmconsultapreco::btalterarClick()
{
    if (!saleScreens().CheckAccess(40)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Usuário não autorizado a efetuar a operação (40) !"), 0);
        return;
    }
    productServices().EditProduct(Venda_Produto.codigo);
    // The order matters: the edited record is loaded by its code, the result is taken from the
    // terminal's state into `Venda_Produto`, and then the fields are redrawn. Without the reload
    // the window would keep the old price and would go on showing it after the edit.
    CarregarProdutoItem(QString::number(Venda_Produto.codigo), 0);
    Venda_Produto = terminal().Venda_Produto;
    FormActivate();
}

// Returns true for a key it deals with, which tells both callers to stop there. Using click()
// means that a disabled button does nothing, though its key still counts as handled.
bool Tfrmconsultapreco::tecla(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btvender->click(); return true;
    case Qt::Key_Escape: btvoltar->click(); return true;
    case Qt::Key_F2: btalterar->click(); return true;
    default: return false;
    }
}

void Tfrmconsultapreco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Serves keys that the focused widget did not use. ESC is handled by tecla() and so does not reach
// QDialog's own treatment.
void Tfrmconsultapreco::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key()))
        QDialog::keyPressEvent(event);
}

// `edtref` has the focus when the window opens, so its keys are seen here first. Returning true
// keeps the press from travelling on to keyPressEvent, where tecla() would act a second time and
// Enter could include the item twice.
bool Tfrmconsultapreco::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtref && event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
