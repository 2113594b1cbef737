#include "clients/RecebimentoConta.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/Database.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/ValoresFicha.h"
#include "pos/ContaCliente.h"
#include "pos/MovimentoCaixa.h"
#include "pos/TerminalState.h"
#include "core/Utf8.h"

namespace {

// One ledger row written by the account payment.
struct LinhaConta {
    QString descricao;
    double debito = 0;
    double credito = 0;
    bool baixado = false;
    int tipo = 0;
    QVariant vencimento;
};

void lancaFicha(Database& banco, int codigo, double movimento, const QVariant& lote, const LinhaConta& l)
{
    const QDateTime agora = Clock::now();
    const QDate hoje = agora.date();
    banco.Exec(S("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,movimento,baixado,"
                 "funcion,lctomanual,devolucao,dt_lcto,hora,tipo_lancamento,vencimento,lote_nr,dt_quitacao) "
                 "values (?,?,1,?,?,?,?,0,?,?,1,false,0,?,?,?,?,?,?)"),
               {codigo, hoje, l.descricao, S("PGTO-") + QString::number(static_cast<qint64>(movimento)), l.debito,
                l.credito, movimento, l.baixado, hoje, agora.time(), l.tipo, l.vencimento, lote,
                lote.isNull() ? QVariant() : QVariant(hoje)});
}

void lancaCaixa(Database& banco, const TerminalState& estado, const QString& forma, int tipo, double valor,
                double movimento)
{
    QString sql;
    LinhaMovimentoCaixa(estado, forma, tipo, kSemVenda, valor, movimento, sql);
    sql.chop(1);
    banco.Exec(sql);
}

QVariant data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The lines down to the form: the receipt's heading, the client, the
// moment and the form, with the labels given.
QStringList inicioComprovante(const char* titulo, int codigo, const QString& nome, const QDateTime& momento,
                              const char* rotuloData, const char* rotuloForma, const QString& forma)
{
    return {S("C O M P R O V A N T E   D E   P A G A M E N T O"),
            S(titulo),
            QString(48, u'-'),
            S("Cliente:") + QString::number(codigo) + u' ' + nome,
            S(rotuloData) + momento.toString(S("dd/MM/yyyy")) + S(" T ") + momento.toString(S("hh:mm:ss")),
            S(rotuloForma) + forma};
}

QStringList fimComprovante() { return {QString(), QString(), S("         ______________________________"), QString()}; }

} // namespace

double DevidoNaSelecao(Database& banco, int codigo, const CondicaoFicha& selecao)
{
    QVariantList valores = selecao.valores;
    valores << codigo;
    const RowSet linhas = banco.Select(S("select debito,credito,desconto from ficha where ") + selecao.texto
                                           + S(" and codigo=? and baixado<>true"),
                                       SqlParams(valores));
    double total = 0;
    for (const Row& r : linhas.rows)
        total += ValoresDaFicha(r.value(0), r.value(1), r.value(2)).vldebito;
    return ArredondaABNT(total, 2);
}

RecebimentoConta AbaterConta(Database& banco, const TerminalState& estado, const PagamentoConta& p)
{
    RecebimentoConta r;
    r.movimento = static_cast<double>(Counters::next(banco, "movimento"));
    Transaction tx(banco);
    banco.LockKey(S("ficha:") + QString::number(p.codigo));
    lancaFicha(banco, p.codigo, r.movimento, QVariant(),
               {.descricao = S("PAGAMENTO PARCIAL"), .credito = p.valor, .tipo = 4, .vencimento = data(p.vencimento)});
    lancaCaixa(banco, estado, p.forma, 2, p.valor, r.movimento);
    tx.commit();
    r.feito = true;
    return r;
}

RecebimentoConta QuitarConta(Database& banco, const TerminalState& estado, const PagamentoConta& p,
                             const CondicaoFicha& selecao, SaldoQuitacao saldo)
{
    RecebimentoConta r;
    r.movimento = static_cast<double>(Counters::next(banco, "movimento"));
    r.lote = static_cast<int>(Counters::next(banco, "LOTE_FICHA_Seq_Numero"));
    const double devido = ArredondaABNT(p.devido, 2);
    const double valor = ArredondaABNT(p.valor, 2);
    // Where a shortfall posted as a debit falls due.
    QVariant proximoVencimento;
    if (valor < devido && saldo == SaldoQuitacao::Lancar) {
        QString venc;
        VencimentoCompraCliente(QString::number(p.codigo), venc);
        const QDate d = QDate::fromString(venc.mid(1, 10), QStringLiteral("yyyy-MM-dd"));
        proximoVencimento = data(d);
    }
    Transaction tx(banco);
    // Another workstation settling or paying the same account waits here;
    // what it left is read afterwards.
    banco.LockKey(S("ficha:") + QString::number(p.codigo));
    if (DevidoNaSelecao(banco, p.codigo, selecao) != devido) {
        tx.rollback();
        return r;
    }
    QVariantList valores{r.lote, Clock::today()};
    valores << selecao.valores << p.codigo;
    banco.Exec(S("update ficha set baixado=true,lote_nr=?,dt_quitacao=? where ") + selecao.texto
                   + S(" and codigo=? and baixado<>true"),
               SqlParams(valores));
    if (valor < devido) {
        const double resto = ArredondaABNT(devido - valor, 2);
        if (saldo == SaldoQuitacao::Lancar)
            lancaFicha(banco, p.codigo, r.movimento, r.lote,
                       {.descricao = S("SALDO PENDENTE DA QUITACAO DO CONVENIO"),
                        .debito = resto,
                        .vencimento = proximoVencimento});
        else
            lancaFicha(banco, p.codigo, r.movimento, r.lote,
                       {.descricao = S("DESCONTO NA QUITACAO DO CONVENIO"),
                        .credito = resto,
                        .baixado = true,
                        .vencimento = data(p.vencimento)});
    }
    const double troco = valor > devido ? ArredondaABNT(valor - devido, 2) : 0.0;
    lancaFicha(banco, p.codigo, r.movimento, r.lote,
               {.descricao = S("QUITAÇÃO DO CONVÊNIO"),
                .credito = troco > 0 ? devido : valor,
                .baixado = true,
                .vencimento = data(p.vencimento)});
    lancaCaixa(banco, estado, p.forma, 2, valor, r.movimento);
    if (troco > 0)
        lancaCaixa(banco, estado, FormaDinheiro(banco), 4, troco, r.movimento);
    tx.commit();
    r.feito = true;
    return r;
}

QStringList LinhasComprovanteAbatimento(int codigo, const QString& nome, const QString& forma, double valor,
                                        const QDateTime& momento)
{
    QStringList l = inicioComprovante("          >> ABATIMENTO EM CONVENIO <<          ", codigo, nome, momento,
                                      "Data : ", "Forma : ", forma);
    l << S("Valor : ") + FormataValor(valor).trimmed();
    return l + fimComprovante();
}

QStringList LinhasComprovanteQuitacaoConta(int codigo, const QString& nome, const QString& forma, double valor,
                                           double devido, const QDateTime& momento)
{
    QStringList l = inicioComprovante("     *>>   QUITACAO DE CONTA CONVENIO   <<*     ", codigo, nome, momento,
                                      "Data         ", "Forma        ", forma);
    l << QString();
    auto v = [](double x) { return FormataValor(x).trimmed(); };
    if (valor > devido)
        l << S("   Debito R$ ") + v(devido) << S("Pagamento R$ ") + v(valor) << S("    Troco R$ ") + v(valor - devido);
    else if (valor < devido)
        l << S("Debito    R$ ") + v(devido) << S("Desconto  R$ ") + v(devido - valor) << S("Pagamento R$ ") + v(valor);
    else
        l << S("Pagamento R$ ") + v(valor);
    return l + fimComprovante();
}
