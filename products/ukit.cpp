/*
 * Edits the component rows of a kit, whose own product is the current row of `tblprod`. The rows
 * come from `tblprod2` and are listed on the first page; the second page adds or changes one of
 * them, and `novo` decides which. Switching to that page runs TabSheet2Show, so `novo` must be set
 * beforehand. Saving and deleting go through SalvaEmTransacao and then refresh the total, which
 * can be written to the kit as its sale price, on request or when leaving.
 */
#include "products/ukit.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/SalvaEmTransacao.h"
#include "products/ubuscaprodutos.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {} // namespace

Tfrmkit::Tfrmkit(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmkit", QStringLiteral("Montagem de kit"), QStringLiteral("Montagem de KIT"),
                QSize(1000, 640));
    // The order matters: montaEdicao places its fields on the TabSheet2 that montaLista creates,
    // and the two last steps connect widgets made by the first three.
    montaPrincipal();
    montaLista();
    montaEdicao();
    ligaTeclas();
    ligaBotoes();
}

void Tfrmkit::montaPrincipal()
{
    edtcodigo_principal = ui::captionedField(this, "edtcodigo_principal", QStringLiteral("Código"), {16, 44, 90, 46},
                                             {.access = ui::Access::Shown}, 8);
    edtref_principal = ui::captionedField(this, "edtref_principal", QStringLiteral("Referência"), {114, 44, 150, 46},
                                          {.access = ui::Access::Shown}, 8);
    edtdescricao_principal = ui::captionedField(this, "edtdescricao_principal", QStringLiteral("Produto"),
                                                {272, 44, 330, 46}, {.access = ui::Access::Shown}, 8);
    edtpreco_principal = ui::captionedField(this, "edtpreco_principal", QStringLiteral("Preço R$"), {610, 44, 100, 46},
                                            {.access = ui::Access::Shown}, 8);
    edttotal = ui::captionedField(this, "edttotal", QStringLiteral("Total R$"), {718, 44, 100, 46},
                                  {.access = ui::Access::Shown}, 8);
    for (QLineEdit* e : {edtpreco_principal, edttotal})
        e->setAlignment(Qt::AlignRight);
    btsalvapreco = CriaBotao(this, "btsalvapreco", QStringLiteral("Atualizar o preço do kit"), {828, 58, 160, 34});
}

void Tfrmkit::montaLista()
{
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    paginas->setGeometry(12, 104, 976, 524);
    // Keeps the tab bar out of the keyboard focus, so the focus moves between the grid and the
    // edit fields.
    paginas->setFocusPolicy(Qt::NoFocus);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    paginas->addTab(TabSheet1, QStringLiteral("Relação de produtos"));
    paginas->addTab(TabSheet2, QStringLiteral("Edição de ítem"));

    // The list page.
    DBGridkit = new QTableView(TabSheet1);
    DBGridkit->setObjectName(QStringLiteral("DBGridkit"));
    DBGridkit->setGeometry(8, 8, 954, 420);
    MostraNaGrade(*DBGridkit, tblprod2(),
                  {{"codigo_da_composicao", "Código"},
                   {"qtde", "Qtde"},
                   {"descricao", "Descrição"},
                   {"ref", "Referência"},
                   {"un", "UN"},
                   {"barra", "Cod.Barras"},
                   {"custo", "Custo R$"},
                   {"venda", "Preço R$"},
                   {"ncm", "NCM"},
                   {"preco_venda", "Venda R$"},
                   {"total", "Total R$"}});
    CorAoFocar(DBGridkit);
    DBGridkit->installEventFilter(this);
    btapagar = CriaBotao(TabSheet1, "btapagar", QStringLiteral("DEL - Apagar"), {8, 438, 150, 42});
    btalterar = CriaBotao(TabSheet1, "btalterar", QStringLiteral("ENTER - Alterar"), {490, 438, 150, 42});
    btnovo = CriaBotao(TabSheet1, "btnovo", QStringLiteral("INS - Novo"), {648, 438, 150, 42});
    btvolta = CriaBotao(TabSheet1, "btvolta", QStringLiteral("ESC - Voltar"), {806, 438, 150, 42});
}

void Tfrmkit::montaEdicao()
{
    edtref =
        ui::captionedField(TabSheet2, "edtref", QStringLiteral("Produto"), {16, 16, 220, 46}, {.maxLength = 20}, 8);
    btbusca = CriaBotao(TabSheet2, "btbusca", QStringLiteral("..."), {240, 34, 34, 28});
    edtdescricao = ui::captionedField(TabSheet2, "edtdescricao", QStringLiteral("Descrição do produto"),
                                      {16, 70, 520, 46}, {.access = ui::Access::Shown}, 8);
    edtun = ui::captionedField(TabSheet2, "edtun", QStringLiteral("UN"), {546, 70, 60, 46},
                               {.access = ui::Access::Shown}, 8);
    edtmarca = ui::captionedField(TabSheet2, "edtmarca", QStringLiteral("Marca / Fábrica"), {16, 124, 280, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtbarra = ui::captionedField(TabSheet2, "edtbarra", QStringLiteral("Codigo Barras"), {306, 124, 200, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtcusto = ui::captionedField(TabSheet2, "edtcusto", QStringLiteral("Custo R$"), {16, 178, 130, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtpreco = ui::captionedField(TabSheet2, "edtpreco", QStringLiteral("Preço R$"), {156, 178, 130, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtqtde =
        ui::captionedField(TabSheet2, "edtqtde", QStringLiteral("Qtde"), {16, 232, 130, 46}, {.maxLength = 14}, 8);
    edtvenda = ui::captionedField(TabSheet2, "edtvenda", QStringLiteral("Valor para vender R$"), {156, 232, 170, 46},
                                  {.maxLength = 14}, 8);
    for (QLineEdit* e : {edtcusto, edtpreco, edtqtde, edtvenda})
        e->setAlignment(Qt::AlignRight);
    // Hidden holder of the chosen component's code. Typing in `edtref` does not change it; it is
    // filled by a lookup or from the row being edited, and an empty value means that no product
    // has been chosen.
    edtcodigo = new QLineEdit(TabSheet2);
    edtcodigo->setObjectName(QStringLiteral("edtcodigo"));
    edtcodigo->setVisible(false);
    btsalva = CriaBotao(TabSheet2, "btsalva", QStringLiteral("&Salvar"), {648, 438, 150, 42},
                        QStringLiteral("Gravar os dados cadastrais digitado"));
    btcancela = CriaBotao(TabSheet2, "btcancela", QStringLiteral("ESC - Desistir"), {806, 438, 150, 42});
}

void Tfrmkit::ligaTeclas()
{
    EditKeys::Options setas;
    setas.arrows = true;
    // The product field takes the same arrow handling as the others and in addition drops
    // apostrophes.
    EditKeys::Options produto = setas;
    produto.dropped = QStringLiteral("'");
    EditKeys::install(edtref, btcancela, produto);
    EditKeys::install(edtqtde, btcancela, setas);
    EditKeys::install(edtvenda, btcancela, setas);
    FiltroTeclas::maiusculas(edtref);
    FiltroTeclas::valor(edtqtde);
    FiltroTeclas::valor(edtvenda);
    for (QLineEdit* e : {edtref, edtqtde, edtvenda})
        e->installEventFilter(this); // after EditKeys: this filter sees the keys first
    setTabOrder(edtref, edtqtde);
    setTabOrder(edtqtde, edtvenda);
}

void Tfrmkit::ligaBotoes()
{
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 1 is TabSheet2, the second page added in montaLista. This signal also covers a
        // click on the tab itself, not just the buttons.
        if (i == 1)
            TabSheet2Show();
    });
    connect(DBGridkit, &QTableView::doubleClicked, this, [this] { btalterarClick(); });
    connect(btapagar, &QPushButton::clicked, this, [this] { btapagarClick(); });
    connect(btalterar, &QPushButton::clicked, this, [this] { btalterarClick(); });
    connect(btnovo, &QPushButton::clicked, this, [this] { btnovoClick(); });
    connect(btvolta, &QPushButton::clicked, this, [this] { btvoltaClick(); });
    connect(btsalva, &QPushButton::clicked, this, [this] { btsalvaClick(); });
    connect(btcancela, &QPushButton::clicked, this, [this] { btcancelaClick(); });
    connect(btbusca, &QPushButton::clicked, this, [this] { btbuscaClick(); });
    connect(btsalvapreco, &QPushButton::clicked, this, [this] { btsalvaprecoClick(); });
}

void Tfrmkit::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Showing the form again must not reset the starting price or the page.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// Taken from the header field filled on activation, so it does not depend on where `tblprod`
// stands later. Empty text gives 0.
int Tfrmkit::codigoKit() const { return edtcodigo_principal->text().toInt(); }

void Tfrmkit::FormActivate()
{
    ativado_ = true;
    DataSet& p = tblprod();
    edtcodigo_principal->setText(TextoCampo(p, "codigo"));
    edtref_principal->setText(TextoCampo(p, "ref"));
    edtdescricao_principal->setText(TextoCampo(p, "descricao"));
    // The reference for btvoltaClick, which compares the calculated total with it to decide
    // whether to offer a price update.
    precoAtivacao_ = p.FieldByName(QStringLiteral("venda")).AsFloat();
    edtpreco_principal->setText(Dinheiro(precoAtivacao_));
    // Has to come before mostraTotal, because TotalKit returns 0 for a closed table.
    Reabre(tblprod2()).First();
    mostraTotal();
    paginas->setCurrentWidget(TabSheet1);
    DBGridkit->setFocus();
}

// Reads the rows by number, so the grid's current row does not move. Each product of quantity and
// price goes through its formatted text and back, which cuts it to the cents shown before it is
// added. Two rows of 1.01 x 0.33 = 0.3333 count as 0.33 each and give 0.66, not the 0.6666 of the
// raw values.
double Tfrmkit::TotalKit() const
{
    DataSet& t = tblprod2();
    if (!t.Active())
        return 0;
    const QStringList campos = t.FieldNames();
    const int qtde = static_cast<int>(campos.indexOf(QStringLiteral("qtde")));
    const int preco = static_cast<int>(campos.indexOf(QStringLiteral("preco_venda")));
    double total = 0;
    for (int r = 0; r < t.RecordCount(); ++r)
        total += TextoParaValor(FormataValor(t.ValueAt(r, qtde).toDouble() * t.ValueAt(r, preco).toDouble()));
    return total;
}

void Tfrmkit::mostraTotal() { edttotal->setText(Dinheiro(TotalKit())); }

void Tfrmkit::btnovoClick()
{
    // Set before the page changes, since the change itself runs TabSheet2Show, which reads it.
    novo = true;
    // QTabWidget sends no currentChanged when the page is already the current one, so the fields
    // are prepared by a direct call in that case.
    if (paginas->currentWidget() == TabSheet2)
        TabSheet2Show();
    paginas->setCurrentWidget(TabSheet2);
}

void Tfrmkit::btalterarClick()
{
    // Nothing to change in an empty kit: the page adds a row.
    novo = tblprod2().IsEmpty();
    // As in btnovoClick, a page that is already in front has to be refilled by hand.
    if (paginas->currentWidget() == TabSheet2)
        TabSheet2Show();
    paginas->setCurrentWidget(TabSheet2);
}

void Tfrmkit::TabSheet2Show()
{
    if (novo) {
        // Clearing `edtcodigo` along with the visible fields matters most: a code left from the
        // previous item would let btsalvaClick store that product again.
        for (QLineEdit* e : {edtref, edtdescricao, edtun, edtmarca, edtbarra, edtcodigo})
            e->clear();
        for (QLineEdit* e : {edtcusto, edtpreco, edtqtde, edtvenda})
            e->setText(Dinheiro(0));
        edtref->setFocus();
        return;
    }
    // From here on the current row of `tblprod2` is being changed. The fields get its values, and
    // the focus goes to the quantity with the text selected, so typing replaces it.
    DataSet& t = tblprod2();
    edtcodigo->setText(TextoCampo(t, "codigo_da_composicao"));
    edtref->setText(TextoCampo(t, "ref"));
    edtdescricao->setText(TextoCampo(t, "descricao"));
    edtun->setText(TextoCampo(t, "un"));
    edtbarra->setText(TextoCampo(t, "barra"));
    edtmarca->setText(TextoCampo(t, "marca"));
    edtcusto->setText(t.FieldByName(QStringLiteral("custo")).DisplayText());
    edtpreco->setText(t.FieldByName(QStringLiteral("venda")).DisplayText());
    edtqtde->setText(t.FieldByName(QStringLiteral("qtde")).DisplayText());
    edtvenda->setText(t.FieldByName(QStringLiteral("preco_venda")).DisplayText());
    edtqtde->setFocus();
    edtqtde->selectAll();
}

// Copies the current row of `tblprodutos` into the edit page, so a search must have left that
// table on the wanted product. The selling value starts as the product's own price and can be
// changed before saving. Nothing is written to a table here.
void Tfrmkit::preencheComponente(bool quantidadeUm)
{
    DataSet& t = tblprodutos();
    edtcodigo->setText(TextoCampo(t, "codigo"));
    edtref->setText(TextoCampo(t, "ref"));
    edtdescricao->setText(TextoCampo(t, "descricao"));
    edtun->setText(TextoCampo(t, "un"));
    edtmarca->setText(TextoCampo(t, "marca"));
    edtbarra->setText(TextoCampo(t, "barra"));
    const double venda = t.FieldByName(QStringLiteral("venda")).AsFloat();
    edtcusto->setText(Dinheiro(t.FieldByName(QStringLiteral("custo")).AsFloat()));
    edtpreco->setText(Dinheiro(venda));
    if (quantidadeUm)
        edtqtde->setText(Dinheiro(1));
    edtvenda->setText(Dinheiro(venda));
}

void Tfrmkit::edtrefEnter()
{
    const std::optional<int> candidato = ProdutoDoCampo(edtref->text());
    // The typed text is compared by the product code it leads to, not as text, so any accepted way
    // of naming the kit itself is refused here. The fields filled earlier stay as they were.
    if (candidato && *candidato == codigoKit()) {
        Aviso(QStringLiteral("O ítem solicitado não pode compor este produto !!"));
        edtref->setFocus();
    } else if (candidato) {
        preencheComponente(true);
        edtqtde->setFocus();
        edtqtde->selectAll();
    } else {
        Aviso(QStringLiteral("O ítem solicitado não foi encontrado !!"));
        edtref->setFocus();
    }
    // Runs after all three outcomes, and only after preencheComponente has read the found row from
    // `tblprodutos`.
    RestauraPesquisaProdutos();
}

void Tfrmkit::btbuscaClick()
{
    if (PesquisaProdutos()) {
        preencheComponente(true);
        edtqtde->setFocus();
    }
    // Called after a cancelled search too; the fields are already filled by then if a product was
    // chosen.
    RestauraPesquisaProdutos();
}

// Rewrites both values in the standard number format. It runs when one of the three edit fields
// loses the focus and before ENTER saves from the last one.
void Tfrmkit::formataValores()
{
    edtqtde->setText(FormataTextoValor(edtqtde->text()).trimmed());
    edtvenda->setText(FormataTextoValor(edtvenda->text()).trimmed());
}

void Tfrmkit::btsalvaClick()
{
    // Tests the hidden code and not the typed reference: text in `edtref` that was never looked up
    // does not count as a product.
    if (edtcodigo->text().trimmed().isEmpty()) {
        Aviso(QStringLiteral("Falta dados para salvar o ítem !"));
        edtref->setFocus();
        return;
    }
    DataSet& t = tblprod2();
    const int kit = codigoKit();
    // Append or Edit starts inside the transaction step, so the table is not in an editing state
    // while the user is still typing.
    const bool gravou = SalvaEmTransacao(
        [&] {
            if (novo) {
                t.Append();
                // Ties the new row to this kit. `codigo` is the kit and `codigo_da_composicao` the
                // component; an edited row keeps its `codigo`, while its component may be
                // replaced.
                t.FieldByName(QStringLiteral("codigo")).SetAsInteger(kit);
            } else {
                t.Edit();
            }
            t.FieldByName(QStringLiteral("codigo_da_composicao")).SetAsInteger(edtcodigo->text().toInt());
            t.FieldByName(QStringLiteral("qtde")).SetAsFloat(TextoParaValor(edtqtde->text()));
            t.FieldByName(QStringLiteral("preco_venda")).SetAsFloat(TextoParaValor(edtvenda->text()));
            t.Post();
        },
        {&t});
    // After a failed save the edit page stays in front with the typed values, ready for another
    // try.
    if (!gravou)
        return;
    // Comes after the Post, because the total is added up from the table and not from the fields.
    mostraTotal();
    paginas->setCurrentWidget(TabSheet1);
    DBGridkit->setFocus();
}

void Tfrmkit::btapagarClick()
{
    DataSet& t = tblprod2();
    // DEL in the grid arrives here as well as the button, so an empty list is possible and there
    // would be no row to delete.
    if (!t.Active() || t.IsEmpty()) {
        Aviso(QStringLiteral("Não é possível realizar a operação !!"));
        return;
    }
    if (!Pergunta(QStringLiteral("O ítem selecionado será excluído ?!")))
        return;
    // The total changes only if the deletion went through.
    if (SalvaEmTransacao([&] { t.Delete(); }, {&t}))
        mostraTotal();
}

// Has no table edit to undo, since rows are opened for writing only while saving. The typed values
// are simply left behind, and TabSheet2Show overwrites them next time.
void Tfrmkit::btcancelaClick()
{
    paginas->setCurrentWidget(TabSheet1);
    DBGridkit->setFocus();
}

void Tfrmkit::btsalvaprecoClick()
{
    DataSet& p = tblprod();
    // Takes the total as displayed, so the price stored is exactly the one on screen. It relies on
    // mostraTotal having run after the last change of the rows.
    const double total = TextoParaValor(edttotal->text());
    if (!SalvaEmTransacao(
            [&] {
                p.Edit();
                p.FieldByName(QStringLiteral("venda")).SetAsFloat(total);
                p.Post();
            },
            {&p}))
        return;
    // The header shows the price the kit has now.
    precoAtivacao_ = total;
    edtpreco_principal->setText(Dinheiro(total));
}

void Tfrmkit::btvoltaClick()
{
    const double total = TotalKit();
    // Compares formatted amounts, so differences below a cent do not raise the question: a total
    // of 25.00 against a starting price of 24.90 asks, against 25.00 it does not. An empty kit
    // totals 0 and never offers to overwrite the price.
    if (total > 0 && Dinheiro(total) != Dinheiro(precoAtivacao_)) {
        if (Pergunta(QStringLiteral("Atualizar o preço do kit para o valor calculado ?!")))
            btsalvaprecoClick();
    }
    // The form closes whatever the answer was, and also when storing the price did not succeed.
    accept();
}

bool Tfrmkit::eventFilter(QObject* watched, QEvent* event)
{
    // The event still reaches the base class below, so the focus change goes on as usual.
    if (event->type() == QEvent::FocusOut && (watched == edtref || watched == edtqtde || watched == edtvenda))
        formataValores();
    // Back in the list, an unfinished addition is forgotten. Opening the edit page by its tab then
    // shows the current row instead of blank fields.
    if (watched == DBGridkit && event->type() == QEvent::FocusIn)
        novo = false;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == DBGridkit) {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btalterarClick(); return true;
        case Qt::Key_Escape: btvoltaClick(); return true;
        case Qt::Key_Insert: btnovoClick(); return true;
        case Qt::Key_Delete: btapagarClick(); return true;
        // Other keys, such as the arrows, are left to the grid itself.
        default: return false;
        }
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == edtref) {
        if (enter) {
            edtrefEnter();
            return true;
        }
        // A typed comma becomes a point: 12,5 arrives in the field as 12.5. The original key is
        // swallowed, or both characters would appear.
        if (k->text() == QLatin1String(",")) {
            edtref->insert(QStringLiteral("."));
            return true;
        }
    }
    if (watched == edtvenda && enter) {
        // ENTER keeps the focus in the field, so the formatting done on leaving it has not
        // happened yet.
        formataValores();
        btsalvaClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmkit::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close the form at once on ESC. Here the key goes back from the edit page to
    // the list, and from the list through btvoltaClick, which may ask about the price.
    if (event->key() != Qt::Key_Escape)
        return QDialog::keyPressEvent(event);
    if (paginas->currentWidget() == TabSheet2)
        btcancelaClick();
    else
        btvoltaClick();
}

void MontarKit()
{
    // Takes no product argument: the caller must have `tblprod` on the kit, since FormActivate
    // reads its current row.
    Tfrmkit form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
