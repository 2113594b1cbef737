#pragma once
// Tfrmpromocao ("Edição de promoção"): one product's promotion, a fixed
// promotional price ("Por valor") or a wholesale price from a minimum
// quantity on ("Por atacado"), for a period; or the mass promotion that
// turns every item of the sale in progress into a promotion of its product
// at the item's price, discount and quantity.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RadioGroup;

class Tfrmpromocao : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpromocao(QWidget* parent = nullptr);

    bool novo = false; // create
    int operacao = 0; // 0 one product, 1 the items of the sale
    int origem = 0; // edited row: 0 `tblprod7`, 1 `qrporomocoes`
    int numero = 0; // promotion edited; 0: tblprod7's current one
    int codigo = 0; // product; 0: tblprod's current one

    QLabel* lboperacao;
    QLineEdit *edtdti, *edthi, *edtdtf, *edthf;
    QTabWidget* paginas; // "Por valor", "Por atacado"
    QLineEdit *edtpreco, *edtvaloratacado, *edtqtde;
    RadioGroup* rgtipo; // "Preço fixo", "Atacado" (mass promotion only)
    QLineEdit *edtdescricao, *edtmarca, *edtbarra, *edtun, *edtvenda; // the product panel
    QPushButton *btsalvar, *btcancelar;

    void FormActivate();
    // "&Salvar": the promotion written and the editor closed; false when
    // nothing was written (refused, not confirmed or the database refused:
    // the operator was told).
    bool btsalvarClick();
    void formataCampos(); // leaving a price or the quantity

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool salvaUma();
    bool salvaEmMassa();
    bool ativado_ = false;
};

// The editor modally: one product's promotion (the product `tblprod` stands
// on; a new one, or the promotion `numero`, from `tblprod7` (origem 0) or
// from the promotions list's row (origem 1)).
void EditarPromocao(bool novo, int numero, int origem = 0);
// The mass promotion of the sale's items (the sales screen's promotion key
// with items on the sale).
void PromocaoEmMassa();
