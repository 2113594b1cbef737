/*
 * Records and reverses advance payments on an order, keeping the payment provider, the cash
 * movements and the pre2 row in step. Recording checks the limit, charges, then writes under the
 * order's key; whatever fails after an approved charge leads to one cancellation path at the end.
 * Reversing runs its checks first, cancels with the provider, then marks the row and writes the
 * withdrawal. Provider calls stay outside the database transactions, so no order key is held
 * during them, and conditions read earlier are tested again once the key is held.
 */
#include "tabs/ui/AdiantamentoPedido.h"

#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/MovimentoCaixa.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ShopDatabase.h"

namespace {

using bancoloja::banco;

// Turns a null string into an empty one, so fields that a payment form leaves unset are passed to
// the insert as empty text.
QVariant textoOuVazio(const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; }

// The charge of an integrated form; nothing when the provider did not approve.
std::optional<CobrancaAdiantamento> cobrar(const QString& forma, int evento, Currency valor, int cliente)
{
    // There are three outcomes to tell apart: no value when a provider refuses, a filled record
    // with integrado true when it approves, and this blank record with integrado false for a form
    // that needs no provider. The last one counts as success, so the caller goes on to store the
    // advance.
    CobrancaAdiantamento c;
    if (evento == 7) {
        TTEF_PAYGO_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor.toDouble();
        const TTEF_PAYGO_Resp r = paymentServices().ChargePayGo(req).Retorno_TEF;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return std::nullopt;
        c.tBand = CodigoBandeira(r.flag);
        c.cnpj = CnpjAdquirente(r.acquirer);
        c.nsu = r.idPaygo;
        c.cAut = r.authorizerId;
        c.rede = r.acquirer;
    } else if (evento == 8) {
        TPIX_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor.toDouble();
        req.cod_cliente = cliente;
        const TPIX_Resp r = paymentServices().ChargePix(req).Retorno_PIX;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return std::nullopt;
        c.nsu = r.TxID;
        c.e2e = r.E2E;
    } else if (evento == 5) {
        TTEF_PAYER_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor.toDouble();
        const TTEF_PAYER_Resp r = paymentServices().ChargePayer(req).Retorno_TEF;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return std::nullopt;
        c.tBand = CodigoBandeira(r.flag);
        c.cnpj = CnpjAdquirente(r.acquirer);
        c.nsu = r.idPayer;
        c.cAut = r.authorizerId;
        c.rede = r.acquirer;
    } else {
        return c;
    }
    c.integrado = true;
    return c;
}

// Cancels an approved integrated payment with its provider (the sale's
// own cancellation); true when the provider confirmed.
bool cancelar(const QString& forma, int evento, Currency valor, const QString& nsu, const QString& cAut,
              const QString& rede, const QString& e2e, const QDateTime& quando)
{
    const Row linha{evento, nsu, cAut, forma, valor.toDouble(), valor.toDouble(), rede, e2e};
    return CancelarPagamentoEletronico(linha, quando.toString(QStringLiteral("dd/MM/yyyy")),
                                       quando.toString(QStringLiteral("hh:mm:ss")));
}

Currency somaAdiantamentos(qint64 numero)
{
    // A row whose estornado is NULL counts as not reversed, so its amount still uses up part of
    // the order's limit.
    return CentavosDaColuna(banco().SelectValue(QStringLiteral("select sum(valor_entrada) from pre2 where numero=? and "
                                                               "coalesce(estornado,false)<>true"),
                                                {numero}));
}

void acimaDoPedido(const QString& forma, Currency valor)
{
    AvisoComanda(QStringLiteral("O Adiantamento é de valor superior ao valor do pedido!"));
    GravaLogDiario(QStringLiteral("CANCELADO ADIANTAMENTO MAIOR QUE O VALOR DO PEDIDO - ") + forma
                   + QStringLiteral(" R$ ") + FormataValor(valor));
}

} // namespace

bool AdiantamentoCabeNoPedido(qint64 numero, Currency valor)
{
    const QVariant liquido = banco().SelectValue(QStringLiteral("select liquido from pre where numero=?"), {numero});
    // Covers both an order that does not exist and one whose liquido is NULL.
    if (liquido.isNull())
        return false;
    // Compared in whole cents so that rounding cannot tip the limit. With liquido 100,00 and 60,00
    // already advanced, 40,00 fits exactly and 40,01 does not.
    return somaAdiantamentos(numero) + EmCentavos(valor) <= CentavosDaColuna(liquido);
}

ResultadoAdiantamento LancarAdiantamento(qint64 numero, const QString& forma, Currency valor)
{
    if (!AdiantamentoCabeNoPedido(numero, valor)) {
        acimaDoPedido(forma, valor);
        return ResultadoAdiantamento::AcimaDoPedido;
    }
    const RowSet f = banco().Select(QStringLiteral("select evento from formas where descricao=?"), {forma});
    // A form not found in formas gets evento 0, which cobrar treats as a plain form: nothing is
    // charged and the advance is still recorded.
    const int evento = f.rows.empty() ? 0 : f.rows.front().value(0).toInt();
    // Logged before the charge, so the daily log also shows attempts that the provider then
    // refuses.
    GravaLogDiario(QStringLiteral("ADIANTAMENTO - ") + forma + QStringLiteral(" R$ ") + FormataValor(valor));
    const int cliente = banco().SelectValue(QStringLiteral("select codigo from pre where numero=?"), {numero}).toInt();
    const std::optional<CobrancaAdiantamento> c = cobrar(forma, evento, valor, cliente);
    if (!c)
        return ResultadoAdiantamento::NaoAprovado;
    const QDateTime agora = Clock::now();

    // Starts true so that an exception thrown before the second check is reported as a failure to
    // store, not as an amount above the order.
    bool coube = true;
    try {
        // Taken inside the try because the customer may already have been charged: a failure here
        // must also reach the cancellation below.
        const double movimento = ProximoMovimento();
        const TerminalState& s = terminal();
        Transaction tx(banco());
        // The key has to be held before the limit is read again. If the check came first, two
        // workstations could both see room for 40,00 and both insert it.
        banco().LockKey(ChaveRegistroPre(numero));
        // Another workstation's advance may have landed since the check.
        coube = AdiantamentoCabeNoPedido(numero, valor);
        if (coube) {
            // The cash line and the pre2 row share this movimento. EstornarAdiantamento later
            // finds the advance by it, and AdiantamentoUsado uses it to look for a sale that
            // counted the advance.
            LancarMovimentoCaixa(forma, 99, kSemVenda, valor, movimento);
            banco().Exec(QStringLiteral("insert into pre2(numero,data,hora,forma_pagamento,valor_entrada,movimento,"
                                        "codigo_operador,codigo_func,evento,tpIntegra,CNPJ,indPag,tBand,cAut,NSU,E2E) "
                                        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         {numero, agora.date(), agora.time().toString(QStringLiteral("hh:mm:ss")), forma,
                          ColunaDaMoeda(valor), movimento, s.login.Usuario_secundario_codigo,
                          s.login.Usuario_principal_codigo, evento, c->integrado ? QVariant(1) : QVariant(),
                          textoOuVazio(c->cnpj), evento == 4 ? 1 : 0, c->tBand ? QVariant(*c->tBand) : QVariant(),
                          textoOuVazio(c->cAut), textoOuVazio(c->nsu), textoOuVazio(c->e2e)});
            tx.commit();
            return ResultadoAdiantamento::Gravado;
        }
    } catch (const std::exception& e) {
        // The exception is logged and not passed on, so control falls through to the cancellation.
        // The NSU/TxID is kept in the log because no pre2 row will hold it.
        GravaLogDiario(QStringLiteral("FALHA AO GRAVAR ADIANTAMENTO - ") + forma + QStringLiteral(" R$ ")
                       + FormataValor(valor) + QStringLiteral(" NSU/TxID ") + c->nsu + QStringLiteral(" - ")
                       + QString::fromUtf8(e.what()));
    }
    // Nothing was stored: the customer's money goes back where it can.
    const bool devolvido = c->integrado && cancelar(forma, evento, valor, c->nsu, c->cAut, c->rede, c->e2e, agora);
    // devolvido is false both for a plain form and for a cancellation that was not confirmed, so
    // integrado is tested separately. A line ending in CANCELAR marks a charge that still has to
    // be cancelled by hand.
    if (c->integrado)
        GravaLogDiario(QStringLiteral("ADIANTAMENTO NÃO GRAVADO - ") + forma + QStringLiteral(" R$ ")
                       + FormataValor(valor) + QStringLiteral(" NSU/TxID ") + c->nsu
                       + (devolvido ? QStringLiteral(" - PAGAMENTO CANCELADO") : QStringLiteral(" - CANCELAR")));
    // Reached without an exception when another advance took the remaining room. The notice comes
    // after the cancellation attempt, so an integrated charge is dealt with before the operator
    // has to answer anything.
    if (!coube) {
        acimaDoPedido(forma, valor);
        return ResultadoAdiantamento::AcimaDoPedido;
    }
    if (devolvido)
        AvisoComanda(QStringLiteral("O adiantamento não pôde ser gravado. O pagamento foi cancelado !"));
    else if (c->integrado)
        AvisoComanda(QStringLiteral("O adiantamento não pôde ser gravado. Cancele o pagamento de NSU/TxID ") + c->nsu
                     + QStringLiteral(" !"));
    else
        AvisoComanda(QStringLiteral("O adiantamento não pôde ser gravado !"));
    return ResultadoAdiantamento::FalhaAoGravar;
}

ResultadoEstorno EstornarAdiantamento(qint64 numero, double movimento)
{
    const RowSet rs = banco().Select(QStringLiteral("select forma_pagamento,valor_entrada,evento,tpIntegra,NSU,cAut,"
                                                    "E2E,data,hora from pre2 where numero=? and movimento=? and "
                                                    "coalesce(estornado,false)<>true"),
                                     {numero, movimento});
    // No row means that the order has no advance with this movimento or that it is already
    // reversed.
    if (rs.rows.empty())
        return ResultadoEstorno::SemAdiantamento;
    const Row& r = rs.rows.front();
    const QString forma = r.value(0).toString();
    const Currency valor = CentavosDaColuna(r.value(1));
    if (valor <= Currency() || forma.isEmpty())
        return ResultadoEstorno::SemValor;
    // Tested before the provider is called, so a payment already counted in a sale is not
    // cancelled. The update below repeats the condition for a sale recorded in between.
    if (AdiantamentoUsado(banco(), movimento))
        return ResultadoEstorno::UsadoEmVenda;
    const RowSet caixa = banco().Select(QStringLiteral("select sum(valor_entrada),sum(valor_saida) from pdv1 where "
                                                       "numero=? and forma_pagamernto=?"),
                                        {terminal().Terminal_numero_do_turno, forma});
    // What the current shift took in this form less what it paid out. With 150,00 in and 120,00
    // out the balance is 30,00, so an advance of 50,00 cannot be reversed in this shift.
    const Currency saldo =
        caixa.rows.empty()
            ? Currency()
            : EmCentavos(MoedaDaColuna(caixa.rows.front().value(0)) - MoedaDaColuna(caixa.rows.front().value(1)));
    if (valor > saldo)
        return ResultadoEstorno::SaldoInsuficiente;
    // Only rows stored with tpIntegra 1 went through a provider; for the others there is nothing
    // to cancel outside the database.
    if (r.value(3).toInt() == 1) {
        // The provider is given the moment of the original payment, rebuilt from the row. The time
        // format must match the text written by LancarAdiantamento.
        const QDateTime quando(r.value(7).toDate(),
                               QTime::fromString(r.value(8).toString(), QStringLiteral("hh:mm:ss")));
        if (!cancelar(forma, r.value(2).toInt(), valor, r.value(4).toString(), r.value(5).toString(), QString(),
                      r.value(6).toString(), quando))
            return ResultadoEstorno::CancelamentoRecusado;
    }
    GravaLogDiario(QStringLiteral("EXCLUSÃO DE ADIANTAMENTO (SANGRIA) - ") + forma + QStringLiteral(" R$ ")
                   + FormataValor(valor));
    // The withdrawal gets its own number; the advance keeps the one it was recorded with.
    const double saida = ProximoMovimento();
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // Under the order's key: another workstation may have reversed it, or a
    // sale counted it, since it was read.
    if (banco().Exec(QStringLiteral("update pre2 set estornado=true where numero=? and movimento=? and "
                                    "coalesce(estornado,false)<>true and not exists(select 1 from cupom2 c,cupom v "
                                    "where c.dup=? and v.numero=c.numero and coalesce(v.venda_estornada,false)<>true)"),
                     {numero, movimento, DocumentoAdiantamento(movimento)})
        != 1)
        return AdiantamentoUsado(banco(), movimento) ? ResultadoEstorno::UsadoEmVenda
                                                     : ResultadoEstorno::SemAdiantamento;
    // Written after the update has succeeded and committed with it, so one advance yields one
    // withdrawal.
    LancarMovimentoCaixa(forma, 6, kSemVenda, valor, saida);
    tx.commit();
    return ResultadoEstorno::Estornado;
}
