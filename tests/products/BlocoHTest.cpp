// The inventory block H file, both engines: the records byte for byte with
// and without the change of regime, the stock rebuilt from the next count or
// from today's stock, a count on the date, one or four workers alike, and a
// failing worker query that writes no file.
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "products/ublocoh.h"
#include "tests/products/ProductFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QDate kData(2025, 12, 31);

TEST(NumeroBlocoH, ShortestTextWithAComma)
{
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{3 * 12.9, "38,7"},         {25, "25"},       {2.5, "2,5"},        {0, "0"},
                 {0.1 + 0.2, "0,3"},         {-1.25, "-1,25"}, {1e-7, "0,0000001"}, {123456789.123, "123456789,123"},
                 {1e16, "10000000000000000"}};
    for (const auto& c : casos)
        EXPECT_EQ(NumeroBlocoH(c.valor), QString::fromLatin1(c.texto)) << c.texto;
}

class BlocoH : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        exec("delete from produtos");
        exec("delete from prod6");
    }
    void produto(int codigo, const char* un, double qtde, double venda = 1)
    {
        exec("insert into produtos (codigo,ref,descricao,un,qtde,venda,apagado) values (?,?,?,?,?,?,false)",
             {codigo, QString::number(codigo), QStringLiteral("P%1").arg(codigo), un, qtde, venda});
    }
    int numero_ = 0;
    void venda(int codigo, const QDate& dia, double qtde, double preco)
    {
        ++numero_;
        exec("insert into cupom (numero,data,hora) values (?,?,'10:00:00')", {numero_, dia});
        exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values (?,?,?,?,?)",
             {numero_, numero_, codigo, qtde, preco});
    }
    // A purchase line posted on `dia` (not posted: no entry date) of a note
    // issued on `emissao` (by default the same day).
    void compra(int codigo, const QDate& dia, double qtde, bool baixada = true, QDate emissao = {})
    {
        exec("insert into compra1 (numero,codigo,qtde,data_compra,data_entrada,compra_baixada) values (1,?,?,?,?,?)",
             {codigo, qtde, emissao.isValid() ? emissao : dia, baixada ? QVariant(dia) : QVariant(), baixada});
    }
    void perda(int codigo, const QDate& dia, double qtde)
    {
        exec("insert into perdas (codigo,data,qtde) values (?,?,?)", {codigo, dia, qtde});
    }
    void contagem(int codigo, const QDate& dia, const char* hora, double anterior, double atual)
    {
        exec("insert into inventario (codigo,data,hora,qtde_anterior,qtde_atual,tipo) values (?,?,?,?,?,0)",
             {codigo, dia, QString::fromLatin1(hora), anterior, atual});
    }
    static QByteArray arquivo(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(BlocoH, TheRecordsByteForByteWithAndWithoutTheChangeOfRegime)
{
    const ClockOverride relogio(QDate(2026, 1, 5));
    produto(1, "UN", 10);
    produto(2, "KG", 3);
    venda(1, QDate(2025, 12, 1), 1, 9);
    venda(1, QDate(2025, 12, 20), 1, 2);
    venda(1, QDate(2025, 12, 20), 1, 3);
    venda(2, QDate(2025, 12, 15), 1, 12.9);
    exec("insert into prod6 (codigo,cst_icms,icms) values (2,'060',18)");

    DialogResponderScope dialogs(respostas());
    Tfrmblocoh f;
    f.edtdata->setText("31/12/2025");
    f.cbmudamodalidade->setChecked(true);
    const QString caminho = f.btprocessarClick();
    EXPECT_EQ(caminho, ProgramFolder::file("blocoh31122025.txt"));
    EXPECT_EQ(alertas(dialogs), QStringList{"Os dados foram exportados para " + caminho}) << "the real path";
    EXPECT_EQ(arquivo(caminho), QByteArray("|H001|0|\r\n"
                                           "|H005|31122025|63,7|04|\r\n"
                                           "|H010|1|UN|10|2,5|25|0|||||\r\n"
                                           "|H010|2|KG|3|12,9|38,7|0|||||\r\n"
                                           "|H020|060|12,9|2,32|\r\n"
                                           "|H990|6|\r\n"));
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from blocoh").toInt(), 2);

    ProcessamentoBlocoH semMudanca(kData, false);
    EXPECT_EQ(arquivo(semMudanca.executar()), QByteArray("|H001|0|\r\n"
                                                         "|H005|31122025|63,7|01|\r\n"
                                                         "|H010|1|UN|10|2,5|25|0|||||\r\n"
                                                         "|H010|2|KG|3|12,9|38,7|0|||||\r\n"
                                                         "|H990|5|\r\n"));
}

TEST_P(BlocoH, TheStockIsRebuiltFromTheNextCountOrFromTodaysStock)
{
    const ClockOverride relogio(QDate(2026, 1, 5));
    // Next count: the earliest after the date by day and hour.
    produto(3, "UN", 0);
    contagem(3, QDate(2026, 1, 4), "08:00:00", 99, 99);
    contagem(3, QDate(2026, 1, 3), "18:00:00", 77, 77);
    contagem(3, QDate(2026, 1, 3), "09:00:00", 20, 21);
    compra(3, QDate(2026, 1, 2), 5);
    compra(3, QDate(2026, 1, 2), 40, false); // not taken into stock
    venda(3, QDate(2026, 1, 1), 8, 4);
    perda(3, QDate(2026, 1, 2), 2);
    venda(3, QDate(2025, 12, 10), 1, 4);
    venda(3, kData, 50, 9); // on the date and on the count's day: not undone
    venda(3, QDate(2026, 1, 3), 60, 9);
    // No later count: today's stock holds today's sale, undone too.
    produto(4, "UN", 10, 7);
    venda(4, QDate(2026, 1, 5), 3, 7);
    // A note issued before the date and posted after it entered stock after
    // it: undone. One issued after the date and posted before it is not.
    compra(4, QDate(2026, 1, 2), 6, true, QDate(2025, 12, 28));
    compra(4, QDate(2025, 12, 30), 4, true, QDate(2026, 1, 3));
    // A count on the date: the count less the day's purchases (by posting).
    produto(5, "UN", 100);
    contagem(5, kData, "20:00:00", 1, 7);
    compra(5, kData, 2);
    compra(5, QDate(2026, 1, 2), 1, true, kData);
    venda(5, QDate(2026, 1, 2), 30, 6);
    // Weighed goods below one unit: no quantity, no value, still listed.
    produto(6, "KG", 0.75, 30);

    ProcessamentoBlocoH run(kData, false, 1);
    run.executar();
    ASSERT_EQ(run.itens().size(), 4u);
    EXPECT_DOUBLE_EQ(run.itens()[0].qtde, 25.0) << "20 - 5 bought + 8 sold + 2 written off";
    EXPECT_DOUBLE_EQ(run.itens()[0].valor, 4.0) << "the last sale day before the date";
    EXPECT_DOUBLE_EQ(run.itens()[1].qtde, 7.0) << "10 + 3 sold today - 6 posted after the date";
    EXPECT_DOUBLE_EQ(run.itens()[1].valor, 7.0) << "never sold before: its price";
    EXPECT_DOUBLE_EQ(run.itens()[2].qtde, 5.0);
    EXPECT_DOUBLE_EQ(run.itens()[3].qtde, 0.0);
    EXPECT_DOUBLE_EQ(run.itens()[3].valor_total, 0.0);
    EXPECT_TRUE(run.linhas().contains("|H010|6|KG|0|30|0|0|||||"));
}

TEST_P(BlocoH, OneAndFourWorkersWriteTheSameFile)
{
    const ClockOverride relogio(QDate(2026, 1, 5));
    {
        Transaction tx(dm().dbdados);
        for (int c = 1; c <= 2000; ++c) {
            produto(c, c % 7 == 0 ? "KG" : "UN", c % 13, 1 + c % 10);
            if (c % 3 == 0)
                venda(c, QDate(2025, 12, 1 + c % 28), 1 + c % 4, 0.5 * (c % 9));
            if (c % 4 == 0)
                venda(c, QDate(2026, 1, 1 + c % 5), 1, 2);
            if (c % 5 == 0)
                compra(c, QDate(2026, 1, 1 + c % 4), c % 6);
            if (c % 11 == 0)
                perda(c, QDate(2026, 1, 2), 1);
            if (c % 17 == 0)
                contagem(c, QDate(2026, 1, 3), "09:00:00", c % 20, 3);
            if (c % 19 == 0)
                contagem(c, kData, "09:00:00", 0, c % 8);
            if (c % 23 == 0)
                exec("insert into prod6 (codigo,cst_icms,red_bc,icms) values (?,'020',?,18)", {c, c % 3 * 10});
        }
        tx.commit();
    }
    ProcessamentoBlocoH um(kData, true, 1);
    const QByteArray sozinho = arquivo(um.executar());
    ProcessamentoBlocoH quatro(kData, true, 4);
    EXPECT_EQ(arquivo(quatro.executar()), sozinho);
    EXPECT_EQ(um.linhas().size(), 2003 + 2000 / 23) << "H001, H005, H990, each H010 and 86 H020";
}

TEST_P(BlocoH, AFailingWorkerQueryStopsTheRunWithoutAFile)
{
    const ClockOverride relogio(QDate(2026, 1, 5));
    produto(1, "UN", 10);
    exec("drop table perdas");
    DialogResponderScope dialogs(respostas());
    Tfrmblocoh f;
    f.edtdata->setText("31/12/2025");
    EXPECT_TRUE(f.btprocessarClick().isEmpty());
    ASSERT_EQ(alertas(dialogs).size(), 1);
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("blocoh31122025.txt")));
    EXPECT_FALSE(f.processando);
}

QV_INSTANTIATE_BOTH_ENGINES(BlocoH);

} // namespace
