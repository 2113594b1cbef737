#pragma once
// Money received on a client's account ("Pagamento de convênio"), without a
// window: a partial payment that lowers the account as a whole, and the
// settlement that closes the account screen's selection in one batch. Each
// draws its counters first, then writes its ledger rows and the shift's
// cash lines in one transaction of the database given, with bound values;
// a refused statement rolls everything back and reaches the caller.
#include "clients/FichaFinanceira.h"

#include <QDate>
#include <QString>

class Database;
struct TerminalState;

// The figures as the screen took them; they are taken in cents once, here.
struct PagamentoConta {
    int codigo = 0;
    QString forma; // the payment form's description
    double valor = 0; // the amount tendered
    double devido = 0; // what the account owed when the screen opened
    QDate vencimento; // due date of a partial payment (null: none)
};

// What a settlement does with an amount below the debt.
enum class SaldoQuitacao {
    Lancar, // posts the rest as a new open debit, due on the next purchase's due date
    Perdoar, // forgives it as a closed credit
};

struct RecebimentoConta {
    bool feito = false; // false: the account changed meanwhile, nothing was written
    double movimento = 0;
    int lote = 0;
};

// The partial payment: one open credit of type 4 "PAGAMENTO PARCIAL" and the
// cash line "RECEBIMENTO" of the amount, under one new movement.
RecebimentoConta AbaterConta(Database& banco, const TerminalState& estado, const PagamentoConta& p);

// The settlement of the selection `selecao` (" and codigo=?" added): the
// selection's open rows are read again under the client's lock and must
// still net `devido`, else nothing is written (feito false). Then they are
// closed with a new batch, the closed credit "QUITAÇÃO DO CONVÊNIO" of the
// amount (of the debt when the amount is above it), the rest of a shortfall
// as `saldo` says, the cash line of the amount tendered and a "TROCO" exit
// of the change under the cash form.
RecebimentoConta QuitarConta(Database& banco, const TerminalState& estado, const PagamentoConta& p,
                             const CondicaoFicha& selecao, SaldoQuitacao saldo);

// The amount in cents that the selection's open rows of the client net now.
Currency DevidoNaSelecao(Database& banco, int codigo, const CondicaoFicha& selecao);

// The receipts, without the shop's header (printed with it): the partial
// payment and the settlement, at the 48 columns of the roll.
QStringList LinhasComprovanteAbatimento(int codigo, const QString& nome, const QString& forma, double valor,
                                        const QDateTime& momento);
QStringList LinhasComprovanteQuitacaoConta(int codigo, const QString& nome, const QString& forma, double valor,
                                           double devido, const QDateTime& momento);
