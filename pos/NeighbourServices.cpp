/*
 * Connects the sales screen to its neighbours through one slot per service interface, and holds
 * the pointers to the current terminal state and the touch item view. An accessor such as
 * productServices() asks its slot, which answers with the installed object or else with its
 * built-in fallback. The rest is the default work of the base classes: opening the sales screen's
 * dialogs, passing calls on to other routines and reading note and tab numbers from the database.
 */
#include "pos/NeighbourServices.h"

#include "pos/GanchosDoPdv.h"

#include "core/udm.h"
#include "pos/Acesso.h"
#include "pos/ArquivoPesagem.h"
#include "pos/BalancaCheckout.h"
#include "pos/EtapasProducao.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/PosVenda.h"
#include "core/Counters.h"
#include "pos/EtiquetasVenda.h"
#include "pos/TabelaIBPT.h"

#include "core/DataSet.h"
#include "core/ui/ModalDialogs.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/uconsultapreco.h"
#include "pos/uedtitemvenda.h"
#include "pos/ubuscareceita.h"
#include "pos/usangria.h"
#include "pos/utouch.h"
#include "pos/uutil.h"
#include "pos/utipomov.h"
#include "pos/utroco.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

// A neighbour's slot: the installed implementation, else the neutral one.
template <class Neutral, class Service> struct Slot {
    // Lives inside the slot, so get() has an object to return before anything is installed.
    Neutral fallback;
    // Borrowed, not owned: the slot does not delete it, so the installer must keep it alive while
    // it is installed.
    Service* installed = nullptr;
    Service& get() { return installed ? *installed : fallback; }
};

// A static inside the function is built on first use, so an installer may run during static
// initialisation without finding an unbuilt slot. The other slots follow the same pattern.
Slot<NeutralProductServices, ProductServices>& products()
{
    static Slot<NeutralProductServices, ProductServices> s;
    return s;
}
Slot<NeutralClientServices, ClientServices>& clients()
{
    static Slot<NeutralClientServices, ClientServices> s;
    return s;
}
Slot<NeutralPaymentServices, PaymentServices>& payments()
{
    static Slot<NeutralPaymentServices, PaymentServices> s;
    return s;
}
// The fallback is SaleScreens itself, whose methods have real bodies; with nothing installed the
// actual dialogs open.
Slot<SaleScreens, SaleScreens>& screens()
{
    static Slot<SaleScreens, SaleScreens> s;
    return s;
}

Slot<NeutralNFCeServices, NFCeServices>& nfce()
{
    static Slot<NeutralNFCeServices, NFCeServices> s;
    return s;
}
Slot<NeutralTabServices, TabServices>& tabs()
{
    static Slot<NeutralTabServices, TabServices> s;
    return s;
}

Slot<NeutralCashServices, CashServices>& cash()
{
    static Slot<NeutralCashServices, CashServices> s;
    return s;
}

Slot<NeutralNFeServices, NFeServices>& nfe()
{
    static Slot<NeutralNFeServices, NFeServices> s;
    return s;
}

// Both pointers are borrowed, and null until their setters run.
TerminalState* currentState = nullptr;
SaleScreenView* touchItems = nullptr;

} // namespace

ProductServices& productServices() { return products().get(); }
ClientServices& clientServices() { return clients().get(); }
PaymentServices& paymentServices() { return payments().get(); }
SaleScreens& saleScreens() { return screens().get(); }
// Installing replaces the previous object, and a null pointer brings the neutral answers back.
// This holds for each installer below.
void InstalarServicosDeProdutos(ProductServices* services) { products().installed = services; }
void InstalarServicosDeClientes(ClientServices* services) { clients().installed = services; }
void InstalarServicosDePagamento(PaymentServices* services) { payments().installed = services; }
void InstalarTelasDeVenda(SaleScreens* s) { screens().installed = s; }
NFCeServices& nfceServices() { return nfce().get(); }
TabServices& tabServices() { return tabs().get(); }
void InstalarServicosDaNFCe(NFCeServices* services) { nfce().installed = services; }
void InstalarServicosDasAbas(TabServices* services) { tabs().installed = services; }
CashServices& cashServices() { return cash().get(); }
void InstalarServicosDoCaixa(CashServices* services) { cash().installed = services; }
NFeServices& nfeServices() { return nfe().get(); }
void InstalarServicosDaNFe(NFeServices* services) { nfe().installed = services; }

// The sales screen's own later parts (SaleScreens) answer themselves: a test
// seam, not a hook.
ListaDeGanchos GanchosDosVizinhos()
{
    // Looks at the installed pointer and not at get(), which returns an object in either case and
    // could not tell a missing room.
    return {
        {QStringLiteral("InstalarServicosDeProdutos"), products().installed != nullptr},
        {QStringLiteral("InstalarServicosDeClientes"), clients().installed != nullptr},
        {QStringLiteral("InstalarServicosDePagamento"), payments().installed != nullptr},
        {QStringLiteral("InstalarServicosDaNFCe"), nfce().installed != nullptr},
        {QStringLiteral("InstalarServicosDasAbas"), tabs().installed != nullptr},
        {QStringLiteral("InstalarServicosDoCaixa"), cash().installed != nullptr},
        {QStringLiteral("InstalarServicosDaNFe"), nfe().installed != nullptr},
    };
}

// Without a data module the right is denied, and VerificarAcesso is not called.
bool SaleScreens::CheckAccess(int codigo_acesso) { return HasDm() && VerificarAcesso(codigo_acesso); }

bool SaleScreens::RecordSale(bool imprimir) { return GravarVenda(imprimir); }

void SaleScreens::FinishSale(bool imprimir) { FinalizarVenda(imprimir); }

void SaleScreens::RefreshDeliveryPanel() { AtualizarPainelEntregas(); }

double SaleScreens::ReadScale() { return PesarBalancaCheckout(); }

void SaleScreens::UpdateTaxTable()
{
    if (HasDm())
        AtualizarTabelaIBPT();
}

void SaleScreens::ReloadLabelFields()
{
    if (HasDm())
        RecarregarCamposEtiqueta();
}

void SaleScreens::ShowPriceCheck(const TItem_Venda_NFCe& item)
{
    Tfrmconsultapreco form(ModalDialogs::mainWindow());
    // The item is set before FormActivate is called by hand, so the activation can already find
    // it.
    form.Venda_Produto = item;
    form.FormActivate();
    ModalDialogs::exec(form, {form.windowTitle(), item.descricao});
}

void SaleScreens::ShowChange(const QString& edttroco)
{
    // The sale number is taken from the terminal state, so a state must be set or terminal()
    // throws before the dialog exists.
    Tfrmtroco form(terminal().numero_da_ultima_venda, ModalDialogs::mainWindow());
    form.edttroco->setText(edttroco);
    ModalDialogs::exec(form, {form.windowTitle(), edttroco});
}

void SaleScreens::ShowTouchScreen()
{
    Tfrmtouch form(ModalDialogs::mainWindow());
    form.setWindowState(Qt::WindowMaximized);
    ModalDialogs::exec(form, {form.windowTitle()});
}

void SaleScreens::ShowUtilities() { AbrirUtilitarios(); }

void SaleScreens::ShowCashOperations(const QString& edtvalor)
{
    Tfrmsangria form(ModalDialogs::mainWindow());
    form.edtvalor->setText(edtvalor);
    ModalDialogs::exec(form, {form.windowTitle(), edtvalor});
}

int SaleScreens::SearchSales() { return HasDm() ? ProcurarReceita() : 0; }

void SaleScreens::WarnCashLimit()
{
    // Both tests are needed by code that uses the state, since terminal() throws when there is
    // none.
    if (HasDm() && HasTerminalState())
        AvisoLimiteSangria();
}

void SaleScreens::ChooseMovementType()
{
    Tfrmtipomovimento form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

void SaleScreens::EditSaleItem()
{
    // An empty sale has no current line to edit, so no dialog opens.
    if (tblvenda().IsEmpty())
        return;
    Tfrmedtitemvenda form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

void NFCeServices::CheckPendingContingencies() { VerificarContingenciasPendentes(); }

int NFCeServices::ProximoNumeroNFCe(bool reservar)
{
    // With numero_nfce at 41, reserving goes through the counter and uses the number up. The plain
    // read below returns 42 without writing, so a second read gives 42 again and the result must
    // not be taken as reserved.
    if (reservar)
        return static_cast<int>(Counters::next(dm().dbdados, "numero_nfce"));
    return dm().dbdados.SelectValue(QStringLiteral("select numero_nfce from sistema;")).toInt() + 1;
}

QString TabServices::BuscarComandaPorId(const QString& id)
{
    // The id1 column is tried over all open tabs before id2, so a tab matching by id2 is found
    // only when no open tab has that id1. The column name comes from this fixed list, while the
    // searched id is bound as a value.
    for (const char* coluna : {"id1", "id2"}) {
        const QVariant numero = dm().dbdados.SelectValue(
            QStringLiteral("select numero from pre where status=true and tipo_movimento=2 and %1=? order by numero")
                .arg(QLatin1String(coluna)),
            {id});
        if (!numero.isNull())
            return numero.toString();
    }
    return {};
}

// The leading :: picks the free function; without it the method would call itself without end.
TListaPrevenda_TXT TabServices::LerArquivosPesagem(const QString& pasta) { return ::LerArquivosPesagem(pasta); }

QString TabServices::NumeroPrePorId1(const QString& id1)
{
    // Unlike BuscarComandaPorId, this does not filter by status or tipo_movimento, so rows that
    // are not open tabs match too. Among several rows the lowest numero comes first.
    const QVariant numero =
        dm().dbdados.SelectValue(QStringLiteral("select numero from pre where id1=? order by numero"), {id1});
    return numero.isNull() ? QString() : numero.toString();
}

TerminalState& terminal()
{
    // Throws instead of returning an empty state; code that may run before SetTerminalState asks
    // HasTerminalState first.
    if (!currentState)
        throw std::logic_error("terminal state not set");
    return *currentState;
}
bool HasTerminalState() { return currentState != nullptr; }
// Keeps the address, not a copy: the state must outlive its use here, or be cleared with a null
// pointer.
void SetTerminalState(TerminalState* state) { currentState = state; }

SaleScreenView* TouchItemsView() { return touchItems; }
void SetTouchItemsView(SaleScreenView* view) { touchItems = view; }

TPagamento NeutralPaymentServices::ShowPaymentScreen(const TPagamento& entrada)
{
    // Starting from a copy keeps the lines the caller already had in the record; ok is forced to
    // false so that an incoming true cannot pass for a completed payment.
    TPagamento saida = entrada;
    saida.ok = false;
    return saida;
}
