#pragma once
// Tfrmbuscacfop ("Cadastro de CFOP"): picks a CFOP of `tblcfop` by typing;
// `filtro_origem` (optional, the program's own text) limits the list.
// Afterwards `tblcfop` stands on the choice, or is filtered to no row.
#include "products/PickerFrame.h"

class Tfrmbuscacfop : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscacfop(QWidget* parent = nullptr);
    QString filtro_origem;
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

std::optional<QString> BuscarCFOP(const QString& filtro_origem = QString());
