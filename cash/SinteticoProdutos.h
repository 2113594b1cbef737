#pragma once
// "Sintético de Produtos": per product of a range of dates, the quantity
// sold with its gross value, discounts (the line's discount plus its share
// of the sale's rounding, cash/LinhaVendida.h), net value, cost, profit and
// profit percentage, and the period's totals. Reversed sales are left out; a
// sale of a client no longer registered counts. Quantities are summed as
// sold (three decimals: a quantity of 0,000 or less is skipped) and each
// row's values are put in cents once; the totals are the rows' sums, and
// the net values are those of "Estatística de venda". The workstation's
// `rmovprod` is written in one local transaction; the dates are bound.
#include "core/Money.h"

#include <QDate>

#include <functional>

class Database;

struct TotaisSintetico {
    int produtos = 0;
    Currency bruto; // "Total Bruto R$"
    Currency descontos; // "Descontos R$"
    Currency liquido; // "Líquido R$": bruto − descontos
    Currency custo; // "Custo R$"
    Currency lucro; // "Lucro R$": liquido − custo
};

// Lines done so far, of `total`.
using ProgressoSintetico = std::function<void(int feitas, int total)>;

// Runs the report: `rmovprod` of `local` emptied and refilled.
TotaisSintetico ProcessarSintetico(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoSintetico& progresso = {});
