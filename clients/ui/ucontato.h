#pragma once
// Tfrmcontato ("Edição de Contato"): a contact person of the current client
// (`novo`) or the current row of `tblcli1`.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmcontato : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcontato(QWidget* parent = nullptr);

    bool novo = true;
    QLabel* lbtitulo;
    QLineEdit *edtindice, *edtnome, *edtfone, *edtemail;
    QPushButton *btsalva, *btcancela;

    void FormShow();
    // "&Salvar": true when saved (the form then closes).
    bool btsalvaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
