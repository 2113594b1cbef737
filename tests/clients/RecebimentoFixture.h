/*
 * Prepares the data and the probes that the receiving tests share. Set-up puts the shift's
 * counters at known values and gives the sale in progress a client other than the one who owes, so
 * an entry booked to the wrong client shows up. Tests then write titles and account entries
 * straight into the ledger, run the code under test, and read the ledger and the cash lines back
 * as short texts. A trigger can be switched on to make the cash insert fail, and a text snapshot
 * taken before and after shows whether anything changed. The clock and the computer name are held
 * fixed for the whole life of the fixture.
 */
#pragma once
// The shop of the receiving tests: a shift, the titles' client with titles
// and account entries written straight into `ficha`, a sale in progress for
// another client, and what the shift's cash lines and the ledger hold.
#include "clients/FichaFinanceira.h"
#include "core/ComputerName.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/QtModelDate.h"
#include "core/udm.h"
#include "tests/clients/FichaFixture.h"
#include "tests/pos/RecordingFixture.h"

namespace qvtest {

constexpr int kTitular = SaleCatalogue::kClienteLimite; // the titles' client
constexpr int kDaVenda = SaleCatalogue::kClienteDia20; // the sale in progress's client

// A negative net, the default, means the same as the amount, so a net of zero can still be asked
// for. The due date is set just when a valid one is given.
inline TPgto pagamento(const QString& forma, int evento, double valor, double liquido = -1, const QDate& venc = {})
{
    TPgto p;
    p.ok = true;
    p.forma = forma;
    p.evento = evento;
    p.valor = Moeda(valor);
    p.liquido = Moeda(liquido < 0 ? valor : liquido);
    if (venc.isValid())
        p.vencimento = ToModelDate(venc);
    return p;
}

// The open selection of the account screen over every entry date.
inline CondicaoFicha selecaoAberta()
{
    SelecaoFicha s;
    s.dti = QDate(2000, 1, 1);
    s.dtf = QDate(2099, 12, 31);
    return CondicaoDaSelecao(s);
}

// Each test gets one fixture object, so the fixed clock, the computer name and the document
// counter start afresh with it.
class ReceivingEngines : public RecordingEngines {
protected:
    void SetUp() override
    {
        RecordingEngines::SetUp();
        if (!dbs_)
            return;
        dm().dbdados.Exec("update sistema set movimento=100,CAIXA_Seq_Numero=40,LOTE_FICHA_Seq_Numero=7");
        state_.Venda_cliente.codigo = kDaVenda;
    }
    // Writes an open title and returns it as the screens hold it. Rows and documents are numbered
    // apart: the counter nro_ gives the document, 51 and eleven digits, so the first is
    // 5100000000001, and the database gives the row its nro.
    TituloReceber titulo(double valor, const QDate& venc = QDate(2024, 3, 10))
    {
        const int nro =
            LancaFicha(dm().dbdados, {.codigo = kTitular,
                                      .data = QDate(2024, 2, 1),
                                      .tipo = 6,
                                      .debito = valor,
                                      .credito = 0.0,
                                      .desconto = 0.0,
                                      .vencimento = venc,
                                      .documento = QStringLiteral("51%1").arg(nro_++, 11, 10, QLatin1Char('0'))});
        TituloReceber t;
        t.nro = nro;
        t.data = ToModelDate(QDate(2024, 2, 1));
        t.valor = valor;
        t.vencimento = ToModelDate(venc);
        t.documento = dm().dbdados.SelectValue("select documento from ficha where nro=?", {nro}).toString();
        return t;
    }
    int conta(double debito, double credito = 0, int tipo = 0)
    {
        return LancaFicha(dm().dbdados, {.codigo = kTitular,
                                         .data = QDate(2024, 3, 1),
                                         .tipo = tipo,
                                         .debito = debito,
                                         .credito = credito,
                                         .desconto = 0.0});
    }
    // The column's name goes into the statement's text because a placeholder can stand for a value
    // but not for a name.
    QVariant ficha(int nro, const char* coluna)
    {
        return dm().dbdados.SelectValue(QStringLiteral("select %1 from ficha where nro=?").arg(QLatin1String(coluna)),
                                        {nro});
    }
    // "tipo forma entrada saida cupom" of each cash line, in order.
    QStringList caixa()
    {
        // Sorted by type and form, so an expected list does not depend on the order in which the
        // lines were written.
        QStringList l;
        for (const Row& r :
             dm().dbdados
                 .Select("select tipo_lancamento,forma_pagamernto,valor_entrada,valor_saida,cupom_numero,movimento "
                         "from pdv1 order by tipo_lancamento,forma_pagamernto")
                 .rows)
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r[0].toInt())
                     .arg(r[1].toString())
                     .arg(r[2].toDouble())
                     .arg(r[3].toDouble())
                     .arg(r[4].isNull() ? QStringLiteral("null") : r[4].toString());
        return l;
    }
    // A trigger that makes every insert into `pdv1` fail, and its removal.
    void falhaNoCaixa(bool ligar)
    {
        Database& b = dm().dbdados;
        if (!ligar) {
            // PostgreSQL names the table when a trigger is dropped; SQLite does not.
            b.Exec("drop trigger falha_pdv1" + QString(isPostgres() ? " on pdv1" : ""));
            return;
        }
        if (isPostgres()) {
            // Dropping the trigger leaves its function behind, so a second switch-on must be able
            // to replace it.
            b.Exec("create or replace function falha_pdv1() returns trigger as $$ begin raise exception 'falha "
                   "injetada'; end $$ language plpgsql");
            b.Exec("create trigger falha_pdv1 before insert on pdv1 for each row execute function falha_pdv1()");
        } else {
            b.Exec("create trigger falha_pdv1 before insert on pdv1 begin select raise(abort, 'falha injetada'); end");
        }
    }
    // One text for the state of all ledger rows plus the number of cash lines, so a single
    // comparison shows that a refused payment touched neither table.
    QString fotografia()
    {
        QStringList l;
        for (const Row& r : dm().dbdados
                                .Select("select nro,baixado,credito,desconto,movimentocaixa,lote_nr from ficha "
                                        "order by nro")
                                .rows)
            l << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                          r[5].toString());
        return l.join(u'\n') + QStringLiteral("\ncaixa ") + QString::number(count("pdv1"));
    }

    // Due dates counted from today can be written out in the tests: 30 days from here is 31 March
    // 2024.
    ClockOverride hoje_{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
    ComputerNameOverride computador_{QStringLiteral("CAIXA01")};
    int nro_ = 1;
};

} // namespace qvtest
