#pragma once
// "Rel. p/comprar": per product of a range of dates (optionally of some
// product groups), what was sold (reversed sales left out), transferred and
// bought, the daily averages, the average purchase cost, the last purchase
// read with its supplier, and the quantity to buy for a number of days
// ahead (the days × the daily sale; the stock is not deducted). Every
// running value is added to what the grid shows of it (two decimals), so
// it is rounded at every step. The workstation's `comprar` is written in
// one local transaction; the dates and groups are bound.
#include <QDate>
#include <QStringList>

#include <functional>

class Database;

struct FiltroSugestao {
    QDate inicio;
    QDate fim;
    QStringList grupos; // `produtos.linha`, each line as typed; none: every group
    int dias = 0; // "Compras para" N "dias"
    QDate hoje; // the last purchase's date when its line has none
};

// Lines done so far, of `total`.
using ProgressoSugestao = std::function<void(int feitas, int total)>;

// Runs the report: `comprar` of `local` emptied and refilled; the number
// of products listed.
int ProcessarSugestaoCompra(Database& banco, Database& local, const FiltroSugestao& f,
                            const ProgressoSugestao& progresso = {});

// "Adicionar": `grupo` compared, both sides trimmed and case-sensitive, with
// every line of the list.
bool GrupoJaAdicionado(const QStringList& lista, const QString& grupo);
