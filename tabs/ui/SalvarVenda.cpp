/*
 * Saves the sale in progress into a tab or a pre-sale and supplies the notice and error handling
 * that quotes and orders use as well. Identification puts the total and client into the record and
 * lets a form complete it; the save then takes that record, clears the sale and forgets what was
 * loaded. Every successful GravarComAviso needs a matching FimDoAviso from its caller.
 */
#include "tabs/ui/SalvarVenda.h"

#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "printing/GuiasProducao.h"
#include "tabs/GravacaoPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/TelasAbas.h"

#include <exception>
#include <functional>

namespace {

// The total the sales screen's total field shows.
Currency totalDaVenda() { return EmCentavos(CalcularTotalVenda(0).total); }

} // namespace

// Only an exception counts as failure; a refusal that `gravar` reports through its result must be
// checked by the caller. The message promises an unchanged database, so `gravar` must leave
// nothing stored when it throws. Without a sale screen the save runs with no notice.
bool GravarComAviso(const QString& falha, const std::function<void()>& gravar)
{
    SaleScreenView* tela = terminal().tela;
    if (tela)
        tela->ShowNotice(QStringLiteral("Encerrando Movimento..."), 52);
    try {
        gravar();
        return true;
    } catch (const std::exception& e) {
        // Put away before the message, so that the notice does not cover it.
        if (tela)
            tela->HideNotice();
        currentSound().beep();
        MostraAlerta2(falha, QStringLiteral("Nada foi alterado no banco de dados; a venda continua na tela."),
                      QStringList{QString::fromUtf8(e.what())}, 0);
        return false;
    }
}

void FimDoAviso()
{
    if (SaleScreenView* tela = terminal().tela)
        tela->HideNotice();
}

void IdentificarComanda(TComanda& comanda)
{
    // Gross and net both start from the shown total: 75,00 on the screen puts 75,00 in each.
    // Filled before the form opens, which works on a copy of the record.
    comanda.produtos = comanda.liquido = totalDaVenda();
    comanda.codigo = terminal().Venda_cliente.codigo;
    comanda = TelasAbas::identificarComanda(comanda);
}

bool GravarComanda(const TComanda& comanda)
{
    GravacaoPreResultado r;
    if (!GravarComAviso(QStringLiteral("A comanda não foi gravada !"), [&] { r = GravarItensComanda(comanda); }))
        return false;
    // Cleared right after the save and before any printing, so that stored items are not left on
    // the screen to be saved a second time.
    ReiniciarVenda();
    LimparComandaCarregada();
    TLista_Guia_Producao guias;
    // Only gathers the guides into the list; they print after the extract has been offered.
    ImprimirGuiaProducaoComanda(QString::number(r.numero), QString::number(r.pedido), guias);
    // The setting decides whether the extract is offered at all; the receipt layout then decides
    // what happens.
    if (PathSettings(dm().dblocal).get(PathField::perguntar_impressao_comanda))
        ImprimirExtratoComanda(r.numero);
    if (!guias.isEmpty())
        ImprimeGuiasProducao(guias);
    FimDoAviso();
    return true;
}

void IdentificarPreVenda(TPre& pre)
{
    pre.produtos = pre.liquido = totalDaVenda();
    pre.codigo = terminal().Venda_cliente.codigo;
    pre = TelasAbas::identificarPreVenda(pre);
}

bool GravarPreVenda(const TPre& pre)
{
    GravacaoPreResultado r;
    if (!GravarComAviso(QStringLiteral("A pré venda não foi gravada !"), [&] { r = GravarItensPreVenda(pre); }))
        return false;
    ReiniciarVenda();
    LimparPreVendaCarregada();
    // Nothing is printed here, so the notice goes away at once.
    FimDoAviso();
    return true;
}
