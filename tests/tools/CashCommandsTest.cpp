// qvtool ResumoTurno on the databases of the current program folder, and
// CurvaABC and the period reports' totals on those of a program folder
// named.
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CashCommands.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

TEST(CashCommands, TheShiftSummaryAsLinesOrAsHtml)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    // The object is a temporary, destroyed at the end of this statement, so the rows are in place
    // before the command opens the databases.
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        dm.dbdados.Exec(QStringLiteral("insert into pdv (numero, data_abertura, hora_abertura, nome_do_computador) "
                                       "values (7, '2024-07-10', '08:00:00', 'CAIXA01_AA')"));
        dm.dbdados.Exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, "
                                       "tipo_lancamento) values (7, 'DINHEIRO', 145, 0, 0)"));
    });
    const QString antes = QDir::currentPath();
    // ResumoTurno takes no folder argument and works on the current directory. That is
    // process-wide, so it is put back at the end of the test.
    QDir::setCurrent(program);
    CommandRegistry registry;
    registerCashCommands(registry);
    const auto run = [&](const Args& argv, std::string& saida) {
        std::ostringstream out, err;
        const int codigo = registry.dispatch(argv, out, err);
        saida = out.str();
        return codigo;
    };
    std::string saida;
    EXPECT_EQ(run({"ResumoTurno", "7"}, saida), 0);
    EXPECT_NE(saida.find("\nDINHEIRO                          145,00\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("\nTerminal...:CAIXA01_AA\n"), std::string::npos);
    // With a file name the command prints just that name and writes the summary as HTML. The
    // relative name is resolved against the current directory, which is why the file is then
    // looked for in the program folder.
    EXPECT_EQ(run({"ResumoTurno", "7", "resumo.htm"}, saida), 0);
    EXPECT_EQ(saida, "resumo.htm\n");
    QFile html(QDir(program).filePath(QStringLiteral("resumo.htm")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().startsWith("<html><body text=blue>\r\n"));
    // A shift number that is not numeric is a usage error, exit 2.
    EXPECT_EQ(run({"ResumoTurno", "sete"}, saida), 2);
    QDir::setCurrent(antes);
}

TEST(CashCommands, TheAbcCurveOfAPeriod)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        // The values add up to 1000, so each share can be read off directly: 500 is 50 percent.
        const double vendas[] = {500, 300, 150, 50};
        for (int i = 0; i < 4; ++i) {
            dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo, descricao) values (?, 'P')"), {20 + i});
            // The four sales share one date inside the requested period, so the curve depends on
            // the values alone.
            dm.dbdados.Exec(QStringLiteral("insert into cupom (numero, data) values (?, '2024-03-10')"), {100 + i});
            // The product code runs against the index: 23 gets 500, 22 gets 300, 21 gets 150 and
            // 20 gets 50. The expected order is therefore by value and not by code or by order of
            // insertion.
            dm.dbdados.Exec(QStringLiteral("insert into cupom1 (numero, codigo, qtde, custo, valor_bruto_unitario, "
                                           "desconto_percentual, valor_arredondamento_unitario) values "
                                           "(?,?,1,0,?,0,0)"),
                            {100 + i, 23 - i, vendas[i]});
        }
    });
    CommandRegistry registry;
    registerCashCommands(registry);
    std::ostringstream out, err;
    EXPECT_EQ(registry.dispatch({"CurvaABC", folder.str(), "01/03/2024", "31/03/2024"}, out, err), 0) << err.str();
    // Columns are code, share, running share and class. The running share goes 50, 80, 95, 100;
    // the product that ends at 95 is still A and the one that ends at 100 is B.
    EXPECT_EQ(out.str(), "23\t50.00000\t50.00000\tA\n22\t30.00000\t80.00000\tA\n"
                         "21\t15.00000\t95.00000\tA\n20\t5.00000\t100.00000\tB\n");
    std::ostringstream nada;
    EXPECT_EQ(registry.dispatch({"CurvaABC", folder.str(), "ontem", "31/03/2024"}, nada, err), 2);
}

TEST(CashCommands, ThePeriodReportsTotals)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        // numero, data, total, estornada
        const char* vendas[] = {"1, '2024-07-01', 10.5, false", "2, '2024-07-31', 4.25, false",
                                "3, '2024-07-15', 99, true", "4, '2024-08-01', 7, false"};
        // Sales 1 and 2 fall on the first and last day of July, so both ends of the period must be
        // included. Sale 3 is cancelled and sale 4 is one day late.
        for (const char* v : vendas)
            dm.dbdados.Exec(QStringLiteral("insert into cupom (numero, data, total, venda_estornada) values (%1)")
                                .arg(QString::fromLatin1(v)));
        // Sale 3's item is worth 9 x 11 = 99. It would distort the product totals clearly if
        // cancelled sales were not left out.
        dm.dbdados.Exec(QStringLiteral("insert into cupom1 (numero, codigo, qtde, custo, valor_bruto_unitario, "
                                       "desconto_percentual, valor_arredondamento_unitario) values "
                                       "(1, 10, 3, 2, 3.5, 0, 0), (2, 10, 1, 2, 4.25, 0, 0), (3, 10, 9, 2, 11, 0, 0)"));
    });
    CommandRegistry registry;
    registerCashCommands(registry);
    std::ostringstream out, err;
    // The two dates are written in different forms on purpose; both day/month/year and
    // year-month-day are accepted.
    ASSERT_EQ(registry.dispatch({"ReceitasPeriodo", folder.str(), "01/07/2024", "2024-07-31"}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("Vendas 2\n"), std::string::npos) << out.str();
    // 10.5 + 4.25 = 14,75 from the two valid sales. The cancelled 99 is reported apart, with its
    // own count.
    EXPECT_NE(out.str().find("Líquido R$ 14,75\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Cancelamentos R$ 99,00\nCancelamentos Qtd. 1\n"), std::string::npos) << out.str();
    // Empties the shared stream, because the next comparison is of the whole output and not a
    // search within it.
    out.str({});
    ASSERT_EQ(registry.dispatch({"ProdutosPeriodo", folder.str(), "01/07/2024", "31/07/2024"}, out, err), 0)
        << err.str();
    // Cost is 3 x 2 + 1 x 2 = 8, sales value 3 x 3.5 + 4.25 = 14.75, and the difference 6.75 is
    // the profit. Both items are of product 10 and still give two lines, so lines are not merged
    // by product.
    EXPECT_EQ(out.str(), "Linhas 2\nCusto R$ 8,00\nValor de venda R$ 14,75\nLucro bruto R$ 6,75\n");
    EXPECT_EQ(registry.dispatch({"ProdutosPeriodo", folder.str(), "ontem", "31/07/2024"}, out, err), 2);
}
