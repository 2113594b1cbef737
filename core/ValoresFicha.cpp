/*
 * Turns the stored debit, credit and discount of a row into its amounts in cents.
 */
#include "core/ValoresFicha.h"

#include "core/ColumnValues.h"

ValoresFicha ValoresDaFicha(const QVariant& debito, const QVariant& credito, const QVariant& desconto,
                            int tipo_lancamento)
{
    ValoresFicha v;
    v.debito = CentavosDaColuna(debito);
    v.credito = CentavosDaColuna(credito);
    const double percentual = colunas::numero(desconto);
    const Currency descontoDoTitulo = Percentual(v.debito, percentual);
    // Debit 100.00, credit 40.00 and 10 % give a discount of 6.00, leaving 54.00; type 6 takes
    // 10.00, leaving 50.00, the same as titulo.
    v.vldesconto =
        tipo_lancamento == kTipoTituloReceber ? descontoDoTitulo : Percentual(v.debito - v.credito, percentual);
    v.vldebito = v.debito - v.credito - v.vldesconto;
    v.titulo = v.debito - v.credito - descontoDoTitulo;
    return v;
}
