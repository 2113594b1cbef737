#pragma once
// Tfrmbuscanfe ("Seleção de NFe"): the NF-e a manifest may take, with the
// NF-e manager's columns, marked at this workstation (`nfe6`).
#include "nfe55/ui/SelecaoNotasRomaneio.h"

class Tfrmbuscanfe : public SelecaoNotasRomaneio {
    Q_OBJECT
public:
    explicit Tfrmbuscanfe(const QDate& dataDoRomaneio, QWidget* parent = nullptr);
};
