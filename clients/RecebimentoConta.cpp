/*
 * Records money received on a client's account, either as a credit that leaves the existing rows
 * as they are or as a settlement that closes the selected open rows. Both take the same per-client
 * lock inside a transaction and write through lancaFicha and lancaCaixa, which open no transaction
 * themselves and rely on the caller's. QuitarConta checks the debt again through DevidoNaSelecao
 * before it changes a row. The receipt functions work from the figures passed to them and read
 * nothing back.
 */
#include "clients/RecebimentoConta.h"

#include "core/HoraDaLoja.h"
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
    // The defaults describe an open row with no amounts and no due date, so callers name just the
    // fields that differ. An unset vencimento is stored as null.
    QString descricao;
    Currency debito;
    Currency credito;
    bool baixado = false;
    int tipo = 0;
    QVariant vencimento;
};

void lancaFicha(Database& banco, int codigo, double movimento, const QVariant& lote, const LinhaConta& l)
{
    const QDateTime agora = Clock::now();
    const QDate hoje = agora.date();
    // The movement goes through qint64 because QString::number on a double keeps six significant
    // digits: 1234567 would become 1.23457e+06 in the document. dt_quitacao follows lote, not
    // baixado: a partial payment has neither, while the debit left by a settlement stays open yet
    // carries the batch and today's date.
    banco.Exec(S("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,movimento,baixado,"
                 "funcion,lctomanual,devolucao,dt_lcto,hora,tipo_lancamento,vencimento,lote_nr,dt_quitacao) "
                 "values (?,?,1,?,?,?,?,0,?,?,1,false,0,?,?,?,?,?,?)"),
               {codigo, hoje, l.descricao, S("PGTO-") + QString::number(static_cast<qint64>(movimento)),
                ColunaDaMoeda(l.debito), ColunaDaMoeda(l.credito), movimento, l.baixado, hoje, agora.time(), l.tipo,
                l.vencimento, lote, lote.isNull() ? QVariant() : QVariant(hoje)});
}

void lancaCaixa(Database& banco, const TerminalState& estado, const QString& forma, int tipo, Currency valor,
                double movimento)
{
    QString sql;
    LinhaMovimentoCaixa(estado, forma, tipo, kSemVenda, valor, movimento, sql);
    sql.chop(1);
    banco.Exec(sql);
}

// An invalid date becomes a null value, so the column is stored empty.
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
            S(rotuloData) + DataHoraImpressa(momento),
            S(rotuloForma) + forma};
}

QStringList fimComprovante() { return {QString(), QString(), S("         ______________________________"), QString()}; }

} // namespace

Currency DevidoNaSelecao(Database& banco, int codigo, const CondicaoFicha& selecao)
{
    // The selection's placeholders come first in the text, so its values must precede codigo. Its
    // text has to be a non-empty condition that still holds together with "and" appended: a bare
    // "or" at its top level would leave codigo restricting the last branch alone. With no open
    // rows the total is zero.
    QVariantList valores = selecao.valores;
    valores << codigo;
    const RowSet linhas = banco.Select(S("select debito,credito,desconto from ficha where ") + selecao.texto
                                           + S(" and codigo=? and baixado<>true"),
                                       SqlParams(valores));
    Currency total;
    for (const Row& r : linhas.rows)
        total += ValoresDaFicha(r.value(0), r.value(1), r.value(2)).vldebito;
    return total;
}

RecebimentoConta AbaterConta(Database& banco, const TerminalState& estado, const PagamentoConta& p)
{
    RecebimentoConta r;
    r.movimento = static_cast<double>(Counters::next(banco, "movimento"));
    const Currency valor = Centavos(p.valor);
    Transaction tx(banco);
    // The same key as in QuitarConta, so this credit cannot slip in between that function's check
    // of the debt and its closing of the rows.
    banco.LockKey(S("ficha:") + QString::number(p.codigo));
    lancaFicha(banco, p.codigo, r.movimento, QVariant(),
               {.descricao = S("PAGAMENTO PARCIAL"), .credito = valor, .tipo = 4, .vencimento = data(p.vencimento)});
    lancaCaixa(banco, estado, p.forma, 2, valor, r.movimento);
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
    const Currency devido = Centavos(p.devido);
    const Currency valor = Centavos(p.valor);
    // Where a shortfall posted as a debit falls due.
    QVariant proximoVencimento;
    if (valor < devido && saldo == SaldoQuitacao::Lancar) {
        QString venc;
        VencimentoCompraCliente(QString::number(p.codigo), venc);
        // Takes the ten characters after the first, so a text beginning '2030-05-10 with its
        // opening quote yields 2030-05-10. Text that does not parse gives an invalid date, and the
        // new debit then has no due date.
        const QDate d = QDate::fromString(venc.mid(1, 10), QStringLiteral("yyyy-MM-dd"));
        proximoVencimento = data(d);
    }
    Transaction tx(banco);
    // Another workstation settling or paying the same account waits here;
    // what it left is read afterwards.
    banco.LockKey(S("ficha:") + QString::number(p.codigo));
    // Both sides are Currency in cents, so a difference of one cent is enough to stop. It is the
    // net that is compared, not the individual rows. On this return movimento and lote hold the
    // numbers drawn, so callers must test feito.
    if (DevidoNaSelecao(banco, p.codigo, selecao) != devido) {
        tx.rollback();
        return r;
    }
    // Values follow the placeholders: the set clause, the selection, then codigo. The update has
    // to run before the inserts below; otherwise a new open debit that matched the selection would
    // be closed along with the old rows.
    QVariantList valores{r.lote, Clock::today()};
    valores << selecao.valores << p.codigo;
    banco.Exec(S("update ficha set baixado=true,lote_nr=?,dt_quitacao=? where ") + selecao.texto
                   + S(" and codigo=? and baixado<>true"),
               SqlParams(valores));
    if (valor < devido) {
        // With 100.00 owed and 80.00 paid, resto is 20.00. Lancar leaves it as an open debit;
        // Perdoar adds a closed credit that, with the 80.00 below, covers the 100.00.
        const Currency resto = devido - valor;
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
    // With 80.00 owed and 100.00 tendered, the account is credited 80.00, while the cash lines
    // show 100.00 in and 20.00 out. Crediting the tendered amount would count the change as
    // payment.
    const Currency troco = valor > devido ? valor - devido : Currency();
    lancaFicha(banco, p.codigo, r.movimento, r.lote,
               {.descricao = S("QUITAÇÃO DO CONVÊNIO"),
                .credito = troco > Currency() ? devido : valor,
                .baixado = true,
                .vencimento = data(p.vencimento)});
    lancaCaixa(banco, estado, p.forma, 2, valor, r.movimento);
    if (troco > Currency())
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
    auto v = [](Currency x) { return FormataValor(x).trimmed(); };
    // Rounded as in QuitarConta, so the receipt compares the same cents. Paying 80.00 of 100.00
    // prints a discount of 20.00, paying 100.00 of 80.00 prints change of 20.00, and an exact
    // payment prints its amount alone.
    const Currency pago = Centavos(valor);
    const Currency debito = Centavos(devido);
    if (pago > debito)
        l << S("   Debito R$ ") + v(debito) << S("Pagamento R$ ") + v(pago) << S("    Troco R$ ") + v(pago - debito);
    else if (pago < debito)
        l << S("Debito    R$ ") + v(debito) << S("Desconto  R$ ") + v(debito - pago) << S("Pagamento R$ ") + v(pago);
    else
        l << S("Pagamento R$ ") + v(pago);
    return l + fimComprovante();
}
