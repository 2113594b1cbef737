// The thermal label screen (settings files, T1 to T4) and the sheet label
// screen (G1 to G5) with the sheets they preview.
#include "core/DailyLog.h"
#include "core/DataPacket.h"
#include "core/Transaction.h"
#include "labels/ConfigEtiquetadora.h"
#include "labels/FolhasEtiquetas.h"
#include "labels/uetiquetadora.h"
#include "labels/uetiquetadoragrafica.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PageRenderer.h"
#include "pos/ServicosImpressao.h"
#include "printing/TextPrinting.h"
#include "tests/labels/LabelFixture.h"
#include "tests/support/PdfTools.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// The texts of the labels a sheet holds (one "descricao" per label).
QStringList descricoes(const qvreport::PageDocument& doc)
{
    // One entry per label, page by page, so the size of the list is the number of labels and its
    // content shows their order.
    QStringList d;
    for (const qvreport::Page& p : doc.pages)
        for (const qvreport::PageItem* i : p.find(QStringLiteral("descricao")))
            d << i->text();
    return d;
}

DialogResponder confirmar()
{
    return [](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Return);
    };
}

} // namespace

// Each test runs on both engines. SetUp loads three products and three layouts; a test then picks
// the current product with lista and opens a screen through termica or grafica.
class LabelScreens : public LabelEngines {
protected:
    void SetUp() override
    {
        LabelEngines::SetUp();
        if (!HasDm())
            return;
        // The bar codes have 13, 8 and 12 figures. The first two are valid EAN codes; the third
        // isn't, and the sheet tests count on its being left out where a valid code is required.
        produto(1, QStringLiteral("PICANHA"), QStringLiteral("7891234567895"), 59.9, QStringLiteral("P1"));
        produto(2, QStringLiteral("ALCATRA"), QStringLiteral("12345670"), 39.5, QStringLiteral("A2"));
        produto(3, QStringLiteral("COSTELA"), QStringLiteral("789123456789"), 29.0, QStringLiteral("C3"));
        layout(1, QStringLiteral("GONDOLA"));
        layout(2, QStringLiteral("PRATELEIRA"));
        layout(3, QStringLiteral("BALCAO"));
    }
    std::unique_ptr<Tfrmetiquetadora> termica(int origem, int produtoCodigo = 1)
    {
        lista(produtoCodigo);
        auto f = std::make_unique<Tfrmetiquetadora>();
        // Must be set before FormActivate, which loads the settings file of this origin.
        f->origem_etiqueta = origem;
        f->FormActivate();
        return f;
    }
    std::unique_ptr<Tfrmetiquetadoragrafica> grafica(int modelo = -1)
    {
        // MANUAL lands at list position 0 and PIMACO 6180 at 1. The rows are inserted at each
        // call, so a test that calls this in a loop has to empty modetq between passes. A modelo
        // of -1 leaves nothing chosen.
        exec("insert into modetq (descricao, margem_esquerda, margem_superior, distancia_lateral, "
             "distancia_vertical, qtde_colunas, largura, altura) values "
             "('MANUAL', 5, 10, 3, 8, 2, 344, 142), ('PIMACO 6180', 5, 12, 3, 0, 4, 0, 0)");
        auto f = std::make_unique<Tfrmetiquetadoragrafica>();
        f->FormActivate();
        if (modelo >= 0)
            f->EscolherModelo(modelo);
        return f;
    }
};

TEST_P(LabelScreens, ThermalLabelsKeepTheSettingsFileOfTheirOrigin)
{
    for (int origem : {0, 1}) {
        SCOPED_TRACE(origem);
        // Both files go, so a file left by the previous pass can't upset the check that the other
        // origin's file doesn't exist.
        QFile::remove(ArquivoConfigEtiquetadora(0));
        QFile::remove(ArquivoConfigEtiquetadora(1));
        const size_t antes = trabalhos().size();
        auto f = termica(origem);
        EXPECT_EQ(f->cbetq_etiqueta->itemText(1), QStringLiteral("02 PRATELEIRA"));
        EXPECT_EQ(f->edtqtde->text(), QStringLiteral("1"));
        f->cbetq_etiqueta->setCurrentIndex(1);
        f->edtetq_impressora_nome->setText(QStringLiteral("etiquetas"));
        f->edtqtde->setText(QStringLiteral("3"));
        ASSERT_TRUE(f->ImprimirEtiquetas());
        const ConfigEtiquetadora c = LerConfigEtiquetadora(origem);
        EXPECT_EQ(c.etq_impressora_porta, QStringLiteral("etiquetas"));
        // List index 1 is kept as position 2, counted from one, beside the layout's code. Both are
        // 2 here because codes and positions still run in step; a later test pulls them apart.
        EXPECT_EQ(c.etq_etiqueta_modelo, 2);
        EXPECT_EQ(c.etq_etiqueta_codigo, 2);
        EXPECT_FALSE(QFile::exists(ArquivoConfigEtiquetadora(1 - origem)));
        ASSERT_EQ(trabalhos().size(), antes + 1);
        EXPECT_EQ(trabalhos().back().impressora, QStringLiteral("etiquetas"));
        EXPECT_TRUE(ultimo().contains("PRATELEIRA"));
        // Q0003 is the quantity 3 padded to four digits: a single job carries the number of
        // labels, instead of three jobs.
        EXPECT_TRUE(ultimo().contains("Q0003"));
        EXPECT_TRUE(log().contains("IMPRIMIR ETIQUETA - 3 PICANHA"));
        // A new screen of the same origin opens on what was kept.
        auto de_novo = termica(origem);
        EXPECT_EQ(de_novo->cbetq_etiqueta->currentIndex(), 1);
        EXPECT_EQ(de_novo->edtetq_impressora_nome->text(), QStringLiteral("etiquetas"));
    }
}

TEST_P(LabelScreens, EmptyOrZeroQuantityIsRefusedBeforeAnythingIsSavedOrPrinted)
{
    for (const char* qtde : {"", "0"}) {
        auto f = termica(0);
        f->cbetq_etiqueta->setCurrentIndex(0);
        f->edtqtde->setText(QString::fromLatin1(qtde));
        DialogResponderScope dialogos;
        EXPECT_FALSE(f->ImprimirEtiquetas());
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Informe a quantidade de etiquetas !")});
        // The missing file shows that the quantity is checked before the settings are saved, not
        // just before printing.
        EXPECT_FALSE(QFile::exists(ArquivoConfigEtiquetadora(0)));
        EXPECT_TRUE(trabalhos().empty());
    }
    // Only digits are typed into the quantity.
    auto f = termica(0);
    f->edtqtde->clear();
    // Key presses are sent because the filter on typing is what is tested: the "a" is dropped and
    // 12 remains.
    QTest::keyClicks(f->edtqtde, QStringLiteral("1a2"));
    EXPECT_EQ(f->edtqtde->text(), QStringLiteral("12"));
}

// A new shop's label settings name the placeholder "Generica", no printer:
// printing one label or the whole catalogue says once where to choose the
// printer and sends nothing; the screen stays open to choose it.
TEST_P(LabelScreens, WithNoLabelPrinterChosenTheScreenSaysWhereAndSendsNothing)
{
    for (const char* porta : {"Generica", ""}) {
        SCOPED_TRACE(porta);
        GravarConfigEtiquetadora(ConfigEtiquetadora{.etq_impressora_porta = QString::fromLatin1(porta)}, 0);
        auto f = termica(0);
        EXPECT_EQ(f->edtetq_impressora_nome->text(), QString::fromLatin1(porta));
        f->cbetq_etiqueta->setCurrentIndex(0);
        {
            DialogResponderScope dialogos;
            EXPECT_FALSE(f->ImprimirEtiquetas());
            EXPECT_EQ(messages(dialogos), QStringList{kAvisoEtiquetaSemImpressora});
        }
        {
            // The question needs a confirming responder, so the plain one above ends with its own
            // block. The notice follows the question, once for the whole catalogue of three
            // products.
            DialogResponderScope dialogos(confirmar());
            EXPECT_FALSE(f->ImprimirCadastro());
            EXPECT_EQ(messages(dialogos), (QStringList{QStringLiteral("Imprimir etiquetas do cadastro inteiro ?!"),
                                                       kAvisoEtiquetaSemImpressora}));
        }
        EXPECT_TRUE(trabalhos().empty());
        EXPECT_FALSE(log().contains("IMPRIMIR ETIQUETA"));
    }
    // Once a printer is chosen the same screen prints.
    auto f = termica(0);
    f->cbetq_etiqueta->setCurrentIndex(0);
    // The settings file still holds the empty name of the last pass; the name put into the field
    // is enough to print.
    f->edtetq_impressora_nome->setText(QStringLiteral("etiquetas"));
    ASSERT_TRUE(f->ImprimirEtiquetas());
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_EQ(trabalhos().back().impressora, QStringLiteral("etiquetas"));
}

TEST_P(LabelScreens, TheLayoutIsFoundByItsCodeAfterAnotherIsDeleted)
{
    auto f = termica(0);
    // Index 2 is layout 3. Once layout 2 is deleted it moves up to index 1, so the kept position 3
    // would point past the end and just the kept code finds it.
    f->cbetq_etiqueta->setCurrentIndex(2);
    f->edtetq_impressora_nome->setText(QStringLiteral("etiquetas"));
    ASSERT_TRUE(f->ImprimirEtiquetas());
    exec("delete from etiquetas where codigo=2");
    EXPECT_EQ(termica(0)->LayoutEscolhido(), 3);
    // The layout kept is gone: none is chosen rather than another.
    exec("delete from etiquetas where codigo=3");
    // 0 means no layout chosen: layout 1 is still there but must not be taken in its place.
    EXPECT_EQ(termica(0)->LayoutEscolhido(), 0);
    // A file that kept only the position falls back to it.
    DataPacket soPosicao;
    // There is no etq_etiqueta_codigo among the fields. Position 1 counts from one and means the
    // first entry, here layout 1, the one left after the deletions.
    soPosicao.campos = {{QStringLiteral("etq_impressora_porta"), QStringLiteral("string"), 100},
                        {QStringLiteral("etq_etiqueta_modelo"), QStringLiteral("i4"), 0}};
    soPosicao.linhas = {{{QStringLiteral("etq_impressora_porta"), QStringLiteral("etiquetas")},
                         {QStringLiteral("etq_etiqueta_modelo"), QStringLiteral("1")}}};
    GravarDataPacket(soPosicao, ArquivoConfigEtiquetadora(0));
    EXPECT_EQ(termica(0)->LayoutEscolhido(), 1);
}

TEST_P(LabelScreens, WholeListPrintsOneJobPerProduct)
{
    exec("delete from produtos");
    Transaction tx(dm().dbdados);
    for (int i = 1; i <= 500; ++i)
        produto(i, QStringLiteral("PRODUTO %1").arg(i), QString(), i);
    tx.commit();
    // Product 7 is current while the whole list prints: it appears in the log line and doesn't
    // limit the 500 jobs.
    auto f = termica(0, 7);
    f->cbetq_etiqueta->setCurrentIndex(0);
    f->edtetq_impressora_nome->setText(QStringLiteral("etiquetas"));
    {
        DialogResponderScope dialogos(confirmar());
        ASSERT_TRUE(f->ImprimirCadastro());
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Imprimir etiquetas do cadastro inteiro ?!")});
    }
    EXPECT_EQ(trabalhos().size(), 500u);
    EXPECT_TRUE(log().contains("IMPRIMIR ETIQUETA DE TODO O CADASTRO - PRODUTO 7"));
}

TEST_P(LabelScreens, A4SheetsOfTheThermalScreen)
{
    // Makes product 2 a package of 12 of product 1. ImprimirA4 still takes it, because it goes by
    // the bar code; ImprimirGondola leaves it out and takes COSTELA, whose 12 figures the first
    // sheet refuses.
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (2, 1, 12)");
    auto f = termica(0);
    f->ImprimirA4();
    ASSERT_EQ(folhas_.size(), 1u);
    EXPECT_EQ(folhas_[0].title, QStringLiteral("impressao etq"));
    // Only valid 13- or 8-figure codes.
    EXPECT_EQ(descricoes(folhas_[0]), (QStringList{QStringLiteral("PICANHA"), QStringLiteral("ALCATRA")}));
    f->ImprimirGondola();
    ASSERT_EQ(folhas_.size(), 2u);
    EXPECT_EQ(folhas_[1].title, QStringLiteral("impressao etqs"));
    // Every product but the package, whatever its code.
    EXPECT_EQ(descricoes(folhas_[1]), (QStringList{QStringLiteral("PICANHA"), QStringLiteral("COSTELA")}));
    EXPECT_TRUE(folhas_[1].pages[0].texts().contains(QStringLiteral("59,90")));
}

TEST_P(LabelScreens, SheetScreenNeedsAModel)
{
    auto f = grafica();
    for (QPushButton* b : {f->btimprimir, f->bta4prod, f->btwindows}) {
        DialogResponderScope dialogos;
        b->click();
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Nenhum modelo de etiqueta selecionado!")});
    }
    EXPECT_TRUE(folhas_.empty());
}

TEST_P(LabelScreens, SheetOfTheProductHoldsQuantityLabelsOfAValidCode)
{
    // Three labels are asked for in both cases, but the 12-figure code gives none. A sheet is
    // still produced, so the difference shows in the label count and not in a missing document.
    const struct {
        int produto;
        int labels;
    } casos[] = {{1, 3}, {3, 0}}; // 13 figures; 12 figures: an empty sheet
    for (const auto& c : casos) {
        lista(c.produto);
        auto f = grafica(1);
        f->edtqtde->setText(QStringLiteral("3"));
        f->ImprimirProduto();
        ASSERT_FALSE(folhas_.empty());
        EXPECT_EQ(descricoes(folhas_.back()).size(), c.labels);
        // The label rows are cleared once the sheet is made, so the next one starts from none.
        EXPECT_TRUE(f->tbletiquetas.isEmpty());
        exec("delete from modetq");
    }
}

TEST_P(LabelScreens, WholeCatalogueIgnoresAndRestoresTheFilter)
{
    // The filter leaves one product visible. The catalogue sheet must still hold ALCATRA, which
    // shows that the filter was lifted, and the last checks find it back in force. COSTELA is
    // missing for its 12 figures, not because of the filter.
    lista(1, QStringLiteral("codigo=1"));
    ASSERT_EQ(tblprod().RecordCount(), 1);
    auto f = grafica(1);
    f->ImprimirCadastro();
    ASSERT_EQ(folhas_.size(), 1u);
    EXPECT_EQ(descricoes(folhas_[0]), (QStringList{QStringLiteral("PICANHA"), QStringLiteral("ALCATRA")}));
    EXPECT_TRUE(tblprod().Filtered());
    EXPECT_EQ(tblprod().Filter(), QStringLiteral("codigo=1"));
    EXPECT_EQ(tblprod().RecordCount(), 1);
}

TEST_P(LabelScreens, SaleItemsArePrintedAsGiven)
{
    exec("insert into modetq (descricao, qtde_colunas) values ('MANUAL', 4), ('PIMACO', 4)");
    // Two equal lines must give two labels, as lines aren't merged. The price arrives with a
    // point, 59.9, and is printed as 59,90.
    const QList<EtiquetaProduto> linhas = {
        {QStringLiteral("R1"), QStringLiteral("7891234567895"), QStringLiteral("PICANHA"), QStringLiteral("KG"),
         QStringLiteral("59.9")},
        {QStringLiteral("R1"), QStringLiteral("7891234567895"), QStringLiteral("PICANHA"), QStringLiteral("KG"),
         QStringLiteral("59.9")},
    };
    {
        // The call below opens the screen as a dialog, so the checks and the click happen in this
        // responder. ASSERT_NE would leave just the lambda; the test body would go on.
        DialogResponderScope dialogos([](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmetiquetadoragrafica*>(r.dialog.data());
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(f->btimprimir->isEnabled());
            EXPECT_FALSE(f->bta4prod->isEnabled());
            EXPECT_FALSE(f->edtqtde->isEnabled());
            EXPECT_TRUE(f->edtdescricao->text().isEmpty());
            f->EscolherModelo(1);
            f->btwindows->click();
        });
        ASSERT_TRUE(servicosImpressao().EtiquetadoraGrafica);
        servicosImpressao().EtiquetadoraGrafica(linhas);
    }
    ASSERT_EQ(folhas_.size(), 1u);
    // The second entry prints on the small-label sheet.
    EXPECT_EQ(folhas_[0].title, QStringLiteral("impressao etq pqn"));
    EXPECT_EQ(descricoes(folhas_[0]).size(), 2);
    EXPECT_TRUE(folhas_[0].pages[0].texts().contains(QStringLiteral("59,90")));
}

TEST_P(LabelScreens, NewSheetModelFromTheChosenOne)
{
    auto f = grafica(1);
    EXPECT_TRUE(f->btnedita->isEnabled());
    EXPECT_FALSE(f->btnsalvamod->isEnabled());
    f->NovoModelo();
    // The list jumps to MANUAL and its name fills the description, but the figures stay those of
    // the model chosen before: 4 columns from PIMACO 6180, where MANUAL has 2.
    EXPECT_EQ(f->cbetq_etiqueta->currentIndex(), 0);
    EXPECT_EQ(f->edtdescricaomod->text(), QStringLiteral("MANUAL"));
    EXPECT_EQ(f->edtqtde_colunas->text(), QStringLiteral("4"));
    EXPECT_TRUE(f->btnsalvamod->isEnabled());
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(f->SalvarModelo());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Mude a descrição do modelo!")});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from modetq")), 2);
    f->edtdescricaomod->setText(QStringLiteral("PIMACO 4 COL"));
    f->edtmargem_esquerda->setText(QStringLiteral("7"));
    ASSERT_TRUE(f->SalvarModelo());
    const RowSet rs = dm().dbdados.Select(QStringLiteral(
        "select margem_esquerda, margem_superior, qtde_colunas from modetq where descricao='PIMACO 4 COL'"));
    ASSERT_EQ(rs.rows.size(), 1u);
    // 7 was entered above; 12 and 4 were carried over from PIMACO 6180. MANUAL would have given 10
    // and 2.
    EXPECT_EQ(rs.rows[0].value(0).toInt(), 7);
    EXPECT_EQ(rs.rows[0].value(1).toInt(), 12);
    EXPECT_EQ(rs.rows[0].value(2).toInt(), 4);
}

// A shop whose model table is empty still makes its first model: from
// "MANUAL", made then, as the first start makes it.
TEST_P(LabelScreens, AFirstModelIsMadeOnAnEmptyTable)
{
    auto f = std::make_unique<Tfrmetiquetadoragrafica>();
    f->FormActivate();
    ASSERT_EQ(f->cbetq_etiqueta->count(), 0);
    ASSERT_TRUE(f->btnedita->isEnabled());
    f->btnedita->click();
    ASSERT_EQ(f->cbetq_etiqueta->count(), 1);
    EXPECT_EQ(f->cbetq_etiqueta->currentIndex(), 0);
    EXPECT_EQ(f->edtdescricaomod->text(), QStringLiteral("MANUAL"));
    EXPECT_EQ(f->edtqtde_colunas->text(), QStringLiteral("2"));
    EXPECT_EQ(f->edtlargura->text(), QStringLiteral("344"));
    EXPECT_TRUE(f->edtdescricaomod->isEnabled());
    EXPECT_TRUE(f->btnsalvamod->isEnabled());
    f->edtdescricaomod->setText(QStringLiteral("GONDOLA 2 COL"));
    ASSERT_TRUE(f->SalvarModelo());
    EXPECT_EQ(count(QStringLiteral("select count(*) from modetq")), 2);
    // count returns the value the query selects, so this 2 is the number of columns of the new
    // model, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("select qtde_colunas from modetq where descricao='GONDOLA 2 COL'")), 2);
}

TEST_P(LabelScreens, ScalableSheetTakesTheModelsGeometry)
{
    lista(1);
    auto f = grafica(0);
    f->edtqtde->setText(QStringLiteral("3"));
    f->ImprimirProduto();
    ASSERT_EQ(folhas_.size(), 1u);
    const qvreport::Page& p = folhas_[0].pages[0];
    const auto retangulos = p.find(QStringLiteral("retangulo"));
    // With two columns, labels 0 and 1 share a row and label 2 opens the next. So 1 against 0
    // measures the column step and 2 against 0 the row step.
    ASSERT_EQ(retangulos.size(), 3u);
    // W 344 and H 142 pixels; left margin 5 mm; columns 3 mm apart; bands
    // 8 + 142 pixels high.
    EXPECT_NEAR(retangulos[0]->rect.width(), 344, 0.5);
    EXPECT_NEAR(retangulos[0]->rect.left(), qvreport::mmToPx(5), 0.5);
    // One gap of 3 mm is taken from 200 and the rest halved: 98.5 mm per column. With the gap
    // added, the second label starts 101.5 mm after the first.
    const qreal coluna = (qvreport::mmToPx(200) - qvreport::mmToPx(3)) / 2 + qvreport::mmToPx(3);
    EXPECT_NEAR(retangulos[1]->rect.left() - retangulos[0]->rect.left(), coluna, 0.5);
    EXPECT_NEAR(retangulos[2]->rect.top() - retangulos[0]->rect.top(), 150, 0.5);
    EXPECT_NEAR(retangulos[0]->rect.top(), qvreport::mmToPx(10), 0.5);
}

// Runs the LabelScreens tests once per engine; LabelSheets below is a plain TEST and runs once.
QV_INSTANTIATE_BOTH_ENGINES(LabelScreens);

// The three sheets as PDF: the texts and both EAN kinds read back.
TEST(LabelSheets, PdfHoldsTextsAndReadableBarCodes)
{
    QV_REQUIRE_PDF_TOOLS();
    // One code of 13 figures and one of 8, so both bar code kinds can be read back from the same
    // PDF.
    const QList<EtiquetaProduto> linhas = {
        {QStringLiteral("P1"), QStringLiteral("7891234567895"), QStringLiteral("PICANHA"), QStringLiteral("KG"),
         QStringLiteral("59,90")},
        {QStringLiteral("A2"), QStringLiteral("12345670"), QStringLiteral("ALCATRA"), QStringLiteral("UN"),
         QStringLiteral("39,50")},
    };
    // Empty unless the variable is set; then the first page of each sheet is also drawn to a PNG
    // in that folder. The checks don't depend on it.
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    const struct {
        const char* nome;
        qvreport::PageDocument doc;
        bool barras;
    } folhas[] = {
        {"etiquetas-folha", Tqretiqueta(linhas, QStringLiteral("MERCADO BOM PRECO")), true},
        {"etiquetas-folha-pequena", Tqretiquetapqn(linhas), true},
        {"etiquetas-gondola", Tqretiquetas(linhas), false},
    };
    QTemporaryDir dir;
    for (const auto& f : folhas) {
        SCOPED_TRACE(f.nome);
        const QString pdf = dir.filePath(QString::fromLatin1(f.nome) + QStringLiteral(".pdf"));
        qvreport::writePdf(f.doc, pdf);
        const QString texto = pdfText(pdf);
        for (const char* t : {"PICANHA", "59,90", "ALCATRA", "39,50"})
            EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t;
        if (f.barras) {
            const QStringList codigos = pdfBarcodes(pdf);
            EXPECT_TRUE(codigos.contains(QStringLiteral("EAN-13:7891234567895"))) << codigos.join(u' ').toStdString();
            EXPECT_TRUE(codigos.contains(QStringLiteral("EAN-8:12345670"))) << codigos.join(u' ').toStdString();
        }
        if (!pasta.isEmpty()) {
            const qvreport::Page& pagina = f.doc.pages.front();
            QImage img(pagina.sizePx.toSize(), QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the paper has to be painted before the page is
            // drawn.
            img.fill(Qt::white);
            QPainter painter(&img);
            qvreport::drawPage(painter, pagina);
            painter.end();
            img.save(pasta + QLatin1Char('/') + QString::fromLatin1(f.nome) + QStringLiteral(".png"));
        }
    }
}
