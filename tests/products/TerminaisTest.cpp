// The price-check terminals' product file, both engines: each model's line
// byte for byte, which products are left out, the file replaced on every
// export, and the screen keeping its settings in terminalc.xml.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/ui/RadioGroup.h"
#include "products/uterminais.h"
#include "tests/products/ProductFixture.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Compares the formatter's output for fixed products with literal lines, then drives the export
// screen over the shared product list and compares the file's bytes. Filter, index and current row
// are set on that list before the screen is built, and the test relies on them until its end.
// Saved settings link the two exports: the first screen is given path and model, the second only
// reads them back.
TEST(LinhaTerminal, EachModelsLayout)
{
    // Model 1 ends each part with a bar. Model 0 has columns of 13, 18, 2 and 8 characters: 1234.5
    // with three decimals is 1.234,500, nine characters, so the last digit is cut, while 2 becomes
    // 2,000 and three spaces.
    const struct {
        int modelo;
        const char* barra;
        const char* descricao;
        const char* un;
        double venda;
        const char* linha;
    } casos[] = {
        {1, "1234", "CAFE 500G", "UN", 12.5, "1234|CAFE 500G UN|12,500|"},
        {0, "7891000100103", "CAFE PILAO TRADICIONAL", "UN", 1234.5, "7891000100103CAFE PILAO TRADICIUN1.234,50"},
        {0, "", "SAL", "KG", 2, "             SAL               KG2,000   "},
        {1, "", "SAL", "KG", 2, "|SAL KG|2,000|"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LinhaTerminal(c.modelo, c.barra, c.descricao, c.un, c.venda), QString::fromLatin1(c.linha))
            << c.linha;
}

class Terminais : public qvtest::ProductEngines {};

TEST_P(Terminais, TheFileHoldsWhatTheListShowsAndIsReplacedEachTime)
{
    exec("delete from produtos");
    // Product 2 is left out with its 14-digit code, product 3 with ativo true and no stock.
    // Product 4 has the same flag but 2 in stock, so it stays; product 5 stays with barra and
    // ativo null.
    exec("insert into produtos (codigo,ref,descricao,un,barra,venda,qtde,ativo,apagado) values "
         "(1,'A','CAFE 500G','UN','1234',12.5,0,false,false),"
         "(2,'B','LONGO DEMAIS','UN','78910001001031',3,5,false,false),"
         "(3,'C','DESATIVADO SEM ESTOQUE','UN','555',3,0,true,false),"
         "(4,'D','DESATIVADO COM ESTOQUE','UN','556',3,2,true,false),"
         "(5,'E','SEM CODIGO','PC',null,1,0,null,false)");
    DataSet& t = tblprod();
    t.Close();
    t.SetFilter("apagado<>true");
    t.SetFiltered(true);
    t.SetIndexName("descricao");
    t.Open();
    ASSERT_TRUE(t.Locate("codigo", 4));

    DialogResponderScope dialogs(respostas());
    Tfrmterminais f;
    EXPECT_TRUE(f.edtpasta->text().endsWith("terminal/itens.txt")) << f.edtpasta->text().toStdString();
    const QString arquivo = ProgramFolder::file("saida/precos.txt");
    QFile::remove(arquivo);
    f.edtpasta->setText(arquivo);
    f.rgmodelo->setItemIndex(1);
    ASSERT_TRUE(f.btexportarClick());
    EXPECT_EQ(alertas(dialogs), QStringList{QStringLiteral("Arquivo %1 Gerado com sucesso !").arg(arquivo)});
    EXPECT_EQ(t.FieldByName("codigo").AsInteger(), 4) << "the list stays on its product";

    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("1234|CAFE 500G UN|12,500|\r\n"
                                         "556|DESATIVADO COM ESTOQUE UN|3,000|\r\n"
                                         "|SEM CODIGO PC|1,000|\r\n"));
    lido.close();

    const ConfigTerminal guardada = LerConfigTerminal();
    EXPECT_EQ(guardada.modelo, 1);
    EXPECT_EQ(guardada.pasta, arquivo);
    // With one product left, an append or a write that kept the old tail would both show in the
    // comparison.
    exec("delete from produtos where codigo<>1");
    t.Refresh();
    Tfrmterminais outra;
    EXPECT_EQ(outra.edtpasta->text(), arquivo) << "the settings come back";
    ASSERT_TRUE(outra.btexportarClick());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("1234|CAFE 500G UN|12,500|\r\n")) << "replaced, not appended";
}

QV_INSTANTIATE_BOTH_ENGINES(Terminais);

} // namespace
