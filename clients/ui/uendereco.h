#pragma once
// Tfrmendereco ("Edição de endereço adicional"): a delivery address of the
// current client (`novo`) or the current row of `tblcli2`.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmendereco : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmendereco(QWidget* parent = nullptr);

    bool novo = true;
    QLabel* lbtitulo;
    QLineEdit *edtindice, *edtid, *edtcep, *edtendereco, *edtnumero, *edtcomplemento, *edtbairro, *edtcidade;
    QLineEdit *edtuf, *edtreferencia, *edttaxa;
    QPushButton *btbuscacep, *btmaps, *btsalva, *btcancela;

    void FormShow();
    void ConsultaCEPClick();
    // "F3 - Ver no MAPS".
    void btmapsClick();
    // "&Salvar": true when saved (the form then closes).
    bool btsalvaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
