#pragma once
// Tfrmbaixar ("Quitação de conta"): pays the current title of the payables
// cursor `tblcp` with a payment form, an amount and a date, in the one
// posting of QuitarTituloCP. With `operacao` 0 (the payables screen's) it
// shows the title; with any other value it keeps its generic heading and
// "&Quitar" does nothing.
#include "core/ui/EditorFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;

class Tfrmbaixar : public EditorFrame {
    Q_OBJECT
public:
    explicit Tfrmbaixar(QWidget* parent = nullptr);

    int operacao = 0;

    QLabel* lbtitulo;
    QLineEdit *edtdata, *edtvenc, *edtdoc, *edtdescricao, *edtnumero, *edtvalor;
    QLineEdit *edtdtpgto, *edtforma, *edtpgto;
    QPushButton *btforma, *btquitar, *btvoltar;

    // The first activation: the heading and the title's fields.
    void FormActivate();
    // "&Quitar" and ENTER in the amount: true when the title was paid here.
    bool btquitarClick();
    // "...": the payment-form picker; a chosen form replaces the field's.
    void btformaClick();
    // Leaving the date, the form or the amount: an invalid date becomes
    // today's, the amount is written again as money text.
    void validarCampos();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The fields, the buttons, the fields' keys and the grid that lays them
    // out (returned).
    void montaCampos();
    void montaBotoes();
    void ligaTeclas();
    QGridLayout* montaGrade();
    bool ativado_ = false;
    bool quitado_ = false;
};
