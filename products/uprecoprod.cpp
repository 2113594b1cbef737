/*
 * Asks for a product price in a modal dialog and hands it back through the terminal state.
 * PedePrecoProduto zeroes the result and runs the form; showing the form loads the row of
 * `tblprodvenda`, and Enter or the Ok button leads to btokClick, which tests the price against the
 * configured limit, stores it and closes. A refusal leaves the form open, and leaving with ESC
 * stores nothing, so the caller then gets 0.
 */
#include "products/uprecoprod.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/TerminalState.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmprecoprod::Tfrmprecoprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    setObjectName(QStringLiteral("frmprecoprod"));
    setWindowTitle(QStringLiteral("Edição do preço do produto"));
    setFixedSize(620, 250);
    TituloProduto(*this, QStringLiteral("Edição do preço do produto"), 34, 16);
    edtcodigo = new QLineEdit(this);
    edtcodigo->setObjectName(QStringLiteral("edtcodigo"));
    // Kept out of sight: it carries the product code from FormActivate to btokClick, which refuses
    // to save while it is empty.
    edtcodigo->setVisible(false);
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição"), {16, 44, 588, 48},
                                      {.access = ui::Access::Shown, .maxLength = 60});
    edtun = ui::captionedField(this, "edtun", QStringLiteral("UN"), {16, 98, 60, 48},
                               {.access = ui::Access::Shown, .maxLength = 2});
    edtbarra = ui::captionedField(this, "edtbarra", QStringLiteral("Código de barras"), {86, 98, 220, 48},
                                  {.access = ui::Access::Shown, .maxLength = 20});
    edtvenda = ui::captionedField(this, "edtvenda", QStringLiteral("Venda R$"), {316, 98, 160, 48}, {.maxLength = 14});
    edtvenda->setAlignment(Qt::AlignRight);
    QFont f = edtvenda->font();
    f.setPointSize(14);
    f.setBold(true);
    edtvenda->setFont(f);
    FiltroTeclas::valor(edtvenda);
    btok = new QPushButton(QStringLiteral("&Ok"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btok->setGeometry(296, 190, 150, 42);
    btvoltar = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvoltar->setObjectName(QStringLiteral("btvoltar"));
    btvoltar->setGeometry(454, 190, 150, 42);
    for (QPushButton* b : {btok, btvoltar}) {
        // Enter is left to keyPressEvent, so no button acts as an automatic default, and without a
        // focus policy the caret stays in the price field after a click.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvoltar, &QPushButton::clicked, this, [this] { reject(); });
}

void Tfrmprecoprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmprecoprod::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btokClick();
        return;
    }
    QDialog::keyPressEvent(event); // ESC rejects
}

void Tfrmprecoprod::FormActivate()
{
    DataSet& t = tblprodvenda();
    // A closed or empty cursor gives blank fields and a price of 0, and the empty code then makes
    // btokClick refuse.
    const bool tem = t.Active() && !t.IsEmpty();
    auto texto = [&](const char* c) { return tem ? t.FieldByName(QString::fromLatin1(c)).AsString() : QString(); };
    edtcodigo->setText(texto("codigo"));
    edtdescricao->setText(texto("descricao"));
    edtun->setText(texto("un"));
    edtbarra->setText(texto("barra"));
    edtvenda->setText(FormataValor(tem ? t.FieldByName(QStringLiteral("venda")).AsFloat() : 0).trimmed());
    edtvenda->setFocus();
    edtvenda->selectAll();
}

bool Tfrmprecoprod::btokClick()
{
    // The text is normalised first, so that the value tested and saved is the one the operator
    // sees in the field.
    edtvenda->setText(FormataTextoValor(edtvenda->text()).trimmed());
    const double preco = TextoParaValor(edtvenda->text());
    // A price up to and including the limit passes by itself: with a limit of 100, 100 is accepted
    // and 100.01 asks for authorisation 631. Without a terminal state there is no login to ask, so
    // a price over the limit is refused outright.
    bool permitido = ConfignfSettings(dm().dbdados).get(ConfignfField::vl_max_prod) >= preco;
    if (!permitido && HasTerminalState()) {
        TLogin& login = terminal().login;
        AutorizarOperacao(631, true, login, false, QString());
        permitido = login.Usuario_secundario_logado;
    }
    if (!permitido) {
        Aviso(QStringLiteral("Operador não autorizado a vender produto com preço acima do padrão !"));
        return false;
    }
    if (preco <= 0 || edtcodigo->text().isEmpty()) {
        Aviso(QStringLiteral("Não é possível salvar o dado. Falta informação !"));
        return false;
    }
    if (HasTerminalState())
        terminal().preco_digitado = preco;
    // With the setting off the price also becomes the product's catalogue price; with it on the
    // catalogue is left alone. The product is looked up again after the commit, by the code kept
    // in the form.
    if (!PathSettings(dm().dblocal).get(PathField::VENDA_Alterar_Preco_no_Cadastro)) {
        Database& db = dm().dbdados;
        Transaction tx(db);
        db.Exec(QStringLiteral("update produtos set venda=? where codigo=?"),
                {preco, CodigoDoTexto(edtcodigo->text())});
        tx.commit();
        LocalizaProdutoVendaPorCodigo(edtcodigo->text());
    }
    accept();
    return true;
}

double PedePrecoProduto()
{
    // Cleared first, or a form left with ESC would return the price typed for an earlier product.
    if (HasTerminalState())
        terminal().preco_digitado = 0;
    Tfrmprecoprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return HasTerminalState() ? terminal().preco_digitado : 0;
}
