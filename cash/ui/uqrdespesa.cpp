/*
 * Lays out an A4 receipt for one cash drawer expense and sends it to the preview or the printer.
 * The constructor fills the report with a header, a summary band and a footer, Paginas turns it
 * into pages, and ImprimirTqrdespesa runs the two in that order and picks the output. The amount
 * arrives as finished text, so only the dates are formatted here.
 */
#include "cash/ui/uqrdespesa.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"
#include "pos/uqrsangria.h"

using qvreport::Band;
using qvreport::BandKind;
using qvreport::kLarguraA4;
using qvreport::ReportItem;
using qvreport::Texto;
using qvreport::Traco;

Tqrdespesa::Tqrdespesa(const ComprovanteDespesa& despesa)
{
    report_.title = QStringLiteral("Comprovante de lançamento de despesa");
    report_.previewCaption = report_.title;
    report_.marginTopMm = report_.marginBottomMm = report_.marginLeftMm = report_.marginRightMm = 10;
    CabecalhoComprovanteCaixa(report_);

    // The band is 300 high and the rows use nearly all of it: six rows from 60 in steps of 28
    // leave `y` at 228, the signature line goes to 278 and its label spans 282 to 298. Another row
    // needs a higher band.
    Band& corpo = report_.addBand(BandKind::Summary, 300, QStringLiteral("comprovante"));
    corpo.add(Texto(QStringLiteral("titulo"), {0, 10, kLarguraA4, 24},
                    QStringLiteral("COMPROVANTE DE LANÇAMENTO DE DESPESA"), 18, true, Qt::AlignHCenter | Qt::AlignTop));
    // The moment of printing, not the expense's.
    const QDateTime agora = Clock::now();
    const struct {
        const char* rotulo;
        const char* nome;
        QString texto;
    } linhas[] = {
        {"Descrição do lançamento :", "qrdescricao", despesa.descricao},
        {"Documento Nr.:", "qrdocumento", despesa.documento},
        {"Grupo de Despesas :", "qrgrupo", despesa.grupo},
        {"Data.:", "qrdata", DataHoraImpressa(agora)},
        {"Forma / Moeda :", "qrforma", despesa.forma},
        {"Valor R$", "qrvalor", despesa.valor},
    };
    qreal y = 60;
    for (const auto& l : linhas) {
        // `mid(2)` drops the `qr` prefix, so `qrvalor` gets a label item called `lbvalor`; each
        // name in the table needs that two-letter prefix.
        corpo.add(Texto(QStringLiteral("lb") + QString::fromLatin1(l.nome).mid(2), {0, y, 230, 18},
                        QString::fromUtf8(l.rotulo), 13, true));
        corpo.add(Texto(QString::fromLatin1(l.nome), {230, y, kLarguraA4 - 230, 18}, l.texto, 13, false));
        y += 28;
    }
    ReportItem assinatura = Traco(y + 50, 318);
    assinatura.line.translate(200, 0);
    corpo.add(assinatura);
    corpo.add(Texto(QStringLiteral("assinatura"), {200, y + 54, 318, 16}, QStringLiteral("Assinatura"), 11, false,
                    Qt::AlignHCenter | Qt::AlignTop));

    Band& rodape = report_.addBand(BandKind::PageFooter, 24, QStringLiteral("rodape"));
    rodape.add(Traco(2));
    rodape.add(Texto(QStringLiteral("emissao"), {0, 6, 300, 14},
                     QStringLiteral("Emitido em : ") + agora.toString(QStringLiteral("dd/MM/yyyy")), 10, false));
    rodape.add(Texto(QStringLiteral("pagina"), {kLarguraA4 - 150, 6, 150, 14}, QString(), 10, false,
                     Qt::AlignRight | Qt::AlignTop));
    // The page number is known only while the pages are being laid out, so this hook fills the
    // empty item then. It keeps `this`, so the object must stay in place until Paginas has run.
    rodape.beforePrint = [this](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página.: ") + QString::number(report_.pageNumber());
    };
}

qvreport::PageDocument Tqrdespesa::Paginas() { return qvreport::ReportLayout::run(report_); }

void ImprimirTqrdespesa(const ComprovanteDespesa& despesa)
{
    Tqrdespesa relatorio(despesa);
    qvreport::PrintOptions opcoes;
    opcoes.preview = PathSettings(dm().dblocal).get(PathField::nfce_preview);
    qvreport::showOrPrint(relatorio.Paginas(), opcoes);
}
