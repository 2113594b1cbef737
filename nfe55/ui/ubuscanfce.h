#pragma once
// Tfrmbuscanfce ("Selecionar NFCe emitida"): the NFC-e a manifest may take,
// marked at this workstation (`nfce4`).
#include "nfe55/ui/SelecaoNotasRomaneio.h"

// The columns of an NFC-e list (also the picker's "Lista de NFC-e").
GradeColunas::Colunas ColunasDaListaNFCe();
void LargurasDaListaNFCe(QTableView& grade);

class Tfrmbuscanfce : public SelecaoNotasRomaneio {
    Q_OBJECT
public:
    explicit Tfrmbuscanfce(const QDate& dataDoRomaneio, QWidget* parent = nullptr);
};
