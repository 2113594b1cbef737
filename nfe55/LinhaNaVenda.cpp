/*
 * Adds one product line to the sale in the workstation's local database: it works out the line's
 * total, takes the next line number and inserts the row. The caller supplies the product's data,
 * and the seller comes from the terminal's state.
 */
#include "nfe55/LinhaNaVenda.h"

#include "core/AbntRounding.h"
#include "core/udm.h"
#include "pos/TerminalState.h"

void AcrescentarLinhaNaVenda(const LinhaParaVenda& l)
{
    Database& local = dm().dblocal;
    // The net and the gross total share this value: 0.352 at 12.99 is 4.57248, stored as 4.572.
    const double total = ArredondaABNT(l.valor * l.qtde, 3);
    const int item =
        local.SelectValue(QStringLiteral("select coalesce(max(item_na_venda),0) from vendanfce")).toInt() + 1;
    // The values follow the column order; the discounts, the service flag and the complements are
    // constants in the text and take no parameter.
    local.Exec(QStringLiteral("insert into vendanfce (item_na_venda,codigo,barra,ref,descricao,un,qtde,"
                              "qtde_de_unidades_vendidas,valor_unitario,valor_liq_unitario,desconto_percentual,"
                              "deconto_valor,total_liquido,total_bruto,ncm,tributo_percentual,tributo_valor,"
                              "CSOSN_CST,CFOP,CST_PIS_COFINS,taxa_servico,valor_complementos,valor_original,custo,"
                              "linha,marca,Tipo_Produto,vendedor,codigo_da_unidade) "
                              "values (?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,?,false,0,?,?,?,?,?,?,?)"),
               {item,
                l.codigo,
                l.barra,
                l.ref,
                l.descricao,
                l.un,
                l.qtde,
                l.qtde,
                l.valor,
                l.valor,
                total,
                total,
                l.ncm,
                l.tributoPercentual,
                l.tributoValor,
                l.csosnCst,
                l.cfop,
                l.cstPisCofins,
                l.valorOriginal,
                l.custo,
                l.linha,
                l.marca,
                l.tipoProduto,
                terminal().Terminal_Codigo_vendedor,
                l.codigoDaUnidade});
}
