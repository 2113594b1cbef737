// The period reports without their tabs, on both engines: the sales of a
// range of dates with their totals, cancellations, forms, shifts and sale
// types; the products sold with their groups, sellers, shifts and packages;
// the cash lines by payment form; the expenses; and the shift's deliveries.
#include "cash/DespesasPeriodo.h"
#include "cash/EntregasTurno.h"
#include "cash/FigurasTurno.h"
#include "cash/FormasPeriodo.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/ReceitasPeriodo.h"
#include "core/NumberText.h"
#include "core/TableVersion.h"
#include "tests/cash/PeriodoFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qvtest::PeriodoEngines;

// July 2024 is the window for most cases. Rows that must stay out are dated 2024-08-01, one day
// past the end, so an off-by-one in the upper bound shows up as 999 or 99 too much.
const QDate kInicio(2024, 7, 1);
const QDate kFim(2024, 7, 31);

// banco() is the database the sales, cash lines and expenses are read from; dblocal() holds the
// work tables the product report fills, such as movprod1.
class Periodo : public PeriodoEngines {
protected:
    // Runs the condition from CondicaoReceitas on its own against cupom, so that a wrong filter is
    // told apart from a wrong sum in ProcessarReceitas. The ordering makes the result comparable
    // with a plain vector.
    std::vector<int> listadas(const FiltroReceitas& f)
    {
        const CondicaoSql c = CondicaoReceitas(f);
        std::vector<int> n;
        for (const Row& r :
             banco()
                 .Select(QStringLiteral("select numero from cupom where ") + c.sql + " order by numero", c.parametros())
                 .rows)
            n.push_back(r.at(0).toInt());
        return n;
    }
    // The dates are overwritten in the copy, so a caller's inicio and fim have no effect here.
    // Each call also refills movprod1, so figures read from it belong to the latest call only.
    ProdutosPeriodo produtos(FiltroProdutos f = {})
    {
        f.inicio = kInicio;
        f.fim = kFim;
        return ProcessarProdutos(banco(), dblocal(), f);
    }
    // A column name cannot be a bound parameter, so it is put into the statement text; pass
    // literals only. The product code is bound. A missing row reads as 0, which means an expected
    // 0 would not prove that the row exists.
    double movprod1(const char* coluna, int codigo)
    {
        return dblocal()
            .SelectValue(QStringLiteral("select %1 from movprod1 where codigo=?").arg(QLatin1String(coluna)), {codigo})
            .toDouble();
    }
};

TEST_P(Periodo, SalesOfThePeriodByTypeAndClient)
{
    // One filter with all it should give: the sale numbers in ascending order, the net total, the
    // cancelled sales counted apart from it, and the total per sale type.
    struct Caso {
        const char* nome;
        TipoMovimento tipo;
        std::optional<int> cliente;
        std::vector<int> vendas;
        double liquido;
        int cancelados;
        double cancelamentos;
        std::map<int, double> tipos;
    };
    // The rows check each other: 150 + 30 + 151,25 + 12 = 343,25 over the types, and the
    // cancellations of tele (45) and local (20) make the 65 of the first row. A change in the
    // fixture's sales has to be carried through all of them.
    const Caso casos[] = {
        {"tudo",
         TipoMovimento::Tudo,
         {},
         {901, 1001, 1002, 1003, 2001, 2002, 2005},
         343.25,
         2,
         65,
         {{0, 150}, {2, 30}, {3, 151.25}, {4, 12}}},
        {"tele: type 2 only", TipoMovimento::Tele, {}, {2001}, 30, 1, 45, {{2, 30}}},
        {"local", TipoMovimento::Local, {}, {901, 1001, 1003}, 150, 1, 20, {{0, 150}}},
        {"client", TipoMovimento::Tudo, 20, {2001}, 30, 1, 45, {{2, 30}}},
        {"client of no local sale", TipoMovimento::Local, 20, {}, 0, 0, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FiltroReceitas f{kInicio, kFim, c.tipo, c.cliente};
        EXPECT_EQ(listadas(f), c.vendas);
        const ReceitasPeriodo r = ProcessarReceitas(banco(), f);
        // Cancelled sales are not in c.vendas, so this also shows that they are not counted as
        // sales.
        EXPECT_EQ(r.qtde_vendas, static_cast<int>(c.vendas.size()));
        EXPECT_EQ(r.totais.total, Moeda(c.liquido));
        EXPECT_EQ(r.qtde_cancelamentos, c.cancelados);
        EXPECT_EQ(r.cancelamentos, Moeda(c.cancelamentos));
        std::map<int, double> tipos;
        // The same sales are split twice, by type and by shift. Both splits must come back to the
        // net total, which catches a sale dropped from or doubled in either one.
        Currency porTipo, porTurno;
        for (const TipoVendaReceitas& t : r.tipos) {
            tipos[t.tipo] = t.total.toDouble();
            porTipo += t.total;
        }
        for (const TurnoPeriodo& t : r.turnos)
            porTurno += t.valor;
        EXPECT_EQ(tipos, c.tipos);
        // Compared as formatted text, so the sums have to agree in the digits a reader sees and
        // not in finer decimals.
        EXPECT_EQ(FormataValor(porTipo), FormataValor(c.liquido));
        EXPECT_EQ(FormataValor(porTurno), FormataValor(c.liquido));
    }
}

TEST_P(Periodo, FormsComeFromThePaymentRowsAndShiftlessSalesShareShiftZero)
{
    const ReceitasPeriodo r = ProcessarReceitas(banco(), {kInicio, kFim, TipoMovimento::Tudo, {}});
    QStringList formas;
    for (const FormaReceitas& f : r.formas)
        formas << f.forma + u'=' + FormataValor(f.total).trimmed();
    // These add up to 342,00 while the same period sold 343,25. Payment rows and sales are
    // separate sources, so the forms must not be expected to reconcile with the net total.
    EXPECT_EQ(formas, (QStringList{"CARTAO DEBITO=12,50", "DINHEIRO=149,50", "PIX=180,00"}));

    QStringList turnos;
    for (const TurnoPeriodo& t : r.turnos)
        turnos << QStringLiteral("%1 %2 %3 %4")
                      .arg(t.turno)
                      .arg(t.terminal, t.data_abertura.toString(Qt::ISODate), FormataValor(t.valor).trimmed());
    // Shift 0 has no terminal and no opening date, hence the three spaces in a row. The four
    // values, 13,25 + 30 + 270 + 30, make the full 343,25, so sales without a shift are not lost.
    EXPECT_EQ(turnos, (QStringList{"0   13,25", "3 CAIXA01_AA 2024-07-05 30,00", "7 CAIXA01_AA 2024-07-10 270,00",
                                   "8 CAIXA02_AB 2024-07-20 30,00"}));
}

TEST_P(Periodo, ProductsOfThePeriodReconcileWithTheSales)
{
    const ProdutosPeriodo p = produtos();
    EXPECT_EQ(p.linhas, 10);
    EXPECT_EQ(FormataValor(p.valor), FormataValor(343.25));
    // Every line must fall in some group: a product whose group is missing would otherwise vanish
    // from this sum while still counting in p.valor.
    Currency grupos;
    for (const GrupoProdutos& g : p.grupos)
        grupos += g.valor;
    EXPECT_EQ(FormataValor(grupos), FormataValor(p.valor));

    // Product 11: the NFC-e, NF-e and quote shares and its lines.
    EXPECT_DOUBLE_EQ(movprod1("qtde", 11), 3 + 1 + 15 + 1.2 + 0.375);
    // Counts something other than units: product 11 has a qtde of 20,575 but a qtde_cupom of 7.
    EXPECT_DOUBLE_EQ(movprod1("qtde_cupom", 11), 7);
    EXPECT_DOUBLE_EQ(movprod1("vl_nfce", 11), 10);
    EXPECT_DOUBLE_EQ(movprod1("vl_nfe", 11), 150);
    // The three quote terms are the first, fourth and fifth of the qtde sum, 4,575 together. The
    // other 1 and 15 are the units behind the NFC-e value of 10 and the NF-e value of 150.
    EXPECT_DOUBLE_EQ(movprod1("qtde_orcamento", 11), 3 + 1.2 + 0.375);
    EXPECT_DOUBLE_EQ(movprod1("estoque", 11), 40);
    EXPECT_EQ(dblocal().SelectValue("select descricao from movprod1 where codigo=12").toString(), "CAFE CX 12");

    // Sellers: the deleted one without commission; 0,125 at 3,333 three
    // times summed whole and put in cents once, as the report's total is.
    std::map<int, std::tuple<QString, double, double>> vendedores;
    for (const VendedorPeriodo& v : p.vendedores)
        vendedores[v.codigo] = {v.nome, v.vendas.toDouble(), v.vl_comissao.toDouble()};
    // The tuple is name, sales, commission. Sales of 30 under a deleted seller stay in the report
    // and keep their code.
    EXPECT_EQ(vendedores[9], std::make_tuple(QString("VENDEDOR EXCLUIDO"), 30.0, 0.0));
    // 110 × 2 % = 2,20; the next seller has 190 × 1,5 % = 2,85.
    EXPECT_EQ(vendedores[3], std::make_tuple(QString("ANA"), 110.0, 2.2));
    EXPECT_EQ(vendedores[4], std::make_tuple(QString("BRUNO & FILHOS"), 190.0, 2.85));
    EXPECT_DOUBLE_EQ(std::get<1>(vendedores[5]), 1.25); // 3 × 0,416625 = 1,249875
    EXPECT_DOUBLE_EQ(std::get<2>(vendedores[5]), 0.038); // 1,25 × 3 % = 0,0375
    // Uses count because operator[] would insert the key it asks about. No seller 0 is made up for
    // lines without a seller.
    EXPECT_EQ(vendedores.count(0), 0u);

    // Shifts: lines without one share shift 0, each line at 3 decimals.
    QStringList turnos;
    for (const TurnoPeriodo& t : p.turnos)
        turnos << QStringLiteral("%1=%2").arg(t.turno).arg(t.valor.toDouble(), 0, 'f', 3);
    // Rounding per line gives 0,416625 → 0,417, three times 1,251, and with the other 12 that is
    // 13,251, where the sales report has 13,25. Adding up these shifts therefore gives 343,251, a
    // thousandth above p.valor at cents. Shift 0 comes last here, but first in the sales report.
    EXPECT_EQ(turnos, (QStringList{"3=30.000", "7=270.000", "8=30.000", "0=13.251"}));
}

// The sums are made where the lines are, each line read once for the
// products with their rows, the sellers and the shifts: one statement for
// those three, one for the sale types, one for the packages; none per
// product, seller, shift or line, however many the period has.
TEST_P(Periodo, TheProductsReportReadsTheLinesOnceForItsSummaries)
{
    // Removes the observer even if the report throws. The lambda holds references to locals of
    // this test, so leaving it installed would let a later test call into a dead stack frame.
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    int perguntas = 0;
    const Database* vendas = &banco();
    // Tells the databases apart by address, so the statements that fill the local work table are
    // not counted.
    SetStatementObserver([&](const Database& db, const QString&) { perguntas += &db == vendas ? 1 : 0; });
    const ProdutosPeriodo p = produtos();
    SetStatementObserver({});
    EXPECT_EQ(p.linhas, 10);
    // With a single seller or product, one query per item could still give a low count; several of
    // each make the limit of three mean something.
    EXPECT_GT(p.vendedores.size(), 3);
    EXPECT_GT(dblocal().SelectValue("select count(*) from movprod1").toInt(), 1);
    EXPECT_EQ(perguntas, 3);
}

TEST_P(Periodo, DrillDownsAndTheSummariesTheyLeaveAlone)
{
    FiltroProdutos f;
    f.grupo = QStringLiteral("LANCHES");
    ProdutosPeriodo p = produtos(f);
    EXPECT_EQ(p.linhas, 2);
    EXPECT_EQ(p.valor, Moeda(110));
    f.grupo = QStringLiteral("BEBIDAS");
    f.vendedor = 4;
    p = produtos(f);
    // The same 190 that seller 4 has without a group filter, so all of that seller's sales are in
    // BEBIDAS.
    EXPECT_EQ(p.valor, Moeda(190));
    ASSERT_EQ(p.vendedores.size(), 1);
    // The sale types ignore product, group and seller.
    EXPECT_EQ(p.tipos.size(), 4);

    struct Caso {
        const char* nome;
        TipoMovimento tipo;
        const char* grupo;
        std::optional<int> produto, vendedor;
        double qtde; // of product 11 in packages; 0: no row
    };
    // The rows show which filters reach the packages: sale type and group do, product and seller
    // do not. Asking for product 10 and seller 3 still returns product 11.
    const Caso casos[] = {
        {"every sale", TipoMovimento::Tudo, "", {}, {}, 2},
        {"product and seller ignored", TipoMovimento::Tudo, "", 10, 3, 2},
        {"tele", TipoMovimento::Tele, "", {}, {}, 2},
        {"local", TipoMovimento::Local, "", {}, {}, 0},
        {"contained product's group", TipoMovimento::Tudo, "BEBIDAS", {}, {}, 2},
        {"another group", TipoMovimento::Tudo, "LANCHES", {}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroProdutos g;
        g.tipo = c.tipo;
        g.grupo = QString::fromLatin1(c.grupo);
        g.produto = c.produto;
        g.vendedor = c.vendedor;
        const ProdutosPeriodo e = produtos(g);
        // The list has to be empty here, so the case ends before embalagens[0] would be read out
        // of range.
        if (c.qtde == 0) {
            EXPECT_TRUE(e.embalagens.isEmpty());
            continue;
        }
        ASSERT_EQ(e.embalagens.size(), 1);
        EXPECT_EQ(e.embalagens[0].codigo, 11);
        EXPECT_EQ(e.embalagens[0].descricao, "CAFE");
        EXPECT_DOUBLE_EQ(e.embalagens[0].qtde, c.qtde);
        EXPECT_EQ(e.embalagens[0].venda, Moeda(30));
    }
}

TEST_P(Periodo, AnEmptyPeriodEmptiesTheWorkTable)
{
    // Fills movprod1 first. Without this call the final count of 0 could come from a table that
    // was never written.
    produtos();
    FiltroProdutos f;
    f.produto = 99;
    const ProdutosPeriodo p = produtos(f);
    EXPECT_EQ(p.linhas, 0);
    EXPECT_EQ(p.valor, Currency());
    EXPECT_TRUE(p.grupos.isEmpty());
    EXPECT_EQ(dblocal().SelectValue("select count(*) from movprod1").toInt(), 0);
}

TEST_P(Periodo, PaymentFormMovementByKindAndOperation)
{
    // The kind is kept as text only because both columns share one array of strings; it is
    // converted when inserted.
    const char* formas[][2] = {{"DINHEIRO", "0"}, {"CARTAO CREDITO", "2"}, {"CARTAO DEBITO", "3"}, {"PIX", "17"}};
    for (const auto& [descricao, kind] : formas)
        banco().Exec("insert into formas (descricao,forma_nfce) values (?,?)", {descricao, QString(kind).toInt()});
    // numero, forma, entrada, saida, tipo, data
    const char* linhas[] = {"8, 'CARTAO CREDITO', 0, 40, 3, '2024-07-12'", "8, 'CARTAO DEBITO', 0, 15, 8, '2024-07-12'",
                            "8, 'DINHEIRO', 999, 0, 0, '2024-08-01'", "8, 'VALE ANTIGO', 5, 0, 0, '2024-07-12'"};
    // Each row is ready SQL text placed straight into the values list, so the order must match the
    // column list.
    for (const char* l : linhas)
        exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, tipo_lancamento, "
                            "data) values (%1)")
                 .arg(QLatin1String(l)));
    // The starting boxes are read from the option lists themselves, so the first case follows any
    // change to their marcada flags.
    QList<int> iniciaisTipos, iniciaisOperacoes, todasOperacoes;
    for (const OpcaoFormas& o : TiposPagamentoFormas())
        if (o.marcada)
            iniciaisTipos << o.codigo;
    for (const OpcaoFormas& o : OperacoesFormas()) {
        todasOperacoes << o.codigo;
        if (o.marcada)
            iniciaisOperacoes << o.codigo;
    }
    struct Caso {
        const char* nome;
        QDate inicio, fim;
        QList<int> tipos, operacoes;
        QStringList esperado; // forma entrada saida
    };
    // Of the rows added above, only the 40 on CARTAO CREDITO shows. The 999 is dated after the
    // period, the 15 is of type 8, and VALE ANTIGO, which was not added to formas, does not
    // appear.
    const QStringList tudo{"CARTAO CREDITO 0,00 40,00", "CARTAO DEBITO 84,50 20,00", "DINHEIRO 287,50 62,50",
                           "PIX 150,00 0,00"};
    const Caso casos[] = {
        {"initial boxes: no card withdrawal, no type 8",
         kInicio,
         kFim,
         iniciaisTipos,
         iniciaisOperacoes,
         {"CARTAO DEBITO 84,50 0,00"}},
        {"nothing checked: every form and operation but type 8", kInicio, kFim, {}, {}, tudo},
        {"every operation checked", kInicio, kFim, {}, todasOperacoes, tudo},
        {"both ends included", QDate(2024, 7, 5), QDate(2024, 7, 5), {}, {}, {"DINHEIRO 80,00 0,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList obtido;
        for (const MovimentoForma& m : ProcessarFormas(banco(), {c.inicio, c.fim, c.tipos, c.operacoes}))
            obtido << m.forma + u' ' + FormataValor(m.entrada).trimmed() + u' ' + FormataValor(m.saida).trimmed();
        EXPECT_EQ(obtido, c.esperado);
    }
}

TEST_P(Periodo, ExpensesByShiftPeriodGroupAndDay)
{
    // numero, data, valor, turno, grupo, movimento
    const char* despesas[] = {"1, '2024-07-05', 12.5, 3, 'LIMPEZA', 41", "2, '2024-07-05', 7.5, 3, null, 42",
                              "3, '2024-07-07', 20, 7, 'LIMPEZA', 43", "4, '2024-08-01', 99, 8, 'OUTROS', 44"};
    for (const char* d : despesas)
        exec(QStringLiteral("insert into despesas (numero, data, valor, turno_numero, grupo, movimento) values (%1)")
                 .arg(QLatin1String(d)));
    const ResumoDespesas turno = DespesasDoTurno(banco(), 3);
    ASSERT_TRUE(turno.total.has_value());
    EXPECT_EQ(*turno.total, Moeda(20));
    ASSERT_EQ(turno.grupos.size(), 2); // the one without a group under an empty group
    // A shift without expenses has no total at all, unlike an empty period, which gives 0 at the
    // end of this test. Callers must check before dereferencing a shift's total.
    EXPECT_FALSE(DespesasDoTurno(banco(), 99).total.has_value());

    // 12,50 + 7,50 + 20 = 40; the 99 of 1 August stays out.
    const ResumoDespesas mes = DespesasDoPeriodo(banco(), kInicio, kFim);
    EXPECT_EQ(*mes.total, Moeda(40));
    QStringList dias;
    for (const DiaDespesas& d : mes.dias)
        dias << d.data.toString(Qt::ISODate) + u' ' + d.dia_da_semana + u' ' + FormataValor(d.total).trimmed();
    EXPECT_EQ(dias, (QStringList{"2024-07-05 Sexta-feira 20,00", "2024-07-07 Domingo 20,00"}));
    EXPECT_EQ(*DespesasDoPeriodo(banco(), QDate(2024, 1, 1), QDate(2024, 1, 31)).total, Moeda(0));
}

TEST_P(Periodo, DeletingAnExpenseOfAClosedShiftTakesOnlyItsCashLine)
{
    // Shift 3 is closed: 30 of sales, 50 of supply; its expense of 12,50
    // went out in cash. Another line shares nothing with it.
    exec("insert into despesas (numero, data, valor, turno_numero, grupo, movimento) values "
         "(1, '2024-07-05', 12.5, 3, 'LIMPEZA', 41)");
    exec("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, tipo_lancamento, movimento, data) "
         "values (3, 'DINHEIRO', 0, 12.5, 5, 41, '2024-07-05')");
    // This line has the shift, form and movement number 41 of the expense's own line and differs
    // in tipo_lancamento, 1 instead of 5. A delete by shift and movement alone would take it too.
    exec("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, tipo_lancamento, movimento, data) "
         "values (3, 'DINHEIRO', 41, 0, 1, 41, '2024-07-05')");
    exec("insert into despesas (numero, data, valor, turno_numero, movimento) values (2, '2024-07-05', 1, 3, null)");
    // 30 + 50 − 12,50 + 41 = 108,50. Expense 2, worth 1, does not lower it because it has no cash
    // line.
    EXPECT_EQ(FigurasTurno(3).turno.total, Moeda(108.5));

    EXPECT_TRUE(ApagarDespesa(banco(), 1));
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1 where numero=3 and tipo_lancamento=5").toInt(), 0);
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1 where numero=3").toInt(), 3);
    EXPECT_EQ(banco().SelectValue("select count(*) from despesas where numero=1").toInt(), 0);
    // The 12,50 is back: 108,50 + 12,50 = 121. The next check wants the same figure in the shift's
    // pdv row, so a closed shift's total must be updated along with the deletion.
    EXPECT_EQ(FigurasTurno(3).turno.total, Moeda(121));
    EXPECT_DOUBLE_EQ(pdv("total", 3).toDouble(), 121);
    // Without a movement number only the expense goes.
    EXPECT_TRUE(ApagarDespesa(banco(), 2));
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1 where numero=3").toInt(), 3);
    // The expense is already gone, so a second deletion reports false.
    EXPECT_FALSE(ApagarDespesa(banco(), 2));
}

TEST_P(Periodo, DeliveriesOfTheShiftByStageAndDeliverer)
{
    entregas();
    // The labels double as filter values in the queries below, so their exact text matters; "00 -
    // Tudo" comes first and stands for no stage filter.
    EXPECT_EQ(EtapasDaEntrega(banco()), (QStringList{"00 - Tudo", "01 PREPARO", "02 SAIU P/ ENTREGA", "03 ENTREGUE"}));
    // ConsultaEntregasTurno only builds the SQL and its named parameters. Binding and running it
    // here proves that the text is valid on each engine and that every name it uses has a value.
    const auto listados = [this](const FiltroEntregas& f) {
        const ConsultaEntregas c = ConsultaEntregasTurno(f);
        SqlParams p;
        for (const auto& [nome, valor] : c.parametros)
            p.bind(nome, valor);
        QList<int> n;
        for (const Row& r : banco().Select(c.sql, p).rows)
            n << r.at(0).toInt();
        return n;
    };
    EXPECT_EQ(listados({7, "00 - Tudo", true, {}}), (QList<int>{1001, 1002})); // delivered ones too
    EXPECT_EQ(listados({7, "02 SAIU P/ ENTREGA", false, {}}), QList<int>{1002});
    EXPECT_EQ(listados({7, "00 - Tudo", true, 4}), QList<int>{1002});
    EXPECT_EQ(listados({3, "00 - Tudo", true, {}}), QList<int>{901});
}

TEST_P(Periodo, ClosingAndFinishingAnOrder)
{
    entregas();
    const QDateTime agora(QDate(2024, 7, 15), QTime(18, 30));
    // Close: the panel steps executed, the stage off the panel delivered.
    ASSERT_TRUE(EncerrarPedido(banco(), 1001, agora));
    // Two steps for a closed order, against three for the finished order 1002 further down:
    // EncerrarPedido and FinalizarPedido do not mark the same steps.
    EXPECT_EQ(banco().SelectValue("select count(*) from cupom7 where numero=1001 and executado=true").toInt(), 2);
    const RowSet e = banco().Select(
        "select etapa,ordem,entrega_realizada,data_da_entrega,hora_da_entrega from cupom8 where numero=1001");
    EXPECT_EQ(e.rows.front().at(0).toInt(), 3);
    // The stage is held twice, as the number 3 in etapa and as the text "03" in ordem, and both
    // must move together.
    EXPECT_EQ(e.rows.front().at(1).toString(), "03");
    EXPECT_TRUE(e.rows.front().at(2).toBool());
    EXPECT_EQ(e.rows.front().at(3).toDate(), agora.date());
    // Nothing left to update: nothing written.
    exec("update cupom7 set executado=true where numero=1001");
    // Puts the stage back to 2 so that a write would be visible: a close that went ahead would set
    // it to 3 again.
    exec("update cupom8 set etapa=2 where numero=1001");
    EXPECT_FALSE(EncerrarPedido(banco(), 1001, agora.addSecs(60)));
    EXPECT_EQ(banco().SelectValue("select etapa from cupom8 where numero=1001").toInt(), 2);

    // Finish an order already delivered: its moment kept, the last stage.
    FinalizarPedido(banco(), 1002, agora);
    const RowSet f = banco().Select("select etapa,data_da_entrega,hora_da_entrega,entrega_realizada from cupom8 "
                                    "where numero=1002");
    EXPECT_EQ(f.rows.front().at(0).toInt(), 3);
    // The delivery keeps 14 July at 10:00 and is not overwritten with agora, 15 July at 18:30.
    EXPECT_EQ(f.rows.front().at(1).toDate(), QDate(2024, 7, 14));
    EXPECT_EQ(f.rows.front().at(2).toTime(), QTime(10, 0));
    EXPECT_EQ(banco().SelectValue("select count(*) from cupom7 where numero=1002 and executado=true").toInt(), 3);

    DefinirEntregador(banco(), 1001, 5);
    EXPECT_EQ(banco().SelectValue("select entregador from cupom8 where numero=1001").toInt(), 5);
}

// TEST_P only defines the tests; this line supplies the engines they run on, so without it none of
// them would be executed.
QV_INSTANTIATE_BOTH_ENGINES(Periodo);

} // namespace
