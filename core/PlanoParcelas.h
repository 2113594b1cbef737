#pragma once
// The schedule of an installment plan: due dates by days or by month, the
// equal split of the amount and simple interest. Pure date and money rules;
// the payment screen writes them into its grid.
#include "core/Money.h"

#include <QDate>
#include <QList>

struct ParcelaPlano {
    QDate venc;
    Currency valor; // before interest
    Currency acrescimo_v;
    Currency liquido; // with interest
};

// Day plans: the first due `partida` days after `hoje`, then every `periodo`
// days; `valor` split in `parcelas` (the rest on the first).
QList<ParcelaPlano> ParcelasPorDias(Currency valor, int parcelas, int partida, int periodo, const QDate& hoje);
// Monthly plans from the first due date on, always on `dia` (the month's
// last day when it is shorter).
QList<ParcelaPlano> ParcelasMensais(Currency valor, int parcelas, int dia, const QDate& primeiro);
// The first due date of a monthly plan on `dia` (1 to 31): this month, or
// the next when the day has passed.
QDate PrimeiroVencimentoMensal(int dia, const QDate& hoje);
// The date `dia` of the month `meses` after `base`'s month, on the month's
// last day when it is shorter.
QDate DiaDoMes(const QDate& base, int meses, int dia);
// Simple interest of `juro` % a month (daily rate juro / 30 / 100) over the
// days to each due date, spread equally (the rest on the first); the
// installments with interest add up to the total with interest in cents.
void AplicarJuros(QList<ParcelaPlano>& parcelas, double juro, const QDate& hoje);
