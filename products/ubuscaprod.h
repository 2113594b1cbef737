#pragma once
// Tfrmbuscaprod ("Pesquisa de produtos"): picks a product of `tblprod` by
// typing. The caller may set `filtroprod` (an extra filter, the program's own
// text); afterwards `tblprod` stands on the chosen product, or is filtered to
// no row after a cancel, and `escolha` holds the chosen code. The grid reads
// the catalogue a window at a time (as it scrolls, and around the row a
// typed text finds); when the list held more rows than it read, `tblprod` is
// left on only the chosen product's row.
#include "core/ui/GridLayoutFile.h"
#include "products/PickerFrame.h"

class QComboBox;

class Tfrmbuscaprod : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscaprod(QWidget* parent = nullptr);
    ~Tfrmbuscaprod() override;

    QString filtroprod;
    std::optional<int> escolha;
    QComboBox* rgordenacao; // "F8 - Descrição", "F7 - Referência", "F9 - Grupo"

    // Activation: the scale off, tblprod reopened in the ordering's index
    // under the base filter.
    void FormActivate();
    // The search field changed (the incremental search).
    void edtbuscaChange();
    void btokClick() override;
    void btvoltarClick() override;
    // Closing: the grid layout saved, the scale restored.
    void FormClose();
    QString filtroBase() const;

    static const QString kLayout; // gridbuscaprodnfce.cnf
    static const QString kLayoutAntigo; // gridbuscaprodnfe.cnf, read only when the other is missing

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool teclaDaGrade(QKeyEvent& event) override;

private:
    QString indice() const;
    QList<GridColumnLayout> layout_; // read when the form is made
    bool balancaEstavaAtiva_ = false;
    bool ativado_ = false;
    bool fechado_ = false;
};

// Shows the picker (through ModalDialogs); the chosen product's code.
std::optional<int> BuscarProduto(const QString& filtroprod = QString());
