#pragma once
// The group pick of the payables screen (the "..." beside its filter's and
// its editor's group fields): the groups in use of `cp` with their number of
// titles. No group: a notice; one group: that group at once; more: the
// dialog Tfrmbuscagrupocp ("Seleção de grupo de contas a pagar") over the
// list `tblgrupocp`.
#include "products/PickerFrame.h"

// The in-memory group list (`qtde`, `descricao`), filled afresh for each pick.
DataSet& tblgrupocp();

class Tfrmbuscagrupocp : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscagrupocp(QWidget* parent = nullptr);

    // ENTER, a double click, "ENTER - Ok": the list's current row is the answer.
    void btokClick() override;
    // ESC, "ESC - Cancelar": the list filtered to no row, so the answer is empty.
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The group chosen, empty when there is none (after the notice) or the
// dialog was cancelled.
QString EscolherGrupoCP();
