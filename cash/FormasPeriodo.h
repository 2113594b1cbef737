#pragma once
// The cash lines of every shift in a range of dates ("Movimento de Formas"
// of the reports screen) by payment form, limited to the checked fiscal
// payment kinds (`formas.forma_nfce`, the form found by its description)
// and the checked cash operations (`pdv1.tipo_lancamento`). Nothing checked
// in a list leaves that condition out; a reversal of a sale of another
// shift (type 8) is never counted. Lines whose form matches no `formas` row
// are not counted.
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

struct OpcaoFormas {
    int codigo;
    const char* titulo; // UTF-8
    bool marcada; // checked when the tab opens
};
// The 21 payment kinds, in code order, and the nine operations, in the
// order of their boxes.
const QList<OpcaoFormas>& TiposPagamentoFormas();
const QList<OpcaoFormas>& OperacoesFormas();

struct FiltroFormas {
    QDate inicio;
    QDate fim;
    QList<int> tipos; // checked payment kinds
    QList<int> operacoes; // checked operations
};

// A form's entries and exits as the database sums them, in cents.
struct MovimentoForma {
    QString forma;
    Currency entrada;
    Currency saida;
    Currency saldo() const { return entrada - saida; }
};

// By form, in the forms' order.
QList<MovimentoForma> ProcessarFormas(Database& banco, const FiltroFormas& f);
