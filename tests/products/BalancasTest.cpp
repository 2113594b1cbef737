// The scale export, both engines: scale codes from barcodes with a new
// internal barcode only where the barcode is no GTIN, the kind of sale, the
// running fixed-price promotion, the products left without a code named, a
// model without a published layout refusing with nothing saved, and the
// item files of the others against golden files.
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "platform/scaleexport/ScaleLoadWriter.h"
#include "products/ubalancas.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/TestProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

const QDateTime kAgora(QDate(2026, 3, 3), QTime(10, 15, 0));

class Balancas : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        setScaleLoadWriter(&gravador_);
        exec("insert into produtos (codigo,descricao,un,barra,codigo_balanca,venda,validade,balanca,apagado) values "
             "(60,'QUEIJO PRATO','KG','123',null,40,5,true,false),"
             "(61,'PAO DE QUEIJO','kg','2000',' 0042',20,null,true,false),"
             "(62,'PRESUNTO','KG','7891000100103','',30,3,true,false),"
             "(63,'MORTADELA','KG','999','7',15,3,true,true),"
             "(64,'ARROZ','UN','888','8',5,0,false,false)");
    }
    void TearDown() override
    {
        setScaleLoadWriter(nullptr);
        ProductEngines::TearDown();
    }
    RecordingScaleLoadWriter gravador_;
};

TEST_P(Balancas, CodesKindsAndPricesOfTheScaleProducts)
{
    const ClockOverride relogio(kAgora);
    SaleCatalogue::addPromotion(61, 0, 18, 0, 0, kAgora.addDays(-1), kAgora.addDays(1));
    SaleCatalogue::addPromotion(60, 1, 35, 0, 2, kAgora.addDays(-1), kAgora.addDays(1)); // wholesale: never
    const ExportacaoBalanca e = ExportaBalanca(ModeloCargaBalanca::modToledoMGV6, "/balancas");
    ASSERT_EQ(gravador_.chamadas.size(), 1);
    EXPECT_EQ(gravador_.chamadas.front().modelo, ModeloCargaBalanca::modToledoMGV6);
    EXPECT_EQ(gravador_.chamadas.front().pasta, "/balancas");
    ASSERT_EQ(e.itens.size(), 2) << "deleted and non-scale products stay out";
    const ItemCargaBalanca& pao = e.itens.at(0); // by description
    EXPECT_EQ(pao.Codigo, 42);
    EXPECT_EQ(pao.Tipo, TipoVendaBalanca::tpvUnidade) << "only KG means weight";
    EXPECT_DOUBLE_EQ(pao.ValorVenda, 18.0) << "the running fixed-price promotion";
    EXPECT_EQ(pao.Validade, 0);
    EXPECT_EQ(pao.SetorDescricao, "GERAL");
    const ItemCargaBalanca& queijo = e.itens.at(1);
    EXPECT_EQ(queijo.Codigo, 123);
    EXPECT_EQ(queijo.Tipo, TipoVendaBalanca::tpvPeso);
    EXPECT_DOUBLE_EQ(queijo.ValorVenda, 40.0);
    EXPECT_EQ(queijo.Validade, 5);
    const QString barra = valor("select barra from produtos where codigo=60").toString();
    EXPECT_EQ(barra.size(), 13);
    EXPECT_TRUE(barra.startsWith("50")) << barra.toStdString();
    EXPECT_EQ(valor("select codigo_balanca from produtos where codigo=60").toString(), "123");
    EXPECT_EQ(valor("select barra from produtos where codigo=62").toString(), "7891000100103")
        << "a manufacturer's GTIN is kept";
    EXPECT_EQ(e.semCodigo, QStringList{"62 PRESUNTO"}) << "named, not dropped silently";

    // A promotion that ends at this minute is over.
    exec("update prod7 set dtf=? where codigo=61", {kAgora});
    EXPECT_DOUBLE_EQ(ExportaBalanca(ModeloCargaBalanca::modFilizola, "/b").itens.at(0).ValorVenda, 20.0);
}

TEST_P(Balancas, AModelWithoutAWriterRefusesAndNothingIsSaved)
{
    setScaleLoadWriter(nullptr); // the program's own writer
    DialogResponderScope dialogs(respostas());
    Tfrmbalancas f;
    EXPECT_EQ(f.edtpasta->text(), ProgramFolder::path());
    f.cbmodelo->setCurrentIndex(3);
    f.edtpasta->setText(ProgramFolder::file("balanca"));
    EXPECT_FALSE(f.btexportarClick());
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("A exportação para balanças UranoS não está "
                                                              "disponível nesta versão. Nenhum arquivo foi gerado !")});
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("confbal.xml")));

    setScaleLoadWriter(&gravador_);
    EXPECT_TRUE(f.btexportarClick());
    const ConfigBalanca c = LerConfigBalanca();
    EXPECT_EQ(c.modelo, 3);
    EXPECT_EQ(c.pasta, ProgramFolder::file("balanca"));
    EXPECT_EQ(alertas(dialogs).last(),
              QString::fromUtf8("Produtos sem código de balança, não exportados:\n62 PRESUNTO"));
}

// Products that do not fit the model's fields are all named in a list that
// scrolls, under the notice that no file was made; nothing is saved.
TEST_P(Balancas, EveryProductThatDoesNotFitIsListedAndNoFileIsMade)
{
    setScaleLoadWriter(nullptr); // the program's own writer
    // Above the 9 999,99 of the MGV price field, and a shelf life past its 990 days.
    exec("update produtos set balanca=false");
    exec("insert into produtos (codigo,descricao,un,barra,codigo_balanca,venda,validade,balanca,apagado) values "
         "(80,'PICANHA','KG','','81',10000,5,true,false),"
         "(81,'QUEIJO DO REINO','KG','','82',12345.67,5,true,false),"
         "(82,'SALAME','KG','','83',50,998,true,false),"
         "(83,'PAO','UN','','84',1,1,true,false)");
    const QString pasta = ProgramFolder::file("balanca");
    QDir().mkpath(pasta);
    QString listaRolavel;
    DialogResponderScope dialogs([&listaRolavel](DialogRequest& r) {
        if (auto* obs = r.dialog ? r.dialog->findChild<QPlainTextEdit*>("obs") : nullptr)
            listaRolavel = obs->toPlainText();
        QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    Tfrmbalancas f;
    f.cbmodelo->setCurrentIndex(5); // Toledo MGV6
    f.edtpasta->setText(pasta);
    EXPECT_FALSE(f.btexportarClick());
    const QStringList itens{QString::fromUtf8("81 PICANHA: preço 10.000,00 fora do campo (até 9.999,99)"),
                            QString::fromUtf8("82 QUEIJO DO REINO: preço 12.345,67 fora do campo (até 9.999,99)"),
                            QString::fromUtf8("83 SALAME: validade de 998 dias fora do campo (até 990)")};
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().front().name, "Tfrmalerta2");
    EXPECT_EQ(dialogs.seen().front().texts,
              QStringList({QString::fromUtf8("Produtos que não cabem no arquivo da balança Toledo MGV6:"),
                           QString::fromUtf8("Nenhum arquivo foi gerado !")})
                  + itens);
    EXPECT_EQ(listaRolavel, itens.join('\n'));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("confbal.xml")));
}

// The files carry whole cents: a price kept with a third decimal is rounded
// by ABNT NBR 5891 (0,295: the 9 before a lone 5 is odd, up to 0,30; 0,285:
// the 8 is even, 0,28), one already in cents stays as it is.
TEST_P(Balancas, PricesGoToTheCentAsEveryAmount)
{
    exec("update produtos set balanca=false");
    exec("insert into produtos (codigo,descricao,un,barra,codigo_balanca,venda,validade,balanca,apagado) values "
         "(90,'A','KG','','91',0.295,0,true,false),"
         "(91,'B','KG','','92',0.285,0,true,false),"
         "(92,'C','KG','','93',16.9,0,true,false)");
    const ExportacaoBalanca e = ExportaBalanca(ModeloCargaBalanca::modFilizola, "/b");
    ASSERT_EQ(e.itens.size(), 3);
    EXPECT_DOUBLE_EQ(e.itens.at(0).ValorVenda, 0.30);
    EXPECT_DOUBLE_EQ(e.itens.at(1).ValorVenda, 0.28);
    EXPECT_DOUBLE_EQ(e.itens.at(2).ValorVenda, 16.90);
}

// The files of each model with a published layout, byte for byte as the
// golden files made by hand from the makers' layouts and the reference's
// worked lines: a weighed and a unit item of those lines, a running
// promotion's price, an empty shelf life, a long accented description.
TEST_P(Balancas, TheItemFilesOfEachPublishedLayout)
{
    const ClockOverride relogio(kAgora);
    exec("update produtos set balanca=false");
    exec("insert into produtos (codigo,descricao,un,barra,codigo_balanca,venda,validade,balanca,apagado) values "
         "(70,'BANANA PRATA','KG','',' 21',6.98,5,true,false),"
         "(71,'PAO DE QUEIJO UN','UN','','1234',1.5,2,true,false),"
         "(72,?,'KG','','300',12.9,10,true,false),"
         "(73,'Coco verde gelado 300ml','UN','','45',4.5,null,true,false)",
         {QString::fromUtf8("Maçã Fuji Orgânica Selecionada Extra Grande")});
    SaleCatalogue::addPromotion(72, 0, 9.99, 0, 0, kAgora.addDays(-1), kAgora.addDays(1));
    setScaleLoadWriter(nullptr); // the program's own writer
    const QString pasta = ProgramFolder::file("balanca");
    const struct {
        ModeloCargaBalanca modelo;
        const char* arquivo;
        const char* golden;
    } casos[] = {
        {ModeloCargaBalanca::modFilizola, "CADTXT.TXT", "CADTXT.TXT"},
        {ModeloCargaBalanca::modToledo, "TXITENS.TXT", "TXITENS.TXT"},
        {ModeloCargaBalanca::modUrano, "PRODUTOS.TXT", "PRODUTOS.TXT"},
        {ModeloCargaBalanca::modToledoMGV5, "ITENSMGV.TXT", "ITENSMGV.TXT"},
        {ModeloCargaBalanca::modToledoMGV6, "ITENSMGV.TXT", "ITENSMGV.TXT"},
        {ModeloCargaBalanca::modToledoMGV5Ver1, "ITENSMGV.TXT", "ITENSMGV-fixo.TXT"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeModeloCargaBalanca(c.modelo).toStdString());
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        const ExportacaoBalanca e = ExportaBalanca(c.modelo, pasta);
        EXPECT_TRUE(e.semCodigo.isEmpty());
        ASSERT_EQ(e.arquivos, QStringList{QDir(pasta).filePath(c.arquivo)});
        EXPECT_EQ(qvtest::readFile(e.arquivos.front().toStdString()),
                  qvtest::readFile(qvtest::sourceDir() / "tests/products/golden/balancas" / c.golden));
    }
}

QV_INSTANTIATE_BOTH_ENGINES(Balancas);

} // namespace
