// "Estoque" on both engines: each product's stock from its last inventory
// (or, never counted, from the stock it started with, which the grid says is
// no count), the purchases after it, the fiscal exits and the returns at or
// after it, the moment of the last movement, the products without movement
// hidden, and the CSV export behind the supervisor.
#include "cash/PosicaoEstoque.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/ui/AbaEstoque.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DisplayColumns.h"
#include "pos/Acesso.h"
#include "tests/cash/AnalisesFixture.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PosicaoEstoqueTest : public qvtest::AnalisesEngines {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(40, "FARINHA", "", 2, 5);
        produto(41, "ACUCAR", "", 3, 6);
        // Product 40: an older count, the reference at 10/03 10:00 and a
        // later adjustment that is not a count.
        inventario(40, "2024-03-01", "08:00:00", 30, 0);
        inventario(40, "2024-03-10", "10:00:00", 100, 0);
        inventario(40, "2024-03-11", "10:00:00", 7, 1);
        compra(40, "2024-03-10", "10:01:00", 5, 2); // counts
        compra(40, "2024-03-10", "09:59:00", 7, 2); // before the count
        nfce(1, "2024-03-10", "10:00:00", 12); // at the count's moment: counts
        nfceItem(1, 40, 3, 4);
        nfce(2, "2024-03-15", "10:00:00", 200, true, true); // cancelled
        nfceItem(2, 40, 50, 4);
        nfce(3, "2024-03-15", "10:00:00", 200, false); // never transmitted
        nfceItem(3, 40, 60, 4);
        nfe(1, "2024-03-11", "09:00:00", 0); // exit
        nfeItem(1, 40, 2, 5);
        nfe(2, "2024-03-12", "14:00:00", 1); // entry: counts back
        nfeItem(2, 40, 1, 5);
        // Product 41: no count, one purchase (its posting left 4 in stock).
        compra(41, "2024-03-05", "08:30:00", 4, 3);
        banco().Exec("update produtos set qtde=4 where codigo=41");
    }
    // The row of a product: data hora inventario (as the grid shows it)
    // compras vendas devolucoes estoque vl_compras vl_vendas vl_devolucoes
    // vl_custo vl_venda ultimo_dia ultima_hora.
    QString linha(int codigo)
    {
        const RowSet r = dblocal().Select(
            QStringLiteral("select data,hora,inventario,contagem,compras,vendas,devolucoes,estoque,vl_compras,"
                           "vl_vendas,vl_devolucoes,vl_custo_estoque,vl_venda_estoque,data_ultimo_movimento,"
                           "hora_ultimo_movimento from estoque where codigo=?"),
            {codigo});
        if (r.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(r.rows.size());
        const Row& l = r.rows.front();
        QStringList t{l.at(0).toDate().toString(Qt::ISODate), l.at(1).toTime().toString(),
                      TextoExibicao(QStringLiteral("estoque"), QStringLiteral("inventario"),
                                    LinhaDeValores({{"inventario", l.at(2)}, {"contagem", l.at(3)}}))};
        for (int i = 4; i < 13; ++i)
            t << QString::number(l.at(i).toDouble());
        t << l.at(13).toDate().toString(Qt::ISODate) << l.at(14).toTime().toString();
        return t.join(u' ');
    }
};

TEST_P(PosicaoEstoqueTest, StockFollowsFromTheLastCountAndTheMovementsAfterIt)
{
    EXPECT_EQ(ProcessarPosicaoEstoque(banco(), dblocal()), 4);
    // Counted 100, bought 5, sold 3 + 2, 1 back on the entry note:
    // 100 + 5 − 5 + 1 = 101; sales 3 × 4,00 + 2 × 5,00 = 22,00, back 5,00.
    // The last source counted (the NF-e) gives the last movement.
    EXPECT_EQ(linha(40), "2024-03-10 10:00:00 100,000 5 5 1 101 10 22 5 202 505 2024-03-12 14:00:00");
    // No count: the last movement stands in for the count's moment, and the
    // stock it started from (4 in stock less the 4 bought) is no count.
    EXPECT_EQ(linha(41), "2024-03-05 08:30:00 0,000 (inicial) 4 0 0 4 12 0 0 12 24 2024-03-05 08:30:00");
    // Sales without NFC-e or NF-e move nothing.
    EXPECT_EQ(linha(11), "1800-01-01 00:00:01 0,000 (inicial) 0 0 0 0 0 0 0 0 0  ");
}

TEST_P(PosicaoEstoqueTest, TheTabHidesProductsWithoutMovementAndExportsForTheSupervisorOnly)
{
    path("SUPORTE_Contato", "(11) 4000-1234");
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaEstoque& a = *f.estoque;
    f.pgc->setCurrentWidget(&a);
    EXPECT_FALSE(a.pnestoque->isVisibleTo(&f));
    a.btokestoque->click();
    ASSERT_TRUE(a.pnestoque->isVisibleTo(&f));
    EXPECT_EQ(a.tblestoque().RecordCount(), 4);
    a.cbestoque->setChecked(true);
    EXPECT_EQ(a.tblestoque().RecordCount(), 2);
    EXPECT_EQ(a.tblestoque().FieldByName(QStringLiteral("codigo")).AsInteger(), 40);
    EXPECT_EQ(a.tblestoque().FieldByName(QStringLiteral("data")).DisplayText(), "10/03/2024");

    {
        DialogResponderScope dialogs;
        SetServiceAuthorisation([](int, const QString&, TLogin&) { return false; });
        QTest::keyClick(a.dbgridestoque, Qt::Key_F2);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen().front().texts.value(0),
                  QString::fromUtf8("Função bloqueada, contate o suporte (11) 4000-1234, para utilização do "
                                    "Superusuário !"));
    }
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath("estoque");
    SetServiceAuthorisation([](int acesso, const QString& operacao, TLogin&) {
        return acesso == 2100 && operacao == QLatin1String("Exportar Grid do estoque");
    });
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (r.name == "SalvaArquivo")
                r.answer = arquivo;
        });
        a.btexportaestoque->click();
    }
    SetServiceAuthorisation({});
    std::string csv = qvtest::readFile((arquivo + ".csv").toStdString());
    std::erase(csv, ' '); // the figures are right-aligned as the grid shows them
    EXPECT_NE(csv.find("'40';'R40';'78940';'FARINHA';'UN';'';'10/03/2024';'100,000';'5,000';'5,000';'1,000';"
                       "'101,000';'202,00';'505,00';'10,00';'22,00';'5,00';'12/03/2024';"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("'41';'R41';'78941';'ACUCAR';'UN';'';'05/03/2024';'0,000(inicial)';'4,000';'0,000';'0,000';"
                       "'4,000';"),
              std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("'10';"), std::string::npos); // hidden rows stay out
}

// The shop's rice never counted: 508 in stock as the product list shows; 20
// bought, 3 sold on sale 7901 with its NFC-e, 1 of them returned on an entry
// NF-e, and 2 on sale 7900 whose NFC-e stands but which was undone (the goods
// came back). The position starts from the 490 it was registered with: 490
// + 20 − 3 + 1 = 508. What it says was sold is what the products-sold report
// says of the same days: 3.
TEST_P(PosicaoEstoqueTest, SoldAgreesWithTheProductsReportAndAReturnComesBack)
{
    produto(42, "ARROZ", "", 20, 28);
    banco().Exec("update produtos set qtde=508 where codigo=42");
    compra(42, "2024-04-01", "09:00:00", 20, 20);
    vendaDe(7901, "2024-04-02", 42, 3, 28, 20, true);
    nfce(10, "2024-04-02", "10:00:00", 84);
    nfceItem(10, 42, 3, 28);
    nfe(5, "2024-04-03", "15:00:00", 1); // the customer's return
    nfeItem(5, 42, 1, 28);
    vendaDe(7900, "2024-04-03", 42, 2, 28, 20, true, true);
    nfce(11, "2024-04-03", "11:00:00", 56);
    nfceItem(11, 42, 2, 28);
    banco().Exec("update nfce set NFCE_Numero_da_Venda=7901 where numero=10");
    banco().Exec("update nfce set NFCE_Numero_da_Venda=7900 where numero=11");
    ProcessarPosicaoEstoque(banco(), dblocal());
    // 20 × 20,00 bought, 3 × 28,00 sold, 1 × 28,00 back; 508 at 20,00 and
    // at 28,00.
    EXPECT_EQ(linha(42), "2024-04-03 15:00:00 490,000 (inicial) 20 3 1 508 400 84 28 10160 14224 2024-04-03 15:00:00");

    FiltroProdutos f;
    f.inicio = QDate(2024, 4, 1);
    f.fim = QDate(2024, 4, 30);
    f.produto = 42;
    ProcessarProdutos(banco(), dblocal(), f);
    EXPECT_DOUBLE_EQ(local("select qtde from movprod1 where codigo=42").toDouble(), 3);
}

// The last movement is the latest time of the last day, not the latest
// time of any day: sold late on the 1st, early on the 2nd.
TEST_P(PosicaoEstoqueTest, TheLastMovementIsTheLatestTimeOfTheLastDay)
{
    produto(43, "FEIJAO", "", 5, 8);
    nfce(20, "2024-05-01", "18:00:00", 8);
    nfceItem(20, 43, 1, 8);
    nfce(21, "2024-05-02", "08:00:00", 8);
    nfceItem(21, 43, 1, 8);
    nfce(22, "2024-05-02", "09:30:00", 8);
    nfceItem(22, 43, 1, 8);
    ProcessarPosicaoEstoque(banco(), dblocal());
    EXPECT_TRUE(linha(43).endsWith(QStringLiteral(" 2024-05-02 09:30:00"))) << linha(43).toStdString();
}

QV_INSTANTIATE_BOTH_ENGINES(PosicaoEstoqueTest);

} // namespace
