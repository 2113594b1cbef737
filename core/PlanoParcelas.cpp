#include "core/PlanoParcelas.h"

#include <algorithm>

namespace {

// `total` in equal parts in cents; the cents the parts miss (or pass) go to
// the first, so the installments add up to the total exactly.
void repartir(QList<ParcelaPlano>& parcelas, Currency total, Currency parte, Currency ParcelaPlano::*campo)
{
    Currency soma;
    for (ParcelaPlano& p : parcelas) {
        p.*campo = parte;
        soma += parte;
    }
    parcelas[0].*campo += total - soma;
}

void dividir(QList<ParcelaPlano>& parcelas, Currency valor)
{
    const int n = static_cast<int>(parcelas.size());
    const Currency total = EmCentavos(valor);
    repartir(parcelas, total, ParteEmCentavos(total, n), &ParcelaPlano::valor);
    for (ParcelaPlano& p : parcelas)
        p.liquido = p.valor;
}

} // namespace

QDate DiaDoMes(const QDate& base, int meses, int dia)
{
    const QDate mes = QDate(base.year(), base.month(), 1).addMonths(meses);
    return QDate(mes.year(), mes.month(), std::min(dia, mes.daysInMonth()));
}

QDate PrimeiroVencimentoMensal(int dia, const QDate& hoje) { return DiaDoMes(hoje, dia < hoje.day() ? 1 : 0, dia); }

QList<ParcelaPlano> ParcelasPorDias(Currency valor, int parcelas, int partida, int periodo, const QDate& hoje)
{
    QList<ParcelaPlano> r(std::max(parcelas, 1));
    for (int i = 0; i < r.size(); ++i)
        r[i].venc = hoje.addDays(partida + static_cast<qint64>(periodo) * i);
    dividir(r, valor);
    return r;
}

QList<ParcelaPlano> ParcelasMensais(Currency valor, int parcelas, int dia, const QDate& primeiro)
{
    QList<ParcelaPlano> r(std::max(parcelas, 1));
    for (int i = 0; i < r.size(); ++i)
        r[i].venc = DiaDoMes(primeiro, i, dia);
    dividir(r, valor);
    return r;
}

void AplicarJuros(QList<ParcelaPlano>& parcelas, double juro, const QDate& hoje)
{
    if (juro <= 0 || parcelas.isEmpty())
        return;
    const double taxa = juro / 30 / 100;
    Currency valor;
    double extra = 0;
    for (const ParcelaPlano& p : parcelas) {
        valor += p.valor;
        extra += p.valor.toDouble() * taxa * static_cast<double>(hoje.daysTo(p.venc));
    }
    // The interest is worked out in double; the total and each part are put
    // in cents once, from the unrounded figure.
    const double comJuros = valor.toDouble() + extra;
    const int n = static_cast<int>(parcelas.size());
    repartir(parcelas, Centavos(comJuros), Centavos(comJuros / n), &ParcelaPlano::liquido);
    for (ParcelaPlano& p : parcelas)
        p.acrescimo_v = p.liquido - p.valor;
}
