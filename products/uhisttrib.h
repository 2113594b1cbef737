#pragma once
// Tfrmhisttrib ("Histórico de tributos"): the maker's tax history
// (`tblhisttrib`); `retorno` holds the chosen row, cleared after a cancel.
#include "core/SharedRecords.h"
#include "products/PickerFrame.h"

class Tfrmhisttrib : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmhisttrib(QWidget* parent = nullptr);
    THistorico_tributos retorno;

    // With no row chosen (empty barcode): the beep and "Não foi selecionado
    // nenhum item !", the form stays open.
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The launcher HistoricoTributos opens.
THistorico_tributos EscolherHistoricoTributos();
