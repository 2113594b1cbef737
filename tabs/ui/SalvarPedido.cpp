/*
 * Saves the sale in progress as a new order or over the one loaded for editing, as `edicao` in the
 * terminal's order record tells. The questions come first, then the save, then the log, voucher,
 * clearing and guides. Each refusal returns before the sale is cleared, so the operator can try
 * again with the same items.
 */
#include "tabs/ui/SalvarPedido.h"

#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/SchemaManifest.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/PosVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "pos/uid.h"
#include "printing/GuiasProducao.h"
#include "tabs/GravacaoPedido.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/SalvarVenda.h"
#include "tabs/ui/TelasAbas.h"

#include <QLineEdit>

namespace {

void recusar(const QString& aviso)
{
    currentSound().beep();
    MostraAlerta(aviso, 0);
}

// Shared by the check before the questions and the one made by the save.
const QString kItensPagos = QStringLiteral("Pedido com ítens já pagos não pode ser editado !");

} // namespace

QString PedirIdentificador(const QString& inicial, const char* coluna)
{
    Tfrmid form(ModalDialogs::mainWindow());
    // The limit comes from the schema, so the field follows the column's length; a column the
    // schema does not list sets no limit here.
    if (const SchemaColumn* c = SchemaManifest::table(u"pre")->column(QLatin1String(coluna)))
        form.Limitar(c->length);
    form.edtid->setText(inicial);
    ModalDialogs::exec(form, {form.windowTitle(), inicial});
    return form.edtid->text();
}

bool GravarPedido()
{
    TerminalState& s = terminal();
    NumerarTickets();
    // A reference to the terminal's shared record: what the operator enters in the identification
    // stays there, and a new try after a failed save starts from it.
    TPedido& pedido = s.pedido_geral_sistema;
    PedidoAGravar p;
    if (pedido.edicao) {
        // Checked before the identification opens, so that the operator does not fill it in for
        // nothing.
        if (PedidoTemItensPagos(pedido.numero)) {
            recusar(kItensPagos);
            return false;
        }
    } else {
        p.identificador = PedirIdentificador(QString(), "id_pre");
        // An identifier in use is refused and asked again, each time from an empty field. Leaving
        // the field empty ends the loop, since an empty identifier is not compared with the open
        // orders.
        while (!p.identificador.isEmpty() && PedidoAbertoComIdentificador(p.identificador)) {
            recusar(QStringLiteral("Pedido encontrado em aberto com o mesmo identificador, para editar acesse pedidos "
                                   "e clique em Editar!"));
            p.identificador = PedirIdentificador(QString(), "id_pre");
        }
    }
    if (!TelasAbas::identificarPedido(pedido))
        return false;

    // Copied only now, because the identification above has just changed the record.
    p.pedido = pedido;
    p.cliente = s.Venda_cliente.codigo;
    p.produtos = TotalBrutoVenda();
    p.descontos = TotalDescontosVenda();
    p.terminal = NomeDoComputador();
    GravacaoPedidoResultado r;
    if (!GravarComAviso(QStringLiteral("O pedido não foi gravado !"), [&] { r = GravarItensPedido(p); }))
        return false;
    // The save can find paid items too, for instance one paid while the identification was open.
    // It reports this without throwing, so GravarComAviso answers true and the notice is still up:
    // it has to be put away here.
    if (r.itensPagos) {
        FimDoAviso();
        recusar(kItensPagos);
        return false;
    }
    // Reads `edicao` and the client's name from the terminal's live state, so it has to stay ahead
    // of ReiniciarVenda and LimparPedidoCarregado.
    GravaLogDiario((pedido.edicao ? QStringLiteral("ALTERAÇÃO DE PEDIDO ") : QStringLiteral("GERAÇÃO DE PEDIDO "))
                   + QString::number(r.numero) + QStringLiteral(" R$ ") + FormataValor(r.liquido).trimmed()
                   + QStringLiteral(" CLIENTE ") + QString::number(p.cliente) + u' ' + s.Venda_cliente.nome);
    FimDoAviso();
    ImprimirComprovantePedido(r.numero);
    ReiniciarVenda();
    LimparPedidoCarregado();
    if (PathSettings(dm().dblocal).get(PathField::imprimir_guia_producao_pedido)) {
        // Built from the saved order's number, so the cleared sale does not matter; an order that
        // yields no guides prints nothing.
        TLista_Guia_Producao guias;
        ImprimirGuiaProducaoPre(QString::number(r.numero), guias);
        if (!guias.isEmpty())
            ImprimeGuiasProducao(guias);
    }
    return true;
}
