#pragma once
// The services the sales screen uses of later subsystems and of its own
// later screens. `pos` comes before `payments`, `nfce`, `printing`, `tabs`,
// `products`, `clients` and `cash`, so it declares here one interface per
// neighbour it calls; the owning library installs its implementation at
// start-up (Instalar..., pos/GanchosDoPdv.h), tests install scripted fakes that record each call.
// Every entry point of a neighbour is pure: an implementation that leaves one
// out cannot be built, so no button of an installed room falls through to an
// empty answer. Until a room is installed its slot answers with the neutral
// class below (nothing approved, nothing recorded, no screen opened), which
// the tests' fakes derive from; the program never runs on those answers: its
// start stops when a room has not installed its services. The methods that
// keep a body are the sales screen's own work, not a neighbour's.
//
// Rows that the old forms handed over through the fiscal data module's
// in-memory tables (`tblpgto`, `tblcr`, `tbletiquetas`) travel here as
// arguments.
#include "core/SharedRecords.h"
#include "pos/GanchosDoPdv.h"

#include <QList>
#include <QString>

// Products, stock and purchases.
class ProductServices {
public:
    virtual ~ProductServices() = default;
    // Tfrmcomplementos ("Complementos para o produto"): the add-ons of the
    // line's product; it replaces the line's `vendanfce2` rows (`item` = the
    // line's `item_na_venda`, IncluirComplementoDaLinha) by the chosen ones
    // and updates the line itself.
    virtual void ShowAddOns(int Produto_para_complementar) = 0;
    // Tfrmprecoprod: the price of the product the sale's own cursor
    // `tblprodvenda` stands on, typed into terminal().preco_digitado (0:
    // none typed).
    virtual void ShowPriceEntry() = 0;
    // Tfrmcadprod ("Cadastro de Produtos") on the product, as an edit.
    virtual void EditProduct(int codigo) = 0;
    // Tfrmbuscaprod ("Pesquisa de produtos") with `filtroprod` as the extra
    // filter of its list; true when it left `tblprod` on a chosen product.
    virtual bool SearchProducts(const QString& filtroprod) = 0;
    // Tfrmperdas ("Lançamento de saida avulsa de estoque"): the loose stock
    // exit of the items of the sale in progress.
    virtual void ShowLooseStockExit() = 0;
    // Tfrmedtncmprod ("Edição de NCM do produto") for the product `codigo`;
    // the product's NCM afterwards (`tblprod` stands on it).
    virtual QString EditNcm(const QString& codigo) = 0;
    // Tfrmprod ("Cadastro de Produtos"), Tfrmcompras ("Compras"), Tfrmcp
    // ("Contas a Pagar"), Tfrmcompraex ("Entrada de produtos - Compra
    // expressa"), Tfrmpromocoes ("Relação de promoções"): the back-office
    // screens the sales screen opens.
    virtual void ShowProductList() = 0;
    virtual void ShowPurchases() = 0;
    virtual void ShowPayables() = 0;
    virtual void ShowExpressPurchase() = 0;
    virtual void ShowPromotions() = 0;
    // Tfrmpromocao ("Edição de promoção", `novo` false, `operacao` 1): a
    // promotion of the lines of the sale in progress.
    virtual void EditSalePromotion() = 0;
    // Tfrmmanufatura ("Manufatura de produtos") with the lines of the sale in
    // progress.
    virtual void ShowManufacturing() = 0;
};

// One title of the receivables table `tblcr` handed to the settlement.
struct TituloReceber {
    int nro = 0;
    TDateTime data = 0;
    double valor = 0;
    TDateTime vencimento = 0;
    QString documento;
};

// Clients and receivables.
class ClientServices {
public:
    virtual ~ClientServices() = default;
    // Tfrmfimcr ("Recebimento de títulos"): settles the titles of `tblcr`
    // (it writes the cash line and the account lines itself).
    virtual void SettleTitles(const QList<TituloReceber>& tblcr) = 0;
    // Tfrmconvenio ("Ficha financeira") of the client `cliente` (its codigo).
    virtual void ShowClientAccount(const QString& cliente) = 0;
    // Tfrmbuscacli in maintenance mode, ordered by name: the client registry
    // of the utilities menu (after right 200).
    virtual void ShowClientRegistry() = 0;
    // Tfrmcpfcupom ("Identificação do consumidor - Nota Gaúcha") for the
    // document given; afterwards Venda_cliente.cnpj holds the consumer's
    // choice.
    virtual void IdentifyConsumer(const QString& documento) = 0;
    // Tfrmbuscaendereco ("Selecionar endereço") for the sale's client: sets
    // Venda_Endereco_entrega and Terminal_Vl_Frete when an address is chosen.
    virtual void ChooseDeliveryAddress(int cliente) = 0;
};

// The payment side: the payment screen, electronic charges and their
// cancellations.
class PaymentServices {
public:
    virtual ~PaymentServices() = default;
    // TelaFinalizacaoVenda: the payment screen ("Finalização de venda") with
    // the record, whose `pagamentos` may already hold lines settled
    // electronically; what it hands back (`ok` false: the operator left).
    virtual TPagamento ShowPaymentScreen(const TPagamento& entrada) = 0;
    // BuscarFormaPagamento: the description of a payment form the operator
    // picks; empty when none was chosen.
    virtual QString FindPaymentForm() = 0;
    // Tfrmbuscaforma with a filter on `formas`: true when the operator chose
    // a form (the form table `tblforma` stands on it).
    virtual bool ChoosePaymentForm(const QString& filtro) = 0;
    // Tfrmbuscapgto: true when a day plan was chosen (the plan table stands
    // on it).
    virtual bool ChooseInstallmentPlan() = 0;
    // Tfrmcadpgto ("Cadastramento de Formas de Pagamento"): a new plan, or
    // the plan the plan table stands on; true when it was saved.
    virtual bool EditInstallmentPlan(bool novo) = 0;
    // SA_Cancelar_tef_paygo: reverses an approved PayGo card payment; true
    // when the provider confirmed.
    virtual bool CancelPayGo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede) = 0;
    // SA_Cancelar_pix: refunds a PIX payment of `valor` by its end-to-end
    // identifier; true when the provider confirmed.
    virtual bool CancelPix(const QString& e2e, double valor) = 0;
    // SA_administrativopaygo: the PayGo administrative menu.
    virtual void PayGoAdministrative() = 0;
    // LoginPayer: logs in to the Payer Checkout agent; true when accepted.
    virtual bool LoginPayer() = 0;
    // The charges of the sale's recording, one payment line each; each
    // returns the request with its answer filled ("APPROVED" in the answer's
    // statusTransaction is the only success).
    // SA_Efetuar_Pagamento_TEF_PAYGO: a PayGo card payment.
    virtual TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pagamento) = 0;
    // EfetuarPagamentoPayer: a payment through the Payer Checkout agent.
    virtual TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& pagamento) = 0;
    // SA_Efetuar_Pagamento_PIX: a PIX charge.
    virtual TPIX_Req ChargePix(const TPIX_Req& pagamento) = 0;
    // CancelarPagamentoPayer: cancels an approved Payer payment (its idPayer
    // and authorizerId, form, amount, and the sale's date and time as
    // texts); true only when the agent ended it "CANCELLED".
    virtual bool CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma, double valor,
                             const QString& data, const QString& hora) = 0;
};

// 0.7, NFC-e issuing.
class NFCeServices {
public:
    virtual ~NFCeServices() = default;
    // ResolverPendenciasNFCe: sweeps the notes left pending.
    virtual void ResolvePending() = 0;
    // VerificarServicosDaSefaz: one status query of the authority checks the
    // services list and the certificates; a fault of the configuration is
    // shown with its service and cause.
    virtual void CheckServicesList() = 0;
    // VerificarContingenciasPendentes: warns of notes left in contingency
    // (the sales screen's own check, pos/PosVenda.h; not a hook).
    virtual void CheckPendingContingencies();
    // EmitirNFCe: issues the NFC-e of the recorded sale `venda` with the
    // NFC-e number `numero` (0: take the next one with ProximoNumeroNFCe);
    // it tells the operator of a failure itself. The retorno code of
    // TRetorno_NFe_Sefaz: 0 authorised, 1 offline contingency, 2-6 not
    // issued.
    virtual int EmitirNFCe(int numero, int venda) = 0;
    // The NFC-e `nfce_numero` of the undone sale `venda` cancelled at the
    // authority now, the operator told the answer; true when the authority
    // registered it.
    virtual bool CancelarNFCeDaVenda(int venda, int nfce_numero) = 0;
    // ProximoNumeroNFCe: with `reservar`, advances sistema.numero_nfce in a
    // transaction of its own and returns the reserved number; without, the
    // number the next note would take (numero_nfce + 1), nothing written
    // (the sales screen's own counter; the NFC-e room may number otherwise).
    virtual int ProximoNumeroNFCe(bool reservar);
    // EnviarEmailNFCe: the e-mail composer with the authorized XML and the
    // DANFCe PDF of the note `numero` (nfce_numero as text); nothing opens
    // for a note that was not transmitted. True when the composer opened.
    virtual bool EnviarEmailNFCe(const QString& numero) = 0;
    // Tfrmgerenciadornfce ("Gerenciamento de NFCe") and Tfrmemailcontab
    // ("Envio de dados para contabilidade").
    virtual void ShowNFCeManager() = 0;
    virtual void ShowAccountantExport() = 0;
};

// NF-e documents (model 55).
class NFeServices {
public:
    virtual ~NFeServices() = default;
    // Tfrmgerenciador ("Notas Fiscais Emitidas").
    virtual void ShowNFeManager() = 0;
    // btfechar_nfe ("Encerrar venda e emitir NFe (Modelo 55)"): finishes the
    // sale in progress and makes or opens its NF-e.
    virtual void FinishSaleAsNFe() = 0;
    // GerarNFeDasVendas: a new NF-e document made from the recorded sale
    // `venda` and opened for editing (the reports screen's "Emitir NFe").
    virtual void CreateNFeFromSale(int venda) = 0;
    // btromaneio ("Criar romaneio para os produtos"): a delivery manifest
    // from the sale in progress, or the manifest picker.
    virtual void CreateDeliveryManifest() = 0;
};

// What a finder button of the sales screen leaves in the item field: its
// text, and whether the screen then handles it as if Enter were pressed.
struct CampoItemApos {
    QString texto;
    bool enter = false;
};

// 0.10, tabs, orders and deliveries.
class TabServices {
public:
    virtual ~TabServices() = default;
    // Tfrmpainel ("Controle de entrega").
    virtual void ShowDeliveryControl() = 0;
    // The sales screen's finder buttons, with the item field's text: the tab
    // finder (btbuscacomanda), the pre-sales (btbuscaprevenda), the orders
    // (btbuscapedidos) and the quotes (btorcamentos, CTRL+E). Each loads a
    // record into the sale or opens the screen that manages its kind, and
    // says what the item field holds afterwards; the sales screen puts it
    // there, handles it as an Enter when asked (the tab finder hands over a
    // tab's card) and shows the total again.
    virtual CampoItemApos FindTabs(const QString& campo) = 0;
    virtual CampoItemApos FindPreSales(const QString& campo) = 0;
    virtual CampoItemApos FindOrders(const QString& campo) = 0;
    virtual CampoItemApos FindQuotes(const QString& campo) = 0;
    // BuscarComandaPorId: the number of the open tab whose id1, else id2,
    // is `id`; empty when none. This, NumeroPrePorId1 and LerArquivosPesagem
    // are the sales screen's own reads, not hooks.
    virtual QString BuscarComandaPorId(const QString& id);
    // NumeroPrePorId1: the number of the `pre` row whose id1 is `id1`;
    // empty when none.
    virtual QString NumeroPrePorId1(const QString& id1);
    // CarregarComanda: adds the tab's items to the sale and fills
    // comanda_geral_sistema.
    virtual void CarregarComanda(const QString& numero) = 0;
    // GravarComanda: records the sale's items into the tab.
    virtual void GravarComanda(TComanda& comanda) = 0;
    // LimparComandaCarregada: forgets the loaded tab.
    virtual void LimparComandaCarregada() = 0;
    // CarregarPreVenda, CarregarPedido, CarregarOrcamento: load the pre-sale,
    // order or quote into the sale.
    virtual void CarregarPreVenda(const QString& numero) = 0;
    virtual void CarregarPedido(const QString& numero, bool edicao) = 0;
    virtual void CarregarOrcamento(const QString& numero) = 0;
    // The savers of the finishing by movement type. GerarOrcamento: the sale
    // as a quote (printed). IdentificarPreVenda / IdentificarComanda: the
    // identification forms fill the record (a pre-sale is saved only with
    // an `atendente`, a tab only with an `id1`). GravarPreVenda: the sale
    // as a pre-sale. GravarPedido: the sale as an order (or the loaded order
    // saved). LimparPreVendaCarregada / LimparPedidoCarregado: forget the
    // loaded pre-sale or order.
    virtual void GerarOrcamento() = 0;
    virtual void IdentificarPreVenda(TPre& pre) = 0;
    virtual void GravarPreVenda(const TPre& pre) = 0;
    virtual void LimparPreVendaCarregada() = 0;
    virtual void IdentificarComanda(TComanda& comanda) = 0;
    virtual void GravarPedido() = 0;
    virtual void LimparPedidoCarregado() = 0;
    // RecalcularTotaisPre: the totals of the `pre` row `numero`.
    virtual void RecalcularTotaisPre(const QString& numero) = 0;
    // Tfrmobs ("Informações complementares") with `arquivo` false: edits the
    // sale's observation lines obs_linha_1..4.
    virtual void ShowObservations() = 0;
    // Tfrmutilcomandas ("Utilitário de comandas").
    virtual void ShowTabUtilities() = 0;
    // LerArquivosPesagem: the weighings of the folder, one entry per file in
    // name order (pos/ArquivoPesagem.h).
    virtual TListaPrevenda_TXT LerArquivosPesagem(const QString& pasta);
};

// Cash shifts and reports.
class CashServices {
public:
    virtual ~CashServices() = default;
    // Tfrmturno ("Resumo de Terminal"), Tfrmcontagem ("Contagem de valores").
    virtual void ShowShiftSummary() = 0;
    virtual void ShowCashCount() = 0;
    // Tfrmresumocaixa ("Relatórios"): true when the operator redid a recorded
    // sale from there (`voltar_automatico`: the menu that opened it closes
    // too).
    virtual bool ShowReports() = 0;
    // Tfrmdespesa ("Lançamento de despesa") with `edtvalor` and `edtforma`:
    // true when an expense was saved (`operacao_realizada`).
    virtual bool ShowExpense(double valor, const QString& forma) = 0;
};

// The sales screen's own later parts: rights, its dialogs and the recording
// of a sale.
class SaleScreens {
public:
    virtual ~SaleScreens() = default;
    // VerificarAcesso: the operator holds the right, or another user who
    // holds it typed a password (pos/Acesso.h); false without a data module.
    virtual bool CheckAccess(int codigo_acesso);
    // GravarVenda: records the sale in progress in one transaction.
    virtual bool RecordSale(bool imprimir);
    // Tfrmconsultapreco ("Consulta de preço") with the item being entered.
    virtual void ShowPriceCheck(const TItem_Venda_NFCe& item);
    // Tfrmtroco ("Finalização de operação") with the change in `edttroco`,
    // for the last sale recorded.
    virtual void ShowChange(const QString& edttroco);
    // Tfrmsangria ("Operações com valores") with the amount in `edtvalor`
    // (pos/usangria.h).
    virtual void ShowCashOperations(const QString& edtvalor);
    // AtualizarTabelaIBPT: downloads and loads the tax-burden table
    // (pos/TabelaIBPT.h).
    virtual void UpdateTaxTable();
    // RecarregarCamposEtiqueta: reloads the label data-field script
    // (pos/EtiquetasVenda.h).
    virtual void ReloadLabelFields();
    // Tfrmtouch ("Sistema de vendas"), the touch-screen form, modal.
    virtual void ShowTouchScreen();
    // Tfrmutil ("Utilitários"), the utilities menu.
    virtual void ShowUtilities();
    // Tfrmtipomovimento: the movement-type chooser.
    virtual void ChooseMovementType();
    // EditarItemVenda: the item-edit dialog of the grid's current line.
    virtual void EditSaleItem();
    // FinalizarVenda: the finishing routine, printing when asked.
    virtual void FinishSale(bool imprimir);
    // PesarBalancaCheckout: the weighing dialog on the checkout scale; the
    // weight in kg, 0 when cancelled or none.
    virtual double ReadScale();
    // AtualizarPainelEntregas: refreshes the delivery agenda.
    virtual void RefreshDeliveryPanel();
    // Tfrmbuscareceitas ("Procurar receita", pos/ubuscareceita.h): the sale
    // number the operator chose, 0 when none.
    virtual int SearchSales();
    // AvisoLimiteSangria: the cash-limit warning after a sale (the till
    // holds more than the shop allows; pos/usangria.h).
    virtual void WarnCashLimit();
};

// The neutral answers of a room nobody installed: no screen opens, nothing
// is chosen, approved, recorded or sent. A slot answers with them until its
// room is installed, and the tests' fakes derive from them and override only
// what they script.
class NeutralProductServices : public ProductServices {
public:
    void ShowAddOns(int) override {}
    void ShowPriceEntry() override {}
    void EditProduct(int) override {}
    bool SearchProducts(const QString&) override { return false; }
    void ShowLooseStockExit() override {}
    QString EditNcm(const QString&) override { return {}; }
    void ShowProductList() override {}
    void ShowPurchases() override {}
    void ShowPayables() override {}
    void ShowExpressPurchase() override {}
    void ShowPromotions() override {}
    void EditSalePromotion() override {}
    void ShowManufacturing() override {}
};

class NeutralClientServices : public ClientServices {
public:
    void SettleTitles(const QList<TituloReceber>&) override {}
    void ShowClientAccount(const QString&) override {}
    void ShowClientRegistry() override {}
    // The document stays as it was.
    void IdentifyConsumer(const QString&) override {}
    void ChooseDeliveryAddress(int) override {}
};

class NeutralPaymentServices : public PaymentServices {
public:
    // The caller's lines come back, not paid.
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override;
    QString FindPaymentForm() override { return {}; }
    bool ChoosePaymentForm(const QString&) override { return false; }
    bool ChooseInstallmentPlan() override { return false; }
    bool EditInstallmentPlan(bool) override { return false; }
    bool CancelPayGo(const QString&, const QString&, double, const QString&) override { return false; }
    bool CancelPix(const QString&, double) override { return false; }
    void PayGoAdministrative() override {}
    bool LoginPayer() override { return false; }
    // The requests come back unanswered: nothing approved.
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pagamento) override { return pagamento; }
    TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& pagamento) override { return pagamento; }
    TPIX_Req ChargePix(const TPIX_Req& pagamento) override { return pagamento; }
    bool CancelPayer(const QString&, const QString&, const QString&, double, const QString&, const QString&) override
    {
        return false;
    }
};

class NeutralNFCeServices : public NFCeServices {
public:
    void ResolvePending() override {}
    void CheckServicesList() override {}
    // Not sent (6).
    int EmitirNFCe(int, int) override { return 6; }
    bool CancelarNFCeDaVenda(int, int) override { return false; }
    bool EnviarEmailNFCe(const QString&) override { return false; }
    void ShowNFCeManager() override {}
    void ShowAccountantExport() override {}
};

class NeutralNFeServices : public NFeServices {
public:
    void ShowNFeManager() override {}
    void FinishSaleAsNFe() override {}
    void CreateNFeFromSale(int) override {}
    void CreateDeliveryManifest() override {}
};

class NeutralTabServices : public TabServices {
public:
    void ShowDeliveryControl() override {}
    // The item field emptied.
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
    void IdentificarPreVenda(TPre&) override {}
    void GravarPreVenda(const TPre&) override {}
    void LimparPreVendaCarregada() override {}
    void IdentificarComanda(TComanda&) override {}
    void GravarPedido() override {}
    void LimparPedidoCarregado() override {}
    void RecalcularTotaisPre(const QString&) override {}
    void ShowObservations() override {}
    void ShowTabUtilities() override {}
};

class NeutralCashServices : public CashServices {
public:
    void ShowShiftSummary() override {}
    void ShowCashCount() override {}
    bool ShowReports() override { return false; }
    bool ShowExpense(double, const QString&) override { return false; }
};

// The installed services (the neutral ones when none is).
ProductServices& productServices();
ClientServices& clientServices();
PaymentServices& paymentServices();
SaleScreens& saleScreens();
NFCeServices& nfceServices();
TabServices& tabServices();
CashServices& cashServices();
NFeServices& nfeServices();
