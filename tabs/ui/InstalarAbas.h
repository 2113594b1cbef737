#pragma once
// Tabs, pre-sales and orders in the program, filled at start-up: the sales
// screen's savers, loaders and finder buttons (TabServices of
// pos/NeighbourServices.h).
#include "pos/NeighbourServices.h"

class ServicosAbas : public TabServices {
public:
    void CarregarComanda(const QString& numero) override;
    void GravarComanda(TComanda& comanda) override;
    void LimparComandaCarregada() override;
    void CarregarPreVenda(const QString& numero) override;
    void CarregarPedido(const QString& numero, bool edicao) override;
    void IdentificarPreVenda(TPre& pre) override;
    void GravarPreVenda(const TPre& pre) override;
    void LimparPreVendaCarregada() override;
    void IdentificarComanda(TComanda& comanda) override;
    void LimparPedidoCarregado() override;
    // Empty: the record under the data module's `tblpre`.
    void RecalcularTotaisPre(const QString& numero) override;
    void GerarOrcamento() override;
    void CarregarOrcamento(const QString& numero) override;
    void GravarPedido() override;
    CampoItemApos FindTabs(const QString& campo) override;
    CampoItemApos FindPreSales(const QString& campo) override;
    CampoItemApos FindOrders(const QString& campo) override;
    CampoItemApos FindQuotes(const QString& campo) override;
    // Tfrmutilcomandas.
    void ShowTabUtilities() override;
    // Tfrmpainel, modal.
    void ShowDeliveryControl() override;
    // Tfrmobs on the sale being entered.
    void ShowObservations() override;
};

// The tab services, and the tab identification and utility screens behind
// the factories of tabs/ui/TelasAbas.h.
void InstalarAbas();
