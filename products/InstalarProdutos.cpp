#include "products/InstalarProdutos.h"

#include "core/LookupScreens.h"
#include "core/MakerScreens.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/NeighbourServices.h"
#include "products/ubuscacest.h"
#include "products/ubuscalinhas.h"
#include "products/ubuscaprod.h"
#include "products/ucadprod.h"
#include "products/ucp.h"
#include "products/udescricoes.h"
#include "products/uedtncmprod.h"
#include "products/uhistncm.h"
#include "products/uhisttrib.h"
#include "products/uprecoprod.h"

namespace {

class ServicosDeProdutos : public ProductServices {
public:
    void ShowPriceEntry() override { PedePrecoProduto(); }
    void EditProduct(int codigo) override { EditaProduto(codigo); }
    bool SearchProducts(const QString& filtroprod) override { return BuscarProduto(filtroprod).has_value(); }
    QString EditNcm(const QString& codigo) override { return EditaNCMProduto(codigo); }
    void ShowPayables() override { MostrarContasPagar(); }
};

} // namespace

void InstalarProdutos()
{
    static ServicosDeProdutos servicos;
    InstallProductServices(&servicos);
    SelectionDialogs::setProductLinePicker([] { return EscolherLinha(); });
    LookupScreens::setCestPicker([](DataSet& tblcest) { return EscolherCEST(tblcest); });
    MakerScreens::setDescriptionPicker(
        [](const QStringList& lista, int tipo) { return EscolherDescricao(lista, tipo); });
    MakerScreens::setNcmHistoryForm(
        [](const QString& barra, const QString& descricao, const QString& ncm, const QString& cest) {
            return EscolherHistoricoNCM(barra, descricao, ncm, cest);
        });
    MakerScreens::setTaxHistoryForm([] { return EscolherHistoricoTributos(); });
}
