#pragma once
// Tfrmkit ("Montagem de kit"): the components (`prod2`) of the kit that the
// product list's `tblprod` stands on, each with its quantity per kit and its
// price inside the kit; the kit's total is shown and can become the kit's
// sale price.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

class Tfrmkit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmkit(QWidget* parent = nullptr);

    bool novo = false; // the edit page adds a row instead of changing the current one

    QLineEdit *edtcodigo_principal, *edtref_principal, *edtdescricao_principal, *edtpreco_principal, *edttotal;
    QPushButton* btsalvapreco; // "Atualizar o preço do kit"
    QTabWidget* paginas;
    QWidget *TabSheet1, *TabSheet2; // "Relação de produtos", "Edição de ítem"
    QTableView* DBGridkit;
    QPushButton *btapagar, *btalterar, *btnovo, *btvolta;
    QLineEdit *edtref, *edtdescricao, *edtun, *edtmarca, *edtbarra, *edtcusto, *edtpreco, *edtqtde, *edtvenda;
    QLineEdit* edtcodigo; // hidden: the component's code
    QPushButton *btbusca, *btsalva, *btcancela;

    // Every activation: the header from the kit product, its rows read
    // again, the total shown.
    void FormActivate();
    void btnovoClick();
    void btalterarClick();
    void btapagarClick();
    void btsalvaClick();
    void btcancelaClick();
    void btbuscaClick(); // "...": the product search
    void btsalvaprecoClick();
    void btvoltaClick();
    // Enter in "Produto": the product by search, barcode or reference.
    void edtrefEnter();
    void TabSheet2Show();

    // The kit's total: each row's quantity times its price in the kit, as
    // the money text the grid shows, summed.
    double TotalKit() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The kit's own product on top, the page of its parts, the page that
    // edits one part; then the keys and the buttons.
    void montaPrincipal();
    void montaLista();
    void montaEdicao();
    void ligaTeclas();
    void ligaBotoes();
    void mostraTotal();
    // Fills the component's fields from the product `tblprodutos` stands on.
    void preencheComponente(bool quantidadeUm);
    void formataValores();
    int codigoKit() const;
    double precoAtivacao_ = 0; // the kit's price read at activation
    bool ativado_ = false;
};

// The kit screen for the product the list stands on, modally.
void MontarKit();
