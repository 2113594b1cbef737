#pragma once
// Tfrmanular ("Inutilização de numeração"): the justification, year, model,
// series and number (or a range of NFC-e numbers) of numbers to void, each
// handed to the voiding routine of its model (55: InutilizarNumeroNFe, 65:
// InutilizarNumeroNFCe; any other model voids nothing).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmanular : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmanular(QWidget* parent = nullptr);

    QLabel *lbtitulo, *lbnumero, *lbultimonro;
    QLineEdit *edtmotivo, *edtano, *edtmodelo, *edtserie, *edtnumeroi, *edtultimonro;
    QPushButton *btok, *btvolta;
    bool inutilizacaoemmassa = false; // range mode (NFC-e)

    // The presets: the year, "55" for an empty model (range mode off), the
    // series "1", the range's fields in range mode.
    void FormActivate();
    // "&Inutilizar": after the operator confirmed the numbers, series and
    // model; false (the dialog stays open) when data is missing or the
    // operator did not confirm.
    bool btokClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ativado_ = false;
};

// The dialog, modal over the main window, for model `modelo` (empty: 55)
// with its number field preset to `numero`.
void MostrarInutilizacao(const QString& modelo, bool inutilizacaoemmassa, const QString& numero);
