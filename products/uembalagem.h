#pragma once
// Tfrmembalagem ("Embalagem de produto"): the package relation (`prod1`) of
// the product the list's `tblprod` stands on: how many units of which
// product it holds. "F2 - Embalar copiando a embalagem" makes the unit
// product out of the package instead.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmembalagem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmembalagem(QWidget* parent = nullptr);

    QLineEdit *edtqtde, *edtref, *edtdescricao, *edtun, *edtmarca;
    QLineEdit* edtcodigo; // hidden: the contained product's code
    QLabel* lbembalagem; // the package's own description
    QPushButton *btbusca, *btsalva, *btvolta, *btembalar;

    // Activation: "Qtde" 1, or the stored relation shown.
    void FormActivate();
    void edtrefEnter(); // Enter in "Produto"
    void btbuscaClick();
    void btsalvaClick();
    // "F2 - Embalar copiando a embalagem": the unit product, its package
    // relation and the list on the package again, in one transaction.
    void btembalarClick();
    void btvoltaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void preencheConteudo();
    int codigoEmbalagem() const;
    bool ativado_ = false;
};

// The package screen for the product the list stands on, modally (the
// list's "F7 - Embalagem" and the editor's "Embalagem").
void EmbalarProduto();
