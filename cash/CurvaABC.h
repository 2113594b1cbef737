#pragma once
// "Estatística de venda": the products sold in a range of dates (reversed
// sales left out) summed into the workstation's `prodabc` with their cost,
// profit and profitability, classified on the ABC curve of their share in
// the net sales value, and, for a shop under the Simples Nacional that asks
// for it, the Simples tax estimated on each product's sales from the rate
// of its NFC-e revenue of the last twelve months. The rows are written in
// one local transaction; every statement binds its values.
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class Database;

// The Simples rate and the share of ICMS, PIS and COFINS in it, in %.
struct AliquotasSimples {
    double simples = 0;
    double icms_pis_cofins = 0;
};

// The rates of a twelve-month revenue (each upper bound inclusive).
AliquotasSimples AliquotasDoFaturamento(Currency faturamento);

// The transmitted NFC-e (neither cancelled nor voided) of the twelve months
// before the month of `hoje`: from its first day − 366 days to its first
// day − 1 day, in cents; none when there are none.
std::optional<Currency> FaturamentoNFCe(Database& banco, const QDate& hoje);

// The class of a row from the share accumulated before it: up to 80 "A",
// up to 95 "B", above "C".
QString ClasseABC(double acumuladoAntes);

struct FiltroCurvaABC {
    QDate inicio;
    QDate fim;
    bool fiscal = false; // "Processar relatório Fiscal"
    QDate hoje; // the revenue's month
};

struct CurvaABC {
    int produtos = 0;
    AliquotasSimples aliquotas; // 0 unless the fiscal option applied
    Currency custo; // the sum of the rows' costs, each in cents
    Currency venda; // the sum of the rows' net sales values, each in cents
    Currency lucro; // venda − custo
    double lucratividade = 0; // lucro / venda × 100; 0 when venda is not positive
};

// Rows done so far, of `total`.
using ProgressoCurvaABC = std::function<void(int feitas, int total)>;

// The curve order of `prodabc`: the largest net sales value first, equal
// values in the order the products were written (by code).
inline constexpr const char* kOrdemCurvaABC = "venda desc,codigo";

// Runs the report: `prodabc` of `local` emptied and refilled.
CurvaABC ProcessarCurvaABC(Database& banco, Database& local, const FiltroCurvaABC& f,
                           const ProgressoCurvaABC& progresso = {});
