#pragma once
// A terminal "CAIXA01_AA" whose open shift 7 (opened 10/07/2024 08:00:00)
// holds nine cash lines: by form CARTAO DEBITO 64,50, DINHEIRO 145,00 and
// PIX 150,00; by type VENDA 270,00 (an NFC-e sale of 100,00 paid in two
// forms, an NF-e sale of 150,00, a quote of 20,00 with empty flags),
// SUPRIMENTO 100,00, RECEBIMENTO 72,00, SANGRIA −50,00, DESPESAS −12,50 and
// a reversal of −20,00. The sales' items name two sellers; a fourth sale
// of the shift was reversed. A capture spooler takes the receipt printer's
// jobs; the clock stands at 15/07/2024 18:30:00.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/udm.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/ProgramSchema.h"

#include <QFile>

namespace qvtest {

class TurnoEngines : public ProgramSchemaEngines, protected PrintingDatabases {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return;
        abrir(dbs_);
        path("Nao_Fiscal_Qtde_Colunas", 40);
        sistema("fantasia", "MERCADO BOM PRECO");
        sistema("razao", "MERCADO BOM PRECO LTDA");
        sistema("cnpj", "12.345.678/0001-95");
        exec("insert into usuarios (codigo, nome, comissao) values (3, 'ANA', 2)");
        exec("insert into usuarios (codigo, nome, comissao) values (4, 'BRUNO & FILHOS', 1.5)");
        exec("insert into produtos (codigo, ref, descricao, un, apagado) values (10, 'R10', 'A<B', 'UN', false)");
        exec("insert into produtos (codigo, ref, descricao, un, apagado) values (11, 'R11', 'CAFE', 'KG', false)");
        exec("insert into pdv (numero, data_abertura, hora_abertura, total, turno_fechado, nome_do_computador, "
             "codigo_func) values (7, '2024-07-10', '08:00:00', 0, false, 'CAIXA01_AA', 3)");
        // numero, forma, entrada, saida, tipo, venda, NFC-e, NF-e
        const char* linhas[] = {
            "7, 'DINHEIRO', 87.5, 0, 0, 1001, true, false",   "7, 'CARTAO DEBITO', 12.5, 0, 0, 1001, true, false",
            "7, 'PIX', 150, 0, 0, 1002, false, true",         "7, 'DINHEIRO', 20, 0, 0, 1003, null, null",
            "7, 'DINHEIRO', 100, 0, 1, null, null, null",     "7, 'CARTAO DEBITO', 72, 0, 2, null, null, null",
            "7, 'DINHEIRO', 0, 50, 3, null, null, null",      "7, 'DINHEIRO', 0, 12.5, 5, null, null, null",
            "7, 'CARTAO DEBITO', 0, 20, 6, 1004, null, null",
        };
        for (const char* l : linhas)
            exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, "
                                "tipo_lancamento, cupom_numero, Emitido_NFCe, Emitido_NFe, data, hora) values (%1, "
                                "'2024-07-10', '09:00:00')")
                     .arg(QString::fromLatin1(l)));
        venda(1001, 7, 100, 0, 0, false);
        venda(1002, 7, 150, 0, 3, false);
        venda(1003, 7, 20, 0, 0, false);
        venda(1004, 7, 20, 0, 0, true);
        // venda, produto, qtde, custo, unitário, desconto %, vendedor
        item(1001, 10, 3, 20, 40, 25, 3); // 3 x (40 − 10) = 90
        item(1001, 11, 1, 4, 10, 0, 4);
        item(1002, 11, 15, 6, 10, 0, 4);
        item(1003, 10, 1, 20, 20, 0, 3);
        item(1004, 10, 1, 20, 20, 0, 3);
    }
    void TearDown() override
    {
        if (dbs_)
            fechar();
        ProgramSchemaEngines::TearDown();
    }

    void exec(const QString& sql) { banco().Exec(sql); }
    void venda(int numero, int turno, double produtos, double encargos, int tipo, bool estornada)
    {
        banco().Exec(QStringLiteral("insert into cupom (numero, turno_numero, produtos, encargos, total, "
                                    "tipo_de_venda, venda_estornada) values (?,?,?,?,?,?,?)"),
                     {numero, turno, produtos, encargos, produtos + encargos, tipo, estornada});
    }
    void item(int venda, int produto, double qtde, double custo, double unitario, double desconto, int vendedor)
    {
        banco().Exec(QStringLiteral("insert into cupom1 (numero, codigo, barra, qtde, custo, valor_bruto_unitario, "
                                    "desconto_percentual, valor_arredondamento_unitario, codigo_func) values "
                                    "(?,?,?,?,?,?,?,0,?)"),
                     {venda, produto, QStringLiteral("789%1").arg(produto), qtde, custo, unitario, desconto, vendedor});
    }
    QVariant pdv(const char* coluna, int numero = 7)
    {
        return banco().SelectValue(QStringLiteral("select %1 from pdv where numero=?").arg(QString::fromLatin1(coluna)),
                                   {numero});
    }
    static QString logText()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    ClockOverride relogio_{QDateTime(QDate(2024, 7, 15), QTime(18, 30))};
};

} // namespace qvtest
