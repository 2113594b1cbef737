#pragma once
// Installs this library at start-up as the sales screen's NF-e services
// (pos/NeighbourServices.h): the button "NF-e" (NFeDaVenda.h) and the
// delivery manifest's "Romaneio" (RomaneioNFe.h).
#include "pos/NeighbourServices.h"

class ServicosNFe : public NFeServices {
public:
    // The NF-e manager, after the check of right 900 whoever asks for it
    // (refused: "Usuário não autorizado a efetuar a operação (900) !", no
    // window).
    void ShowNFeManager() override;
    // Finishes the sale in progress for an NF-e (no NFC-e number, no NFC-e),
    // then opens or makes the recorded sale's document. An error of the
    // database or of the screens it opens is shown to the operator; the
    // recorded sale stays as it is.
    void FinishSaleAsNFe() override;
    // The document of a recorded sale (GerarNFeDasVendas); a failure is
    // shown as the button's is.
    void CreateNFeFromSale(int venda) override;
    // "Criar romaneio para os produtos" (RomaneioNFe.h); a failure is shown
    // as the button's is.
    void CreateDeliveryManifest() override;
};

void InstalarNFe();
