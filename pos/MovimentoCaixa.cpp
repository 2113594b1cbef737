/*
 * Builds the cash lines of a shift and either records them or hands them to a journal. One
 * builder, comando, turns a terminal state, a form and an amount into the insert and its values.
 * LancarMovimentoCaixa runs that statement at once in a transaction, while the LinhaMovimentoCaixa
 * overloads run nothing and return it as text or as statement plus values. Both paths write the
 * daily log, the first after its commit, the others as soon as the line is built.
 */
#include "pos/MovimentoCaixa.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/TerminalState.h"

namespace {

// The insert with a '?' for each value, and the values.
MovimentoCaixaNoJornal comando(const TerminalState& s, const QString& forma, int tipo, int cupom, Currency valor,
                               double movimento)
{
    // The amount goes into one column and the other gets 0: 50,00 of type 2 or 99 gives
    // valor_entrada 50 and valor_saida 0, and of type 3 the reverse.
    const bool entrada = tipo < 3 || tipo == 99;
    // Read once, so that date and time belong to the same instant even around midnight.
    const QDateTime agora = Clock::now();
    static const QString insert =
        QStringLiteral("insert into pdv1 (numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,"
                       "cupom_numero,tipo_lancamento,codigo_operador,codigo_func) values(?,?,?,?,?,?,?,?,?,?,?);");
    using V = JournalValue;
    // The values are matched to the '?' by position, so a column added to the insert needs its
    // value at the same place here.
    return {insert,
            {V::integer(s.Terminal_numero_do_turno), V::literal(SqlLiteral::date(agora.date())),
             V::literal(SqlLiteral::time(agora.time())), V::text(forma), V::amount(entrada ? valor.toDouble() : 0),
             V::amount(entrada ? 0 : valor.toDouble()), V::amount(movimento),
             cupom == kSemVenda ? V::null() : V::integer(cupom), V::integer(tipo),
             V::integer(s.login.Usuario_secundario_codigo), V::integer(s.login.Usuario_principal_codigo)}};
}

void registraNoLog(const QString& forma, int cupom, Currency valor)
{
    // A line without a sale leaves the number blank in the log instead of showing -1.
    GravaLogDiario(QStringLiteral("LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.")
                   + (cupom == kSemVenda ? QString() : QString::number(cupom)) + QStringLiteral(" R$ ")
                   + FormataValor(valor) + QLatin1Char(' ') + forma);
}

} // namespace

void LancarMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, Currency valor, double movimento)
{
    // The statement is built before the transaction opens; terminal() throws when no state is set,
    // and then nothing has been touched.
    QString sql = comando(terminal(), forma, tipo_lancamento, cupom_numero, valor, movimento).texto();
    sql.chop(1); // run alone, without its ";"
    {
        // The block ends the transaction before the screen is refreshed. If Exec throws, the
        // commit, the refresh and the log line are all skipped.
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(sql);
        tx.commit();
    }
    LiberaMemoria();
    // A shift screen showing the cash lines shows the new one.
    if (dm().HasTabela(QStringLiteral("qrpdv1"))) {
        DataSet& qrpdv1 = dm().Tabela(QStringLiteral("qrpdv1"));
        // Only a table already open is queried again; a closed one stays closed.
        if (qrpdv1.Active()) {
            qrpdv1.Close();
            qrpdv1.Open();
            qrpdv1.Last();
        }
    }
    registraNoLog(forma, cupom_numero, valor);
}

void LinhaMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, Currency valor, double movimento,
                         QString& sql)
{
    LinhaMovimentoCaixa(terminal(), forma, tipo_lancamento, cupom_numero, valor, movimento, sql);
}

void LinhaMovimentoCaixa(const TerminalState& estado, const QString& forma, int tipo_lancamento, int cupom_numero,
                         Currency valor, double movimento, QString& sql)
{
    // The log line is written inside the called overload, so logging here too would double it.
    sql = LinhaMovimentoCaixa(estado, forma, tipo_lancamento, cupom_numero, valor, movimento).texto();
}

MovimentoCaixaNoJornal LinhaMovimentoCaixa(const TerminalState& estado, const QString& forma, int tipo_lancamento,
                                           int cupom_numero, Currency valor, double movimento)
{
    // Logged before the caller has run anything: the log holds the line even if the journal is
    // later not recorded.
    registraNoLog(forma, cupom_numero, valor);
    return comando(estado, forma, tipo_lancamento, cupom_numero, valor, movimento);
}

QString FormaDinheiro(Database& banco)
{
    // The order by codigo settles which form wins when several qualify: the lowest code. A null
    // evento counts as 0.
    const QVariant d = banco.SelectValue(
        QStringLiteral("select descricao from formas where forma_nfce=0 and coalesce(evento,0)=0 order by codigo"));
    return d.isNull() ? QStringLiteral("DINHEIRO") : d.toString();
}
