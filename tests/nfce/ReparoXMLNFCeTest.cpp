// The repair tools on both engines: notes imported from a folder (only
// this shop's authorized ones, each file on its own, twice adding
// nothing), the item rows rebuilt from a note's authorized XML, and the
// legacy table's file names.
#include "core/DataSet.h"
#include "nfce/ReparoXMLNFCe.h"
#include "tests/nfce/ArquivoNFCeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qvtest::NotaXml;
using qvtest::XmlNFCe;

// Tests the tools that bring authorized NFC-e files back into the shop's tables. The import tests
// write XML files into a temporary folder, pass the folder to the importer, then compare its
// report, one line per .xml file, with the rows left in the notes, clients and products tables.
// The rebuild and legacy-name tests instead prepare rows in `nfce` and open its data set before
// calling a tool. The rebuild takes no argument and works on that set's current row, so the caller
// must position it first. Counts are taken before an import wherever the shop fixture may already
// hold rows.
class ReparoXMLNFCe : public qvtest::ArquivoNFCe {
protected:
    // Writes the bytes unchanged, since a signature or a comparison of the archived file depends
    // on the exact text. The file is closed when `f` goes out of scope, so the content is on disk
    // before an import reads it. The ASSERT needs a void function and leaves only this helper, not
    // the calling test.
    void grava(const QString& nome, const std::string& texto)
    {
        QFile f(pasta_.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.data(), static_cast<qint64>(texto.size()));
    }
    // Hands out the shared `tblnfce` set, closed, unfiltered and reopened. Rows inserted by direct
    // SQL since the last opening are then visible, and a filter left by other code cannot hide
    // them. Call it after the rows are inserted and before a Locate.
    DataSet& nfce()
    {
        DataSet& t = dm().Tabela(QStringLiteral("tblnfce"), dm().dbdados, QStringLiteral("nfce"));
        t.Close();
        t.SetFiltered(false);
        t.Open();
        return t;
    }
    // A new directory for each test, removed with the fixture, so the files of one case never
    // appear in another's report.
    QTemporaryDir pasta_;
};

// Six XML files, two of them importable, and a text file go through the importer. The letters at
// the start of the names fix the order in which the report is read below.
TEST_P(ReparoXMLNFCe, ImportsOnlyThisShopsAuthorizedNotesEachFileOnItsOwnAndTwiceAddsNothing)
{
    // A client with the recipient's CNPJ unformatted already exists; the
    // client counter of a shop in use is past its clients.
    dm().dbdados.Exec(QStringLiteral("insert into cliente (codigo,nome,cnpj) values (40,'EMPRESA','11444777000161')"));
    dm().dbdados.Exec(QStringLiteral("update sistema set CLIENTES_Seq_Codigo=100"));
    const int produtosAntes = conta("select count(*) from produtos");
    const int clientesAntes = conta("select count(*) from cliente");

    NotaXml boa;
    boa.nNF = 501;
    boa.dest = "12345678909";
    // No barcode ("SEM GTIN", empty): found by cProd when the shop has it,
    // created without a barcode otherwise.
    boa.itens = {{"ARROZ5", "SEM GTIN", "ARROZ"},
                 {"NOVO1", "SEM GTIN", "FEIJAO"},
                 {"NOVO2", "", "SAL"},
                 {"NOVO3", "7891234567895", "ACUCAR"}};
    // Gives product 1 the cProd of the first item, which has no usable barcode, so that item must
    // match the existing product instead of creating one.
    dm().dbdados.Exec(QStringLiteral("update produtos set ref='ARROZ5' where codigo=1"));
    // The other notes are copies of the good one with a new number and one reason for their
    // outcome, so a refusal can be traced to that single difference.
    NotaXml empresa = boa;
    empresa.nNF = 502;
    empresa.dest = "11444777000161";
    // The same product as the last item of a-boa.xml. Created by the first file, it must be found
    // again here, which is why the two imports add three products and not four.
    empresa.itens = {{"NOVO3", "7891234567895", "ACUCAR"}};
    NotaXml rejeitada = boa;
    rejeitada.nNF = 503;
    rejeitada.cStat = 110;
    NotaXml semProtocolo = boa;
    semProtocolo.nNF = 504;
    // The status stays at 100 while the protocol number is missing. The report therefore quotes
    // situation 100 and still calls the note unauthorized: the status alone is not enough.
    semProtocolo.nProt.clear();
    NotaXml alheia = boa;
    alheia.nNF = 505;
    alheia.emitente = "99888777000100";
    grava(QStringLiteral("a-boa.xml"), XmlNFCe(boa));
    // XML cut off in the middle of a tag. It must cost only its own report line, and the files
    // after it must still be handled.
    grava(QStringLiteral("b-danificada.xml"), "<nfeProc><NFe><infNFe");
    grava(QStringLiteral("c-empresa.xml"), XmlNFCe(empresa));
    grava(QStringLiteral("d-rejeitada.xml"), XmlNFCe(rejeitada));
    grava(QStringLiteral("e-sem-protocolo.xml"), XmlNFCe(semProtocolo));
    grava(QStringLiteral("f-alheia.xml"), XmlNFCe(alheia));
    // Not an .xml file, so it counts neither in the progress nor in the report: both stop at 6.
    grava(QStringLiteral("leia-me.txt"), "nada");

    QList<int> andamento;
    const QStringList relatorio = ImportarPastaXMLNFCe(pasta_.path(), [&](int n) { andamento << n; });
    // The callback receives a running count that also advances for files that are refused.
    EXPECT_EQ(andamento, (QList<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(relatorio.size(), 6);
    EXPECT_EQ(relatorio[0], QStringLiteral("a-boa.xml: importada"));
    // Only the file name is fixed here, because the rest is the reason for the failed reading; the
    // next check makes sure that it is not reported as imported.
    EXPECT_TRUE(relatorio[1].startsWith(QStringLiteral("b-danificada.xml: "))) << relatorio[1].toStdString();
    EXPECT_FALSE(relatorio[1].endsWith(QStringLiteral("importada")));
    EXPECT_EQ(relatorio[2], QStringLiteral("c-empresa.xml: importada"));
    EXPECT_EQ(relatorio[3], QStringLiteral("d-rejeitada.xml: nota não autorizada (situação 110)"));
    EXPECT_EQ(relatorio[4], QStringLiteral("e-sem-protocolo.xml: nota não autorizada (situação 100)"));
    EXPECT_EQ(relatorio[5], QStringLiteral("f-alheia.xml: emitida por outro CNPJ (99888777000100)"));

    EXPECT_EQ(conta("select count(*) from nfce"), 2);
    // Ordered by note number, so row 0 is note 501 and row 1 is note 502. The checks below address
    // columns by their position in this list, so a column added in the middle shifts them.
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select nfce_numero,serie,destinatario_codigo,destinatario_nome,destinatario_cnpj_cpf,"
                       "destinatario_ibge_cidade,total_vl_prod,total_vl_desconto,NFCe_Transmitida,nfce_cancelada,"
                       "NFCE_protocolo,NFCE_Chave,arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,"
                       "nfce_data_emissao,nfce_hora_emissao from nfce order by nfce_numero"));
    ASSERT_EQ(r.rows.size(), 2u);
    const Row& a = r.rows[0];
    const std::string chave = qvtest::ChaveDe(XmlNFCe(boa));
    EXPECT_EQ(a[0].toInt(), 501);
    EXPECT_EQ(a[1].toInt(), 1);
    EXPECT_EQ(a[3].toString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(a[4].toString(), QStringLiteral("12345678909"));
    EXPECT_EQ(a[5].toString(), QStringLiteral("3550308"));
    EXPECT_DOUBLE_EQ(a[6].toDouble(), 40);
    EXPECT_DOUBLE_EQ(a[7].toDouble(), 0.5);
    EXPECT_TRUE(a[8].toBool());
    EXPECT_FALSE(a[9].toBool());
    EXPECT_EQ(a[10].toString(), QStringLiteral("135260000000001"));
    EXPECT_EQ(a[11].toString().toStdString(), chave);
    EXPECT_EQ(a[12].toString(), QStringLiteral("nfce_501.xml"));
    EXPECT_EQ(a[13].toString().toStdString(), chave + ".xml");
    EXPECT_EQ(a[14].toDate(), QDate(2026, 3, 10));
    // The hour is the instant's in the zone the note reader moves it to.
    EXPECT_EQ(a[15].toTime().minute(), 25);
    EXPECT_EQ(a[15].toTime().second(), 30);
    // The new CPF client (unformatted) with the counter's next code, so the
    // next client registered anywhere gets the one after; the CNPJ client
    // found as it was.
    const int novo = a[2].toInt();
    EXPECT_EQ(novo, 101);
    EXPECT_EQ(conta("select CLIENTES_Seq_Codigo from sistema"), 101);
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select cnpj from cliente where codigo=?"), {novo}).toString(),
              QStringLiteral("12345678909"));
    EXPECT_EQ(r.rows[1][2].toInt(), 40);
    EXPECT_EQ(conta("select count(*) from cliente"), clientesAntes + 1);
    // Rice found by its reference; three new products, none with "SEM G..." as barcode.
    EXPECT_EQ(conta("select count(*) from produtos"), produtosAntes + 3);
    EXPECT_EQ(conta("select count(*) from produtos where barra like 'SEM G%'"), 0);
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select barra from produtos where ref='NOVO3'")).toString(),
              QStringLiteral("7891234567895"));
    // Both archive names hold the note as it came.
    EXPECT_EQ(arquivado(QStringLiteral("nfce_501.xml")).toStdString(), XmlNFCe(boa));
    EXPECT_EQ(arquivado(QString::fromStdString(chave + ".xml")).toStdString(), XmlNFCe(boa));

    // The same folder again adds nothing.
    const QStringList denovo = ImportarPastaXMLNFCe(pasta_.path());
    EXPECT_EQ(denovo[0], QStringLiteral("a-boa.xml: nota já cadastrada"));
    EXPECT_EQ(conta("select count(*) from nfce"), 2);
    EXPECT_EQ(conta("select count(*) from cliente"), clientesAntes + 1);
    EXPECT_EQ(conta("select count(*) from produtos"), produtosAntes + 3);
}

// Each of the six files is refused for its own reason, and a refusal must come before anything is
// written: neither a note nor a product may remain.
TEST_P(ReparoXMLNFCe, AForgedOrOversizedNoteIsNotImported)
{
    const int produtosAntes = conta("select count(*) from produtos");
    NotaXml semAssinatura;
    semAssinatura.nNF = 601;
    semAssinatura.assinada = false;
    semAssinatura.itens = {{"FALSO1", "SEM GTIN", "TELEVISOR", 1, 0.51}}; // 0,01 after the discount
    NotaXml adulterada = semAssinatura;
    adulterada.nNF = 602;
    adulterada.assinada = true;
    std::string texto = XmlNFCe(adulterada);
    const std::string preco = "<vUnCom>0.51</vUnCom>";
    // The change keeps the length and the number format, so the file still follows the layout and
    // only the signature check can notice it. If the price were not found, `replace` would throw
    // instead of letting an unchanged note through.
    texto.replace(texto.find(preco), preco.size(), "<vUnCom>0.52</vUnCom>");
    NotaXml outraChave = semAssinatura;
    outraChave.nNF = 603;
    outraChave.assinada = true;
    // Note 603 carries a protocol naming the key of note 601. The note itself is correctly signed,
    // so it takes a comparison of the two keys to refuse it.
    outraChave.chaveDoProtocolo = qvtest::ChaveDe(XmlNFCe(semAssinatura));
    grava(QStringLiteral("a-sem-assinatura.xml"), XmlNFCe(semAssinatura));
    grava(QStringLiteral("b-adulterada.xml"), texto);
    grava(QStringLiteral("c-outra-chave.xml"), XmlNFCe(outraChave));
    {
        // A file no note could fill is refused before it is read.
        QFile grande(pasta_.filePath(QStringLiteral("d-grande.xml")));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        // 9 x 1024 x 1024 is 9437184, the size quoted in the report. The enclosing block closes
        // the file before the import starts.
        ASSERT_TRUE(grande.resize(qint64{9} * 1024 * 1024));
    }
    // Signed in a second with certificates nobody vouches for: one naming
    // another company, one naming the shop itself.
    const qvtest::TestCertificate deOutra =
        qvtest::selfSignedCertificate(qvtest::icpBrasilCompany("OUTRA EMPRESA LTDA", "11444777000161"));
    const qvtest::TestCertificate daLoja =
        qvtest::selfSignedCertificate(qvtest::icpBrasilCompany("LOJA TESTE LTDA", "11222333000181"));
    NotaXml forjada = semAssinatura;
    forjada.nNF = 604;
    forjada.assinada = true;
    // `assinante` is a pointer, so the certificate must still exist when XmlNFCe signs with it.
    forjada.assinante = &deOutra;
    grava(QStringLiteral("e-outro-cnpj.xml"), XmlNFCe(forjada));
    forjada.nNF = 605;
    // This certificate names the issuer's own CNPJ, so the comparison that refuses the previous
    // file passes and the refusal has to come from the certificate's missing ICP-Brasil authority.
    forjada.assinante = &daLoja;
    grava(QStringLiteral("f-sem-icp-brasil.xml"), XmlNFCe(forjada));

    const QStringList relatorio = ImportarPastaXMLNFCe(pasta_.path());
    ASSERT_EQ(relatorio.size(), 6);
    EXPECT_TRUE(relatorio[0].startsWith("a-sem-assinatura.xml: a nota não segue o leiaute da NF-e autorizada"))
        << relatorio[0].toStdString();
    EXPECT_EQ(relatorio.mid(1, 3), (QStringList{"b-adulterada.xml: a assinatura da nota não confere",
                                                "c-outra-chave.xml: a chave do protocolo não é a da nota",
                                                "d-grande.xml: arquivo grande demais para uma NFC-e (9437184 bytes)"}));
    EXPECT_EQ(relatorio[4], "e-outro-cnpj.xml: a nota foi assinada com o certificado de outro CNPJ (11444777000161), "
                            "não do emitente (11222333000181)");
    EXPECT_TRUE(relatorio[5].startsWith("f-sem-icp-brasil.xml: o certificado da assinatura não é de uma autoridade "
                                        "certificadora da ICP-Brasil"))
        << relatorio[5].toStdString();
    EXPECT_EQ(conta("select count(*) from nfce"), 0);
    EXPECT_EQ(conta("select count(*) from produtos"), produtosAntes) << "no product at 0,01 was made";
}

// The shop's own note changed after it was signed (its total made 0,01) is
// not imported whatever shape the change takes: the signed infNFe wrapped
// in another element before the changed one, a second signature after the
// genuine one, or the changed note signed again with the shop's own
// certificate after the authorization (the protocol names the digest of
// the note authorized). The genuine note itself is imported.
TEST_P(ReparoXMLNFCe, ANoteChangedAfterSigningIsNotImportedWhateverItsShape)
{
    NotaXml genuina;
    genuina.nNF = 701;
    genuina.itens = {{"TV1", "SEM GTIN", "TELEVISOR", 1, 1500}};
    NotaXml mudada = genuina;
    mudada.itens = {{"TV1", "SEM GTIN", "TELEVISOR", 1, 0.51}}; // 0,51 less 0,50 of discount: 0,01
    const std::string original = XmlNFCe(genuina);
    const std::string alterado = XmlNFCe(mudada);
    // Checks the premise of the test: both versions have the same key. Otherwise a refusal could
    // come from differing keys and prove nothing about the changed content.
    ASSERT_EQ(qvtest::ChaveDe(original), qvtest::ChaveDe(alterado));
    // Cuts out the first element of that name, both tags included; the 3 stands for the characters
    // of "</" and ">". The closing tag is searched with its ">", so "Signature" does not end early
    // at "</SignatureValue>".
    const auto parte = [](const std::string& t, const std::string& tag) {
        const std::size_t a = t.find("<" + tag);
        return t.substr(a, t.find("</" + tag + ">", a) + tag.size() + 3 - a);
    };
    // Replaces only the NFe element and keeps everything around it, so each variant still carries
    // the genuine protocol. The 6 is the length of "</NFe>".
    const auto comNFe = [&](const std::string& nfe) {
        const std::size_t a = original.find("<NFe");
        return original.substr(0, a) + nfe + original.substr(original.find("</NFe>") + 6);
    };
    // The wrapper built by hand declares the NF-e namespace again, for the parts placed inside it
    // to inherit.
    const std::string cabeca = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
    const std::string envolta = cabeca + "<Envelope>" + parte(original, "infNFe") + "</Envelope>"
                                + parte(alterado, "infNFe") + parte(original, "Signature") + "</NFe>";
    const std::string duas =
        cabeca + parte(alterado, "infNFe") + parte(original, "Signature") + parte(alterado, "Signature") + "</NFe>";
    grava(QStringLiteral("a-envolta.xml"), comNFe(envolta));
    grava(QStringLiteral("b-duas-assinaturas.xml"), comNFe(duas));
    // Here the signature matches the changed content, so the layout and signature checks have
    // nothing to object to; only the digest in the protocol still belongs to the original.
    grava(QStringLiteral("c-assinada-de-novo.xml"), comNFe(parte(alterado, "NFe")));
    // Read last and with the same key as the refused variants, it shows that they left nothing
    // behind that would make the genuine note look already registered.
    grava(QStringLiteral("d-genuina.xml"), original);

    const QStringList relatorio = ImportarPastaXMLNFCe(pasta_.path());
    ASSERT_EQ(relatorio.size(), 4);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(relatorio[i].contains(": a nota não segue o leiaute da NF-e autorizada (procNFe_v4.00.xsd)"))
            << relatorio[i].toStdString();
    EXPECT_TRUE(relatorio[2].startsWith("c-assinada-de-novo.xml: a nota foi alterada depois de autorizada"))
        << relatorio[2].toStdString();
    EXPECT_EQ(relatorio[3], "d-genuina.xml: importada");
    EXPECT_EQ(conta("select count(*) from nfce"), 1);
    // The products total before the discount: 1500 comes from the genuine note, while a changed
    // one would have left 0.51.
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue(QStringLiteral("select total_vl_prod from nfce")).toDouble(), 1500);
}

// The rebuild reads the file named in the current row, replaces that row's items in `nfce1`, and
// fills in the note number and the client. Row 2 is there to show that other notes keep their
// items.
TEST_P(ReparoXMLNFCe, RebuildsTheItemsFromTheAuthorizedFileAndFindsTheFormattedCpfClient)
{
    // Stored with punctuation while the note carries only digits, so the client is found only if
    // the formatting is ignored.
    dm().dbdados.Exec(QStringLiteral("insert into cliente (codigo,nome,cnpj) values (77,'MARIA','123.456.789-09')"));
    dm().dbdados.Exec(QStringLiteral("update produtos set ref='ARROZ5' where codigo=1"));
    NotaXml n;
    n.nNF = 42;
    n.dest = "12345678909";
    // The second item matches no product. Unlike the import, the rebuild creates none: the item is
    // kept with product code 0 and the data of the file.
    n.itens = {{"ARROZ5", "SEM GTIN", "ARROZ", 2, 10}, {"XYZ", "7891234567895", "SABAO", 3, 1.5}};
    const std::string xml = XmlNFCe(n);
    arquiva(QStringLiteral("nota42.xml"), xml);
    // The note number starts at 0, so the 42 expected below can only have come from the XML.
    linha(1, 0, QDate(2026, 3, 10), {{"arquivo_XML_Enviado", "nota42.xml"}});
    linha(2, 43, QDate(2026, 3, 10));
    dm().dbdados.Exec(QStringLiteral("insert into nfce1 (numero,descricao) values (1,'VELHO'),(2,'OUTRA')"));

    DataSet& t = nfce();
    ASSERT_TRUE(t.Locate(QStringLiteral("numero"), 2));
    EXPECT_FALSE(RemontarItensNFCe()); // no authorized file: nothing
    // The refused rebuild must leave the old items in place, so they may not be deleted before a
    // file is known to be available.
    EXPECT_EQ(conta("select count(*) from nfce1 where numero=2"), 1);

    ASSERT_TRUE(t.Locate(QStringLiteral("numero"), 1));
    ASSERT_TRUE(RemontarItensNFCe());
    // Read from the same data set without reopening it: the rebuild must leave its values visible
    // on the row it was called for.
    EXPECT_EQ(t.FieldByName(QStringLiteral("nfce_numero")).AsInteger(), 42);
    EXPECT_EQ(t.FieldByName(QStringLiteral("destinatario_codigo")).AsInteger(), 77);
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select cfop,codigo,ref,descricao,un,barra,cst_csosn,ncm,cst_pis,cst_cofins,qtde,"
                       "valor_bruto_unitario,desconto_valor,valor_liquido_unitario,valor_liquido_total "
                       "from nfce1 where numero=1 order by ref"));
    ASSERT_EQ(r.rows.size(), 2u);
    // The discount has its own column and is not taken off the net values: 2 x 10 gives 20 with a
    // discount of 0.5, and 3 x 1.5 gives 4.5 for the other item. "SEM GTIN" stays as written in
    // the item's barcode.
    const QVariantList arroz{"5102", 1,    "ARROZ5", "ARROZ", "UN", "SEM GTIN", "102", "10063021",
                             "49",   "49", 2.0,      10.0,    0.5,  10.0,       20.0};
    const QVariantList sabao{"5102", 0,   "XYZ", "SABAO", "UN", "7891234567895", "102", "10063021", "49", "49",
                             3.0,    1.5, 0.5,   1.5,     4.5};
    // Compared as text, so the column types each engine returns do not matter. Both lists must
    // follow the order of the select and have the same length, as the loop is bounded by the
    // first.
    for (int c = 0; c < arroz.size(); ++c) {
        EXPECT_EQ(r.rows[0][c].toString(), arroz[c].toString()) << "column " << c;
        EXPECT_EQ(r.rows[1][c].toString(), sabao[c].toString()) << "column " << c;
    }
    EXPECT_EQ(conta("select count(*) from nfce1 where numero=2"), 1);
}

// The transfer copies file names from `nfce3` into the row of `nfce` with the same `numero`, and
// reports false when there is nothing to copy from.
TEST_P(ReparoXMLNFCe, LegacyNamesFillOnlyEmptyColumnsAndAnEmptyLegacyTableIsRefused)
{
    // This row already names its sent file, so "ja.xml" must survive the "e1.xml" offered by the
    // legacy table, while its other empty columns are filled.
    linha(1, 1, QDate(2026, 3, 10), {{"arquivo_XML_Enviado", "ja.xml"}});
    linha(2, 2, QDate(2026, 3, 10));
    // Called only to reopen the table with both rows in it; the returned set is not needed.
    nfce();
    EXPECT_FALSE(TransferirArquivosNFCe3());
    dm().dbdados.Exec(QStringLiteral("insert into nfce3 (numero,arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,"
                                     "arquivo_XML_Cancelamento) values (1,'a1.xml','e1.xml','c1.xml'),"
                                     "(2,'a2.xml','e2.xml',null)"));
    EXPECT_TRUE(TransferirArquivosNFCe3());
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,arquivo_XML_Cancelamento,"
                       "arquivo_XML_Inutilizacao from nfce order by numero"));
    // A null and an empty text both read as "", so the expectations below do not tell them apart.
    // The fourth column gets no legacy value and stays empty in both rows.
    const QStringList um{r.rows[0][0].toString(), r.rows[0][1].toString(), r.rows[0][2].toString(),
                         r.rows[0][3].toString()};
    const QStringList dois{r.rows[1][0].toString(), r.rows[1][1].toString(), r.rows[1][2].toString(),
                           r.rows[1][3].toString()};
    EXPECT_EQ(um, (QStringList{"a1.xml", "ja.xml", "c1.xml", ""}));
    EXPECT_EQ(dois, (QStringList{"a2.xml", "e2.xml", "", ""}));
}

// A TEST_P body runs only through an instantiation; this one runs the whole suite on both database
// engines.
QV_INSTANTIATE_BOTH_ENGINES(ReparoXMLNFCe);

} // namespace
