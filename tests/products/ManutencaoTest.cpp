// Bulk product maintenance, both engines: the merge in one transaction
// (every referring row repointed, the stock read inside it, all or nothing),
// the merge list's checks, the CEST fill by NCM prefixes, the tax list byte
// for byte, barcode normalisation and recoding that never reuse a code,
// and the maker's NCM fill with its cancel and a dead service.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/MakerSettings.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "products/CodigosInternos.h"
#include "products/ManutencaoProdutos.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/FakeMakerServices.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Fixture for operations that rewrite many products at once. Most tests prepare rows by SQL, call
// one operation and read the tables back. Those that depend on the product list open tblprod()
// first with abreLista(), and must refresh it after changing rows by SQL.
class Manutencao : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        CriaListaAglutinar(); // the list lives as long as the program
    }
    void TearDown() override
    {
        // One test points the service at a fake host; clearing it keeps that address from reaching
        // the next test.
        DefineHost_qvd_ws(QString());
        ProductEngines::TearDown();
    }
    // Opens the product list with the filter and order the list screen uses, but without the
    // screen. It is closed first so that Open() reads the rows afresh with these settings.
    static void abreLista()
    {
        DataSet& t = tblprod();
        t.Close();
        t.SetFilter(QStringLiteral("apagado<>true"));
        t.SetFiltered(true);
        t.SetIndexName(QStringLiteral("descricao"));
        t.Open();
    }
    // A null stock reads as 0 here.
    double estoque(int codigo) { return valor("select qtde from produtos where codigo=?", {codigo}).toDouble(); }
    // The first value of a query as an integer. Besides counts, the tests use it to read the code
    // a row points to.
    int conta(const char* sql, const SqlParams& p = {}) { return valor(QString::fromLatin1(sql), p).toInt(); }
    // Two duplicates of the rice and what refers to them.
    void duplicatas()
    {
        // The target starts with 10; the duplicates 70 and 71 bring 5 and 3. Product 72 is a
        // package of six of product 70, so it refers to a duplicate without being one.
        exec("update produtos set qtde=10 where codigo=?", {SaleCatalogue::kArroz});
        exec("insert into produtos (codigo,ref,descricao,un,barra,qtde,venda,apagado) values "
             "(70,'A2','ARROZ DUPLICADO','UN','7891000100103',5,10,false),"
             "(71,'A3','ARROZ TRIPLICADO','UN','7891000315507',3,10,false),"
             "(72,'FD','FARDO ARROZ DUP','FD','7891000100202',0,50,false)");
        // From here on, rows in other tables that refer to 70 or 71. They are divided between the
        // two codes, so a merge that handled only the first of the list would be noticed.
        exec("insert into prod4 (codigo,arquivo) values (70,'a.jpg')");
        exec("insert into prod1 (codigo,codigo_da_composicao,qtde) values (72,70,6)");
        exec("insert into prod6 (codigo,cst_icms) values (70,'102')");
        SaleCatalogue::addPromotion(71, 0, 9, 0, 0, Clock::now(), Clock::now().addDays(1));
        exec("insert into cupom (numero,data) values (900,'2026-01-10')");
        exec("insert into cupom1 (item,numero,codigo,qtde) values (1,900,70,2)");
        exec("insert into compra1 (numero,codigo,qtde) values (1,71,4)");
        // This table and perdas keep a copy of the description beside the code, so a merge has to
        // renew both columns.
        exec("insert into inventario (codigo,data,qtde_atual,descricao) values (70,'2026-01-09',5,'ARROZ DUPLICADO')");
        exec("insert into dep (atalho,codigo) values ('A',71)");
        exec("insert into perdas (codigo,qtde,grupo,descricao,data) values (71,2,'QUEBRA','ARROZ TRIPLICADO',"
             "'2026-01-11')");
    }
};

// Builds the merge list through its checks, then merges and looks at each referring table. The
// merge itself gets its codes as arguments and not from the list.
TEST_P(Manutencao, TheMergeRepointsEverythingAndAddsTheCurrentStock)
{
    duplicatas();
    abreLista();
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(tblprod().Locate("codigo", 70));
    AdicionaAglutinar();
    // The same row a second time: it is refused with a message and not listed twice.
    AdicionaAglutinar();
    ASSERT_TRUE(tblprod().Locate("codigo", 71));
    AdicionaAglutinar();
    ASSERT_TRUE(tblprod().Locate("codigo", SaleCatalogue::kSemPreco)); // its barcode is no valid GTIN
    exec("update produtos set barra='123' where codigo=?", {SaleCatalogue::kSemPreco});
    // The barcode was changed by SQL, behind the open list, so without this the list would still
    // show the old one.
    tblprod().Refresh();
    AdicionaAglutinar();
    EXPECT_EQ(alertas(dialogs),
              (QStringList{QString::fromUtf8("O cadastro já foi selecionado para a operação !"),
                           QString::fromUtf8("O cadastro selecionado para aglutinar está incompleto !")}));
    // Only 70 and 71 were taken; the repeated and the incomplete one left no row behind.
    EXPECT_EQ(tblaglutinar().RecordCount(), 2);

    exec("update produtos set qtde=6 where codigo=70"); // sold meanwhile: the current stock counts
    AglutinaProdutos(SaleCatalogue::kArroz, {70, 71});
    const int t = SaleCatalogue::kArroz;
    // The result is 19. With the 5 that product 70 had when it was put on the list, it would be
    // 18.
    EXPECT_DOUBLE_EQ(estoque(t), 10.0 + 6.0 + 3.0);
    EXPECT_EQ(conta("select count(*) from produtos where codigo in (70,71)"), 0);
    EXPECT_EQ(conta("select codigo from prod4 where arquivo='a.jpg'"), t);
    EXPECT_EQ(conta("select codigo_da_composicao from prod1 where codigo=72"), t) << "the package holds the target";
    EXPECT_EQ(conta("select codigo from cupom1 where numero=900"), t);
    // The rows are found by a value that the merge does not change, such as the quantity or the
    // file name, because the code is the very thing that changes.
    EXPECT_EQ(conta("select codigo from compra1 where qtde=4"), t);
    EXPECT_EQ(conta("select codigo from dep where atalho='A'"), t);
    EXPECT_EQ(conta("select codigo from perdas where grupo='QUEBRA'"), t);
    // The copied description now reads as the target's, so old losses and counts show the
    // surviving product.
    EXPECT_EQ(valor("select descricao from perdas where grupo='QUEBRA'").toString(), "ARROZ D'AGUA 5KG");
    EXPECT_EQ(valor("select descricao from inventario where data='2026-01-09'").toString(), "ARROZ D'AGUA 5KG");
    // Tax data and promotions must not be left behind under codes that no longer exist.
    EXPECT_EQ(conta("select count(*) from prod6 where codigo=70"), 0);
    EXPECT_EQ(conta("select count(*) from prod7 where codigo=71"), 0);
}

// Removes one table so that a statement of the merge fails, then checks the stock, the products
// and a sample of the referring tables for their earlier values.
TEST_P(Manutencao, AStatementFailingMidMergeLeavesEveryTableAsItWas)
{
    duplicatas();
    exec("drop table transf1");
    EXPECT_ANY_THROW(AglutinaProdutos(SaleCatalogue::kArroz, {70, 71}));
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz), 10.0);
    EXPECT_EQ(conta("select count(*) from produtos where codigo in (70,71)"), 2);
    EXPECT_EQ(conta("select codigo from prod4 where arquivo='a.jpg'"), 70);
    EXPECT_EQ(conta("select codigo from cupom1 where numero=900"), 70);
    EXPECT_EQ(conta("select count(*) from prod6 where codigo=70"), 1);
}

TEST_P(Manutencao, TheTargetOnTheListIsRefused)
{
    duplicatas();
    abreLista();
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(tblprod().Locate("codigo", 70));
    AdicionaAglutinar();
    // The list is still on product 70, which was just added for merging, and the current row
    // serves as the target. It would be merged into itself and deleted, hence the refusal.
    AglutinarCadastros();
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("Aglutinação não permitida com produto marcado para exclusão !")});
    EXPECT_EQ(conta("select count(*) from produtos where codigo=70"), 1);
}

TEST_P(Manutencao, TheCestFillTriesShorterPrefixesAndKeepsACestGiven)
{
    exec("insert into cest (CEST,NCM) values ('0100100','2106'),('0100200','2106909'),('0300100','220210')");
    // The results fit a search for table NCMs that begin with the product's NCM, cut shorter until
    // something matches. 21069010 finds nothing as 2106901, but 210690 is the start of 2106909 and
    // gives 0100200. 21050000 ends empty: 2105 matches nothing, and cutting on to 210 would have
    // found 2106, so the cutting stops at four digits.
    const struct {
        const char* ncm;
        const char* primeiro;
    } casos[] = {{"21069090", "0100200"}, {"21069010", "0100200"}, {"22021000", "0300100"},
                 {"2106", "0100100"},     {"21050000", ""},        {"999", ""}};
    for (const auto& c : casos) {
        const QStringList cests = CESTsDoNCM(c.ncm);
        EXPECT_EQ(cests.isEmpty() ? QString() : cests.front(), QString::fromLatin1(c.primeiro)) << c.ncm;
    }
    // The three starting states: a null CEST and an empty one both count as not filled in, while
    // the given 9999999 must survive although the table has a match.
    exec("update produtos set ncm='21069090',cest=null where codigo=?", {SaleCatalogue::kArroz});
    exec("update produtos set ncm='21069090',cest='9999999' where codigo=?", {SaleCatalogue::kQueijo});
    exec("update produtos set ncm='21069010',cest='' where codigo=?", {SaleCatalogue::kPizza});
    PreencheCEST();
    EXPECT_EQ(valor("select cest from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "0100200");
    EXPECT_EQ(valor("select cest from produtos where codigo=?", {SaleCatalogue::kQueijo}).toString(), "9999999");
    EXPECT_EQ(valor("select cest from produtos where codigo=?", {SaleCatalogue::kPizza}).toString(), "0100200");
}

TEST_P(Manutencao, TheTaxListByteForByte)
{
    // Both tables are emptied because the whole file is compared, and any other product would add
    // a line.
    exec("delete from produtos");
    exec("delete from prod6");
    // Each row has its own purpose: spaces to trim, accented letters, a separator and quotes
    // inside the text, and texts beginning with characters that a spreadsheet reads as a formula.
    exec("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,ncm,cest) values "
         "(1,' REF1 ','CAFE ','UN','7891000100103',10,12.5,'09012100',null),"
         "(2,'REF2','AÇÚCAR','KG','',1,2,'17019900','1704700'),"
         "(3,'R;3','SAL \"FINO\"','KG','',1,2,'25010020',''),"
         "(4,'@SOMA(A1)','=HIPERLINK(\"http://x\")','+','-1',1,2,'25010020','')");
    // Only product 2 has tax data of its own. The other three take theirs from the settings below,
    // which is why 5102, 102 and 49 appear on their lines.
    exec("insert into prod6 (codigo,cfop,cst_icms,cst_pis_cofins,icms,pis,cofins,cBenef) values "
         "(2,'405','500','01',18,1.65,7.6,'SP000001')");
    ConfignfSettings cfg(dm().dbdados);
    cfg.setValue("NFCe_CFOP_Sem_ST", "5102");
    cfg.setValue("NFCe_CSOSN_Sem_ST", "102");
    cfg.setValue("PIS_COFINS_CST", "49");
    cfg.setValue("PIS_Aliquota", 0.65);
    cfg.setValue("COFINS_Aliquota", 3);
    const QString arquivo = ProgramFolder::file("lista.csv");
    GravaListaContabil(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lido = f.readAll();
    // The file is in Windows-1252, where Ç and Ú are the bytes C7 and DA, with CRLF line ends. The
    // literal is broken after \xDA because the C and A of CAR are hexadecimal digits too and would
    // be read as part of the escape. Decimals use a comma and two places, so a rate of 3 is
    // written 3,00.
    EXPECT_EQ(
        lido.toStdString(),
        QByteArray("Referencia;Cod.Barras;Descricao;UN;Custo R$;Venda R$;NCM;CEST;CFOP;CST/CSOSN;ICMS %;CST "
                   "PIS/COFINS;PIS %;COFINS %;CBenef;\r\n"
                   "REF1;7891000100103;CAFE;UN;10,00;12,50;09012100;;5102;102;0,00;49;0,65;3,00;;\r\n"
                   "REF2;;A\xC7\xDA"
                   "CAR;KG;1,00;2,00;17019900;1704700;405;500;18,00;01;1,65;7,60;SP000001;\r\n"
                   // A reference with the separator and a name with quotes, quoted.
                   "\"R;3\";;\"SAL \"\"FINO\"\"\";KG;1,00;2,00;25010020;;5102;102;0,00;49;0,65;3,00;;\r\n"
                   // Texts a spreadsheet would run as formulas, kept as text.
                   "'@SOMA(A1);'-1;\"'=HIPERLINK(\"\"http://x\"\")\";'+;1,00;2,00;25010020;;5102;102;0,00;49;0,65;"
                   "3,00;;\r\n")
            .toStdString());
    // The shop's prices and tax data are the owner's only.
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

// Covers the cases of the barcode rule: a valid GTIN stays, an internal code is renewed, an
// invalid one is replaced, and a code already in use is avoided.
TEST_P(Manutencao, NormalisationKeepsGtinsAndNeverReusesABarcode)
{
    // An internal barcode is built from the date and time as well as the product code, so the
    // clock must stand still for the test to foresee it.
    const ClockOverride relogio(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    exec("update produtos set barra='7891000100103' where codigo=?", {SaleCatalogue::kArroz});
    // Its check digit is right: 30 + 3 x 20 = 90, so 0. It is the leading 50 that marks it as
    // internal and has it renewed all the same.
    exec("update produtos set barra='5012345678900' where codigo=?", {SaleCatalogue::kQueijo});
    exec("update produtos set barra='123' where codigo=?", {SaleCatalogue::kPizza});
    // The barcode the rule would give the pizza is already someone else's.
    const QString tomada = CodigoBarrasInterno(Clock::now(), SaleCatalogue::kPizza);
    // Gives the foreseen code to another product beforehand, so the pizza has to end up with a
    // different one.
    exec("update produtos set barra=? where codigo=?", {tomada, SaleCatalogue::kMinimo});
    exec("insert into cupom1 (item,numero,codigo,barra) values (1,1,?,'123')", {SaleCatalogue::kPizza});
    DialogResponderScope dialogs(respostas());
    NormatizaCodigosBarras();
    EXPECT_EQ(valor("select barra from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "7891000100103");
    const QString queijo = valor("select barra from produtos where codigo=?", {SaleCatalogue::kQueijo}).toString();
    EXPECT_NE(queijo, "5012345678900") << "an internal code is renewed";
    const QString pizza = valor("select barra from produtos where codigo=?", {SaleCatalogue::kPizza}).toString();
    // The exact code is left open because of the collision; only the prefix 50 and the length of
    // 13 are fixed.
    EXPECT_TRUE(pizza.startsWith("50") && pizza.size() == 13) << pizza.toStdString();
    EXPECT_EQ(conta("select count(*) from (select barra from produtos group by barra having count(*)>1) d"), 0)
        << "no barcode twice";
    // The sale line that carried '123' must follow to the new barcode, or it would no longer match
    // its product.
    EXPECT_EQ(valor("select barra from cupom1 where numero=1").toString(), pizza);
}

// Codes may change here, so after the run the test finds products by description and compares the
// referring rows with whatever code they now have.
TEST_P(Manutencao, RecodingKeepsEveryRowWithItsProductAndEveryCodeUnique)
{
    // A deleted product is not recoded but still occupies its code, so the new numbering must pass
    // over it.
    exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kMinimo}); // keeps code 6
    exec("insert into cupom (numero,data) values (900,'2026-01-10')");
    // One sale and one promotion of the same product, found again later by sale number and by
    // price because their code may change.
    exec("insert into cupom1 (item,numero,codigo,qtde) values (1,900,?,2)", {SaleCatalogue::kQueijo});
    exec("insert into prod7 (codigo,tipo,preco) values (?,0,9)", {SaleCatalogue::kQueijo});
    DialogResponderScope dialogs(respostas({QString::fromUtf8("O banco de dados de produtos será recodificado ?!")}));
    RecodificaProdutos();
    EXPECT_EQ(conta("select count(*) from (select codigo from produtos group by codigo having count(*)>1) d"), 0);
    EXPECT_EQ(conta("select count(*) from produtos where codigo=?", {SaleCatalogue::kMinimo}), 1)
        << "the deleted product keeps its code";
    const int queijo = valor("select codigo from produtos where descricao like 'QUEIJO%'").toInt();
    EXPECT_EQ(conta("select codigo from cupom1 where numero=900"), queijo);
    EXPECT_EQ(conta("select codigo from prod7 where preco=9"), queijo);
    // In prod1 both columns are product codes: the package and what it contains. Both have to
    // follow, so the row is searched by the new code of the box and must hold the new code of the
    // rice.
    const int caixa = valor("select codigo from produtos where descricao='CAIXA ARROZ C/12'").toInt();
    const int arroz = valor("select codigo from produtos where descricao like 'ARROZ%'").toInt();
    EXPECT_EQ(conta("select codigo_da_composicao from prod1 where codigo=?", {caixa}), arroz);
}

TEST_P(Manutencao, TheMakersNcmFillsOnlyEmptyNcmsAndCanBeCancelled)
{
    qvtest::FakeMakerServices fake;
    // The fake service answers by barcode, with an NCM and a CEST for each of the two products.
    fake.produtos["7891000100103"] = {{"ncm", "09012100"}, {"cest", "1709600"}};
    fake.produtos["7891000315507"] = {{"ncm", "19059090"}, {"cest", "1706300"}};
    DefineHost_qvd_ws(QString::fromStdString(fake.host()));
    PathSettings(dm().dblocal).setValue("SERVICOS_Porta_JSON", fake.jsonPort());
    // The NCMs of this test, those the service answers and the one already given, are entered in
    // cf before the run.
    exec("insert into cf (cf) values ('09012100'),('19059090'),('10063021')");
    // Opposite cases: the first product lacks an NCM but has its own CEST, the second has an NCM
    // but lacks a CEST. Only the first one's NCM may be filled.
    exec("update produtos set ncm=null,cest='0100100',barra='7891000100103' where codigo=?", {SaleCatalogue::kArroz});
    exec("update produtos set ncm='10063021',cest=null,barra='7891000315507' where codigo=?", {SaleCatalogue::kQueijo});
    abreLista();
    AjusteNcmRemoto& a = AjusteNcmRemoto::instancia();
    // Shortens the wait between products so that the test runs quickly.
    a.pausaMs = 1;
    QStringList captions;
    // The object is a single shared instance that outlives the test, while captions is a local
    // variable, so the connection is kept and cut at the end.
    const auto ligacao =
        QObject::connect(&a, &AjusteNcmRemoto::caption, [&captions](const QString& c) { captions << c; });
    EXPECT_TRUE(a.executa());
    EXPECT_EQ(valor("select ncm from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "09012100");
    EXPECT_EQ(valor("select cest from produtos where codigo=?", {SaleCatalogue::kArroz}).toString(), "0100100")
        << "the product's own CEST stays";
    EXPECT_EQ(valor("select ncm from produtos where codigo=?", {SaleCatalogue::kQueijo}).toString(), "10063021")
        << "an NCM given stays";

    // Cancelled from the first product's pause on.
    exec("update produtos set ncm=null where codigo in (?,?)", {SaleCatalogue::kArroz, SaleCatalogue::kQueijo});
    // Both NCMs were emptied by SQL, so the open list has to be read again before the second run.
    tblprod().Refresh();
    // Queued now, but it runs only once executa() lets events through. By then a run is in
    // progress, and the click means cancel.
    QTimer::singleShot(0, [&a] { a.clique(); });
    EXPECT_FALSE(a.executa());
    EXPECT_FALSE(a.processando_ncm_remoto);
    // The caption is back to the idle text, so the next click would start a run again.
    EXPECT_EQ(captions.last(), "Ajustar NCM do banco de dados remoto");
    // The product in hand when the cancel arrives may or may not have been written already, so one
    // filled NCM is allowed but not two.
    EXPECT_LE(conta("select count(*) from produtos where ncm is not null and codigo in (?,?)",
                    {SaleCatalogue::kArroz, SaleCatalogue::kQueijo}),
              1);
    QObject::disconnect(ligacao);

    // A service that does not answer.
    PathSettings(dm().dblocal).setValue("SERVICOS_Porta_JSON", 1);
    DialogResponderScope dialogs(respostas());
    // The failed run returns false like a cancelled one; the message is what tells the two apart.
    EXPECT_FALSE(a.executa());
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("Não foi possível conectar com o banco de dados remoto !")});
}

QV_INSTANTIATE_BOTH_ENGINES(Manutencao);

} // namespace
