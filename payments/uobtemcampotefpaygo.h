#pragma once
// "Forneça a informação": the typed field the card client asks for, with
// its title, limits, mask and kind of answer (the rules are CampoTef's).
// The caller sets the fields, shows it through ModalDialogs and reads
// `cancelar` and `Resposta`.
#include "platform/tef/CampoTef.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmobtemcampotefpaygo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmobtemcampotefpaygo(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit* edtResposta;
    QPushButton* btok;
    QPushButton* btcancela;

    qvtef::CampoTef campo; // kinds, mask, limits and the initial answer
    bool cancelar = false;
    bool Ocultar = false;
    // The answer after OK (empty after ESC).
    QString Resposta;

    void FormShow();
    void edtRespostaChange();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mudando_ = false;
};
