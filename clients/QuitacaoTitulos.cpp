/*
 * Works out what a set of receivable titles comes to after discount and charges, and settles them
 * in the database with their payments. One calculation, quitacao, supplies the totals, the
 * receipt's figures and the net that the titles' credits must reach, so they agree to the cent.
 * QuitarTitulos draws its numbers and computes the amounts first, then writes titles, cash lines
 * and new titles inside the transaction. The calculations and the receipt touch no database.
 */
#include "clients/QuitacaoTitulos.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/Database.h"
#include "core/DocumentoTitulo.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "pos/MovimentoCaixa.h"
#include "pos/TerminalState.h"
#include "core/Utf8.h"

namespace {

// Zero stands for no date and becomes a null QDate, which the settlement replaces by today and the
// receipt prints as blanks.
QDate dataDoModelo(qvfiscal::TDateTime d) { return d == 0 ? QDate() : FromModelDate(d).date(); }

Currency totalTitulos(const QList<TituloReceber>& titulos)
{
    Currency total;
    for (const TituloReceber& t : titulos)
        total += Currency::fromDouble(t.valor);
    return total;
}

// The amounts worked out from the titles and payments, in cents: the
// percentages apply to the shown gross, and the net is rounded once from it.
struct Quitacao {
    Currency bruto, desconto, encargos, liquido, pago;
};

Quitacao quitacao(const QList<TituloReceber>& titulos, const QList<TPgto>& pagamentos, double p_desconto,
                  double p_encargo)
{
    Quitacao q;
    q.bruto = EmCentavos(totalTitulos(titulos));
    const double vl_descontos = q.bruto.toDouble() * p_desconto / 100;
    const double vl_encargos = q.bruto.toDouble() * p_encargo / 100;
    q.desconto = Centavos(vl_descontos);
    q.encargos = Centavos(vl_encargos);
    // The net starts from the unrounded parts, so it can differ by a cent from the shown ones. A
    // gross of 33.33 with 10% discount and 5% charges has parts 3.333 and 1.6665, shown as 3.33
    // and 1.67; the net is 31.6635, so 31.66, where the shown parts would give 31.67.
    q.liquido = Centavos(q.bruto.toDouble() - vl_descontos + vl_encargos);
    Currency pago;
    for (const TPgto& p : pagamentos)
        pago += p.valor;
    q.pago = EmCentavos(pago);
    return q;
}

} // namespace

double ValorMostrado(double valor) { return TextoParaValor(FormataValor(valor)); }

TotaisQuitacao TotaisDaQuitacao(const QList<TituloReceber>& titulos, const QList<TPgto>& pagamentos, double p_desconto,
                                double p_encargo)
{
    const Quitacao q = quitacao(titulos, pagamentos, p_desconto, p_encargo);
    TotaisQuitacao t;
    t.bruto = q.bruto;
    t.desconto = q.desconto;
    t.encargos = q.encargos;
    t.liquido = q.liquido;
    t.pago = q.pago;
    // At most one of the two ends above zero, the other keeping its default: 87.50 net against
    // 100.00 paid gives troco 12.50, and equal amounts leave both at zero.
    if (q.liquido > q.pago)
        t.saldo = q.liquido - q.pago;
    else
        t.troco = q.pago - q.liquido;
    return t;
}

QList<Currency> CreditosDosTitulos(const QList<TituloReceber>& titulos, double p_desconto, double p_encargo)
{
    QList<Currency> creditos;
    Currency soma;
    for (const TituloReceber& t : titulos) {
        // Rounding title by title can drift from the net rounded once: three titles of 3.33 at 10%
        // give 2.997 each, so 3.00 and a sum of 9.00, while the gross 9.99 nets 8.99.
        const Currency c = Centavos(t.valor - t.valor * p_desconto / 100);
        creditos << c;
        soma += c;
    }
    if (!creditos.isEmpty()) {
        const Quitacao q = quitacao(titulos, {}, p_desconto, p_encargo);
        // Charges come out because no title is credited with them. In the example above the
        // correction is 8.99 - 0.00 - 9.00 = -0.01, and the credits become 2.99, 3.00 and 3.00.
        creditos[0] += q.liquido - q.encargos - soma;
    }
    return creditos;
}

QuitacaoFeita QuitarTitulos(Database& banco, const TerminalState& estado, const QuitacaoTitulos& q)
{
    QuitacaoFeita r;
    if (q.titulos.isEmpty() && q.pagamentos.isEmpty())
        return r;
    // The counters first: a number drawn and then not used is simply lost.
    r.movimento = static_cast<double>(Counters::next(banco, "movimento"));
    // One document number per payment of evento 1, in payment order. The insert loop below takes
    // them by position through novo, so both loops must keep the same test and order.
    for (const TPgto& p : q.pagamentos)
        if (p.evento == 1)
            r.documentos << DocumentoTitulo(Counters::next(banco, "CAIXA_Seq_Numero"), Clock::now());
    // Read once, so the ficha rows written below share one date even when the work crosses
    // midnight.
    const QDateTime agora = Clock::now();
    const QDate hoje = agora.date();
    const QList<Currency> creditos = CreditosDosTitulos(q.titulos, q.p_desconto, q.p_encargo);
    const TotaisQuitacao totais = TotaisDaQuitacao(q.titulos, q.pagamentos, q.p_desconto, q.p_encargo);

    Transaction tx(banco);
    // The credits are paired with the titles by index. A title listed twice also ends the
    // settlement, since its second update finds the row already closed.
    for (int i = 0; i < q.titulos.size(); ++i)
        // Claimed only while open: a title another workstation settled
        // first changes no row, and this settlement writes nothing.
        if (banco.Exec(S("update ficha set baixado=true,dt_quitacao=?,credito=?,movimentocaixa=?,desconto=? "
                         "where nro=? and baixado<>true"),
                       {hoje, ColunaDaMoeda(creditos[i]), r.movimento, q.p_desconto, q.titulos[i].nro})
            != 1) {
            // Reopens the titles closed earlier in this loop. The documents are cleared because no
            // new title carries them, while movimento keeps the number drawn.
            tx.rollback();
            r.resultado = ResultadoQuitacao::JaQuitados;
            r.documentos.clear();
            return r;
        }
    int novo = 0;
    for (const TPgto& p : q.pagamentos) {
        QString sql;
        // Type 2 is money received, type 4 below is change. A payment of evento 1 gets this cash
        // line too, of its valor, while its new title takes liquido.
        LinhaMovimentoCaixa(estado, p.forma, 2, kSemVenda, p.valor, r.movimento, sql);
        sql.chop(1);
        banco.Exec(sql);
        if (p.evento != 1)
            continue;
        const QDate venc = dataDoModelo(p.vencimento);
        banco.Exec(S("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,movimento,"
                     "baixado,funcion,lctomanual,devolucao,venda,dt_lcto,hora,tipo_lancamento,vencimento) "
                     "values (?,?,1,'REPARCELAMENTO DE DEBITO',?,?,0,0,?,false,1,false,0,null,?,?,6,?)"),
                   {q.cliente, hoje, r.documentos[novo++], ColunaDaMoeda(EmCentavos(p.liquido)), r.movimento, hoje,
                    agora.time(), venc.isValid() ? venc : hoje});
    }
    // Payments went in at their full valor, so change needs its own line: 100.00 received for
    // 87.50 sends 12.50 out. An exact payment writes none.
    if (totais.troco > Currency()) {
        QString sql;
        LinhaMovimentoCaixa(estado, FormaDinheiro(banco), 4, kSemVenda, totais.troco, r.movimento, sql);
        sql.chop(1);
        banco.Exec(sql);
    }
    tx.commit();
    r.resultado = ResultadoQuitacao::Feita;
    return r;
}

QStringList LinhasComprovanteQuitacaoTitulos(const QuitacaoTitulos& q, const QDateTime& emissao,
                                             const ImpressoraRecibo& impressora)
{
    const TotaisQuitacao t = TotaisDaQuitacao(q.titulos, q.pagamentos, q.p_desconto, q.p_encargo);
    const QString regra = RepeteCaractere(u'=', impressora.largura);
    QStringList l{impressora.ativaExpandido + Centraliza(S("QUITACAO DE TITULOS"), impressora.expandida)
                      + impressora.desativaExpandido,
                  regra,
                  S(" Documento emitido em ") + emissao.toString(S("dd/MM/yyyy hh:mm:ss")),
                  S(" Cliente: ") + QString::number(q.cliente) + u' ' + q.nome,
                  S("          Total R$ ") + FormataValor(t.bruto),
                  S("      Descontos R$") + FormataValor(t.desconto),
                  S("       Encargos R$") + FormataValor(t.encargos),
                  S("        Líquido R$") + FormataValor(t.liquido),
                  S(" Valor recebido R$") + FormataValor(t.pago),
                  S("          Troco R$") + FormataValor(t.troco),
                  regra,
                  S("         Forma/Moeda        Valor R$   "),
                  S("    ==================== ==============")};
    for (const TPgto& p : q.pagamentos)
        l << S("    ") + AlinhaEsquerda(p.forma, 20) + u' ' + FormataValor(p.valor);
    l << S("    ==================== ==============") << QString() << QString() << S("Relação de titulos:")
      << S("Nr.Documento   Vencim.      Valor R$   ") << S("------------- ---------- --------------");
    // The widths 13 and 10 match the dashes above. A title without a due date gives empty text,
    // and the padding keeps its value in the third column.
    for (const TituloReceber& ti : q.titulos)
        l << AlinhaEsquerda(ti.documento, 13) + u' '
                 + AlinhaEsquerda(dataDoModelo(ti.vencimento).toString(S("dd/MM/yyyy")), 10) + u' '
                 + FormataValor(ti.valor);
    l << S("------------- ---------- --------------") << QString() << QString() << QString() << S("Ass.:");
    return l;
}
