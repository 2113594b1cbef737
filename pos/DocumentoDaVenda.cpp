/*
 * Counts the rows of nfce or nfe that still stand for a recorded sale; both functions only read,
 * so acting on the answer is left to the caller.
 */
#include "pos/DocumentoDaVenda.h"

#include "core/udm.h"

bool VendaTemNFCe(int venda)
{
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from nfce where NFCE_Numero_da_Venda=? and "
                                           "(NFCe_Transmitida=true or NFCE_Emitida_em_Contingencia=true) and "
                                           "nfce_cancelada<>true and NFCE_Numero_Inutilizado<>true"),
                            {venda})
               .toInt()
           > 0;
}

bool VendaTemNFe(int venda)
{
    // A note linked by cupom counts even before it is sent, while one found through the sale's
    // NFe_numero must have enviada=true; a null NFe_numero matches nothing.
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from nfe where cancelada<>true and inutilizada<>true and "
                                           "(cupom=? or (enviada=true and nNF=(select NFe_numero from cupom where "
                                           "numero=?)))"),
                            {venda, venda})
               .toInt()
           > 0;
}
