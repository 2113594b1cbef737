#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The alert with a list of detail lines under its two lines (exception
// texts, validation errors, tables that failed). Kind 1 asks (ENTER
// confirms); any other kind is a notice that ENTER or ESC closes.
class Tfrmalerta2 : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmalerta2(QWidget* parent = nullptr);

    QFrame* fundo;
    QFrame* Shape1;
    QLabel* alerta1;
    QLabel* alerta2;
    QPlainTextEdit* obs;
    QPushButton* btok;
    QPushButton* btcancela;

    int tipo = 0;
    bool confirmar = false;

    void FormActivate();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
