#pragma once
// Tfrmdescricoes ("Descrições adicionais do produto"): picks one of the
// descriptions in `lista` (the maker's answers) from its own in-memory
// table; `linha` is the choice, empty after a cancel.
#include "core/DataSet.h"
#include "products/PickerFrame.h"

class Tfrmdescricoes : public QuadroDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmdescricoes(QWidget* parent = nullptr);
    QStringList lista;
    int tipo = 0;
    QString linha;
    DataSet tbldescricoes{QStringLiteral("tbldescricoes")};

    // One row per line of `lista`.
    void FormActivate();
    void btokClick() override;
    void btvoltarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The launcher EscolheDescricao opens.
QString EscolherDescricao(const QStringList& lista, int tipo);
