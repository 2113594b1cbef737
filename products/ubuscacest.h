#pragma once
// Tfrmbuscacest ("Pesquisa CEST"): picks a row of `tblcest` as the CEST
// lookup filtered it. Afterwards `tblcest` stands on the choice, or is
// filtered to no row.
#include "products/PickerFrame.h"

class Tfrmbuscacest : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscacest(QWidget* parent = nullptr);
    std::optional<QString> escolha;

    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The CEST picker's launcher for the shared lookups (BuscaCESTPorNCM).
std::optional<QString> EscolherCEST(DataSet& tblcest);
