#pragma once
// The page receipt of a withdrawal or a supply ("COMPROVANTE DE SANGRIA DE
// CAIXA" / "COMPROVANTE DE SUPRIMENTO DE CAIXA"): the company header, the
// payment form and the amount, and a line to sign.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>

class Tqrsangria {
public:
    // `qrvalor` is the amount as money text.
    Tqrsangria(bool sangria, const QString& qrforma, const QString& qrvalor);

    qvreport::PageDocument Paginas();

private:
    qvreport::Report report_;
};

// Shows the receipt when `path.nfce_preview` is on, else prints it.
void ImprimirTqrsangria(bool sangria, const QString& forma, const QString& valor);
