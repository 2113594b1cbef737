#pragma once
// The bare side of the print-out benchmarks: the texts (and, when asked, the
// images) of laid-out pages drawn straight with a QPainter on a QPdfWriter
// in memory, each page its own size, no report layer in between.
#include "platform/report/PageModel.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace qvbench {

// The size of the PDF written.
inline qint64 PaginasComQPainterPuro(const qvreport::PageDocument& doc, bool imagens)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto tamanho = [](const qvreport::Page& p) {
        return QPageSize(QSizeF(qvreport::pxToMm(p.sizePx.width()), qvreport::pxToMm(p.sizePx.height())),
                         QPageSize::Millimeter);
    };
    if (!doc.pages.empty())
        writer.setPageSize(tamanho(doc.pages.front()));
    QPainter painter(&writer);
    bool primeira = true;
    for (const qvreport::Page& p : doc.pages) {
        if (!primeira) {
            writer.setPageSize(tamanho(p));
            writer.newPage();
        }
        primeira = false;
        for (const qvreport::PageItem& i : p.items) {
            if (i.kind == qvreport::PageItemKind::Text) {
                painter.setFont(i.font);
                painter.drawText(i.rect, static_cast<int>(i.alignment), i.text());
            } else if (imagens && i.kind == qvreport::PageItemKind::Image) {
                painter.drawImage(i.rect, i.image);
            }
        }
    }
    painter.end();
    return buffer.data().size();
}

} // namespace qvbench
