#pragma once
// Tfrmedtprod ("Edição de produtos"): adds items to an NF-e document or
// changes one of its items (the current row of tblnfe1). A product taken by
// its code or from the picker brings its tax data, the document's operation
// model sets its codes, and every value of the item is computed again
// (ItemTax.h) whenever the operator leaves a field. After a save the form
// stays open, emptied, for the next item; ESC closes it. Every button and
// key is a public method tests drive without showing the window.
#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct ItemTaxInput;
struct ItemTaxResult;

class Tfrmedtprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtprod(int numero, QWidget* parent = nullptr);

    const int numero; // nfe.numero of the document
    bool novo = true; // adds a new item; false: changes the current row of tblnfe1
    bool calcular = false;

    QLineEdit *edtref, *edtcodigo, *edtdescricao, *edtun, *edtbarras;
    QPushButton* btbusca;
    QLineEdit *edtqtde, *edtvalor, *edttotal, *edtdescontop, *edtvldesconto, *edtliquido, *edtobs;
    QLineEdit *edtcfop, *edtcf, *edtanp, *edtcst, *edtcstipi, *edtcstpis, *edtcest;
    QPushButton *btbuscacfop, *btbuscaanp, *btbuscacst, *btbuscacstipi, *btbuscacstpis_cofins;
    QComboBox *cbmodalidade, *cbmodbcst, *cborigem;
    QLineEdit *edtibpt_interno, *edtvltrib;
    QLineEdit *edtipi, *edtvlipi;
    QCheckBox* cbipi;
    QLineEdit *edticms_aliquota, *edtcredsn, *edtreducao, *edtbcicms, *edtvlicms, *edtdiferimento;
    QLineEdit *edticmsdestinatario, *edtvlicmsdestinatario, *edtdiferencaicms;
    QLineEdit *edtmva, *edtreducaost, *edtbcst, *edtvlicmsst, *edttotalprod;
    QLineEdit *edtfcp, *edtvlfcp;
    QLineEdit *edticmsinterdestino, *edtvlicmsinterdestino, *edticmsinterorigem, *edtvlicmsinterorigem;
    QLineEdit *edtaliqpis, *edtvlpis, *edtaliqcofins, *edtvlcofins;
    QLineEdit *edtbcicmsstretido, *edtaliqicmsstretido, *edtvlicmsstretido;
    QLineEdit *edtxped, *edtnItemPed, *edtnFCI, *edtcBenef;
    QPushButton* btbuscacbenef;
    QListWidget* listacbenef;
    QCheckBox* cb_semPag;
    QGroupBox* gbreforma;
    QLineEdit *edtcstis, *edtcclasstrib, *edtaliqis, *edtaliqisespec, *edtcstcbs, *edtcclasstribcbs;
    QLineEdit *edtaliqibsuf, *edtaliqdifibsuf, *edtvldevtribibsuf, *edtaliqredibsuf, *edtaliqefetibsuf;
    QLineEdit *edtaliqibsmun, *edtaliqdifibsmun, *edtvldevtribibsmun, *edtaliqredibsmun, *edtaliqefetibsmun;
    QLineEdit *edtaliqcbs, *edtaliqdifcbs, *edtaliqredcbs, *edtaliqefetcbs, *edtvldevtribcbs;
    QLineEdit *edttransfcredvibs, *edttransfcredvcbs;
    QPushButton *btsalvaprod, *btvolta;

    // Activation: a new item on the document's model (else the first
    // model) with the form emptied; a changed item read from its row.
    void FormActivate();
    // The form as after a save: the product, the values and rates emptied.
    void LimparCampos();

    // ENTER in "Produto": the product of the code typed, or the picker.
    void edtrefEnter();
    void btbuscaClick();
    // The product tblprod stands on, with its tax data and the model's codes.
    void TomarProduto();

    void btbuscacfopClick();
    void btbuscacstClick();
    void btbuscacstipiClick();
    void btbuscacstpis_cofinsClick();
    void edtcfEnter();
    void edtanpEnter();
    void btbuscacbenefClick();

    // Every value computed again from the fields.
    void Calcular();
    // "&Salvar": true when the row was written.
    bool btsalvaprodClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaProduto();
    QWidget* criaImpostos();
    QWidget* criaComplementos();
    QWidget* criaReforma();
    void instalaTeclas();
    void carregaItem();
    void mostraResultado(const ItemTaxResult& r);
    void aplicaModelo(double pDifProduto);
    // The quantity and the unit price are not negative, the discount lies
    // between 0 and 100 %: otherwise the field's warning is shown and false.
    bool campoAceito(const QLineEdit* campo);

    // The reform fields with their columns (in nfe1 and prod9); codes first.
    std::vector<std::pair<QLineEdit*, const char*>> reformaCodigos_;
    std::vector<std::pair<QLineEdit*, const char*>> reformaValores_;
    QList<QLineEdit*> campos_; // every edit, in the order ENTER walks them
    QList<QLineEdit*> valores_; // the value and rate fields the emptying sets to "0,00"
    // The computation's input from the fields and the document.
    ItemTaxInput entrada() const;

    // The item's freight and expense shares (a changed item's own; none for
    // a new item until the totals share them out after its save).
    double rateio_ = 0;
    bool ativado_ = false;
};

// The item form shown modally on the document `numero` (the factory the
// editor's items page opens it through).
void EditarItemNFe(int numero, bool novo);
