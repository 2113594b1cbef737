// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the product list (a deactivated product among
// them), the kit, package, add-on, manufacturing, filter, search, capture
// and viewer screens as an operator sees them.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "platform/camera/FakeCamera.h"
#include "pos/SaleTables.h"
#include "products/ProductTables.h"
#include "products/QuadroImagem.h"
#include "products/ubuscaprodutos.h"
#include "products/ucaptura.h"
#include "products/ucomplementos.h"
#include "products/ucomplprod.h"
#include "products/uembalagem.h"
#include "products/ufiltraprod.h"
#include "products/uimagem.h"
#include "products/ukit.h"
#include "products/umanufatura.h"
#include "products/uprod.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/Fotografia.h"

#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Adds nothing to the product fixture; it only names the group.
class TelasProdutos : public qvtest::ProductEngines {};

// Draws a 640 x 480 picture in code, so the capture and viewer screens need neither a camera nor
// an image file.
QImage fotoDeProduto()
{
    QImage i(640, 480, QImage::Format_RGB32);
    i.fill(QColor(0xF4, 0xEE, 0xE0));
    QPainter p(&i);
    p.setBrush(QColor(0xC8, 0x32, 0x28));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(320, 250), 170, 170);
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.drawEllipse(QPoint(320, 250), 140, 140);
    p.setPen(Qt::darkGray);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 22, QFont::Bold));
    p.drawText(QRect(0, 420, 640, 50), Qt::AlignCenter, QStringLiteral("PIZZA MUSSARELA"));
    return i;
}

TEST_P(TelasProdutos, Screenshots)
{
    // Skips unless a folder is given, and keeps to one engine so that each picture is written
    // once.
    if (qEnvironmentVariable("QV_SCREENSHOTS").isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    exec("insert into impressoras (codigo,descricao) values (1,'COZINHA')");
    exec("update produtos set custo=venda*0.6,qtde=24,CEST='0300100',marca='TIO JOAO',linha='MERCEARIA',"
         "ncm='10063021',impressora=1,touch_ordem='A01'");
    exec("update produtos set ativo=true,qtde=0 where codigo=?", {SaleCatalogue::kMinimo});
    exec("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,qtde,apagado) values "
         "(30,'KIT01','KIT CHURRASCO','UN','7890000000307',40,59.9,3,false),"
         "(31,'CARV','CARVAO 5KG','SC','7890000000314',12,18.9,40,false),"
         "(32,'SAL','SAL GROSSO 1KG','PC','7890000000321',2,4.5,55,false)");
    // The kit holds 2 bags at 17.50 and 1 pack of salt at 4, which makes 39.00. Sold apart at
    // their own prices they would make 2 x 18.90 + 4.50 = 42.30.
    exec("insert into prod2 (codigo,codigo_da_composicao,qtde,preco_venda) values (30,31,2,17.5),(30,32,1,4)");
    exec("insert into complementos (codigo,atalho,descricao,valor) values (10,'CT','CATUPIRY',2),(11,'BC','BACON',1.5),"
         "(12,'AZ','AZEITONA',0.5),(13,'OR','OREGANO EXTRA',0)");
    // Three of the four add-ons are tied to the pizza; the fourth stays free, so the editor has
    // one left to offer.
    exec("insert into prod3 (codigo_produto,codigo_complemento,acao) values (?,10,0),(?,11,0),(?,12,0)",
         {SaleCatalogue::kPizza, SaleCatalogue::kPizza, SaleCatalogue::kPizza});
    exec("insert into prod4 (codigo,arquivo) values (?,'7890000000017260512026031409301500.jpg')",
         {SaleCatalogue::kPizza});

    {
        Tfrmprod f;
        f.FormActivate();
        // The pages of the list show details of the current product, so the record is moved before
        // each picture.
        ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kPizza));
        f.paginas->setCurrentIndex(1);
        qvtest::Fotografar(f, "lista_produtos.png");
        ASSERT_TRUE(tblprod().Locate("codigo", 30));
        f.paginas->setCurrentIndex(2);
        qvtest::Fotografar(f, "lista_produtos_kit.png");
    }
    // The list screen has been using this shared table, so it is opened again with a known filter
    // before the next screens, which read its current record.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString());
    ASSERT_TRUE(tblprod().Locate("codigo", 30));
    {
        Tfrmkit f;
        qvtest::Fotografar(f, "montagem_kit.png");
    }
    ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kCaixa));
    {
        Tfrmembalagem f;
        qvtest::Fotografar(f, "embalagem.png");
    }
    ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kPizza));
    {
        Tfrmcomplprod f;
        qvtest::Fotografar(f, "editor_complementos.png");
    }
    // The add-ons screen completes an item already in the sale, so the pizza is sold first.
    sellProduct(SaleCatalogue::kPizza, 2);
    {
        Tfrmcomplementos f;
        // The product has to be set before FormActivate, which loads the add-ons offered for it.
        f.Produto_para_complementar = SaleCatalogue::kPizza;
        f.FormActivate();
        // Clicking the grid acts on the current row, so the cheese add-on is selected first. The
        // fields below are then filled with a free text that is not in the register.
        f.qrprod3_geral.Locate("atalho", "CT");
        f.dbgridcadcomplementoClick();
        f.edtref->setText("XX");
        f.edtdescricao->setText("SEM CEBOLA");
        qvtest::Fotografar(f, "complementos_item.png");
    }
    sellProduct(SaleCatalogue::kArroz, 3);
    {
        Tfrmmanufatura f;
        f.edtref->setText(QStringLiteral("REF%1").arg(SaleCatalogue::kPizza));
        // Called by hand because setting the text does not leave the field, and leaving it is what
        // looks the product up.
        f.edtrefEnter();
        qvtest::Fotografar(f, "manufatura.png");
    }
    {
        Tfrmfiltraprod f;
        f.edtmarca->setText("TIO");
        qvtest::Fotografar(f, "filtragem_produtos.png");
    }
    {
        Tfrmbuscaprodutos f;
        f.FormActivate();
        // Sends real key presses to the grid, since the search is typed there and not in an edit.
        QTest::keyClicks(f.dbgrid, "PRODUTO");
        qvtest::Fotografar(f, "pesquisa_em_produtos.png");
    }
    {
        // The factory is static and is replaced before the form is created, so the form receives a
        // camera that serves the drawn picture.
        Tfrmcaptura::setFabricaCamera([] { return std::make_unique<FakeCamera>(QList<QImage>{fotoDeProduto()}); });
        Tfrmcaptura f;
        f.FormActivate();
        // Runs one tick by hand to fetch a frame, with no wait for the real timer; the capture
        // button then has an image to keep.
        f.TimerTimer();
        f.btcapturarClick();
        qvtest::Fotografar(f, "captura_imagem.png");
        f.reject();
        // Removes the fake factory, which would otherwise outlive this form and serve later ones
        // too.
        Tfrmcaptura::setFabricaCamera({});
    }
    {
        Tfrmimagem f;
        // The picture is put straight into the frame and the title is typed in, so no file has to
        // exist at that path.
        f.foto->setImagem(fotoDeProduto());
        f.setWindowTitle("/loja/temp/7890000000017260512026031409301500.jpg");
        qvtest::Fotografar(f, "visualizacao_imagem.png");
    }
}

QV_INSTANTIATE_BOTH_ENGINES(TelasProdutos);

} // namespace
