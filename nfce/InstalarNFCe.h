#pragma once
// Installs this library at start-up as the sales screen's NFC-e services
// (pos/NeighbourServices.h). The issuing of a sale's note (EmitirNFCe) is
// not here yet: until it is, that call keeps the base class's answer
// (nothing is sent; a fiscal sale counts as not issued) and the numbering is
// the base class's. The e-mail of a note (EmailNFCe.h), the accountant
// export (uemailcontab.h), the NFC-e manager (ugerenciadornfce.h) and the
// sweep of the notes left pending (PendenciasNFCe.h) are this library's.
#include "pos/NeighbourServices.h"

class ServicosNFCe : public NFCeServices {
public:
    bool EnviarEmailNFCe(const QString& numero) override;
    void ShowAccountantExport() override;
    // Tfrmgerenciadornfce (ugerenciadornfce.h).
    void ShowNFCeManager() override;
    // The sweep of the notes left pending; an error that stops it is logged
    // and shown.
    void ResolvePending() override;
};

void InstalarNFCe();
