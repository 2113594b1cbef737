/*
 * Builds the page-sized receipt for money taken out of or put into the cash drawer and sends it to
 * the screen or the printer. The constructor fills one report with a title band for the company
 * and a summary band for the operation, Paginas lays that report out into pages, and
 * ImprimirTqrsangria runs both and passes the pages on. Payment form and amount arrive as finished
 * text and are placed unchanged, so no cash record is read or written here.
 */
#include "pos/uqrsangria.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

using qvreport::Band;
using qvreport::BandKind;
using qvreport::Figura;
using qvreport::kLarguraA4;
using qvreport::ReportItem;
using qvreport::Texto;
using qvreport::Traco;

// The logo box takes the left 110 units; the texts start at 120 and are 598 wide, so they end at
// 718, the same right edge as the payment form value in the body (200 + 518). Keep both ends in
// step when moving a column.
void CabecalhoComprovanteCaixa(qvreport::Report& report)
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)); };
    Band& cab = report.addBand(BandKind::Title, 120, QStringLiteral("cabecalho"));
    cab.add(Figura(QStringLiteral("logotipo"), {0, 0, 110, 90}, ProgramFolder::file(QStringLiteral("logo.bmp"))));
    cab.add(Texto(QStringLiteral("fantasia"), {120, 0, 598, 20}, campo("fantasia"), 16, true));
    cab.add(Texto(QStringLiteral("razao"), {120, 22, 598, 14}, campo("razao"), 11, false));
    cab.add(Texto(QStringLiteral("cnpj"), {120, 38, 598, 14},
                  QStringLiteral("CNPJ: ") + campo("cnpj") + QStringLiteral("   IE: ") + campo("ie"), 11, false));
    cab.add(Texto(QStringLiteral("endereco"), {120, 54, 598, 14},
                  campo("endereco") + QStringLiteral(", ") + campo("nro") + QStringLiteral(" - ") + campo("bairro")
                      + QStringLiteral(" - ") + campo("cidade") + QStringLiteral("/") + campo("uf"),
                  11, false));
    cab.add(Texto(QStringLiteral("telefone"), {120, 70, 598, 14}, QStringLiteral("Telefone: ") + campo("telefone"), 11,
                  false));
    cab.add(Traco(100));
}

Tqrsangria::Tqrsangria(bool sangria, const QString& qrforma, const QString& qrvalor)
{
    report_.title = sangria ? QStringLiteral("Comprovante de sangria") : QStringLiteral("Comprovante de suprimento");
    report_.previewCaption = report_.title;
    report_.marginTopMm = report_.marginBottomMm = report_.marginLeftMm = report_.marginRightMm = 10;
    CabecalhoComprovanteCaixa(report_);

    Band& corpo = report_.addBand(BandKind::Summary, 260, QStringLiteral("comprovante"));
    corpo.add(Texto(QStringLiteral("titulo"), {0, 10, kLarguraA4, 24},
                    sangria ? QStringLiteral("COMPROVANTE DE SANGRIA DE CAIXA")
                            : QStringLiteral("COMPROVANTE DE SUPRIMENTO DE CAIXA"),
                    20, true, Qt::AlignHCenter | Qt::AlignTop));
    // The date text is taken while the receipt is being built; the caller passes no posting time.
    corpo.add(
        Texto(QStringLiteral("data"), {0, 60, kLarguraA4, 18}, QStringLiteral("Data.: ") + AgoraImpresso(), 14, false));
    corpo.add(Texto(QStringLiteral("lbforma"), {0, 90, 200, 18}, QStringLiteral("Forma de pagamento:"), 14, true));
    corpo.add(Texto(QStringLiteral("qrforma"), {200, 90, 518, 18}, qrforma, 14, false));
    corpo.add(Texto(QStringLiteral("lbvalor"), {0, 120, 200, 18}, QStringLiteral("Valor R$:"), 14, true));
    corpo.add(Texto(QStringLiteral("qrvalor"), {200, 120, 200, 18}, qrvalor, 14, true));
    // The rule is shifted 200 to the right so that it starts at the left edge of the centred
    // caption added next, which sits 4 units below it.
    ReportItem assinatura = Traco(220, 318);
    assinatura.line.translate(200, 0);
    corpo.add(assinatura);
    corpo.add(Texto(QStringLiteral("assinatura"), {200, 224, 318, 16}, QStringLiteral("Assinatura"), 11, false,
                    Qt::AlignHCenter | Qt::AlignTop));
}

qvreport::PageDocument Tqrsangria::Paginas() { return qvreport::ReportLayout::run(report_); }

void ImprimirTqrsangria(bool sangria, const QString& forma, const QString& valor)
{
    Tqrsangria relatorio(sangria, forma, valor);
    qvreport::PrintOptions opcoes;
    // The preview choice is read from `dblocal`, whereas the company data of the header comes from
    // `dbdados`.
    opcoes.preview = PathSettings(dm().dblocal).get(PathField::nfce_preview);
    qvreport::showOrPrint(relatorio.Paginas(), opcoes);
}
