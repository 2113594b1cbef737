#pragma once
// Tfrmbuscalinhas ("Seleção de linha"): picks a product group of `qrlinhas`;
// `linha` is the group, empty after a cancel.
#include "products/PickerFrame.h"

class Tfrmbuscalinhas : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscalinhas(QWidget* parent = nullptr);
    QString linha;

    void FormActivate();
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// BuscarLinha's picker: the chosen group or "".
QString EscolherLinha();
