#include "pos/ReinicioVenda.h"

#include "core/Clock.h"
#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/ClienteVenda.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"

namespace {

void limpaObservacoes(TerminalState& s)
{
    s.obs_linha_1.clear();
    s.obs_linha_2.clear();
    s.obs_linha_3.clear();
    s.obs_linha_4.clear();
}

// Reverses every approved electronic line (Payer, PayGo and PIX: those with
// an NSU), each at its own provider with the amount it was charged (its
// surcharge included). A line leaves the
// sale as soon as its reversal is confirmed, so a retry never reverses it
// twice and no later finishing takes it as paid. An order's advance paid by
// card stays with the order: its line just goes with the sale.
bool estornaLinhas()
{
    // The columns CancelarPagamentoEletronico reads, after the line's key.
    const RowSet linhas = dm().dblocal.Select(QStringLiteral(
        "select qv_id,evento,NSU,cAut,forma,valor_pgto_nfe,valor_pgto_nfe,rede,E2E,dup from vendanfce1 where "
        "vendanfce1.nsu<>null and evento in (5,7,8) order by qv_id"));
    const QDateTime agora = Clock::now();
    const QString data = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = agora.time().toString(QStringLiteral("hh:mm:ss"));
    for (const Row& linha : linhas.rows) {
        if (MovimentoDoAdiantamento(linha.value(9).toString()))
            continue;
        if (!CancelarPagamentoEletronico(linha.mid(1), data, hora)) {
            currentSound().beep();
            MostraAlerta(QStringLiteral("Necessário fazer o cancelamento do Pagamento via TEF para Reiniciar venda!"),
                         0);
            tblvenda1().Refresh();
            return false;
        }
        dm().dblocal.Exec(QStringLiteral("delete from vendanfce1 where qv_id=?"), {linha.value(0)});
    }
    return true;
}

} // namespace

void PadroesDoTerminal()
{
    TerminalState& s = terminal();
    s.Terminal_Codigo_vendedor = s.login.Usuario_principal_codigo;
    MostraNaTela(QStringLiteral("lbvendedor"), QStringLiteral("Vendedor : ")
                                                   + QString::number(s.login.Usuario_principal_codigo)
                                                   + QStringLiteral(" ") + s.login.Usuario_principal_Nome);
    const int padrao = PathSettings(dm().dblocal).get(PathField::Tipo_de_Movimento_Padrao);
    s.Terminal_Tipo_de_Movimento = padrao == -1 ? 0 : padrao;
    s.Terminal_Taxa_de_Servicos = ConfignfSettings(dm().dbdados).get(ConfignfField::tipo_taxa_servico) > 1;
    MostrarTipoMovimento();
}

void LimparVendaAtual()
{
    EsvaziaTabelasVenda();
    limpaObservacoes(terminal());
    PadroesDoTerminal();
    ClienteConsumidor();
    LimparItem(true);
}

bool ReiniciarVenda()
{
    if (!estornaLinhas())
        return false;

    EsvaziaTabelasVenda();
    TerminalState& s = terminal();
    s.Terminal_Vl_Frete = 0;
    ClienteConsumidor();
    LimparItem();
    PadroesDoTerminal();
    limpaObservacoes(s);
    s.Venda_Endereco_entrega = 0;
    s.Terminal_Consultar_item = false;
    MostrarStatusProduto();
    s.encargos_da_venda = Currency();
    s.preco_digitado = 0;
    return true;
}

void AbrirOperacoesValores(const QString& valor)
{
    const bool centavos = PathSettings(dm().dblocal).get(PathField::Considerar_duas_Casas_decimais);
    saleScreens().ShowCashOperations(FormataValor(TextoParaValor(AplicaDuasCasasDecimais(valor, centavos))));
}
