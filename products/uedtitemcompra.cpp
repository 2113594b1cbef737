/*
 * Edits the quantity, margin and selling price of the purchase item that tblcompra1 stands on.
 * FormActivate copies the item's supplier figures into `valores_`, and calculaCusto derives
 * `custo_` from them for the quantity typed. Margin and price follow each other: leaving edtmargem
 * recomputes the price, leaving edtqtde or edtvenda recomputes the margin. Saving writes the item
 * through GravarItemCompra, while the label and group buttons can write to the product at once,
 * and a later cancel does not take that back.
 */
#include "products/uedtitemcompra.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/ServicosImpressao.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace {

double numero(DataSet& d, const char* campo) { return d.FieldByName(QLatin1String(campo)).AsFloat(); }

// Used for the unit cost, the price and the recomputed margin too, not only for quantities.
QString qtdeTexto(double v) { return FormataQtde(v).trimmed(); }

} // namespace

Tfrmedtitemcompra::Tfrmedtitemcompra(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmedtitemcompra", S("Alteração de dados da compra"), S("Edição de item da compra"),
                QSize(900, 600));
    edtqtde = ui::captionedField(this, "edtqtde", S("Quantidade a ser processada no estoque"), {16, 50, 250, 46},
                                 {.maxLength = 14}, 8);
    edtcusto = ui::captionedField(this, "edtcusto", S("Custo unitário R$"), {290, 50, 160, 46},
                                  {.access = ui::Access::Shown}, 8);

    auto* fornecedor = new QGroupBox(S("Dados do fornecedor"), this);
    fornecedor->setGeometry(16, 110, 868, 220);
    edtrefnfe = ui::captionedField(fornecedor, "edtrefnfe", S("Referência"), {10, 22, 140, 46},
                                   {.access = ui::Access::Shown}, 8);
    edtdescricaonfe = ui::captionedField(fornecedor, "edtdescricaonfe", S("Descrição do produto"), {160, 22, 440, 46},
                                         {.access = ui::Access::Shown}, 8);
    edtunnfe = ui::captionedField(fornecedor, "edtunnfe", S("UN"), {610, 22, 60, 46}, {.access = ui::Access::Shown}, 8);
    edtcean = ui::captionedField(fornecedor, "edtcean", S("EAN Comercial"), {680, 22, 176, 46},
                                 {.access = ui::Access::Shown}, 8);
    edtqcom = ui::captionedField(fornecedor, "edtqcom", S("Qt. Comercial"), {10, 76, 110, 46},
                                 {.access = ui::Access::Shown}, 8);
    edtvuncom = ui::captionedField(fornecedor, "edtvuncom", S("Vl. Com. R$"), {128, 76, 110, 46},
                                   {.access = ui::Access::Shown}, 8);
    edtseguro = ui::captionedField(fornecedor, "edtseguro", S("Seguro R$"), {246, 76, 100, 46},
                                   {.access = ui::Access::Shown}, 8);
    edtfrete =
        ui::captionedField(fornecedor, "edtfrete", S("Frete R$"), {354, 76, 100, 46}, {.access = ui::Access::Shown}, 8);
    edtst =
        ui::captionedField(fornecedor, "edtst", S("ICMS ST R$"), {462, 76, 100, 46}, {.access = ui::Access::Shown}, 8);
    edtipi = ui::captionedField(fornecedor, "edtipi", S("IPI R$"), {570, 76, 90, 46}, {.access = ui::Access::Shown}, 8);
    edtdespesas = ui::captionedField(fornecedor, "edtdespesas", S("Despesas R$"), {668, 76, 90, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtdesconto = ui::captionedField(fornecedor, "edtdesconto", S("Desconto R$"), {766, 76, 90, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtcustofinal = ui::captionedField(fornecedor, "edtcustofinal", S("Custo comercial final R$"), {10, 130, 180, 46},
                                       {.access = ui::Access::Shown}, 8);
    auto* nota1 = new QLabel(S("Os valores de tributos e encargos são sobre toda a quantidade comprada."), fornecedor);
    nota1->setGeometry(210, 150, 640, 18);
    auto* nota2 = new QLabel(S("Estes valores são dividodos pela quantidade para calcular o valor final."), fornecedor);
    nota2->setGeometry(210, 170, 640, 18);
    for (QLabel* n : {nota1, nota2})
        n->setStyleSheet(QStringLiteral("color: maroon"));

    edtuncad = ui::captionedField(this, "edtuncad", S("Unidade do cadastro"), {16, 340, 150, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtmargem = ui::captionedField(this, "edtmargem", S("Margem %"), {180, 340, 130, 46}, {.maxLength = 14}, 8);
    edtvenda = ui::captionedField(this, "edtvenda", S("Valor de venda R$"), {324, 340, 160, 46}, {.maxLength = 14}, 8);

    auto* cadastro = new QGroupBox(S("Informações do cadastro do produto"), this);
    cadastro->setGeometry(16, 404, 868, 86);
    edtestoque = ui::captionedField(cadastro, "edtestoque", S("Estoque atual"), {10, 24, 130, 46},
                                    {.access = ui::Access::Shown}, 8);
    edtcustocad = ui::captionedField(cadastro, "edtcustocad", S("Custo unitário R$"), {150, 24, 130, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtmargemcad = ui::captionedField(cadastro, "edtmargemcad", S("Margem %"), {290, 24, 110, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtvendacad = ui::captionedField(cadastro, "edtvendacad", S("Valor de venda R$"), {410, 24, 130, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtgrupo = ui::captionedField(cadastro, "edtgrupo", S("Grupo"), {550, 24, 240, 46}, {}, 8);
    // Read-only rather than disabled, so it can still take the focus and Enter on it saves. Its
    // text comes from FormActivate and btgrupoClick.
    edtgrupo->setReadOnly(true);
    btgrupo = CriaBotao(cadastro, "btgrupo", QStringLiteral("..."), {796, 42, 34, 28});

    btetiqueta = CriaBotao(this, "btetiqueta", S("Imprimir Etiqueta(s)"), {16, 540, 180, 42});
    btsalvar = CriaBotao(this, "btsalvar", S("&Salvar"), {576, 540, 150, 42});
    btcancelar = CriaBotao(this, "btcancelar", S("ESC - Cancelar"), {734, 540, 150, 42});

    EditKeys::Options setas;
    setas.arrows = true;
    for (QLineEdit* e : {edtqtde, edtmargem, edtvenda, edtgrupo}) {
        EditKeys::install(e, btcancelar, setas);
        e->installEventFilter(this);
    }
    // edtgrupo is left out because nothing can be typed in it.
    for (QLineEdit* e : {edtqtde, edtmargem, edtvenda})
        FiltroTeclas::valor(e);
    // Chains the four fields directly. By order of creation, the supplier's fields would come
    // between the quantity and the margin.
    setTabOrder(edtqtde, edtmargem);
    setTabOrder(edtmargem, edtvenda);
    setTabOrder(edtvenda, edtgrupo);

    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btetiqueta, &QPushButton::clicked, this, &Tfrmedtitemcompra::btetiquetaClick);
    connect(btgrupo, &QPushButton::clicked, this, &Tfrmedtitemcompra::btgrupoClick);
}

void Tfrmedtitemcompra::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Loading again on a later show event would replace what the user has typed with the stored
    // values.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// The order matters: `valores_` and edtqtde are filled before calculaCusto, which needs both, and
// the margin comes after it because it is worked out from `custo_`.
void Tfrmedtitemcompra::FormActivate()
{
    ativado_ = true;
    DataSet& i = tblcompra1();
    // The keys are copied so that the later writes do not depend on where tblcompra1 stands by
    // then.
    numero_ = i.FieldByName(QStringLiteral("numero")).AsInteger();
    item_ = i.FieldByName(QStringLiteral("item")).AsInteger();
    produto_ = i.FieldByName(QStringLiteral("codigo")).AsInteger();
    // The supplier's figures are kept as numbers, and the cost is worked out from these, not from
    // the formatted texts, so rounding on the screen does not enter it.
    valores_.qCom = numero(i, "qCom");
    valores_.vUnCom = numero(i, "vUnCom");
    valores_.vFrete = numero(i, "vFrete");
    valores_.vSeg = numero(i, "vSeg");
    valores_.vICMSST = numero(i, "vICMSST");
    valores_.vIPI = numero(i, "vIPI");
    valores_.vOutro = numero(i, "vOutro");
    valores_.vDesc = numero(i, "vDesc");
    edtrefnfe->setText(TextoCampo(i, "refnfe"));
    edtdescricaonfe->setText(TextoCampo(i, "descricaonfe"));
    edtunnfe->setText(TextoCampo(i, "unnfe"));
    edtcean->setText(TextoCampo(i, "cEAN"));
    edtqcom->setText(qtdeTexto(valores_.qCom));
    edtvuncom->setText(Dinheiro(valores_.vUnCom));
    edtseguro->setText(Dinheiro(valores_.vSeg));
    edtfrete->setText(Dinheiro(valores_.vFrete));
    edtst->setText(Dinheiro(valores_.vICMSST));
    edtipi->setText(Dinheiro(valores_.vIPI));
    edtdespesas->setText(Dinheiro(valores_.vOutro));
    edtdesconto->setText(Dinheiro(valores_.vDesc));
    edtcustofinal->setText(Dinheiro(valores_.custoComercialFinal()));
    edtuncad->setText(TextoCampo(i, "un"));
    const double qtde = numero(i, "qtde");
    // A stored quantity of 0 is shown as 1, the same fallback that quantidade applies to typed
    // text.
    edtqtde->setText(qtdeTexto(qtde == 0 ? 1 : qtde));
    calculaCusto(quantidade());
    const double venda = numero(i, "vl_venda");
    edtvenda->setText(qtdeTexto(venda));
    edtmargem->setText(Dinheiro(MargemSobreCusto(custo_, venda)));
    // The columns are read by position below: 0 quantity, 1 cost, 2 price, 3 group. A change to
    // the select has to keep that order.
    const RowSet p =
        dm().dbdados.Select(QStringLiteral("select qtde,custo,venda,linha from produtos where codigo=?"), {produto_});
    // When no product has this code, the catalogue fields stay blank and the item can still be
    // edited.
    if (!p.rows.empty()) {
        const Row& r = p.rows.front();
        edtestoque->setText(qtdeTexto(r.value(0).toDouble()));
        edtcustocad->setText(Dinheiro(r.value(1).toDouble()));
        const double vc = r.value(2).toDouble(), cc = r.value(1).toDouble();
        // A margin is worked out only when the price is above the cost. With cost 10 and price 8
        // the difference is -2, so the field shows 0.
        edtmargemcad->setText(Dinheiro(vc - cc > 0 ? MargemSobreCusto(cc, vc) : 0));
        edtvendacad->setText(Dinheiro(vc));
        edtgrupo->setText(r.value(3).toString());
    }
    edtqtde->setFocus();
    edtqtde->selectAll();
}

// Reads the quantity and writes it back formatted, so calling it also changes the field. 0 becomes
// 1, which keeps a zero from reaching custoUnitario; a negative quantity passes through and is
// stopped by btsalvarClick.
double Tfrmedtitemcompra::quantidade()
{
    double q = TextoParaValor(edtqtde->text());
    if (q == 0)
        q = 1;
    edtqtde->setText(qtdeTexto(q));
    return q;
}

// `custo_` holds the unrounded cost that the margins, prices and writes use; edtcusto only
// displays it. It must be called again whenever the quantity changes.
void Tfrmedtitemcompra::calculaCusto(double qtde)
{
    custo_ = valores_.custoUnitario(qtde);
    // Gives the margin a base other than zero. An item whose cost comes out as 0 with a price of 5
    // gets its margin from cost 1 and price 5, and 1 is also the cost that is written.
    if (custo_ == 0)
        custo_ = 1;
    edtcusto->setText(qtdeTexto(custo_));
}

// The typed price stays and the margin follows. The quantity goes first because it changes the
// cost on which the margin rests.
void Tfrmedtitemcompra::recalcularPeloPreco()
{
    calculaCusto(quantidade());
    const double venda = TextoParaValor(edtvenda->text());
    edtvenda->setText(qtdeTexto(venda));
    edtmargem->setText(qtdeTexto(MargemSobreCusto(custo_, venda)));
}

// The reverse of recalcularPeloPreco: the typed margin stays and the price follows. As the price
// is stored as formatted text, a later recalcularPeloPreco may show a margin slightly different
// from the one typed.
void Tfrmedtitemcompra::recalcularPelaMargem()
{
    calculaCusto(quantidade());
    const double margem = TextoParaValor(edtmargem->text());
    edtmargem->setText(qtdeTexto(margem));
    edtvenda->setText(qtdeTexto(PrecoPelaMargem(custo_, margem)));
}

bool Tfrmedtitemcompra::btsalvarClick()
{
    // Enter in edtvenda saves before the field loses the focus, so the price typed last has not
    // been recalculated yet.
    recalcularPeloPreco();
    // Read back from the field, so the quantity written is the one shown. A result of 0 or less
    // writes nothing and leaves the dialog open.
    const double qtde = TextoParaValor(edtqtde->text());
    if (qtde <= 0)
        return false;
    try {
        GravarItemCompra(numero_, item_, qtde, custo_, TextoParaValor(edtvenda->text()));
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when the write did not throw; after a failure the dialog stays open with its
    // values.
    accept();
    return true;
}

void Tfrmedtitemcompra::btetiquetaClick()
{
    recalcularPeloPreco();
    const double venda = TextoParaValor(edtvenda->text());
    // The price now in the catalogue decides what follows: null means neither a write nor a label,
    // and an equal price means a label without a write.
    const QVariant atual =
        dm().dbdados.SelectValue(QStringLiteral("select venda from produtos where codigo=?"), {produto_});
    try {
        // qFuzzyCompare is relative and does not work against 0, so both prices are shifted by 1.
        // Prices 0 and 0 compare as 1 and 1 and count as unchanged; 10 and 12 compare as 11 and
        // 13, so the new price is written.
        if (!atual.isNull() && !qFuzzyCompare(1 + venda, 1 + atual.toDouble())) {
            GravarCustoPrecoProduto(produto_, custo_, venda);
            const double qtde = TextoParaValor(edtqtde->text());
            if (qtde > 0)
                GravarItemCompra(numero_, item_, qtde, custo_, venda);
            // The product table, if open, still holds the price from before the write.
            if (tblprod().Active())
                tblprod().Refresh();
        }
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return;
    }
    // Comes after the writes, so the new price is stored before the label is requested, and a
    // failed write returns without printing. Etiquetadora may be unset, hence the test.
    if (!atual.isNull() && servicosImpressao().Etiquetadora)
        servicosImpressao().Etiquetadora(produto_, 0, 1);
}

void Tfrmedtitemcompra::btgrupoClick()
{
    // Without a product code there is no row whose group could be changed.
    if (produto_ == 0)
        return;
    QString linha;
    BuscarLinha(linha);
    // An empty answer or the group already shown leaves the product untouched.
    if (linha.isEmpty() || linha == edtgrupo->text())
        return;
    try {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(QStringLiteral("update produtos set linha=? where codigo=?"), {linha, produto_});
        tx.commit();
        // The field changes only after the commit, so it keeps the old group if the update throws.
        edtgrupo->setText(linha);
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
    }
}

bool Tfrmedtitemcompra::eventFilter(QObject* watched, QEvent* event)
{
    // The recalculations fill the other fields with setText, which raises no focus event, so they
    // cannot set each other off. FocusOut also comes when another window takes the focus, so they
    // may run without any new typing.
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtmargem)
            recalcularPelaMargem();
        else if (watched == edtqtde || watched == edtvenda)
            recalcularPeloPreco();
    }
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter saves only from the price and the group; in the quantity and the margin it goes on
        // to the handling below.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && (watched == edtvenda || watched == edtgrupo)) {
            btsalvarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditarItemCompra()
{
    // tblcompra1 must stand on the item to edit, since FormActivate reads it when the dialog is
    // shown.
    Tfrmedtitemcompra form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
