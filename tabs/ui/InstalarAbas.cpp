/*
 * Connects the sales screen to the savers, loaders and forms of tabs, pre-sales, orders and
 * quotes. InstalarAbas registers one ServicosAbas object and gives TelasAbas a launcher for each
 * form. A call from the sales screen then passes through that object to a free function, which
 * reaches its form through a launcher where it needs one, so InstalarAbas has to run before the
 * first sale is saved or searched.
 */
#include "tabs/ui/InstalarAbas.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "tabs/GravacaoPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/Localizadores.h"
#include "tabs/ui/SalvarOrcamento.h"
#include "tabs/ui/SalvarPedido.h"
#include "tabs/ui/SalvarVenda.h"
#include "tabs/ui/TelasAbas.h"
#include "tabs/ui/ubuscaorcam.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/uidpre.h"
#include "tabs/ui/uutilcomandas.h"
#include "tabs/ui/uutilpedidos.h"
#include "tabs/ui/uutilprevendas.h"
#include "core/ui/ModalDialogs.h"
#include "tabs/ui/uobs.h"
#include "tabs/ui/upainel.h"

// The leading `::` picks the free function; without it the name would find this method again and
// the call would never end. The same holds for the other forwarders whose target shares their
// name.
void ServicosAbas::CarregarComanda(const QString& numero) { ::CarregarComanda(numero); }

// The free function answers whether the save worked, but the interface returns nothing, so the
// answer stops here. On a failure the operator has already seen the message and the sale is still
// on the screen.
void ServicosAbas::GravarComanda(TComanda& comanda) { ::GravarComanda(comanda); }

void ServicosAbas::LimparComandaCarregada() { ::LimparComandaCarregada(); }

void ServicosAbas::CarregarPreVenda(const QString& numero) { ::CarregarPreVenda(numero); }

void ServicosAbas::CarregarPedido(const QString& numero, bool edicao) { ::CarregarPedido(numero, edicao); }

void ServicosAbas::IdentificarPreVenda(TPre& pre) { ::IdentificarPreVenda(pre); }

void ServicosAbas::GravarPreVenda(const TPre& pre) { ::GravarPreVenda(pre); }

void ServicosAbas::LimparPreVendaCarregada() { ::LimparPreVendaCarregada(); }

void ServicosAbas::IdentificarComanda(TComanda& comanda) { ::IdentificarComanda(comanda); }

void ServicosAbas::LimparPedidoCarregado() { ::LimparPedidoCarregado(); }

void ServicosAbas::RecalcularTotaisPre(const QString& numero)
{
    // Text that is not a number converts to 0, and 0 recalculates nothing. With `tblpre` on record
    // 57, an empty text recalculates 57, "60" recalculates 60 and "abc" does nothing.
    const qint64 n =
        numero.isEmpty() ? tblpre().FieldByName(QStringLiteral("numero")).AsLargeInt() : numero.toLongLong();
    if (n != 0)
        ::RecalcularTotaisPre(n);
}

void ServicosAbas::GerarOrcamento() { ::GerarOrcamento(); }

void ServicosAbas::CarregarOrcamento(const QString& numero) { ::CarregarOrcamento(numero); }

void ServicosAbas::GravarPedido() { ::GravarPedido(); }

CampoItemApos ServicosAbas::FindTabs(const QString& campo) { return BuscarComandas(campo); }

CampoItemApos ServicosAbas::FindPreSales(const QString& campo) { return BuscarPreVendas(campo); }

CampoItemApos ServicosAbas::FindOrders(const QString& campo) { return BuscarPedidos(campo); }

CampoItemApos ServicosAbas::FindQuotes(const QString& campo) { return BuscarOrcamentos(campo); }

void ServicosAbas::ShowTabUtilities() { MostrarUtilitarioComandas(); }
void ServicosAbas::ShowDeliveryControl() { MostrarPainelEntregas(); }

void ServicosAbas::ShowObservations() { EditarObservacoesVenda(); }

void InstalarAbas()
{
    // Static, so that the address handed over stays valid after this function returns.
    static ServicosAbas servicos;
    InstalarServicosDasAbas(&servicos);
    // The form lives on the stack and is gone when the launcher ends, so its record is returned by
    // value. No flag tells how the form was closed: the caller judges by the `id1` that comes
    // back.
    TelasAbas::InstalarIdentificacaoComanda([](const TComanda& comanda) {
        Tfrmidentificacomanda form(ModalDialogs::mainWindow());
        form.comanda = comanda;
        ModalDialogs::exec(form, {form.windowTitle()});
        return form.comanda;
    });
    TelasAbas::InstalarIdentificacaoPedido([](TPedido& pedido) {
        Tfrmidpedido form(ModalDialogs::mainWindow());
        form.pedido = pedido;
        ModalDialogs::exec(form, {form.windowTitle()});
        // Copied back only when saved. GravarPedido passes the terminal's own order by reference,
        // so a declined form must leave that record as it was.
        if (form.salvo)
            pedido = form.pedido;
        return form.salvo;
    });
    // Works as the tab launcher does: the record returns whatever way the form closed, and
    // `atendente` tells whether a pre-sale was identified.
    TelasAbas::InstalarIdentificacaoPreVenda([](const TPre& pre) {
        Tfrmidpre form(ModalDialogs::mainWindow());
        form.pre = pre;
        ModalDialogs::exec(form, {form.windowTitle()});
        return form.pre;
    });
    TelasAbas::InstalarBuscaOrcamento(
        [](const QString& identificador) { return BuscarOrcamentoNaTela(identificador); });
    TelasAbas::InstalarUtilitario([](TelasAbas::Utilitario qual) {
        if (qual == TelasAbas::Utilitario::Comandas)
            MostrarUtilitarioComandas();
        else if (qual == TelasAbas::Utilitario::Pedidos)
            MostrarUtilitarioPedidos();
        else if (qual == TelasAbas::Utilitario::PreVendas)
            MostrarUtilitarioPreVendas();
    });
}
