#pragma once
// Tqrlistaestoque ("Listagem de produtos do estoque"): the products the list
// shows, one line each (code, reference, barcode, description, unit, brand,
// NCM, CEST, stock, cost, price and the stock's cost), under the shop's
// header with the print date and the page, and the totals of the products
// with stock: cost, sale and the estimated gross profit.
#include "platform/report/PageModel.h"

#include <QList>
#include <QString>

class DataSet;

struct LinhaEstoque {
    QString codigo, ref, barra, descricao, un, marca, ncm, cest;
    double qtde = 0, custo = 0, venda = 0;
};

// The totals of the rows with positive stock: sums of stock x cost and stock
// x price.
struct TotaisEstoque {
    double custo = 0;
    double venda = 0;
};

// The rows a data set of `produtos` shows, in its order (it is not moved),
// and the totals of those with stock.
QList<LinhaEstoque> LinhasEstoque(DataSet& produtos);
TotaisEstoque TotaisDoEstoque(const QList<LinhaEstoque>& linhas);

class Tqrlistaestoque {
public:
    Tqrlistaestoque(QList<LinhaEstoque> linhas, TotaisEstoque totais);
    qvreport::PageDocument Paginas();

private:
    QList<LinhaEstoque> linhas_;
    TotaisEstoque totais_;
};
