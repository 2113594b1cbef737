#pragma once
#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

// "Edição de item da venda": quantity, unit price and discount of the line
// of the sale (tblvenda) current when it opens; saved into that line. Price and discount are editable only
// with right 7; Enter walks the edits and saves from the discount.
class Tfrmedtitemvenda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtitemvenda(QWidget* parent = nullptr);

    QLineEdit* barra;
    QLineEdit* descricao;
    QLineEdit* un;
    QLineEdit* edtqtde;
    QLineEdit* edtcusto;
    QLineEdit* edtdesconto;
    QPushButton* btsalvar;
    QPushButton* btcancelar;

    void FormActivate();
    // Saves the edits into the line; false (nothing changed) without a
    // quantity or a price.
    bool btsalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant linha_; // item_na_venda of the line edited
};
