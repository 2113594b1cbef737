#pragma once
// Tqrcpb ("Contas a Pagar Baixadas"): the paid titles the payables screen
// lists, with what was paid and the charges of each, and the paid totals.
#include "products/uqrcp.h"

class Tqrcpb {
public:
    explicit Tqrcpb(QList<LinhaCP> linhas);

    QString periodo;
    QString nominal; // the texts of the screen's paid totals
    QString encargos;
    QString pago;

    qvreport::PageDocument Paginas();

private:
    QList<LinhaCP> linhas_;
};
