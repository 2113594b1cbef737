/*
 * Resizes the shop's tables by comparing the wanted range with the rows of `locais`, then
 * inserting, deleting and reading back what remains.
 */
#include "core/MesasDaLoja.h"

#include "core/Database.h"
#include "core/Transaction.h"

#include <QSet>

int QuantidadeMesas(Database& banco)
{
    return banco.SelectValue(QStringLiteral("select count(*) from locais")).toInt();
}

QList<int> DefinirQuantidadeMesas(Database& banco, int quantidade)
{
    Transaction tx(banco);
    QSet<int> existentes;
    // Numbers already present are skipped below, so those rows keep their description and status.
    for (const Row& r : banco.Select(QStringLiteral("select local_mesa from locais")).rows)
        existentes.insert(r.value(0).toInt());
    for (int mesa = 1; mesa <= quantidade; ++mesa)
        if (!existentes.contains(mesa))
            banco.Exec(QStringLiteral("insert into locais (local_mesa,descricao,tipo,status) values (?,?,0,0)"),
                       {mesa, QStringLiteral("MESA %1").arg(mesa)});
    banco.Exec(QStringLiteral("delete from locais where local_mesa>? and coalesce(status,0)=0"), {quantidade});
    QList<int> ocupadas;
    // Read after the delete, so only occupied tables remain: with 7 free, 8 in use and quantidade
    // 6, the list is 8.
    for (const Row& r :
         banco
             .Select(QStringLiteral("select local_mesa from locais where local_mesa>? order by local_mesa"),
                     {quantidade})
             .rows)
        ocupadas << r.value(0).toInt();
    tx.commit();
    return ocupadas;
}
