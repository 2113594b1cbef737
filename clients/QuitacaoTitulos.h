#pragma once
// The settlement of receivable titles ("Recebimento de títulos"), without a
// window: the totals as the screen shows them (every figure read back from
// its money text, so the steps work on cents), each title's credit, the
// settlement itself and its receipt. The settlement draws its counters
// first, then closes the titles, writes the cash lines of the shift and the
// new titles of a re-installment in one transaction of the database given,
// with bound values.
#include "core/Money.h"
#include "core/SharedRecords.h"
#include "pos/NeighbourServices.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

class Database;
struct TerminalState;

// The figures the screen shows, each in cents (worked out exactly).
struct TotaisQuitacao {
    Currency bruto; // "Valor bruto R$": the titles' value
    Currency desconto; // "Desconto R$", shown
    Currency encargos; // "Encargos R$", shown
    Currency liquido; // "Líquido R$"
    Currency pago; // "Valor pago R$": the payments' `valor`
    Currency saldo; // "Saldo pagar R$"
    Currency troco; // "Troco R$"
};

// The figure as its money text shows it.
double ValorMostrado(double valor);

TotaisQuitacao TotaisDaQuitacao(const QList<TituloReceber>& titulos, const QList<TPgto>& pagamentos, double p_desconto,
                                double p_encargo);

// What each title is credited: its value less the discount percentage, in
// cents, the leftover cents on the first, so that the credits and the shown
// charges add up to the shown net (the shown gross less the shown discount
// when there are no charges).
QList<Currency> CreditosDosTitulos(const QList<TituloReceber>& titulos, double p_desconto, double p_encargo);

struct QuitacaoTitulos {
    int cliente = 0; // the titles' client: a re-installment's titles are its
    QString nome; // the client's name: the receipt says who paid
    QList<TituloReceber> titulos;
    QList<TPgto> pagamentos;
    double p_desconto = 0;
    double p_encargo = 0;
};

enum class ResultadoQuitacao {
    Feita,
    Vazia, // neither a title nor a payment: nothing ran
    JaQuitados, // a title was closed meanwhile: nothing was written
};

struct QuitacaoFeita {
    ResultadoQuitacao resultado = ResultadoQuitacao::Vazia;
    double movimento = 0;
    QStringList documentos; // of the new titles, in the payments' order
};

// Each title is closed only while it is open (exactly one row each); every
// payment is a "RECEBIMENTO" cash line of its `valor`, the change leaves as
// a "TROCO" line under the cash form, and a payment of `evento` 1 becomes a
// new title "REPARCELAMENTO DE DEBITO" of its `liquido` for `cliente`, due
// on its `vencimento` (today when it has none). A refused statement rolls
// everything back and reaches the caller.
QuitacaoFeita QuitarTitulos(Database& banco, const TerminalState& estado, const QuitacaoTitulos& q);

// The receipt's lines (without the shop's header) for a printer `largura`
// columns wide (`expandida` in expanded print, between the tags given).
struct ImpressoraRecibo {
    int largura = 48;
    int expandida = 24;
    QString ativaExpandido;
    QString desativaExpandido;
};
QStringList LinhasComprovanteQuitacaoTitulos(const QuitacaoTitulos& q, const QDateTime& emissao,
                                             const ImpressoraRecibo& impressora);
