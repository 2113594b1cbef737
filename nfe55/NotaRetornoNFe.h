#pragma once
// The return note for goods sent out for sale outside the shop: per
// product, over a period, what left under the exit CFOPs minus what was
// sold (NF-e under the sale CFOPs and every NFC-e), listed in the in-memory
// `tblretorno`; the positive differences become unsent NF-e documents made
// from an operation model, at most 500 list rows each.
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class DataSet;

// tblretorno: `codigo`, `ref`, `descricao`, `un`, `barra`, `qtde` (the
// difference) and `venda` (the unit price of the first document item that
// put the product on the list); it lives while the program runs.
DataSet& TabelaRetornoNFe();

// A CFOP typed for either list: with blanks removed, four figures whose
// first is 1, 2, 5 or 6.
bool CfopDeRetornoValido(const QString& texto);

// The list rebuilt from nothing for the period (dates compared as dates):
// the authorized, not cancelled, not voided NF-e items whose `cfop_completa`
// is one of `saidas` add to their product's quantity, those under one of
// `vendas` subtract from it; every authorized NFC-e item of the period
// subtracts. Only products that exist and are not deleted enter the list.
void ProcessarRetornoNFe(const QDate& inicio, const QDate& fim, const QStringList& saidas, const QStringList& vendas);

// The documents of the list's positive differences from the operation model
// `modelo` (NotasDoModelo: the shop as recipient when the model names none,
// a further document every 500 list rows, skipped ones counted, each item
// in a transaction of its own, each document totalled); an item's
// `VL_PROD` is its value at cents, `TOTAL_Vl_Prod` at three decimals. The
// documents made, in order; none when the model does not exist.
std::vector<int> EmitirNotasRetornoNFe(int modelo);
