// The purchases screen's "INS - Nova compra" on both engines, offscreen: one
// file imported and matched (and registered when the settings say so), the
// invalid-XML message for a refused file alone, a posted duplicate's notice
// alone, several files with the refused ones skipped; the matching keys of
// the items grid; and the picture of the import panel.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "products/Compras.h"
#include "products/ImportacaoCompra.h"
#include "products/ucompras.h"
#include "tests/products/CompraNFeFixture.h"
#include "tests/support/Fotografia.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

const QString kInvalido = QString::fromUtf8("O arquivo XML não foi selecionado ou não é um arquivo XML válido !");
const QString kLancadaTela = QString::fromUtf8("A compra já foi carregada e lançada !");

class TelaImportacao : public qvtest::CompraNFeShop {
protected:
    // Runs "INS - Nova compra" on the screen with the files chosen; the
    // alerts seen.
    QStringList novaCompra(Tfrmcompras& f, const QStringList& arquivos, QStringList sim = {})
    {
        DialogResponderScope d(qvtest::RespostasAlerta(std::move(sim), [&arquivos](DialogRequest& r) {
            if (r.name == QLatin1String("AbreArquivos"))
                r.answer = arquivos;
        }));
        f.btnovaClick();
        return qvtest::AlertasVistos(d);
    }
    int semProduto() { return valor("select count(*) from compra1 where codigo is null or codigo=0").toInt(); }
};

TEST_P(TelaImportacao, NewPurchaseImportsMatchesAndSaysOnlyWhatHappened)
{
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const QString valido = arquivo(nota.proc());
    const QString invalido = arquivo("<nada/>", "invalido.xml");
    Tfrmcompras f;
    f.MostrarEdicao();

    // No file chosen: nothing.
    EXPECT_TRUE(novaCompra(f, {}).isEmpty());
    EXPECT_EQ(conta("compra"), 0);

    // A refused file alone: the invalid-XML message.
    EXPECT_EQ(novaCompra(f, {invalido}), QStringList{kInvalido});
    EXPECT_EQ(conta("compra"), 0);

    // One note: imported, the rice by barcode, the coffee through the
    // maker's service; the screen on the new purchase, panel hidden.
    EXPECT_TRUE(novaCompra(f, {valido}).isEmpty());
    ASSERT_EQ(conta("compra"), 1);
    EXPECT_EQ(semProduto(), 1);
    EXPECT_EQ(tblcompra().FieldByName("chave").AsString().toStdString(), nota.chave);
    EXPECT_EQ(tblcompra1().RecordCount(), 3);
    EXPECT_TRUE(f.pnprocessando->isHidden());
    EXPECT_EQ(tblcompra().Filter(), "status='A'");

    // The items grid's keys: F8 dissociates the current item, F7 all after
    // the question, F9 registers what is left.
    tblcompra1().First();
    f.btdesassociarClick();
    EXPECT_EQ(semProduto(), 2);
    {
        DialogResponderScope d(
            qvtest::RespostasAlerta({QString::fromUtf8("Todos os ítes da compra serão desassociados ?!")}));
        f.btdesassociartudoClick();
    }
    EXPECT_EQ(semProduto(), 3);
    f.bthistoricoClick(); // nothing earlier of this supplier
    EXPECT_EQ(semProduto(), 3);
    f.btcadastrartudoClick();
    EXPECT_EQ(semProduto(), 0);
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        f.btassociarClick();
        EXPECT_EQ(qvtest::AlertasVistos(d), QStringList{QString::fromUtf8("Produto já associado !")});
    }

    // Posted, the same file again: the notice alone.
    dm().dbdados.Exec("update compra set status='B'");
    EXPECT_EQ(novaCompra(f, {valido}), QStringList{kLancadaTela});
}

TEST_P(TelaImportacao, SeveralFilesSkipTheRefusedAndRegisterWhenAsked)
{
    PathSettings(dm().dblocal).setValue(QStringLiteral("COMPRA_Cadastrar_Produtos_Automatico"), true);
    const QString valido = arquivo(qvtest::assinaNotaDoFornecedor().proc());
    const QString invalido = arquivo("<nada/>", "invalido.xml");
    Tfrmcompras f;
    f.MostrarEdicao();
    EXPECT_TRUE(novaCompra(f, {invalido, ProgramFolder::file("sumiu.xml"), valido}).isEmpty());
    EXPECT_EQ(conta("compra"), 1);
    EXPECT_EQ(semProduto(), 0);
}

TEST_P(TelaImportacao, PictureOfTheImportPanel)
{
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS"))
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        ImportarXMLCompra(arquivo(qvtest::assinaNotaDoFornecedor().proc()));
    }
    Tfrmcompras f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.MostrarEdicao();
    f.progresso(QString::fromUtf8("Consultano XKWB..."));
    qvtest::SalvarTela(f, "compras_importacao.png");
}

QV_INSTANTIATE_BOTH_ENGINES(TelaImportacao);

} // namespace
