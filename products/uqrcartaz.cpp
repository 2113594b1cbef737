/*
 * Builds the two promotion posters, a full A4 sheet and a half one, as reports of a single band,
 * and draws a background for when no image is at hand. Each Paginas chooses its background and
 * calls imprime, which puts it in the band first and then lets the poster add its items over it.
 * Both place the same texts through textos; they differ in the heights passed in Topos and in the
 * photograph, which only the full sheet has.
 */
#include "products/uqrcartaz.h"

#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

using qvreport::Band;
using qvreport::BandKind;
using qvreport::mmToPx;

namespace {

// The 210 mm of an A4 sheet less the two 10 mm margins set in imprime.
constexpr qreal kLarguraMm = 190;

QRectF mm(qreal x, qreal y, qreal w, qreal h) { return {mmToPx(x), mmToPx(y), mmToPx(w), mmToPx(h)}; }
// A point is 1/72 inch, so 36 points come to half of kReportDpi.
qreal pt(qreal pontos) { return pontos * qvreport::kReportDpi / 72.0; }

qvreport::ReportItem texto(const QString& nome, QRectF caixa, const QString& t, qreal pontos,
                           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    qvreport::ReportItem i = qvreport::Texto(nome, caixa, t, pt(pontos), true, alinhamento);
    i.font.family = QStringLiteral("Arial Black");
    return i;
}

// An image file in the program folder wins, then the background given by the caller, then the
// drawn one. A file that exists but can't be read as an image counts as absent.
QImage fundoOuArquivo(const QImage& fundo, const char* arquivo, qreal alturaMm)
{
    const QString caminho = ProgramFolder::file(QLatin1String(arquivo));
    if (QFile::exists(caminho)) {
        QImage lido(caminho);
        if (!lido.isNull())
            return lido;
    }
    return fundo.isNull() ? FundoCartaz(kLarguraMm, alturaMm) : fundo;
}

// Where a poster places its texts (millimetres from the band's top).
struct Topos {
    // Both posters fill these by position, so a change of order here must be repeated in their
    // lists of numbers. rotulos is the line of captions and codigos the values under it.
    qreal descricao, marca, quadro, rotulos, codigos;
};

// The texts both posters share.
void textos(Band& b, const DadosCartaz& d, const Topos& t)
{
    b.add(texto(QStringLiteral("descricao"), mm(0, t.descricao, kLarguraMm, 12), d.descricao, 26, Qt::AlignHCenter));
    b.add(texto(QStringLiteral("marca"), mm(0, t.marca, kLarguraMm, 12), d.marca, 26, Qt::AlignHCenter));
    qvreport::ReportItem quadro;
    quadro.name = QStringLiteral("quadro");
    quadro.kind = qvreport::ItemKind::Frame;
    // The frame, "R$" and the price move together with t.quadro: at 197.1 they start at 197.1,
    // 204.1 and 199.1. The price ends at 60 + 109 = 169 mm, inside the frame's right edge at
    // 171.7.
    quadro.rect = mm(29.6, t.quadro, 142.1, 27.8);
    quadro.penWidth = 2;
    b.add(quadro);
    b.add(texto(QStringLiteral("rs"), mm(32, t.quadro + 7, 30, 16), QStringLiteral("R$"), 36));
    b.add(texto(QStringLiteral("preco"), mm(60, t.quadro + 2, 109, 24), FormataValor(d.preco).trimmed(), 50,
                Qt::AlignRight | Qt::AlignTop));
    b.add(texto(QStringLiteral("lbref"), mm(6.4, t.rotulos, 80, 6), QStringLiteral("Referência"), 10));
    b.add(texto(QStringLiteral("ref"), mm(6.4, t.codigos, 80, 7), d.ref, 12));
    b.add(texto(QStringLiteral("lbbarra"), mm(91.0, t.rotulos, 95, 7), QStringLiteral("Código de Barras"), 12));
    b.add(texto(QStringLiteral("barra"), mm(91.0, t.codigos, 95, 11), d.barra, 22));
}

qvreport::PageDocument imprime(const QString& titulo, qreal alturaMm, const QImage& fundo,
                               const std::function<void(Band&)>& itens)
{
    qvreport::Report report;
    report.title = titulo;
    report.previewCaption = titulo;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    Band& b = report.addBand(BandKind::Title, mmToPx(alturaMm), QStringLiteral("cartaz"));
    // The height must stay as given: the full poster's 276 mm leave 1 mm of the 277 between an A4
    // sheet's margins, so a band that grew could run onto a second page.
    b.autoGrow = false;
    qvreport::ReportItem imagem;
    imagem.name = QStringLiteral("fundo");
    imagem.kind = qvreport::ItemKind::Image;
    imagem.rect = mm(0, 0, kLarguraMm, alturaMm);
    imagem.image = fundo;
    imagem.fit = qvreport::ImageFit::Stretch;
    b.add(imagem);
    itens(b);
    return qvreport::ReportLayout::run(report);
}

} // namespace

QImage FundoCartaz(qreal larguraMm, qreal alturaMm)
{
    // Four pixels a millimetre: a yellow sheet with a red border and a red
    // strip across its top, light enough for the black texts.
    const QSize tamanho(static_cast<int>(larguraMm * 4), static_cast<int>(alturaMm * 4));
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(QColor(0xFF, 0xF4, 0xB0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // For the 276 mm poster the image is 1104 pixels high, the strip 132 and the word in it 88.
    const int faixa = static_cast<int>(tamanho.height() * 0.12);
    QLinearGradient g(0, 0, 0, faixa);
    g.setColorAt(0, QColor(0xC8, 0x10, 0x10));
    g.setColorAt(1, QColor(0xE8, 0x30, 0x20));
    p.fillRect(QRect(0, 0, tamanho.width(), faixa), g);
    p.setPen(QPen(QColor(0xC8, 0x10, 0x10), 24));
    // Qt centres the 24 pixel pen on the line, so an inset of 12 brings the border's outer edge to
    // the edge of the image.
    p.drawRect(img.rect().adjusted(12, 12, -12, -12));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(faixa * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(0, 0, tamanho.width(), faixa), Qt::AlignCenter, QStringLiteral("PROMOÇÃO"));
    return img;
}

qvreport::PageDocument Tqrcartaz_a4_retrato::Paginas()
{
    const DadosCartaz& d = dados_;
    // imprime calls the lambda before it returns, so capturing d by reference is enough.
    return imprime(QStringLiteral("impressao cartaz a4 2"), 276, fundoOuArquivo(fundo, "promocao1.bmp", 276),
                   [&d](Band& b) {
                       qvreport::ReportItem foto;
                       foto.name = QStringLiteral("foto");
                       foto.kind = qvreport::ItemKind::Image;
                       // Fits between the drawn strip, which ends near 33 mm, and the description
                       // at 164: the photograph runs from 40.2 to 156.9.
                       foto.rect = mm(6.4, 40.2, 178.1, 116.7);
                       foto.image = d.foto;
                       foto.fit = qvreport::ImageFit::Stretch;
                       b.add(foto);
                       textos(b, d, {164.0, 178.6, 197.1, 230.5, 238.4});
                   });
}

qvreport::PageDocument Tqrcartaz_a4_retratomeia::Paginas()
{
    DadosCartaz d = dados_;
    // Clears the photograph in a local copy, so dados_ keeps its own; this layout has no item for
    // it.
    d.foto = QImage();
    return imprime(QStringLiteral("impressao cartaz a4"), 141.3, fundoOuArquivo(fundo, "promocao.bmp", 141.3),
                   [&d](Band& b) {
                       textos(b, d, {41.3, 55.8, 69.3, 102.4, 110.3});
                   });
}
