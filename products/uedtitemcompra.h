#pragma once
// Tfrmedtitemcompra ("Alteração de dados da compra"): the current item of
// an open purchase (`tblcompra1`): the quantity that enters stock for the
// commercial quantity bought, the unit cost that follows from the note's
// values and the sale price, typed or by margin. Saving writes the item
// only; printing labels at a new price writes the product's cost and price
// first.
#include "products/Compras.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrmedtitemcompra : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtitemcompra(QWidget* parent = nullptr);

    QLineEdit *edtqtde, *edtcusto, *edtuncad, *edtmargem, *edtvenda;
    QLineEdit *edtrefnfe, *edtdescricaonfe, *edtunnfe, *edtqcom, *edtvuncom, *edtcean, *edtseguro, *edtfrete, *edtst,
        *edtipi, *edtdespesas, *edtdesconto, *edtcustofinal;
    QLineEdit *edtestoque, *edtcustocad, *edtmargemcad, *edtvendacad, *edtgrupo;
    QPushButton *btgrupo, *btsalvar, *btcancelar, *btetiqueta;

    void FormActivate();
    // Leaving the quantity or the price: the cost again and the margin.
    void recalcularPeloPreco();
    // Leaving the margin: the cost again and the price.
    void recalcularPelaMargem();
    bool btsalvarClick(); // false when the quantity is not above 0
    void btetiquetaClick();
    void btgrupoClick();

    // The unit cost the item's values give for the typed stock quantity.
    double custo() const { return custo_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double quantidade();
    void calculaCusto(double qtde);
    ValoresItemCompra valores_;
    double custo_ = 0;
    int numero_ = 0;
    int item_ = 0;
    int produto_ = 0;
    bool ativado_ = false;
};

// The editor on the current item of `tblcompra1`, modally.
void EditarItemCompra();
