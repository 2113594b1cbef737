/*
 * Keeps the picture as given apart from the copy that is painted, so transparency can be switched
 * on and off without loss. Both setters rebuild that copy and ask for a repaint, and paintEvent
 * just reads it.
 */
#include "products/QuadroImagem.h"

#include <QPainter>

QuadroImagem::QuadroImagem(QWidget* parent, bool proporcional) : QWidget(parent), proporcional_(proporcional) {}

void QuadroImagem::setImagem(const QImage& imagem)
{
    imagem_ = imagem;
    setTransparente(transparente_);
}

void QuadroImagem::setTransparente(bool ligada)
{
    transparente_ = ligada;
    desenhada_ = imagem_;
    if (ligada && !imagem_.isNull()) {
        const QRgb fundo = imagem_.pixel(0, imagem_.height() - 1);
        desenhada_ = imagem_.convertToFormat(QImage::Format_ARGB32);
        // Pixels equal to the corner colour get alpha 0, the others stay opaque.
        desenhada_.setAlphaChannel(imagem_.createMaskFromColor(fundo, Qt::MaskOutColor));
    }
    update();
}

void QuadroImagem::paintEvent(QPaintEvent*)
{
    if (desenhada_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!proporcional_) {
        p.drawImage(rect(), desenhada_);
        return;
    }
    QSize tamanho = desenhada_.size();
    // A 200x100 picture in a 100x100 widget is drawn 100x50.
    tamanho.scale(size(), Qt::KeepAspectRatio);
    QRect alvo(QPoint(0, 0), tamanho);
    alvo.moveCenter(rect().center());
    p.drawImage(alvo, desenhada_);
}
