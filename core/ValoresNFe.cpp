/*
 * Computes an NF-e item's amounts from quantity, price and rates, and reads its code columns.
 */
#include "core/ValoresNFe.h"

#include "core/AbntRounding.h"

Currency ValorBrutoTotalItemNFe(double qtde, double valor) { return Centavos(qtde * valor); }

Currency ValorDescontoTotalItemNFe(double qtde, double valor, double desconto)
{
    return Percentual(ValorBrutoTotalItemNFe(qtde, valor), ArredondaABNT(desconto, 3));
}

Currency ValorLiquidoTotalItemNFe(double qtde, double valor, double desconto)
{
    // Both operands are already in cents, so the columns add up: 3 x 1.99 at 10 % is 5.97 - 0.60 =
    // 5.37.
    return ValorBrutoTotalItemNFe(qtde, valor) - ValorDescontoTotalItemNFe(qtde, valor, desconto);
}

double TotalTributosItemNFe(double qtde, double valor, double ibpt_aliq_tributos)
{
    // Left unrounded, unlike the other amounts.
    return qtde * valor * ibpt_aliq_tributos / 100;
}

int CodigoNFe(const QVariant& valor)
{
    if (valor.isNull())
        return 0;
    bool ok = false;
    const int codigo = valor.toString().trimmed().toInt(&ok);
    return ok && codigo != -1 ? codigo : 0;
}
