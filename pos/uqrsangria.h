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

// The company block the drawer's page receipts start with (a title band):
// "logo.bmp", trade and company names, CNPJ and IE, address, telephone and a
// rule.
void CabecalhoComprovanteCaixa(qvreport::Report& report);

// Shows the receipt when `path.nfce_preview` is on, else prints it.
void ImprimirTqrsangria(bool sangria, const QString& forma, const QString& valor);
