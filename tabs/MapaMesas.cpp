/*
 * Lays out the table map's buttons row by row, wrapping on the panel's width.
 */
#include "tabs/MapaMesas.h"

QList<QRect> PosicoesMapaMesas(int quantidade, int largura)
{
    QList<QRect> out;
    int coluna = 1;
    int linha = 1;
    for (int i = 0; i <= quantidade; ++i) {
        out << QRect((coluna - 1) * 107 + 5, (linha - 1) * 60 + 5, kLarguraBotaoMesa, kAlturaBotaoMesa);
        ++coluna;
        // Width 330: x is 5, 112, 219; then 4 * 107 = 428 passes 330 and a new row starts.
        if (coluna * 107 > largura) {
            coluna = 1;
            ++linha;
        }
    }
    return out;
}
