#include "core/ValoresNFe.h"

#include "core/AbntRounding.h"

double ValorBrutoTotalItemNFe(double qtde, double valor) { return ArredondaABNT(qtde * valor, 2); }

double ValorDescontoTotalItemNFe(double qtde, double valor, double desconto)
{
    return ArredondaABNT(ValorBrutoTotalItemNFe(qtde, valor) * ArredondaABNT(desconto, 3) / 100, 2);
}

double ValorLiquidoTotalItemNFe(double qtde, double valor, double desconto)
{
    return ArredondaABNT(ValorBrutoTotalItemNFe(qtde, valor) - ValorDescontoTotalItemNFe(qtde, valor, desconto), 2);
}

double TotalTributosItemNFe(double qtde, double valor, double ibpt_aliq_tributos)
{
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
