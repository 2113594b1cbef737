/*
 * Lays out and previews a sheet of cards, one detail band for each client. The constructor places
 * the items and sets what all cards share; during layout, onDataRecord notes the current index in
 * `atual_` and beforePrint fills that client's name, number and barcode into the same band.
 * CartoesDosClientesListados collects the data and ImprimeCartoesConvenio runs the layout and
 * reports errors.
 */
#include "clients/ui/uqrcartaoconvenio.h"

#include "clients/ui/CamposCliente.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/Barcodes.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportLayout.h"

#include <QFile>

using namespace qvreport;

namespace {

// The frames are 52.4 mm high, which leaves 2.6 mm between cards. A4 less its margins has 277 mm:
// five bands take 275, but with the 2.9 mm title only four fit.
constexpr qreal kAlturaBanda = 55.0;
constexpr qreal kAlturaTitulo = 2.9;

QRectF mm(qreal esquerda, qreal topo, qreal largura, qreal altura)
{
    return {mmToPx(esquerda), mmToPx(topo), mmToPx(largura), mmToPx(altura)};
}

// A centred line of text in a box given in millimetres, the size in points.
ReportItem texto(const char* nome, QRectF caixa, int pontos, bool negrito = false, const QString& conteudo = {})
{
    ReportItem i;
    i.name = QString::fromLatin1(nome);
    i.kind = ItemKind::Label;
    i.rect = caixa;
    i.text = conteudo;
    // A point is 1/72 inch; at 96 dpi, for example, 15 points would give 20 pixels.
    i.font.pixelSize = pontos * kReportDpi / 72.0;
    i.font.bold = negrito;
    i.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    return i;
}

ReportItem retangulo(const char* nome, QRectF caixa)
{
    ReportItem i;
    i.name = QString::fromLatin1(nome);
    i.kind = ItemKind::Frame;
    i.rect = caixa;
    return i;
}

ReportItem imagem(const char* nome, QRectF caixa)
{
    ReportItem i;
    i.name = QString::fromLatin1(nome);
    i.kind = ItemKind::Image;
    i.rect = caixa;
    i.fit = ImageFit::Stretch;
    return i;
}

} // namespace

Tqrcartaoconvenio::Tqrcartaoconvenio(const QString& fantasia, const QString& razao, QList<CartaoConvenio> cartoes,
                                     const QImage& logo)
    : cartoes_(std::move(cartoes))
{
    title = QStringLiteral("impressao cartao convenio");
    previewCaption = title;
    paperMm = {210, 297};
    marginTopMm = marginBottomMm = marginLeftMm = marginRightMm = 10;
    addBand(BandKind::Title, mmToPx(kAlturaTitulo), QStringLiteral("titulo"));

    Band& banda = addBand(BandKind::Detail, mmToPx(kAlturaBanda), QStringLiteral("cartao"));
    banda.autoGrow = false;
    // The front ends at 95.8 mm and the back starts at 95.5, so their borders overlap; the back
    // ends at 189.7, inside the 190 mm between the margins.
    banda.add(retangulo("frente", mm(1.1, 0, 94.7, 52.4)));
    banda.add(retangulo("verso", mm(95.5, 0, 94.2, 52.4)));
    banda.add(texto("fantasia_frente", mm(2.1, 0.8, 90.5, 7.7), 15, true, fantasia));
    banda.add(texto("razao", mm(2.1, 8.7, 90.5, 4.5), 10, false, razao));
    ReportItem figura = imagem("logo", mm(21.4, 15.3, 54.0, 36.0));
    figura.image = logo;
    figura.visible = !logo.isNull();
    banda.add(figura);
    banda.add(texto("fantasia_verso", mm(97.4, 0.8, 90.5, 7.7), 15, true, fantasia));
    banda.add(texto("nome", mm(97.4, 9.0, 90.5, 4.5), 10));
    ReportItem barras = imagem("barras", mm(114.8, 14.6, 53.7, 18.5));
    barras.smooth = false;
    barras.vectors = true;
    banda.add(barras);
    banda.add(texto("numero_barras", mm(114.8, 33.9, 53.4, 6.6), 15));
    banda.add(texto("titulo_cartao", mm(96.6, 42.9, 92.3, 4.5), 10, false, QString::fromUtf8("Cartão CONVÊNIO")));

    // Returning false past the last card ends the data; an empty list does so at index 0.
    onDataRecord = [this](int indice) {
        atual_ = indice;
        return indice < cartoes_.size();
    };
    banda.beforePrint = [this](Band& b, bool&) {
        const CartaoConvenio& c = cartoes_.at(atual_);
        b.item(QStringLiteral("nome")).text = c.nome;
        b.item(QStringLiteral("numero_barras")).text = c.id;
        ReportItem& codigo = b.item(QStringLiteral("barras"));
        // The band is reused for each card: without this reset, an empty or rejected id would
        // print the previous client's barcode.
        codigo.image = QImage();
        try {
            if (!c.id.isEmpty())
                codigo.image = ean(c.id);
        } catch (const std::exception&) {
            // An id that is not an EAN-13 prints its number without a code.
        }
        codigo.visible = !codigo.image.isNull();
    };
}

Tqrcartaoconvenio CartoesDosClientesListados()
{
    QList<CartaoConvenio> cartoes;
    DataSet& t = tblcli();
    // A closed table gives a report without cards. The walk moves the shared table's cursor, which
    // is then left on the first row, not where it was.
    if (t.Active())
        for (t.First(); !t.Eof(); t.Next())
            cartoes.append({t.FieldByName(QStringLiteral("nome")).AsString(),
                            t.FieldByName(QStringLiteral("id")).AsString().trimmed()});
    if (t.Active())
        t.First();
    SistemaSettings sistema(dm().dbdados);
    const QString arquivo = ProgramFolder::file(QStringLiteral("logo.bmp"));
    // The report cannot be copied, so it is built directly in the caller's object by this return.
    return Tqrcartaoconvenio(sistema.text(QStringLiteral("fantasia")), sistema.text(QStringLiteral("razao")),
                             std::move(cartoes), QFile::exists(arquivo) ? QImage(arquivo) : QImage());
}

void ImprimeCartoesConvenio()
{
    try {
        // The report has to live through the layout run, which calls back into it for each card.
        Tqrcartaoconvenio cartoes = CartoesDosClientesListados();
        PrintOptions opcoes;
        opcoes.preview = true;
        showOrPrint(ReportLayout::run(cartoes), opcoes);
    } catch (const std::exception& e) {
        AvisoCliente(QString::fromUtf8(e.what()));
    }
}
