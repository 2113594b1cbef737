// qvtool ResumoTurno on the databases of the current program folder.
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
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        dm.dbdados.Exec(QStringLiteral("insert into pdv (numero, data_abertura, hora_abertura, nome_do_computador) "
                                       "values (7, '2024-07-10', '08:00:00', 'CAIXA01_AA')"));
        dm.dbdados.Exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, "
                                       "tipo_lancamento) values (7, 'DINHEIRO', 145, 0, 0)"));
    });
    const QString antes = QDir::currentPath();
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
    EXPECT_EQ(run({"ResumoTurno", "7", "resumo.htm"}, saida), 0);
    EXPECT_EQ(saida, "resumo.htm\n");
    QFile html(QDir(program).filePath(QStringLiteral("resumo.htm")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().startsWith("<html><body text=blue>\r\n"));
    EXPECT_EQ(run({"ResumoTurno", "sete"}, saida), 2);
    QDir::setCurrent(antes);
}
