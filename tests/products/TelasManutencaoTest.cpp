// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the write-off, promotion editor and lists, the A4
// poster, the terminal and scale exports, the block H screen, the product
// history and the product list's merge and utilities pages.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "platform/report/PageRenderer.h"
#include "products/ManutencaoProdutos.h"
#include "products/ProductTables.h"
#include "products/HistoricoProduto.h"
#include "products/ubalancas.h"
#include "products/ublocoh.h"
#include "products/uhistprod.h"
#include "products/uperdas.h"
#include "products/uprod.h"
#include "products/uprodpromocao.h"
#include "products/upromocao.h"
#include "products/upromocoes.h"
#include "products/uqrcartaz.h"
#include "products/uterminais.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/Fotografia.h"

#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Adds nothing to the product fixture; the separate name gives these screenshots their own group
// of tests.
class TelasManutencao : public qvtest::ProductEngines {};

TEST_P(TelasManutencao, Screenshots)
{
    // The pictures are taken on SQLite alone. On the other engine they would overwrite files of
    // the same names.
    if (qEnvironmentVariable("QV_SCREENSHOTS").isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One instant is used for all the dates below, so promotions and history stay consistent even
    // if the run crosses midnight.
    const QDateTime agora = Clock::now();
    exec("update produtos set custo=venda*0.6,qtde=24,marca='TIO JOAO',ref='ARZ5'");
    SaleCatalogue::addPromotion(SaleCatalogue::kArroz, 0, 8.99, 0, 0, agora, agora.addDays(7));
    SaleCatalogue::addPromotion(SaleCatalogue::kQueijo, 1, 18.5, 0, 3, agora, agora.addDays(3));
    // This promotion ended two days ago, while the two above are running, so the lists have both
    // kinds to deal with.
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7.5, 0, 0, agora.addDays(-9), agora.addDays(-2));
    sellProduct(SaleCatalogue::kArroz, 2);
    sellProduct(SaleCatalogue::kCaixa, 1);
    {
        // Each form lives in its own block and is destroyed before the next opens, so they do not
        // compete for the shared tables.
        Tfrmperdas f;
        f.edtdesclcto->setText("ARROZ MOLHADO NA ENTREGA");
        f.edtgrupo->setText("AVARIA");
        qvtest::Fotografar(f, "saida_avulsa.png");
    }
    DataSet& p = tblprod();
    // The table is closed before the filter and index change and opened afterwards, so both apply
    // to the rows the promotion editor will see.
    p.Close();
    p.SetFilter("apagado<>true");
    p.SetFiltered(true);
    p.SetIndexName("descricao");
    p.Open();
    // The promotion editor works on the table's current product, so the table must stand on the
    // rice first.
    ASSERT_TRUE(p.Locate("codigo", SaleCatalogue::kArroz));
    {
        Tfrmpromocao f;
        f.novo = true;
        f.FormActivate();
        qvtest::Fotografar(f, "promocao.png");
    }
    {
        Tfrmpromocao f;
        // The same form serves for one product and for many; this value, set before FormActivate,
        // selects the mass version.
        f.operacao = 1;
        f.FormActivate();
        qvtest::Fotografar(f, "promocao_em_massa.png");
    }
    {
        Tfrmpromocoes f;
        qvtest::Fotografar(f, "promocoes.png");
        // The poster takes its data from the current row of the promotions query, so the row is
        // chosen before the document is built.
        ASSERT_TRUE(qrporomocoes().Locate("codigo", SaleCatalogue::kArroz));
        const qvreport::PageDocument doc = Tqrcartaz_a4_retrato(DadosDoCartaz(qrporomocoes())).Paginas();
        QImage pagina(doc.pages.front().sizePx.toSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the page is painted white before anything is drawn
        // on it.
        pagina.fill(Qt::white);
        QPainter pintor(&pagina);
        qvreport::drawPage(pintor, doc.pages.front());
        // The painter must let go of the image before it is saved.
        pintor.end();
        EXPECT_TRUE(pagina.save(pasta + "/cartaz_a4.png"));
    }
    {
        Tfrmprodpromocao f;
        qvtest::Fotografar(f, "produtos_em_promocao.png");
    }
    {
        Tfrmterminais f;
        f.edtpasta->setText("/loja/terminal/itens.txt");
        qvtest::Fotografar(f, "exportar_terminais.png");
    }
    {
        Tfrmbalancas f;
        f.edtpasta->setText("/loja/balanca");
        qvtest::Fotografar(f, "exportar_balancas.png");
    }
    {
        Tfrmblocoh f;
        qvtest::Fotografar(f, "bloco_h.png");
    }
    exec("insert into cupom (numero,data,hora,nfce_numero) values (900,?,'10:00:00',1234)", {agora.date()});
    exec("insert into cupom1 (item,numero,codigo,qtde,custo,valor_bruto_unitario) values (1,900,?,2,6,10)",
         {SaleCatalogue::kArroz});
    // A purchase three days back, a write-off yesterday and a sale today give the history one
    // movement of each kind, in date order.
    exec("insert into compra1 (numero,codigo,qtde,custo,vl_venda,data_compra,hora_entrada,compra_baixada) values "
         "(1,?,12,6,10,?,'08:00:00',true)",
         {SaleCatalogue::kArroz, agora.date().addDays(-3)});
    exec("insert into perdas (codigo,data,hora,qtde,grupo) values (?,?,'12:00:00',1,'AVARIA')",
         {SaleCatalogue::kArroz, agora.date().addDays(-1)});
    // Gathers the movements before the form is created; the form only displays them.
    PreencheHistorico(SaleCatalogue::kArroz);
    {
        Tfrmhistprod f;
        qvtest::Fotografar(f, "historico_produto.png");
    }
    {
        Tfrmprod f;
        f.FormActivate();
        ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kCaixa));
        // Adds the box to the merge list; the table then moves to the rice, so the page shows two
        // different products.
        f.btadicionaumClick();
        ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kArroz));
        // The page is found by its object name, so moving the tabs does not matter, but renaming
        // the widget would.
        f.paginas->setCurrentIndex(f.paginas->indexOf(f.findChild<QWidget*>("tsaglutinar")));
        qvtest::Fotografar(f, "lista_produtos_aglutinar.png");
        f.paginas->setCurrentIndex(f.paginas->indexOf(f.findChild<QWidget*>("tsutilitarios")));
        qvtest::Fotografar(f, "lista_produtos_utilitarios.png");
    }
}

// Registers the test for both engines; the check at its top then skips all but SQLite.
QV_INSTANTIATE_BOTH_ENGINES(TelasManutencao);

} // namespace
