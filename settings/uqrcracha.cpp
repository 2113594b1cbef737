/*
 * Builds and previews a sheet of staff badges. ImprimirCrachas reads the users and the shop names,
 * hands them to the report and runs it through the layout engine. The constructor lays out one
 * detail band with fixed items; two callbacks then step through the list and fill that same band
 * for each badge. The callbacks share the current index and point into the report object, which
 * therefore has to stay alive while the layout runs.
 */
#include "settings/uqrcracha.h"

#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/report/Barcodes.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <QFile>

using namespace qvreport;

namespace {

// The barcode drawn by the barcode component, fitted into 203 x 70.
QImage barrasDoCracha(const QString& id)
{
    // A null image is returned unscaled. Fast scaling takes the nearest pixel, so bars stay pure
    // black and white instead of getting grey edges.
    const QImage codigo = ean(id);
    return codigo.isNull() ? codigo : codigo.scaled(203, 70, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

Tqrcracha::Tqrcracha(const QString& fantasia, const QString& razao, QList<Cracha> crachas, const QImage& logo)
    : crachas_(std::move(crachas))
{
    title = QString::fromUtf8("Crachás");
    previewCaption = title;
    paperMm = {210, 297};
    marginTopMm = marginBottomMm = marginLeftMm = marginRightMm = 10;

    // The band is 62 mm high and the frame 58, which leaves a 4 mm gap for cutting. With 10 mm
    // margins an A4 page has 277 mm of height, enough for four whole badges.
    Band& banda = addBand(BandKind::Detail, mmToPx(62), QStringLiteral("cracha"));
    banda.autoGrow = false;
    ReportItem moldura;
    moldura.name = QStringLiteral("moldura");
    moldura.kind = ItemKind::Frame;
    moldura.rect = CaixaMm(0, 0, 86, 58);
    banda.add(moldura);
    ReportItem figura = Figura(QStringLiteral("logo"), CaixaMm(28, 2, 30, 16), QString());
    figura.fit = ImageFit::Stretch;
    figura.image = logo;
    figura.visible = !logo.isNull();
    banda.add(figura);
    banda.add(LinhaCentrada(QStringLiteral("fantasia"), CaixaMm(2, 18.5, 82, 6), 13, true, fantasia));
    banda.add(LinhaCentrada(QStringLiteral("razao"), CaixaMm(2, 24.5, 82, 4.5), 8, false, razao));
    banda.add(LinhaCentrada(QStringLiteral("nome"), CaixaMm(2, 30, 82, 7), 14, true));
    ReportItem barras = Figura(QStringLiteral("barras"), CaixaMm(17.5, 38.5, 51, 17.5), QString());
    barras.fit = ImageFit::Stretch;
    barras.smooth = false;
    barras.vectors = true;
    banda.add(barras);

    // The index is kept for beforePrint, which runs without one. False means there is no such
    // badge, so an empty list has none from the first call.
    onDataRecord = [this](int indice) {
        atual_ = indice;
        return indice < crachas_.size();
    };
    banda.beforePrint = [this](Band& b, bool&) {
        const Cracha& c = crachas_.at(atual_);
        b.item(QStringLiteral("nome")).text = c.nome;
        ReportItem& codigo = b.item(QStringLiteral("barras"));
        // The item is reused from badge to badge. Without this reset, a user whose identifier is
        // empty or rejected would show the previous user's barcode.
        codigo.image = QImage();
        try {
            if (!c.id.isEmpty())
                codigo.image = barrasDoCracha(c.id);
        } catch (const std::exception&) {
            // An identifier that is not an EAN-13 leaves the badge without a code.
        }
        codigo.visible = !codigo.image.isNull();
    };
}

void ImprimirCrachas()
{
    try {
        QList<Cracha> crachas;
        const RowSet r = dm().dbdados.Select(QStringLiteral("select nome,user_senha from usuarios order by codigo"));
        for (const auto& linha : r.rows)
            crachas.append({linha[0].toString(), linha[1].toString().trimmed()});
        SistemaSettings sistema(dm().dbdados);
        const QString arquivo = ProgramFolder::file(QStringLiteral("logo.bmp"));
        // A null logo is passed when the file does not exist, and the constructor then hides the
        // logo item.
        Tqrcracha relatorio(sistema.text(QStringLiteral("fantasia")), sistema.text(QStringLiteral("razao")),
                            std::move(crachas), QFile::exists(arquivo) ? QImage(arquivo) : QImage());
        PrintOptions opcoes;
        opcoes.preview = true;
        showOrPrint(ReportLayout::run(relatorio), opcoes);
    } catch (const std::exception& e) {
        MostraAlerta(QString::fromUtf8(e.what()), 0);
    }
}
