#pragma once
// Tfrmcompraex ("Entrada de produtos - Compra expressa"): goods received
// without an NF-e file, typed at the counter: the supplier, its document,
// then each product with quantity, cost and price. Each item is posted as
// it is entered ("&Lançar ítem"): the purchase is created posted by its
// first item, and stock, cost and price move with the item in one
// transaction. Every button and key is a public method that tests drive
// without showing the window.
#include <QDialog>

class GradeColunas;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

class Tfrmcompraex : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcompraex(QWidget* parent = nullptr);

    QString codigo_produto; // the product being entered; empty when none

    QLineEdit *edtcodigo, *edtnome, *edtdocumento, *edtdata;
    QPushButton *btfornecedor, *btdocumento, *btproduto;
    QLineEdit *edtproduto, *edtdescricao, *edtun, *edtgrupo, *edtestoque, *edtcustocad, *edtultima, *edtrealizada;
    QLineEdit *edtqtde, *edtcusto, *edtmargem, *edtpreco, *edttotal;
    QWidget* pnitens;
    QTableView* dbgriditens;
    QPushButton* btapagaritem;
    QLineEdit *edtcustototal, *edtvendatotal, *edtlucro;
    QPushButton* pncontido; // "Produto contido em embalagem"
    QPushButton *btlancar, *btetiqueta, *btvoltar;

    void FormActivate();
    void edtcodigoEnter(); // ENTER in "Código"
    void btfornecedorClick();
    void edtdocumentoEnter(); // ENTER in "Documento Nr."
    void btdocumentoClick();
    void edtprodutoEnter(); // ENTER in the product field
    void btprodutoClick();
    // The product's fields, the last purchase and the package panel.
    void preencherProduto(int codigo);
    // Leaving a field: the date, the money texts and the total.
    void recalcular();
    void sairCusto(); // the margin again, and the warning of a dearer cost
    void sairMargem(); // the price from the margin
    void sairPreco(); // the margin from the price
    // "&Lançar ítem": false when something is missing.
    bool btlancarClick();
    void btapagaritemClick(); // DEL in the items grid
    void btetiquetaClick();
    void pncontidoClick();
    // The purchase's totals, shown and stored.
    void TotalizarCompraExpressa(int numero);
    void MostrarUltimaCompra(int produto);

    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The group boxes, top to bottom: supplier, document, product, the items
    // launched with their totals; then the keys and what the buttons run.
    void montaFornecedor();
    void montaDocumento();
    void montaProduto();
    void montaItens();
    void ligaTeclas();
    void ligaBotoes();
    void mostrarCompra(int numero);
    void esconderItens();
    void limparProduto();
    int fornecedor() const;
    GradeColunas* modelo_;
    double ultimoCusto_ = 0;
    int numero_ = 0;
    bool fechado_ = false;
    bool ativado_ = false;
};

// The express entry, modally, for an operator who holds right 400.
void MostrarCompraExpressa();
