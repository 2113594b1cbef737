#include "core/ValoresFicha.h"

#include "core/AbntRounding.h"
#include "core/ColumnValues.h"

namespace {

using colunas::numero;

double centavos(double valor) { return ArredondaABNT(valor, 2); }

} // namespace

ValoresFicha ValoresDaFicha(const QVariant& debito, const QVariant& credito, const QVariant& desconto,
                            int tipo_lancamento)
{
    ValoresFicha v;
    v.debito = centavos(numero(debito));
    v.credito = centavos(numero(credito));
    const double percentual = numero(desconto);
    const double descontoDoTitulo = centavos(v.debito * percentual / 100);
    v.vldesconto =
        tipo_lancamento == kTipoTituloReceber ? descontoDoTitulo : centavos((v.debito - v.credito) * percentual / 100);
    v.vldebito = v.debito - v.credito - v.vldesconto;
    v.titulo = v.debito - v.credito - descontoDoTitulo;
    return v;
}
