/*
 * Hands the product screens to code that reaches them only through an interface or a stored
 * callback. Calls on the ProductServices interface pass through one adapter object to a screen
 * function, while the product editor, the shared lookups and the maker's screens each receive
 * small functions that open a screen. Nothing opens during the installation itself; a screen
 * appears when its method or callback is called.
 */
#include "products/InstalarProdutos.h"

#include "core/LookupScreens.h"
#include "core/MakerScreens.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/NeighbourServices.h"
#include "products/ubalancas.h"
#include "products/ublocoh.h"
#include "products/ubuscacest.h"
#include "products/ubuscalinhas.h"
#include "products/ubuscaprod.h"
#include "products/ucadprod.h"
#include "products/ucompraex.h"
#include "products/ucompras.h"
#include "products/ucomplementos.h"
#include "products/ucp.h"
#include "products/udescricoes.h"
#include "products/uedtncmprod.h"
#include "products/uembalagem.h"
#include "products/uhistncm.h"
#include "products/uhistprod.h"
#include "products/uhisttrib.h"
#include "products/umanufatura.h"
#include "products/uprecoprod.h"
#include "products/uperdas.h"
#include "products/uprodpromocao.h"
#include "products/uterminais.h"
#include "products/upromocao.h"
#include "products/upromocoes.h"
#include "products/uprod.h"

namespace {

// Stateless adapter: each override forwards to one function and keeps nothing between calls, so a
// single object can serve every caller.
class ServicosDeProdutos : public ProductServices {
public:
    void ShowPriceEntry() override { PedePrecoProduto(); }
    void EditProduct(int codigo) override { EditaProduto(codigo); }
    // BuscarProduto gives an optional; only whether it holds a value goes back, so a caller that
    // needs the chosen product must get it another way.
    bool SearchProducts(const QString& filtroprod) override { return BuscarProduto(filtroprod).has_value(); }
    QString EditNcm(const QString& codigo) override { return EditaNCMProduto(codigo); }
    void ShowPayables() override { MostrarContasPagar(); }
    void ShowProductList() override { ListaDeProdutos(); }
    void ShowAddOns(int Produto_para_complementar) override { EscolherComplementos(Produto_para_complementar); }
    void ShowManufacturing() override { ManufaturarProdutos(); }
    void ShowPurchases() override { MostrarCompras(); }
    void ShowExpressPurchase() override { MostrarCompraExpressa(); }
    void ShowLooseStockExit() override { LancarSaidaAvulsa(); }
    void ShowPromotions() override { RelacaoPromocoes(); }
    void EditSalePromotion() override { PromocaoEmMassa(); }
};

} // namespace

void InstalarProdutos()
{
    // Static because its address is handed out on the next line: it must stay valid after this
    // function returns, until the program ends.
    static ServicosDeProdutos servicos;
    InstalarServicosDeProdutos(&servicos);
    Tfrmcadprod::InstalarTelaEmbalagem([] { EmbalarProduto(); });
    TelasDoCadastro& telas = telasDoCadastro();
    // The callback carries two arguments; the third one of EditarPromocao is fixed at 0 here.
    telas.Promocao = [](bool novo, int numero) { EditarPromocao(novo, numero, 0); };
    telas.TodasPromocoes = [] { ProdutosEmPromocao(); };
    telas.ExportarTerminais = [] { ExportarTerminais(); };
    telas.HistoricoProduto = [] { MostrarHistoricoProduto(); };
    telas.BlocoH = [] { GerarBlocoH(); };
    telas.ExportarBalancas = [] { ExportarBalancas(); };
    SelectionDialogs::InstalarSeletorLinhaProduto([] { return EscolherLinha(); });
    LookupScreens::InstalarSeletorCest([](DataSet& tblcest) { return EscolherCEST(tblcest); });
    MakerScreens::InstalarSeletorDescricao(
        [](const QStringList& lista, int tipo) { return EscolherDescricao(lista, tipo); });
    MakerScreens::InstalarHistoricoNcm(
        [](const QString& barra, const QString& descricao, const QString& ncm, const QString& cest) {
            return EscolherHistoricoNCM(barra, descricao, ncm, cest);
        });
    MakerScreens::InstalarHistoricoTributos([] { return EscolherHistoricoTributos(); });
}
