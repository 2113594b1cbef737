// Promotions, both engines: the editor's new and edited promotions, the mass
// promotion from the sale's items (behind the products right) that the sale
// then applies, the promotions list's labels, posters and their page models,
// and the products-in-promotion search.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "platform/report/PrintJob.h"
#include "pos/ServicosImpressao.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/uprodpromocao.h"
#include "products/upromocao.h"
#include "products/upromocoes.h"
#include "products/uqrcartaz.h"
#include "tests/products/ProductFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using qvreport::mmToPx;
using qvtest::SaleCatalogue;

// A fixed start for the tests that override the clock, so each expected date is plain arithmetic
// on it, such as 10:15 on 4 March for `addDays(1)`. It has no milliseconds.
const QDateTime kAgora(QDate(2026, 3, 3), QTime(10, 15, 0));

// The preview handler and the label callback are set outside the fixture object, so a test that
// installs them depends on TearDown to take them out again.
class Promocoes : public qvtest::ProductEngines {
protected:
    void TearDown() override
    {
        // Both hooks hold references that die with the test: the preview lambda captures this
        // fixture, and the label callback captures a list local to its test. They are cleared
        // before the base class tears down the rest.
        qvreport::installPreview(nullptr);
        servicosImpressao().EtiquetaPromocao = nullptr;
        ProductEngines::TearDown();
    }
    // Leaves `tblprod()` on the given product, which is how a new promotion learns its product,
    // since the test hands the form no code. A failed ASSERT here returns from this helper only,
    // not from the calling test.
    static void abreProduto(int codigo)
    {
        DataSet& p = tblprod();
        // Closed first so that the filter is in place when the table opens, whatever state it was
        // left in.
        p.Close();
        p.SetFilter(QStringLiteral("apagado<>true"));
        p.SetFiltered(true);
        p.Open();
        ASSERT_TRUE(p.Locate("codigo", codigo));
    }
    // The tests read these columns by position (0 codigo, 1 tipo, 2 dti, 3 dtf, 4 preco, 6
    // qtde_venda), so a change in the select order must be followed there.
    RowSet promocoes()
    {
        return dm().dbdados.Select(
            "select codigo,tipo,dti,dtf,preco,desconto_percentual,qtde_venda from prod7 order by numero");
    }
    std::vector<qvreport::PageDocument> previstas_;
    void capturaPrevias()
    {
        // The document arrives by reference and is copied, so its pages can still be read after
        // the button's handler has returned.
        qvreport::installPreview(
            [this](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { previstas_.push_back(doc); });
    }
};

// Covers the form's two ways in: `novo` with the current product, and `origem` with `numero` for a
// stored promotion. Both call FormActivate directly, without showing the form.
TEST_P(Promocoes, ANewPromotionRunsADayAndAnEditKeepsItsKind)
{
    // Must be in force before the form is activated and saved, because the start and end dates
    // checked below are taken from the clock.
    const ClockOverride relogio(kAgora);
    abreProduto(SaleCatalogue::kPromocao);
    {
        Tfrmpromocao f;
        f.novo = true;
        f.FormActivate();
        EXPECT_EQ(f.edtpreco->text(), "10,00") << "the product's price proposed";
        EXPECT_EQ(f.lboperacao->text(), QString::fromUtf8("Promoção individual"));
        // Typed with a decimal comma; the row must hold 8.5.
        f.edtpreco->setText("8,5");
        EXPECT_TRUE(f.btsalvarClick());
    }
    RowSet r = promocoes();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].value(0).toInt(), SaleCatalogue::kPromocao);
    EXPECT_EQ(r.rows[0].value(1).toInt(), 0);
    EXPECT_EQ(r.rows[0].value(2).toDateTime(), kAgora);
    EXPECT_EQ(r.rows[0].value(3).toDateTime(), kAgora.addDays(1)) << "10:15 of the next day";
    EXPECT_DOUBLE_EQ(r.rows[0].value(4).toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(r.rows[0].value(6).toDouble(), 0.0);

    // A wholesale promotion edited from the promotions list, saved unchanged.
    const int atacado = SaleCatalogue::addPromotion(SaleCatalogue::kArroz, 1, 9, 0, 6, kAgora, kAgora.addDays(10));
    // Opened after the insert so that the list contains the new promotion, then placed on it
    // before the form starts.
    AbreQrPromocoes();
    ASSERT_TRUE(qrporomocoes().Locate("numero", atacado));
    {
        Tfrmpromocao f;
        // `novo` stays unset here. `origem` and `numero` are given before FormActivate, which
        // picks the page and fills the quantity from that promotion.
        f.origem = 1;
        f.numero = atacado;
        f.FormActivate();
        EXPECT_EQ(f.paginas->currentIndex(), 1) << "Por atacado";
        EXPECT_EQ(f.edtqtde->text(), "6");
        EXPECT_TRUE(f.btsalvarClick());
    }
    // Selected by number because the table now holds two promotions. The end must still be 13
    // March; the one-day run of a new promotion would give 4 March.
    r = dm().dbdados.Select("select tipo,preco,qtde_venda,dtf from prod7 where numero=?", {atacado});
    EXPECT_EQ(r.rows[0].value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value(1).toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(r.rows[0].value(2).toDouble(), 6.0);
    EXPECT_EQ(r.rows[0].value(3).toDateTime(), kAgora.addDays(10)) << "dates kept";
}

// Sells one product on two lines with different figures, tries the mass promotion without and then
// with the right, and sells the product again to see the stored price used.
TEST_P(Promocoes, TheMassPromotionKeepsTheLaterItemAndTheSaleAppliesIt)
{
    const ClockOverride relogio(kAgora);
    // A wholesale promotion (tipo 1, price 5 from 10 units) stands beforehand, so the single row
    // found at the end proves a replacement and not just an insert.
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 5, 0, 10, kAgora, kAgora.addDays(3));
    sellProduct(SaleCatalogue::kPromocao, 1);
    sellProduct(SaleCatalogue::kArroz, 1);
    sellProduct(SaleCatalogue::kPromocao, 2);
    // Item 3 is the second line of the same product. With price 8 and quantity 2 it differs from
    // item 1, which shows whose values are kept.
    dm().dblocal.Exec("update vendanfce set valor_unitario=8,desconto_percentual=0 where item_na_venda=3");
    const QString pergunta = QString::fromUtf8("A lista de produtos selecionada será promovida !");

    // The question would be answered with ENTER in this block too, so the refusal can only come
    // from the denied right.
    services_.deniedRights << 100;
    {
        // The answer is matched against the whole text of the alert; a question worded differently
        // would get ESC. The scope has to outlive the click that raises it.
        DialogResponderScope dialogs(respostas({pergunta}));
        Tfrmpromocao f;
        f.operacao = 1;
        f.FormActivate();
        EXPECT_EQ(f.lboperacao->text(), QString::fromUtf8("Promoção em massa"));
        EXPECT_FALSE(f.paginas->isVisibleTo(&f));
        EXPECT_FALSE(f.btsalvarClick()) << "prices change only with the products right";
    }
    // A refusal changes neither side: the old wholesale promotion is still the only row and the
    // three sale lines remain.
    EXPECT_EQ(promocoes().rows.size(), 1u);
    EXPECT_EQ(lineCount(), 3);

    services_.deniedRights.clear();
    {
        DialogResponderScope dialogs(respostas({pergunta}));
        Tfrmpromocao f;
        f.operacao = 1;
        f.FormActivate();
        EXPECT_TRUE(f.btsalvarClick());
    }
    EXPECT_EQ(lineCount(), 0) << "the sale starts again";
    const RowSet r =
        dm().dbdados.Select("select tipo,preco,qtde_venda,dti from prod7 where codigo=?", {SaleCatalogue::kPromocao});
    ASSERT_EQ(r.rows.size(), 1u) << "one promotion per product, the wholesale one replaced";
    // The row takes item 3 as it stands: price 8 and quantity 2, not the 1 + 2 = 3 units of both
    // lines.
    EXPECT_EQ(r.rows[0].value(0).toInt(), 0);
    EXPECT_DOUBLE_EQ(r.rows[0].value(1).toDouble(), 8.0) << "from the later item";
    EXPECT_DOUBLE_EQ(r.rows[0].value(2).toDouble(), 2.0);
    EXPECT_EQ(r.rows[0].value(3).toDateTime(), kAgora);

    // Moves the time to 10:16, a minute after the promotion's start, so the next sale falls
    // clearly inside its period.
    const ClockOverride depois(kAgora.addSecs(60));
    sellProduct(SaleCatalogue::kPromocao, 1);
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 8.0) << "the sale applies the new promotion";
}

// Runs the same buttons on a combo (tipo 2) and on a fixed price (tipo 0), telling the outcomes
// apart by the alerts, the label calls and the previews collected.
TEST_P(Promocoes, LabelsAndPostersOnlyForFixedPricesAndThePosterGoesOnWithoutItsPhoto)
{
    const ClockOverride relogio(kAgora);
    const int combo = SaleCatalogue::addPromotion(SaleCatalogue::kArroz, 2, 9, 0, 0, kAgora, kAgora.addDays(1));
    const int fixo = SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7.5, 0, 0, kAgora, kAgora.addDays(1));
    exec("update produtos set marca='BOA',ref='PROMO1' where codigo=?", {SaleCatalogue::kPromocao});
    // No file of this name is created by the test, which brings up the missing image alert.
    exec("insert into prod4 (codigo,arquivo) values (?,'sumiu.jpg')", {SaleCatalogue::kPromocao});
    QList<std::pair<int, int>> etiquetas;
    // Stands in for label printing and records product and promotion number, in that order.
    servicosImpressao().EtiquetaPromocao = [&etiquetas](int produto, int numero) {
        etiquetas.append({produto, numero});
    };
    capturaPrevias();
    DialogResponderScope dialogs(respostas());
    Tfrmpromocoes f;
    f.FormActivate();
    // The buttons work on the list's current row, so it is located after FormActivate and again
    // before the second round.
    ASSERT_TRUE(qrporomocoes().Locate("numero", combo));
    f.btetiquetaClick();
    f.btcartazClick();
    f.btcartazmeiaClick();
    EXPECT_TRUE(etiquetas.isEmpty());
    EXPECT_TRUE(previstas_.empty());
    ASSERT_TRUE(qrporomocoes().Locate("numero", fixo));
    f.btetiquetaClick();
    f.btcartazClick();
    // The order follows the clicks: label, poster and half-page poster of the combo, then the
    // poster of the fixed price. The fixed price's label adds no alert.
    EXPECT_EQ(alertas(dialogs),
              (QStringList{QString::fromUtf8("Esta modalidade de promoção não foi implementado !"),
                           QString::fromUtf8("O cartaz desta modalidade de promoção (Combo) não foi implementado !"),
                           QString::fromUtf8("O cartaz desta modalidade de promoção (Combo) não foi implementado !"),
                           QString::fromUtf8("A imagem sumiu.jpg não foi encontrada !")}));
    EXPECT_EQ(etiquetas, (QList<std::pair<int, int>>{{SaleCatalogue::kPromocao, fixo}}));
    ASSERT_EQ(previstas_.size(), 1u) << "the poster is shown without its photo";
    const QStringList textos = previstas_.front().pages.front().texts();
    EXPECT_TRUE(textos.contains("PRODUTO EM PROMOCAO"));
    EXPECT_TRUE(textos.contains("7,50"));
    EXPECT_TRUE(textos.contains("PROMO1"));
}

// Builds the page models straight from a `DadosCartaz`, with no form or preview, and measures the
// items by name.
TEST_P(Promocoes, PostersPlaceTheirTextsAtTheirMillimetresOverTheShopsBackground)
{
    DadosCartaz d{"CAFE PILAO 500G", "PILAO", "CAF01", "7891000100103", 12.9, QImage(40, 30, QImage::Format_RGB32)};
    const auto item = [](const qvreport::Page& p, const char* nome) {
        // Takes the first item of that name, or an empty rectangle when there is none, so
        // `front()` is not called on an empty list.
        const auto itens = p.find(QLatin1String(nome));
        return itens.empty() ? QRectF() : itens.front()->rect;
    };
    // Positions from the band's top left (the background covers the band).
    const auto confere = [&item](const qvreport::Page& p, const char* nome, qreal x, qreal y) {
        // Subtracting the background's corner takes the page margin out of the figures. The
        // millimetres are converted to pixels before the half-pixel tolerance applies.
        const QRectF fundo = item(p, "fundo");
        const QRectF r = item(p, nome);
        EXPECT_NEAR(r.left() - fundo.left(), mmToPx(x), 0.5) << nome;
        EXPECT_NEAR(r.top() - fundo.top(), mmToPx(y), 0.5) << nome;
    };
    const qvreport::PageDocument a4 = Tqrcartaz_a4_retrato(d).Paginas();
    ASSERT_EQ(a4.pages.size(), 1u);
    // Refers into `a4`, which therefore has to stay alive until the last check on `p`.
    const qvreport::Page& p = a4.pages.front();
    EXPECT_NEAR(item(p, "fundo").height(), mmToPx(276), 0.5);
    confere(p, "foto", 6.4, 40.2);
    EXPECT_NEAR(item(p, "foto").width(), mmToPx(178.1), 0.5);
    confere(p, "descricao", 0, 164.0);
    confere(p, "marca", 0, 178.6);
    confere(p, "quadro", 29.6, 197.1);
    confere(p, "lbref", 6.4, 230.5);
    confere(p, "barra", 91.0, 238.4);
    EXPECT_TRUE(p.texts().contains("12,90"));
    EXPECT_TRUE(p.find("descricao").front()->font.bold());

    // The half-page poster takes its background from this file, so it is saved before that poster
    // is built. One plain colour lets a single pixel identify it.
    QImage loja(80, 60, QImage::Format_RGB32);
    loja.fill(Qt::blue);
    ASSERT_TRUE(loja.save(ProgramFolder::file("promocao.bmp")));
    const qvreport::PageDocument meia = Tqrcartaz_a4_retratomeia(d).Paginas();
    const qvreport::Page& m = meia.pages.front();
    EXPECT_NEAR(item(m, "fundo").height(), mmToPx(141.3), 0.5);
    EXPECT_TRUE(m.find("foto").empty()) << "no photo on the half page";
    confere(m, "descricao", 0, 41.3);
    confere(m, "quadro", 29.6, 69.3);
    confere(m, "lbref", 6.4, 102.4);
    confere(m, "ref", 6.4, 110.3);
    EXPECT_EQ(m.find("fundo").front()->image.pixelColor(0, 0), QColor(Qt::blue)) << "the shop's background";
    EXPECT_NE(p.find("fundo").front()->image.pixelColor(0, 0), QColor(Qt::blue)) << "promocao1.bmp is the A4's";
}

// Follows one search box through typing on the grid, a text with a quote, and a deletion that
// resets it.
TEST_P(Promocoes, TheProductsInPromotionSearchBindsItsTextAndEndedOnesAreRed)
{
    const ClockOverride relogio(kAgora);
    // "CAF" is in the description of 40 and in the reference of 41, while 42 has it in neither, so
    // the search must give two rows.
    exec("insert into produtos (codigo,ref,descricao,un,venda,apagado) values "
         "(40,'X1','CAFE PILAO','UN',12,false),(41,'CAF-9','ACUCAR','UN',5,false),(42,'Z','LEITE','UN',4,false)");
    // Ran from 26 February to 2 March, so it is over at the test's time; the other two end on 5
    // March.
    SaleCatalogue::addPromotion(40, 0, 10, 0, 0, kAgora.addDays(-5), kAgora.addDays(-1));
    SaleCatalogue::addPromotion(41, 0, 4, 0, 0, kAgora, kAgora.addDays(2));
    const int leite = SaleCatalogue::addPromotion(42, 0, 3, 0, 0, kAgora, kAgora.addDays(2));
    DialogResponderScope dialogs(respostas({QString::fromUtf8("A promoção selecionada será excluída ?!")}));
    Tfrmprodpromocao f;
    f.FormActivate();
    DataSet& q = dm().qrprodpromocao;
    EXPECT_EQ(q.RecordCount(), 3);
    // The keys go to the grid, not to the search box, yet must arrive there in capitals.
    QTest::keyClicks(f.gridprodpromocao, "caf");
    EXPECT_EQ(f.edtbusca->text(), "CAF");
    EXPECT_EQ(q.RecordCount(), 2) << "by description and by reference";
    const QModelIndex primeira = f.gridprodpromocao->model()->index(0, 0);
    EXPECT_EQ(f.gridprodpromocao->model()->data(primeira, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
        << "the ended promotion comes first (by its end) and in red";
    f.edtbusca->setText("O'BRIEN");
    EXPECT_EQ(q.RecordCount(), 0) << "a quote is a character";

    // Narrows the list to product 42, which makes its promotion the one the delete button acts on.
    f.edtbusca->setText("LEITE");
    // As the question is set to be confirmed, only the missing right can keep the row in place.
    services_.deniedRights << 110;
    f.btapagarClick();
    EXPECT_EQ(valor("select count(*) from prod7 where numero=?", {leite}).toInt(), 1);
    services_.deniedRights.clear();
    f.btapagarClick();
    EXPECT_EQ(valor("select count(*) from prod7 where numero=?", {leite}).toInt(), 0);
    // Three promotions less the deleted one; the search for LEITE no longer applies.
    EXPECT_EQ(q.RecordCount(), 2) << "the whole list again";
    EXPECT_TRUE(f.edtbusca->text().isEmpty());
}

QV_INSTANTIATE_BOTH_ENGINES(Promocoes);

} // namespace
