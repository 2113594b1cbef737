// The client ledger as the account screens read and write it: the row
// amounts, the selection, the totals, the marks per workstation, the debtors,
// the editor's writes and the roll prints, on both engines.
#include "clients/FichaFinanceira.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "tests/clients/FichaFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ProgramSchema.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Both overloads go through the formatter and drop surrounding blanks, so amounts are compared as
// text with two decimals. That lets a plain double from a table of cases stand against a Currency
// without binary noise deciding the result.
QString dinheiro(double v) { return FormataValor(v).trimmed(); }
QString dinheiro(Currency v) { return FormataValor(v).trimmed(); }

// Every test starts from the same three clients and an otherwise test-written ledger. The clients
// differ in their credit limit on purpose: 500, zero and NULL, which the debtors' test tells
// apart.
class Ledger : public qvtest::ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // Without databases from the base set-up there is nothing to seed, and the statements
        // below need an open one.
        if (!dbs_)
            return;
        // The program folder is pointed at the folder of this test's databases before anything is
        // written, so files the code puts under it stay with the test.
        ProgramFolder::set(QString::fromStdString(databases().folder().str()));
        QDir(ProgramFolder::path()).mkpath(QStringLiteral("qvd_log"));
        // The doubled quote is SQL for one apostrophe. The name then travels through the queries
        // and prints as MARIA D'AJUDA.
        banco().Exec(
            "insert into cliente (codigo,nome,limite_de_credito,fone) values (10,'MARIA D''AJUDA',500,'5133')");
        banco().Exec("insert into cliente (codigo,nome,limite_de_credito) values (11,'JOAO',0)");
        banco().Exec("insert into cliente (codigo,nome) values (12,'PEDRO')");
    }
    // One ledger row; its nro.
    int lanca(int codigo, const char* data, const QVariant& tipo, const QVariant& debito, const QVariant& credito,
              const QVariant& desconto, const QVariant& baixado = false, const QDate& vencimento = {},
              const QString& descricao = QStringLiteral("LANCAMENTO"))
    {
        // An empty QVariant is bound as NULL, so a caller chooses between NULL and zero or false
        // by what it passes. The movement is left at its default, NULL, and the document at an
        // empty text.
        return qvtest::LancaFicha(banco(), {codigo, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), tipo,
                                            debito, credito, desconto, baixado, vencimento, descricao});
    }
    static SelecaoFicha tudo(StatusConta status = StatusConta::EmAberto, TipoConta tipo = TipoConta::Tudo)
    {
        // The due dates stay unset, which adds no condition on them, and rows without a due date
        // are then read too. The period is wide enough that a test drops a row by date only by
        // going before 2000 or past 2099.
        SelecaoFicha s;
        s.dti = QDate(2000, 1, 1);
        s.dtf = QDate(2099, 12, 31);
        s.status = status;
        s.tipo = tipo;
        return s;
    }
};

// Pure arithmetic on the three amounts and the type, so it runs once and needs no database.
TEST(LedgerRows, AmountsOfARowInCents)
{
    // In the first case the net takes 10 % of 100 − 20, giving 8 and 72, while the title figure
    // takes 10 % of 100, giving 100 − 10 − 20 = 70. With type 6 the discount itself is on the
    // debit: 10 % of 50 is 5, and 50 − 45 − 5 = 0.
    const struct {
        QVariant debito, credito, desconto;
        double vldesconto, vldebito, titulo;
        int tipo = 0;
    } casos[] = {
        // The percentage applies to debit − credit; a title to the debit alone.
        {100.0, 20.0, 10.0, 8, 72, 70},
        {100.0, 20.0, QVariant(), 0, 80, 80},
        {QVariant(), 15.0, QVariant(), 0, -15, -15},
        // Sub-cent discounts are rounded to cents once, and the net is the rest.
        {10.01, 0.0, 5.0, 0.50, 9.51, 9.51},
        {7.0645, 0.0, 3.333, 0.24, 6.82, 6.82},
        // A receivable title, open and then settled with its 10 % off: 45,00
        // paid leaves nothing owing.
        {50.0, 0.0, 10.0, 5, 45, 45, 6},
        {50.0, 45.0, 10.0, 5, 0, 0, 6},
    };
    for (const auto& c : casos) {
        // For 7,0645 at 3,333 % the discount is 0,2354…, shown as 0,24. The debit counts as 7,06,
        // so the net is 7,06 − 0,24 = 6,82 and the sum check below holds to the cent.
        const ValoresFicha v = ValoresDaFicha(c.debito, c.credito, c.desconto, c.tipo);
        SCOPED_TRACE(c.debito.toString().toStdString() + " " + c.desconto.toString().toStdString());
        EXPECT_EQ(dinheiro(v.vldesconto), dinheiro(c.vldesconto));
        EXPECT_EQ(dinheiro(v.vldebito), dinheiro(c.vldebito));
        EXPECT_EQ(dinheiro(v.titulo), dinheiro(c.titulo));
        // What a row shows adds up: discount + net = debit − credit.
        EXPECT_EQ(dinheiro(v.vldesconto + v.vldebito), dinheiro(v.debito - v.credito));
    }
    // A row whose type was never set answers 0 as its number but INDEFINIDO as its description,
    // the same text that the unlisted number 9 gets.
    LancamentoFicha l;
    EXPECT_EQ(l.tipo(), 0);
    EXPECT_EQ(l.desc_tipo(), "INDEFINIDO");
    l.tipo_lancamento = 9;
    EXPECT_EQ(l.desc_tipo(), "INDEFINIDO");
    l.tipo_lancamento = 6;
    EXPECT_EQ(l.desc_tipo(), "Título a Receber");
}

// The rows are inserted out of date order, so the expected lists show that the reading sorts by
// entry date and not by nro: the settled row of 1 March comes before the open one of 2 March.
TEST_P(Ledger, TheSelectionReadsTheClientsRowsInOrder)
{
    const int emAberto = lanca(10, "2024-03-02", 0, 50.0, 0.0, QVariant(), QVariant()); // baixado NULL: open
    const int quitado = lanca(10, "2024-03-01", 0, 30.0, 0.0, QVariant(), true);
    const int titulo = lanca(10, "2024-03-03", 6, 40.0, 0.0, QVariant(), false, QDate(2024, 4, 10));
    lanca(10, "1999-12-31", 0, 1.0, 0.0, QVariant()); // before the period
    lanca(11, "2024-03-02", 0, 9.0, 0.0, QVariant()); // another client
    // Reduces a reading to its row numbers, so one comparison checks both which rows came and
    // their order.
    auto nros = [&](const SelecaoFicha& s) {
        std::vector<int> n;
        for (const LancamentoFicha& l : LerLancamentos(10, s))
            n.push_back(l.nro);
        return n;
    };
    EXPECT_EQ(nros(tudo()), (std::vector<int>{emAberto, titulo}));
    EXPECT_EQ(nros(tudo(StatusConta::Quitado)), std::vector<int>{quitado});
    // Convenio is every type but 6 and Titulos is type 6 alone, so together the two lists cover
    // what the period holds for this client.
    EXPECT_EQ(nros(tudo(StatusConta::Tudo, TipoConta::Convenio)), (std::vector<int>{quitado, emAberto}));
    EXPECT_EQ(nros(tudo(StatusConta::Tudo, TipoConta::Titulos)), std::vector<int>{titulo});
    SelecaoFicha s = tudo(StatusConta::Tudo);
    // A due date range also drops the rows that have no due date, which leaves the title of 10
    // April.
    s.dtivenc = QDate(2024, 4, 1);
    s.dtfvenc = QDate(2024, 4, 30);
    EXPECT_EQ(nros(s), std::vector<int>{titulo});
    // The values are bound and not written into the text, and a status or type of Tudo adds no
    // condition. The order of the parts matters because the bound values follow the placeholders.
    EXPECT_EQ(CondicaoDaSelecao(s).texto, "data>=? and data<=? and vencimento>=? and vencimento<=?");
    s.status = StatusConta::EmAberto;
    s.tipo = TipoConta::Convenio;
    EXPECT_EQ(CondicaoDaSelecao(s).texto, "data>=? and data<=? and vencimento>=? and vencimento<=? and "
                                          "baixado<>true and tipo_lancamento<>6");
}

TEST_P(Ledger, TotalsByEntryType)
{
    // One row of each type 0 to 8, with amounts that tell them apart.
    lanca(10, "2024-03-01", 0, 100.0, 0.0, 10.0);
    lanca(10, "2024-03-01", 1, 7.0, 0.0, QVariant());
    // A credit alone makes debit − credit negative: 10 % of −20 is −2. The row therefore nets to
    // −18 and lowers the discount total by 2.
    lanca(10, "2024-03-01", 2, 0.0, 20.0, 10.0);
    lanca(10, "2024-03-01", 3, 0.0, 10.0, QVariant());
    lanca(10, "2024-03-01", 4, 0.0, 30.0, QVariant());
    lanca(10, "2024-03-01", 5, 5.0, 0.0, QVariant());
    // The title's 10 % is taken on its debit of 100, which leaves 100 − 10 − 20 = 70. Taken on
    // debit − credit it would leave 72.
    lanca(10, "2024-03-01", 6, 100.0, 20.0, 10.0);
    lanca(10, "2024-03-01", 7, 0.0, 3.0, QVariant());
    lanca(10, "2024-03-01", 8, 0.0, 4.0, QVariant());
    const TotaisFicha t = SomaFicha(LerLancamentos(10, tudo()));
    EXPECT_EQ(dinheiro(t.total), "100,00");
    EXPECT_EQ(dinheiro(t.estornos), "7,00");
    // Credit less its discount (−2,00).
    EXPECT_EQ(dinheiro(t.devolucoes), "22,00");
    EXPECT_EQ(dinheiro(t.abatimentos), "30,00");
    EXPECT_EQ(dinheiro(t.ajustes), "5,00");
    EXPECT_EQ(dinheiro(t.cr), "70,00");
    EXPECT_EQ(dinheiro(t.pgtovenda), "4,00");
    EXPECT_EQ(dinheiro(t.desconto), "18,00"); // 10 − 2 + 10 (the title's on its debit)
    // 90 + 7 − 18 − 10 − 30 + 5 + 70 − 3 − 4: the type-3 credit and the
    // type-7 row count only here; the title counts what "Títulos a receber"
    // shows of it.
    EXPECT_EQ(dinheiro(t.liquido), "107,00");
    // The fixture writes a quantity of 1 on each row, so nine rows add up to 9.
    EXPECT_EQ(dinheiro(t.qtde), "9,00");
}

// A title of 50,00 settled with 10 % off (45,00 paid) beside an open sale
// of 30,00: the client owes 30,00 under "Em aberto" and under "Tudo".
TEST_P(Ledger, ATitleSettledWithADiscountLeavesNothingOwingInEveryList)
{
    lanca(10, "2024-03-02", 0, 30.0, 0.0, QVariant());
    lanca(10, "2024-03-03", 6, 50.0, 45.0, 10.0, true, QDate(2024, 4, 10));
    // The open list reads just the sale. The full list also reads the title, which must add 50 − 5
    // − 45 = 0; a discount taken on the remaining 5 would add 4,50 instead.
    for (const StatusConta status : {StatusConta::EmAberto, StatusConta::Tudo}) {
        const TotaisFicha t = SomaFicha(LerLancamentos(10, tudo(status)));
        EXPECT_EQ(dinheiro(t.liquido), dinheiro(30)) << static_cast<int>(status);
    }
    EXPECT_EQ(dinheiro(SomaFicha(LerLancamentos(10, tudo(StatusConta::Tudo))).desconto), dinheiro(5));
}

TEST_P(Ledger, MarksBelongToTheirWorkstation)
{
    const int a = lanca(10, "2024-03-01", 0, 10.0, 0.0, QVariant());
    const int b = lanca(10, "2024-03-01", 0, 20.0, 0.0, QVariant());
    {
        // The other workstation's name holds just inside this block, so the mark on the first row
        // is stored under CAIXA02 before the test goes on as CAIXA01.
        ComputerNameOverride outro(QStringLiteral("CAIXA02"));
        MarcarLancamento(a, true);
    }
    ComputerNameOverride aqui(QStringLiteral("CAIXA01"));
    EXPECT_EQ(dinheiro(SomaFicha(LerLancamentos(10, tudo())).marcado), "0,00");
    // Marks every row of the list it is given, so the first row is now marked by both workstations
    // and its two marks must stay apart.
    MarcarLancamentos(LerLancamentos(10, tudo()));
    std::vector<LancamentoFicha> l = LerLancamentos(10, tudo());
    EXPECT_TRUE(l[0].marcado && l[1].marcado);
    EXPECT_EQ(dinheiro(SomaFicha(l).marcado), "30,00");
    MarcarLancamento(b, false);
    EXPECT_EQ(dinheiro(SomaFicha(LerLancamentos(10, tudo())).marcado), "10,00");
    // Clearing takes this workstation's marks only.
    LimparMarcas();
    // Of the marks on the first row, the one made as CAIXA02 is left. The count of 1 comes first
    // so that the unfiltered name query below can mean just that row.
    EXPECT_EQ(banco().SelectValue("select count(*) from ficha1").toInt(), 1);
    EXPECT_EQ(banco().SelectValue("select nome_terminal from ficha1").toString(), "CAIXA02");
}

TEST_P(Ledger, DebtorsAndTheSumsPerDueDate)
{
    // 300 − 100 = 200, less 10 % is 180. Against the limit of 500 that leaves 320 available.
    lanca(10, "2024-03-01", 0, 300.0, 100.0, 10.0, false, QDate(2024, 4, 10));
    lanca(10, "2024-03-01", 0, 50.0, 0.0, QVariant(), true); // settled: not owed
    lanca(11, "2024-03-01", 0, 40.0, 0.0, QVariant());
    lanca(11, "2024-03-02", 4, 0.0, 40.0, QVariant(), QVariant()); // nets to 0, still listed
    lanca(12, "2024-03-02", 6, 25.0, 0.0, QVariant(), false, QDate(2024, 3, 20));
    const std::vector<Devedor> d = ClientesDevedores();
    // The checks by index below rely on the clients coming in order of code; by name, JOAO would
    // be first.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].codigo, 10);
    EXPECT_EQ(d[0].nome, "MARIA D'AJUDA");
    EXPECT_EQ(d[0].fone, "5133");
    EXPECT_EQ(dinheiro(d[0].debito), "300,00");
    EXPECT_EQ(dinheiro(d[0].credito), "100,00");
    EXPECT_EQ(dinheiro(d[0].desconto), "20,00");
    EXPECT_EQ(dinheiro(d[0].liquido), "180,00");
    EXPECT_EQ(dinheiro(d[0].saldo_disponivel), "320,00");
    EXPECT_EQ(dinheiro(d[1].liquido), "0,00");
    EXPECT_EQ(dinheiro(d[1].saldo_disponivel), "0,00"); // limit 0
    // PEDRO owes 25,00 and has no limit: the available balance is shown as zero, not as −25,00.
    EXPECT_EQ(dinheiro(d[2].saldo_disponivel), "0,00"); // no limit
    EXPECT_EQ(dinheiro(TotalDevedores(d)), "205,00");

    // Added after the debtors were read, so the figures above do not include them. One row shares
    // no date with the others of this client and one has no due date, which makes three groups.
    lanca(10, "2024-03-05", 0, 10.0, 0.0, QVariant(), false, QDate(2024, 3, 20));
    lanca(10, "2024-03-06", 0, 5.0, 0.0, QVariant());
    const std::vector<VencimentoFicha> r = ResumoPorVencimento(LerLancamentos(10, tudo()));
    ASSERT_EQ(r.size(), 3u);
    // The rows without a due date form one group of their own and come before the dated ones,
    // which follow in date order.
    EXPECT_FALSE(r[0].vencimento.isValid());
    EXPECT_EQ(r[1].vencimento, QDate(2024, 3, 20));
    EXPECT_EQ(r[2].vencimento, QDate(2024, 4, 10));
    EXPECT_EQ(dinheiro(r[2].desconto), "20,00");
    EXPECT_EQ(dinheiro(r[2].total), "180,00");
}

TEST_P(Ledger, TheEditorsRowsKeepTheirTextsAndDueDates)
{
    // The counter is set by hand so that the number returned below, 42, can be seen to be the next
    // movement and not the row's nro.
    banco().Exec("update sistema set movimento=41");
    EdicaoLancamento e;
    e.data = QDate(2024, 3, 1);
    // Both kinds of quote go into the texts, which must come back unchanged after the insert.
    e.descricao = QStringLiteral("CHEQUE D'OURO \"7\"");
    e.documento = QStringLiteral("D'7");
    e.idconvenio = QStringLiteral("ID'1");
    e.debito = 12.5;
    e.desconto = 12.5;
    e.tipo = 1;
    EXPECT_EQ(IncluirLancamento(10, e), 42);
    const RowSet novo = banco().Select("select descricao,documento,idconvenio,vencimento,baixado,movimento,desconto,"
                                       "tipo_lancamento,nro from ficha");
    ASSERT_EQ(novo.rows.size(), 1u);
    const Row& r = novo.rows[0];
    EXPECT_EQ(r[0].toString(), "CHEQUE D'OURO \"7\"");
    EXPECT_EQ(r[1].toString(), "D'7");
    EXPECT_EQ(r[2].toString(), "ID'1");
    EXPECT_TRUE(r[3].isNull());
    EXPECT_TRUE(r[4].isNull());
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 12.5);
    EXPECT_EQ(r[7].toInt(), 1);
    // Written without `baixado`, it is open.
    EXPECT_EQ(LerLancamentos(10, tudo()).size(), 1u);

    e.descricao = QStringLiteral("ALTERADO");
    // The second argument is the movement written on the row, here −1. The due date is still unset
    // in the editor's data and must be stored as NULL by the update as well.
    AlterarLancamento(r[8].toInt(), -1, e);
    EXPECT_DOUBLE_EQ(banco().SelectValue("select movimento from ficha").toDouble(), -1);
    EXPECT_TRUE(banco().SelectValue("select vencimento from ficha").isNull());
}

TEST_P(Ledger, ARefusedWriteLeavesNothing)
{
    // The failure is raised inside the database, at the insert itself. PostgreSQL needs a function
    // for the trigger to run, while SQLite takes the statement in the trigger's body.
    if (isPostgres()) {
        banco().Exec("create function falha() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
                     "language plpgsql");
        banco().Exec("create trigger falha_i before insert on ficha for each row execute function falha()");
    } else {
        banco().Exec("create trigger falha_i before insert on ficha begin select raise(abort, 'falha injetada'); end");
    }
    EdicaoLancamento e;
    e.data = QDate(2024, 3, 1);
    try {
        IncluirLancamento(10, e);
        FAIL() << "the insert should fail";
    } catch (const std::exception& erro) {
        // Searched for and not compared whole, because each engine puts its own words around the
        // trigger's message.
        EXPECT_NE(QString::fromUtf8(erro.what()).indexOf(QStringLiteral("falha injetada")), -1) << erro.what();
    }
    // The failed write must have closed its own transaction; with one left open, PostgreSQL would
    // refuse the count below.
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_EQ(banco().SelectValue("select count(*) from ficha").toInt(), 0);
}

TEST_P(Ledger, RollPrintsEqualTheirGoldenTexts)
{
    lanca(10, "2024-03-01", 0, 300.0, 100.0, 10.0);
    lanca(10, "2024-03-02", 8, 0.0, 12.34, QVariant(), false, QDate(), QStringLiteral("PAGAMENTO PARCIAL DA VENDA"));
    // A seven-digit amount, with the over-long name set below, tests how the columns cope with
    // texts wider than usual.
    lanca(11, "2024-03-02", 0, 1234567.89, 0.0, QVariant(), false, QDate(), QStringLiteral("NOME"));
    banco().Exec("update cliente set nome='UM NOME DE CLIENTE BEM MAIS COMPRIDO QUE A COLUNA LARGA' where codigo=11");
    // The print date is passed in and fixed, so the texts are the same on each run and on both
    // engines.
    const QDateTime emissao(QDate(2024, 3, 15), QTime(9, 30, 5));
    const std::vector<Devedor> d = ClientesDevedores();
    qvtest::ExpectGolden("tests/clients/golden/devedores_cupom.txt",
                         (LinhasDevedoresCupom(d, emissao, 48).join(u'\n') + u'\n').toStdString());
    qvtest::ExpectGolden("tests/clients/golden/devedores_largo.txt",
                         (LinhasDevedoresLargo(d, emissao).join(u'\n') + u'\n').toStdString());

    const std::vector<LancamentoFicha> l = LerLancamentos(10, tudo());
    CabecalhoResumoConvenio c;
    c.dti = QStringLiteral("01/01/2000");
    c.dtf = QStringLiteral("31/12/2099");
    c.codigo = QStringLiteral("10");
    c.nome = QStringLiteral("MARIA D'AJUDA");
    c.emissao = emissao;
    // The limit is given for both prints, but the flag comLimite is turned on just for the second,
    // so the two golden texts show what the flag changes.
    c.limite = Currency::fromInt(500);
    qvtest::ExpectGolden("tests/clients/golden/resumo_convenio.txt",
                         (LinhasResumoConvenio(c, l, SomaFicha(l)).join(u'\n') + u'\n').toStdString());
    c.comLimite = true;
    qvtest::ExpectGolden("tests/clients/golden/resumo_convenio_limite.txt",
                         (LinhasResumoConvenio(c, l, SomaFicha(l)).join(u'\n') + u'\n').toStdString());
}

// The parameterised tests run through this line, once on each engine; without it they have no
// engine to run on.
QV_INSTANTIATE_BOTH_ENGINES(Ledger);

} // namespace
