// "Resumo de produtos" on both engines: the shift's products with their
// fiscal shares, rebuilt from scratch on every showing, the groups, the
// totals, and the roll listing (golden texts at 48 and 40 columns).
#include "cash/ResumoCaixa.h"
#include "cash/ResumoProdutosTurno.h"
#include "cash/ui/AbaResumoProdutos.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "tests/cash/RelatoriosFixture.h"
#include "tests/support/GoldenFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Product 12 (deleted since) sold only in quotes: three lines, one with a
// unit rounding of 0,50; product 11 also on the NF-e sale 1002.
class ResumoProdutos : public qvtest::RelatoriosEngines {
protected:
    void SetUp() override
    {
        RelatoriosEngines::SetUp();
        if (!dbs_)
            return;
        exec("insert into produtos (codigo, ref, descricao, un, linha, qtde, apagado) values (12, 'R12', 'SUCO', "
             "'UN', 'BEBIDAS', 7, true)");
        exec("update produtos set descricao='CAFE TORRADO E MOIDO EXTRA FORTE 500G', qtde=3 where codigo=11");
        venda(1005, 7, 27, 0, 0, false);
        item(1003, 12, 0.5, 3, 8, 0, 3);
        item(1005, 12, 2, 3, 8, 0, 3);
        item(1005, 12, 1.5, 3, 8, 0, 3);
        exec("update cupom1 set valor_arredondamento_unitario=0.5 where numero=1005 and qtde=2");
    }
    // The tab shown on the screen's working shift.
    static AbaResumoProdutos& mostrar(Tfrmresumocaixa& f)
    {
        f.FormActivate();
        f.pgccaixa->setCurrentWidget(f.resumoProdutos);
        return *f.resumoProdutos;
    }
    static QVariant coluna(DataSet& d, int codigo, const char* nome)
    {
        EXPECT_TRUE(d.Locate(QStringLiteral("codigo"), codigo));
        return d.FieldByName(QString::fromLatin1(nome)).Value();
    }
};

TEST_P(ResumoProdutos, EachProductWithItsFiscalSharesAndTheTotals)
{
    Tfrmresumocaixa f;
    AbaResumoProdutos& r = mostrar(f);
    r.mostrar(); // a second showing adds nothing
    DataSet& m = r.tblmovprod();
    ASSERT_EQ(m.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(coluna(m, 12, "qtde_orcamento").toDouble(), 4);
    EXPECT_EQ(coluna(m, 12, "qtde_cupom").toInt(), 3);
    EXPECT_DOUBLE_EQ(coluna(m, 12, "vl_orcamento").toDouble(), 31); // 0,5 x 8 + 2 x 7,5 + 1,5 x 8
    EXPECT_EQ(coluna(m, 12, "descricao").toString(), "SUCO");
    EXPECT_TRUE(coluna(m, 12, "apagado").toBool());
    EXPECT_DOUBLE_EQ(coluna(m, 12, "estoque").toDouble(), 7);
    EXPECT_DOUBLE_EQ(coluna(m, 11, "qtde_nfe").toDouble(), 15);
    EXPECT_DOUBLE_EQ(coluna(m, 11, "vl_nfe").toDouble(), 150);
    EXPECT_DOUBLE_EQ(coluna(m, 11, "qtde_nfce").toDouble(), 1);
    EXPECT_DOUBLE_EQ(coluna(m, 11, "qtde_orcamento").toDouble(), 0);
    EXPECT_DOUBLE_EQ(coluna(m, 10, "qtde").toDouble(), 4); // the reversed 1004 left out
    EXPECT_EQ(coluna(m, 10, "linha").toString(), "LANCHES");
    // The product grid's figures as money and quantities, never raw.
    ASSERT_TRUE(m.Locate(QStringLiteral("codigo"), 10));
    for (const char* dinheiro : {"custo", "valor", "vl_nfce", "vl_nfe", "vl_orcamento"})
        EXPECT_EQ(m.FieldByName(QString::fromLatin1(dinheiro)).DisplayText().trimmed(),
                  FormataValor(m.FieldByName(QString::fromLatin1(dinheiro)).AsFloat()).trimmed())
            << dinheiro;
    EXPECT_EQ(m.FieldByName(QStringLiteral("qtde")).DisplayText().trimmed(), "4,000");

    EXPECT_EQ(r.edtvenda->text(), "301,00");
    EXPECT_EQ(r.edtcusto->text(), "186,00");
    EXPECT_EQ(r.edtlucro->text(), "115,00");
    EXPECT_EQ(r.edttotal_turno_nfce->text(), "100,00");
    EXPECT_EQ(r.edttotal_turno_nfe->text(), "150,00");
    EXPECT_TRUE(r.edttotal_turno_nfe->parentWidget()->isHidden());
    EXPECT_EQ(r.edttotal_turno_naofiscal->text(), "51,00");
    EXPECT_EQ(f.titulo->text(), "Relatórios");

    DataSet& g = r.qrresumolinhasturno();
    ASSERT_EQ(g.RecordCount(), 2);
    ASSERT_TRUE(g.Locate(QStringLiteral("linha"), QStringLiteral("BEBIDAS")));
    // Quantities at the three decimals a weighed product is sold with.
    EXPECT_EQ(g.FieldByName(QStringLiteral("qtde")).DisplayText().trimmed(), "20,000");
    EXPECT_EQ(g.FieldByName(QStringLiteral("qtde_cupom")).AsInteger(), 5);

    // The deleted product's row in red.
    ASSERT_TRUE(m.Locate(QStringLiteral("codigo"), 12));
    QTableView& grade = *r.dbgridresumoprod;
    EXPECT_EQ(grade.model()->data(grade.model()->index(m.RecNo() - 1, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    ASSERT_TRUE(m.Locate(QStringLiteral("codigo"), 10));
    EXPECT_FALSE(grade.model()->data(grade.model()->index(m.RecNo() - 1, 0), Qt::ForegroundRole).isValid());
}

// The shift summary's HTML reads the same table its own way: no rounding
// taken off, deleted products unnamed.
TEST_P(ResumoProdutos, TheHtmlSummaryKeepsItsOwnReading)
{
    const ProdutosTurno html = RefazerMovprod(7);
    ASSERT_EQ(html.produtos.size(), 3);
    EXPECT_EQ(html.produtos[2].descricao, "");
    EXPECT_EQ(html.produtos[2].valor, Moeda(32));
    const ProdutosTurno resumo = RefazerMovprod(7, LeitorMovprod::ResumoProdutos);
    EXPECT_EQ(resumo.produtos[2].descricao, "SUCO");
    EXPECT_EQ(resumo.produtos[2].valor, Moeda(31));
}

// Three products, each 0,5 at 3,35 = 1,675 in the shift: each row shows
// 1,68 (ABNT: the 7 kept is odd, so the 5 after it rounds up), and the
// screen's totals, the roll listing's and the HTML page's are the 5,04 of
// the rows, not the 5,025 of the lines summed first (5,02); cost 3 × 0,50.
TEST_P(ResumoProdutos, TheTotalsAreTheSumsOfTheRowsAsTheyShow)
{
    exec("delete from cupom1");
    exec("delete from cupom");
    venda(1101, 7, 5.03, 0, 0, false);
    for (int produto : {10, 11, 12})
        item(1101, produto, 0.5, 1, 3.35, 0, 3);

    Tfrmresumocaixa f;
    AbaResumoProdutos& r = mostrar(f);
    EXPECT_EQ(r.edtvenda->text(), "5,04");
    EXPECT_EQ(r.edtcusto->text(), "1,50");
    EXPECT_EQ(r.edtlucro->text(), "3,54");
    EXPECT_EQ(r.edttotal_turno_naofiscal->text(), "5,04");
    EXPECT_EQ(
        LinhasListagemProdutosTurno(LerListagemProdutosTurno(), QStringLiteral("0,00"), QStringLiteral("5,04"), 40)
            .last(),
        "     Total      R$ 5,04");

    const ProdutosTurno html = RefazerMovprod(7);
    ASSERT_EQ(html.produtos.size(), 3);
    for (const ProdutoTurno& p : html.produtos)
        EXPECT_EQ(p.valor, Moeda(1.68));
    EXPECT_EQ(html.venda, Moeda(5.04));
    EXPECT_EQ(html.orcamentos, Moeda(5.04));
}

TEST_P(ResumoProdutos, TheRollListingAtEachWidthAndOnlyOnRollLayouts)
{
    RefazerMovprod(7, LeitorMovprod::ResumoProdutos);
    const ListagemProdutosTurno l = LerListagemProdutosTurno();
    for (int largura : {48, 40})
        qvtest::ExpectGolden("tests/cash/golden/listagem_produtos_" + std::to_string(largura) + ".txt",
                             LinhasListagemProdutosTurno(l, QStringLiteral("100,00"), QStringLiteral("51,00"), largura)
                                     .join(QLatin1Char('\n'))
                                     .toStdString()
                                 + "\n");

    Tfrmresumocaixa f;
    AbaResumoProdutos& r = mostrar(f);
    path("NFCE_danfce_modelo", 1);
    r.btimprimir->click();
    EXPECT_TRUE(trabalhos().empty());
    EXPECT_TRUE(logText().contains(QStringLiteral("IMPRIMIR RESUMO DE PRODUTOS VENDIDOS NO TURNO")));
    path("NFCE_danfce_modelo", 0);
    r.btimprimir->click();
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_TRUE(ultimo().contains("RESUMO DE PRODUTOS VENDIDOS NO TURNO"));
    EXPECT_TRUE(ultimo().contains("     NFC-e      R$ 100,00"));
}

} // namespace

QV_INSTANTIATE_BOTH_ENGINES(ResumoProdutos);
