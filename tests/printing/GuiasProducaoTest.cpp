// Production guides of tab batches, sales and orders: one guide per mapped
// production printer, printed by ImprimeGuiasProducao on the capture spooler,
// on both engines.
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/Database.h"
#include "core/LookupScreens.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "printing/GuiasProducao.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "tests/printing/PrintingFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds production guides as data first and prints them in a second step, so tests can look at
// the lines and at the jobs separately. The seeded tab 42 has one item for printer 1, which
// impressoes maps to a local printer, and one for printer 2, which has no mapping. That pair runs
// through most tests: both get a guide, but only the mapped one reaches the spooler.
class ProductionGuides : public qvtest::ProgramSchemaEngines, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return;
        abrir(dbs_);
        InstalarImpressoraGuias();
        // Notices about guides are collected apart from avisos_, so a test can tell which of the
        // two channels spoke.
        LookupScreens::InstalarAviso([this](const QString& t) { avisosGuias_ << t; });
        TerminalImpressao::InstalarFonte([] { return EstadoTerminalImpressao{false, 2, "ANA"}; });
        // Printer 1 is the kitchen here; printer 2 belongs to another workstation.
        dm().dblocal.Exec(QStringLiteral("insert into impressoes (codigo, descricao, nome_da_impressora_local, "
                                         "tiipo_de_impressora) values (1, 'COZINHA', 'cozinha', 4)"));
        exec("insert into usuarios (codigo, nome) values (4, 'JOAO')");
        exec("insert into produtos (codigo, descricao) values (3, 'X-SALADA')");
        exec("insert into produtos (codigo, descricao) values (8, 'CHOPP')");
        // id3 is the table number printed on the guide. The tab's own time, 20:00, differs from
        // the item's 20:15 so that the two can't be confused.
        exec("insert into pre (numero, id1, id2, id3, data, hora, codigo, tipo_movimento) values "
             "(42, '5200000000421', '42', '7', '2026-03-05', '20:00:00', 1, 2)");
        item(1, false, "'2026-03-05 20:15:00'", 4);
        item(2, false, "null", 0);
    }
    void TearDown() override
    {
        // The notice handler captures this fixture, so the hooks are cleared before the fixture
        // goes.
        LookupScreens::InstalarImpressoraLinhas({});
        LookupScreens::InstalarAviso({});
        TerminalImpressao::InstalarFonte({});
        if (dbs_)
            fechar();
        ProgramSchemaEngines::TearDown();
    }
    void exec(const char* sql) { banco().Exec(QString::fromUtf8(sql)); }
    void exec(const QString& sql) { banco().Exec(sql); }
    // An item of batch 2 of tab 42 on `impressora` (NULL when negative).
    void item(int impressora, bool impresso, const char* quando, int vendedor, int pedido = 2)
    {
        // quando goes into the statement as SQL, so a time must bring its own quotes while null
        // comes without them. A negative printer is stored as NULL.
        exec(QStringLiteral("insert into pre1 (numero, codigo, descricao, qtde, pedido_numero, tipo_movimento, "
                            "impressora, impresso, data_hora_pedido, vendedor, item_no_movimento) values (42, 3, "
                            "'X-SALADA', 1, %1, 2, %2, %3, %4, %5, 21)")
                 .arg(pedido)
                 .arg(impressora < 0 ? QStringLiteral("null") : QString::number(impressora))
                 .arg(impresso ? "true" : "false")
                 .arg(QString::fromLatin1(quando))
                 .arg(vendedor));
    }
    // Starts from an empty list on each call, so the result shows just the current state of batch
    // 2.
    TLista_Guia_Producao comanda()
    {
        TLista_Guia_Producao l;
        ImprimirGuiaProducaoComanda("42", "2", l);
        return l;
    }
    // Joins the lines of all guides, for checks that a text appears in none of them.
    static QStringList todas(const TLista_Guia_Producao& l)
    {
        QStringList out;
        for (const TGuia_Producao& g : l)
            out << g.linhas;
        return out;
    }
    QStringList avisosGuias_;
};

TEST_P(ProductionGuides, TabBatchGoesToTheMappedPrinterOnly)
{
    // The document name starts with the computer name, so it is fixed for the test.
    const ComputerNameOverride host(QStringLiteral("CX01"));
    const TLista_Guia_Producao l = comanda();
    // The unmapped printer still gets an entry in the list, but one without lines.
    ASSERT_EQ(l.size(), 2);
    const TGuia_Producao& g = l[0];
    // The tab takes seven digits and the batch three: 42 and 2 give 0000042002.
    EXPECT_EQ(g.documento_nome, "CX01-PED-0000042002-001");
    EXPECT_EQ(g.impressora, "cozinha");
    EXPECT_TRUE(l[1].linhas.isEmpty()); // printer 2 is not mapped here
    EXPECT_TRUE(g.linhas.contains("Ordem geral:42"));
    EXPECT_TRUE(g.linhas.contains("PEDIDO Nr..:2"));
    EXPECT_TRUE(g.linhas.contains("Mesa Nr....:7"));
    // This is the time stored with the item, not the 20:00 of the tab.
    EXPECT_TRUE(g.linhas.contains("Data/Hora :05/03/2026 20:15:00"));
    EXPECT_TRUE(g.linhas.contains("Garcom....:4 JOAO"));
    EXPECT_TRUE(g.linhas.contains("<e> 1,000 x X-SALADA            </e>"));
    ASSERT_GE(g.linhas.size(), 2);
    // Beep and then cut close the guide, in this order.
    EXPECT_EQ(g.linhas[g.linhas.size() - 2], " " + TagBeep());
    EXPECT_EQ(g.linhas.last(), TagGuilhotina());

    ImprimeGuiasProducao(l);
    // Two guides give one job: the one without lines is skipped. That raises no notice for the
    // user and leaves only the log entry checked below.
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_EQ(trabalhos().front().impressora, "cozinha");
    EXPECT_TRUE(ultimo().contains("Ordem geral:42"));
    EXPECT_TRUE(avisosGuias_.isEmpty());
    QFile log(DailyLog::fileFor(Clock::today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is read as raw bytes, and the accented letters are single Latin-1 bytes there, hence
    // the escapes.
    EXPECT_TRUE(log.readAll().contains("Impressora de produ\xe7\xe3o 2 sem impressora local"));
}

TEST_P(ProductionGuides, WhichItemsOfTheBatchPrint)
{
    exec("delete from pre1");
    EXPECT_TRUE(comanda().isEmpty()); // no items
    // Rows are only added from here on, so each later check also covers the rows before it.
    item(1, true, "null", 0);
    EXPECT_TRUE(comanda().isEmpty()); // all printed
    // Printer 0, no printer and another batch are three separate reasons to be left out, checked
    // together.
    item(0, false, "null", 0);
    item(-1, false, "null", 0);
    item(1, false, "null", 0, 3); // another batch
    EXPECT_TRUE(comanda().isEmpty()); // printer 0 or none never has a guide
    // impresso is not given, so it stays NULL, and the item must count as not yet printed. The
    // guide then holds this item alone, without the printed one on the same printer.
    exec("insert into pre1 (numero, codigo, descricao, qtde, pedido_numero, tipo_movimento, impressora, vendedor) "
         "values (42, 8, 'CHOPP', 2, 2, 2, 1, 0)"); // impresso NULL
    const TLista_Guia_Producao l = comanda();
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].linhas.contains("<e> 2,000 x CHOPP               </e>"));
    EXPECT_FALSE(todas(l).join('\n').contains("X-SALADA"));
}

TEST_P(ProductionGuides, WithoutWaiterOrOrderTime)
{
    exec("delete from pre1");
    item(1, false, "null", 0);
    // With no order time on the item the guide takes the current time, fixed here to a value that
    // differs from the tab's 20:00.
    const ClockOverride agora(QDateTime(QDate(2026, 3, 5), QTime(21, 7, 9)));
    // Seller 0 means no waiter, and the whole line is left out.
    const QStringList l = comanda()[0].linhas;
    EXPECT_TRUE(l.contains("Data/Hora :05/03/2026 21:07:09"));
    EXPECT_FALSE(l.join('\n').contains("Garcom"));
}

// Adds sale 57 to the tab data, with one item for the mapped printer and one for the unmapped one.
// Item 571 also has a complement and ticket 88, so its guide covers the optional lines.
class SaleGuides : public ProductionGuides {
protected:
    void SetUp() override
    {
        ProductionGuides::SetUp();
        // The return inside the base set-up ends only that function, so the check has to be
        // repeated before using the database.
        if (!dbs_)
            return;
        // Sale type 3 is what makes the guide show the home delivery text.
        exec("insert into cupom (numero, data, hora, codigo, tipo_de_venda, nfce_numero) values (57, '2026-03-05', "
             "'20:30:00', 1, 3, 1234)");
        exec("insert into cupom1 (item, numero, codigo, qtde, impressora) values (571, 57, 3, 1, 1)");
        exec("insert into cupom1 (item, numero, codigo, qtde, impressora) values (572, 57, 8, 2, 2)");
        exec("insert into cupom3 (numero, item, descricao, valor) values (57, 571, 'SEM CEBOLA', 0)");
        exec("insert into cupom10 (numero, item, impressora, numero_ticket) values (57, 571, 1, 88)");
    }
};

TEST_P(SaleGuides, OneGuidePrintedAndTicketOnlyWhenSectorised)
{
    const ComputerNameOverride host(QStringLiteral("CX01"));
    TLista_Guia_Producao l;
    ImprimirGuiaProducaoVenda("57", l);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].documento_nome, "CX01-CUPOM-0000057-001");
    // The guide carries the ticket number in its own field even while the ticket line is not
    // printed.
    EXPECT_EQ(l[0].ticket_numero, "88");
    const QStringList g = l[0].linhas;
    EXPECT_TRUE(g.contains("Cupom Nr...:57 Dt/Hr.:05/03/2026 20:30:00"));
    EXPECT_TRUE(g.contains("Operador...:2 ANA"));
    EXPECT_TRUE(g.contains("NFCe Nr....:1234"));
    EXPECT_TRUE(g.contains("<n>   * - SEM CEBOLA</n>"));
    EXPECT_TRUE(g.join('\n').contains("ENTREGA A DOMIC"));
    EXPECT_FALSE(g.join('\n').contains("Ticket Ret.:"));
    ImprimeGuiasProducao(l);
    EXPECT_EQ(trabalhos().size(), 1u);

    // The setting changes the lines only for guides built afterwards, so the sale is built again
    // into a fresh list.
    path("TICKET_Tipo_Emissao", 1);
    TLista_Guia_Producao s;
    ImprimirGuiaProducaoVenda("57", s);
    EXPECT_TRUE(s[0].linhas.contains("Ticket Ret.:<e>88</e>"));
}

TEST_P(SaleGuides, FailingPrinterIsNamedOnceAndTheOtherGuidePrints)
{
    // Now printer 2 has a mapping, but to a printer the spooler doesn't have. The guide has lines
    // this time and fails on sending, unlike the unmapped case.
    dm().dblocal.Exec(QStringLiteral("insert into impressoes (codigo, descricao, nome_da_impressora_local, "
                                     "tiipo_de_impressora) values (2, 'BAR', 'bar-sumiu', 4)"));
    TLista_Guia_Producao l;
    ImprimirGuiaProducaoVenda("57", l);
    ImprimeGuiasProducao(l);
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_EQ(trabalhos().front().impressora, "cozinha");
    // The failed printer is named in one notice after the run, and the good guide is printed all
    // the same.
    EXPECT_EQ(avisosGuias_, QStringList{"Guias de produção não impressas em: bar-sumiu"});
    EXPECT_TRUE(avisos_.isEmpty()); // no second notice per printer
    QFile log(DailyLog::fileFor(Clock::today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("bar-sumiu"));
}

TEST_P(SaleGuides, OrderGuideNamesTheOrder)
{
    exec("insert into pre (numero, id1, data, hora, codigo, tipo_movimento, data_entrega, hora_entrega) values "
         "(60, '5720000000013', '2026-03-05', '10:00:00', 1, 3, '2026-03-06', '12:00:00')");
    // The item is stored as X, yet the guide shows X-SALADA, so the name comes from the product
    // and not from the order item.
    exec("insert into pre1 (numero, codigo, descricao, qtde, impressora) values (60, 3, 'X', 3, 1)");
    TLista_Guia_Producao l;
    ImprimirGuiaProducaoPre("60", l);
    ASSERT_EQ(l.size(), 1);
    const QStringList g = l[0].linhas;
    EXPECT_TRUE(g.contains(CentralizaLinha("PEDIDO", 48)));
    EXPECT_TRUE(g.contains("Pre codigo...:5720000000013"));
    EXPECT_TRUE(g.contains("Dt/Hr entrega:06/03/2026 12:00:00"));
    // The quantity line has no expanded tags here, unlike the one of a tab batch.
    EXPECT_TRUE(g.contains("    3,000 x X-SALADA            "));
    TLista_Guia_Producao vazia;
    // An order that doesn't exist leaves the list empty and raises no error.
    ImprimirGuiaProducaoPre("61", vazia);
    EXPECT_TRUE(vazia.isEmpty());
}

QV_INSTANTIATE_BOTH_ENGINES(ProductionGuides);
QV_INSTANTIATE_BOTH_ENGINES(SaleGuides);

} // namespace
