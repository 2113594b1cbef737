#pragma once
// Tfrmbuscacsosn ("Consulta de COSOSN"): picks a tax situation code from the
// fixed lists of the NF-e standard, by `tipo`: 0 the ICMS CST (normal
// regime) or CSOSN (Simples Nacional, `confignf.modalidade` 0), 1 the
// PIS/COFINS CST, 2 the IPI CST. `csosn_codigo` is the chosen code, empty
// after a cancel.
#include "products/PickerFrame.h"

class QListWidget;

class Tfrmbuscacsosn : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmbuscacsosn(QWidget* parent = nullptr);
    int tipo = 0;
    QString csosn_codigo;
    QListWidget* lista;

    // Fills the list by `tipo` (and the regime) and sets the title.
    void FormActivate();
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int algarismos_ = 2;
};

QString BuscarCSOSN(int tipo);
