#pragma once
#include <QtGlobal>

#include <vector>

// The shop's sequence counters, columns of the single `sistema` row of the
// shared database. Each call advances its counter and reads it back inside
// one small transaction of its own, so two workstations never receive the
// same number (SQLite: the write transaction is taken up front; PostgreSQL:
// the row lock of the UPDATE). A counter that is NULL or reads 0 after the
// increment restarts at 1. A failure rolls the transaction back and reaches
// the caller; a number taken and then not used is simply lost.

double ProximoMovimento(); // movimento: the posting number of one operation
int ProximoCupom(); // CUPOM_Seq_Numero: recorded sales
int ProximoTicket(); // TICKET_Seq_Numero: production tickets
int ProximoCaixa(); // CAIXA_Seq_Numero: receivable document barcodes
int ProximoContaPagar(); // CP_Seq_Numero: payables
int ProximoCodigoBarras(); // PRODUTOS_Seq_Codigo_Barras: internal product barcodes
int ProximaCompra(); // COMPRA_Seq_Numero: purchases
int ProximoTurno(); // TURNO_Seq_Numero: cash shifts
int ProximoCodigoCliente(); // CLIENTES_Seq_Codigo: client codes
int ProximoLoteFicha(); // LOTE_FICHA_Seq_Numero: client account batches
int ProximaPre(); // PRE_Seq_Numero: tabs, pre-sales, orders, quotes

class Database;

namespace Counters {
// The common step behind every counter, on a given database: take() of one.
qint64 next(Database& banco, const char* column);
// Several counters at once, in one transaction (the caller's when it has one): each advanced
// by its count in one update and all read back by one select. `numbers` gets
// the `count` numbers that follow the column's value, one at a time (from
// NULL the first is 1; one that reaches 0 restarts at 1), and the column ends
// on the last of them (unless there is no `sistema` row: then every number is 1).
struct Take {
    const char* column;
    int count;
    std::vector<qint64> numbers;
};
void take(Database& banco, std::vector<Take>& takes);
// Brings a counter up to `value` when it is below it (one statement), so that a number something outside the database
// already names (a journal left in temp, a sale's mark) is never handed out again.
void atLeast(Database& banco, const char* column, qint64 value);
} // namespace Counters
