// The product filter and the product search, both engines: the filter's
// pieces in order with typed texts as literals, and the search's cancel
// contract that the kit, package and report screens read.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/RadioGroup.h"
#include "products/ubuscaprodutos.h"
#include "products/ufiltraprod.h"
#include "tests/products/ProductFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Adds four products to the fixture's catalogue, with references, stock, CEST and scale marks
// mixed so that each filter keeps a different set.
class FiltroPesquisa : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        // The inserts below need the data module; without it there is nothing to prepare.
        if (!HasDm())
            return;
        struct P {
            int codigo;
            const char* ref;
            const char* descricao;
            double qtde;
            // A QVariant so that both forms of "no CEST" can be inserted: an empty text for 100
            // and a null for 102.
            QVariant cest;
            bool balanca;
        };
        const P produtos[] = {
            {100, "AB1", "CHAVE DE FENDA", 5, QString(), false},
            {101, "XAB", "CHAVE VERDE", 0, "0100100", true},
            {102, "AB2", "CHAVEIRO VERMELHO", 3, QVariant(), true},
            {103, "CD", "MATE CHA VERDE", 2, "0200200", false},
        };
        for (const P& p : produtos)
            exec("insert into produtos (codigo,ref,descricao,qtde,CEST,balanca,marca,apagado) "
                 "values (?,?,?,?,?,?,'TRAMONTINA',false)",
                 {p.codigo, p.ref, p.descricao, p.qtde, p.cest, p.balanca});
        AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QStringLiteral("descricao"));
    }
    // Sorted by code, so that the cases compare which rows remain and not their order, which is
    // checked on its own through IndexName.
    static QList<int> codigos(DataSet& t)
    {
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("codigo").AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Compares the filter's exact text as well as the rows it keeps, because a piece that is missing
// or out of place could still leave the same rows.
TEST_P(FiltroPesquisa, TheFilterPiecesInOrderAndWhatTheyKeep)
{
    struct Caso {
        const char* nome;
        std::function<void(Tfrmfiltraprod&)> digita;
        QString filtro;
        QList<int> ficam; // besides the fixture's catalogue, only these of ours
    };
    // In the second case "AB" is found anywhere in the reference, so AB1, XAB and AB2 match; the
    // stock box then drops 101, whose quantity is 0, and leaves 100 and 102.
    const Caso casos[] = {
        {"nothing chosen", [](Tfrmfiltraprod&) {}, "apagado<>true", {1, 2, 3, 4, 5, 6, 7, 8, 100, 101, 102, 103}},
        {"a reference and the stock box",
         [](Tfrmfiltraprod& f) {
             f.edtref->setText("AB");
             f.cbestoque->setChecked(true);
         },
         "apagado<>true and codigo>0 and ref like '%AB%' and qtde>0",
         {100, 102}},
        {"every piece, in the order of the screen",
         [](Tfrmfiltraprod& f) {
             // The fields are filled in another order than the expected text, which shows that the
             // order comes from the form and not from the typing. Index 2 asks for products with
             // CEST and index 1 for those not sent to the scale.
             f.edtncm->setText("1234");
             f.rgcest->setItemIndex(2);
             f.rgbalanca->setItemIndex(1);
             f.edtmarca->setText("TRAMON");
             f.edtdescricao->setText("CHA");
             f.edtun->setText("UN");
             f.edtlinha->setText("FERRAMENTA");
             f.edtref->setText("R");
             f.cbestoque->setChecked(true);
         },
         "apagado<>true and codigo>0 and ref like '%R%' and descricao like '%CHA%' and un like '%UN%' and marca like "
         "'%TRAMON%' and linha like '%FERRAMENTA%' and balanca<>true and qtde>0 and ncm='1234' and "
         "coalesce(cest,'')<>''",
         {}},
        {"a quote is a character",
         [](Tfrmfiltraprod& f) { f.edtdescricao->setText("D'AGUA"); },
         "apagado<>true and codigo>0 and descricao like '%D''AGUA%'",
         {1}},
        {"sent to the scale and without CEST, an empty one counting as none",
         [](Tfrmfiltraprod& f) {
             // Of the two products sent to the scale, 101 has a CEST and 102 a null one. Product
             // 100 has an empty CEST but isn't sent to the scale, so only 102 remains.
             f.rgbalanca->setItemIndex(0);
             f.rgcest->setItemIndex(1);
         },
         "apagado<>true and codigo>0 and balanca=true and coalesce(cest,'')=''",
         {102}},
    };
    for (const Caso& c : casos) {
        // A new form for each case, so that no field keeps what the case before typed.
        Tfrmfiltraprod f;
        c.digita(f);
        EXPECT_EQ(f.filtro(), c.filtro) << c.nome;
        f.btokClick();
        EXPECT_EQ(f.result(), QDialog::Accepted) << c.nome;
        EXPECT_EQ(tblprod().Filter(), c.filtro) << c.nome;
        EXPECT_EQ(tblprod().IndexName(), "descricao") << c.nome << ": the list keeps its order";
        EXPECT_EQ(codigos(tblprod()), c.ficam) << c.nome;
    }
    // "F11 - Desfiltrar" and F5 from an edit.
    Tfrmfiltraprod f;
    QTest::keyClick(f.edtref, Qt::Key_F5);
    QTest::keyClick(f.edtref, Qt::Key_F2);
    // The keys reach the form although an edit has the focus: F5 ticks the stock box and F2 picks
    // the first scale option.
    EXPECT_TRUE(f.cbestoque->isChecked());
    EXPECT_EQ(f.rgbalanca->itemIndex(), 0);
    f.btdesfiltraClick();
    EXPECT_EQ(tblprod().Filter(), "apagado<>true");
    // The whole list again: the 8 products of the fixture and the 4 added here.
    EXPECT_EQ(tblprod().RecordCount(), 12);
}

// The search is modal, so the responder does the typing while PesquisaProdutos waits, and the
// checks run after it returns. vistos carries out what was seen inside the dialog.
TEST_P(FiltroPesquisa, TheSearchLocatesThenNarrowsAndEscLeavesNoRow)
{
    std::optional<int> escolhido;
    QStringList vistos;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaprodutos*>(r.dialog.data());
            DataSet& t = tblprodutos();
            // The start of a description only moves the cursor.
            QTest::keyClicks(f->dbgrid, "chavei");
            // The letters are typed on the grid, yet they show in upper case in the search edit.
            // The filter must still be the plain one, as this first search only moves to a row.
            vistos << f->edtbusca->text() << t.FieldByName("descricao").AsString() << t.Filter();
            // Words that start no description: the word search of the descriptions.
            QTest::keyClick(f->dbgrid, Qt::Key_F12);
            QTest::keyClicks(f->dbgrid, "cha ver");
            // Each word has to appear in the description: CHAVE VERDE, CHAVEIRO VERMELHO and MATE
            // CHA VERDE have both, while CHAVE DE FENDA lacks "ver". That gives 3.
            vistos << QString::number(t.RecordCount());
            // F7 orders by reference; Enter chooses.
            QTest::keyClick(f->dbgrid, Qt::Key_F12);
            QTest::keyClick(f->dbgrid, Qt::Key_F7);
            // By reference, "XA" reaches XAB, the product 101 that Enter then returns.
            QTest::keyClicks(f->dbgrid, "XA");
            QTest::keyClick(f->dbgrid, Qt::Key_Return);
        });
        escolhido = PesquisaProdutos();
    }
    EXPECT_EQ(vistos, (QStringList{"CHAVEI", "CHAVEIRO VERMELHO", "apagado<>true", "3"}));
    EXPECT_EQ(escolhido, 101);

    // ESC: no product, and the cursor shows no row for callers that read it.
    DialogResponderScope dialogs([](DialogRequest& r) { QTest::keyClick(r.dialog.data(), Qt::Key_Escape); });
    // Two signals of a cancelled search, as some callers test the returned value and others look
    // at tblprodutos.
    EXPECT_FALSE(PesquisaProdutos().has_value());
    EXPECT_TRUE(tblprodutos().IsEmpty());
}

QV_INSTANTIATE_BOTH_ENGINES(FiltroPesquisa);

} // namespace
