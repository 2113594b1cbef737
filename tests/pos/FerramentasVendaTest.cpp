// The sales screen's tools on the lines of the sale in progress: stock
// counts (adjusting and additive) and labels, on both engines.
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DatabaseError.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/EtiquetasVenda.h"
#include "pos/InventarioVenda.h"
#include "pos/SaleTables.h"
#include "tests/pos/AlertTexts.h"
#include "tests/support/SaleFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::alertas;

using qvtest::SaleCatalogue;

// Presses Return on the dialog, which the questions of the count buttons take as yes; requests
// without a dialog are skipped.
void confirma(DialogRequest& r)
{
    if (r.dialog)
        QTest::keyClick(r.dialog, Qt::Key_Return);
}

// Fixture for the stock counts and labels: a test puts lines in vendanfce, runs a tool, then
// compares produtos, inventario, the temp folder and what is left of the sale.
class SaleTools : public qvtest::SaleEngines {
protected:
    // A line of the sale in progress as the item field leaves it.
    void linha(int codigo, double qtde, double preco, const QString& descricao = QStringLiteral("ARROZ"))
    {
        // The net price is 0.5 below the unit price, so a test can tell which of the two was used:
        // the inventory takes the unit price, the label the net one.
        dblocal().Exec(QStringLiteral("insert into vendanfce (codigo,ref,barra,descricao,un,qtde,valor_unitario,"
                                      "valor_liq_unitario) values (?,?,?,?,?,?,?,?)"),
                       {codigo, QStringLiteral("REF%1").arg(codigo), SaleCatalogue::barra(codigo), descricao,
                        QStringLiteral("UN"), qtde, preco, preco - 0.5});
        // The row was inserted by SQL, behind the open table, so the table is reopened to see it.
        tblvenda().Close();
        tblvenda().Open();
    }
    void estoque(int codigo, const QVariant& qtde)
    {
        banco().Exec(QStringLiteral("update produtos set qtde=? where codigo=?"), {qtde, codigo});
    }
    QVariant estoqueDe(int codigo)
    {
        return banco().SelectValue(QStringLiteral("select qtde from produtos where codigo=?"), {codigo});
    }
    // Tests address these columns by position: 3 brand, 4 stock before, 5 count, 6 cost, 7 price,
    // 8 terminal, 9 kind of count, 10 batch, 11 date. A column added in the middle shifts them.
    // Ordering by numero lets a test match the rows to the lines of the sale.
    RowSet inventario()
    {
        return banco().Select(QStringLiteral("select codigo,ref,descricao,marca,qtde_anterior,qtde_atual,custo,venda,"
                                             "terminal,tipo,lote,data,hora from inventario order by numero"));
    }
    int linhasVenda() { return dblocal().SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt(); }
    QStringList temp() { return QDir(ProgramFolder::file(QStringLiteral("temp"))).entryList(QDir::Files); }

    const QDateTime agora_{QDate(2026, 3, 7), QTime(14, 5, 9, 42)};
};

TEST_P(SaleTools, TheBatchIdentifier)
{
    // The tail is date, time and milliseconds: 260307 140509 042. The head is year 26, day 07 and
    // the milliseconds unpadded, cut to its last five figures. With 0 milliseconds the head is
    // 26070, which has five already and loses none.
    EXPECT_EQ(LoteInventario(agora_), "60742260307140509042"); // 260742: the last 5 figures
    EXPECT_EQ(LoteInventario(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 0))), "26070260307140509000");
}

TEST_P(SaleTools, AdjustingEndsAtTheSecondCountOfAProduct)
{
    ClockOverride clock(agora_);
    estoque(SaleCatalogue::kArroz, 50);
    linha(SaleCatalogue::kArroz, 7.5, 10);
    linha(SaleCatalogue::kQueijo, 1.23456, 20, QStringLiteral("QUEIJO"));
    linha(SaleCatalogue::kArroz, 9, 10);
    RedefinirEstoque();

    EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 9);
    EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kQueijo).toDouble(), 1.23456) << "a Null stock is set";
    const RowSet rs = inventario();
    ASSERT_EQ(rs.rows.size(), 3u);
    // Each line is applied before the next is read: the rice goes from 50 to 7.5, and its second
    // count finds 7.5 as the stock before. The Null stock of the cheese is recorded as 0.
    const double anteriores[] = {50, 0, 7.5};
    const double atuais[] = {7.5, 1.23456, 9};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rs.rows[static_cast<size_t>(i)];
        EXPECT_DOUBLE_EQ(r.value(4).toDouble(), anteriores[i]) << i;
        EXPECT_DOUBLE_EQ(r.value(5).toDouble(), atuais[i]) << i;
        EXPECT_EQ(r.value(9).toInt(), 0);
        EXPECT_EQ(r.value(10).toString(), LoteInventario(agora_));
        EXPECT_EQ(r.value(8).toString(), NomeDoComputador());
        EXPECT_EQ(r.value(11).toDate(), agora_.date());
    }
    EXPECT_EQ(rs.rows[0].value(3).toString(), "MARCA");
    EXPECT_DOUBLE_EQ(rs.rows[0].value(6).toDouble(), 5); // cost
    EXPECT_DOUBLE_EQ(rs.rows[0].value(7).toDouble(), 10); // the line's price
    EXPECT_EQ(linhasVenda(), 0) << "the sale in progress is discarded";
}

TEST_P(SaleTools, AdditiveAddsBothCountsWithTheStockFromBefore)
{
    ClockOverride clock(agora_);
    estoque(SaleCatalogue::kArroz, 50);
    linha(SaleCatalogue::kArroz, 7.5, 10, QStringLiteral("ARROZ D'AGUA"));
    linha(SaleCatalogue::kQueijo, 0.125, 20, QStringLiteral("QUEIJO"));
    linha(SaleCatalogue::kArroz, 2, 10);
    AdicionarEstoque();

    // This is 50 + 7.5 + 2. Both rice rows record 50 as the stock before, since the updates run
    // only after the lines have been read.
    EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 59.5);
    EXPECT_TRUE(estoqueDe(SaleCatalogue::kQueijo).isNull()) << "a Null stock stays Null";
    const RowSet rs = inventario();
    ASSERT_EQ(rs.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rs.rows[0].value(4).toDouble(), 50);
    EXPECT_DOUBLE_EQ(rs.rows[2].value(4).toDouble(), 50);
    // Here the missing stock is recorded as Null, where the adjusting count records 0.
    EXPECT_TRUE(rs.rows[1].value(4).isNull());
    EXPECT_DOUBLE_EQ(rs.rows[1].value(5).toDouble(), 0.125);
    EXPECT_EQ(rs.rows[0].value(2).toString(), "ARROZ D'AGUA") << "a quote in a text is escaped";
    for (const Row& r : rs.rows) {
        EXPECT_EQ(r.value(9).toInt(), 1);
        EXPECT_EQ(r.value(10).toString(), LoteInventario(agora_));
    }
    EXPECT_TRUE(temp().isEmpty()) << "the journal ran and is gone";
    EXPECT_EQ(linhasVenda(), 0);
}

TEST_P(SaleTools, ADeletedProductHadNoStock)
{
    estoque(SaleCatalogue::kArroz, 50);
    // Once marked deleted, the product gives the count neither stock nor brand, so 0 and an empty
    // text are recorded although 50 is still stored.
    banco().Exec(QStringLiteral("update produtos set apagado=true where codigo=?"), {SaleCatalogue::kArroz});
    // The adjusting count runs first and sets the stock to 3; the additive one then adds 3, which
    // gives the 6 checked at the end.
    for (const auto inventaria : {&RedefinirEstoque, &AdicionarEstoque}) {
        banco().Exec(QStringLiteral("delete from inventario"));
        linha(SaleCatalogue::kArroz, 3, 10);
        inventaria();
        const RowSet rs = inventario();
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_DOUBLE_EQ(rs.rows[0].value(4).toDouble(), 0);
        EXPECT_EQ(rs.rows[0].value(3).toString(), "");
    }
    EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 6) << "the updates still run by code";
}

TEST_P(SaleTools, QuantitiesAreWrittenWithAPoint)
{
    ClockOverride clock(agora_);
    estoque(SaleCatalogue::kQueijo, 1);
    linha(SaleCatalogue::kQueijo, 0.75, 20, QStringLiteral("QUEIJO"));
    // The journal is kept when it fails: a broken table shows what was written.
    banco().Exec(QStringLiteral("drop table inventario"));
    EXPECT_THROW(AdicionarEstoque(), EDatabaseError);
    ASSERT_EQ(temp().size(), 1);
    QFile f(ProgramFolder::file(QStringLiteral("temp/") + temp().front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString journal = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(temp().front().startsWith("inventa_adit_"));
    // A decimal comma would break the statement, as SQL reads 0,75 as two values.
    EXPECT_TRUE(journal.contains("update produtos set qtde=qtde+0.75 where codigo=3 and qtde<>null;"))
        << journal.toStdString();
    // In order: stock before, count, cost and price.
    EXPECT_TRUE(journal.contains(",1,0.75,10,20,")) << journal.toStdString();
    EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kQueijo).toDouble(), 1) << "nothing of the journal applied";
    EXPECT_EQ(linhasVenda(), 1) << "the sale stays on screen";
}

TEST_P(SaleTools, AFailureAtTheThirdLineLeavesNothingApplied)
{
    // The third line's row cannot be stored.
    if (isPostgres()) {
        // PostgreSQL needs a function for the trigger, while SQLite takes the body inline; both
        // refuse a row whose ref is FALHA and let the others in.
        banco().Exec(QStringLiteral("create function falha() returns trigger as $$ begin if new.ref='FALHA' then "
                                    "raise exception 'falha'; end if; return new; end $$ language plpgsql"));
        banco().Exec(QStringLiteral("create trigger falha before insert on inventario for each row execute "
                                    "function falha()"));
    } else {
        banco().Exec(QStringLiteral("create trigger falha before insert on inventario when new.ref='FALHA' begin "
                                    "select raise(abort,'falha'); end"));
    }
    estoque(SaleCatalogue::kArroz, 50);
    for (const auto inventaria : {&RedefinirEstoque, &AdicionarEstoque}) {
        // A failed run keeps its lines, so those of the previous round are cleared first.
        dblocal().Exec(QStringLiteral("delete from vendanfce"));
        linha(SaleCatalogue::kArroz, 7, 10);
        linha(SaleCatalogue::kQueijo, 2, 20);
        linha(SaleCatalogue::kArroz, 9, 10);
        // Only the third line has a quantity of 9, so the failure comes when two good lines
        // already stand before it.
        dblocal().Exec(QStringLiteral("update vendanfce set ref='FALHA' where qtde=9"));
        EXPECT_THROW(inventaria(), EDatabaseError);
        EXPECT_FALSE(banco().InTransaction());
        // The stock is 50 and not 7: what the first line did is undone with the rest.
        EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 50);
        EXPECT_TRUE(estoqueDe(SaleCatalogue::kQueijo).isNull());
        EXPECT_EQ(inventario().rows.size(), 0u);
        EXPECT_EQ(linhasVenda(), 3);
    }
}

TEST_P(SaleTools, TheButtonsAskForTheRightLinesAndConfirmation)
{
    estoque(SaleCatalogue::kArroz, 50);
    // Without right 50 the refusal is the only dialog; the question is not asked, even though the
    // responder would confirm it.
    services_.deniedRights = {50};
    linha(SaleCatalogue::kArroz, 7, 10);
    {
        DialogResponderScope dialogs(confirma);
        btinventarioClick();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Usuário não autorizado a efetuar a operação (50) !")});
    }
    services_.deniedRights.clear();
    {
        DialogResponderScope dialogs; // the question is answered ESC
        btinventario_aditivoClick();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{"Deseja adicionar a quantidade do estoque e valor dos produtos selecionados ?!"});
        EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 50);
    }
    {
        DialogResponderScope dialogs(confirma);
        // The confirmed count sets the stock to 7 and empties the sale. The last block depends on
        // that: it finds no product and stops before the question.
        btinventarioClick();
        EXPECT_EQ(alertas(dialogs), QStringList{"Deseja redefinir o estoque e valor dos produtos selecionados ?!"});
        EXPECT_DOUBLE_EQ(estoqueDe(SaleCatalogue::kArroz).toDouble(), 7);
    }
    {
        DialogResponderScope dialogs(confirma);
        btinventario_aditivoClick();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Não foi selecionado nenhum produto para a operação !!")});
    }
}

TEST_P(SaleTools, OneLabelPerWholeUnit)
{
    QList<QList<EtiquetaProduto>> impressas;
    // Catches each batch of labels in place of the label screen. It refers to a list local to this
    // test, so the hook must not outlive it.
    servicosImpressao().EtiquetadoraGrafica = [&](const QList<EtiquetaProduto>& t) { impressas << t; };
    {
        DialogResponderScope dialogs;
        btetiquetasClick();
        EXPECT_EQ(alertas(dialogs), QStringList{"Selecione produtos para imprimir !"});
        EXPECT_TRUE(impressas.isEmpty());
    }
    linha(SaleCatalogue::kQueijo, 0.75, 20, QStringLiteral("QUEIJO"));
    btetiquetasClick();
    ASSERT_EQ(impressas.size(), 1);
    EXPECT_TRUE(impressas[0].isEmpty()) << "fractional lines only: the screen opens with no labels";
    // Quantities are cut to whole units: 0.75 gives no label and 3.9 gives 3, so this batch has 0
    // + 3.
    linha(SaleCatalogue::kArroz, 3.9, 10.25);
    btetiquetasClick();
    servicosImpressao().EtiquetadoraGrafica = nullptr;
    ASSERT_EQ(impressas.size(), 2);
    ASSERT_EQ(impressas[1].size(), 3);
    const EtiquetaProduto& e = impressas[1][0];
    EXPECT_EQ(e.ref, "REF1");
    EXPECT_EQ(e.barra, SaleCatalogue::barra(SaleCatalogue::kArroz));
    EXPECT_EQ(e.descricao, "ARROZ");
    EXPECT_EQ(e.un, "UN");
    // The net price, 10.25 - 0.5, written with a decimal comma.
    EXPECT_EQ(e.preco, "9,75");
}

// Fixture for reloading the label fields: etiq2.txt in the program folder is an SQL script that
// fills the table etiq2, and rows added with campo() play the older catalogue.
class LabelFields : public SaleTools {
protected:
    QString script() const { return ProgramFolder::file(QStringLiteral("etiq2.txt")); }
    void escreve(const QByteArray& texto)
    {
        // The file closes when f goes out of scope, so the text is complete on disk before the
        // reload reads it.
        QFile f(script());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    int campos() { return banco().SelectValue(QStringLiteral("select count(*) from etiq2")).toInt(); }
    void campo(int codigo)
    {
        banco().Exec(QStringLiteral("insert into etiq2 (codigo,descricao,dado) values (?,?,?)"),
                     {codigo, QStringLiteral("ANTIGO"), QStringLiteral("antigo")});
    }
    const QByteArray kScript = "insert into etiq2 (codigo,descricao,dado) values (1,'DESCRICAO','descricao');\r\n"
                               "insert into etiq2 (codigo,descricao,dado) values (64,'PRECO','preco');\r\n";
};

TEST_P(LabelFields, TheScriptReplacesTheCatalogueOnce)
{
    // Neither old row has code 64, so the script is run. Two rows afterwards, not four, show that
    // the old ones were removed before the new ones went in.
    campo(1);
    campo(2);
    escreve(kScript);
    RecarregarCamposEtiqueta();
    EXPECT_EQ(campos(), 2);
    EXPECT_EQ(banco().SelectValue("select descricao from etiq2 where codigo=64").toString(), "PRECO");
    EXPECT_FALSE(QFile::exists(script()));

    // A catalogue holding 64 is current: a new file stays untouched.
    escreve("delete from etiq2;");
    RecarregarCamposEtiqueta();
    EXPECT_EQ(campos(), 2);
    EXPECT_TRUE(QFile::exists(script()));
}

TEST_P(LabelFields, AFailingScriptLeavesCatalogueAndFile)
{
    campo(1);
    // The first two inserts are good and the third fails, so finding the old row alone shows that
    // clearing and inserting are undone together.
    escreve(kScript + "insert into nao_existe values (1);\r\n");
    EXPECT_THROW(RecarregarCamposEtiqueta(), EDatabaseError);
    EXPECT_EQ(campos(), 1);
    EXPECT_EQ(banco().SelectValue("select descricao from etiq2").toString(), "ANTIGO");
    EXPECT_TRUE(QFile::exists(script()));
    // Without a file nothing changes.
    QFile::remove(script());
    RecarregarCamposEtiqueta();
    EXPECT_EQ(campos(), 1);
}

// A TEST_P suite runs nothing until it is instantiated, so a new fixture needs its own line here.
QV_INSTANTIATE_BOTH_ENGINES(SaleTools);
QV_INSTANTIATE_BOTH_ENGINES(LabelFields);

} // namespace
