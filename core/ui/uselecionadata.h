#pragma once
#include <QDialog>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Picks one date from today on; the caller writes the purpose of the date in
// the footer. Cancelling leaves "01/01/1800" (no date) in the edit.
class Tfrmselecionadata : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmselecionadata(QWidget* parent = nullptr);

    QFrame* fundo;
    QCalendarWidget* calendario;
    QLineEdit* edtdata;
    QLabel* rodape;
    QPushButton* btok;
    QPushButton* btcancela;

    void FormActivate();
    void calendarioClick();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
};
