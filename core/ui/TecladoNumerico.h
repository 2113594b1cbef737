#pragma once
// The on-screen numeric keypad of the touch terminals: each key sends its key
// press and release to the widget that has the focus in the keypad's window,
// as a physical key would, so the edit's own key handling runs (Enter
// confirms, Backspace deletes). The keys never take the focus themselves.
#include <QWidget>

class QPushButton;

class TecladoNumerico : public QWidget {
    Q_OBJECT
public:
    explicit TecladoNumerico(QWidget* parent = nullptr);

    // The key whose caption is `legenda` ("7", ".", "Back", "Enter").
    QPushButton* tecla(const QString& legenda) const;

private:
    void envia(int key, const QString& texto);
};

// What a key of an on-screen keyboard does: its press and release sent to
// the widget that has the focus in the keyboard's window.
void EnviaTeclaAoFoco(QWidget& teclado, int key, const QString& texto);
