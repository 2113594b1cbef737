// The price and NCM forms of the sales screen on the shop fixture, both
// engines.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "products/uedtncmprod.h"
#include "products/uprecoprod.h"
#include "tests/products/ProductFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

class QuickEdits : public qvtest::ProductEngines {
protected:
    // Reads the price from the table and not from the form or tblprod, so it shows what was really
    // saved. A null price reads as 0.
    double preco(int codigo) { return valor("select venda from produtos where codigo=?", {codigo}).toDouble(); }
};

// Each case types one price for a product that has none and checks four results together: the
// alerts, whether the password was asked, the price handed to the sale, and the price left in the
// catalogue.
TEST_P(QuickEdits, ThePriceOfAProductSoldWithoutOne)
{
    const QString acima = QString::fromUtf8("Operador não autorizado a vender produto com preço acima do padrão !");
    struct Caso {
        const char* nome;
        double limite;
        const char* digitado;
        bool manterCatalogo; // "Não salvar o preço do produto quando digitar na tela de venda"
        bool pedeSenha; // right 631 asked
        QStringList alertas;
        double precoDigitado;
        double catalogo;
    };
    // The limit itself is allowed: 5,00 against 5 passes without the password, and against 0 it
    // needs it. In the third case the x is dropped and the point becomes a comma, so the sale gets
    // 7.5 while the catalogue stays at 0.
    const Caso casos[] = {
        {"no limit set: every price needs right 631", 0, "5,00", false, true, {acima}, 0, 0},
        {"a price equal to the limit needs none", 5, "5,00", false, false, {}, 5, 5},
        {"below the limit, kept out of the catalogue", 50, "7.5x", true, false, {}, 7.5, 0},
        {"zero", 50, "0", false, false, {QString::fromUtf8("Não é possível salvar o dado. Falta informação !")}, 0, 0},
    };
    for (const Caso& c : casos) {
        // The cases share one product and one state, and an accepted case leaves its price in
        // both. Without this reset the second case's 5 would reach the third.
        exec("update produtos set venda=0 where codigo=?", {SaleCatalogue::kSemPreco});
        setConfignf("vl_max_prod", c.limite);
        setPath("VENDA_Alterar_Preco_no_Cadastro", c.manterCatalogo);
        state_.preco_digitado = 0;
        // The form works on the product located last, so this must come before it is activated.
        ASSERT_TRUE(LocalizaProdutoVendaPorCodigo(QString::number(SaleCatalogue::kSemPreco)));
        Tfrmprecoprod f;
        f.FormActivate();
        EXPECT_EQ(f.edtdescricao->text(), "PRODUTO SEM PRECO") << c.nome;
        f.edtvenda->clear();
        // Typed key by key, because setText would pass by the handling of keys that this checks.
        QTest::keyClicks(f.edtvenda, QString::fromLatin1(c.digitado)); // a point is typed as the comma
        DialogResponderScope dialogs(respostas());
        const bool aceito = f.btokClick();
        EXPECT_EQ(aceito, c.alertas.isEmpty()) << c.nome;
        EXPECT_EQ(alertas(dialogs), c.alertas) << c.nome;
        EXPECT_EQ(dialogs.names().contains("Tfrmsenha"), c.pedeSenha) << c.nome;
        EXPECT_DOUBLE_EQ(state_.preco_digitado, c.precoDigitado) << c.nome;
        EXPECT_DOUBLE_EQ(preco(SaleCatalogue::kSemPreco), c.catalogo) << c.nome;
    }
}

// The two fields differ when left empty: an emptied CEST keeps the stored one, while an emptied
// NCM is saved as empty.
TEST_P(QuickEdits, TheNcmOfTheProductOfASaleLine)
{
    exec("update produtos set CEST='0300100' where codigo=?", {SaleCatalogue::kArroz});
    Tfrmedtncmprod f;
    f.codigo = QString::number(SaleCatalogue::kArroz);
    f.FormActivate();
    EXPECT_EQ(f.edtncm->text(), "10063021");
    EXPECT_EQ(f.edtcest->text(), "0300100");
    f.edtncm->setText("22021000");
    f.edtcest->clear();
    f.btsalvarClick();
    EXPECT_EQ(valor("select ncm from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "22021000");
    EXPECT_EQ(valor("select CEST from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "0300100");
    // After saving, tblprod must stand on the same product and already show the new NCM, for the
    // screens that read it next.
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), SaleCatalogue::kArroz);
    EXPECT_EQ(tblprod().FieldByName("ncm").AsString(), "22021000");

    f.FormActivate();
    f.edtncm->clear();
    f.btsalvarClick();
    // The coalesce accepts either null or an empty text as "no NCM".
    EXPECT_EQ(valor("select coalesce(ncm,'') from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "");

    // The "?" button needs the product's barcode.
    exec("update produtos set barra=null where codigo=?", {SaleCatalogue::kArroz});
    f.FormActivate();
    DialogResponderScope dialogs(respostas());
    f.bthistncm->click();
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("Falta o código de barras para fazer a consulta no servidor !")});
}

QV_INSTANTIATE_BOTH_ENGINES(QuickEdits);

} // namespace
