/*
 * Asks the database whether a sale's NFC-e still stands, by counting the rows that meet the
 * conditions.
 */
#include "cash/VendaGravada.h"

#include "core/udm.h"

bool NFCeDaVendaEmVigor(int venda, const QVariant& nfce_numero)
{
    // A sale without a note number has nothing in force, so no query is run.
    if (nfce_numero.isNull())
        return false;
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from nfce where nfce_numero=? and NFCE_Numero_da_Venda=? "
                                           "and NFCe_Transmitida=true and nfce_cancelada<>true and "
                                           "NFCE_Numero_Inutilizado<>true"),
                            {nfce_numero.toLongLong(), venda})
               .toInt()
           > 0;
}
