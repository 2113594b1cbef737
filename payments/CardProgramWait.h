#pragma once
// The wait for the card program's answer file: a small modal window that
// looks for the file every half second while the event loop runs, and
// closes accepted when it is there and whole (not empty, and the same size
// and modification time as at the look before, so a program that writes
// its answer in steps is not read halfway), rejected when the time is up or
// the operator pressed ESC.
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

    // Shows the window until the whole file is there (true), the time is up
    // or the operator gives up (false).
    bool esperar();
    // One look at the file (the timer's tick).
    void TimerTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString arquivo_;
    int segundos_;
    QDateTime prazo_;
    qint64 tamanhoVisto_ = -1; // the file at the look before; -1: not seen
    QDateTime modificacaoVista_;
};
