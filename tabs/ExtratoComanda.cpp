/*
 * Builds the text of a tab's consumption slip from two reads, the `pre` header and its active
 * `pre1` items, and hands the lines back without writing anything. The consumption shown is the
 * header's stored `liquido`, not a sum of the item lines, so it is as current as the last update
 * of that total.
 */
#include "tabs/ExtratoComanda.h"

#include "core/Money.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/TextPrinting.h"

using qvescpos::TextoLiteral;

QStringList LinhasExtratoComanda(qint64 numero, int largura)
{
    Database& banco = dm().dbdados;
    const RowSet pre = banco.Select(QStringLiteral("select id1,id2,id3,liquido from pre where numero=?"), {numero});
    if (pre.rows.empty())
        return {};
    const Row& p = pre.rows.front();
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : TextoLiteral(v.toString()); };
    const QString regua = RepeteCaractere(u'-', largura);
    QStringList out{CentralizaLinha(QStringLiteral("EXTRATO DE CONSUMO"), largura), regua,
                    QStringLiteral("Comanda.:") + texto(p.value(1)) + QStringLiteral(" - ") + texto(p.value(0)),
                    QStringLiteral("Mesa....:") + texto(p.value(2)), regua};
    const RowSet itens =
        banco.Select(QStringLiteral("select qtde,descricao,valor_liquido_total from pre1 where "
                                    "numero=? and (Status_item is null or Status_item=0) order by item"),
                     {numero});
    // The columns are fixed whatever `largura` is: 7 for the quantity, 3 for " x ", 24 for the
    // description, 6 for the arrow and 7 for the value, 47 in all. `largura` shapes the title and
    // the rules.
    for (const Row& i : itens.rows)
        out << AlinhaDireita(FormataQtde(i.value(0).toDouble()).trimmed(), 7) + QStringLiteral(" x ")
                   + TextoLiteral(AlinhaEsquerda(i.value(1).toString(), 24)) + QStringLiteral(" R$ ->")
                   + AlinhaDireita(FormataValor(i.value(2).toDouble()).trimmed(), 7);
    const Currency liquido = MoedaDaColuna(p.value(3));
    out << regua << QStringLiteral(" Consumo         R$ - > ") + FormataValor(liquido);
    // With a consumption of 25,50 the fee is 2,55 and the total 28,05. Below 2 the slip ends at
    // the consumption line.
    if (ConfignfSettings(banco).get(ConfignfField::tipo_taxa_servico) >= 2) {
        // The tenth in cents, so that consumption and tenth add up to the total shown.
        const Currency taxa = Percentual(liquido, 10);
        out << QStringLiteral(" Taxa de servico R$ - > ") + FormataValor(taxa)
            << QStringLiteral(" Total           R$ - > ") + FormataValor(liquido + taxa);
    }
    return out;
}
