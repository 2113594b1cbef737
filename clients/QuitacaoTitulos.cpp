#include "clients/QuitacaoTitulos.h"

#include "core/AbntRounding.h"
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

#include <cmath>

namespace {

double emCentavos(double valor) { return std::llround(valor * 100) / 100.0; }

QDate dataDoModelo(qvfiscal::TDateTime d) { return d == 0 ? QDate() : FromModelDate(d).date(); }

double totalTitulos(const QList<TituloReceber>& titulos)
{
    double total = 0;
    for (const TituloReceber& t : titulos)
        total += t.valor;
    return total;
}

} // namespace

double ValorMostrado(double valor) { return TextoParaValor(FormataValor(valor)); }

TotaisQuitacao TotaisDaQuitacao(const QList<TituloReceber>& titulos, const QList<TPgto>& pagamentos, double p_desconto,
                                double p_encargo)
{
    TotaisQuitacao t;
    t.bruto = ValorMostrado(totalTitulos(titulos));
    const double vl_descontos = t.bruto * p_desconto / 100;
    const double vl_encargos = t.bruto * p_encargo / 100;
    t.desconto = ValorMostrado(vl_descontos);
    t.encargos = ValorMostrado(vl_encargos);
    t.liquido = ValorMostrado(t.bruto - vl_descontos + vl_encargos);
    double pago = 0;
    for (const TPgto& p : pagamentos)
        pago += p.valor;
    t.pago = ValorMostrado(pago);
    if (t.liquido > t.pago)
        t.saldo = ValorMostrado(t.liquido - t.pago);
    else
        t.troco = ValorMostrado(t.pago - t.liquido);
    return t;
}

QList<double> CreditosDosTitulos(const QList<TituloReceber>& titulos, double p_desconto, double p_encargo)
{
    QList<double> creditos;
    double soma = 0;
    for (const TituloReceber& t : titulos) {
        const double c = ArredondaABNT(t.valor - t.valor * p_desconto / 100, 2);
        creditos << c;
        soma += c;
    }
    if (!creditos.isEmpty()) {
        const TotaisQuitacao t = TotaisDaQuitacao(titulos, {}, p_desconto, p_encargo);
        const double alvo = t.liquido - t.encargos;
        creditos[0] = emCentavos(creditos[0] + emCentavos(alvo - soma));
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
    for (const TPgto& p : q.pagamentos)
        if (p.evento == 1)
            r.documentos << DocumentoTitulo(Counters::next(banco, "CAIXA_Seq_Numero"), Clock::now());
    const QDateTime agora = Clock::now();
    const QDate hoje = agora.date();
    const QList<double> creditos = CreditosDosTitulos(q.titulos, q.p_desconto, q.p_encargo);
    const TotaisQuitacao totais = TotaisDaQuitacao(q.titulos, q.pagamentos, q.p_desconto, q.p_encargo);

    Transaction tx(banco);
    for (int i = 0; i < q.titulos.size(); ++i)
        // Claimed only while open: a title another workstation settled
        // first changes no row, and this settlement writes nothing.
        if (banco.Exec(S("update ficha set baixado=true,dt_quitacao=?,credito=?,movimentocaixa=?,desconto=? "
                         "where nro=? and baixado<>true"),
                       {hoje, creditos[i], r.movimento, q.p_desconto, q.titulos[i].nro})
            != 1) {
            tx.rollback();
            r.resultado = ResultadoQuitacao::JaQuitados;
            r.documentos.clear();
            return r;
        }
    int novo = 0;
    for (const TPgto& p : q.pagamentos) {
        QString sql;
        LinhaMovimentoCaixa(estado, p.forma, 2, kSemVenda, p.valor, r.movimento, sql);
        sql.chop(1);
        banco.Exec(sql);
        if (p.evento != 1)
            continue;
        const QDate venc = dataDoModelo(p.vencimento);
        banco.Exec(S("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,movimento,"
                     "baixado,funcion,lctomanual,devolucao,venda,dt_lcto,hora,tipo_lancamento,vencimento) "
                     "values (?,?,1,'REPARCELAMENTO DE DEBITO',?,?,0,0,?,false,1,false,0,null,?,?,6,?)"),
                   {q.cliente, hoje, r.documentos[novo++], ArredondaABNT(p.liquido, 2), r.movimento, hoje, agora.time(),
                    venc.isValid() ? venc : hoje});
    }
    if (totais.troco > 0) {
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
    for (const TituloReceber& ti : q.titulos)
        l << AlinhaEsquerda(ti.documento, 13) + u' '
                 + AlinhaEsquerda(dataDoModelo(ti.vencimento).toString(S("dd/MM/yyyy")), 10) + u' '
                 + FormataValor(ti.valor);
    l << S("------------- ---------- --------------") << QString() << QString() << QString() << S("Ass.:");
    return l;
}
