#pragma once
// The printed pre-sale cards (`cartao_prevenda` of the shop's database):
// each card has a number the engine gives and the EAN-13 "571" + the number
// in nine figures + check figure (CodigoInterno), a printed flag set by hand
// and an in-use flag (`aberto`) that the pre-sale identification sets and the
// end of the pre-sale clears. Every change is one transaction of its own.
#include <QList>
#include <QPair>
#include <QString>

// Adds one card: its number is given by the engine and its code is built
// from that number inside the same transaction, so cards added at the same
// moment at two workstations each carry their own number. The new number.
qint64 NovoCartaoPreVenda();
// `quantos` new cards, one transaction each; their numbers.
QList<qint64> NovosCartoesPreVenda(int quantos);
void ApagarCartaoPreVenda(qint64 numero);
void ApagarTodosCartoesPreVenda();
// The printed flag of the card turned over.
void AlternarImpressoCartaoPreVenda(qint64 numero);
// Every card not printed.
void DesmarcarImpressoCartoesPreVenda();

// The card in use (a pre-sale holds it) or free again.
void OcuparCartaoPreVenda(qint64 numero);
void LiberarCartaoPreVenda(qint64 numero);

// The cards to print, each its number and barcode: the card `numero`, or
// every card in table order when `numero` is 0.
QList<QPair<int, QString>> CartoesPreVendaParaImprimir(qint64 numero = 0);
