#pragma once
// Installs this library at start-up as the sales screen's NFC-e services
// (pos/NeighbourServices.h). The issuing of a sale's note (EmitirNFCe) and
// the pending-note sweep are not here yet: until they are, those calls keep
// the base class's answers (nothing is sent; a fiscal sale counts as not
// issued) and the numbering is the base class's. The e-mail of a note
// (EmailNFCe.h), the accountant export (uemailcontab.h) and the NFC-e
// manager (ugerenciadornfce.h) are this library's.
#include "pos/NeighbourServices.h"

class ServicosNFCe : public NFCeServices {
public:
    bool EnviarEmailNFCe(const QString& numero) override;
    void ShowAccountantExport() override;
    // Tfrmgerenciadornfce (ugerenciadornfce.h).
    void ShowNFCeManager() override;
};

void InstalarNFCe();
