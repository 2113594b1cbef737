/*
 * Answers small questions about one record with single queries on the shop's database, keeping no
 * state between calls.
 */
#include "tabs/ConsultasPre.h"

#include "core/ComputerName.h"
#include "core/udm.h"

int UltimoPedidoNumero(qint64 numero)
{
    // With no items the maximum is null, which toInt turns into 0.
    return dm()
        .dbdados
        .SelectValue(QStringLiteral("select max(pedido_numero) pedido_numero from pre1 where numero=?"), {numero})
        .toInt();
}

int QtdeItensPre(qint64 numero)
{
    return dm()
        .dbdados.SelectValue(QStringLiteral("select count(numero) qtde from pre1 where numero=?"), {numero})
        .toInt();
}

bool TemItensMarcadosNoTerminal(qint64 numero)
{
    // The terminal name restricts the answer to marks made here.
    return !dm().dbdados
                .Select(QStringLiteral("select numero from pre11 where numero=? and terminal=?"),
                        {numero, NomeDoComputador()})
                .rows.empty();
}
