#pragma once
// "Sintético de Produtos": per product of a range of dates, the quantity
// sold with its gross value, discounts (the line's discount plus its share
// of the sale's rounding, in proportion to the line's value after discount),
// net value, cost, profit and profit percentage, and the period's totals.
// Reversed sales are left out; a sale of a client no longer registered
// counts. Each line's quantity, price, discount and net value are taken as
// the grid shows them (two decimals) and the rounding share at four (ABNT);
// a quantity of 0,00 or less is skipped. The workstation's `rmovprod` is
// written in one local transaction; the dates are bound.
#include <QDate>

#include <functional>

class Database;

struct TotaisSintetico {
    int produtos = 0;
    double bruto = 0; // "Total Bruto R$"
    double descontos = 0; // "Descontos R$"
    double liquido = 0; // "Líquido R$": bruto − descontos
    double custo = 0; // "Custo R$"
    double lucro = 0; // "Lucro R$": liquido − custo
};

// The rounding share of a line: q × (v − d) / the sale's products ×
// its rounding, at 4 decimals (ABNT); 0 when the products are not positive.
double RateioArredondamento(double q, double v, double d, double produtos, double arredondamento);

// Lines done so far, of `total`.
using ProgressoSintetico = std::function<void(int feitas, int total)>;

// Runs the report: `rmovprod` of `local` emptied and refilled.
TotaisSintetico ProcessarSintetico(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoSintetico& progresso = {});
