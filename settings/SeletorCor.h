#pragma once
// A small colour panel: the standard colours and a few of the system's as
// swatches, "Outras cores..." for any other colour (the colour dialog), and
// beside it the sample shape whose fill follows the chosen colour. It holds
// the colour as its text (core/ui/CorTexto.h), as the tables keep it.
#include <QColor>
#include <QFrame>
#include <QString>

class QToolButton;

class SeletorCor : public QFrame {
    Q_OBJECT
public:
    // `nome` is the panel's objectName, `amostra` the sample shape's.
    SeletorCor(const char* nome, const char* amostra, QWidget* parent = nullptr);

    QString texto() const { return texto_; }
    // An empty or unreadable text leaves the colour as it was.
    void setTexto(const QString& texto);
    QColor cor() const;
    QFrame* placa; // the sample shape
    QToolButton* btoutras;

signals:
    void mudou(const QString& texto);

private:
    void escolher(const QString& texto);
    QString texto_;
};
