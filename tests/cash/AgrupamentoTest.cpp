// "Análise de produtos vendidos - Agrupamento" on both engines: the sets of
// products sold together, the sales that hold a set, and the tab with its
// refilled payment forms, its receipts and the product form of an item.
#include "cash/AgrupamentoProdutos.h"
#include "cash/ui/AbaAgrupamento.h"
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/ui/RadioGroup.h"
#include "tests/cash/AnalisesFixture.h"

#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class AgrupamentoTest : public qvtest::AnalisesEngines, public NeutralProductServices {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        InstalarServicosDeProdutos(this);
        produto(5, "CAFE");
        produto(7, "ACUCAR");
        produto(9, "LEITE");
        // 7001: 5, 7, 9 and a product no longer registered.
        vendaDe(7001, "2024-03-02", 5, 1, 10);
        linha(7001, 7, 1, 5);
        linha(7001, 9, 1, 4);
        linha(7001, 99, 1, 1);
        // 7002: 5 and 9, by telephone, of client 40.
        vendaDe(7002, "2024-03-03", 9, 2, 4);
        linha(7002, 5, 1, 10);
        exec("update cupom set tipo_de_venda=2, codigo=40 where numero=7002");
        // 7003: 5 on two lines beside 7.
        vendaDe(7003, "2024-03-04", 7, 1, 5);
        linha(7003, 5, 1, 10);
        linha(7003, 5, 2, 10);
        // Reversed, and after the period.
        vendaDe(7004, "2024-03-05", 5, 1, 10, 0, false, true);
        linha(7004, 7, 1, 5);
        linha(7004, 9, 1, 4);
        vendaDe(7005, "2024-04-01", 5, 1, 10);
        linha(7005, 7, 1, 5);
        pagamento(7001, "DINHEIRO", 20);
        pagamento(7002, "PIX", 18);
        pagamento(7003, "DINHEIRO", 35);
        exec("update cupom set tipo_de_venda=0 where numero>=7001 and tipo_de_venda is null");
    }
    void TearDown() override
    {
        InstalarServicosDeProdutos(nullptr);
        AnalisesEngines::TearDown();
    }
    void EditProduct(int codigo) override { editados << codigo; }

    // "occurrences code code…" of each set, in the order found.
    QStringList conjuntos(const FiltroAgrupamento& f)
    {
        QStringList l;
        for (const ConjuntoVendido& s : AgruparProdutos(banco(), f)) {
            QStringList t{QString::number(s.ocorrencias)};
            for (int c : s.codigos)
                t << QString::number(c);
            l << t.join(u' ');
        }
        return l;
    }
    QList<int> receitas(const QList<int>& codigos, std::optional<int> cliente = std::nullopt)
    {
        const CondicaoSql c = CondicaoReceitasDoConjunto(QDate(2024, 3, 1), QDate(2024, 3, 31), cliente, codigos);
        QList<int> l;
        for (const Row& r :
             banco()
                 .Select(QStringLiteral("select numero from cupom where ") + c.sql + " order by numero", c.parametros())
                 .rows)
            l << r.at(0).toInt();
        return l;
    }
    static std::vector<int> coluna(DataSet& d, const char* campo)
    {
        std::vector<int> v;
        for (d.First(); !d.Eof(); d.Next())
            v.push_back(d.FieldByName(QLatin1String(campo)).AsInteger());
        d.First();
        return v;
    }

    QList<int> editados;
};

TEST_P(AgrupamentoTest, EachSetComesOnceWithItsLineCombinations)
{
    const QDate i(2024, 3, 1), f(2024, 3, 31);
    const struct {
        const char* caso;
        FiltroAgrupamento filtro;
        QStringList esperado;
    } casos[] = {
        // 7003's two lines of 5 make (5, 7) twice; the reversed sale, the
        // sale of April and the unregistered product count nowhere.
        {"pairs", {i, f, TipoMovimento::Tudo, {}, 2}, {"3 5 7", "2 5 9", "1 7 9"}},
        {"threes", {i, f, TipoMovimento::Tudo, {}, 3}, {"1 5 7 9"}},
        {"fours", {i, f, TipoMovimento::Tudo, {}, 4}, {}},
        {"telephone", {i, f, TipoMovimento::Tele, {}, 2}, {"1 5 9"}},
        {"local", {i, f, TipoMovimento::Local, {}, 2}, {"3 5 7", "1 5 9", "1 7 9"}},
        {"client", {i, f, TipoMovimento::Tudo, 40, 2}, {"1 5 9"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(conjuntos(c.filtro), c.esperado) << c.caso;
}

TEST_P(AgrupamentoTest, TheReceiptsHoldEveryProductOfTheSetOfAnySaleType)
{
    EXPECT_EQ(receitas({5, 7, 9}), (QList<int>{7001}));
    EXPECT_EQ(receitas({5, 9}), (QList<int>{7001, 7002}));
    EXPECT_EQ(receitas({5, 7}), (QList<int>{7001, 7003}));
    EXPECT_EQ(receitas({5, 9}, 40), (QList<int>{7002}));
}

TEST_P(AgrupamentoTest, TheTabRefillsThePaymentFormsAndOpensTheReceiptsAndTheProductForm)
{
    Tfrmresumocaixa tela;
    tela.FormActivate();
    AbaAgrupamento& a = *tela.agrupamento;
    tela.pgc->setCurrentWidget(&a);
    EXPECT_FALSE(a.btmostrareceitas->isEnabled());
    a.edtdtianalise->setText("01/03/2024");
    a.edtdtfanalise->setText("31/03/2024");
    a.rgtipomovanalise->setItemIndex(2); // "Tele"
    a.processar();
    EXPECT_TRUE(a.btmostrareceitas->isEnabled());
    EXPECT_EQ(coluna(a.qranalise(), "produto_1"), std::vector<int>{5});
    EXPECT_EQ(coluna(a.qranalise(), "produto_2"), std::vector<int>{9});
    EXPECT_EQ(coluna(a.qranalise(), "produto_3"), std::vector<int>{0});
    // "Movimentos" shows the forms of this period and sale type; the sales
    // table stands on the same sales.
    DataSet& formas = tela.movimentosPeriodo->tblresumoformas();
    ASSERT_EQ(formas.RecordCount(), 1);
    EXPECT_EQ(formas.FieldByName("forma").AsString(), "PIX");
    EXPECT_EQ(tblcupomRelatorios().RecordCount(), 1);

    // The set's receipts are of every sale type.
    a.verReceitas();
    EXPECT_EQ(a.pgprodsjuntos->currentIndex(), 1);
    EXPECT_EQ(coluna(a.qranalisecupom(), "numero"), (std::vector<int>{7001, 7002}));
    DataSet& itens = a.tblcupom1analisecupom();
    ASSERT_TRUE(itens.Locate("codigo", 5));

    // The product form: right 40 refused, then granted; a product marked
    // deleted opens nothing.
    {
        DialogResponderScope d(respostas());
        a.abrirCadastro();
    }
    EXPECT_EQ(lidos, QStringList{"Usuário não autorizado a efetuar a operação (40) !"});
    EXPECT_TRUE(editados.isEmpty());
    vizinhos_.concedidos.insert(40);
    a.abrirCadastro();
    EXPECT_EQ(editados, QList<int>{5});
    exec("update produtos set apagado=true where codigo=5");
    a.abrirCadastro();
    EXPECT_EQ(editados, QList<int>{5});

    // An empty result lists nothing and stays on "Busca".
    a.pgprodsjuntos->setCurrentIndex(0);
    a.rgconjunto->setItemIndex(3); // "5 Produtos"
    a.processar();
    EXPECT_EQ(a.qranalise().RecordCount(), 0);
    a.verReceitas();
    EXPECT_EQ(a.pgprodsjuntos->currentIndex(), 0);
}

QV_INSTANTIATE_BOTH_ENGINES(AgrupamentoTest);

} // namespace
