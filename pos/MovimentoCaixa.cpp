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

// The insert without its end; the form's description is a quoted literal.
QString comando(const TerminalState& s, const QString& forma, int tipo, int cupom, double valor, double movimento)
{
    const bool entrada = tipo < 3 || tipo == 99;
    const QDateTime agora = Clock::now();
    return QStringLiteral("insert into pdv1 (numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,"
                          "cupom_numero,tipo_lancamento,codigo_operador,codigo_func) values(")
           + QString::number(s.Terminal_numero_do_turno) + QLatin1Char(',') + SqlLiteral::date(agora.date())
           + QLatin1Char(',') + SqlLiteral::time(agora.time()) + QLatin1Char(',') + SqlLiteral::text(forma)
           + QLatin1Char(',') + ValorParaSQL(entrada ? valor : 0) + QLatin1Char(',') + ValorParaSQL(entrada ? 0 : valor)
           + QLatin1Char(',') + ValorParaSQL(movimento) + QLatin1Char(',')
           + (cupom == kSemVenda ? QStringLiteral("null") : QString::number(cupom)) + QLatin1Char(',')
           + QString::number(tipo) + QLatin1Char(',') + QString::number(s.login.Usuario_secundario_codigo)
           + QLatin1Char(',') + QString::number(s.login.Usuario_principal_codigo);
}

void registraNoLog(const QString& forma, int cupom, double valor)
{
    GravaLogDiario(QStringLiteral("LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.")
                   + (cupom == kSemVenda ? QString() : QString::number(cupom)) + QStringLiteral(" R$ ")
                   + FormataValor(valor) + QLatin1Char(' ') + forma);
}

} // namespace

void LancarMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, double valor, double movimento)
{
    const QString sql = comando(terminal(), forma, tipo_lancamento, cupom_numero, valor, movimento) + QLatin1Char(')');
    {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(sql);
        tx.commit();
    }
    LiberaMemoria();
    // A shift screen showing the cash lines shows the new one.
    if (dm().HasTabela(QStringLiteral("qrpdv1"))) {
        DataSet& qrpdv1 = dm().Tabela(QStringLiteral("qrpdv1"));
        if (qrpdv1.Active()) {
            qrpdv1.Close();
            qrpdv1.Open();
            qrpdv1.Last();
        }
    }
    registraNoLog(forma, cupom_numero, valor);
}

void LinhaMovimentoCaixa(const QString& forma, int tipo_lancamento, int cupom_numero, double valor, double movimento,
                         QString& sql)
{
    LinhaMovimentoCaixa(terminal(), forma, tipo_lancamento, cupom_numero, valor, movimento, sql);
}

void LinhaMovimentoCaixa(const TerminalState& estado, const QString& forma, int tipo_lancamento, int cupom_numero,
                         double valor, double movimento, QString& sql)
{
    registraNoLog(forma, cupom_numero, valor);
    sql = comando(estado, forma, tipo_lancamento, cupom_numero, valor, movimento) + QStringLiteral(");");
}

QString FormaDinheiro(Database& banco)
{
    const QVariant d = banco.SelectValue(
        QStringLiteral("select descricao from formas where forma_nfce=0 and coalesce(evento,0)=0 order by codigo"));
    return d.isNull() ? QStringLiteral("DINHEIRO") : d.toString();
}
