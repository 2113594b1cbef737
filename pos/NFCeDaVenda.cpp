/*
 * Answers whether a sale's NFC-e is still in force and marks such a note for later cancellation.
 * Both routines use the same condition text, so the update touches just the rows the check would
 * count.
 */
#include "pos/NFCeDaVenda.h"

#include "core/Transaction.h"
#include "core/udm.h"

namespace {

// The two '?' take the note number first and the sale second; both callers bind them in that
// order.
const char* const kNotaDaVenda = "nfce_numero=? and NFCE_Numero_da_Venda=? and NFCe_Transmitida=true and "
                                 "nfce_cancelada<>true and NFCE_Numero_Inutilizado<>true";

} // namespace

bool NFCeDaVendaEmVigor(int venda, const QVariant& nfce_numero)
{
    // A null number means no note to look for; without this test it would be searched as number 0.
    if (nfce_numero.isNull())
        return false;
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from nfce where ") + QLatin1String(kNotaDaVenda),
                            {nfce_numero.toLongLong(), venda})
               .toInt()
           > 0;
}

void DeixarNFCeParaCancelar(int venda, const QVariant& nfce_numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.Exec(QStringLiteral("update nfce set NFCe_Nota_Para_Estornar=true where ") + QLatin1String(kNotaDaVenda),
               {nfce_numero.toLongLong(), venda});
    tx.commit();
}
