#pragma once
// Tfrmimagem ("Visualização de imagem"): one picture stretched over the
// window. The caller gives the picture and the caption (the file's path)
// and shows it modally; ESC closes it.
#include <QDialog>

class QCheckBox;
class QuadroImagem;

class Tfrmimagem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmimagem(QWidget* parent = nullptr);

    QuadroImagem* foto;
    QCheckBox* cbtransparencia; // "Ativar transparência"

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
