#pragma once
// Counting stock with the checkout: the counted products are rung into the
// sale in progress (code and quantity per line); an inventory then sets each
// product's stock to the count (adjusting, tipo 0) or adds the count to it
// (additive, tipo 1), writes one `inventario` row per line and discards the
// sale in progress. Nothing is sold and no cash line is written.
#include <QDateTime>
#include <QString>

// The batch identifier shared by the rows of one inventory: "yyddz" as a
// number in 5 figures, then "yymmddhhmmsszzz".
QString LoteInventario(const QDateTime& agora);

// Adjusting: in one transaction, each line sets its product's stock and
// appends its row (a product met again is read with its new stock). An
// error leaves stock and `inventario` as they were and the sale on screen.
void RedefinirEstoque();
// Additive: the statements go to a journal "inventa_adit_..." run as one
// transaction; every row of a product carries the stock from before.
void AdicionarEstoque();

// The buttons: right 50, at least one line, the question; then the
// inventory.
void btinventarioClick();
void btinventario_aditivoClick();
