/*
 * Runs the operator's actions on the recorded sale that the shared `tblcupom` data set stands on,
 * and changes the form of a payment row. The sale actions take its number from vendaAtual, where 0
 * means there is no sale and ends the action. Refusals and questions come before the writes.
 * Reversal and notes are handed to other routines, after which releVenda reads the row again;
 * single-row edits go through gravarLinha.
 */
#include "cash/ui/AcoesVendaGravada.h"

#include "cash/ui/uresumocaixa.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/DocumentoDaVenda.h"
#include "pos/NFCeDaVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleScreenView.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"

namespace {

void recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// The sale the list stands on; 0 when none.
int vendaAtual()
{
    DataSet& cupom = tblcupomRelatorios();
    if (!cupom.Active() || cupom.IsEmpty())
        return 0;
    return cupom.FieldByName(QStringLiteral("numero")).AsInteger();
}

// One row edited and posted in a transaction of its own; a failure leaves
// the row and the database as they were.
template <typename Alterar> void gravarLinha(DataSet& ds, Alterar alterar)
{
    // The commit is reached only after Post succeeds. An exception first cancels the edit, so the
    // data set does not stay in edit mode, and is then passed on to the caller.
    Transaction tx(dm().dbdados);
    ds.Edit();
    try {
        alterar();
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
    tx.commit();
}

void releVenda()
{
    DataSet& cupom = tblcupomRelatorios();
    if (cupom.Active())
        cupom.Refresh();
}

} // namespace

bool EstornarVendaGravada(bool perguntarComprovante)
{
    if (!AcessoOuRecusa(510))
        return false;
    const int numero = vendaAtual();
    if (numero == 0) {
        recusa(QStringLiteral("Operação não possível de ser executada !"));
        return false;
    }
    if (!ItensPagosReabriveis(numero) || !MostraAlerta(QStringLiteral("A receita selecionada será cancelada ?!"), 1))
        return false;
    // Logged before the reversal starts, so the entry is written even if DesfazerVenda throws.
    // Sale 1520 of 1234.5 logs "ESTORNO DA VENDA NRo.1520 R$ 1.234,50"; trimmed drops the padding.
    const double total = tblcupomRelatorios().FieldByName(QStringLiteral("total")).AsFloat();
    GravaLogDiario(QStringLiteral("ESTORNO DA VENDA NRo.") + QString::number(numero) + QStringLiteral(" R$ ")
                   + FormataValor(total).trimmed());
    if (perguntarComprovante && MostraAlerta(QStringLiteral("Imprimir o comprovante de cancelamento ?!"), 1)
        && servicosImpressao().ImprimirComprovanteCancelamento)
        servicosImpressao().ImprimirComprovanteCancelamento(numero);
    DesfazerVenda(numero, false, false);
    releVenda();
    // The answer is read from the database rather than assumed from the call, so a reversal that
    // did not take place gives false.
    return dm()
        .dbdados.SelectValue(QStringLiteral("select venda_estornada from cupom where numero=?"), {numero})
        .toBool();
}

void EmitirNFCeDaVendaGravada()
{
    const int numero = vendaAtual();
    if (numero == 0)
        return;
    SaleScreenView* tela = terminal().tela;
    // The title kept here is given back at the end, so the refusals below are branches and not
    // early returns. Without a sales screen both steps are skipped.
    const QString titulo = QStringLiteral("NFCe_Titulo");
    if (tela)
        tela->KeepText(titulo);
    if (tblcupomRelatorios().FieldByName(QStringLiteral("tem_nfce")).AsBoolean()) {
        recusa(QStringLiteral("Esta venda já tem NFCe emitida !"));
    } else if (VendaTemNFe(numero)) {
        recusa(QStringLiteral("Esta venda já tem NFe. A NFCe não pode ser emitida !"));
    } else {
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("Emitir a NFCe desta receita ?!"), 1)) {
            nfceServices().EmitirNFCe(0, numero);
            releVenda();
        }
    }
    if (tela)
        tela->RestoreText(titulo);
}

void EmitirNFeDaVendaGravada()
{
    const int numero = vendaAtual();
    if (numero == 0 || !MostraAlerta(QStringLiteral("Emitir a NFe desta venda ?!"), 1))
        return;
    nfeServices().CreateNFeFromSale(numero);
}

bool RefazerVendaGravada()
{
    const int numero = vendaAtual();
    return numero != 0 && RefazerVendaNaTela(numero);
}

void ResetarNFCeDaVendaGravada()
{
    const int numero = vendaAtual();
    if (numero == 0)
        return;
    DataSet& cupom = tblcupomRelatorios();
    // Kept as a QVariant because a null, not a 0, marks a sale with no note.
    const QVariant nfce = cupom.FieldByName(QStringLiteral("nfce_numero")).Value();
    if (nfce.isNull()) {
        recusa(QStringLiteral("Este movimento não foi associado a nenhuma NFCe !"));
        return;
    }
    if (NFCeDaVendaEmVigor(numero, nfce)) {
        recusa(QStringLiteral("A NFCe desta venda está autorizada: cancele-a antes de resetar a associação !"));
        return;
    }
    currentSound().beep();
    if (!MostraAlerta(QStringLiteral("Deseja resetar a NFCe associada a esta venda ?!"), 1))
        return;
    // Both fields go in one Post, so flag and number cannot part. Clear stores a null, so a second
    // reset stops at the null test above.
    gravarLinha(cupom, [&cupom] {
        cupom.FieldByName(QStringLiteral("tem_nfce")).SetValue(false);
        cupom.FieldByName(QStringLiteral("nfce_numero")).Clear();
    });
}

void TrocarFormaDoPagamento(DataSet& cupom2)
{
    // The right is checked last, so it is not asked for when there is no payment row.
    if (!cupom2.Active() || cupom2.IsEmpty() || !saleScreens().CheckAccess(510))
        return;
    const QString forma = paymentServices().FindPaymentForm();
    if (forma.isEmpty())
        return;
    gravarLinha(cupom2, [&cupom2, &forma] { cupom2.FieldByName(QStringLiteral("forma")).SetAsString(forma); });
}
