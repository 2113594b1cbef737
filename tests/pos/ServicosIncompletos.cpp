// Not part of any program: NeighbourServicesTest compiles it to show that a
// room's implementation of the sales screen's services must give every entry
// point. As it stands, each class below gives them all and it compiles; with
// SEM_<interface> defined, the class of that interface leaves one entry
// point out and the compiler must refuse it.
#include "pos/NeighbourServices.h"

// Gives every interface of the sales screen's services a do-nothing class, then creates one object
// of each and hands it to its install function. Compiling is the whole test, so the bodies only
// return neutral values or their own input. Each class has one method under a SEM_ guard; leaving
// it out makes the class abstract, and the object in InstalarTodos() can then no longer be
// created. A new entry point in an interface needs its method here too, or the plain build fails.
class Produtos final : public ProductServices {
public:
    // Parameters stay unnamed because the bodies do not use them. The override makes the compiler
    // reject a method whose signature no longer matches the interface.
    void ShowAddOns(int) override {}
    void ShowPriceEntry() override {}
    void EditProduct(int) override {}
    bool SearchProducts(const QString&) override { return false; }
    void ShowLooseStockExit() override {}
    // The braces build an empty QString.
    QString EditNcm(const QString&) override { return {}; }
    void ShowProductList() override {}
    void ShowPurchases() override {}
#ifndef SEM_ProductServices
    // With SEM_ProductServices defined, Produtos lacks this method alone; the other six classes
    // stay complete, so the refusal can be laid to this one interface.
    void ShowPayables() override {}
#endif
    void ShowExpressPurchase() override {}
    void ShowPromotions() override {}
    void EditSalePromotion() override {}
    void ShowManufacturing() override {}
};

class Clientes final : public ClientServices {
public:
    void SettleTitles(const QList<TituloReceber>&) override {}
    void ShowClientAccount(const QString&) override {}
    void ShowClientRegistry() override {}
#ifndef SEM_ClientServices
    void IdentifyConsumer(const QString&) override {}
#endif
    void ChooseDeliveryAddress(int) override {}
};

class Pagamentos final : public PaymentServices {
public:
    // Hands the request back unchanged, which spares this file from knowing the fields of
    // TPagamento; the Charge methods below do the same.
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override { return entrada; }
    QString FindPaymentForm() override { return {}; }
    bool ChoosePaymentForm(const QString&) override { return false; }
    bool ChooseInstallmentPlan() override { return false; }
    bool EditInstallmentPlan(bool) override { return false; }
    bool CancelPayGo(const QString&, const QString&, double, const QString&) override { return false; }
#ifndef SEM_PaymentServices
    // The guarded method is one with a result and parameters, unlike the plain one left out of
    // Produtos.
    bool CancelPix(const QString&, double) override { return false; }
#endif
    void PayGoAdministrative() override {}
    bool LoginPayer() override { return false; }
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pagamento) override { return pagamento; }
    TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& pagamento) override { return pagamento; }
    TPIX_Req ChargePix(const TPIX_Req& pagamento) override { return pagamento; }
    bool CancelPayer(const QString&, const QString&, const QString&, double, const QString&, const QString&) override
    {
        return false;
    }
};

class NFCe final : public NFCeServices {
public:
    void ResolvePending() override {}
    void CheckServicesList() override {}
    // Zero and false are placeholders for the compiler; no caller reads them.
    int EmitirNFCe(int, int) override { return 0; }
    bool CancelarNFCeDaVenda(int, int) override { return false; }
    bool EnviarEmailNFCe(const QString&) override { return false; }
    void ShowNFCeManager() override {}
#ifndef SEM_NFCeServices
    void ShowAccountantExport() override {}
#endif
};

class NFe final : public NFeServices {
public:
    void ShowNFeManager() override {}
    void FinishSaleAsNFe() override {}
#ifndef SEM_NFeServices
    void CreateNFeFromSale(int) override {}
#endif
    void CreateDeliveryManifest() override {}
};

class Abas final : public TabServices {
public:
    void ShowDeliveryControl() override {}
    // Needs CampoItemApos to be constructible from empty braces, as the three searches after it
    // do.
    CampoItemApos FindTabs(const QString&) override { return {}; }
    CampoItemApos FindPreSales(const QString&) override { return {}; }
    CampoItemApos FindOrders(const QString&) override { return {}; }
    CampoItemApos FindQuotes(const QString&) override { return {}; }
    void CarregarComanda(const QString&) override {}
    void GravarComanda(TComanda&) override {}
    void LimparComandaCarregada() override {}
    void CarregarPreVenda(const QString&) override {}
    void CarregarPedido(const QString&, bool) override {}
    void CarregarOrcamento(const QString&) override {}
    void GerarOrcamento() override {}
    // Takes a changeable reference while GravarPreVenda takes a const one. The const is part of
    // the signature, so swapping them would break the override.
    void IdentificarPreVenda(TPre&) override {}
    void GravarPreVenda(const TPre&) override {}
    void LimparPreVendaCarregada() override {}
    void IdentificarComanda(TComanda&) override {}
    void GravarPedido() override {}
#ifndef SEM_TabServices
    void LimparPedidoCarregado() override {}
#endif
    void RecalcularTotaisPre(const QString&) override {}
    void ShowObservations() override {}
    void ShowTabUtilities() override {}
};

class Caixa final : public CashServices {
public:
    void ShowShiftSummary() override {}
    void ShowCashCount() override {}
#ifndef SEM_CashServices
    // Returns a value, so the guard has to enclose the whole definition, body included.
    bool ShowReports() override { return false; }
#endif
    bool ShowExpense(double, const QString&) override { return false; }
};

// As each room installs its own: one instance, handed to the slot.
void InstalarTodos()
{
    // Static, so the objects live until the program ends and the addresses handed over below stay
    // valid after this function returns. These definitions are also where a class with a missing
    // entry point is refused, since an abstract class can be declared but not instantiated.
    static Produtos produtos;
    static Clientes clientes;
    static Pagamentos pagamentos;
    static NFCe nfce;
    static NFe nfe;
    static Abas abas;
    static Caixa caixa;
    // One call for each interface. A further interface would need its class, its guard, its object
    // and its call here to be covered.
    InstalarServicosDeProdutos(&produtos);
    InstalarServicosDeClientes(&clientes);
    InstalarServicosDePagamento(&pagamentos);
    InstalarServicosDaNFCe(&nfce);
    InstalarServicosDaNFe(&nfe);
    InstalarServicosDasAbas(&abas);
    InstalarServicosDoCaixa(&caixa);
}
