#include "core/PlanoParcelas.h"

#include "core/AbntRounding.h"

#include <algorithm>

namespace {

// The rest of an equal split goes to the first installment.
void dividir(QList<ParcelaPlano>& parcelas, double valor)
{
    const int n = static_cast<int>(parcelas.size());
    const double parte = ArredondaABNT(valor / n, 2);
    const double resto = ArredondaABNT(valor - n * parte, 2);
    for (ParcelaPlano& p : parcelas)
        p.valor = p.liquido = parte;
    if (resto != 0)
        parcelas[0].valor = parcelas[0].liquido = ArredondaABNT(parte + resto, 2);
}

} // namespace

QDate DiaDoMes(const QDate& base, int meses, int dia)
{
    const QDate mes = QDate(base.year(), base.month(), 1).addMonths(meses);
    return QDate(mes.year(), mes.month(), std::min(dia, mes.daysInMonth()));
}

QDate PrimeiroVencimentoMensal(int dia, const QDate& hoje) { return DiaDoMes(hoje, dia < hoje.day() ? 1 : 0, dia); }

QList<ParcelaPlano> ParcelasPorDias(double valor, int parcelas, int partida, int periodo, const QDate& hoje)
{
    QList<ParcelaPlano> r(std::max(parcelas, 1));
    for (int i = 0; i < r.size(); ++i)
        r[i].venc = hoje.addDays(partida + static_cast<qint64>(periodo) * i);
    dividir(r, valor);
    return r;
}

QList<ParcelaPlano> ParcelasMensais(double valor, int parcelas, int dia, const QDate& primeiro)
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
    double valor = 0, extra = 0;
    for (const ParcelaPlano& p : parcelas) {
        valor += p.valor;
        extra += p.valor * taxa * static_cast<double>(hoje.daysTo(p.venc));
    }
    const int n = static_cast<int>(parcelas.size());
    const double parte = ArredondaABNT((valor + extra) / n, 2);
    const double resto = ArredondaABNT(valor + extra - n * parte, 2);
    for (ParcelaPlano& p : parcelas)
        p.liquido = parte;
    if (resto != 0)
        parcelas[0].liquido = ArredondaABNT(parte + resto, 2);
    for (ParcelaPlano& p : parcelas)
        p.acrescimo_v = ArredondaABNT(p.liquido - p.valor, 2);
}
