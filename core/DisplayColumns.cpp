/*
 * Decides what text a grid or report column shows for a row. Two static tables drive it: one gives
 * number formats to stored columns, the other gives formulas to columns that exist only on screen,
 * and both are indexed once by "source.column" in lower case. A request tries the formulas first,
 * then the code vocabularies, then the stored value with its format. Formulas read the row through
 * a small wrapper that calls the caller's function by column name, so nothing here depends on
 * where the row comes from.
 */
#include "core/DisplayColumns.h"

#include "core/AbntRounding.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ValoresFicha.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "core/Utf8.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <vector>

namespace {

// ---- number formats of stored and lookup columns ----------------------------

struct FormatGroup {
    // One entry stands for every pairing of its sources with its columns:
    // "qrformasgeral;qrresumoformaspdv" with "entrada;saida" gives four formatted columns. A
    // column found in neither table falls back to Plain.
    DisplayFormat format;
    const char* sources; // ';'-separated
    const char* columns; // ';'-separated
};

// clang-format off
const FormatGroup kFormats[] = {
    // money text
    {DisplayFormat::Money, "cli2", "taxa"},
    {DisplayFormat::Money, "cliente", "limite_de_credito;vl_frete"},
    {DisplayFormat::Money, "usuarios", "comissao"},
    {DisplayFormat::Money, "complementos", "valor"},
    {DisplayFormat::Money, "composic", "pGLP;pGNn;pGNi"},
    {DisplayFormat::Money, "desdobra", "juro"},
    {DisplayFormat::Money, "nfce", "total_vl_prod;total_vl_desconto;total_vl_arradondamento;total_vl_descontos"},
    {DisplayFormat::Money, "nfce1", "valor_bruto_unitario;desconto_valor;valor_liquido_unitario"},
    {DisplayFormat::Money, "dep", "venda"},
    {DisplayFormat::Money, "vendanfce", "valor_complementos;valor_original"},
    {DisplayFormat::Money, "vendanfce1", "valor;valor_pgto_nfe;acrescimo_p;acrescimo_v;liquido"},
    {DisplayFormat::Money, "vendanfce2", "valor"},
    {DisplayFormat::Money, "cupom;qranalisecupom", "produtos;desconto;encargos;arredondamento;total;vl_frete;vl_despesas"},
    {DisplayFormat::Money, "cupom1", "custo;valor_bruto_unitario;desconto_percentual;vl_encargos"},
    {DisplayFormat::Money, "cupom2", "valor;vl_pgto;acrescimo_p;acrescimo_v;liquido"},
    {DisplayFormat::Money, "cupom3", "valor"},
    {DisplayFormat::Money, "pre", "produtos;servicos;encargos;descontos;liquido;produtos_cancelados"},
    {DisplayFormat::Money, "pre2", "valor_entrada"},
    {DisplayFormat::Money, "pre8", "entrega_taxa_entrega"},
    {DisplayFormat::Money, "prod3", "valor"},
    {DisplayFormat::Money, "pdv", "total"},
    {DisplayFormat::Money, "pdv2", "valor_contado;valor_lancado"},
    {DisplayFormat::Money, "despesas", "valor"},
    {DisplayFormat::Money, "cp", "valor;juro;multa;vlpgto"},
    {DisplayFormat::Money, "compra", "ICMS_VlNF"},
    {DisplayFormat::Money, "dfe", "vNF"},
    {DisplayFormat::Money, "compra1", "custo;vUnCom;vFrete;vSeg;vICMSST;vIPI;vOutro;vDesc;vBCSTRet;vICMSSTRet;pST"},
    {DisplayFormat::Money, "compra2", "valor"},
    {DisplayFormat::Money, "romaneio", "total"},
    {DisplayFormat::Money, "romaneio1", "valor"},
    {DisplayFormat::Money, "confignf", "tributos_nacionais;NFe_Aliquota_Aproveitamento_ICMS;PIS_Aliquota;COFINS_Aliquota;vl_max_prod;vl_max_venda"},
    {DisplayFormat::Money, "prod6", "Qtde_Trib;vBCSTRet;vICMSSTRet;pST;icms;pis;cofins;red_bc;pFCP;pDif"},
    {DisplayFormat::Money, "prod7", "preco;desconto_percentual"},
    {DisplayFormat::Money, "nfe", "Total_ICMSTot_vTotTrib;Total_ICMSTot_vBC;Total_ICMSTot_vICMS;Total_ICMSTot_vPIS;"
                                  "Total_ICMSTot_vCOFINS;Total_ICMSTot_vBCST;Total_ICMSTot_vST;Total_ICMSTot_vIPI;"
                                  "Total_ICMSTot_vProd;Total_ICMSTot_vNF;Total_ICMSTot_vFrete;Total_ICMSTot_vOutro;"
                                  "Total_ICMSTot_vDesc;Total_ICMSTot_vFCPUFDest;Total_ICMSTot_vICMSUFDest;"
                                  "Total_ICMSTot_vICMSUFRemet"},
    {DisplayFormat::Money, "nfe1", "ICMS_VL;VL_PROD;VL_BC_ICMS_ST;VL_ICMS_ST;VL_RED_BC;VL_IPI;VL_PIS;VL_COFINS;"
                                   "ICMS_Destinatario_aliq;FCP_Vl;PARTILHA_Perc_Origem;PARTILHA_Perc_Destino;"
                                   "TOTAL_Vl_Prod;ICMS_Vl_ICMS_Destinatario;IBPT_Vl_Tributos;VL_DESCONTO;"
                                   "vICMSUFDest;vICMSUFRemet;vBCSTRet;vICMSSTRet;pST;VL_Frete_Distribuido;"
                                   "VL_Despesas_Distribuido"},
    {DisplayFormat::Money, "nfe2", "valor"},
    {DisplayFormat::Money, "gerencial", "vl_nfe;vl_nfce;vl_nf;vl_compra;vl_saida;vl_saida_fiscal;diferenca_valor"},
    {DisplayFormat::Money, "estoque", "vl_custo_estoque;vl_venda_estoque;vl_compras;vl_vendas;vl_devolucoes"},
    {DisplayFormat::Money, "prodabc", "custo;venda;lucro;lucratividade;estoque;percentual_acumulado;tributos;SIMPLES"},
    {DisplayFormat::Money, "movprod;movprod1", "estoque;custo;valor;vl_nfce;vl_nfe;vl_orcamento"},
    {DisplayFormat::Money, "comprar", "qtde;custo;venda;custo_medio;qtde_compras;qtde_vendas;media_venda_diaria;"
                                      "media_compra_diaria;compras_para_qtde_dias;vl_total_compras;vl_total_vendas;"
                                      "qtde_comprada;custo_unit_compra;qtde_transferencias"},
    {DisplayFormat::Money, "rmovprod", "custo;venda;desconto;liquido;aicms;apis;vlpis;acofins;vlcofins;aipi;vlipi;vlicms"},
    {DisplayFormat::Money, "qrdevedores", "debito;credito;total;desconto;limite"},
    {DisplayFormat::Money, "qrentregas", "produtos;vl_frete;total"},
    {DisplayFormat::Money, "qrformasgeral;qrresumoformaspdv", "entrada;saida"},
    {DisplayFormat::Money, "qrpdv1", "valor_entrada;valor_saida"},
    {DisplayFormat::Money, "qrpedidos", "liquido"},
    {DisplayFormat::Money, "qrprod3_geral", "valor"},
    {DisplayFormat::Money, "qrrelcont", "total;qtde"},
    {DisplayFormat::Money, "qrresumofichavenc", "debito;credito;desconto"},
    {DisplayFormat::Money, "qrresumolinhasturno", "custo;valor;vl_nfce;vl_orcamento"},
    {DisplayFormat::Money, "qrresumovendasvendedor", "custo;venda"},
    {DisplayFormat::Money, "qrresumovendedor", "valor;comissao"},
    {DisplayFormat::Money, "qrperdas", "qtde;custo;venda"},
    {DisplayFormat::Money, "qrresumogrupoperda", "custo;venda"},
    {DisplayFormat::Money, "qrresumotipovenda", "total"},
    {DisplayFormat::Money, "qrembalagens;qrresumovendaporembalagens", "custo;venda"},
    {DisplayFormat::Money, "qrlistaprodtrib", "custo;venda;icms;pis;cofins"},
    {DisplayFormat::Money, "qrprodpromocao", "preco"},
    {DisplayFormat::Money, "qrlistavenda", "qtde;valor;desconto;venda;qtde_estoque;produtos;arredondamento"},
    {DisplayFormat::Money, "qrgrupodespesas", "qtde"},
    {DisplayFormat::Money, "qrresumodesp;qrsomadesp;qrresumodespgrupo;qrresumodespdia", "total"},
    {DisplayFormat::MoneyBlankIfEmpty, "historico", "qtde_compra;qtde_venda;qtde_inventario;custo;valor;qtde_perdas"},
    // quantity text
    {DisplayFormat::Price, "produtos", "custo;venda;valor_minimo_de_venda;preco"},
    {DisplayFormat::Quantity, "produtos", "qtde"},
    {DisplayFormat::Quantity, "vendanfce", "valor_unitario;deconto_valor;total_bruto;tributo_percentual;tributo_valor;custo"},
    {DisplayFormat::QuantityRounded5, "vendanfce", "desconto_percentual"},
    {DisplayFormat::Quantity, "cupom1", "valor_arredondamento_unitario;estoque_atual"},
    {DisplayFormat::Quantity, "romaneio1", "qtde"},
    {DisplayFormat::Quantity, "compra1", "qtde;qCom;vl_venda"},
    {DisplayFormat::Quantity, "nfe1", "IPI_Aliquota;PIS_Aliquota;COFINS_Aliquota;pICMSST;pMVAST;pRedBCST;pRedBC;FCP_Aliq"},
    {DisplayFormat::Quantity, "gerencial", "qtde_nfe;qtde_nfce;qtde_nf;qtde_compra;qtde_saida;diferenca_qtde;qtde_saida_fiscal"},
    {DisplayFormat::Quantity, "estoque", "compras;vendas;devolucoes;estoque;custo_unitario;venda_unitario"},
    {DisplayFormat::Quantity, "prodabc", "qtde;percentual_venda"},
    // Quantities sold keep the three decimals a weighed product is sold with.
    {DisplayFormat::Quantity, "movprod;movprod1", "qtde;qtde_nfce;qtde_nfe;qtde_orcamento"},
    {DisplayFormat::Quantity, "rmovprod;qrresumolinhasturno;qrresumovendasvendedor", "qtde"},
    {DisplayFormat::Quantity, "qrpromocoes", "qtde_venda;preco;qtde"},
    {DisplayFormat::Quantity, "qrporomocoes", "preco;desconto_percentual;custo;venda;qtde"},
    {DisplayFormat::Quantity, "qrembalagens;qrresumovendaporembalagens;qrprodpromocao;qrprodcupom2;qrprodcupomthread", "qtde"},
    {DisplayFormat::Quantity, "qrprodcupom;qrprodcupomanalise", "qtde;valor_bruto_unitario;desconto_percentual;valor_arredondamento_unitario"},
    // the fiscal data module's work tables: an empty value shows as 0
    {DisplayFormat::Money, "tblpgto", "valor;acrescimo_p;acrescimo_v;liquido;valor_bruto"},
    {DisplayFormat::Money, "tblvenda1", "valor;acrescimo_p;acrescimo_v;liquido"},
    {DisplayFormat::Money, "tblcr", "valor"},
    {DisplayFormat::Money, "tbletiquetas", "preco"},
    {DisplayFormat::Money, "tblretorno", "qtde;venda"},
    {DisplayFormat::Quantity, "tblresumoformas", "total"},
    {DisplayFormat::Quantity, "tblcomplementos", "valor"},
    {DisplayFormat::Quantity, "nfe1", "qtde"},
    // five-decimal text
    {DisplayFormat::FiveDecimals, "vendanfce", "qtde"},
    {DisplayFormat::FiveDecimals, "prod2", "qtde;custo;venda;preco_venda"},
    {DisplayFormat::FiveDecimals, "nfe", "aliquota_aproveitammento_icms"},
    {DisplayFormat::FiveDecimals, "nfe1", "desconto;ibpt_aliq_tributos"},
};
// clang-format on

QString key(const QString& source, const QString& column)
{
    // Both parts are lowered here, so the tables may keep the mixed case of names such as
    // ICMS_VlNF and callers may ask in any case. Filling and lookup must both go through this
    // function.
    return source.toLower() + QLatin1Char('.') + column.toLower();
}

// Empty pieces are skipped, so a stray or closing semicolon adds no nameless column.
QStringList split(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// ---- computed display columns ----------------------------------------------

// The row as the formulas read it: a missing operand counts as 0.
double toNumber(const QVariant& x)
{
    if (!x.isValid() || x.isNull())
        return 0;
    if (x.typeId() == QMetaType::QString)
        return x.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return x.toDouble();
}

// The formulas' view of one row, offering each column as raw value, number or text. It keeps the
// difference between a missing value and a zero available through has(), since n() gives 0 for
// both.
class LinhaExibida {
public:
    explicit LinhaExibida(const DisplayRow& row) : row_(row) {}
    // The row function may be empty, in which case each column reads as missing and the formulas
    // still run.
    QVariant v(const QString& c) const { return row_ ? row_(c) : QVariant(); }
    bool has(const QString& c) const
    {
        // An empty text counts as missing, but a text of spaces does not. A stored 0 is present,
        // which is what the formulas below that test has() rely on.
        const QVariant x = v(c);
        return x.isValid() && !x.isNull() && !(x.typeId() == QMetaType::QString && x.toString().isEmpty());
    }
    double n(const QString& c) const { return toNumber(v(c)); }
    QString s(const QString& c) const
    {
        const QVariant x = v(c);
        return x.isNull() ? QString() : x.toString();
    }

private:
    // Only a reference is kept, so the object must not outlive the row it was built from. It is
    // used as a temporary within a single formula call.
    const DisplayRow& row_;
};

using Formula = QVariant (*)(const LinhaExibida&);

// One computed column, shared by all the sources listed. The formula returns a raw value and the
// format is applied by the caller, so a formula that returns finished text must be marked Text to
// pass through unchanged.
struct Computed {
    const char* sources;
    const char* column;
    DisplayFormat format;
    Formula formula;
};

// qrlistavenda: d is the item's unit discount, n its net unit price and s its
// share of the sale's rounding.
double listaD(const LinhaExibida& r) { return r.n(S("desconto")) > 0 ? r.n(S("valor")) * r.n(S("desconto")) / 100 : 0; }
// With valor 50 and desconto 10 percent, listaD is 5 and this is 45.
double listaN(const LinhaExibida& r) { return r.n(S("valor")) - listaD(r); }
double listaS(const LinhaExibida& r)
{
    // Guards the division below: a sale without a product total has nothing to share out.
    if (r.n(S("produtos")) <= 0)
        return 0;
    // The share follows the line's part of the net total. Two units at 45 net in a sale of 180
    // with a rounding of 1 take 90 / 180 * 1 = 0.5. It is an amount for the whole line, not for
    // one unit, and is kept to four decimals so the shares can be added up before display.
    return ArredondaABNT(r.n(S("qtde")) * listaN(r) / r.n(S("produtos")) * r.n(S("arredondamento")), 4);
}

// Text of a vocabulary shown only when the row passes a condition.
QVariant vocabularyIf(bool condition, VocabularyId id, const QVariant& code)
{
    // A failed condition gives an empty text, not a missing value, so the cell is blank whatever
    // the code column holds.
    return condition ? TextoCodigo(id, code) : QString();
}

// clang-format off
const Computed kComputed[] = {
    {"cupom;qranalisecupom", "descontos", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("desconto")) + r.n(S("arredondamento")); }},
    {"cupom;qranalisecupom", "percentual_descontos_arredonda", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // A percentage on the scale of 100: discount 10 and rounding 2 on products of 200 give 6.
         // The test on produtos avoids dividing by zero for a sale with no products.
         return r.n(S("produtos")) > 0 ? (r.n(S("arredondamento")) + r.n(S("desconto"))) / r.n(S("produtos")) * 100 : 0.0;
     }},
    {"cupom1", "desconto_valor_unitario", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("desconto_percentual")) / 100 * r.n(S("valor_bruto_unitario")); }},
    {"cupom1", "desconto_valor_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // The percentage applies to the unit price, and the quantity multiplies afterwards: 5
         // percent of 10 for 3 units gives 1.5.
         return r.n(S("desconto_percentual")) / 100 * r.n(S("valor_bruto_unitario")) * r.n(S("qtde"));
     }},
    {"cupom1", "valor_liquido_unitario", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // A gross price of 10 with 5 percent off gives 9.5. Nothing is rounded here, only when
         // the text is made.
         const double b = r.n(S("valor_bruto_unitario"));
         return b - b * r.n(S("desconto_percentual")) / 100;
     }},
    {"cupom1", "valor_liquido_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         const double b = r.n(S("valor_bruto_unitario"));
         // Multiplies the unrounded net price, so the total does not carry the rounding of the
         // unit price shown beside it: 9.5 for 3 units gives 28.5.
         return (b - b * r.n(S("desconto_percentual")) / 100) * r.n(S("qtde"));
     }},
    {"cupom1", "valor_arredondamento_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")) * r.n(S("valor_arredondamento_unitario")); }},
    {"cupom1", "descontos_geral_percentual", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         const double b = r.n(S("valor_bruto_unitario"));
         // Without a gross price there is nothing to take a percentage of, and the division below
         // would fail.
         if (b <= 0)
             return 0.0;
         // Joins the percentage discount and the rounding per unit into one rate. With a price of
         // 10, a 5 percent discount and 0.2 of rounding this is (0.5 + 0.2) / 10 * 100 = 7.
         return (r.n(S("desconto_percentual")) / 100 * b + r.n(S("valor_arredondamento_unitario"))) / b * 100;
     }},
    {"vendanfce", "item", DisplayFormat::Plain,
     [](const LinhaExibida& r) -> QVariant { return static_cast<int>(r.n(kDisplayRecNo)); }},
    {"vendanfce", "valor_liq_unitario", DisplayFormat::Quantity,
     [](const LinhaExibida& r) -> QVariant {
         // The formula reads the stored column of the same name as the one it computes. That does
         // not loop, because the row function delivers the stored value and not the displayed one.
         const double v = r.n(S("valor_liq_unitario"));
         // Adds the service charge of 10 percent when the flag is set, so 20 shows as 22. A flag
         // that cannot be read counts as not set.
         return FlagDoCampo(r.v(S("taxa_servico"))).value_or(false) ? v + v * 10 / 100 : v;
     }},
    {"vendanfce", "total_liquido", DisplayFormat::Quantity,
     [](const LinhaExibida& r) -> QVariant {
         // Starts from the stored net price, not from the displayed one, which already holds the
         // service charge. Using the latter would add the 10 percent twice.
         double t = r.n(S("valor_liq_unitario")) * r.n(S("qtde"));
         if (FlagDoCampo(r.v(S("taxa_servico"))).value_or(false))
             t += t * 10 / 100;
         // Rounded to five decimals by the ABNT rule before the quantity format sees it.
         return ArredondaABNT(t, 5);
     }},
    {"formas", "valor_com_desconto_forma", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // The amount comes from the screen rather than the table, under a special column name
         // that the caller's row function has to answer. If it does not, the amount is 0 and so is
         // the result.
         const double pago = r.n(kDisplayAmountBeingPaid);
         const double p = r.n(S("percentual_desconto_forma"));
         return p > 0 ? pago - pago * p / 100 : pago;
     }},
    {"pre", "produtos_liquido", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("produtos")); }},
    {"pre", "adiantamentos_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(kDisplayAdvancesTotal); }},
    // A pre-sale's identifier as the operator typed it: "Ç" marks it in the
    // table, never on screen.
    {"pre", "identificador", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         const QString id = r.s(S("id_pre"));
         return id.startsWith(QChar(0xC7)) ? id.mid(1) : id;
     }},
    {"prod2", "total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")) * r.n(S("preco_venda")); }},
    {"produtos", "margem", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // Profit as a percentage of cost: selling at 15 what cost 10 gives 50. A product sold at
         // or below cost, or one without a cost, shows 0 and never a negative margin.
         const double venda = r.n(S("venda")), custo = r.n(S("custo"));
         return venda - custo > 0 && custo > 0 ? (venda - custo) / custo * 100 : 0.0;
     }},
    {"produtos", "total_custo", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("custo")) * r.n(S("qtde")); }},
    {"compra1", "lucro_unitario", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("venda")) - r.n(S("custo")); }},
    {"compra1", "lucro_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return (r.n(S("venda")) - r.n(S("custo"))) * r.n(S("qtde")); }},
    {"compra1", "margem", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // Unlike the margin of produtos, this one may go negative: a cost of 10 with a selling
         // price of 8 gives -20. Only a missing cost or price yields 0.
         const double venda = r.n(S("vl_venda")), custo = r.n(S("custo"));
         return custo > 0 && venda > 0 ? (venda - custo) / custo * 100 : 0.0;
     }},
    {"compra1", "total_custo", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")) * r.n(S("custo")); }},
    {"compra1", "total_venda", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")) * r.n(S("vl_venda")); }},
    {"ficha", "vldesconto", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // ValoresDaFicha works out the entry's values together, and this column and vldebito each
         // pick one of them. Both must pass the same four operands, or the two columns of one row
         // would disagree.
         return ValoresDaFicha(r.n(S("debito")), r.n(S("credito")), r.n(S("desconto")),
                               static_cast<int>(r.n(S("tipo_lancamento"))))
             .vldesconto.toDouble();
     }},
    {"ficha", "vldebito", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         return ValoresDaFicha(r.n(S("debito")), r.n(S("credito")), r.n(S("desconto")),
                               static_cast<int>(r.n(S("tipo_lancamento"))))
             .vldebito.toDouble();
     }},
    {"pdv2", "diferenca", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("valor_lancado")) - r.n(S("valor_contado")); }},
    {"sistema", "endereco_completo", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         const QString nro = r.s(S("nro")), complemento = r.s(S("complemento"));
         QString t = r.s(S("endereco"));
         // The comma is added only when something follows it, so a bare street name stays bare.
         // "Rua A" with number 10 and complement "fundos" gives "Rua A, 10 fundos".
         if (!nro.isEmpty() || !complemento.isEmpty())
             t += QStringLiteral(", ");
         t += nro;
         if (!complemento.isEmpty())
             t += QLatin1Char(' ');
         return t + complemento;
     }},
    {"prodabc", "ICMS_PIS_COFINS", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // A missing value stays blank here, whereas the Money format would turn it into a zero.
         if (!r.has(S("ICMS_PIS_COFINS")))
             return QString();
         const QString money = FormataValor(r.n(S("ICMS_PIS_COFINS")));
         // A row with a cest value shows the amount in parentheses with a minus sign. The sign is
         // only text, so this column cannot be added up from what is displayed.
         return r.has(S("cest")) ? QStringLiteral("(-") + money + QLatin1Char(')') : money;
     }},
    // The stock a product started from when no count was made says so.
    {"estoque", "inventario", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         const QString qtde = FormataQtde(r.n(S("inventario"))).trimmed();
         // An unreadable or missing flag counts as a count having been made, so the suffix appears
         // only when contagem is plainly false. This default is the opposite of the one used for
         // taxa_servico.
         return FlagDoCampo(r.v(S("contagem"))).value_or(true) ? qtde : qtde + QStringLiteral(" (inicial)");
     }},
    {"movprod", "lucro", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("valor")) - r.n(S("custo")); }},
    {"movprod1", "lucro", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("valor")) > 0 ? r.n(S("valor")) - r.n(S("custo")) : 0.0; }},
    {"rmovprod", "margem", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // Follows the margin of produtos, with the net sale in place of the price: 30 net for a
         // cost of 20 gives 50, and a loss shows as 0.
         const double liquido = r.n(S("liquido")), custo = r.n(S("custo"));
         return liquido - custo > 0 && custo > 0 ? (liquido - custo) / custo * 100 : 0.0;
     }},
    {"rmovprod", "descaicms", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // Tested before the number is read, because a missing rate would otherwise arrive as 0
         // and be shown as exempt.
         if (!r.has(S("aicms")))
             return FormataValor(0);
         const double a = r.n(S("aicms"));
         // The column holds either a rate or one of a few marker figures. 97, 98 and 99 are
         // markers and 0 shares the text of 98; any other figure, such as 18, is shown as a
         // number.
         if (a == 97) return QStringLiteral("ICMS ST");
         if (a == 98 || a == 0) return QStringLiteral("ISENÇÃO");
         if (a == 99) return QStringLiteral("NI");
         return FormataValor(a);
     }},
    // An NF-e item's whole CFOP: as its note wrote it, else the figure its
    // note's direction and destination give before the three typed.
    {"nfe1", "cfop", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // The prefix comes from the row function under a special name and is joined as text:
         // prefix "5" with a typed "102" gives "5102". When the whole code is stored it wins, so a
         // later change of the note's direction does not alter it.
         const QString completa = r.s(S("cfop_completa")).trimmed();
         return completa.isEmpty() ? r.s(kDisplayPrefixoCFOP) + r.s(S("cfop")).trimmed() : completa;
     }},
    {"nfe1", "valor_bruto_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         return ColunaDaMoeda(ValorBrutoTotalItemNFe(r.n(S("qtde")), r.n(S("valor"))));
     }},
    {"nfe1", "valor_desconto_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // The three totals of the item use the same helpers with the same unrounded operands, so
         // that gross, discount and net are derived from one set of figures.
         return ColunaDaMoeda(ValorDescontoTotalItemNFe(r.n(S("qtde")), r.n(S("valor")), r.n(S("desconto"))));
     }},
    {"nfe1", "vl_liquido_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         return ColunaDaMoeda(ValorLiquidoTotalItemNFe(r.n(S("qtde")), r.n(S("valor")), r.n(S("desconto"))));
     }},
    {"nfe1", "IBPT_Total_Tributos", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         return TotalTributosItemNFe(r.n(S("qtde")), r.n(S("valor")), r.n(S("ibpt_aliq_tributos")));
     }},
    // The debtors' `desconto` is already an amount (the sum of the rows' discounts).
    {"qrdevedores", "liquido", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("debito")) - r.n(S("credito")) - r.n(S("desconto")); }},
    {"qrdevedores", "saldo_disponivel", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // A limit of 0 means that none was set, and the column then shows 0 rather than the debt
         // as a negative. With a limit of 500, debits of 300, credits of 100 and discounts of 20,
         // the balance is 180 and 320 remains. The result goes below zero once the debt passes the
         // limit.
         const double limite = r.n(S("limite"));
         return limite != 0 ? limite - (r.n(S("debito")) - r.n(S("credito")) - r.n(S("desconto"))) : 0.0;
     }},
    {"qrresumofichavenc", "total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("debito")) - r.n(S("credito")) - r.n(S("desconto")); }},
    {"qrformasgeral;qrresumoformaoperacao;qrresumoformaspdv", "saldo", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("entrada")) - r.n(S("saida")); }},
    {"qrresumo_operacao_pdv", "valor", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("entrada")) - r.n(S("saida")); }},
    {"qrresumovendedor", "vl_comissao", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("comissao")) / 100 * r.n(S("valor")); }},
    {"qrresumovendasvendedor;qrresumovendaporembalagens", "lucro", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("venda")) - r.n(S("custo")); }},
    {"qrresumovendaporembalagens", "margem", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // Margin is measured against cost and the next column, lucratividade, against the sale. A
         // sale of 15 that cost 10 has a margin of 50 and a lucratividade of 33.33.
         const double custo = r.n(S("custo"));
         return custo > 0 ? (r.n(S("venda")) - custo) / custo * 100 : 0.0;
     }},
    {"qrresumovendaporembalagens", "lucratividade", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant {
         // The divisor is the sale, so the guard is on venda and not on custo. A missing cost
         // gives 100.
         const double venda = r.n(S("venda"));
         return venda > 0 ? (venda - r.n(S("custo"))) / venda * 100 : 0.0;
     }},
    {"qrresumodespdia", "dia_da_semana", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         const QVariant d = r.v(S("data"));
         // Blank for a row without a date, before any conversion is tried.
         if (!r.has(S("data")))
             return QString();
         // Text is cut to ten characters so a time after the day does not spoil the ISO reading:
         // "2024-02-29 00:00:00" becomes 29/02/2024 and shows "Quinta-feira". Text that is not ISO
         // goes on as it is, since it may already be a short date, and gives a blank when it is
         // not.
         const QDate date = d.typeId() == QMetaType::QDate ? d.toDate() : QDate::fromString(d.toString().left(10), Qt::ISODate);
         return DiaDaSemana(date.isValid() ? FormataDataCurta(date) : d.toString());
     }},
    {"qrlistavenda", "saldo_venda", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")); }},
    {"qrlistavenda", "total_custo", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return (r.n(S("qtde")) - r.n(S("qtde_devolvida"))) * r.n(S("custo")); }},
    {"qrlistavenda", "valor_liquido_total", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return r.n(S("qtde")) * listaN(r) - listaS(r); }},
    {"qrlistavenda", "vl_desconto_geral", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return listaD(r) * r.n(S("qtde")) + listaS(r); }},
    {"qrlistavenda", "lucro", DisplayFormat::Money,
     [](const LinhaExibida& r) -> QVariant { return (listaN(r) - listaS(r) - r.n(S("custo"))) * r.n(S("qtde")); }},
    // code texts shown only on some rows
    {"etiq1", "desc_fonte", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // The has() test is needed because a missing operacao reads as 0, which is one of the
         // accepted values. Without it, rows with no operation would show a text.
         const bool shown = r.has(S("operacao")) && (r.n(S("operacao")) == 0 || r.n(S("operacao")) == 1 || r.n(S("operacao")) == 4);
         return vocabularyIf(shown, VocabularyId::Etiq1DadoFonte, r.v(S("dado_fonte")));
     }},
    {"historico", "desc_tipo_compra", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // Presence decides here, so a purchase quantity stored as 0 still shows its type.
         return vocabularyIf(r.has(S("qtde_compra")), VocabularyId::HistoricoTipoCompra, r.v(S("tipo_de_compra")));
     }},
    {"historico", "desc_tipo_inventario", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // Here the quantity has to be above zero, so an inventory of 0 shows no type. This is
         // stricter than the purchase column above.
         return vocabularyIf(r.n(S("qtde_inventario")) > 0, VocabularyId::HistoricoTipoInventario, r.v(S("tipo")));
     }},
    // the flag-made status texts
    {"nfce", "desc_status_transmissao", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         // The flags are handed over raw, not as numbers, which keeps a missing one distinct from
         // a 0. They all have the same type, so a swapped pair would still compile; check the
         // order against the function's parameters when editing.
         return StatusTransmissaoNFCe(r.v(S("NFCE_Numero_Inutilizado")), r.v(S("NFCe_Transmitida")),
                                      r.v(S("nfce_cancelada")), r.v(S("NFCE_Emitida_em_Contingencia")),
                                      r.v(S("NFCE_Com_Erro")), r.v(S("NFCE_A_Cancelar")));
     }},
    {"nfe", "status", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant { return StatusNFe(r.v(S("enviada")), r.v(S("cancelada")), r.v(S("inutilizada"))); }},
    {"dfe", "desc_manifestada", DisplayFormat::Text,
     [](const LinhaExibida& r) -> QVariant {
         return StatusManifestacaoDFe(r.v(S("arquivada")), r.v(S("manifestada")), r.v(S("baixada")));
     }},
};
// clang-format on

struct Tables {
    // Keyed by the lower-case "source.column" that key() builds.
    QHash<QString, DisplayFormat> formats;
    // The pointers lead into kComputed, a constant array that lives as long as the program, so
    // they stay valid.
    QHash<QString, const Computed*> computed;
};

const Tables& tables()
{
    // Built at the first request and kept. The initialisation of a local static runs once even
    // when several threads arrive together, and afterwards the tables are only read.
    static const Tables t = [] {
        Tables r;
        // insert() replaces an existing key, so if two groups named the same column the later one
        // would win, without any warning.
        for (const FormatGroup& g : kFormats)
            for (const QString& s : split(g.sources))
                for (const QString& c : split(g.columns))
                    r.formats.insert(key(s, c), g.format);
        // Bound by reference on purpose: a copy would leave the table pointing at a loop variable
        // that is gone.
        for (const Computed& c : kComputed)
            for (const QString& s : split(c.sources))
                r.computed.insert(key(s, QString::fromLatin1(c.column)), &c);
        return r;
    }();
    return t;
}

} // namespace

DisplayFormat FormatoDaColuna(const QString& source, const QString& column)
{
    const QString k = key(source, column);
    // A formula's own format wins over the stored one for the same name. Vocabulary columns are
    // not looked up here, so they report Plain unless a format group lists them.
    if (const Computed* c = tables().computed.value(k))
        return c->format;
    return tables().formats.value(k, DisplayFormat::Plain);
}

QString FormataExibicao(DisplayFormat format, const QVariant& value)
{
    // Text made only of spaces counts as empty here, unlike in LinhaExibida::has().
    const bool empty = !value.isValid() || value.isNull()
                       || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    const double number = empty ? 0.0 : toNumber(value);
    switch (format) {
    case DisplayFormat::Money: return FormataValor(number);
    // Tells nothing from zero: a missing value gives a blank cell, a stored 0 gives the money text
    // of 0.
    case DisplayFormat::MoneyBlankIfEmpty: return empty ? QString() : FormataValor(number);
    // An empty quantity shows as zero in the same style as every other
    // figure ("0,000"), not the "0.000" of the quantity text of nothing.
    case DisplayFormat::Quantity: return FormataQtde(number);
    // The value is rounded to five decimals before the quantity text is made from it, so the ABNT
    // rule is applied before whatever FormataQtde does.
    case DisplayFormat::QuantityRounded5: return FormataQtde(ArredondaABNT(number, 5));
    case DisplayFormat::Price: return FormataPreco(number);
    case DisplayFormat::FiveDecimals: return FormataValor5(number);
    // These two leave the switch and share the last line, which passes the value's own text
    // through. With no default case, a compiler can warn when a new format is not handled.
    case DisplayFormat::Plain:
    case DisplayFormat::Text: break;
    }
    return empty ? QString() : value.toString();
}

bool ColunaCalculada(const QString& source, const QString& column)
{
    return tables().computed.contains(key(source, column));
}

QVariant ValorCalculado(const QString& source, const QString& column, const DisplayRow& row)
{
    // A column without a formula gives an invalid QVariant. A formula may also return an empty
    // text, so ask ColunaCalculada to learn whether a column is computed.
    const Computed* c = tables().computed.value(key(source, column));
    return c ? c->formula(LinhaExibida(row)) : QVariant();
}

QStringList ColunasExibidas(const QString& source)
{
    QStringList columns;
    // Walks the array instead of the hash, so the columns come out in the order they are written
    // in the table. The names also keep their written case, which the lower-case keys have lost.
    for (const Computed& c : kComputed)
        for (const QString& s : split(c.sources))
            if (s.compare(source, Qt::CaseInsensitive) == 0)
                columns << QString::fromLatin1(c.column);
    // A vocabulary lists its display columns as "source.column" pairs, and one code may be shown
    // under several. Stored columns that only have a number format are not part of the result.
    for (const Vocabulary& v : Vocabularies())
        for (const QString& shown : QString::fromUtf8(v.shownAs).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (shown.section(QLatin1Char('.'), 0, 0).compare(source, Qt::CaseInsensitive) == 0)
                columns << shown.section(QLatin1Char('.'), 1);
    // A column may be both computed and listed by a vocabulary; the first mention stays, which
    // keeps the computed columns in front.
    columns.removeDuplicates();
    return columns;
}

QString TextoExibicao(const QString& source, const QString& column, const DisplayRow& row)
{
    const QString k = key(source, column);
    // Comes before the vocabulary because some code texts, such as desc_fonte, depend on a
    // condition that only their formula knows. A plain vocabulary lookup would show the text on
    // each row.
    if (const Computed* c = tables().computed.value(k))
        return FormataExibicao(c->format, c->formula(LinhaExibida(row)));
    if (const Vocabulary* v = VocabularyShownAs(k)) {
        // The code lives in the row under the stored column's name.
        const QString name = QString::fromLatin1(v->name);
        // Cuts the source off the vocabulary's name, so "etiq1.dado_fonte" would read the row's
        // dado_fonte. A name without a dot is used whole, since indexOf then gives -1 and the cut
        // starts at 0.
        return TextoCodigo(v->id, row ? row(name.mid(name.indexOf(QLatin1Char('.')) + 1)) : QVariant());
    }
    // An empty row function is treated as a missing value, so a money column still shows its zero
    // text and a plain one a blank.
    return FormataExibicao(tables().formats.value(k, DisplayFormat::Plain), row ? row(column) : QVariant());
}

DisplayRow LinhaDeValores(const QVariantMap& values)
{
    // The map is captured by value, so the returned function can be kept after the caller's map is
    // gone.
    return [values](const QString& column) -> QVariant {
        // A scan instead of a map lookup, because QMap compares keys by case and the formulas
        // write column names in their own case. If two keys differ only by case, the first in map
        // order answers.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        // An unknown column reads as missing, which the formulas then take as 0 or as an empty
        // text.
        return QVariant();
    };
}
