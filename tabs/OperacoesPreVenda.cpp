/*
 * Deletes a pre-sale in one transaction and releases its card.
 */
#include "tabs/OperacoesPreVenda.h"

#include "core/ChavesPre.h"
#include "core/Transaction.h"
#include "core/udm.h"

void ApagarPreVenda(qint64 numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.LockKey(ChaveRegistroPre(numero));
    // The card's barcode is read before its `pre` row is deleted. An empty one means there is no
    // card to release.
    const QString id1 =
        banco.SelectValue(QStringLiteral("select id1 from pre where numero=?"), {numero}).toString().trimmed();
    for (const char* tabela : {"pre", "pre1", "pre3", "pre11"})
        banco.Exec(QStringLiteral("delete from %1 where numero=?").arg(QLatin1String(tabela)), {numero});
    if (!id1.isEmpty())
        banco.Exec(QStringLiteral("update cartao_prevenda set aberto=false where codbarra=?"), {id1});
    tx.commit();
}
