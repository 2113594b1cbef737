#pragma once
// Installs this library at start-up as the sales screen's NFC-e services
// (pos/NeighbourServices.h): the numbering (NumeracaoNFCe.h), the issuing of
// a recorded sale's note (EmissaoNFCe.h, whose resend loop and newest-note
// check are installed for the sweep and the issuing), the e-mail of a note
// (EmailNFCe.h), the accountant export (uemailcontab.h), the NFC-e manager
// (ugerenciadornfce.h), the sweep of the notes left pending
// (PendenciasNFCe.h) and the check of the services list
// (ListaDeServicosNFCe.h).
#include "pos/NeighbourServices.h"

class ServicosNFCe : public NFCeServices {
public:
    // Errors that stop the issuing before anything was sent (the set-up,
    // the building) are shown to the operator and count as "not issued"
    // (2), so that the sales screen undoes the recorded sale.
    int EmitirNFCe(int numero, int venda) override;
    // CancelarNFCeDaVendaDesfeita (PendenciasNFCe.h); an error of the set-up
    // or of the database is logged and shown, and the note stays to the
    // sweep.
    bool CancelarNFCeDaVenda(int venda, int nfce_numero) override;
    int ProximoNumeroNFCe(bool reservar) override;
    bool EnviarEmailNFCe(const QString& numero) override;
    void ShowAccountantExport() override;
    // Tfrmgerenciadornfce (ugerenciadornfce.h).
    void ShowNFCeManager() override;
    // The sweep of the notes left pending; an error that stops it is logged
    // and shown.
    void ResolvePending() override;
    // One status query checks the services list and the certificates
    // (ListaDeServicosNFCe.h).
    void CheckServicesList() override;
};

void InstalarNFCe();
