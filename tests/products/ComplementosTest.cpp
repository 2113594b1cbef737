// The add-on editor and chooser, both engines: the product's offered
// add-ons, the line's add-ons in `vendanfce2` (keyed by the line's
// item_na_venda) and the line priced from its original price.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "pos/SaleTables.h"
#include "pos/ubuscacomplementos.h"
#include "products/ProductTables.h"
#include "products/ucomplementos.h"
#include "products/ucomplprod.h"
#include "tests/products/ProductFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Each test starts with two sale lines and works on the second. The first is there to show that a
// neighbouring line keeps its price.
class Complementos : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        // The inserts below need the data module, so nothing more is prepared when the base class
        // has none.
        if (!HasDm())
            return;
        // AZ is in the catalogue but not linked to the pizza below, which lets a test type it and
        // see it linked instead of registered twice.
        exec("insert into complementos (codigo,atalho,descricao,valor) values (10,'CT','CATUPIRY',2),"
             "(11,'BC','BACON',1.5),(12,'AZ','AZEITONA',0.5)");
        exec("insert into prod3 (codigo_produto,codigo_complemento,acao) values (?,10,0),(?,11,0)",
             {SaleCatalogue::kPizza, SaleCatalogue::kPizza});
        // The order matters: rice becomes item 1 and the pizza item 2, the number that linha() and
        // the queries on vendanfce2 rely on.
        sellProduct(SaleCatalogue::kArroz);
        sellProduct(SaleCatalogue::kPizza, 2); // the line the chooser works on (item_na_venda 2)
    }
    // The chooser of the current line, activated.
    std::unique_ptr<Tfrmcomplementos> escolha()
    {
        // The form is never shown, so its activation is called by hand once the product is set.
        auto f = std::make_unique<Tfrmcomplementos>();
        f->Produto_para_complementar = SaleCatalogue::kPizza;
        f->FormActivate();
        return f;
    }
    // A failed ASSERT leaves this helper but not the test that called it. ASSERT macros also need
    // a function returning void.
    static void oferecido(Tfrmcomplementos& f, const char* atalho)
    {
        ASSERT_TRUE(f.qrprod3_geral.Locate("atalho", QString::fromLatin1(atalho)));
        f.dbgridcadcomplementoClick();
    }
    double linha(const char* coluna) { return line(2, coluna).toDouble(); }
};

TEST_P(Complementos, TheLineIsPricedFromItsOriginalPriceAndItsAddOns)
{
    auto f = escolha();
    EXPECT_EQ(f->edtitem->text(), "2");
    // CT and BC are linked to the pizza; AZ is not and so is not offered.
    EXPECT_EQ(f->qrprod3_geral.RecordCount(), 2);
    oferecido(*f, "CT");
    oferecido(*f, "BC");
    f->btconfirmarClick();
    // Catupiry 2 and bacon 1.50 make 3.50 on one unit. The unit goes from 10 to 13.50, and the
    // quantity of 2 gives 27.
    EXPECT_DOUBLE_EQ(linha("valor_complementos"), 3.5);
    EXPECT_DOUBLE_EQ(linha("valor_unitario"), 13.5);
    EXPECT_DOUBLE_EQ(linha("total_bruto"), 27.0);
    EXPECT_DOUBLE_EQ(linha("total_liquido"), 27.0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce2 where item=2").toInt(), 2);

    // Opened again, it shows them; with a discount of 1,00 on the unit.
    dm().dblocal.Exec("update vendanfce set deconto_valor=1 where item_na_venda=2");
    // The discount was written by SQL behind the dataset's back, so the row is read again. The
    // chooser works on the current line, hence the search for item 2.
    tblvenda().Refresh();
    ASSERT_TRUE(tblvenda().Locate("item_na_venda", 2));
    f = escolha();
    EXPECT_EQ(f->lista.RecordCount(), 2);
    f->btconfirmarClick();
    // 13.50 less 1 is 12.50, twice is 25, while the gross total stays at 27. Confirming a second
    // time starts from the original 10, otherwise the add-ons would count twice and the unit would
    // reach 17.
    EXPECT_DOUBLE_EQ(linha("valor_liq_unitario"), 12.5);
    EXPECT_DOUBLE_EQ(linha("total_liquido"), 25.0);
    EXPECT_DOUBLE_EQ(linha("total_bruto"), 27.0);

    // "F7 - Reiniciar" and "F2 - Confirmar": the original price, no add-ons.
    f = escolha();
    // The keys go to the grid, so this also checks that the form handles them while the grid has
    // the focus of the user's work.
    QTest::keyClick(f->dbgridcadcomplemento, Qt::Key_F7);
    QTest::keyClick(f->dbgridcadcomplemento, Qt::Key_F2);
    EXPECT_DOUBLE_EQ(linha("valor_unitario"), 10.0);
    EXPECT_DOUBLE_EQ(linha("valor_complementos"), 0.0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce2").toInt(), 0);
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 10.0) << "the other line is untouched";
}

TEST_P(Complementos, ATypedAddOnIsRegisteredOrKeptForTheLineAlone)
{
    // The responder matches questions by their text, so this must equal the form's wording to the
    // letter.
    const QString soEste = QString::fromUtf8("O complemento digitado é somente para este ítem ?!");
    auto f = escolha();
    // Goes through the fields as a user would. An add-on already offered is taken on entering its
    // shortcut, which empties the field, and the description and value are then not typed.
    auto digita = [&f](const char* atalho, const char* descricao, const char* valor) {
        f->edtref->setText(QString::fromLatin1(atalho));
        f->edtrefEnter();
        if (f->edtref->text().isEmpty())
            return; // an offered one went straight to the list
        f->edtdescricao->setText(QString::fromLatin1(descricao));
        f->edtvalor->setText(QString::fromLatin1(valor));
        f->btokClick();
    };
    {
        // ESC: not for this item alone; the catalogue's "AZ" gets linked, a
        // new "OV" is made and linked.
        DialogResponderScope dialogs(respostas());
        digita("AZ", "AZEITONA", "0,50");
        digita("OV", "OVO", "1,00");
        digita("CT", "", "");
        // Two questions for three entries: CT was offered already and raised none.
        EXPECT_EQ(alertas(dialogs), (QStringList{soEste, soEste}));
    }
    // AZ was found by its shortcut and linked, not registered a second time.
    EXPECT_EQ(valor("select count(*) from complementos where atalho='AZ'").toInt(), 1);
    const int ovo = valor("select codigo from complementos where atalho='OV'").toInt();
    // The new code lies above 12, the highest one inserted by SetUp.
    EXPECT_GT(ovo, 12);
    // The two links from SetUp plus AZ and OV. The entries for this item alone, typed next, are
    // not meant to add to them.
    EXPECT_EQ(valor("select count(*) from prod3 where codigo_produto=?", {SaleCatalogue::kPizza}).toInt(), 4);
    {
        // ENTER: only for this item, code 0; without a shortcut too.
        DialogResponderScope dialogs(respostas({soEste}));
        digita("XX", "SEM CEBOLA", "0,00");
        // An empty shortcut skips the search, so the description is enough to add an entry; its
        // value ends up as 0.
        f->edtref->clear();
        f->edtdescricao->setText("BEM ASSADA");
        f->btokClick();
    }
    f->btconfirmarClick();
    // Ordering by qv_id gives the rows in the order they were written, which is the order they
    // were chosen in.
    const RowSet r =
        dm().dblocal.Select("select codigo,atalho,descricao,valor from vendanfce2 where item=2 order by qv_id");
    QStringList vistos;
    for (const Row& l : r.rows)
        vistos << QStringLiteral("%1 %2 %3 %4")
                      .arg(l.value(0).toInt())
                      .arg(l.value(1).toString(), l.value(2).toString())
                      .arg(l.value(3).toDouble());
    EXPECT_EQ(vistos, (QStringList{"12 AZ AZEITONA 0.5", QStringLiteral("%1 OV OVO 1").arg(ovo), "10 CT CATUPIRY 2",
                                   "0 XX SEM CEBOLA 0", "0  BEM ASSADA 0"}));
    // 10 + 0.50 + 1 + 2, and nothing for the two free remarks.
    EXPECT_DOUBLE_EQ(linha("valor_unitario"), 13.5);
}

TEST_P(Complementos, LeavingWithChosenAddOnsAsksFirst)
{
    const QString ignorar = QString::fromUtf8("Os complemento selecionados serão ignorados. Deseja continuar ?!");
    auto f = escolha();
    int fechou = 0;
    // Counts the closings, since result() alone cannot tell a form that is still open from a
    // rejected one.
    QObject::connect(f.get(), &QDialog::finished, [&fechou] { ++fechou; });
    oferecido(*f, "CT");
    {
        // The inner block ends this responder before the next one, with the opposite answer, takes
        // over.
        DialogResponderScope dialogs(respostas());
        f->btcancelarClick();
        EXPECT_EQ(alertas(dialogs), QStringList{ignorar});
        EXPECT_EQ(fechou, 0) << "ESC keeps the screen";
    }
    DialogResponderScope dialogs(respostas({ignorar}));
    f->btcancelarClick();
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // Chosen add-ons live in the form's list until they are confirmed, so leaving has nothing to
    // undo in the sale.
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce2").toInt(), 0);
    EXPECT_DOUBLE_EQ(linha("valor_unitario"), 10.0);
}

TEST_P(Complementos, TheEditorLinksAndUnlinksTheCatalogue)
{
    // The editor works on the current product, so the table is opened and placed on the pizza
    // before the form is activated.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString());
    ASSERT_TRUE(LocalizaNaTabela(tblprod(), QStringLiteral("codigo"), SaleCatalogue::kPizza));
    Tfrmcomplprod f;
    f.FormActivate();
    EXPECT_EQ(tblprod3().RecordCount(), 2);
    DialogResponderScope dialogs(respostas({QString::fromUtf8("O complemento selecionado será excluído !")}));
    // The first click links this add-on and moves on to 10. The second finds 10 linked already and
    // just gives the message, so the links go from 2 to 3 and not to 4.
    ASSERT_TRUE(tblcomplementos().Locate("codigo", SaleCatalogue::kBorda));
    f.btcolocarClick();
    EXPECT_EQ(tblcomplementos().FieldByName("codigo").AsInteger(), 10) << "on to the next add-on";
    f.btcolocarClick();
    EXPECT_EQ(tblprod3().RecordCount(), 3);
    ASSERT_TRUE(tblprod3().Locate("codigo_complemento", 10));
    f.bttirarClick();
    EXPECT_EQ(alertas(dialogs),
              (QStringList{QString::fromUtf8("O complemento selecionado já está vinculado ao produto !"),
                           QString::fromUtf8("O complemento selecionado será excluído !")}));
    // The link is looked up in the database as well, because the dataset's count alone would not
    // show that the deletion was stored.
    EXPECT_EQ(
        valor("select count(*) from prod3 where codigo_produto=? and codigo_complemento=10", {SaleCatalogue::kPizza})
            .toInt(),
        0);
    EXPECT_EQ(tblprod3().RecordCount(), 2);
}

QV_INSTANTIATE_BOTH_ENGINES(Complementos);

} // namespace
