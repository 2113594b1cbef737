// The code pickers on the shop fixture, both engines: typed searches, the
// cancel contract the sales screen reads, and the fixed and maker's lists.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/MakerLineService.h"
#include "core/ProgramFolder.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "products/ProductTables.h"
#include "products/ubuscaanp.h"
#include "products/ubuscacfop.h"
#include "products/ubuscacsosn.h"
#include "products/ubuscalinhas.h"
#include "products/ubuscaprod.h"
#include "products/udescricoes.h"
#include "products/uhisttrib.h"
#include "tests/products/ProductFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qvtest::SaleCatalogue;

class Pickers : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        int codigo = 100;
        for (const char* d : {"COPO AGUA MINERAL", "MINERAL AGUA SEM GAS", "AGUA TONICA", "AGUARDENTE MINAS",
                              "O'HARA CERVEJA", "DESCONTO 50% LEITE", "LEITE 50 ML"})
            exec(
                "insert into produtos (codigo,descricao,ref,barra,apagado) values (?,?,?,?,false)",
                {codigo++, QString::fromUtf8(d), QStringLiteral("R%1").arg(codigo), QStringLiteral("B%1").arg(codigo)});
        exec("insert into produtos (codigo,descricao,apagado,ativo) values (120,'AGUA MINEIRA APAGADA',true,false)");
    }
    // The codes of the rows `tblprod` shows.
    QList<int> codigos()
    {
        QList<int> out;
        DataSet& t = tblprod();
        t.First();
        while (!t.Eof()) {
            out << t.FieldByName("codigo").AsInteger();
            t.Next();
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Types into the picker's grid, as the operator does.
    static void digita(QuadroDeEscolha& f, const QString& texto) { QTest::keyClicks(f.dbgrid, texto); }
};

TEST_P(Pickers, TheProductSearchByTyping)
{
    Tfrmbuscaprod f;
    f.FormActivate();
    // A description that begins with the text: the grid goes there, nothing is filtered.
    digita(f, "aguar");
    EXPECT_EQ(f.edtbusca->text(), "AGUAR");
    EXPECT_EQ(tblprod().FieldByName("descricao").AsString(), "AGUARDENTE MINAS");
    EXPECT_EQ(tblprod().Filter(), "apagado<>true");

    // No description begins with it: the word search, each word the start
    // of a word of the description, reference or barcode.
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    digita(f, "AGUA MIN");
    EXPECT_EQ(codigos(), (QList<int>{100, 101, 103}));

    // Quotes and percent signs are characters.
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    digita(f, "CERVEJA O'HARA");
    EXPECT_EQ(codigos(), QList<int>{104});
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    digita(f, "LEITE 50%");
    EXPECT_EQ(codigos(), (QList<int>{105, 106}));
    digita(f, "\"");
    EXPECT_EQ(f.edtbusca->text(), "LEITE 50%");
    // Control characters pasted in (a NUL, an escape) are no text to look
    // for: the database engines refuse a NUL.
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    f.edtbusca->setText(QString::fromUtf8("AGUA\0 M\x1bIN", 11));
    EXPECT_EQ(codigos(), (QList<int>{100, 101, 103}));
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    digita(f, "LEITE 50%");
    QTest::keyClick(f.dbgrid, Qt::Key_Backspace);
    EXPECT_EQ(f.edtbusca->text(), "LEITE 50");

    // The group ordering looks the text up in the group column.
    QTest::keyClick(f.dbgrid, Qt::Key_F12);
    QTest::keyClick(f.dbgrid, Qt::Key_F9);
    EXPECT_EQ(tblprod().IndexName(), "linha");
    digita(f, "LIN");
    EXPECT_EQ(tblprod().FieldByName("linha").AsString(), "LINHA");
}

// A large catalogue: the picker asks the database for what its grid shows,
// a window of rows at a time that follows the typed text and the scrolling,
// never a select of produtos without a key or a limit; the operator sees
// and chooses as before.
TEST_P(Pickers, TheProductPickerReadsALargeCatalogueAWindowAtATime)
{
    {
        Transaction tx(dm().dbdados);
        for (int i = 1; i <= 250; ++i)
            exec("insert into produtos (codigo,descricao,ref,apagado) values (?,?,?,false)",
                 {1000 + i, QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("I%1").arg(i)});
        tx.commit();
    }
    QStringList semChave;
    static const QRegularExpression deProdutos(QStringLiteral("\\bfrom\\s+\"?produtos\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    SetStatementObserver([&](const Database&, const QString& sql) {
        if (sql.contains(deProdutos) && !sql.contains(u'?')
            && !sql.contains(QStringLiteral(" limit "), Qt::CaseInsensitive))
            semChave << sql;
    });
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    DataSet& t = tblprod();
    const auto descricao = [&t] { return t.FieldByName("descricao").AsString(); };
    {
        Tfrmbuscaprod f;
        f.FormActivate();
        f.show(); // the grid lays its rows out
        EXPECT_LT(t.RecordCount(), 250);
        EXPECT_TRUE(t.CanFetchMore());

        // A text found past the rows read: the grid goes there, nothing is filtered.
        digita(f, "ITEM 2");
        EXPECT_EQ(descricao(), "ITEM 200");
        EXPECT_EQ(t.Filter(), "apagado<>true");
        EXPECT_LT(t.RecordCount(), 250);
        QTest::keyClick(f.dbgrid, Qt::Key_Up);
        EXPECT_EQ(descricao(), "ITEM 199");
        // The grid at its top reads the rows before, and stays on its row.
        const int lidas = t.RecordCount();
        f.dbgrid->verticalScrollBar()->setValue(f.dbgrid->verticalScrollBar()->minimum());
        EXPECT_GT(t.RecordCount(), lidas);
        EXPECT_EQ(descricao(), "ITEM 199");
        EXPECT_EQ(f.dbgrid->currentIndex().row() + 1, t.RecNo());

        // Cleared: the list's first row again.
        QTest::keyClick(f.dbgrid, Qt::Key_F12);
        EXPECT_EQ(t.RecNo(), 1);
        EXPECT_FALSE(t.CanFetchBefore());
        digita(f, "ITEM 24");
        QTest::keyClick(f.dbgrid, Qt::Key_Return);
        EXPECT_EQ(f.escolha, 1240);
    }
    // The choice stands, on its own row: no part of a list is left behind.
    EXPECT_EQ(t.FieldByName("codigo").AsInteger(), 1240);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.RowLimit(), 0);
    EXPECT_EQ(semChave, QStringList());
}

TEST_P(Pickers, TheProductPickersChoiceCancelScaleAndLayout)
{
    state_.balanca_ativa = true;
    bool balancaDurante = true;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaprod*>(r.dialog.data());
            balancaDurante = state_.balanca_ativa;
            digita(*f, "PIZZA");
            QTest::keyClick(f->dbgrid, Qt::Key_Return);
        });
        EXPECT_EQ(BuscarProduto(QStringLiteral("ativo<>true")), SaleCatalogue::kPizza);
    }
    EXPECT_FALSE(balancaDurante);
    EXPECT_TRUE(state_.balanca_ativa);
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), SaleCatalogue::kPizza);
    EXPECT_TRUE(QFile::exists(ProgramFolder::file(Tfrmbuscaprod::kLayout)));

    // ESC: nothing chosen, and the table shows no row.
    {
        DialogResponderScope dialogs([](DialogRequest& r) { QTest::keyClick(r.dialog, Qt::Key_Escape); });
        EXPECT_EQ(BuscarProduto(), std::nullopt);
    }
    EXPECT_TRUE(tblprod().IsEmpty());
    EXPECT_EQ(tblprod().FieldByName("codigo").AsString(), "");

    // A deactivated product is hidden by the "ativo<>true" filter of the sales screen.
    exec("update produtos set ativo=true where codigo=?", {SaleCatalogue::kPizza});
    Tfrmbuscaprod g;
    g.filtroprod = QStringLiteral("ativo<>true");
    g.FormActivate();
    EXPECT_FALSE(codigos().contains(SaleCatalogue::kPizza));
    EXPECT_FALSE(codigos().contains(120)); // deleted
}

TEST_P(Pickers, TheOlderLayoutFileIsReadWhenTheNewOneIsMissing)
{
    QFile::remove(ProgramFolder::file(Tfrmbuscaprod::kLayout));
    QFile antigo(ProgramFolder::file(Tfrmbuscaprod::kLayoutAntigo));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("descricao;321;0\n");
    antigo.close();
    Tfrmbuscaprod f;
    f.FormActivate();
    int coluna = -1;
    for (int c = 0; c < f.dbgrid->model()->columnCount(); ++c)
        if (f.dbgrid->model()->headerData(c, Qt::Horizontal).toString() == "Descrição da aplicação do produto")
            coluna = c;
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(f.dbgrid->columnWidth(coluna), 321);
    f.FormClose();
    EXPECT_TRUE(QFile::exists(ProgramFolder::file(Tfrmbuscaprod::kLayout)));
}

TEST_P(Pickers, CfopAnpAndGroups)
{
    exec("insert into cfop (codigo,descricao) values ('5102','VENDA DE MERCADORIA ADQUIRIDA'),"
         "('5405','VENDA COM SUBSTITUICAO TRIBUTARIA'),('6102','VENDA INTERESTADUAL')");
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscacfop*>(r.dialog.data());
            digita(*f, "SUBST");
            QTest::keyClick(f->dbgrid, Qt::Key_Return);
        });
        EXPECT_EQ(BuscarCFOP(QStringLiteral("codigo like '5%'")), QStringLiteral("5405"));
    }
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscacfop*>(r.dialog.data());
            digita(*f, "INTEREST");
            QTest::keyClick(f->dbgrid, Qt::Key_Escape);
        });
        EXPECT_EQ(BuscarCFOP(QStringLiteral("codigo like '5%'")), std::nullopt);
        EXPECT_TRUE(tblcfop().IsEmpty());
    }

    exec("insert into anp (codigo,descricao) values ('210203001','GLP'),('820101001','OLEO DIESEL B S10')");
    DialogResponderScope anp([](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmbuscaanp*>(r.dialog.data());
        digita(*f, "DIESEL");
        QTest::keyClick(f->dbgrid, Qt::Key_Return);
    });
    EXPECT_EQ(BuscarANP(), QStringLiteral("820101001"));

    // Groups: the non-empty ones with their counts.
    exec("update produtos set linha='' where codigo=?", {SaleCatalogue::kPizza});
    exec("update produtos set linha='BEBIDAS' where codigo>=100");
    DataSet& q = AbreQrLinhas();
    QStringList grupos;
    for (q.First(); !q.Eof(); q.Next())
        grupos << q.FieldByName("linha").AsString() + "=" + q.FieldByName("qtde").AsString();
    EXPECT_EQ(grupos, (QStringList{"BEBIDAS=8", "LINHA=7"}));
    DialogResponderScope linhas([](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmbuscalinhas*>(r.dialog.data());
        QTest::keyClick(f->dbgrid, Qt::Key_Down);
        QTest::keyClick(f->dbgrid, Qt::Key_Return);
    });
    EXPECT_EQ(EscolherLinha(), "LINHA");
}

TEST_P(Pickers, FixedAndMakersLists)
{
    struct Caso {
        int tipo;
        int modalidade;
        const char* entrada;
        const char* codigo;
        const char* titulo;
    };
    const Caso casos[] = {
        {0, 0, "102 - ", "102", "SELECIONAR CSOSN de ICMS"},
        {0, 1, "60 - ICMS cobrado anteriormente por substituição tributária", "60", "SELECIONAR CST de ICMS"},
        {1, 0, "99 - ", "99", "SELECIONAR CST de PIS e COFINS"},
        {2, 1, "53 - ", "53", "SELECIONAR CST de IPI"},
    };
    for (const Caso& c : casos) {
        setConfignf("modalidade", c.modalidade);
        Tfrmbuscacsosn f;
        f.tipo = c.tipo;
        f.FormActivate();
        EXPECT_EQ(f.lbtitulo->text(), QString::fromUtf8(c.titulo));
        const QList<QListWidgetItem*> achados = f.lista->findItems(QString::fromUtf8(c.entrada), Qt::MatchStartsWith);
        ASSERT_EQ(achados.size(), 1) << c.entrada;
        f.lista->setCurrentItem(achados.front());
        f.btokClick();
        EXPECT_EQ(f.csosn_codigo, QString::fromLatin1(c.codigo));
    }

    // The tax history: the chosen row, or a notice without one.
    DataSet& t = tblhisttrib();
    if (!t.Active())
        t.Open();
    for (t.First(); !t.IsEmpty();)
        t.Delete();
    {
        Tfrmhisttrib f;
        DialogResponderScope dialogs(respostas());
        f.btokClick();
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Não foi selecionado nenhum item !")});
        EXPECT_FALSE(f.retorno.definido);
    }
    t.Append();
    t.FieldByName("barra").SetAsString("7891000100103");
    t.FieldByName("ncm").SetAsString("22021000");
    t.FieldByName("pST").SetAsFloat(18);
    t.FieldByName("qtde").SetAsInteger(7);
    t.Post();
    Tfrmhisttrib f;
    f.btokClick();
    EXPECT_TRUE(f.retorno.definido);
    EXPECT_EQ(f.retorno.qtde, 7);
    EXPECT_EQ(f.retorno.ncm, "22021000");
    EXPECT_DOUBLE_EQ(f.retorno.pST, 18);

    // The maker's descriptions.
    DialogResponderScope dialogs([](DialogRequest& r) {
        auto* d = qobject_cast<Tfrmdescricoes*>(r.dialog.data());
        QTest::keyClick(d->dbgrid, Qt::Key_Down);
        QTest::keyClick(d->dbgrid, Qt::Key_Return);
    });
    EXPECT_EQ(EscolherDescricao({"REFRIGERANTE LATA", "REFRIGERANTE COLA LATA 350ML"}, 0),
              "REFRIGERANTE COLA LATA 350ML");
}

QV_INSTANTIATE_BOTH_ENGINES(Pickers);

} // namespace
