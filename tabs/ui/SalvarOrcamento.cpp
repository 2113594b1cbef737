/*
 * Saves the sale in progress as a quote. The record is filled from the terminal's state and the
 * sale's totals, saved inside GravarComAviso, logged, and only then is the sale cleared and the
 * voucher produced.
 */
#include "tabs/ui/SalvarOrcamento.h"

#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "tabs/GravacaoOrcamento.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/SalvarPedido.h"
#include "tabs/ui/SalvarVenda.h"

bool GerarOrcamento()
{
    const TerminalState& s = terminal();
    TPre o;
    // An empty answer does not stop the quote; it is saved with an empty `id2`.
    o.id2 = PedirIdentificador(QString(), "id2");
    o.codigo = s.Venda_cliente.codigo;
    o.nome = s.Venda_cliente.nome;
    o.produtos = TotalBrutoVenda();
    o.descontos = TotalDescontosVenda();
    o.terminal = NomeDoComputador();
    o.obs1_venda = s.obs_linha_1;
    o.obs2_venda = s.obs_linha_2;
    o.obs3_venda = s.obs_linha_3;
    o.obs4_venda = s.obs_linha_4;
    OrcamentoGravado r;
    if (!GravarComAviso(QStringLiteral("O orçamento não foi gravado !"), [&] { r = GravarItensOrcamento(o); }))
        return false;
    // The log shows the net value: products of 50,00 with discounts of 5,00 are written as 45,00.
    GravaLogDiario(QStringLiteral("GERAÇÃO DE ORÇAMENTO ") + QString::number(r.numero) + QStringLiteral(" R$ ")
                   + FormataValor(o.produtos - o.descontos).trimmed() + QStringLiteral(" CLIENTE ")
                   + QString::number(o.codigo) + u' ' + o.nome);
    // A successful save leaves the notice up, so it is put away before the voucher can open its
    // preview. The voucher needs only the number and can follow the cleared sale.
    FimDoAviso();
    ReiniciarVenda();
    ImprimirComprovanteOrcamento(r.numero);
    return true;
}
