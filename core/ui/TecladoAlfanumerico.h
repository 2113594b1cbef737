#pragma once
// The on-screen keyboard of the touch terminals for fields that take
// letters: the figures, the letters A to Z in the usual rows, space, +, -,
// Backspace and Enter. Like the numeric keypad (TecladoNumerico), each key
// sends its key press and release to the widget that has the focus in the
// keyboard's window, and the keys never take the focus themselves.
#include <QWidget>

class QPushButton;

class TecladoAlfanumerico : public QWidget {
    Q_OBJECT
public:
    explicit TecladoAlfanumerico(QWidget* parent = nullptr);

    // The key whose caption is `legenda` ("Q", "7", "Espaço", "Back", "Enter").
    QPushButton* tecla(const QString& legenda) const;
};
