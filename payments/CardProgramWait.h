#pragma once
// The wait for the card program's answer file: a small modal window that
// looks for the file every half second while the event loop runs, and
// closes accepted when it is there, rejected when the time is up or the
// operator pressed ESC.
#include <QDateTime>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

class CardProgramWait : public QDialog {
    Q_OBJECT
public:
    CardProgramWait(QString arquivo, int segundos, QWidget* parent = nullptr);

    QLabel* lbmensagem;
    QLabel* lbtempo;
    QPushButton* btcancela; // "ESC - Cancelar"
    QTimer* Timer; // 500 ms

    // Shows the window until the file exists (true), the time is up or the
    // operator gives up (false).
    bool esperar();
    // One look for the file (the timer's tick).
    void TimerTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString arquivo_;
    int segundos_;
    QDateTime prazo_;
};
