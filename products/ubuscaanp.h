#pragma once
// Tfrmbuscaanp ("Tabela de códigos ANP"): picks a fuel code of `tblanp`
// (index `descricao`) by typing. Afterwards `tblanp` stands on the choice,
// or is filtered to no row.
#include "products/PickerFrame.h"

class Tfrmbuscaanp : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscaanp(QWidget* parent = nullptr);
    std::optional<QString> escolha;

    void FormActivate();
    void edtbuscaChange();
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ativado_ = false;
};

std::optional<QString> BuscarANP();
