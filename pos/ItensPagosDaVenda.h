#pragma once
// The tab, pre-sale and order items a recorded sale paid, named by its lines
// (`cupom1.PRE_Numero`, `PRE_Item`). Undoing the sale opens them again: the
// items active, their records open (a tab's table in use again, a pre-sale's
// card taken again) with their totals. That is refused when an item is no
// longer the paid one of this sale (cancelled, transferred or deleted, its
// record deleted, merged or moved since) or when a closed record's code now
// names another open record.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

struct ItensPagosDaVenda {
    // The records the sale paid items of, ascending.
    QList<qint64> registros;
    // Why the items cannot be opened again, one text each; empty when they
    // can (or the sale paid none).
    QStringList impedimentos;
};

ItensPagosDaVenda LerItensPagosDaVenda(Database& banco, int venda);
// The journal's statements that open them again, each through `linha`.
void ReabrirItensPagos(Database& banco, int venda, const std::function<void(const QString&)>& linha);
