/*
 * Works out when a purchase on account falls due and returns it as text for an SQL statement.
 */
#include "core/AccountDueDate.h"

#include <algorithm>

void PreencherDiasDosMeses(std::array<int, 13>& dias, int ano)
{
    static constexpr int comuns[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int mes = 1; mes <= 12; ++mes)
        dias[mes] = comuns[mes - 1];
    if (ano % 4 == 0)
        dias[2] = 29;
}

QString VencimentoPelosDias(int dia_limite_compra, int dia_vencimento_compra, const QDate& hoje)
{
    if (dia_limite_compra <= 0 || dia_vencimento_compra <= 0)
        return QStringLiteral("null");
    std::array<int, 13> dias{};
    PreencherDiasDosMeses(dias, hoje.year());
    // A year divisible by 4 that the calendar does not make leap (2100) has
    // no February 29.
    const int tamanho = std::min(dias[hoje.month()], hoje.daysInMonth());
    // Without the limit, day 31 in April would make an invalid date; here it becomes 30.
    const QDate fechamento(hoje.year(), hoje.month(), std::min(tamanho, dia_limite_compra));
    QDate vencimento(hoje.year(), hoje.month(), std::min(tamanho, dia_vencimento_compra));
    // With closing day 20 and due day 25, buying on the 20th is due this month, on the 21st next
    // month.
    if (hoje > fechamento || hoje >= vencimento)
        vencimento = vencimento.addMonths(1);
    return QLatin1Char('\'') + vencimento.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}
