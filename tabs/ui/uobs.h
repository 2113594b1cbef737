#pragma once
// Tfrmobs ("Informações complementares"): the four observation lines of a
// sale. `arquivo` 0 edits those of the sale being entered (the terminal's
// obs_linha_1..4); 1 those of the recorded sale `numero` (its `cupom6` row,
// written without accents, 50 characters a line as the column holds).
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrmobs : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmobs(QWidget* parent = nullptr);

    int arquivo = 0;
    int numero = 0; // the recorded sale (arquivo 1)

    QLineEdit *edtobs1, *edtobs2, *edtobs3, *edtobs4;
    QPushButton *btok, *btcancela;

    // Fills the lines from where `arquivo` says; the first one takes the focus.
    void FormActivate();
    // "&Ok": the lines saved where `arquivo` says; the form closes.
    void btokClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ativado_ = false;
};

// The sales screen's "Editar observaçoes da NFCe": the lines of the sale
// being entered.
void EditarObservacoesVenda();
// The lines of the recorded sale `numero`.
void EditarObservacoesVendaGravada(int numero);
