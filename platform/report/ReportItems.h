#pragma once
// Builders of the report items the page reports place most: a one-line
// text, a block of fixed-width lines, a horizontal rule across the band and a
// picture read from a file, in report pixels relative to the band.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QImage>

#include <functional>
#include <memory>

namespace qvreport {

// The printable width of an A4 page with margins of 10 mm on each side.
inline constexpr qreal kLarguraA4 = 718;

inline ReportItem Texto(const QString& nome, QRectF caixa, const QString& texto, qreal px = 11, bool negrito = false,
                        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    ReportItem i;
    i.name = nome;
    i.rect = caixa;
    i.text = texto;
    i.font.pixelSize = px;
    i.font.bold = negrito;
    i.alignment = alinhamento;
    return i;
}

// A block of fixed-width columns that grows with its lines.
inline ReportItem Bloco(const QString& nome, QRectF caixa, const QString& texto = {}, qreal px = 10)
{
    ReportItem i = Texto(nome, caixa, texto, px);
    i.kind = ItemKind::Memo;
    i.autoGrow = true;
    i.font.family = QStringLiteral("Courier New");
    return i;
}

// A box given in millimetres.
inline QRectF CaixaMm(qreal esquerda, qreal topo, qreal largura, qreal altura)
{
    return {mmToPx(esquerda), mmToPx(topo), mmToPx(largura), mmToPx(altura)};
}

// A line of text centred in its box, its size in points.
inline ReportItem LinhaCentrada(const QString& nome, QRectF caixa, int pontos, bool negrito, const QString& texto = {})
{
    return Texto(nome, caixa, texto, pontos * kReportDpi / 72.0, negrito, Qt::AlignHCenter | Qt::AlignVCenter);
}

inline ReportItem Traco(qreal y, qreal largura = kLarguraA4)
{
    ReportItem i;
    i.kind = ItemKind::Line;
    i.line = QLineF(0, y, largura, y);
    return i;
}

// A picture from a file (the shop's "logo.bmp"); an empty box when the file
// is missing.
inline ReportItem Figura(const QString& nome, QRectF caixa, const QString& arquivo)
{
    ReportItem i;
    i.name = nome;
    i.kind = ItemKind::Image;
    i.rect = caixa;
    if (QFile::exists(arquivo))
        i.image = QImage(arquivo);
    return i;
}

// The report's records are the lines 0 .. linhas-1: the detail band prints
// once per line, `preenche(band, line)` filling its items first.
inline void DetalhePorLinha(Report& report, Band& detalhe, qsizetype linhas,
                            std::function<void(Band& band, qsizetype linha)> preenche)
{
    auto atual = std::make_shared<qsizetype>(-1);
    report.onDataRecord = [atual, linhas](int index) {
        if (index >= linhas)
            return false;
        *atual = index;
        return true;
    };
    detalhe.beforePrint = [atual, linhas, preenche = std::move(preenche)](Band& b, bool& imprimir) {
        if (*atual < 0 || *atual >= linhas) {
            imprimir = false;
            return;
        }
        preenche(b, *atual);
    };
}

} // namespace qvreport
