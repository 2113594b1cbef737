#pragma once
// Short builders of report items for the layouts, which place hundreds of
// them: texts (one line), memos (wrapping), lines, frames, shaded fills,
// images, CODE-128 and QR codes, all in report pixels relative to their band.
#include "platform/report/Barcodes.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <string>

namespace qvfiscal::relatorio {

inline QString Q(const std::string& texto) { return QString::fromStdString(texto); }

// Millimetres in report pixels.
inline qreal Mm(qreal mm) { return qvreport::mmToPx(mm); }

// The alignments of the layouts' cells (all from the top).
inline constexpr Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignTop;
inline constexpr Qt::Alignment kEsq = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment kDir = Qt::AlignRight | Qt::AlignTop;

inline qvreport::ReportItem Texto(const QString& nome, QRectF caixa, const QString& texto, qreal px,
                                  bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop,
                                  int tag = 0)
{
    qvreport::ReportItem i;
    i.name = nome;
    i.rect = caixa;
    i.text = texto;
    i.font.pixelSize = px;
    i.font.bold = negrito;
    i.alignment = alinhamento;
    i.tag = tag;
    return i;
}

inline qvreport::ReportItem Memo(const QString& nome, QRectF caixa, const QString& texto, qreal px,
                                 bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop,
                                 int tag = 0)
{
    qvreport::ReportItem i = Texto(nome, caixa, texto, px, negrito, alinhamento, tag);
    i.kind = qvreport::ItemKind::Memo;
    return i;
}

inline qvreport::ReportItem Linha(qreal x1, qreal y1, qreal x2, qreal y2, const QString& nome = {})
{
    qvreport::ReportItem i;
    i.name = nome;
    i.kind = qvreport::ItemKind::Line;
    i.line = QLineF(x1, y1, x2, y2);
    return i;
}

inline qvreport::ReportItem Quadro(QRectF caixa, const QString& nome = {})
{
    qvreport::ReportItem i;
    i.name = nome;
    i.kind = qvreport::ItemKind::Frame;
    i.rect = caixa;
    return i;
}

inline qvreport::ReportItem Fundo(QRectF caixa, QColor cor, const QString& nome = {})
{
    qvreport::ReportItem i;
    i.name = nome;
    i.kind = qvreport::ItemKind::Fill;
    i.rect = caixa;
    i.color = cor;
    return i;
}

inline qvreport::ReportItem Imagem(const QString& nome, QRectF caixa)
{
    qvreport::ReportItem i;
    i.name = nome;
    i.kind = qvreport::ItemKind::Image;
    i.rect = caixa;
    i.center = true;
    return i;
}

// A CODE-128 of digits stretched over its box, its modules kept sharp.
inline qvreport::ReportItem CodigoBarras(const QString& nome, QRectF caixa, const std::string& digitos)
{
    qvreport::ReportItem i = Imagem(nome, caixa);
    i.fit = qvreport::ImageFit::Stretch;
    i.smooth = false;
    if (!digitos.empty())
        i.image = qvreport::code128(Q(digitos));
    return i;
}

// A QR code as large as its box allows, centred, its modules kept sharp;
// empty without a text.
inline qvreport::ReportItem ImagemQRCode(const QString& nome, QRectF caixa, const std::string& conteudo)
{
    qvreport::ReportItem i = Imagem(nome, caixa);
    i.fit = qvreport::ImageFit::Scale;
    i.smooth = false;
    if (!conteudo.empty())
        i.image = qvreport::qrCode(Q(conteudo));
    return i;
}

} // namespace qvfiscal::relatorio
