/*
 * Applies the shop's promotions to the lines of the sale in progress. RegistrarPromocaoItem runs
 * for an item once its line is in tblvenda(): it copies the valid promotion from `prod7` into the
 * local `vendanfce5` and, for a fixed price, rewrites the line at once. AplicarPromocoesAtacado
 * later works from those copies alone, without the shop's database, and can be repeated as
 * quantities change. Both rely on valor_unitario being equal to preco_cadastro to recognise a line
 * still at its registered price.
 */
#include "pos/PromocoesVenda.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/udm.h"
#include "pos/SaleTables.h"

#include <QTime>

void RegistrarPromocaoItem(int item)
{
    DataSet& venda = tblvenda();
    Field& numeroItem = venda.FieldByName(QStringLiteral("item_na_venda"));
    // Every later read uses the current line, so the cursor must stand on the item. Locate moves
    // it there when needed and it is not moved back; an item that is not found, or an empty sale,
    // ends the call without a change.
    if (item == 0) {
        if (venda.IsEmpty() || numeroItem.AsInteger() < 1)
            return;
        item = numeroItem.AsInteger();
    } else if (venda.IsEmpty() || numeroItem.AsInteger() != item) {
        if (!venda.Locate(QStringLiteral("item_na_venda"), item))
            return;
    }
    const double unitario = venda.FieldByName(QStringLiteral("valor_unitario")).AsFloat();
    // Also stops a second run on a line that a fixed price has already changed, because its unit
    // price then differs from the registered one.
    if (unitario != venda.FieldByName(QStringLiteral("preco_cadastro")).AsFloat())
        return;
    const int codigo = venda.FieldByName(QStringLiteral("codigo")).AsInteger();

    QDateTime agora = Clock::now();
    // Drops the milliseconds, so the last second of a promotion still counts: at 18:00:00.400 the
    // time compared is 18:00:00, which meets a dtf of 18:00:00.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    const RowSet promocoes =
        dm().dbdados.Select(QStringLiteral("select numero,tipo,dti,dtf,preco,desconto_percentual,qtde_venda from prod7 "
                                           "where codigo=? and dti<=? and dtf>=? order by numero"),
                            {codigo, agora, agora});
    if (promocoes.rows.empty())
        return;
    const Row& r = promocoes.rows.front();
    // A null price, percentage or quantity is taken as 0, so the arithmetic below needs no null
    // checks.
    auto valor = [&r](int i) { return r.value(i).isNull() ? 0.0 : r.value(i).toDouble(); };
    const int tipo = r.value(1).toInt();
    const double preco = valor(4);
    const double percentual = valor(5);
    // The percentage is taken off the promotional price, not the registered one: preco 10.00 with
    // 5 % gives 0.50 off and a net price of 9.50.
    const double desconto = percentual / 100 * preco;
    // Recorded for every type, before the type is looked at, since this row is what
    // AplicarPromocoesAtacado joins with the sale's lines.
    dm().dblocal.Exec(QStringLiteral("insert into vendanfce5(item_na_venda,numero_promocao,tipo,codigo,dti,dtf,preco,"
                                     "desconto_percentual,qtde_venda) values(?,?,?,?,?,?,?,?,?)"),
                      {item, r.value(0), tipo, codigo, r.value(2), r.value(3), preco, percentual, valor(6)});
    // Only type 0 changes the price here; type 1 waits until the summed quantity is known.
    if (tipo != 0)
        return;
    const double qtde = venda.FieldByName(QStringLiteral("qtde")).AsFloat();
    venda.Edit();
    venda.FieldByName(QStringLiteral("valor_unitario")).SetAsFloat(preco);
    venda.FieldByName(QStringLiteral("desconto_percentual")).SetAsFloat(percentual);
    venda.FieldByName(QStringLiteral("deconto_valor")).SetAsFloat(desconto);
    venda.FieldByName(QStringLiteral("valor_liq_unitario")).SetAsFloat(preco - desconto);
    venda.FieldByName(QStringLiteral("total_liquido")).SetAsFloat(qtde * (preco - desconto));
    venda.FieldByName(QStringLiteral("total_bruto")).SetAsFloat(qtde * preco);
    // Keeps the price from before the promotion, which valor_unitario no longer holds. For 3 units
    // at 10.00 less 5 %, the line now has 30.00 gross and 28.50 net.
    venda.FieldByName(QStringLiteral("valor_original")).SetAsFloat(unitario);
    venda.Post();
}

void AplicarPromocoesAtacado()
{
    // Prices are compared with the wholesale price past floating-point noise.
    constexpr double kFolga = 1e-6;
    Database& local = dm().dblocal;
    // Adds up the lines of each product, so 4 units on one line and 3 on another count as 7
    // towards the minimum. Lines with a typed price are left out of the sum.
    const RowSet atacado = local.Select(QStringLiteral(
        "select vendanfce5.codigo,vendanfce5.tipo,vendanfce5.qtde_venda,vendanfce5.preco,sum(vendanfce.qtde) qtde,"
        "vendanfce.preco_cadastro from vendanfce5,vendanfce where vendanfce5.tipo=1 and "
        "vendanfce.item_na_venda=vendanfce5.item_na_venda and vendanfce.preco_cadastro=valor_unitario "
        "group by vendanfce5.codigo,vendanfce5.tipo"));
    if (atacado.rows.empty())
        return;
    for (const Row& r : atacado.rows) {
        const QVariant codigo = r.value(0);
        const double minimo = r.value(2).toDouble();
        const double promocional = r.value(3).toDouble();
        const double quantidade = r.value(4).toDouble();
        const double cadastro = r.value(5).toDouble();
        // Serves twice: as the discount written to the lines, and below the minimum as the mark by
        // which a wholesale discount is recognised.
        const double desconto = cadastro - promocional;
        // With a registered price of 10, a wholesale price of 8 and a minimum of 6, lines of 4 and
        // 3 units get 2.00 (20 %) off and totals of 32 and 24. If the second line goes, the 4 left
        // fall short and the first returns to 10 and 40. valor_unitario is not changed in either
        // case, so the lines still qualify at the next call. The test on cadastro keeps the
        // percentage from dividing by zero.
        if (quantidade >= minimo && cadastro > 0) {
            // Only a line dearer than the wholesale price takes it: one that
            // already has it, or has it with the whole sale's discount on
            // top, keeps what it has.
            local.Exec(
                QStringLiteral("update vendanfce set desconto_percentual=?,deconto_valor=?,valor_liq_unitario=?,"
                               "total_liquido=(qtde*?) where codigo=? and vendanfce.preco_cadastro=valor_unitario "
                               "and coalesce(valor_liq_unitario,valor_unitario)>?"),
                {desconto / cadastro * 100, desconto, promocional, promocional, codigo, promocional + kFolga});
        } else {
            // Below the quantity only the wholesale discount goes: a line's
            // own discount or the whole sale's stays.
            local.Exec(
                QStringLiteral("update vendanfce set desconto_percentual=0,deconto_valor=0,valor_liq_unitario=?,"
                               "total_liquido=(qtde*?) where codigo=? and vendanfce.preco_cadastro=valor_unitario "
                               "and deconto_valor between ? and ?"),
                {cadastro, cadastro, codigo, desconto - kFolga, desconto + kFolga});
        }
    }
    // The updates went to `vendanfce` by SQL, past the open table, which must read its rows again
    // to show the new prices.
    tblvenda().Refresh();
}
