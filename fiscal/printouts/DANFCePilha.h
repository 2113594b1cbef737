#pragma once
// Texts stacked from the top of a band, each as tall as its wrapped lines:
// the DANFCe bands are lists of lines of which any may be left out, and one
// that is left out takes no room.
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace qvfiscal::relatorio {

inline qvreport::FontSpec Fonte(qreal px, bool negrito = false, bool italico = false,
                                const QString& familia = QStringLiteral("Arial"))
{
    qvreport::FontSpec f;
    f.family = familia;
    f.pixelSize = px;
    f.bold = negrito;
    f.italic = italico;
    return f;
}

class Pilha {
public:
    // Rebuilds `banda` from scratch, texts `largura` px wide from `x`.
    Pilha(qvreport::Band& banda, qreal x, qreal largura) : banda_(banda), x_(x), largura_(largura)
    {
        banda_.items.clear();
        banda_.autoGrow = false;
    }

    // One text (wrapped at the width) below the previous one.
    qvreport::ReportItem& Linha(const QString& nome, const QString& texto, const qvreport::FontSpec& fonte,
                                Qt::Alignment alinhamento = Qt::AlignHCenter | Qt::AlignTop, QColor cor = Qt::black,
                                qreal larguraPropria = 0)
    {
        const qreal largura = larguraPropria > 0 ? larguraPropria : largura_;
        qvreport::ReportItem i;
        i.name = nome;
        i.kind = qvreport::ItemKind::Memo;
        i.text = texto;
        i.font = fonte;
        i.alignment = alinhamento;
        i.color = cor;
        const QFont f = qvreport::reportFont(fonte);
        const qreal h = qvreport::wrapText(f, texto, largura).size() * qvreport::lineHeight(f);
        i.rect = QRectF(x_, y, largura, h);
        y += h;
        return banda_.add(i);
    }

    void Pular(qreal altura) { y += altura; }
    // The band takes the stacked height, at least its design height.
    void Fechar(qreal alturaMinima) { banda_.height = std::max(alturaMinima, y); }

    qreal x() const { return x_; }
    qreal largura() const { return largura_; }
    qreal y = 0;

private:
    qvreport::Band& banda_;
    qreal x_;
    qreal largura_;
};

} // namespace qvfiscal::relatorio
