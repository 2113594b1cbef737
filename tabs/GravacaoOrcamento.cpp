/*
 * Copies the sale in progress into the shop's database as a quote. The number is drawn first,
 * since the internal code, the header and the items all carry it; the header goes in next, then
 * the lines read from the local `vendanfce`. Header totals are the ones the caller passes and are
 * not recomputed from the items. The local table is only read here.
 */
#include "tabs/GravacaoOrcamento.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/ProductLookups.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"
#include "tabs/LinhaVenda.h"

OrcamentoGravado GravarItensOrcamento(const TPre& o)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    OrcamentoGravado r;
    r.numero = ProximaPre();
    r.id1 = CodigoInterno(PrefixoCodigoInterno::Orcamento, r.numero);
    const QDateTime agora = Clock::now();
    // The literals among the placeholders fill id3, services, charges, kind and status, so the
    // bound values must keep the order of the remaining columns. Products of 100,00 with discounts
    // of 10,00 store a `liquido` of 90,00.
    banco.Exec(QStringLiteral("insert into pre (numero,id1,id2,id3,data,hora,codigo,nome,produtos,servicos,encargos,"
                              "descontos,liquido,tipo_movimento,status,terminal,obs1_venda,obs2_venda,obs3_venda,"
                              "obs4_venda) values (?,?,?,'',?,?,?,?,?,0,0,?,?,0,true,?,?,?,?,?)"),
               {r.numero, r.id1, o.id2, agora.date(),
                QTime(agora.time().hour(), agora.time().minute(), agora.time().second()), o.codigo, o.nome,
                ColunaDaMoeda(o.produtos), ColunaDaMoeda(o.descontos), ColunaDaMoeda(o.produtos - o.descontos),
                o.terminal, o.obs1_venda, o.obs2_venda, o.obs3_venda, o.obs4_venda});
    const RowSet rs = dm().dblocal.Select(QStringLiteral("select * from vendanfce order by item_na_venda"));
    int numero = 0;
    for (const Row& row : rs.rows) {
        const LinhaVenda l(rs, row);
        const QString codigo = l.inteiro("codigo");
        const double qtde = l.exibido("qtde");
        // The discount of one unit, under the column's own spelling; the item's total discount is
        // this times the quantity, so 3 units at 0,50 store 1,50.
        const double desconto = l.exibido("deconto_valor");
        banco.Exec(QStringLiteral("insert into pre1 (numero,codigo,ref,descricao,un,barra,marca,grupo,qtde,"
                                  "valor_bruto_unitario,desconto_percentual,desconto_valor,valor_liquido_unitario,"
                                  "valor_encargos_unitario,valor_bruto_total,valor_desconto_total,"
                                  "valor_encargos_total,valor_liquido_total,item_no_movimento) "
                                  "values (?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,0,?,?)"),
                   {r.numero, codigo.toLongLong(), l.texto("ref"), l.texto("descricao"), l.texto("un"),
                    l.texto("barra"), MarcaDoProduto(codigo), LinhaDoProduto(codigo), qtde, l.exibido("valor_unitario"),
                    l.exibido("desconto_percentual"), desconto, l.exibido("valor_liq_unitario"),
                    l.exibido("total_bruto"), desconto * qtde, l.exibido("total_liquido"), ++numero});
    }
    tx.commit();
    return r;
}
