/*
 * Builds the table that drives start-up: each row pairs a class name and caption with the moment
 * of creation and a factory. ProgramStartup::createForms() walks the rows in order, runs the
 * AtStart factories at once and stores the others under their class name until form() asks for
 * them. The table is built anew on each call, so the caller may move the factories out of it.
 */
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

// Gives a factory for Form, which must derive from QObject and have a default constructor. The
// result is returned as a QObject pointer, so unrelated classes fit in one table.
template <class Form> std::function<std::unique_ptr<QObject>()> make()
{
    return [] { return std::make_unique<Form>(); };
}

} // namespace

std::vector<LongLivedForm> longLivedForms()
{
    constexpr auto AtStart = LongLivedForm::Made::AtStart;
    constexpr auto OnFirstUse = LongLivedForm::Made::OnFirstUse;
    // The order matters: Tfrmprinc is registered as main window before the data modules are made,
    // and createFiscalDataModule() prepares its module only when dm() exists and is connected. The
    // names are lookup keys as well: ProgramStartup compares "Tfrmprinc" and requests
    // "Tfrmedtncmprod" by text, and casts what it gets to that class.
    return {
        {"Tfrmprinc", "Quorvel", AtStart, make<Tfrmprinc>()},
        {"Tdm", "", AtStart, createDataModule},
        {"Tdmfiscal", "", AtStart, createFiscalDataModule},
        {"Tfrmtef", "Comunicação com PAYER", OnFirstUse, make<Tfrmtef>()},
        {"Tfrmcancelatef", "Cancelamento de transação TEF", OnFirstUse, make<Tfrmcancelatef>()},
        {"Tfrmemailnfce", "Envio de email", OnFirstUse, make<Tfrmemailnfce>()},
        {"Tfrmid", "Identificação", OnFirstUse, make<Tfrmid>()},
        {"Tfrmedtncmprod", "Edição de NCM do produto", OnFirstUse, make<Tfrmedtncmprod>()},
        {"Tfrmimagem", "Visualização de imagem", OnFirstUse, make<Tfrmimagem>()},
        {"Tfrmalerta2", "Atenção", OnFirstUse, make<Tfrmalerta2>()},
        {"Tfrmbuscacest", "Pesquisa CEST", OnFirstUse, make<Tfrmbuscacest>()},
        {"Tfrmbuscapasta", "Seleção de pasta", OnFirstUse, make<Tfrmbuscapasta>()},
        {"Tfrmbuscapgto", "Seleção de parcelamento", OnFirstUse, make<Tfrmbuscapgto>()},
        {"Tfrmcaptura", "Captura imagem da WEB CAM", OnFirstUse, make<Tfrmcaptura>()},
        {"Tfrmcartoesprevenda", "Cartões de Pré Venda", OnFirstUse, make<Tfrmcartoesprevenda>()},
        {"Tfrmcontato", "Edição de Contato", OnFirstUse, make<Tfrmcontato>()},
        {"Tfrmidpedido", "Identificação de data e hora para o pedido", OnFirstUse, make<Tfrmidpedido>()},
        {"Tfrmgruposdesp", "Grupos de despesas", OnFirstUse, make<Tfrmgruposdesp>()},
        {"Tfrmidpgtoparcialcomanda", "Identificação de pagamento parcial em comanda", OnFirstUse,
         make<Tfrmidpgtoparcialcomanda>()},
        {"Tfrmprodpromocao", "Cadastro de Produtos", OnFirstUse, make<Tfrmprodpromocao>()},
        {"Tfrmobtemcampotefpaygo", "Forneça a informação", OnFirstUse, make<Tfrmobtemcampotefpaygo>()},
        {"Tfrmalertatef", "Atenção", OnFirstUse, make<Tfrmalertatef>()},
        {"Tfrmsenharoot", "Segurança", OnFirstUse, make<Tfrmsenharoot>()},
    };
}
