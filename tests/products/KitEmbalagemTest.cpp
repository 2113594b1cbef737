// Kits and packages on the shop fixture, both engines: the kit's total from
// its lines' money texts, the package relation and the unit product made
// out of a package in one transaction.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"
#include "products/CodigosInternos.h"
#include "products/InstalarProdutos.h"
#include "products/ProductTables.h"
#include "products/ucadprod.h"
#include "products/uembalagem.h"
#include "products/ukit.h"
#include "tests/products/ProductFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Fixture for every test below: it opens the product list that the screens work from and adds
// helpers that place the list on a product, read one column back and read the day's log.
class KitsEmbalagens : public qvtest::ProductEngines {
protected:
    // The base fixture has to run first, because the product table is reached only once the data
    // module exists; without one, the table is left unopened.
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        // Under SQL rules a null apagado does not satisfy this filter, which is why the inserts in
        // these tests set it to false explicitly.
        AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QStringLiteral("descricao"));
    }
    void naLista(int codigo)
    {
        // The rows are inserted by direct SQL after the table was opened, so the list must be read
        // again before the new code can be found. The screens then act on the row found here.
        tblprod().Refresh();
        ASSERT_TRUE(LocalizaNaTabela(tblprod(), QStringLiteral("codigo"), codigo));
    }
    QVariant coluna(int codigo, const char* c)
    {
        // A placeholder can bind a value but not a column name, so the name is pasted into the
        // statement; pass only fixed names here.
        return valor(QStringLiteral("select %1 from produtos where codigo=?").arg(QLatin1String(c)), {codigo});
    }
    QString diario()
    {
        // A log that cannot be opened reads as empty text, so a test looking for an entry fails on
        // its own expectation. The bytes are decoded from Windows-1252 so that they compare with
        // Unicode literals.
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QString();
    }
};

TEST_P(KitsEmbalagens, TheKitTotalAddsItsLinesAsShownAndMayBecomeItsPrice)
{
    exec("insert into produtos (codigo,ref,descricao,barra,venda,apagado) values "
         "(30,'KIT','KIT FERRAGENS','3000',5,false),(31,'PAR','PARAFUSO','3100',2,false),"
         "(32,'POR','PORCA','3200',1,false)");
    naLista(30);
    Tfrmkit f;
    f.FormActivate();
    EXPECT_EQ(f.edttotal->text(), "0,00");
    DialogResponderScope dialogs(respostas({QString::fromUtf8("Atualizar o preço do kit para o valor calculado ?!")}));
    // Adds one line the way a user would: new line, barcode, lookup, then quantity and price. The
    // price typed is the line's own, here 1,50 and 0,75 against product prices of 2 and 1.
    const auto componente = [&f](const char* barra, const char* qtde, const char* venda) {
        f.btnovoClick();
        f.edtref->setText(QString::fromLatin1(barra));
        f.edtrefEnter();
        f.edtqtde->setText(QString::fromLatin1(qtde));
        f.edtvenda->setText(QString::fromLatin1(venda));
        f.btsalvaClick();
    };
    componente("3100", "3,00", "1,50");
    componente("3200", "2,00", "0,75");
    DataSet& linhas = tblprod2();
    QStringList totais;
    // Each total is compared as displayed text: 3,00 x 1,50 gives 4,50 and 2,00 x 0,75 gives 1,50,
    // which add up to the 6,00 shown by the screen.
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        totais << linhas.FieldByName("descricao").AsString() + u' '
                      + linhas.FieldByName("total").DisplayText().trimmed();
    EXPECT_EQ(totais, (QStringList{"PARAFUSO 4,50", "PORCA 1,50"}));
    EXPECT_EQ(f.edttotal->text(), "6,00");

    // The kit itself is no component of its own.
    f.btnovoClick();
    f.edtref->setText("3000");
    f.edtrefEnter();
    f.btsalvaClick();
    // Comparing the whole list fixes the order too: the lookup refuses the kit first, then saving
    // finds the line incomplete. It also shows that adding the two valid lines raised no message.
    EXPECT_EQ(alertas(dialogs), (QStringList{QString::fromUtf8("O ítem solicitado não pode compor este produto !!"),
                                             QString::fromUtf8("Falta dados para salvar o ítem !")}));
    EXPECT_EQ(valor("select count(*) from prod2 where codigo=30").toInt(), 2);

    // Leaving with a total above the price asks; ENTER makes it the price.
    f.btvoltaClick();
    EXPECT_EQ(alertas(dialogs).last(), QString::fromUtf8("Atualizar o preço do kit para o valor calculado ?!"));
    // The stored price was 5, so 6 can only come from the accepted question.
    EXPECT_DOUBLE_EQ(coluna(30, "venda").toDouble(), 6.0);
}

TEST_P(KitsEmbalagens, PackingCopiesThePackageIntoItsUnitInOneTransaction)
{
    exec("insert into produtos (codigo,ref,descricao,un,barra,marca,ncm,custo,venda,qtde,validade,apagado) values "
         "(36,'CX12','CERVEJA LATA CX12','CX','7890000000361','BOA','22030000',18,24,5,90,false)");
    naLista(36);
    DialogResponderScope dialogs(
        respostas({QString::fromUtf8("Será clonando os dados do cadastro selecionado para embalar ?!")}));
    {
        // The inner block destroys the screen before the results are checked, so the checks below
        // look at the database and the list alone.
        Tfrmembalagem f;
        f.FormActivate();
        f.edtqtde->setText("0,00");
        f.btembalarClick(); // a unit of nothing would divide by zero
        EXPECT_EQ(contaProdutos(), 9);
        f.edtqtde->setText("12,00");
        f.btembalarClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(alertas(dialogs).first(), QString::fromUtf8("Falta dados para salvar o registro !!"));
    // The unit takes the code after the package's 36. Its amounts are the package's divided by the
    // 12 units: price 24 / 12 = 2 and cost 18 / 12 = 1.5. Stock starts at zero instead of copying
    // the 5, while brand, ncm and validade are carried over.
    const RowSet u = dm().dbdados.Select("select descricao,un,venda,custo,qtde,ref,barra,marca,ncm,validade "
                                         "from produtos where codigo=37");
    ASSERT_EQ(u.rows.size(), 1u);
    const Row& r = u.rows.front();
    EXPECT_EQ(r.value(0).toString(), "CERVEJA LATA CX12 - UNIDADE");
    EXPECT_EQ(r.value(1).toString(), "UN");
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 0.0);
    EXPECT_EQ(r.value(5).toString(), "M_37");
    // The last digit is the EAN-13 check digit: 5 + 3 + 7 x 3 = 29, and 1 more reaches the next
    // multiple of ten.
    EXPECT_EQ(r.value(6).toString(), "5000000000371");
    EXPECT_EQ(r.value(6).toString(), CodigoBarrasUnidade(37));
    EXPECT_EQ(r.value(7).toString(), "BOA");
    EXPECT_EQ(r.value(8).toString(), "22030000");
    EXPECT_EQ(r.value(9).toInt(), 90);
    // In prod1, codigo holds the package and codigo_da_composicao its content, with qtde as the
    // number of units inside.
    const RowSet p1 = dm().dbdados.Select("select codigo,codigo_da_composicao,qtde from prod1 where codigo=36");
    ASSERT_EQ(p1.rows.size(), 1u);
    EXPECT_EQ(p1.rows.front().value(1).toInt(), 37);
    EXPECT_DOUBLE_EQ(p1.rows.front().value(2).toDouble(), 12.0);
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), 36) << "the list is back on the package";

    // Once packed, the screen shows the relation and refuses to pack again.
    Tfrmembalagem outra;
    outra.FormActivate();
    EXPECT_EQ(outra.edtqtde->text(), "12,00");
    EXPECT_EQ(outra.edtdescricao->text(), "CERVEJA LATA CX12 - UNIDADE");
    outra.btembalarClick();
    EXPECT_EQ(alertas(dialogs).last(), QString::fromUtf8("Produto já embalado !"));
    EXPECT_EQ(contaProdutos(), 10);
}

TEST_P(KitsEmbalagens, AFailedPackingWritesNoUnit)
{
    exec("insert into produtos (codigo,descricao,custo,venda,apagado) values (36,'REFRIGERANTE FARDO',12,18,false)");
    naLista(36);
    const QString pergunta = QString::fromUtf8("Será clonando os dados do cadastro selecionado para embalar ?!");
    DialogResponderScope dialogs(respostas({pergunta}));
    Tfrmembalagem f;
    f.FormActivate();
    // The table is dropped only after FormActivate, since activation shows an existing relation
    // and needs the table to read it.
    exec("drop table prod1"); // the relation cannot be written
    f.edtqtde->setText("6,00");
    f.btembalarClick();
    ASSERT_EQ(alertas(dialogs).size(), 2);
    EXPECT_EQ(alertas(dialogs).front(), pergunta);
    // The wording depends on the engine, so only the presence of a message is checked.
    EXPECT_FALSE(alertas(dialogs).back().isEmpty()) << "the database's message";
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(contaProdutos(), 9) << "the unit went with the rollback";
}

TEST_P(KitsEmbalagens, TheRelationRefusesNestingAndItselfAndIsLogged)
{
    exec("insert into produtos (codigo,ref,descricao,barra,apagado) values (40,'FD6','AGUA FARDO 6','4000',false)");
    naLista(40);
    DialogResponderScope dialogs(respostas());
    Tfrmembalagem f;
    f.FormActivate();
    EXPECT_EQ(f.lbembalagem->text(), "AGUA FARDO 6");
    struct Caso {
        QString conteudo;
        QString qtde;
        QString aviso;
    };
    // Neighbouring cases expect different texts, so a message left over from the previous round
    // cannot satisfy the check on the last one.
    const Caso casos[] = {
        {SaleCatalogue::barra(SaleCatalogue::kCaixa), "6,00",
         QString::fromUtf8("O produto para embalar é uma embalagem !!")},
        {SaleCatalogue::barra(SaleCatalogue::kArroz), "0,00",
         QString::fromUtf8("Falta dados para salvar o registro !!")},
        {"4000", "6,00", QString::fromUtf8("O ítem solicitado não pode compor este produto !!")},
    };
    for (const Caso& c : casos) {
        // Clearing the code first makes a filled field below mean that this round's lookup
        // accepted the product.
        f.edtcodigo->clear();
        f.edtref->setText(c.conteudo);
        f.edtrefEnter();
        f.edtqtde->setText(c.qtde);
        // A refusal at lookup leaves the code empty; saving then could add another message and
        // hide the one expected.
        if (!f.edtcodigo->text().isEmpty())
            f.btsalvaClick();
        EXPECT_EQ(alertas(dialogs).last(), c.aviso) << c.conteudo.toStdString();
    }
    EXPECT_EQ(valor("select count(*) from prod1 where codigo=40").toInt(), 0);
    f.edtref->setText(SaleCatalogue::barra(SaleCatalogue::kArroz));
    f.edtrefEnter();
    f.edtqtde->setText("6,00");
    f.btsalvaClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(
        valor("select qtde from prod1 where codigo=40 and codigo_da_composicao=?", {SaleCatalogue::kArroz}).toDouble(),
        6.0);
    // The entry names the package first, then the quantity and the content; the apostrophe in the
    // product name must come through unchanged.
    EXPECT_TRUE(
        diario().contains(QString::fromUtf8(":EMBALANDO PRODUTO - 40 AGUA FARDO 6 CONTENDO 6,00 1 ARROZ D'AGUA 5KG:")));
}

TEST_P(KitsEmbalagens, TheEditorsPackageButtonOpensThePackageScreen)
{
    InstalarProdutos();
    naLista(SaleCatalogue::kArroz);
    Tfrmcadprod editor;
    editor.FormActivate();
    DialogResponderScope dialogs(respostas());
    editor.btembalagemClick();
    EXPECT_TRUE(dialogs.names().contains("Tfrmembalagem")) << dialogs.names().join(',').toStdString();
}

// Parameterised tests run only when instantiated; this line makes each test above run on both
// engines.
QV_INSTANTIATE_BOTH_ENGINES(KitsEmbalagens);

} // namespace
