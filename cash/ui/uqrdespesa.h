#pragma once
// The page receipt of an expense, "Comprovante de lançamento de despesa": the
// company header, the expense's texts, form and amount, the printing moment
// and a line to sign.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>

struct ComprovanteDespesa {
    QString descricao;
    QString documento;
    QString grupo;
    QString forma;
    QString valor; // money text
};

class Tqrdespesa {
public:
    explicit Tqrdespesa(const ComprovanteDespesa& despesa);

    qvreport::PageDocument Paginas();

private:
    qvreport::Report report_;
};

// Shows the receipt when `path.nfce_preview` is on, else prints it.
void ImprimirTqrdespesa(const ComprovanteDespesa& despesa);
