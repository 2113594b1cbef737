#pragma once
// Tfrmhistncm ("Histórico de operações com NCM"): the maker's NCM history of
// a product (`tblhistncm`) under the header fields edtbarra, edtdescricao,
// edtncm and edtcest; `ncm` and `cest` of the chosen row, both empty after a
// cancel.
#include "core/SharedRecords.h"
#include "products/PickerFrame.h"

class Tfrmhistncm : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmhistncm(QWidget* parent = nullptr);
    QLineEdit* edtbarra;
    QLineEdit* edtdescricao;
    QLineEdit* edtncm;
    QLineEdit* edtcest;
    QString ncm;
    QString cest;

    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The launcher HistoricoNCM opens.
TNCM_CEST EscolherHistoricoNCM(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest);
