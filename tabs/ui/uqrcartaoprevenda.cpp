/*
 * Lays out and previews numbered cards, one Detail band per card, from a list of number and
 * barcode pairs. The constructor places the items once, and the band is then reused for every
 * card: the report's record callback stores the index in atual_, and the band's callback reads
 * that index to refill the picture, number, bars and digits. The items are found again by name, so
 * a name given in the constructor has to match the one looked up when printing.
 */
#include "tabs/ui/uqrcartaoprevenda.h"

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

ReportItem moldura(const char* nome, QRectF caixa)
{
    ReportItem m;
    m.name = QString::fromLatin1(nome);
    m.kind = ItemKind::Frame;
    m.rect = caixa;
    return m;
}

constexpr qreal kLarguraCartao = 110; // mm: the notice fits on one line
constexpr qreal kLarguraBarras = 203; // report pixels
constexpr qreal kAlturaBarras = 70;

} // namespace

Tqrcartaoprevenda::Tqrcartaoprevenda(const QString& fantasia, QList<QPair<int, QString>> cartoes, const QImage& logo)
    : cartoes_(std::move(cartoes)), logo_(logo)
{
    title = QStringLiteral("impressao cartao pre");
    previewCaption = title;
    paperMm = {210, 297};
    marginTopMm = marginBottomMm = marginLeftMm = marginRightMm = 10;

    // Each band is 78 mm high around a 74 mm outline, which leaves 4 mm between cards. The page
    // has 297 - 20 = 277 mm between its margins, room for three bands (234 mm).
    Band& banda = addBand(BandKind::Detail, mmToPx(78), QStringLiteral("cartao"));
    banda.autoGrow = false;
    banda.add(moldura("moldura", CaixaMm(0, 0, kLarguraCartao, 74)));
    banda.add(moldura("moldura_interna", CaixaMm(1.5, 1.5, kLarguraCartao - 3, 71)));
    // Centred by hand: (110 - 30) / 2 puts the left edge at 40 mm, so the picture spans 40 to 70
    // mm.
    ReportItem figura = Figura(QStringLiteral("logo"), CaixaMm((kLarguraCartao - 30) / 2, 3, 30, 12), QString());
    figura.fit = ImageFit::Stretch;
    banda.add(figura);
    banda.add(LinhaCentrada(QStringLiteral("fantasia"), CaixaMm(3, 15.5, kLarguraCartao - 6, 7), 15, true, fantasia));
    banda.add(LinhaCentrada(QStringLiteral("credito"), CaixaMm(3, 22.5, kLarguraCartao - 6, 3.5), 6, false,
                            QStringLiteral("Cartão de Pré-Venda - Quorvel")));
    banda.add(LinhaCentrada(QStringLiteral("aviso"), CaixaMm(3, 26, kLarguraCartao - 6, 4.5), 8, false,
                            QStringLiteral("Apresente no caixa para a liberação. Na perda avise imediatamente.")));
    banda.add(LinhaCentrada(QStringLiteral("numero"), CaixaMm(3, 30.5, kLarguraCartao - 6, 12), 30, true));
    ReportItem barras;
    barras.name = QStringLiteral("barras");
    barras.kind = ItemKind::Image;
    // This rectangle is in report pixels, unlike the CaixaMm ones, so the card width is converted
    // before the bars are centred in it.
    barras.rect = {(mmToPx(kLarguraCartao) - kLarguraBarras) / 2, mmToPx(43.5), kLarguraBarras, kAlturaBarras};
    barras.fit = ImageFit::Stretch;
    barras.smooth = false;
    barras.vectors = true;
    banda.add(barras);
    banda.add(LinhaCentrada(QStringLiteral("codigo_barras"), CaixaMm(3, 63, kLarguraCartao - 6, 7), 15, false));

    // Ends the report when the index reaches the list size: with three cards, 0 to 2 print and 3
    // stops. An empty list prints no card.
    onDataRecord = [this](int indice) {
        atual_ = indice;
        return indice < cartoes_.size();
    };
    banda.beforePrint = [this](Band& b, bool&) {
        const auto& [numero, codigo] = cartoes_.at(atual_);
        // "pre.bmp" is read before each card, so a picture put there meanwhile shows.
        const QString pre = ProgramFolder::file(QStringLiteral("pre.bmp"));
        ReportItem& figura = b.item(QStringLiteral("logo"));
        // The fallback depends on the file existing, not on it loading: a "pre.bmp" that cannot be
        // decoded gives a null image, and the picture is hidden.
        figura.image = QFile::exists(pre) ? QImage(pre) : logo_;
        figura.visible = !figura.image.isNull();
        b.item(QStringLiteral("numero")).text = QString::number(numero);
        b.item(QStringLiteral("codigo_barras")).text = codigo;
        ReportItem& imagem = b.item(QStringLiteral("barras"));
        // Cleared first because the item still holds the previous card's bars, which would
        // otherwise print under this card's digits when ean() throws.
        imagem.image = QImage();
        try {
            imagem.image = ean(codigo);
        } catch (const std::exception&) {
            // A code that is not an EAN-13 leaves the card without bars.
        }
        imagem.visible = !imagem.image.isNull();
    };
}

void ImprimirCartoesPreVenda(const QList<QPair<int, QString>>& cartoes)
{
    // Reading the settings, laying out and previewing all sit inside the try, so a std::exception
    // from any of them becomes an alert instead of reaching the caller.
    try {
        const SistemaSettings sistema(dm().dbdados);
        const QString arquivo = ProgramFolder::file(QStringLiteral("logo.bmp"));
        Tqrcartaoprevenda relatorio(sistema.text(QStringLiteral("fantasia")).trimmed(), cartoes,
                                    QFile::exists(arquivo) ? QImage(arquivo) : QImage());
        PrintOptions opcoes;
        opcoes.preview = true;
        showOrPrint(ReportLayout::run(relatorio), opcoes);
    } catch (const std::exception& e) {
        MostraAlerta(QString::fromUtf8(e.what()), 0);
    }
}
