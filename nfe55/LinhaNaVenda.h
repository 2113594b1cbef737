#pragma once
// A product line appended to the sale being entered (`vendanfce`) by the
// routines that fill a sale from a note or from a delivery manifest: no
// discount, no complements, not a service charge, the workstation's seller,
// the total the unit value times the quantity (3 decimals, ABNT). It takes
// the number after the sale's highest line (a count would collide with a
// line kept after one was removed).
#include <QString>

struct LinhaParaVenda {
    int codigo = 0;
    QString barra, ref, descricao, un, ncm;
    double qtde = 0;
    double valor = 0; // unit value, gross and net
    double tributoPercentual = 0, tributoValor = 0;
    QString csosnCst, cfop, cstPisCofins;
    double valorOriginal = 0, custo = 0; // the product's `venda` and `custo`
    QString linha, marca;
    int tipoProduto = 0;
    int codigoDaUnidade = 0;
};

void AcrescentarLinhaNaVenda(const LinhaParaVenda& l);
