#pragma once
// The shop's bills to pay (table `cp`) without a window: the filter of the
// payables screen and its totals, the save and deletion of a title, the
// settlement that pays it in one posting (the cash line of the shift, the
// expense and the paid title under one posting number) and its reversal.
// Every statement binds the operator's values; the filter is the cursor's
// and the totals run over the very same values.
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class DataSet;

// The data module's payables cursor (`cp`), with the kind's text
// `desc_tipo`, the creditor's `cnpj` and the money columns' display.
DataSet& tblcp();

// The kinds of title (`cp.tipo`) in the order of the screen's combos; a
// fifth entry of the filter's combo, "Tudo", stands for every kind.
inline constexpr int kTiposCP = 4;
inline constexpr int kTodosOsTipos = 4;
QString DescricaoTipoCP(int tipo);

// The filter fields of the payables screen as typed.
struct FiltroCP {
    QString credor; // the creditor's code; empty: any
    QDate dti, dtf; // entry date range, both days included
    QDate dtivenc, dtfvenc; // due date range, both days included
    QString grupo, documento, descricao; // prefixes; empty: any
    int tipo = kTodosOsTipos; // 0..3, or kTodosOsTipos
};

// A filter in the cursor's syntax with its bound values.
struct FiltroSQL {
    QString texto;
    QVariantList valores;
};

// Open titles (`pagos` false) or paid ones. A creditor code that is not a
// whole number matches no title; group, document and description match as
// typed prefixes, character for character (a quote or "%" is a character
// like any other).
FiltroSQL MontarFiltroCP(const FiltroCP& filtro, bool pagos);

// The open titles' totals under a filter: overdue (due before today) and to
// fall due (due today or later).
struct TotaisAbertos {
    Currency vencido;
    Currency aVencer;
};
TotaisAbertos TotaisAbertosCP(const FiltroSQL& filtro, const QDate& hoje);
// The same over the rows a cursor lists: overdue when today is after the due date.
TotaisAbertos TotaisAbertosDasLinhas(DataSet& cp, const QDate& hoje);
// The paid titles a cursor lists: nominal (`valor`) and paid (`vlpgto`);
// the charges are paid minus nominal.
struct TotaisPagos {
    Currency nominal;
    Currency pago;
    Currency encargos() const { return pago - nominal; }
};
TotaisPagos TotaisPagosDasLinhas(DataSet& cp);

// One title as the editor saves it.
struct TituloCP {
    int numero = 0; // 0: a new title
    double movimento = 0; // the posting that created it; 0: none yet
    int codigo = 0;
    QString nome;
    QDate data;
    QString descricao;
    QString documento;
    QDate vencimento;
    double valor = 0;
    int tipo = 0;
    QString grupo;
};

enum class ResultadoCP {
    Feito,
    JaQuitado, // paid meanwhile (at another workstation): nothing was written
    JaEstornado, // reversed or paid again meanwhile: nothing was written
    SemMovimento, // a paid title without its settlement's posting number
    NaoEncontrado, // no title of that number
};

// Saves a title, open and without settlement: a new one takes a posting
// number and the next title number; an existing one keeps both (a title
// without a posting number gets one). `titulo` comes back with its numbers.
// A title paid meanwhile is left alone (JaQuitado).
ResultadoCP SalvarTituloCP(TituloCP& titulo);
// Deletes an open title in its own transaction.
ResultadoCP ApagarTituloCP(int numero);

// The settlement: one new posting number M (taken before the transaction),
// then in one transaction the title marked paid (only while it is open), the
// expense "PGTO " + its description and the cash line of kind 7 of the
// shift, all carrying M. NaoEncontrado and JaQuitado write nothing; a
// database error rolls everything back and reaches the caller.
ResultadoCP QuitarTituloCP(int numero, const QString& forma, const QDate& data, double valor);

// The reversal of the settlement whose posting number the caller saw on the
// title: its cash line and its expense deleted and the title open again, in
// one transaction; the payment columns keep their values. A title without
// the posting number (empty or 0) is refused (SemMovimento); one reversed or
// paid again meanwhile is left alone (JaEstornado).
ResultadoCP EstornarTituloCP(int numero, double movimentocaixa);

// The groups in use with the number of titles of each, in group order.
struct GrupoCP {
    QString grupo;
    int qtde = 0;
};
QList<GrupoCP> GruposCP();
