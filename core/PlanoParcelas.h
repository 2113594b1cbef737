#pragma once
// The schedule of an installment plan: due dates by days or by month, the
// equal split of the amount and simple interest. Pure date and money rules;
// the payment screen writes them into its grid.
#include <QDate>
#include <QList>

struct ParcelaPlano {
    QDate venc;
    double valor = 0; // before interest
    double acrescimo_v = 0;
    double liquido = 0; // with interest
};

// Day plans: the first due `partida` days after `hoje`, then every `periodo`
// days; `valor` split in `parcelas` (the rest on the first).
QList<ParcelaPlano> ParcelasPorDias(double valor, int parcelas, int partida, int periodo, const QDate& hoje);
// Monthly plans from the first due date on, always on `dia` (the month's
// last day when it is shorter).
QList<ParcelaPlano> ParcelasMensais(double valor, int parcelas, int dia, const QDate& primeiro);
// The first due date of a monthly plan on `dia` (1 to 31): this month, or
// the next when the day has passed.
QDate PrimeiroVencimentoMensal(int dia, const QDate& hoje);
// The date `dia` of the month `meses` after `base`'s month, on the month's
// last day when it is shorter.
QDate DiaDoMes(const QDate& base, int meses, int dia);
// Simple interest of `juro` % a month (daily rate juro / 30 / 100) over the
// days to each due date, spread equally (the rest on the first).
void AplicarJuros(QList<ParcelaPlano>& parcelas, double juro, const QDate& hoje);
