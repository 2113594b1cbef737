// The product tax data screen on the shop fixture, both engines.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "products/udadosprod.h"
#include "tests/products/ProductFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Drives the product tax screen against a database and checks what reaches the tables. The screen
// takes no product argument: it works on the product located beforehand, so each test positions
// the product, activates the form, fills fields, calls Salvar and then reads prod6 and prod9 back
// with plain queries. Saves run under a DialogResponderScope, which supplies the replies and
// records the messages for comparison. Activation already writes to prod6, so the order of
// locating, activating and counting rows matters.
class TaxData : public qvtest::ProductEngines {
protected:
    // The screen for the product `codigo`, activated (not shown).
    std::unique_ptr<Tfrmdadosprod> abre(int codigo)
    {
        // EXPECT rather than ASSERT, because the fatal form returns void and cannot be used in a
        // function that returns a value. A failed lookup is therefore reported, but the screen
        // still opens.
        EXPECT_TRUE(LocalizaProdutoPorCodigo(QString::number(codigo)));
        auto f = std::make_unique<Tfrmdadosprod>();
        f->FormActivate();
        return f;
    }
    // A table name cannot be a bound parameter, so it is spliced into the text while the code is
    // bound. Pass only literal names.
    int linhas(const char* tabela, int codigo)
    {
        return valor(QStringLiteral("select count(*) from %1 where codigo=?").arg(QLatin1String(tabela)), {codigo})
            .toInt();
    }
    QVariant prod6(int codigo, const char* coluna)
    {
        return valor(QStringLiteral("select %1 from prod6 where codigo=?").arg(QLatin1String(coluna)), {codigo});
    }
};

TEST_P(TaxData, OpeningMakesTheRowAndSavingComputesTheWithheldIcms)
{
    ASSERT_EQ(linhas("prod6", SaleCatalogue::kArroz), 0);
    {
        // The inner scope destroys the first screen before the second one opens. Salvar is never
        // called here, so the row counted afterwards can only come from activation.
        auto f = abre(SaleCatalogue::kArroz);
        f->reject(); // left with ESC
    }
    EXPECT_EQ(linhas("prod6", SaleCatalogue::kArroz), 1);

    auto f = abre(SaleCatalogue::kArroz);
    // Still true on the second opening: activation creates the prod6 row but leaves prod9 alone
    // until a save.
    EXPECT_TRUE(f->novo_reforma_tributaria);
    EXPECT_FALSE(f->cbglp->isChecked()); // anp_tipo empty
    f->edtvbstretido->setText("100,00");
    f->edtaliqicmsstretido->setText("18,00");
    f->edtcfop->setText("5405");
    f->edtcst_csosn->setText("500");
    f->edtun_trib->setText("KG");
    // The apostrophe would end a quoted SQL literal early, so this text has to come back from the
    // table unchanged.
    f->edtdescricao->setText("LOTE D'OURO"); // text that reached the field by other ways
    f->cbglp->setChecked(true);
    f->reforma.at("cstis")->setText("000");
    f->reforma.at("aliqcbs")->setText("0,9");
    f->reforma.at("aliqefetibsmun")->setText("0,1");
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(f->Salvar());
    // The withheld tax was never typed; saving derives it from base and rate: 100,00 * 18,00 / 100
    // = 18.
    EXPECT_DOUBLE_EQ(prod6(SaleCatalogue::kArroz, "vICMSSTRet").toDouble(), 18);
    EXPECT_DOUBLE_EQ(prod6(SaleCatalogue::kArroz, "vBCSTRet").toDouble(), 100);
    // prod6 keeps the CFOP without its leading 5: "5405" is stored as "405", and loading puts the
    // digit back.
    EXPECT_EQ(prod6(SaleCatalogue::kArroz, "cfop").toString(), "405");
    EXPECT_EQ(prod6(SaleCatalogue::kArroz, "anp_tipo").toInt(), 1);
    EXPECT_EQ(prod6(SaleCatalogue::kArroz, "informacao_complementar").toString(), "LOTE D'OURO");
    EXPECT_EQ(valor("select cstis from prod9 where codigo=?", {SaleCatalogue::kArroz}).toString(), "000");
    EXPECT_DOUBLE_EQ(valor("select aliqcbs from prod9 where codigo=?", {SaleCatalogue::kArroz}).toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(valor("select aliqefetibsmun from prod9 where codigo=?", {SaleCatalogue::kArroz}).toDouble(), 0.1);

    // Opened again: the rows load, the tax-reform row is edited in place.
    auto g = abre(SaleCatalogue::kArroz);
    EXPECT_EQ(g->edtcfop->text(), "5405"); // read as typed
    EXPECT_FALSE(g->novo_reforma_tributaria);
    EXPECT_TRUE(g->cbglp->isChecked());
    EXPECT_EQ(g->edtvbstretido->text(), "100,00");
    EXPECT_EQ(g->reforma.at("aliqcbs")->text(), "0,90");
    g->reforma.at("aliqcbs")->setText("1");
    ASSERT_TRUE(g->Salvar());
    // Still one row after the second save, so the flag being false led to an update and not a
    // second insert.
    EXPECT_EQ(linhas("prod9", SaleCatalogue::kArroz), 1);
    EXPECT_DOUBLE_EQ(valor("select aliqcbs from prod9 where codigo=?", {SaleCatalogue::kArroz}).toDouble(), 1);
}

TEST_P(TaxData, TheMakersAnswersFillTheFields)
{
    auto f = abre(SaleCatalogue::kArroz);
    // The answer is split at the bar: the benefit code comes first, then the percentage. "12,5
    // Qt.3" yields 12,5, shown with five decimals, and the text after the number is dropped.
    f->AplicaCBENEF("ABC12345|12,5 Qt.3");
    EXPECT_EQ(f->edtcBenef->text(), "ABC12345");
    EXPECT_EQ(f->edtpDif->text(), "12,50000");
    // Here the rate precedes the base, and the thousands point is kept in the field.
    f->AplicaICMSRetido("18,00|1.234,56");
    EXPECT_EQ(f->edtaliqicmsstretido->text(), "18,00");
    EXPECT_EQ(f->edtvbstretido->text(), "1.234,56");
}

TEST_P(TaxData, ApplyToAllWritesTheFilteredProductsOnly)
{
    const QString pergunta = QString::fromUtf8("Todos os produtos serão atualizados com as informações digitadas ?");
    AbreTabela(tblprod(), QStringLiteral("apagado<>true and codigo<=3"), QString());
    ASSERT_EQ(tblprod().RecordCount(), 3);
    tblprod().Locate("codigo", SaleCatalogue::kQueijo);
    // Gives one product in the filter an existing row, so the bulk save must update it while
    // inserting for a product that has none. The count of 1 per product below catches a duplicate.
    exec("insert into prod6 (codigo,cfop,informacao_complementar) values (?,'102','SO O DOIS')",
         {SaleCatalogue::kSemPreco});

    // Built without the helper: the screen must take the record on which tblprod stands, inside
    // the filtered list.
    auto f = std::make_unique<Tfrmdadosprod>();
    f->FormActivate();
    f->edtcfop->setText("5656");
    f->edticms->setText("12");
    f->reforma.at("cstcbs")->setText("200");
    f->cbtudo->setChecked(true);
    {
        DialogResponderScope dialogs(respostas({pergunta}));
        ASSERT_TRUE(f->Salvar());
        EXPECT_EQ(alertas(dialogs), QStringList{pergunta});
    }
    for (int codigo : {SaleCatalogue::kArroz, SaleCatalogue::kSemPreco, SaleCatalogue::kQueijo}) {
        EXPECT_EQ(linhas("prod6", codigo), 1) << codigo;
        EXPECT_EQ(prod6(codigo, "cfop").toString(), "656") << codigo;
        EXPECT_DOUBLE_EQ(prod6(codigo, "icms").toDouble(), 12) << codigo;
    }
    // Counts over the whole table, so a write outside the filter would show as a fourth row.
    EXPECT_EQ(valor("select count(*) from prod6 where cfop='656'").toInt(), 3);
    EXPECT_EQ(prod6(SaleCatalogue::kCesta, "cfop").toString(), "405"); // untouched
    EXPECT_EQ(linhas("prod9", SaleCatalogue::kQueijo), 1); // the tax reform: only the screen's product
    EXPECT_EQ(linhas("prod9", SaleCatalogue::kArroz), 0);
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), SaleCatalogue::kQueijo); // back where it was
    EXPECT_TRUE(f->btsalvar->isEnabled());

    // Right 110 refused: prod6 unchanged, the tax-reform row saved.
    services_.deniedRights << 110;
    auto g = std::make_unique<Tfrmdadosprod>();
    g->FormActivate();
    g->edtcfop->setText("5999");
    g->reforma.at("cstcbs")->setText("410");
    g->cbtudo->setChecked(true);
    DialogResponderScope dialogs(respostas({pergunta}));
    ASSERT_TRUE(g->Salvar());
    EXPECT_EQ(valor("select count(*) from prod6 where cfop='999'").toInt(), 0);
    EXPECT_EQ(valor("select cstcbs from prod9 where codigo=?", {SaleCatalogue::kQueijo}).toString(), "410");
}

// The CFOP is typed whole, four figures; one cut short (the old field took
// three: "5102" became "510") or of another operation is refused with its
// reason and nothing is saved; the shop's CFOP table, once it holds codes,
// names the valid ones.
TEST_P(TaxData, TheCfopIsTypedWholeAndChecked)
{
    struct Caso {
        const char* digitado;
        // Null and "" differ: null expects Salvar to return false, while "" expects a successful
        // save that stores an empty CFOP.
        const char* guardado; // null: refused
        const char* aviso;
    };
    const Caso semTabela[] = {
        {"5102", "102", nullptr},
        {"", "", nullptr}, // the settings' default
        {"510", nullptr, "O CFOP tem 4 algarismos (ex.: 5102). \"510\" não é um CFOP !"},
        {"6102", nullptr, "Informe o CFOP de venda dentro do estado, que começa com 5 (ex.: 5102) !"},
    };
    auto experimenta = [&](const Caso& c) {
        // Removes what the previous case stored. Otherwise the "102" of the first case would still
        // be there when a refused one expects an empty column.
        exec("delete from prod6 where codigo=?", {SaleCatalogue::kArroz});
        auto f = abre(SaleCatalogue::kArroz);
        EXPECT_EQ(f->edtcfop->maxLength(), 4);
        f->edtcfop->setText(QString::fromUtf8(c.digitado));
        DialogResponderScope dialogs(respostas());
        EXPECT_EQ(f->Salvar(), c.guardado != nullptr) << c.digitado;
        EXPECT_EQ(alertas(dialogs), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList()) << c.digitado;
        EXPECT_EQ(prod6(SaleCatalogue::kArroz, "cfop").toString(), QString::fromUtf8(c.guardado ? c.guardado : ""))
            << c.digitado;
    };
    for (const Caso& c : semTabela)
        experimenta(c);
    // Must follow the loop: with no codes in the table only the form of the number is checked.
    // Once one code exists, 5109 is refused although it has four figures and starts with 5.
    exec("insert into cfop (codigo,descricao) values ('5102','VENDA DE MERCADORIA ADQUIRIDA')");
    experimenta({"5102", "102", nullptr});
    experimenta({"5109", nullptr, "O CFOP 5109 não consta na tabela de CFOP !"});
}

// TEST_P bodies do not run until the suite is instantiated; this line supplies the engines as
// parameters.
QV_INSTANTIATE_BOTH_ENGINES(TaxData);

} // namespace
