#pragma once
// "Estoque": for every registered product, the stock that follows from its
// last inventory count (`inventario`, `tipo` 0) plus the purchases entered
// after it, minus the fiscal exits (transmitted NFC-e and sent exit NF-e,
// neither cancelled nor voided) at or after it, plus what came back on entry
// NF-e (returns, `devolucoes`), with the cost and sale value of that stock
// and the moment of the last movement counted (purchases, then NFC-e, then
// NF-e: the last source that counted one gives it). The NFC-e of a reversed
// sale counts no exit: its sale was undone, as the products-sold report
// leaves it out. A product without inventory starts from 01/01/1800
// 00:00:01, replaced at the end by its last movement when it has one, and
// from its opening stock: its own stock taken back through the movements
// counted, so that it ends on the stock the product list shows; its row says
// that figure is no count (`contagem` false).
// Five grouped statements read the shop; the workstation's `estoque` is
// written in one local transaction.
#include <functional>

class Database;

// Products done so far, of `total`.
using ProgressoEstoque = std::function<void(int feitas, int total)>;

// Runs the report: `estoque` of `local` emptied and refilled; the number of
// products.
int ProcessarPosicaoEstoque(Database& banco, Database& local, const ProgressoEstoque& progresso = {});
