#pragma once
// Cash lines of the workstation's shift (`pdv1`): every amount that enters or
// leaves the till. Types below 3 and 99 are money in (valor_entrada), the
// others money out (valor_saida). The line carries the open shift, today,
// the user of the last authorization as `codigo_operador` and the logged-in
// user as `codigo_func`. Both routines write the daily-log line
// "LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.<cupom> R$ <valor> <forma>"
// at once.
#include <QString>

// Writes the line now, in its own transaction (inside the caller's when one
// is open). A database error reaches the caller.
void LancarMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, double valor, double movimento);
// The same statement, ended by ";", for the sale's journal; nothing runs.
void LinhaMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, double valor, double movimento,
                         QString& sql);
