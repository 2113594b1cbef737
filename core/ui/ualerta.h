#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The program's notice and question dialog: two centred lines on a cream
// background (a line too long for the box wraps and the box grows), "ENTER -
// OK" and "ESC - Voltar". Keyboard driven; the kind (`tipo`) decides which
// keys close it:
//   0 notice: ENTER and ESC close; 1 question: ENTER confirms, ESC goes back;
//   2 or more: a notice only ESC closes (a scanner's pending ENTER must not).
class Tfrmalerta : public QDialog {
    Q_OBJECT
public:
    // screenWidth < 0: the width of the screen the program runs on.
    explicit Tfrmalerta(QWidget* parent = nullptr, int screenWidth = -1);

    QFrame* fundo;
    QFrame* painel;
    QLabel* alerta1;
    QLabel* alerta2;
    QPushButton* btok;
    QPushButton* btcancela;

    int escolha = 0; // 1 when the operator confirmed
    int tipo = 0;

    static constexpr int kDesignWidth = 1247;
    static constexpr int kDesignHeight = 204;
    static constexpr int kSmallScreenWidth = 1365; // at most this wide: the narrow layout
    static constexpr int kNarrowing = 263;
    static constexpr int kNarrowWidth = 990;
    // The lines, the panel and the buttons at the design height; a longer
    // text adds to them.
    static constexpr int kLineHeight = 38;
    static constexpr int kLineSpacing = 48;
    static constexpr int kPanelHeight = 104;
    static constexpr int kButtonTop = 142;

    void FormActivate();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
