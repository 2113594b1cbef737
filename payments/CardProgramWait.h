#pragma once
// The wait for the card program's answer file: a small modal window that
// looks for the file every half second while the event loop runs, and
// closes accepted when it is there and whole: complete by the protocol's
// own fields (the caller's test of its bytes) and unchanged since the look
// before, so a program that writes its answer in steps, pausing in between
// or passing through interim messages, is not read halfway. At the time
// limit (on the program's clock) it closes accepted when the file holds
// anything, for the caller to read what is there; rejected when there is
// nothing or the operator pressed ESC.
#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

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

    // Shows the window until the whole file is there or the time is up with
    // a file to read (true), or the time is up without one or the operator
    // gives up (false).
    bool esperar();
    // One look at the file (the timer's tick).
    void TimerTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The file's bytes; none when it is not there or far too large.
    std::optional<QByteArray> ler() const;
    QString arquivo_;
    int segundos_;
    Completa completa_;
    QDateTime prazo_;
    std::optional<QByteArray> vista_; // the file at the look before
};
