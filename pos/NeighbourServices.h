#pragma once
// The services the sales screen uses of later subsystems and of its own
// later screens. `pos` comes before `payments`, `nfce`, `printing`, `tabs`,
// `products`, `clients` and `cash`, so it declares here one interface per
// neighbour it calls; the owning library installs its implementation at
// start-up (Instalar..., pos/GanchosDoPdv.h), tests install scripted fakes that record each call.
// Until one is installed the base class answers neutrally: nothing is
// approved, nothing is recorded, no screen opens. The program never runs on
// those answers: its start stops when a room has not installed its services
// (pos/GanchosDoPdv.h); they serve the tests that leave a room out.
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
    virtual void ShowAddOns(int Produto_para_complementar);
    // Tfrmprecoprod: the price of the product the sale's own cursor
    // `tblprodvenda` stands on, typed into terminal().preco_digitado (0:
    // none typed).
    virtual void ShowPriceEntry() {}
    // Tfrmcadprod ("Cadastro de Produtos") on the product, as an edit.
    virtual void EditProduct(int codigo) { (void)codigo; }
    // Tfrmbuscaprod ("Pesquisa de produtos") with `filtroprod` as the extra
    // filter of its list; true when it left `tblprod` on a chosen product.
    virtual bool SearchProducts(const QString& filtroprod)
    {
        (void)filtroprod;
        return false;
    }
    // Tfrmperdas ("Lançamento de saida avulsa de estoque"): the loose stock
    // exit of the items of the sale in progress.
    virtual void ShowLooseStockExit();
    // Tfrmedtncmprod ("Edição de NCM do produto") for the product `codigo`;
    // the product's NCM afterwards (`tblprod` stands on it).
    virtual QString EditNcm(const QString& codigo)
    {
        (void)codigo;
        return QString();
    }
    // Tfrmprod ("Cadastro de Produtos"), Tfrmcompras ("Compras"), Tfrmcp
    // ("Contas a Pagar"), Tfrmcompraex ("Entrada de produtos - Compra
    // expressa"), Tfrmpromocoes ("Relação de promoções"): the back-office
    // screens the sales screen opens.
    virtual void ShowProductList();
    virtual void ShowPurchases();
    virtual void ShowPayables();
    virtual void ShowExpressPurchase();
    virtual void ShowPromotions();
    // Tfrmpromocao ("Edição de promoção", `novo` false, `operacao` 1): a
    // promotion of the lines of the sale in progress.
    virtual void EditSalePromotion();
    // Tfrmmanufatura ("Manufatura de produtos") with the lines of the sale in
    // progress.
    virtual void ShowManufacturing();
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
    virtual void SettleTitles(const QList<TituloReceber>& tblcr);
    // Tfrmconvenio ("Ficha financeira") of the client `cliente` (its codigo).
    virtual void ShowClientAccount(const QString& cliente);
    // Tfrmbuscacli in maintenance mode, ordered by name: the client registry
    // of the utilities menu (after right 200).
    virtual void ShowClientRegistry() {}
    // Tfrmcpfcupom ("Identificação do consumidor - Nota Gaúcha") for the
    // document given; afterwards Venda_cliente.cnpj holds the consumer's
    // choice. Without it the document stays as it was.
    virtual void IdentifyConsumer(const QString& documento) { (void)documento; }
    // Tfrmbuscaendereco ("Selecionar endereço") for the sale's client: sets
    // Venda_Endereco_entrega and Terminal_Vl_Frete when an address is chosen.
    virtual void ChooseDeliveryAddress(int cliente);
};

// The payment side: the payment screen, electronic charges and their
// cancellations.
class PaymentServices {
public:
    virtual ~PaymentServices() = default;
    // TelaFinalizacaoVenda: the payment screen ("Finalização de venda") with
    // the record, whose `pagamentos` may already hold lines settled
    // electronically; what it hands back (`ok` false: the operator left).
    // Without it nothing is paid.
    virtual TPagamento ShowPaymentScreen(const TPagamento& entrada)
    {
        TPagamento saida = entrada;
        saida.ok = false;
        return saida;
    }
    // BuscarFormaPagamento: the description of a payment form the operator
    // picks; empty when none was chosen (or without the picker).
    virtual QString FindPaymentForm() { return {}; }
    // Tfrmbuscaforma with a filter on `formas`: true when the operator chose
    // a form (the form table `tblforma` stands on it).
    virtual bool ChoosePaymentForm(const QString& filtro)
    {
        (void)filtro;
        return false;
    }
    // Tfrmbuscapgto: true when a day plan was chosen (the plan table stands
    // on it).
    virtual bool ChooseInstallmentPlan() { return false; }
    // Tfrmcadpgto ("Cadastramento de Formas de Pagamento"): a new plan, or
    // the plan the plan table stands on; true when it was saved.
    virtual bool EditInstallmentPlan(bool novo)
    {
        (void)novo;
        return false;
    }
    // SA_Cancelar_tef_paygo: reverses an approved PayGo card payment; true
    // when the provider confirmed. Without a provider nothing is reversed.
    virtual bool CancelPayGo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede)
    {
        (void)nsu, (void)codautoriza, (void)valor, (void)rede;
        return false;
    }
    // SA_Cancelar_pix: refunds a PIX payment of `valor` by its end-to-end
    // identifier; true when the provider confirmed.
    virtual bool CancelPix(const QString& e2e, double valor)
    {
        (void)e2e, (void)valor;
        return false;
    }
    // SA_administrativopaygo: the PayGo administrative menu.
    virtual void PayGoAdministrative();
    // LoginPayer: logs in to the Payer Checkout agent; true when accepted.
    virtual bool LoginPayer() { return false; }
    // The charges of the sale's recording, one payment line each; each
    // returns the request with its answer filled ("APPROVED" in the answer's
    // statusTransaction is the only success). Without a provider nothing is
    // approved.
    // SA_Efetuar_Pagamento_TEF_PAYGO: a PayGo card payment.
    virtual TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pagamento) { return pagamento; }
    // EfetuarPagamentoPayer: a payment through the Payer Checkout agent.
    virtual TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& pagamento) { return pagamento; }
    // SA_Efetuar_Pagamento_PIX: a PIX charge.
    virtual TPIX_Req ChargePix(const TPIX_Req& pagamento) { return pagamento; }
    // CancelarPagamentoPayer: cancels an approved Payer payment (its idPayer
    // and authorizerId, form, amount, and the sale's date and time as
    // texts); true only when the agent ended it "CANCELLED".
    virtual bool CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma, double valor,
                             const QString& data, const QString& hora)
    {
        (void)idPayer, (void)authorizerId, (void)forma, (void)valor, (void)data, (void)hora;
        return false;
    }
};

// 0.7, NFC-e issuing.
class NFCeServices {
public:
    virtual ~NFCeServices() = default;
    // ResolverPendenciasNFCe: sweeps the notes left pending.
    virtual void ResolvePending() {}
    // VerificarServicosDaSefaz: one status query of the authority checks the
    // services list and the certificates; a fault of the configuration is
    // shown with its service and cause.
    virtual void CheckServicesList() {}
    // VerificarContingenciasPendentes: warns of notes left in contingency
    // (the sales screen's own check, pos/PosVenda.h).
    virtual void CheckPendingContingencies();
    // EmitirNFCe: issues the NFC-e of the recorded sale `venda` with the
    // NFC-e number `numero` (0: take the next one with ProximoNumeroNFCe);
    // it tells the operator of a failure itself. The retorno code of
    // TRetorno_NFe_Sefaz: 0 authorised, 1 offline contingency, 2-6 not
    // issued. Without the issuing subsystem nothing is sent (6).
    virtual int EmitirNFCe(int numero, int venda)
    {
        (void)numero, (void)venda;
        return 6;
    }
    // The NFC-e `nfce_numero` of the undone sale `venda` cancelled at the
    // authority now, the operator told the answer; true when the authority
    // registered it. Without the issuing subsystem nothing is sent.
    virtual bool CancelarNFCeDaVenda(int venda, int nfce_numero)
    {
        (void)venda, (void)nfce_numero;
        return false;
    }
    // ProximoNumeroNFCe: with `reservar`, advances sistema.numero_nfce in a
    // transaction of its own and returns the reserved number; without, the
    // number the next note would take (numero_nfce + 1), nothing written.
    virtual int ProximoNumeroNFCe(bool reservar);
    // EnviarEmailNFCe: the e-mail composer with the authorized XML and the
    // DANFCe PDF of the note `numero` (nfce_numero as text); nothing opens
    // for a note that was not transmitted. True when the composer opened.
    virtual bool EnviarEmailNFCe(const QString& numero)
    {
        (void)numero;
        return false;
    }
    // Tfrmgerenciadornfce ("Gerenciamento de NFCe") and Tfrmemailcontab
    // ("Envio de dados para contabilidade").
    virtual void ShowNFCeManager() {}
    virtual void ShowAccountantExport() {}
};

// NF-e documents (model 55).
class NFeServices {
public:
    virtual ~NFeServices() = default;
    // Tfrmgerenciador ("Notas Fiscais Emitidas").
    virtual void ShowNFeManager();
    // btfechar_nfe ("Encerrar venda e emitir NFe (Modelo 55)"): finishes the
    // sale in progress and makes or opens its NF-e.
    virtual void FinishSaleAsNFe();
    // GerarNFeDasVendas: a new NF-e document made from the recorded sale
    // `venda` and opened for editing (the reports screen's "Emitir NFe").
    virtual void CreateNFeFromSale(int venda);
    // btromaneio ("Criar romaneio para os produtos"): a delivery manifest
    // from the sale in progress, or the manifest picker.
    virtual void CreateDeliveryManifest();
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
    virtual void ShowDeliveryControl();
    // The sales screen's finder buttons, with the item field's text: the tab
    // finder (btbuscacomanda), the pre-sales (btbuscaprevenda), the orders
    // (btbuscapedidos) and the quotes (btorcamentos, CTRL+E). Each loads a
    // record into the sale or opens the screen that manages its kind, and
    // says what the item field holds afterwards; the sales screen puts it
    // there, handles it as an Enter when asked (the tab finder hands over a
    // tab's card) and shows the total again. Without the subsystem: the
    // field emptied.
    virtual CampoItemApos FindTabs(const QString& campo);
    virtual CampoItemApos FindPreSales(const QString& campo);
    virtual CampoItemApos FindOrders(const QString& campo);
    virtual CampoItemApos FindQuotes(const QString& campo);
    // BuscarComandaPorId: the number of the open tab whose id1, else id2,
    // is `id`; empty when none.
    virtual QString BuscarComandaPorId(const QString& id);
    // NumeroPrePorId1: the number of the `pre` row whose id1 is `id1`;
    // empty when none.
    virtual QString NumeroPrePorId1(const QString& id1);
    // CarregarComanda: adds the tab's items to the sale and fills
    // comanda_geral_sistema.
    virtual void CarregarComanda(const QString& numero) { (void)numero; }
    // GravarComanda: records the sale's items into the tab.
    virtual void GravarComanda(TComanda& comanda) { (void)comanda; }
    // LimparComandaCarregada: forgets the loaded tab.
    virtual void LimparComandaCarregada() {}
    // CarregarPreVenda, CarregarPedido, CarregarOrcamento: load the pre-sale,
    // order or quote into the sale.
    virtual void CarregarPreVenda(const QString& numero) { (void)numero; }
    virtual void CarregarPedido(const QString& numero, bool edicao) { (void)numero, (void)edicao; }
    virtual void CarregarOrcamento(const QString& numero) { (void)numero; }
    // The savers of the finishing by movement type. GerarOrcamento: the sale
    // as a quote (printed). IdentificarPreVenda / IdentificarComanda: the
    // identification forms fill the record (a pre-sale is saved only with
    // an `atendente`, a tab only with an `id1`). GravarPreVenda: the sale
    // as a pre-sale. GravarPedido: the sale as an order (or the loaded order
    // saved). LimparPreVendaCarregada / LimparPedidoCarregado: forget the
    // loaded pre-sale or order.
    virtual void GerarOrcamento();
    virtual void IdentificarPreVenda(TPre& pre);
    virtual void GravarPreVenda(const TPre& pre) { (void)pre; }
    virtual void LimparPreVendaCarregada() {}
    virtual void IdentificarComanda(TComanda& comanda);
    virtual void GravarPedido();
    virtual void LimparPedidoCarregado() {}
    // RecalcularTotaisPre: the totals of the `pre` row `numero`.
    virtual void RecalcularTotaisPre(const QString& numero) { (void)numero; }
    // Tfrmobs ("Informações complementares") with `arquivo` false: edits the
    // sale's observation lines obs_linha_1..4.
    virtual void ShowObservations();
    // Tfrmutilcomandas ("Utilitário de comandas").
    virtual void ShowTabUtilities();
    // LerArquivosPesagem: the weighings of the folder, one entry per file in
    // name order (pos/ArquivoPesagem.h).
    virtual TListaPrevenda_TXT LerArquivosPesagem(const QString& pasta);
};

// Cash shifts and reports.
class CashServices {
public:
    virtual ~CashServices() = default;
    // Tfrmturno ("Resumo de Terminal"), Tfrmcontagem ("Contagem de valores").
    virtual void ShowShiftSummary() {}
    virtual void ShowCashCount() {}
    // Tfrmresumocaixa ("Relatórios"): true when the operator redid a recorded
    // sale from there (`voltar_automatico`: the menu that opened it closes
    // too).
    virtual bool ShowReports();
    // Tfrmdespesa ("Lançamento de despesa") with `edtvalor` and `edtforma`:
    // true when an expense was saved (`operacao_realizada`).
    virtual bool ShowExpense(double valor, const QString& forma)
    {
        (void)valor, (void)forma;
        return false;
    }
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

// The installed services (the neutral base classes when none is).
ProductServices& productServices();
ClientServices& clientServices();
PaymentServices& paymentServices();
SaleScreens& saleScreens();
NFCeServices& nfceServices();
TabServices& tabServices();
CashServices& cashServices();
NFeServices& nfeServices();
