/*
 * Places the shop's logo and five lines of text in the caller's band at fixed coordinates, the
 * texts starting 10 units right of the logo.
 */
#include "platform/report/CabecalhoEmpresa.h"

#include "platform/report/ReportItems.h"

namespace qvreport {

void CabecalhoEmpresa(Band& cab, const Empresa& e, const QString& logo, qreal largura)
{
    cab.add(Figura(QStringLiteral("logo"), {0, 0, 110, 90}, logo));
    cab.add(Texto(QStringLiteral("fantasia"), {120, 0, 480, 18}, e.fantasia, 15, true));
    cab.add(Texto(QStringLiteral("razao"), {120, 20, 480, 14}, e.razao));
    // From here lines start 15 apart and are 14 high; the last ends at 65 + 14 = 79, above the
    // logo's bottom at 90.
    cab.add(Texto(QStringLiteral("endereco"), {120, 35, largura, 14}, QStringLiteral("Endereço: ") + e.endereco));
    cab.add(Texto(QStringLiteral("bairro"), {120, 50, largura, 14},
                  QStringLiteral("Bairro: ") + e.bairro + QStringLiteral("   Cidade: ") + e.cidade
                      + QStringLiteral("   UF: ") + e.uf));
    cab.add(Texto(QStringLiteral("telefone"), {120, 65, largura, 14},
                  QStringLiteral("Telefone(s): ") + e.telefone + QStringLiteral("   E-Mail: ") + e.email));
}

} // namespace qvreport
