#include "nfce/NumeracaoNFCe.h"

#include "core/Transaction.h"
#include "core/udm.h"

namespace {

const QString kLeitura = QStringLiteral("select numero_nfce from sistema");

// A counter without a value reads as 0, and so does what follows it.
int ValorLido(const QVariant& v, int acrescimo) { return v.isNull() ? 0 : v.toInt() + acrescimo; }

} // namespace

int ProximoNumeroNFCe(bool reservar)
{
    Database& banco = dm().dbdados;
    if (!reservar)
        return ValorLido(banco.SelectValue(kLeitura), 1);
    Transaction tx(banco);
    banco.Exec(QStringLiteral("update sistema set numero_nfce=numero_nfce+1"));
    const int numero = ValorLido(banco.SelectValue(kLeitura), 0);
    tx.commit();
    return numero;
}
