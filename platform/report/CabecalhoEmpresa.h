#pragma once
// The shop's block at the top of a page report, from the texts the report
// read (each report reads and trims the shop's settings its own way).
#include "platform/report/Report.h"

#include <QString>

namespace qvreport {

struct Empresa {
    QString fantasia, razao, endereco, bairro, cidade, uf, telefone, email;
};

// The logo `logo` (110 x 90) and right of it the trade name, the company
// name, "Endereço: …", "Bairro: …   Cidade: …   UF: …" and
// "Telefone(s): …   E-Mail: …"; the last three lines `largura` wide. The rule
// under it is the caller's.
void CabecalhoEmpresa(Band& cab, const Empresa& e, const QString& logo, qreal largura);

} // namespace qvreport
