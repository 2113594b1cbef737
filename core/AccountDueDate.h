#pragma once
// The due date of a purchase on a client's account, from the client's
// closing day and due day of the month.
#include <QDate>
#include <QString>

#include <array>

// Entries 1 to 12: the lengths of the months of `ano`, February 29 when the
// year is divisible by 4 (entry 0 is left as it is).
void PreencherDiasDosMeses(std::array<int, 13>& dias, int ano);

// The due date of a purchase made on `hoje`: the due day of this month,
// moved one calendar month on when today is past the closing day or on or
// past the due day (days beyond a month's end are its last day). As
// "'yyyy-mm-dd'" ready for a statement; the word null when either day is 0.
QString VencimentoPelosDias(int dia_limite_compra, int dia_vencimento_compra, const QDate& hoje);
