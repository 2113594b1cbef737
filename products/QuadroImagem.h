#pragma once
// A picture on a form: stretched over the widget, or kept in proportion and
// centred; with transparency on, the colour of its bottom-left pixel lets
// the form show through (the screens' "Ativar transparência").
#include <QImage>
#include <QWidget>

class QuadroImagem : public QWidget {
    Q_OBJECT
public:
    explicit QuadroImagem(QWidget* parent = nullptr, bool proporcional = false);

    void setImagem(const QImage& imagem);
    const QImage& imagem() const { return imagem_; }
    void setTransparente(bool ligada);
    bool transparente() const { return transparente_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage imagem_;
    QImage desenhada_; // the picture as drawn (with its transparent colour)
    bool proporcional_;
    bool transparente_ = false;
};
