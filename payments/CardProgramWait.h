#pragma once
// The wait for the card program's answer file: a small modal window that
// looks for the file every half second while the event loop runs, and
// closes accepted when it is there and whole: complete by the protocol's
// own fields (the caller's test of its bytes) and the same size and
// modification time as at the look before, so a program that writes its
// answer in steps, pausing in between, is not read halfway. Rejected when
// the time is up or the operator pressed ESC.
#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class CardProgramWait : public QDialog {
    Q_OBJECT
public:
    // Whether the answer's bytes are a whole answer; empty: any that are not
    // empty.
    using Completa = std::function<bool(const QByteArray&)>;
    CardProgramWait(QString arquivo, int segundos, QWidget* parent = nullptr, Completa completa = {});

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
    bool inteira() const;
    QString arquivo_;
    int segundos_;
    Completa completa_;
    QDateTime prazo_;
    qint64 tamanhoVisto_ = -1; // the file at the look before; -1: not seen
    QDateTime modificacaoVista_;
};
