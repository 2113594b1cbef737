#pragma once
#include <QDeadlineTimer>
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The timed notice of the payment screens: with a positive wait it counts
// the seconds down on its OK button ("OK (5)", "OK (4)", ...) and closes
// itself with the OK result when the time is over; without one it waits for
// a key. ENTER confirms for kind 1 and goes back for the other kinds.
class Tfrmalertatef : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmalertatef(QWidget* parent = nullptr);

    QLabel* alerta1;
    QPushButton* btok;
    QPushButton* btcancela;
    QTimer* tEspera;

    int fTempoEspera = 0; // milliseconds; 0 or less: no countdown
    // When the countdown ends; monotonic, so a change of the system clock
    // neither stretches nor cuts the wait. Forever without a countdown.
    QDeadlineTimer fFinalEspera{QDeadlineTimer::Forever};
    int escolha = 0;
    int tipo = 0;

    // Sets the message; every carriage return in it makes the label one
    // text line taller.
    void setTexto(const QString& texto);

    void FormActivate();
    void FormShow();
    void tEsperaTimer();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
