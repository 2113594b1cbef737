#include "app/LongLivedForms.h"

#include "app/DataModuleEntry.h"
#include "clients/ui/ucontato.h"
#include "core/ui/ualerta2.h"
#include "core/ui/ualertatef.h"
#include "core/ui/ubuscapasta.h"
#include "core/ui/uemailnfce.h"
#include "payments/ubuscaforma.h"
#include "payments/ucancelatef.h"
#include "payments/uobtemcampotefpaygo.h"
#include "payments/utef.h"
#include "pos/uid.h"
#include "pos/uprinc.h"
#include "pos/usenharoot.h"
#include "products/ubuscacest.h"
#include "products/ucaptura.h"
#include "products/uedtncmprod.h"
#include "products/ugruposdesp.h"
#include "products/uimagem.h"
#include "products/uprodpromocao.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/ucartoesprevenda.h"
#include "tabs/ui/uidpgtoparcialcomanda.h"

namespace {

template <class Form> std::function<std::unique_ptr<QObject>()> make()
{
    return [] { return std::make_unique<Form>(); };
}

} // namespace

std::vector<LongLivedForm> longLivedForms()
{
    return {
        {"Tfrmprinc", "Quorvel", make<Tfrmprinc>()},
        {"Tdm", "", createDataModule},
        {"Tdmfiscal", "", createFiscalDataModule},
        {"Tfrmtef", "Comunicação com PAYER", make<Tfrmtef>()},
        {"Tfrmcancelatef", "Cancelamento de transação TEF", make<Tfrmcancelatef>()},
        {"Tfrmemailnfce", "Envio de email", make<Tfrmemailnfce>()},
        {"Tfrmid", "Identificação", make<Tfrmid>()},
        {"Tfrmedtncmprod", "Edição de NCM do produto",
         [] {
             auto form = std::make_unique<Tfrmedtncmprod>();
             setFormularioNCM(form.get());
             return std::unique_ptr<QObject>(std::move(form));
         }},
        {"Tfrmimagem", "Visualização de imagem", make<Tfrmimagem>()},
        {"Tfrmalerta2", "Atenção", make<Tfrmalerta2>()},
        {"Tfrmbuscacest", "Pesquisa CEST", make<Tfrmbuscacest>()},
        {"Tfrmbuscapasta", "Seleção de pasta", make<Tfrmbuscapasta>()},
        {"Tfrmbuscapgto", "Seleção de parcelamento", make<Tfrmbuscapgto>()},
        {"Tfrmcaptura", "Captura imagem da WEB CAM", make<Tfrmcaptura>()},
        {"Tfrmcartoesprevenda", "Cartões de Pré Venda", make<Tfrmcartoesprevenda>()},
        {"Tfrmcontato", "Edição de Contato", make<Tfrmcontato>()},
        {"Tfrmidpedido", "Identificação de data e hora para o pedido", make<Tfrmidpedido>()},
        {"Tfrmgruposdesp", "Grupos de despesas", make<Tfrmgruposdesp>()},
        {"Tfrmidpgtoparcialcomanda", "Identificação de pagamento parcial em comanda", make<Tfrmidpgtoparcialcomanda>()},
        {"Tfrmprodpromocao", "Cadastro de Produtos", make<Tfrmprodpromocao>()},
        {"Tfrmobtemcampotefpaygo", "Forneça a informação", make<Tfrmobtemcampotefpaygo>()},
        {"Tfrmalertatef", "Atenção", make<Tfrmalertatef>()},
        {"Tfrmsenharoot", "Segurança", make<Tfrmsenharoot>()},
    };
}
