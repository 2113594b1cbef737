#pragma once
// The expenses the reports screen shows (`despesas`): those of a shift with
// their total and groups, and those of a range of dates with their total,
// groups and days; and the deletion of one expense with its own cash line.
#include "cash/ReceitasPeriodo.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

// The amounts are the expenses as the database sums them, in cents.
struct GrupoDespesas {
    QString grupo; // empty for expenses without a group
    Currency total;
};

struct DiaDespesas {
    QDate data;
    QString dia_da_semana; // "Domingo" .. "Sábado"
    Currency total;
};

struct ResumoDespesas {
    std::optional<Currency> total; // none for a shift without expenses
    QList<GrupoDespesas> grupos; // by group
    QList<DiaDespesas> dias; // by day (periods only)
};

// The rows of a shift's / a period's expenses (both dates included).
CondicaoSql CondicaoDespesasTurno(int turno);
CondicaoSql CondicaoDespesasPeriodo(const QDate& inicio, const QDate& fim);

ResumoDespesas DespesasDoTurno(Database& banco, int turno);
// The total is 0 for a period without expenses.
ResumoDespesas DespesasDoPeriodo(Database& banco, const QDate& inicio, const QDate& fim);

// Deletes the expense `numero` and its cash line (the `pdv1` row of type 5
// with the expense's positive movement number) in one transaction; false
// when there is no such expense.
bool ApagarDespesa(Database& banco, int numero);
