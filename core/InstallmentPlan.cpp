/*
 * The first pass dates each installment and adds up its interest; the second writes the rows, once
 * the average interest is known. The rounding difference is then settled on the first row, before
 * both outputs are copied from the rows.
 */
#include "core/InstallmentPlan.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/TextRoutines.h"
#include "fiscal/base/Currency.h"

using qvfiscal::Currency;

namespace {

// Amounts to 2 decimals by the money text's rule.
Currency money(double v) { return Currency::fromDouble(ArredondaABNT(v, 2)); }

} // namespace

TListaParcelas GeraParcelas(int quantidade, int primeiro, int intervalo, int documento, const QString& forma,
                            double jurosMensal, double total, QList<TLinhaParcela>* linhas)
{
    if (linhas)
        linhas->clear();
    // Comes before the division by the quantity and the use of rows[0], which both need at least
    // one installment.
    if (quantidade <= 0)
        return {};

    const Currency parcela = money(total / quantidade);
    const qvfiscal::TDateTime today = Clock::todayModel();
    QList<TVenda_parcelas> work;
    double totalJuros = 0;
    for (int i = 1; i <= quantidade; ++i) {
        // With primeiro 30 and intervalo 30, the third falls due after 30 + 2 * 30 = 90 days.
        const int dias = primeiro + (i - 1) * intervalo;
        TVenda_parcelas p;
        p.vencimento = today + dias;
        p.valor = parcela.toDouble();
        p.forma = forma;
        p.juros = dias * (jurosMensal / 100.0 * parcela.toDouble() / 30.0);
        totalJuros += p.juros;
        work << p;
    }
    const Currency mediaJuros = money(totalJuros / quantidade);
    // Rounded once, while soma adds rounded shares, so they can differ either way: without
    // interest, 100.00 in 3 sums to 99.99 and the first becomes 33.34; 200.00 in 3 sums to 200.01
    // and it becomes 66.66.
    const Currency totalFinal = money(total + totalJuros);

    QList<TLinhaParcela> rows;
    Currency soma;
    for (int i = 0; i < work.size(); ++i) {
        TLinhaParcela row;
        row.dup = ZerosAEsquerda(i + 1, 3);
        row.dup_banco = ZerosAEsquerda(documento, 5) + ZerosAEsquerda(i + 1, 2);
        row.venc = work[i].vencimento;
        row.valor = (parcela + mediaJuros).toDouble();
        row.forma = forma;
        row.vlnominal = parcela.toDouble();
        soma += parcela + mediaJuros;
        rows << row;
    }
    // The cents left over by the division go to the first installment.
    if (soma != totalFinal)
        rows[0].valor = (Currency::fromDouble(rows[0].valor) + (totalFinal - soma)).toDouble();

    TListaParcelas result;
    for (const TLinhaParcela& row : rows)
        result << TParcelas{row.dup, row.dup_banco, row.venc, row.valor, row.forma};
    if (linhas)
        *linhas = rows;
    return result;
}
