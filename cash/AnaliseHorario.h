#pragma once
// "Análise de produtos vendidos - horário": the products report
// (cash/ProdutosPeriodo.h) over the sales of one weekday of a range of
// dates, or of every day, and of one hour of the day, or all day, with the
// report's summaries by group, seller, shift, sale type and package. The
// product, group and seller filters narrow every summary: the sale types
// count the sales that hold such a line, the packages the lines that are
// such. A weekday none of whose dates falls in the range selects nothing.
#include "cash/ProdutosPeriodo.h"

#include <QDate>
#include <QList>

#include <optional>

class Database;

struct FiltroHorario {
    FiltroProdutos produtos; // dates, sale type, client, product, group, seller
    std::optional<int> diaDaSemana; // 1 Monday … 7 Sunday; none: every day
    std::optional<int> hora; // 0 … 23; none: all day
};

// The dates of that weekday (1 Monday … 7 Sunday) from `inicio` to `fim`,
// both included.
QList<QDate> DatasDoDiaDaSemana(const QDate& inicio, const QDate& fim, int diaDaSemana);

// Runs the analysis: `movprod1` of `local` emptied and refilled.
ProdutosPeriodo ProcessarAnaliseHorario(Database& banco, Database& local, const FiltroHorario& f,
                                        const ProgressoProdutos& progresso = {});
