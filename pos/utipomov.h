#pragma once
#include <QDialog>

class QPushButton;

// "Tipo de movimento": the movement type of the next operation. Each button
// sets the terminal's Terminal_Tipo_de_Movimento and closes; the keys 1-9
// and 0 press them (types 8 and 10 are not offered); ESC closes unchanged.
class Tfrmtipomovimento : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtipomovimento(QWidget* parent = nullptr);

    QPushButton* btvoltar;
    // The buttons in key order 1..9, 0.
    QList<QPushButton*> botoes;

    // The movement type of a key ('0'..'9'), -1 for another key.
    static int TipoDaTecla(QChar tecla);
    // A key of the form: true when it chose a type or closed.
    bool tecla(int key, QChar texto);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void escolher(int tipo);
};
