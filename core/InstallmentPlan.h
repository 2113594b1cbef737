#pragma once
// Installments (duplicates) of an NF-e from an installment plan.
#include "fiscal/base/DateTime.h"

#include <QList>
#include <QString>

// One installment as the fiscal data module hands it to the NF-e.
struct TParcelas {
    QString numero_duplicata; // "001", "002", ...
    QString numero_nosso; // document (5 figures) + installment (2 figures)
    qvfiscal::TDateTime vencimento_parcela = 0;
    double valor_parcela = 0; // with its share of interest
    QString forma_pgto;
};
using TListaParcelas = QList<TParcelas>;

// One row of the work table tblparcelas that the NF-e editor shows.
struct TLinhaParcela {
    QString dup;
    QString dup_banco;
    qvfiscal::TDateTime venc = 0;
    double valor = 0;
    QString forma;
    double vlnominal = 0; // without interest
};

// An intermediate installment.
struct TVenda_parcelas {
    qvfiscal::TDateTime vencimento = 0;
    double valor = 0;
    QString forma;
    double juros = 0;
};

// Splits the total into `quantidade` installments due today + first days,
// then every `intervalo` days. Each takes total / quantidade (2 decimals,
// ABNT) plus the average of the simple daily interest (monthly rate / 30 per
// day until due); the cents left over go to the first. A quantity of 0 or
// less gives no installment. The rows of the work table come out in `linhas`
// when it is given.
TListaParcelas GeraParcelas(int quantidade, int primeiro, int intervalo, int documento, const QString& forma,
                            double jurosMensal, double total, QList<TLinhaParcela>* linhas = nullptr);
