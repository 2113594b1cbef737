/*
 * Builds the item lines of the sale in progress. CarregarProdutoItem fills the shared
 * terminal().Venda_Produto with a product's price, discount, tax and package data, and
 * IncluirItemVenda writes that record as a line, then adds promotions, kit parts and add-ons under
 * the line's number. Loading therefore has to come before including. Product data is taken from
 * the row the sale's cursor already holds when it can be, otherwise from one select. LimparItem
 * and PrepararProximoItem reset the record and the screen, so that values of one item do not leak
 * into the next.
 */
#include "pos/ItemVenda.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProductTaxDefaults.h"
#include "core/ProcessMemory.h"
#include "core/ProdutoVenda.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "pos/PromocoesVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>

namespace {

// The values an item line takes of its product, in the order of Coluna
// below: where each sits in a row read with the product.
class ValoresDaLinha {
public:
    // Keeps only pointers: the row and the array of places must both outlive every later call of
    // at().
    void mostra(const Row& linha, const int* lugares)
    {
        linha_ = &linha;
        lugares_ = lugares;
    }
    // Two steps: at(cUn) looks up lugares_[3], and that number is the column in the row. mostra
    // must have been called before.
    const QVariant& at(int coluna) const { return (*linha_)[lugares_[coluna]]; }

private:
    const Row* linha_ = nullptr;
    const int* lugares_ = nullptr;
};

// Value i of a row (or of a line's values) as text, as a number.
template <typename Linha> QString texto(const Linha& r, int i)
{
    // Serves a Row as well as ValoresDaLinha, since both offer at(). Null becomes an empty text
    // here and 0 in numero.
    const QVariant& v = r.at(i);
    return v.isNull() ? QString() : v.toString();
}
template <typename Linha> double numero(const Linha& r, int i)
{
    const QVariant& v = r.at(i);
    return v.isNull() ? 0.0 : v.toDouble();
}

// The next line number: one past the last line ("0" + its text, so an empty
// sale starts at 1).
int proximoItem()
{
    DataSet& venda = tblvenda();
    venda.Last();
    return (QStringLiteral("0") + venda.FieldByName(QStringLiteral("item_na_venda")).AsString()).toInt() + 1;
}

void setFloat(DataSet& t, const char* coluna, double valor) { t.FieldByName(QLatin1String(coluna)).SetAsFloat(valor); }
void setText(DataSet& t, const char* coluna, const QString& valor)
{
    t.FieldByName(QLatin1String(coluna)).SetAsString(valor);
}
void setInt(DataSet& t, const char* coluna, qint64 valor) { t.FieldByName(QLatin1String(coluna)).SetAsInteger(valor); }

// The add-on chosen before the product: its row and, when it has a price,
// the line priced again with it.
void incluirComplemento(int itemNaVenda)
{
    TerminalState& s = terminal();
    const TComplemento& c = s.complemento_item;
    // The add-on's row takes the value held in the terminal state, while the line's price grows by
    // the one read from complementos below. An add-on not found there, or one with a null value,
    // reads as 0 and leaves the line's price alone.
    IncluirComplementoDaLinha(itemNaVenda, c.codigo, c.descricao, c.valor);
    const double preco =
        dm().dbdados.SelectValue(QStringLiteral("select valor from complementos where codigo=?"), {c.codigo})
            .toDouble();
    if (preco <= 0)
        return;
    DataSet& venda = tblvenda();
    // AcrescentarComplementoNaLinha edits the line the cursor stands on, so the line has to be
    // located first.
    if (venda.Locate(QStringLiteral("item_na_venda"), itemNaVenda))
        AcrescentarComplementoNaLinha(venda, preco);
}

// Used when the kit is sold as a single line: its parts are kept apart in vendanfce3, tied to it
// by the item number. With 2 of a part per kit and 3 kits sold, 6 is stored; a null quantity
// counts as 1.
void registrarComponentesDoKit(int itemNaVenda, const TItem_Venda_NFCe& p)
{
    const RowSet kit = dm().dbdados.Select(
        QStringLiteral("select codigo_da_composicao,qtde from prod2 where codigo=? order by qv_id"), {p.codigo});
    for (const Row& r : kit.rows) {
        const double porKit = r.value(1).isNull() ? 1.0 : r.value(1).toDouble();
        dm().dblocal.Exec(QStringLiteral("insert into vendanfce3 (item_na_venda,codigo,codigo_da_composicao,"
                                         "qtde_vendida) values (?,?,?,?)"),
                          {itemNaVenda, p.codigo, r.value(0), p.qtde * porKit});
    }
}

// The product's values an item line takes, in this order, after the
// columns read along with the sale's cursor (ColunasDaLinhaDoProduto).
constexpr const char* ColunasDaLinha[] = {"codigo",       "ref",   "descricao", "un",         "barra",
                                          "custo",        "venda", "linha",     "marca",      "valor_minimo_de_venda",
                                          "Tipo_Produto", "ncm",   "CEST",      "impressora", "origem"};
// Also the value of the first read-along place in Coluna. The array has 15 names, so cOrigem is 14
// and cCstIcms is 15; a name added to the array needs its enum entry at the same position, or
// every later place shifts.
constexpr int ColunasProprias = static_cast<int>(std::size(ColunasDaLinha));
// Their places in the line's values; the read-along ones follow in their order.
enum Coluna {
    cCodigo,
    cRef,
    cDescricao,
    cUn,
    cBarra,
    cCusto,
    cVenda,
    cLinha,
    cMarca,
    cValorMinimo,
    cTipoProduto,
    cNcm,
    cCest,
    cImpressora,
    cOrigem,
    cCstIcms = ColunasProprias,
    cCfop,
    cAnp,
    cEmbalagem,
    cUnidadeEmbalada,
    cQtdeEmbalada,
    cKit,
    // cKit is 21 and place 22 is the skipped column, which semPromocoes reads by its field name;
    // hence 23 here.
    cCfExiste = cKit + 2, // after "prod7_existe"
    cCfFed,
    cCfEst,
    cCfMun,
    cCfImp
};

// The places of the line's values in the sale cursor's rows (those of the
// fields of their names), found once per list of fields; null when one is
// not a stored column the row holds.
const int* lugaresNoCursor(DataSet& t, const Row& linha, const QVector<DataSet::ReadAlongColumn>& juntas)
{
    // The cache is keyed by FieldsVersion alone and not by data set, so it is valid for one data
    // set. The only call passes tblprodvenda().
    static quint64 versao = 0;
    static std::vector<int> lugares;
    static int alem = 0; // the row's width they need
    if (versao != t.FieldsVersion()) {
        lugares.clear();
        alem = 0;
        const auto acha = [&t](const QString& nome) {
            // (A field that is not a stored column stands nowhere in the row.)
            const int lugar = t.FieldByName(nome).Column();
            lugares.push_back(lugar);
            // A place of -1 raises the needed width to the largest int, and std::max keeps it
            // there, so no row is wide enough and null is returned until the fields change.
            // Otherwise it is the highest place plus one: a highest column of 22 needs a row of 23
            // values.
            alem = lugar >= 0 ? std::max(alem, lugar + 1) : std::numeric_limits<int>::max();
        };
        for (const char* coluna : ColunasDaLinha)
            acha(QString::fromLatin1(coluna));
        for (const DataSet::ReadAlongColumn& c : juntas)
            acha(c.name);
        // Recorded only after all names were looked up; if a lookup throws, the next call builds
        // the list again.
        versao = t.FieldsVersion();
    }
    // Tested on every call, because a cached list says nothing about the width of the row passed
    // this time.
    return alem <= linha.size() ? lugares.data() : nullptr;
}

// The line's values of the product `codigo` into `r`: from the row the sale's
// cursor read when it stands on it, else in one keyed select of the same
// columns (the row kept in `lida`). False when there is no such product.
bool valoresDaLinha(qlonglong codigo, ValoresDaLinha& r, Row& lida)
{
    const bool postgres = dm().dbdados.dialect().isPostgres();
    const LeituraDaLinhaDoProduto& leitura = ColunasDaLinhaDoProduto(postgres);
    // Each of the three conditions may fail on its own: the cursor stands on another product, it
    // has no current row, or the row lacks a column. All of them fall through to the select.
    if (ProdutoVendaAtual(codigo)) {
        DataSet& t = tblprodvenda();
        if (const Row* linha = t.CurrentValues()) {
            if (const int* lugares = lugaresNoCursor(t, *linha, leitura.colunas)) {
                r.mostra(*linha, lugares);
                return true;
            }
        }
    }
    // Lists the columns in the order of Coluna, own ones first and read-along ones after, so the
    // result needs no search by name.
    const auto texto = [&leitura] {
        QStringList colunas;
        for (const char* coluna : ColunasDaLinha)
            colunas << QStringLiteral("produtos.") + QLatin1String(coluna);
        for (const DataSet::ReadAlongColumn& c : leitura.colunas)
            colunas << c.expression;
        return QStringLiteral("select %1 from produtos %2 where produtos.codigo=?")
            .arg(colunas.join(u','), leitura.juncoes);
    };
    // The text is built once per dialect and then reused. Two statics are needed because the joins
    // and expressions depend on the dialect.
    const QString& sql = [postgres, &texto]() -> const QString& {
        if (postgres) {
            static const QString noPostgres = texto();
            return noPostgres;
        }
        static const QString noSqlite = texto();
        return noSqlite;
    }();
    RowSet rs = dm().dbdados.Select(sql, {codigo});
    if (rs.rows.empty())
        return false;
    // The row is moved into the caller's variable because r will point into it, and rs is gone
    // when this function returns.
    lida = std::move(rs.rows.front());
    // The places are simply 0, 1, 2 and so on, as the select returns the columns in enum order.
    // The list is sized at the first call, so it relies on both dialects having the same number of
    // read-along columns.
    static const std::vector<int> emOrdem = [&leitura] {
        std::vector<int> lugares(std::size(ColunasDaLinha) + size_t(leitura.colunas.size()));
        std::iota(lugares.begin(), lugares.end(), 0);
        return lugares;
    }();
    r.mostra(lida, emOrdem.data());
    return true;
}

// Whether the product has no promotion at all, as the sale's cursor read it
// with the line's values (one query to the shop's database less per line).
bool semPromocoes(qlonglong codigo)
{
    // False also covers the case where the cursor stands on another product and the answer is not
    // known; the caller then lets RegistrarPromocaoItem look.
    return ProdutoVendaAtual(codigo) && !tblprodvenda().FieldByName(QStringLiteral("prod7_existe")).AsBoolean();
}

} // namespace

// Several fields of Venda_Produto are input here, not only output: quantity, discount percentage,
// a fixed unit price and a typed amount are respected if already set. When the product is not
// found, the record is left untouched and the result is false.
bool CarregarProdutoItem(const QString& codigo, double preco)
{
    // (Kept from line to line: its values are only replaced.)
    thread_local Row lida;
    ValoresDaLinha r;
    if (!valoresDaLinha(CodigoDoTexto(codigo), r, lida))
        return false;
    TerminalState& s = terminal();
    TItem_Venda_NFCe& v = s.Venda_Produto;

    v.codigo = r.at(cCodigo).toInt();
    v.ref = texto(r, cRef);
    v.descricao = texto(r, cDescricao);
    v.un = texto(r, cUn);
    v.barra = texto(r, cBarra);
    v.marca = texto(r, cMarca);
    v.preco_cadastrado = numero(r, cVenda);
    // A unit price already fixed wins if it is not zero; then comes the price passed in, if
    // positive; then the registered one.
    if (!v.Valor_Unit_definido || v.valor_unitario == 0)
        v.valor_unitario = preco > 0 ? preco : v.preco_cadastrado;
    // Ten percent on 20.00 gives a discount of 2.00 and a net price of 18.00. The values stay
    // unrounded here; IncluirItemVenda rounds them as it writes.
    v.deconto_valor = v.desconto_percentual / 100 * v.valor_unitario;
    v.valor_liq_unitario = v.valor_unitario - v.deconto_valor;
    v.valor_minimo = numero(r, cValorMinimo);
    v.custo = numero(r, cCusto);
    v.linha = texto(r, cLinha);
    const QVariant& tipo = r.at(cTipoProduto);
    v.tipo_de_complemento = tipo.isNull() || tipo.toInt() == -1 ? 0 : tipo.toInt();
    // While the scale is active, a quantity of 0 is left as it is instead of being taken as one
    // unit.
    if (!s.balanca_ativa && v.qtde == 0)
        v.qtde = 1;
    // An amount typed before the product sells what it buys. A product
    // without a price cannot be sold by amount: the quantity stays.
    if (v.total_liquido > 0 && v.qtde == 1 && v.valor_unitario > 0) {
        // The discount is dropped so that net and gross agree with the typed amount: 20.00 at a
        // price of 8.00 sells 2.5 units. A quantity other than 1 never gets here, so one entered
        // explicitly is not replaced.
        v.desconto_percentual = 0;
        v.deconto_valor = 0;
        v.valor_liq_unitario = v.valor_unitario;
        v.qtde = v.total_liquido / v.valor_liq_unitario;
        v.total_bruto = v.total_liquido;
    } else {
        v.total_liquido = v.valor_liq_unitario * v.qtde;
        v.total_bruto = v.valor_unitario * v.qtde;
    }

    // Fiscal data: the product's codes, else the shop's defaults.
    const QString ncm = texto(r, cNcm).trimmed();
    v.CEST = texto(r, cCest);
    v.ANP = texto(r, cAnp);
    const TributosResolvidos tributos =
        ResolveTributos({ncm, v.CEST, v.ANP, texto(r, cCstIcms), texto(r, cCfop), QString()},
                        PadroesTributarios::doBanco(dm().dbdados));
    v.ncm = tributos.ncm;
    // A product without an NCM keeps the percentage already in the record, which LimparItem takes
    // from the confignf settings.
    if (!ncm.isEmpty()) {
        // The rates came with the product's row, found by the NCM as stored.
        const int origem = r.at(cOrigem).toInt();
        // A stored NCM with surrounding blanks differs from the trimmed one, so the rates joined
        // by the stored text do not count and the trimmed code is looked up. Otherwise the joined
        // parts are used, or 0 when the join found no rate.
        v.tributo_percentual = ncm != texto(r, cNcm)      ? AliquotaIBPT(ncm, origem)
                               : r.at(cCfExiste).toBool() ? AliquotaIBPTDasPartes(r.at(cCfFed), r.at(cCfEst),
                                                                                  r.at(cCfMun), r.at(cCfImp), origem)
                                                          : 0;
    }
    // Needs the final total and percentage, so it follows both: 18 percent of 50.00 is 9.00.
    v.tributo_valor = v.tributo_percentual / 100 * v.total_liquido;
    // A default the shop left empty: the plain sale without ST.
    v.CSOSN_CST = tributos.icms.isEmpty() ? QStringLiteral("400") : tributos.icms;
    v.CFOP = tributos.cfop.isEmpty() ? QStringLiteral("102") : tributos.cfop;
    v.impressora = r.at(cImpressora).toInt();

    // A package moves the stock of the unit product it holds.
    if (r.at(cEmbalagem).toBool()) {
        // Two packages of 12 move 24 units of the product inside. The quantity must be settled by
        // now, including one worked out from a typed amount.
        v.codigo_da_unidade_embalada = r.at(cUnidadeEmbalada).toInt();
        v.qtde_de_unidades_vendidas = numero(r, cQtdeEmbalada) * v.qtde;
    } else {
        v.codigo_da_unidade_embalada = v.codigo;
        v.qtde_de_unidades_vendidas = v.qtde;
    }
    v.produto_e_KIT = r.at(cKit).toBool();
    return true;
}

bool IncluirItemVenda()
{
    TerminalState& s = terminal();
    TItem_Venda_NFCe& p = s.Venda_Produto;
    // Zero means there is no minimum, while a negative minimum blocks the sale at any price. The
    // comparison uses the price after discount: with a minimum of 10.00, an item of 12.00
    // discounted to 9.50 is refused.
    if (p.valor_minimo != 0 && (p.valor_minimo < 0 || p.valor_minimo > p.valor_liq_unitario)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Valor definido para venda do produto abaixo do mínimo !!"), 0);
        return false;
    }
    // In this mode the parts become lines of their own and the kit gets none. The mode lasts for
    // one item, and the promotion and add-on steps below are skipped.
    if (s.Terminal_Vender_itens_do_KIT) {
        IncluirComponentesKit(QString::number(p.codigo), p.qtde);
        s.Terminal_Vender_itens_do_KIT = false;
        if (s.tela)
            s.tela->ShowGlyph(QStringLiteral("btkit"), QStringLiteral("Imagem_item"));
        return true;
    }

    DataSet& venda = tblvenda();
    // Taken before Append, because finding the number moves the cursor to the last line.
    const int item = proximoItem();
    if (p.qtde == 0)
        p.qtde = 1;
    venda.Append();
    setInt(venda, "item_na_venda", item);
    setInt(venda, "codigo", p.codigo);
    setText(venda, "barra", p.barra);
    setText(venda, "ref", RemoveAcentos(p.ref));
    setText(venda, "descricao", RemoveAcentos(p.descricao));
    setText(venda, "un", RemoveAcentos(p.un));
    setText(venda, "marca", RemoveAcentos(p.marca));
    setText(venda, "linha", RemoveAcentos(p.linha));
    setFloat(venda, "qtde", p.qtde);
    // Rounding happens at the moment of writing, with 4 decimals for prices and totals, 3 for
    // percentages and tax, and 2 for the discount; the shared record keeps its full precision.
    setFloat(venda, "preco_cadastro", ArredondaABNT(p.preco_cadastrado, 4));
    setFloat(venda, "valor_original", ArredondaABNT(p.valor_unitario, 4));
    setFloat(venda, "valor_unitario", ArredondaABNT(p.valor_unitario, 4));
    setFloat(venda, "desconto_percentual", ArredondaABNT(p.desconto_percentual, 3));
    setFloat(venda, "deconto_valor", ArredondaABNT(p.deconto_valor, 2));
    setFloat(venda, "valor_liq_unitario", ArredondaABNT(p.valor_liq_unitario, 4));
    setFloat(venda, "total_liquido", ArredondaABNT(p.total_liquido, 4));
    setFloat(venda, "total_bruto", ArredondaABNT(p.total_bruto, 4));
    setText(venda, "ncm", p.ncm);
    setFloat(venda, "tributo_percentual", ArredondaABNT(p.tributo_percentual, 3));
    setFloat(venda, "tributo_valor", ArredondaABNT(p.tributo_valor, 3));
    setText(venda, "CSOSN_CST", p.CSOSN_CST);
    setText(venda, "CFOP", p.CFOP);
    setText(venda, "CST_PIS_COFINS", p.CST_PIS_COFINS);
    setFloat(venda, "custo", p.custo);
    setInt(venda, "Tipo_Produto", p.tipo_de_complemento);
    setInt(venda, "impressora", p.impressora);
    setInt(venda, "codigo_da_unidade", p.codigo_da_unidade_embalada);
    setFloat(venda, "qtde_de_unidades_vendidas", p.qtde_de_unidades_vendidas);
    // The line is posted before its dependents are added: they refer to its number, and
    // incluirComplemento has to find it again.
    venda.Post();

    if (!semPromocoes(p.codigo))
        RegistrarPromocaoItem(item);
    if (p.produto_e_KIT)
        registrarComponentesDoKit(item, p);
    if (p.tipo_de_complemento == 1)
        productServices().ShowAddOns(p.codigo);
    // The chosen add-on stays in the terminal state after this; LimparItem is what clears it
    // before the next item.
    if (s.complemento_item.tem_complemento)
        incluirComplemento(item);
    return true;
}

void IncluirComplementoDaLinha(int itemNaVenda, int codigo, const QString& descricao, double valor,
                               const QString& atalho)
{
    // An empty shortcut is stored as null, not as an empty text.
    dm().dblocal.Exec(QStringLiteral("insert into vendanfce2 (item,codigo,descricao,valor,atalho) values (?,?,?,?,?)"),
                      {itemNaVenda, codigo, descricao, valor, atalho.isEmpty() ? QVariant() : QVariant(atalho)});
    // The insert goes straight to the database, past the data set, which has to be refreshed to
    // show the new row.
    tblvenda2().Refresh();
}

void ApagarDependentesDaLinha(const QVariant& itemNaVenda)
{
    // Removes only what hangs on the line, not the line itself. The number is held in the column
    // item in vendanfce2 and in item_na_venda in the other two.
    for (const char* sql : {"delete from vendanfce2 where item=?", "delete from vendanfce3 where item_na_venda=?",
                            "delete from vendanfce5 where item_na_venda=?"})
        dm().dblocal.Exec(QLatin1String(sql), {itemNaVenda});
    tblvenda2().Refresh();
}

void AcrescentarComplementoNaLinha(DataSet& venda, double valor)
{
    // Works on the current line and reads everything before Edit. With a price of 20.00, 10
    // percent discount, quantity 2 and an add-on of 5.00, the unit price becomes 25.00, the
    // discount 2.50, the net price 22.50, the net total 45.00 and the gross total 50.00. The
    // add-on is thus discounted like the product, and valor_original keeps the price from before
    // it.
    const double qtde = venda.FieldByName(QStringLiteral("qtde")).AsFloat();
    const double percentual = venda.FieldByName(QStringLiteral("desconto_percentual")).AsFloat();
    const double tributo = venda.FieldByName(QStringLiteral("tributo_percentual")).AsFloat();
    const double unitario = venda.FieldByName(QStringLiteral("valor_unitario")).AsFloat() + valor;
    const double desconto = unitario * percentual / 100;
    const double liquido = unitario - desconto;
    venda.Edit();
    setFloat(venda, "valor_unitario", ArredondaABNT(unitario, 4));
    setFloat(venda, "deconto_valor", ArredondaABNT(desconto, 2));
    setFloat(venda, "valor_liq_unitario", ArredondaABNT(liquido, 4));
    // Totals are computed from the unrounded net and unit prices, so rounding is applied once
    // instead of being multiplied by the quantity.
    setFloat(venda, "total_liquido", ArredondaABNT(liquido * qtde, 4));
    setFloat(venda, "total_bruto", ArredondaABNT(unitario * qtde, 4));
    setFloat(venda, "tributo_valor", ArredondaABNT(liquido * qtde * tributo / 100, 3));
    venda.Post();
}

void IncluirComponentesKit(const QString& codigo, double qtde)
{
    const qlonglong kit = CodigoDoTexto(codigo);
    // The price comes from the kit's composition, not from the component's own record. The left
    // join keeps a component whose product is missing; its texts are then empty.
    const RowSet componentes = dm().dbdados.Select(
        QStringLiteral("select prod2.codigo_da_composicao,prod2.qtde,prod2.preco_venda,produtos.barra,produtos.ref,"
                       "produtos.descricao,produtos.un,produtos.ncm,produtos.origem from prod2 left join produtos on "
                       "produtos.codigo=prod2.codigo_da_composicao where prod2.codigo=? order by prod2.qv_id"),
        {kit});
    const RowSet fiscal =
        dm().dbdados.Select(QStringLiteral("select cst_icms,cfop from prod6 where codigo=? order by qv_id"), {kit});
    // The kit's first fiscal row applies to all its components. Without one the codes stay empty:
    // the defaults that CarregarProdutoItem resolves are not used here.
    const QString cst = fiscal.rows.empty() ? QString() : texto(fiscal.rows.front(), 0);
    const QString cfop = fiscal.rows.empty() ? QString() : texto(fiscal.rows.front(), 1);

    DataSet& venda = tblvenda();
    for (const Row& r : componentes.rows) {
        const int componente = r.value(0).toInt();
        // A component without a quantity is one unit of the kit.
        const double porKit = r.value(1).isNull() ? 1.0 : r.value(1).toDouble();
        const double preco = numero(r, 2);
        const double quantidade = ArredondaABNT(porKit * qtde, 5);
        // Computed from the unrounded quantity, not from the rounded one above: 3 kits with 2 of a
        // component at 1.50 give a quantity of 6 and a total of 9.00.
        const double total = ArredondaABNT(qtde * porKit * preco, 4);
        const QString ncm = texto(r, 7);
        const double aliquota = ArredondaABNT(
            AliquotaIBPTFederal(ncm, r.value(8).toInt()) + AliquotaIBPTEstadual(ncm) + AliquotaIBPTMunicipal(ncm), 3);
        // Asked for inside the loop, after the previous component was posted, so that each one
        // gets the next number.
        const int item = proximoItem();
        venda.Append();
        setInt(venda, "item_na_venda", item);
        setInt(venda, "codigo", componente);
        setText(venda, "barra", texto(r, 3));
        setText(venda, "ref", texto(r, 4));
        setText(venda, "descricao", texto(r, 5));
        setText(venda, "un", texto(r, 6));
        setFloat(venda, "qtde", quantidade);
        setFloat(venda, "valor_unitario", ArredondaABNT(preco, 4));
        setFloat(venda, "valor_liq_unitario", ArredondaABNT(preco, 4));
        // Only the kit's code and quantity are passed in, so a discount given on the kit does not
        // reach its components; net and gross are equal.
        setFloat(venda, "desconto_percentual", 0);
        setFloat(venda, "deconto_valor", 0);
        setFloat(venda, "total_liquido", total);
        setFloat(venda, "total_bruto", total);
        setText(venda, "ncm", ncm);
        setFloat(venda, "tributo_percentual", aliquota);
        setFloat(venda, "tributo_valor", ArredondaABNT(total * aliquota / 100, 2));
        setText(venda, "CSOSN_CST", cst);
        setText(venda, "CFOP", cfop);
        setText(venda, "CST_PIS_COFINS", QStringLiteral("07"));
        // Each component moves its own stock.
        setInt(venda, "codigo_da_unidade", componente);
        setFloat(venda, "qtde_de_unidades_vendidas", quantidade);
        venda.Post();
    }
}

// Returns the total of the lines so far, which PrepararProximoItem accepts, sparing a second
// calculation. The state is reset even when there is no screen.
Currency LimparItem(bool semLinhas)
{
    TerminalState& s = terminal();
    LiberaMemoria();
    const PathSettings path(dm().dblocal);
    // With the continuous checkout setting on, the scale keeps running from item to item and
    // balanca_ativa is left as it is.
    if (!path.get(PathField::NFCE_Balanca_Checkout_Continuo)) {
        s.balanca_ativa = false;
        if (s.tela) {
            s.tela->StopScale();
            s.tela->ShowText(QStringLiteral("aviso"), QStringLiteral("* * *"));
            s.tela->ShowText(QStringLiteral("lbqtde"), QStringLiteral("Qtde."), TextColor::Navy);
        }
    }
    // semLinhas is the caller's word that the sale has no lines; the calculation is then skipped.
    const TotalEQuantidade totais = semLinhas ? TotalEQuantidadeSemLinhas(0) : CalcularTotalEQuantidade(0);
    const Currency total = totais.total.total;
    if (s.tela) {
        s.tela->ShowText(QStringLiteral("edttotal"), FormataValor(total));
        s.tela->ShowText(QStringLiteral("lbtotalqtde"), ContadorDeItens(totais.quantidade));
        s.tela->ShowText(QStringLiteral("aviso"), QStringLiteral("* * *"), TextColor::Navy);
        s.tela->ShowComponent(QStringLiteral("pncomplemento"), false);
    }
    s.complemento_item = TComplemento{};

    const ConfignfSettings confignf(dm().dbdados);
    TItem_Venda_NFCe& v = s.Venda_Produto;
    // Brand, product line, cost, registered price, CEST, ANP and printer are not reset, as
    // CarregarProdutoItem overwrites them for each product it finds.
    v.codigo = 0;
    v.barra.clear();
    v.ref.clear();
    v.descricao.clear();
    v.un = QStringLiteral("UN");
    // CarregarProdutoItem treats a quantity of 1 as the untouched start value when an amount was
    // typed, so another default would switch off selling by amount.
    v.qtde = 1;
    v.Valor_Unit_definido = false;
    v.valor_unitario = v.valor_minimo = v.desconto_percentual = v.deconto_valor = v.valor_liq_unitario = v.total_bruto =
        v.total_liquido = 0;
    v.ncm = confignf.get(ConfignfField::NCM_Padrao);
    v.tributo_percentual = confignf.get(ConfignfField::tributos_nacionais);
    v.tributo_valor = 0;
    v.CSOSN_CST.clear();
    v.CFOP.clear();
    // CarregarProdutoItem does not set this code, so the value given here is carried to the line
    // by IncluirItemVenda.
    v.CST_PIS_COFINS = QStringLiteral("07");
    v.tipo_de_complemento = 0;
    v.codigo_da_unidade_embalada = 0;
    v.qtde_de_unidades_vendidas = 0;
    v.produto_e_KIT = false;
    s.Terminal_Consultar_item = false;
    s.encargos_da_venda = Currency();
    return total;
}

void PrepararProximoItem(std::optional<Currency> total)
{
    TerminalState& s = terminal();
    // Calculated only when the caller has no total at hand; a total of zero passed in is still
    // used as given.
    if (!total)
        total = CalcularTotalVenda(0).total;
    if (s.tela) {
        s.tela->ShowText(QStringLiteral("edtref"), QString());
        // While the checkout scale runs, the field waits for the next weight.
        s.tela->ShowText(QStringLiteral("edtqtde"), s.balanca_ativa ? FormataValor5(0).trimmed() : FormataQtde(1.0));
        s.tela->ShowText(QStringLiteral("edtsubtotal"), FormataValor(0));
        s.tela->ShowText(QStringLiteral("status"), QStringLiteral("Produto"), TextColor::Navy);
        s.tela->ShowText(QStringLiteral("edttotal"), FormataValor(*total));
    }
    // Zeroing both matters to the next CarregarProdutoItem: a unit price of 0 makes it take a new
    // price even if Valor_Unit_definido is still set, and a total of 0 keeps it from deriving the
    // quantity from the previous item's amount.
    s.Venda_Produto.valor_unitario = 0;
    s.Venda_Produto.total_liquido = 0;
}

void ConsultarPrecoItem() { saleScreens().ShowPriceCheck(terminal().Venda_Produto); }

bool LocalizarProdutoBarraRef(const QString& codigo)
{
    DataSet& t = tblprodutos();
    // The reference is tried only when no barcode matches, so a text that is one product's barcode
    // and another's reference finds the former.
    return AbreTabelaNaChave(t, QString(), QStringLiteral("barra"), QStringLiteral("barra"), codigo)
           || AbreTabelaNaChave(t, QString(), QStringLiteral("ref"), QStringLiteral("ref"), codigo);
}

bool LocalizarProdutoCodigo(const QString& codigo)
{
    return AbreTabelaNaChave(tblprodutos(), QString(), QString(), QStringLiteral("codigo"), CodigoDoTexto(codigo));
}
