#pragma once
// The shop's purchases (`compra`, its items `compra1` and installments
// `compra2`) without a window: posting and reversal, each in one transaction
// claimed by the header's status so that a second workstation finds the work
// done; deletion; the installments typed by hand; the price rules of the
// margin dialog and the item editor's arithmetic; the express entry that
// posts one item at a time; and the price typed on a purchase item.
// Every statement binds its values; counters are taken before a transaction
// opens.
#include "core/Money.h"

#include <QDate>
#include <QString>

class DataSet;

// The data module's purchase cursors: headers with the supplier's columns,
// items (detail of the current header) with the product's columns and the
// computed totals and margin, installments (detail of the current header).
DataSet& tblcompra();
DataSet& tblcompra1();
DataSet& tblcompra2();

// The margin of a price over a cost in percent; 0 when the cost is not above 0.
double MargemSobreCusto(double custo, double venda);
// The price of a cost raised by a margin in percent.
inline double PrecoPelaMargem(double custo, double margem) { return custo + custo * margem / 100; }

// No item of the purchase lacks a product (code Null or 0).
bool CompraAssociada(int numero);
// Some item has no cost or no price (0 or Null).
bool CompraComItensSemValores(int numero);

enum class ResultadoCompra {
    Feito,
    FaltaAssociar, // an item has no product: nothing moved
    JaLancada, // not open any more (posted elsewhere): nothing moved
    JaEstornada, // not posted any more (reversed elsewhere): nothing moved
    Expressa, // an express purchase is never reversed
    ParcelasQuitadas, // a payable of the purchase is settled: nothing moved
    NaoEncontrada,
};
// The operator's text for a refusal; empty for Feito.
QString MensagemCompra(ResultadoCompra r);

// Posting (estornar false): the header goes from open to posted dated today,
// every item not yet in stock enters it once (a package moves its contents)
// and every item is stamped with the entry date, time and the stock after
// it; a cost above 0 becomes the product's cost and the cost of every
// package made of it, a price above 0 its price; every installment becomes an open payable. Reversal (estornar
// true): the header goes back to open, the stock leaves, the items lose
// their entry stamps and the payables written by the posting are deleted;
// costs and prices stay. Either is one transaction: a failure anywhere
// leaves everything as it was, and a database error reaches the caller.
ResultadoCompra LancarCompra(int numero, bool estornar);

// Deletes an open purchase with its items and installments in one
// transaction (the stored XML stays in the archive). JaLancada when it is
// posted meanwhile.
ResultadoCompra ApagarCompra(int numero);

// An installment as the installments screen saves it.
struct ParcelaCompra {
    QString dup;
    QDate venc;
    Currency valor;
    bool valida() const { return !dup.isEmpty() && venc.isValid() && valor > Currency(); }
};
// Saves the installment into the current row of `compra2` (novo false) or a
// new one, in one transaction. An installment without movement numbers is
// stamped like an imported one: the purchase's movement and a movement of
// its own (taken before the transaction), so the reversal finds its payable.
// False (nothing written) when the installment is not valid.
bool GravarParcelaCompra(DataSet& compra2, int numero, bool novo, const ParcelaCompra& parcela);
// Deletes the current installment of `compra2` in one transaction.
void ApagarParcelaCompra(DataSet& compra2);

// The rules of the margin dialog, in the order of its choices.
enum class RegraMargem {
    FixaParaTodos,
    CadastroSoComPreco, // products with a price keep their margin; those without stay
    CadastroOuFixa, // products with a price keep their margin; the others take the fixed one
    FixaSoSemPreco, // only products without a price, with the fixed margin
};
// Sets the price of every item with a product by the rule, with the fixed
// margin `margem` (not below 0); the product's margin is that of its price
// over its registered cost, and a product whose registered cost is not above
// 0 has none: it is skipped by CadastroSoComPreco and takes the fixed margin
// under CadastroOuFixa. The number of items changed.
int AjustarPrecosCompra(int numero, RegraMargem regra, double margem);

// The item editor's arithmetic. The charges are those of the whole item
// (freight, insurance, ST, IPI and other expenses less the discount); the
// stock quantity is what enters stock for the commercial quantity bought.
struct ValoresItemCompra {
    double qCom = 0;
    double vUnCom = 0;
    double vFrete = 0, vSeg = 0, vICMSST = 0, vIPI = 0, vOutro = 0, vDesc = 0;
    double encargos() const { return vFrete + vSeg + vICMSST + vIPI + vOutro - vDesc; }
    // The commercial unit's final cost: its price plus its share of the charges.
    double custoComercialFinal() const { return vUnCom + encargos() / qCom; }
    // The whole item's value spread over the stock quantity.
    double custoUnitario(double qtdeEstoque) const { return (vUnCom * qCom + encargos()) / qtdeEstoque; }
};
// Writes the item's stock quantity, cost and price in one transaction.
void GravarItemCompra(int numero, int item, double qtde, double custo, double venda);
// The price of the price panel and of the item editor's labels: a new
// product price (and cost) in one transaction.
void GravarCustoPrecoProduto(int produto, double custo, double venda);
// The price panel: a price not above the item's cost is refused (false).
bool GravarPrecoProduto(int produto, double venda, double custoItem);

// ---- Express entry ----

// The express purchase of a supplier's document; 0 when none. A purchase
// imported from the supplier's note under the same number is not one: the
// express entry then makes a purchase of its own.
int CompraDoDocumento(int fornecedor, const QString& documento);

// The line of the product's most recent posted purchase.
struct UltimaCompra {
    double custo = 0;
    QDate data;
    bool existe = false;
};
UltimaCompra UltimaCompraDoProduto(int produto);

struct TotaisCompraExpressa {
    Currency custo;
    Currency venda;
    Currency lucro() const { return venda - custo; }
};
// The purchase's cost and sale totals; the cost total becomes its
// `ICMS_VlNF`, in one transaction, as the database sums it (quantity times
// unit cost, unrounded: see core/README.md "Money").
TotaisCompraExpressa TotalizarCompraExpressa(int numero);

struct ItemExpresso {
    int fornecedor = 0;
    QString documento;
    int produto = 0;
    double qtde = 0;
    double custo = 0;
    double venda = 0;
    int vendedor = 0; // the terminal's seller
};
// Posts one express item: the purchase of the supplier's document is
// created posted when missing (and the supplier as "NAO DEFINIDO - ALTERAR"
// when no client has its code), the item is written posted and the stock,
// cost and price of the product move, all in one transaction. A package
// raises its contents' stock and takes the cost and price itself; packages
// made of the product take the new cost; the purchase's total follows its
// items. The purchase's number; 0 when the product is gone (nothing written).
int LancarItemExpresso(const ItemExpresso& item);
// Undoes an express item: its stock leaves and the row is deleted in one
// transaction (the purchase's total with them); the product keeps its cost
// and price. False when the item was already gone or is not an item of an
// express purchase (nothing changes).
bool ApagarItemExpresso(int numero, int item);
