#pragma once
// Cash lines of the workstation's shift (`pdv1`): every amount that enters or
// leaves the till. Types below 3 and 99 are money in (valor_entrada), the
// others money out (valor_saida). The line carries the open shift, today,
// the user of the last authorization as `codigo_operador` and the logged-in
// user as `codigo_func`. Both routines write the daily-log line
// "LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.<cupom> R$ <valor> <forma>"
// at once.
#include "core/JournalLines.h"
#include "core/Money.h"

#include <QString>

#include <vector>

class Database;
struct TerminalState;

// The sale number of a cash line that belongs to no sale: stored as NULL.
constexpr int kSemVenda = -1;

// Writes the line now, in its own transaction (inside the caller's when one
// is open). A database error reaches the caller.
void LancarMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, Currency valor,
                          double movimento);
// The same statement, ended by ";", for the sale's journal; nothing runs.
void LinhaMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, Currency valor, double movimento,
                         QString& sql);
// The same for the shift and users of `estado` (a settlement run for a
// workstation other than the current one's state).
void LinhaMovimentoCaixa(const TerminalState& estado, const QString& forma, int tipo_lancamento, int cupom_numero,
                         Currency valor, double movimento, QString& sql);
// The journal's line as its statement with a '?' for each value (`forma`)
// and the values, in order: texto() is the line above.
struct MovimentoCaixaNoJornal {
    QString forma;
    std::vector<JournalValue> valores;
    QString texto() const { return JournalLines::line(forma, valores); }
};
MovimentoCaixaNoJornal LinhaMovimentoCaixa(const TerminalState& estado, const QString& forma, int tipo_lancamento,
                                           int cupom_numero, Currency valor, double movimento);
// The shop's cash form (the first form of `forma_nfce` 0 and `evento` 0;
// "DINHEIRO" when there is none): change leaves the drawer under it.
QString FormaDinheiro(Database& banco);
