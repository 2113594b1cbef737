/*
 * Enters purchases item by item: a supplier and a document number identify the purchase, then each
 * product is looked up, priced and launched into it. Enter in a field runs its lookup and moves
 * the focus on, while leaving a field reformats the numbers and keeps cost, margin, price and
 * total in step. LancarItemExpresso stores an item and returns the purchase number, with which
 * mostrarCompra filters the shared purchase tables and refreshes grid and totals. `codigo_produto`
 * and `numero_` hold the current product and purchase; empty and 0 mean none.
 */
#include "products/ucompraex.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "products/Compras.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/ubuscacompras.h"
#include "products/ubuscaprod.h"
#include "products/uembalagens.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <exception>

namespace {

// Read when the grid gets its columns and written by FormClose; both must use the same name or the
// saved layout is lost.
const QString kLayoutItensCompraEx = QStringLiteral("gridcompraex.cnf");

double valorDe(const QLineEdit* e) { return TextoParaValor(e->text()); }

} // namespace

// The four monta methods come first because ligaTeclas and ligaBotoes use the widgets they create,
// and `btvoltar` must exist before it is handed to EditKeys::install.
Tfrmcompraex::Tfrmcompraex(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmcompraex", S("Entrada de produtos - Compra expressa"), S("Compra expressa"),
                QSize(1060, 700));
    montaFornecedor();
    montaDocumento();
    montaProduto();
    montaItens();

    pncontido = CriaBotao(this, "pncontido", S("Produto contido em embalagem"), {12, 644, 260, 42});
    pncontido->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    pncontido->hide();
    btlancar = CriaBotao(this, "btlancar", S("&Lançar ítem"), {580, 644, 150, 42});
    btetiqueta = CriaBotao(this, "btetiqueta", S("Imprimir  etiqueta(s)"), {738, 644, 150, 42});
    btvoltar = CriaBotao(this, "btvoltar", S("ESC - Voltar"), {898, 644, 150, 42});

    ligaTeclas();
    ligaBotoes();
}

void Tfrmcompraex::montaFornecedor()
{
    auto* gbfornecedor = new QGroupBox(S("Fornecedor"), this);
    gbfornecedor->setGeometry(12, 44, 600, 76);
    // Nine digits at most keep the code within an int: 999999999 is below 2147483647, so the
    // conversion in fornecedor() cannot overflow.
    edtcodigo = ui::captionedField(gbfornecedor, "edtcodigo", S("Código"), {10, 20, 90, 46}, {.maxLength = 9}, 8);
    btfornecedor = CriaBotao(gbfornecedor, "btfornecedor", QStringLiteral("..."), {104, 38, 34, 28});
    edtnome = ui::captionedField(gbfornecedor, "edtnome", S("Nome do Fornecedor"), {146, 20, 444, 46},
                                 {.access = ui::Access::Shown}, 8);
}

void Tfrmcompraex::montaDocumento()
{
    auto* gbdocumento = new QGroupBox(S("Documento da compra"), this);
    gbdocumento->setGeometry(620, 44, 428, 76);
    edtdocumento =
        ui::captionedField(gbdocumento, "edtdocumento", S("Documento Nr."), {10, 20, 160, 46}, {.maxLength = 10}, 8);
    edtdata = ui::captionedField(gbdocumento, "edtdata", S("Data"), {178, 20, 110, 46}, {}, 8);
    // With a mask the text keeps its separators, so a blank date reads as "//" and not as empty;
    // recalcular therefore tests whether the date is valid instead of whether it is empty.
    edtdata->setInputMask(QStringLiteral("99/99/9999"));
    btdocumento = CriaBotao(gbdocumento, "btdocumento", QStringLiteral("..."), {294, 38, 34, 28});
}

void Tfrmcompraex::montaProduto()
{
    auto* gbproduto = new QGroupBox(S("Produto"), this);
    gbproduto->setGeometry(12, 124, 1036, 134);
    edtproduto = ui::captionedField(gbproduto, "edtproduto", S("Código de barras / Referência"), {10, 20, 200, 46},
                                    {.maxLength = 20}, 8);
    btproduto = CriaBotao(gbproduto, "btproduto", QStringLiteral("..."), {214, 38, 34, 28});
    edtdescricao = ui::captionedField(gbproduto, "edtdescricao", S("Descrição do produto"), {256, 20, 420, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtun = ui::captionedField(gbproduto, "edtun", S("UN"), {684, 20, 50, 46}, {.access = ui::Access::Shown}, 8);
    edtgrupo =
        ui::captionedField(gbproduto, "edtgrupo", S("Grupo"), {742, 20, 150, 46}, {.access = ui::Access::Shown}, 8);
    edtestoque =
        ui::captionedField(gbproduto, "edtestoque", S("Estoque"), {900, 20, 126, 46}, {.access = ui::Access::Shown}, 8);
    edtqtde = ui::captionedField(gbproduto, "edtqtde", S("Qtde."), {10, 74, 100, 46}, {.maxLength = 14}, 8);
    edtcusto =
        ui::captionedField(gbproduto, "edtcusto", S("Valor de compra R$"), {118, 74, 130, 46}, {.maxLength = 14}, 8);
    edtmargem = ui::captionedField(gbproduto, "edtmargem", S("Margem %"), {256, 74, 100, 46}, {.maxLength = 14}, 8);
    edtpreco = ui::captionedField(gbproduto, "edtpreco", S("Preço R$"), {364, 74, 120, 46}, {.maxLength = 14}, 8);
    edttotal =
        ui::captionedField(gbproduto, "edttotal", S("Total R$"), {492, 74, 130, 46}, {.access = ui::Access::Shown}, 8);
    edtcustocad = ui::captionedField(gbproduto, "edtcustocad", S("Custo no cadastro R$"), {630, 74, 130, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtultima = ui::captionedField(gbproduto, "edtultima", S("Última compra R$"), {768, 74, 120, 46},
                                   {.access = ui::Access::Shown}, 8);
    edtrealizada = ui::captionedField(gbproduto, "edtrealizada", S("Realizada em"), {896, 74, 130, 46},
                                      {.access = ui::Access::Shown}, 8);
    for (QLineEdit* e : {edtqtde, edtcusto, edtmargem, edtpreco, edttotal, edtcustocad, edtultima, edtestoque})
        e->setAlignment(Qt::AlignRight);
}

// The whole panel starts hidden and is shown by mostrarCompra, so grid and totals appear only once
// there is a purchase to display.
void Tfrmcompraex::montaItens()
{
    pnitens = new QWidget(this);
    pnitens->setObjectName(QStringLiteral("pnitens"));
    pnitens->setGeometry(12, 262, 1036, 370);
    dbgriditens = new QTableView(pnitens);
    dbgriditens->setObjectName(QStringLiteral("dbgriditens"));
    dbgriditens->setGeometry(0, 0, 1036, 300);
    modelo_ = new GradeColunas(&tblcompra1(),
                               {{"item", "Ítem"},
                                {"ref", "Referência"},
                                {"descricao", "Descrição"},
                                {"un", "UN"},
                                {"marca", "Marca / Fabricante"},
                                {"qtde", "Qtde"},
                                {"custo", "Custo R$"},
                                {"margem", "Margem %"},
                                {"venda", "Venda R$"},
                                {"barranfe", "Cod.Barras"},
                                {"ncmnfe", "NCM NFe"},
                                {"lucro_unitario", "Lucro Unit. R$"},
                                {"lucro_total", "Lucro Total R$"}},
                               this);
    // The default width goes first and the saved layout second, so that a width the operator has
    // stored wins over the 260.
    modelo_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição", 260);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItensCompraEx)));
    };
    modelo_->mostraEm(*dbgriditens);
    CorAoFocar(dbgriditens);
    dbgriditens->installEventFilter(this);
    btapagaritem = CriaBotao(pnitens, "btapagaritem", S("DELETE - Apagar ítem"), {0, 320, 170, 42});
    btapagaritem->setEnabled(false);
    edtcustototal = ui::captionedField(pnitens, "edtcustototal", S("Custo total R$"), {360, 306, 200, 46},
                                       {.access = ui::Access::Shown}, 8);
    edtvendatotal = ui::captionedField(pnitens, "edtvendatotal", S("Venda total R$"), {580, 306, 200, 46},
                                       {.access = ui::Access::Shown}, 8);
    edtlucro = ui::captionedField(pnitens, "edtlucro", S("Lucro bruto estimado R$"), {800, 306, 236, 46},
                                  {.access = ui::Access::Shown}, 8);
    for (QLineEdit* e : {edtcustototal, edtvendatotal, edtlucro}) {
        e->setAlignment(Qt::AlignRight);
        Realce(*e, ui::Tone::Plain);
    }
    pnitens->hide();
}

// Qt runs event filters in reverse order of installation. Installing this dialog's filter after
// EditKeys::install lets it see a key ahead of any filter that call put on the field, which its
// own handling of Enter relies on.
void Tfrmcompraex::ligaTeclas()
{
    EditKeys::Options setas;
    setas.arrows = true;
    for (QLineEdit* e : {edtcodigo, edtdocumento, edtdata, edtproduto, edtqtde, edtcusto, edtmargem, edtpreco}) {
        EditKeys::install(e, btvoltar, setas);
        e->installEventFilter(this);
    }
    FiltroTeclas::algarismos(edtcodigo);
    for (QLineEdit* e : {edtqtde, edtcusto, edtmargem, edtpreco})
        FiltroTeclas::valor(e);
    FiltroTeclas::maiusculas(edtproduto);
    // Each call places the second field right after the first, so the calls have to follow the
    // chain from supplier to price; a new field must be inserted at its place in the sequence.
    setTabOrder(edtcodigo, edtdocumento);
    setTabOrder(edtdocumento, edtdata);
    setTabOrder(edtdata, edtproduto);
    setTabOrder(edtproduto, edtqtde);
    setTabOrder(edtqtde, edtcusto);
    setTabOrder(edtcusto, edtmargem);
    setTabOrder(edtmargem, edtpreco);
}

void Tfrmcompraex::ligaBotoes()
{
    connect(btfornecedor, &QPushButton::clicked, this, &Tfrmcompraex::btfornecedorClick);
    connect(btdocumento, &QPushButton::clicked, this, &Tfrmcompraex::btdocumentoClick);
    connect(btproduto, &QPushButton::clicked, this, &Tfrmcompraex::btprodutoClick);
    connect(btlancar, &QPushButton::clicked, this, [this] { btlancarClick(); });
    connect(btapagaritem, &QPushButton::clicked, this, &Tfrmcompraex::btapagaritemClick);
    connect(btetiqueta, &QPushButton::clicked, this, &Tfrmcompraex::btetiquetaClick);
    connect(pncontido, &QPushButton::clicked, this, &Tfrmcompraex::pncontidoClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
}

// limparProduto, reached through FormActivate, leaves the focus on the product field. The focus is
// therefore set on the supplier code last, since entry begins there.
void Tfrmcompraex::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    edtcodigo->setFocus();
}

void Tfrmcompraex::FormActivate()
{
    ativado_ = true;
    edtdata->setText(FormataDataCurta(Clock::today()));
    limparProduto();
}

// Gives 0 for an empty or non-numeric code, and the callers treat 0 as no supplier chosen.
int Tfrmcompraex::fornecedor() const { return edtcodigo->text().trimmed().toInt(); }

// An empty field opens the supplier search; a typed code is checked against `cliente`, and an
// unknown one is cleared and keeps the focus, so the operator does not go on to the document with
// it.
void Tfrmcompraex::edtcodigoEnter()
{
    if (edtcodigo->text().trimmed().isEmpty()) {
        btfornecedorClick();
        return;
    }
    const QVariant nome =
        dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {fornecedor()});
    if (nome.isNull()) {
        Aviso(S("O cadastro solicitado não foi encontrado !"));
        edtcodigo->clear();
        edtcodigo->setFocus();
        return;
    }
    edtnome->setText(nome.toString());
    edtdocumento->setFocus();
}

// A code already typed is passed to the search. If the search ends without a choice, the fields
// stay as they were.
void Tfrmcompraex::btfornecedorClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    if (fornecedor() != 0)
        pedido.codigo = fornecedor();
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    if (!escolhido.codigo)
        return;
    edtcodigo->setText(QString::number(*escolhido.codigo));
    edtnome->setText(
        dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {*escolhido.codigo})
            .toString());
    edtdocumento->setFocus();
}

// Makes the given purchase the current one and redraws everything that depends on it. It is called
// again after each launch or deletion, so the grid and totals come from the stored data and not
// from sums kept on screen.
void Tfrmcompraex::mostrarCompra(int numero)
{
    numero_ = numero;
    DataSet& c = tblcompra();
    // The table is closed while its filter and index are replaced, then opened on the single
    // purchase; the items are reopened after it so that they are read afresh.
    c.Close();
    c.SetFilter(QStringLiteral("numero=?"), {numero});
    c.SetFiltered(true);
    c.SetIndexFieldNames(QString());
    c.Open();
    DataSet& i = tblcompra1();
    i.Close();
    i.Open();
    // Ending on the last row matters to btetiquetaClick, which takes its product from the row the
    // items stand on.
    i.Last();
    pnitens->show();
    TotalizarCompraExpressa(numero);
}

// Resetting `numero_` along with hiding the panel keeps btapagaritemClick from bringing back a
// purchase that is no longer the one being entered.
void Tfrmcompraex::esconderItens()
{
    numero_ = 0;
    pnitens->hide();
}

// The document number is looked up together with the supplier, so the same number under another
// supplier is a different purchase. When none is found the number is taken as a new document: the
// item panel is hidden and entry continues at the date.
void Tfrmcompraex::edtdocumentoEnter()
{
    if (edtdocumento->text().trimmed().isEmpty()) {
        btdocumentoClick();
        return;
    }
    const int numero = CompraDoDocumento(fornecedor(), edtdocumento->text().trimmed());
    if (numero == 0) {
        esconderItens();
        edtdata->setFocus();
        return;
    }
    edtdata->setText(FormataDataCurta(
        dm().dbdados.SelectValue(QStringLiteral("select emissao from compra where numero=?"), {numero}).toDate()));
    mostrarCompra(numero);
    edtproduto->setFocus();
}

// Searches express purchases, narrowed by whatever is already typed. Supplier 7 and document 123
// give the condition "compra_expressa=true and codigo_fornecedor=? and documento=?" with the
// values 7 and 123, in the order of the question marks; a further condition must add its text and
// its value together.
void Tfrmcompraex::btdocumentoClick()
{
    FiltroSQL filtro{QStringLiteral("compra_expressa=true"), {}};
    if (!edtcodigo->text().trimmed().isEmpty()) {
        filtro.texto += QStringLiteral(" and codigo_fornecedor=?");
        filtro.valores << fornecedor();
    }
    if (!edtdocumento->text().trimmed().isEmpty()) {
        filtro.texto += QStringLiteral(" and documento=?");
        filtro.valores << edtdocumento->text().trimmed();
    }
    const int numero = BuscarCompra(filtro);
    if (numero != 0) {
        // The left join still returns the purchase when its supplier is no longer registered; only
        // the name then comes back empty.
        const RowSet c = dm().dbdados.Select(
            QStringLiteral("select c.CODIGO_FORNECEDOR,f.nome,c.data,c.documento from compra c left join cliente f on "
                           "f.codigo=c.CODIGO_FORNECEDOR where c.numero=?"),
            {numero});
        const Row& r = c.rows.front();
        edtcodigo->setText(r.value(0).toString());
        edtnome->setText(r.value(1).toString());
        edtdata->setText(FormataDataCurta(r.value(2).toDate()));
        edtdocumento->setText(r.value(3).toString());
        mostrarCompra(numero);
        edtproduto->setFocus();
    } else if (fornecedor() != 0 && !edtdocumento->text().trimmed().isEmpty()) {
        // edtdocumentoEnter calls this method for an empty document, and this branch calls it back
        // only for a filled one, so the two cannot go on calling each other.
        edtdocumentoEnter();
    } else {
        esconderItens();
    }
}

void Tfrmcompraex::edtprodutoEnter()
{
    const QString texto = edtproduto->text().trimmed();
    if (texto.isEmpty()) {
        btprodutoClick();
        return;
    }
    // A successful LocalizaProduto leaves `tblprod` on the product found, which is where the code
    // is taken from; otherwise the fields keep their contents.
    if (LocalizaProduto(texto))
        preencherProduto(tblprod().FieldByName(QStringLiteral("codigo")).AsInteger());
}

void Tfrmcompraex::btprodutoClick()
{
    if (const std::optional<int> codigo = BuscarProduto(QStringLiteral("ativo<>true")))
        preencherProduto(*codigo);
}

// Loads the product for a new item with quantity 1, which is why the total can simply start as the
// cost. `codigo_produto` set here, and not the text in the product field, is what btlancarClick
// launches. A code without a product row changes nothing.
void Tfrmcompraex::preencherProduto(int codigo)
{
    const RowSet p = dm().dbdados.Select(
        QStringLiteral("select ref,descricao,un,linha,qtde,custo,venda from produtos where codigo=?"), {codigo});
    if (p.rows.empty())
        return;
    const Row& r = p.rows.front();
    codigo_produto = QString::number(codigo);
    edtproduto->setText(r.value(0).toString());
    edtdescricao->setText(r.value(1).toString());
    edtun->setText(r.value(2).toString());
    edtgrupo->setText(r.value(3).toString());
    edtestoque->setText(FormataQtde(r.value(4).toDouble()).trimmed());
    edtqtde->setText(Dinheiro(1));
    const double custo = r.value(5).toDouble(), venda = r.value(6).toDouble();
    edtcusto->setText(Dinheiro(custo));
    edtcustocad->setText(Dinheiro(custo));
    edtpreco->setText(Dinheiro(venda));
    edtmargem->setText(Dinheiro(MargemSobreCusto(custo, venda)));
    edttotal->setText(Dinheiro(custo));
    MostrarUltimaCompra(codigo);
    pncontido->setVisible(TemComposicoes(codigo_produto));
    edtqtde->setFocus();
    edtqtde->selectAll();
}

// The fields and `ultimoCusto_` are reset before the query, so a product never bought before does
// not show the figures of the previous one. The 0 left in `ultimoCusto_` also turns off the
// comparison in sairCusto.
void Tfrmcompraex::MostrarUltimaCompra(int produto)
{
    edtultima->clear();
    edtrealizada->clear();
    ultimoCusto_ = 0;
    const UltimaCompra u = UltimaCompraDoProduto(produto);
    if (!u.existe)
        return;
    ultimoCusto_ = u.custo;
    edtultima->setText(Dinheiro(u.custo));
    edtrealizada->setText(FormataDataCurta(u.data));
}

void Tfrmcompraex::TotalizarCompraExpressa(int numero)
{
    // The leading :: selects the free function; without it the name would resolve to this member,
    // which hides it.
    const TotaisCompraExpressa t = ::TotalizarCompraExpressa(numero);
    edtcustototal->setText(Dinheiro(t.custo));
    edtvendatotal->setText(Dinheiro(t.venda));
    edtlucro->setText(Dinheiro(t.lucro()));
}

// Rewrites the typed numbers in the standard format and replaces an invalid date with today's. The
// total is worked out after quantity and cost have been rewritten, so it agrees with what is
// displayed: a cost of 2.50 and a quantity of 3 give 7.50. Margin and price are only reformatted
// here; the sair methods decide which follows from the other.
void Tfrmcompraex::recalcular()
{
    if (!DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(Clock::today()));
    edtqtde->setText(Dinheiro(valorDe(edtqtde)));
    edtcusto->setText(Dinheiro(valorDe(edtcusto)));
    edttotal->setText(Dinheiro(PrecoVezesQuantidade(Currency::fromDouble(valorDe(edtcusto)), valorDe(edtqtde))));
    edtpreco->setText(Dinheiro(valorDe(edtpreco)));
    edtmargem->setText(Dinheiro(valorDe(edtmargem)));
}

// A changed cost keeps the price and adjusts the margin.
void Tfrmcompraex::sairCusto()
{
    recalcular();
    const double custo = valorDe(edtcusto);
    edtmargem->setText(Dinheiro(MargemSobreCusto(custo, valorDe(edtpreco))));
    // Only a strictly higher cost warns: with a last purchase at 10.00, entering 10.50 shows the
    // message and 10.00 does not. It is a notice and does not block the item. The test on
    // `codigo_produto` keeps it quiet when no product is loaded.
    if (ultimoCusto_ > 0 && ultimoCusto_ < custo && !codigo_produto.isEmpty())
        Aviso(S("O custo atual está mais alto comparado à última aquisição !"));
}

// The reverse of sairCusto and sairPreco: here the margin rules and the price is derived from it,
// rounded to two decimals. It runs whenever the margin field is left, even if its value was not
// changed.
void Tfrmcompraex::sairMargem()
{
    recalcular();
    edtpreco->setText(Dinheiro(ArredondaABNT(PrecoPelaMargem(valorDe(edtcusto), valorDe(edtmargem)), 2)));
}

void Tfrmcompraex::sairPreco()
{
    recalcular();
    edtmargem->setText(Dinheiro(MargemSobreCusto(valorDe(edtcusto), valorDe(edtpreco))));
}

// Clears the product part only. Supplier, document and date remain, so the next item goes into the
// same purchase, and the focus returns to the product field for it.
void Tfrmcompraex::limparProduto()
{
    codigo_produto.clear();
    for (QLineEdit* e : {edtproduto, edtdescricao, edtun, edtgrupo, edtrealizada})
        e->clear();
    edtqtde->setText(Dinheiro(1));
    for (QLineEdit* e : {edtcusto, edttotal, edtultima, edtcustocad, edtpreco, edtestoque, edtmargem})
        e->setText(Dinheiro(0));
    ultimoCusto_ = 0;
    pncontido->hide();
    edtproduto->setFocus();
}

// Returns true only when the item went through, which btetiquetaClick needs to know before
// printing. On a refusal or an exception the fields are left filled, so the operator can correct
// them and launch again.
bool Tfrmcompraex::btlancarClick()
{
    // Launching can start while a field still has the focus and has not been through its focus-out
    // handling, so the texts are normalised here before they are read.
    recalcular();
    const QString documento = edtdocumento->text().trimmed();
    const double qtde = valorDe(edtqtde);
    if (edtcodigo->text().trimmed().isEmpty() || documento.isEmpty() || codigo_produto.isEmpty() || qtde <= 0) {
        Aviso(S("Lançamento não pode ser efetivado, falta dados !"));
        return false;
    }
    try {
        const int numero = LancarItemExpresso({fornecedor(), documento, codigo_produto.toInt(), qtde, valorDe(edtcusto),
                                               valorDe(edtpreco), terminal().Terminal_Codigo_vendedor});
        if (numero != 0) {
            if (edtnome->text().isEmpty())
                edtnome->setText(
                    dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {fornecedor()})
                        .toString());
            mostrarCompra(numero);
        }
        // The product list is shared with other screens and may be closed, so it is refreshed only
        // when open.
        if (tblprod().Active())
            tblprod().Refresh();
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    limparProduto();
    return true;
}

// The item is identified by purchase number and item number from the current row, and the operator
// must confirm first. The purchase is read again even after an error, so the grid shows what is
// really stored.
void Tfrmcompraex::btapagaritemClick()
{
    DataSet& i = tblcompra1();
    if (!i.Active() || i.IsEmpty() || !Pergunta(S("O ítem da compra será desfeito ?!")))
        return;
    try {
        ApagarItemExpresso(i.FieldByName(QStringLiteral("numero")).AsInteger(),
                           i.FieldByName(QStringLiteral("item")).AsInteger());
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
    }
    if (numero_ != 0)
        mostrarCompra(numero_);
}

// With the focus in the grid the label is for the selected item. Otherwise the item being typed is
// launched first, and a refused launch prints nothing.
void Tfrmcompraex::btetiquetaClick()
{
    if (!dbgriditens->hasFocus() && !btlancarClick())
        return;
    DataSet& i = tblcompra1();
    if (!i.Active() || i.IsEmpty())
        return;
    const int produto = i.FieldByName(QStringLiteral("codigo")).AsInteger();
    // An item can outlive its product's registration, so the product is looked up first, and the
    // label service is called only if one has been set.
    if (!dm().dbdados.SelectValue(QStringLiteral("select codigo from produtos where codigo=?"), {produto}).isNull()
        && servicosImpressao().Etiquetadora)
        servicosImpressao().Etiquetadora(produto, 0, 1);
}

// Hands over the cost as it stands in the field, which may differ from the registered one. The
// button is visible only for a product for which TemComposicoes returned true.
void Tfrmcompraex::pncontidoClick()
{
    if (codigo_produto.isEmpty())
        return;
    ListarEmbalagens(codigo_produto, edtproduto->text(), edtdescricao->text(), edtun->text(), valorDe(edtcusto));
}

bool Tfrmcompraex::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgriditens && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        btapagaritem->setEnabled(event->type() == QEvent::FocusIn);
    // The recalculation hangs on losing the focus, so it runs for Tab, the mouse and the setFocus
    // calls in this class alike. The event is not consumed, as the field still needs it to finish
    // its own focus handling.
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtcusto)
            sairCusto();
        else if (watched == edtmargem)
            sairMargem();
        else if (watched == edtpreco)
            sairPreco();
        else if (watched == edtcodigo || watched == edtdocumento || watched == edtdata || watched == edtproduto
                 || watched == edtqtde)
            recalcular();
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (watched == dbgriditens) {
        if (tecla == Qt::Key_Delete) {
            btapagaritemClick();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Other keys go on to the grid, so that arrows and paging keep working.
        return false;
    }
    if (!enter)
        return QDialog::eventFilter(watched, event);
    if (watched == edtcodigo) {
        edtcodigoEnter();
        return true;
    }
    if (watched == edtdocumento) {
        edtdocumentoEnter();
        return true;
    }
    if (watched == edtproduto) {
        edtprodutoEnter();
        return true;
    }
    // Enter goes from cost straight to price. Moving the focus makes sairCusto run, and skipping
    // the margin field avoids sairMargem, which would work the price out again.
    if (watched == edtcusto) {
        edtpreco->setFocus();
        edtpreco->selectAll();
        return true;
    }
    if (watched == edtpreco) {
        // The focus is still in the price field at this point, so its focus-out step has not run
        // and is called by hand before the item is launched.
        sairPreco();
        btlancarClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// May be reached twice, from closeEvent and from MostrarCompraExpressa, and `fechado_` lets the
// work happen once. Leaving through reject hides the dialog without a closeEvent, which is why the
// second call is needed.
void Tfrmcompraex::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    // A grid that never received columns has no layout to keep; writing it would replace the
    // stored one with nothing.
    if (modelo_->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutItensCompraEx), GridLayoutFile::capture(*dbgriditens));
    LiberaMemoria();
}

void Tfrmcompraex::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Without the access right the form is not even built. FormClose comes after the modal run but
// before the form leaves scope, because it still reads the grid.
void MostrarCompraExpressa()
{
    if (!AcessoOuRecusa(400))
        return;
    Tfrmcompraex form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    form.FormClose();
}
