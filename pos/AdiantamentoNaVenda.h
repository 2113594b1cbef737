#pragma once
// An order's advance (`pre2`) among the payments of the sale that charges the
// order. Its money entered the drawer when it was taken (a cash line of type
// 99), so its payment line writes no cash line again: the line carries the
// advance's document, "ADT-" followed by the advance's movement number, in
// `vendanfce1.dup` and, once recorded, in `cupom2.dup`. An advance pays one
// sale: a recorded sale not reversed that names it has used it, and it is
// then neither offered again nor reversed.
#include "core/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// "ADT-<movement number>".
QString DocumentoAdiantamento(double movimento);
// The movement number of an advance's document; none for any other text.
std::optional<double> MovimentoDoAdiantamento(const QString& documento);
// Whether a recorded sale that was not reversed holds the advance's document.
bool AdiantamentoUsado(Database& banco, double movimento);
// Whether the advance is one of the order `pedido`, not reversed and not
// used: what a sale may still count among its payments.
bool AdiantamentoDisponivel(Database& banco, qint64 pedido, double movimento);
// A payment line of the sale as far as its advance goes.
struct PagamentoComDocumento {
    QString documento; // vendanfce1.dup
    QString forma;
    Currency valor;
};

// The advances among the sale's payment lines `linhas` (as read, in their
// order) that are no longer available to the order loaded in it (reversed,
// or used by another sale, meanwhile at another workstation): their forms
// and amounts.
QStringList AdiantamentosIndisponiveis(const QList<PagamentoComDocumento>& linhas);
