#pragma once
// Tfrmbuscaprodutos ("Pesquisa em produtos"): finds one product by typing,
// over the second product cursor `tblprodutos`, so that the product list's
// `tblprod` stays where it is. The kit and package screens and the reports'
// product choice read the chosen product from `tblprodutos` afterwards;
// after ESC the cursor shows no row, so they find no code.
#include "core/ui/GridLayoutFile.h"
#include "products/PickerFrame.h"

class RadioGroup;

class Tfrmbuscaprodutos : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscaprodutos(QWidget* parent = nullptr);
    ~Tfrmbuscaprodutos() override;

    RadioGroup* rgp; // "F8 - Descrição", "F7 - Referência", "F9 - Marca / Fabricante"

    // Activation: `tblprodutos` reopened in the ordering's index on the
    // products not deleted.
    void FormActivate();
    // The search text changed: a partial-key locate in the ordering's column,
    // else the word search of the descriptions.
    void edtbuscaChange();
    void rgpClick();
    void btokClick() override;
    void btvoltarClick() override; // "ESC - Voltar": no row left
    void FormClose();

    static const QString kLayoutLido; // gridbuscaprodnfe.cnf
    static const QString kLayoutGravado; // gridbuscaprodnfce.cnf

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool teclaDaGrade(QKeyEvent& event) override;

private:
    QString indice() const;
    QList<GridColumnLayout> layout_;
    bool ativado_ = false;
    bool fechado_ = false;
};

// Shows the search modally; the code of the product it left current in
// `tblprodutos`, nothing after ESC.
std::optional<int> PesquisaProdutos();

// The product a "Produto" field of the kit and package screens names: the
// search when the field is empty, else the product of that barcode, else of
// that reference. `tblprodutos` is left on it; nothing when none was found.
std::optional<int> ProdutoDoCampo(const QString& texto);

// `tblprodutos` back on the products not deleted, after a search.
void RestauraPesquisaProdutos();
