// A supplier's NF-e becomes an open purchase (both engines): the supplier,
// header, items with their unit costs, installments and archive; the matches
// by barcode, history, the maker's service and registration; the questions
// for a note imported again; the refused notes that write nothing; a failure
// half-way; and the note posted through the purchases.
#include "clients/ClientId.h"
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "products/CodigosInternos.h"
#include "products/CompraNFe.h"
#include "products/Compras.h"
#include "products/ImportacaoCompra.h"
#include "products/ucompras.h"
#include "fiscal/services/AutoriaNFe.h"
#include "tests/products/CompraNFeFixture.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/CompraCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

namespace {

using qvtest::SaleCatalogue;

// The tests compare these texts word for word with the alerts shown, and pass the first two to the
// responder as questions to accept.
const QString kNaoDestinada = QString::fromUtf8("Esta NF-e não é destinada a esta empresa. Importar mesmo assim ?!");
const QString kSubstituir = QString::fromUtf8("A compra já foi carregada mas não foi baixada. Deseja substituir ?!");
const QString kLancada = QString::fromUtf8("A compra já foi carregada e lançada !");

// Checks the arithmetic alone, without a database, so a wrong cost in the import tests below can
// be told from a wrong formula.
TEST(CustoCompraNFe, UnitCostAndSupplierIdentifier)
{
    struct Caso {
        const char* nome;
        double vProd, vFrete, vSeg, vICMSST, vIPI, vOutro, vDesc, qCom, custo;
    };
    // The cost is the value plus the charges less the discount, over the quantity, to three
    // places: (100 + 10 + 5 - 15) / 3 = 33.333, and (50 + 1 + 2 + 3 + 4 + 5) / 2 = 32.5. A tie
    // goes to the even digit, so 1.2345 becomes 1.234. A quantity of 0 divides nothing.
    const Caso casos[] = {
        {"charges over three", 100, 10, 0, 0, 5, 0, 15, 3, 33.333},
        {"no quantity: the whole value", 100, 10, 0, 0, 5, 0, 15, 0, 100},
        {"a discount above the rest", 10, 0, 0, 0, 0, 0, 25, 1, -15},
        {"every charge", 50, 1, 2, 3, 4, 5, 0, 2, 32.5},
        {"ABNT half to even", 1.2345, 0, 0, 0, 0, 0, 0, 1, 1.234},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(CustoUnitarioCompra(c.vProd, c.vFrete, c.vSeg, c.vICMSST, c.vIPI, c.vOutro, c.vDesc, c.qCom),
                         c.custo)
            << c.nome;
    // Supplier 15 registered at a moment stamped 26057 (2026, day 5, 7 ms).
    EXPECT_EQ(IdCliente(15, QDateTime(QDate(2026, 8, 5), QTime(10, 0, 0, 7))), "5426057000155");
}

// Runs the command over the same signed note the import tests use. Exit code 0 means a note that
// would be taken; each of the other files ends with 1 and a first line that says why.
TEST(CustoCompraNFe, TheToolPrintsWhatTheImportWouldWrite)
{
    qvtest::TestProgramFolder pasta;
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    qvtest::writeFile(pasta.path() / "nota.xml", nota.proc());
    const std::string raizes = (pasta.path() / "raizes.pem").string();
    // The fake authority's own certificate serves as the file of roots, so the supplier's
    // signature can be judged without the real ones.
    qvtest::writeFile(raizes, qvtest::autoridadeDosFornecedores().certificate().certificatePem());
    const qvtest::CommandOutput r = qvtest::RunCommand(qvtool::registerCompraCommands,
                                                       {"LerCompraNFe", (pasta.path() / "nota.xml").string(), raizes});
    EXPECT_EQ(r.codigo, 0) << r.err << r.out;
    for (const char* linha : {"item 1|ARZ-5|ARROZ TIPO 1 5KG|3.0000 UN|custo 33.333|",
                              "item 2|PAR-10|PARAFUSO SEXTAVADO 10MM|10.0000 UN|custo 2.000|barra SEM GTIN|",
                              "item 3|CF-500|CAFE TORRADO 500G|2.0000 UN|custo 15.000|", "parcela 002|2025-05-10|75.00",
                              "fornecedor|11444777000161|DISTRIBUIDORA SUL ACAO LTDA|"})
        EXPECT_NE(r.out.find(linha), std::string::npos) << linha << "\n" << r.out;
    // nota.nota is the signed note by itself, while proc() adds the authorization protocol that an
    // import requires.
    qvtest::writeFile(pasta.path() / "sem.xml", nota.nota);
    const qvtest::CommandOutput s =
        qvtest::RunCommand(qvtool::registerCompraCommands, {"LerCompraNFe", (pasta.path() / "sem.xml").string()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.out, "Recusada: a nota não tem protocolo de autorização\n");
    // Without the roots the signer cannot be judged: read, but not taken.
    const qvtest::CommandOutput n =
        qvtest::RunCommand(qvtool::registerCompraCommands, {"LerCompraNFe", (pasta.path() / "nota.xml").string(),
                                                            (pasta.path() / "sem-raizes.pem").string()});
    // The roots file named here is never written. The answer differs from a refusal: nothing wrong
    // was found, but the signature could not be checked.
    EXPECT_EQ(n.codigo, 1);
    EXPECT_EQ(n.out.rfind("Não verificada: ", 0), 0u) << n.out;
    // A file larger than any note is refused by its size, before it is read.
    {
        std::ofstream grande(pasta.path() / "grande.xml", std::ios::binary);
        // Moving to 20 MB and writing one byte makes a file above the limit without producing its
        // content.
        grande.seekp(20L * 1024 * 1024);
        grande.put(' ');
    }
    const qvtest::CommandOutput g =
        qvtest::RunCommand(qvtool::registerCompraCommands, {"LerCompraNFe", (pasta.path() / "grande.xml").string()});
    EXPECT_EQ(g.codigo, 1);
    EXPECT_EQ(g.out.rfind("Recusada: Documento XML excede o limite", 0), 0u) << g.out;
}

// Each test feeds a note through the real import and then reads the tables. Tests of refused notes
// compare retrato before and after, so a row left in any table it reads is noticed.
class ImportacaoCompra : public qvtest::CompraNFeShop {
protected:
    // Rows of every table the import writes, and the archive's files.
    QString retrato()
    {
        QString s;
        // Each query is ordered, so that two snapshots of the same rows give the same text.
        for (const char* sql : {"select codigo,nome,cnpj from cliente order by codigo",
                                "select numero,chave,status from compra order by numero",
                                "select numero,item,codigo,custo from compra1 order by item",
                                "select numero,dup,valor from compra2 order by numero,dup",
                                "select codigo,barra,ncm,cest from produtos order by codigo",
                                "select codigo,vBCSTRet from prod6 order by codigo"})
            for (const Row& r : dm().dbdados.Select(QString::fromLatin1(sql)).rows) {
                // Values are closed by a bar and rows by a line break, so a value that moves to
                // another column or row changes the text too.
                for (int i = 0; i < r.size(); ++i)
                    s += r.value(i).toString() + u'|';
                s += u'\n';
            }
        return s;
    }
    QString arquivado(const std::string& chave)
    {
        // Reads from the purchases' XML folder, where a note is kept under its key. The tests take
        // an empty text as no file archived.
        return LeTextoServidor(PastaXmlCompras(), QString::fromStdString(chave) + QStringLiteral(".xml"));
    }
    ::ImportacaoCompra importa(const std::string& texto, QStringList sim = {})
    {
        // Only the questions in sim are answered yes; the others are declined, as with ESC. The
        // result type is written with :: because inside this class the plain name means the
        // fixture.
        DialogResponderScope d(qvtest::RespostasAlerta(std::move(sim)));
        const ::ImportacaoCompra r = ImportarCompraNFe(arquivo(texto));
        // Replaced at each import, so a test has to check vistos_ before it imports again.
        vistos_ = qvtest::AlertasVistos(d);
        return r;
    }
    // n counts from 1 in the order of the item column, so item 1 is read at offset 0. The column
    // name is put into the text because it can't be bound.
    QVariant item(int numero, int n, const char* coluna)
    {
        return valor(QStringLiteral("select %1 from compra1 where numero=? order by item limit 1 offset ?")
                         .arg(QLatin1String(coluna)),
                     {numero, n - 1});
    }
    // The stored item number, which the functions of the purchase take; it isn't the position n
    // within the note.
    int itemNo(int numero, int n) { return item(numero, n, "item").toInt(); }

    // The alerts of the latest importa, in the order shown.
    QStringList vistos_;
};

// Follows one note from the file to the payables. The steps build on each other: the import leaves
// two items without a product, the maker's service and the registration fill them, and only then
// can the purchase be posted.
TEST_P(ImportacaoCompra, TheSuppliersNoteBecomesAPurchaseMatchedRegisteredAndPosted)
{
    // Fixed to the millisecond, because the supplier's identifier and the internal barcode are
    // made from this moment and compared below.
    ClockOverride relogio(QDateTime(QDate(2025, 3, 12), QTime(9, 0, 0, 7)));
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const std::string proc = nota.proc();
    // Read before the import, since posting adds to it; the check at the end expects this number
    // plus 3.
    const double estoque = valor("select qtde from produtos where codigo=1").toDouble();

    const ::ImportacaoCompra r = importa(proc);
    ASSERT_EQ(r.resultado, ResultadoImportacao::Importada)
        << r.motivo.toStdString() << vistos_.join(u'\n').toStdString();
    EXPECT_TRUE(vistos_.isEmpty()) << vistos_.join(u'\n').toStdString();
    const int n = r.numero;

    // The supplier: registered as a supplier only, names plain upper case.
    const RowSet f = dm().dbdados.Select("select codigo,nome,fantasia,endereco,numero,complemento,bairro,cep,cidade,"
                                         "uf,fone,ie,cliente,fornecedor,id,datacadastro from cliente where cnpj=?",
                                         {QString::fromLatin1(qvtest::kCnpjFornecedor)});
    ASSERT_EQ(f.rows.size(), 1u);
    const Row& s = f.rows.front();
    const int fornecedor = s.value(0).toInt();
    EXPECT_EQ(s.value(1).toString(), "DISTRIBUIDORA SUL ACAO LTDA");
    EXPECT_EQ(s.value(2).toString(), "SUL DISTRIBUICAO");
    EXPECT_EQ(s.value(3).toString(), "AVENIDA DAS NACOES");
    EXPECT_EQ(s.value(4).toString(), "1500");
    EXPECT_EQ(s.value(6).toString(), "VILA INDUSTRIAL");
    EXPECT_EQ(s.value(7).toString(), "3101000");
    EXPECT_EQ(s.value(8).toString(), "SAO PAULO");
    EXPECT_EQ(s.value(9).toString(), "SP");
    // Marked as a supplier and not as a customer, though both kinds live in the same table.
    EXPECT_FALSE(s.value(12).toBool());
    EXPECT_TRUE(s.value(13).toBool());
    EXPECT_EQ(s.value(14).toString(), IdCliente(fornecedor, Clock::now()));
    EXPECT_EQ(s.value(15).toDate(), QDate(2025, 3, 12));

    // The header.
    const RowSet c = dm().dbdados.Select("select emissao,documento,chave,ICMS_VlNF,status,data,movimento,Arquivo_XML,"
                                         "CNPJ_DO_DESTINATARIO,CODIGO_FORNECEDOR from compra where numero=?",
                                         {n});
    ASSERT_EQ(c.rows.size(), 1u);
    const Row& h = c.rows.front();
    EXPECT_EQ(h.value(0).toDate(), QDate(2025, 3, 10));
    EXPECT_EQ(h.value(1).toString(), "4567");
    EXPECT_EQ(h.value(2).toString().toStdString(), nota.chave);
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 150);
    EXPECT_EQ(h.value(4).toString(), "A");
    EXPECT_EQ(h.value(5).toDate(), QDate(2025, 3, 12));
    // Kept because it ties the records together: the installments and, after posting, the payables
    // must carry the same movement.
    const double movimento = h.value(6).toDouble();
    EXPECT_GT(movimento, 0);
    EXPECT_EQ(h.value(7).toString().toStdString(), nota.chave + ".xml");
    EXPECT_EQ(h.value(8).toString(), "11222333000181");
    EXPECT_EQ(h.value(9).toInt(), fornecedor);
    // The archive holds the text exactly as received. Any change to it would break the signature.
    EXPECT_EQ(arquivado(nota.chave).toStdString(), proc);

    // Items in note order with their unit costs; the rice matched by its
    // barcode fills the product's NCM, CEST and retained ST.
    ASSERT_EQ(valor("select count(*) from compra1 where numero=?", {n}).toInt(), 3);
    // Here (100 + 10 freight + 5 IPI - 15 discount) / 3 units = 33.333, with the charges checked
    // one by one below.
    EXPECT_DOUBLE_EQ(item(n, 1, "custo").toDouble(), 33.333);
    EXPECT_DOUBLE_EQ(item(n, 2, "custo").toDouble(), 2);
    EXPECT_DOUBLE_EQ(item(n, 3, "custo").toDouble(), 15);
    EXPECT_DOUBLE_EQ(item(n, 1, "qtde").toDouble(), 3);
    EXPECT_EQ(item(n, 1, "refnfe").toString(), "ARZ-5");
    EXPECT_EQ(item(n, 2, "descricaonfe").toString(), "PARAFUSO SEXTAVADO 10MM");
    EXPECT_EQ(item(n, 2, "barranfe").toString(), "SEM GTIN");
    EXPECT_DOUBLE_EQ(item(n, 1, "vIPI").toDouble(), 5);
    EXPECT_DOUBLE_EQ(item(n, 1, "vFrete").toDouble(), 10);
    EXPECT_DOUBLE_EQ(item(n, 1, "vDesc").toDouble(), 15);
    EXPECT_EQ(item(n, 1, "codigo").toInt(), SaleCatalogue::kArroz);
    // The sale price comes from the matched product, so posting the purchase leaves the rice at
    // 10.
    EXPECT_DOUBLE_EQ(item(n, 1, "vl_venda").toDouble(), 10);
    // An item without a match is kept with a null product instead of stopping the import. The
    // screw has no GTIN, and no product has the coffee's barcode yet.
    EXPECT_TRUE(item(n, 2, "codigo").isNull());
    EXPECT_TRUE(item(n, 3, "codigo").isNull());
    EXPECT_EQ(valor("select ncm from produtos where codigo=1").toString(), "10063021");
    EXPECT_EQ(valor("select cest from produtos where codigo=1").toString(), "1703700");
    EXPECT_DOUBLE_EQ(valor("select vBCSTRet from prod6 where codigo=1").toDouble(), 80);
    EXPECT_DOUBLE_EQ(valor("select vICMSSTRet from prod6 where codigo=1").toDouble(), 14.4);
    EXPECT_DOUBLE_EQ(valor("select pST from prod6 where codigo=1").toDouble(), 18);

    // Installments: the purchase's movement and one of their own each.
    const RowSet p = dm().dbdados.Select(
        "select dup,venc,valor,movimento,movimentocaixa from compra2 where numero=? order by dup", {n});
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].value(0).toString(), "001");
    EXPECT_EQ(p.rows[0].value(1).toDate(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(p.rows[1].value(2).toDouble(), 75);
    // The shared movement is equal in both rows, while movimentocaixa must differ between them and
    // come after it.
    for (const Row& x : p.rows)
        EXPECT_DOUBLE_EQ(x.value(3).toDouble(), movimento);
    EXPECT_NE(p.rows[0].value(4).toDouble(), p.rows[1].value(4).toDouble());
    EXPECT_GT(p.rows[0].value(4).toDouble(), movimento);

    // Nothing earlier by history; the maker's service knows the coffee.
    EXPECT_EQ(AssociarPorHistorico(n), 0);
    // Only the coffee can be found this way, as the screw has no barcode to ask with.
    EXPECT_EQ(ConsultarItensCompra(n), 1);
    const int cafe = item(n, 3, "codigo").toInt();
    ASSERT_NE(cafe, 0);
    const RowSet pc = dm().dbdados.Select(
        "select descricao,barra,marca,linha,custo,venda,qtde,ncm,cest from produtos where codigo=?", {cafe});
    // The description is the service's, not the note's "CAFE TORRADO 500G". The cost of 15 comes
    // from the item, and the sale price stays 0 until someone sets it.
    EXPECT_EQ(pc.rows.front().value(0).toString(), "CAFE TORRADO FORTE");
    EXPECT_EQ(pc.rows.front().value(1).toString(), qvtest::kBarraFabricante);
    EXPECT_EQ(pc.rows.front().value(2).toString(), "BOM DIA");
    EXPECT_DOUBLE_EQ(pc.rows.front().value(4).toDouble(), 15);
    EXPECT_DOUBLE_EQ(pc.rows.front().value(5).toDouble(), 0);
    EXPECT_EQ(pc.rows.front().value(8).toString(), "1709600");

    // F9: the screw without GTIN gets an internal "50" barcode and its known NCM.
    EXPECT_EQ(CadastrarTodosItensCompra(n), 1);
    const int parafuso = item(n, 2, "codigo").toInt();
    ASSERT_NE(parafuso, 0);
    const QString interno = valor("select barra from produtos where codigo=?", {parafuso}).toString();
    // The barcode is "50" and the stamp of the fixed clock, completed so that it passes the same
    // check as a printed one.
    EXPECT_TRUE(interno.startsWith("50" + CarimboYYDDZ(Clock::now()))) << interno.toStdString();
    EXPECT_TRUE(CodigoBarrasValido(interno)) << interno.toStdString();
    EXPECT_EQ(valor("select ncm from produtos where codigo=?", {parafuso}).toString(), "73181500");
    // True only now that each of the three items has a product.
    EXPECT_TRUE(CompraAssociada(n));

    // Posted: stock, costs, prices and payables exact.
    GravarItemCompra(n, itemNo(n, 2), 10, 2, 3.5);
    ASSERT_EQ(LancarCompra(n, false), ResultadoCompra::Feito);
    // Each product gains the quantity of its item: 3 of rice on top of its stock, while the screw
    // and the coffee, just registered, start from zero and reach 10 and 2.
    EXPECT_DOUBLE_EQ(valor("select qtde from produtos where codigo=1").toDouble(), estoque + 3);
    EXPECT_DOUBLE_EQ(valor("select custo from produtos where codigo=1").toDouble(), 33.333);
    EXPECT_DOUBLE_EQ(valor("select venda from produtos where codigo=1").toDouble(), 10);
    EXPECT_DOUBLE_EQ(valor("select qtde from produtos where codigo=?", {parafuso}).toDouble(), 10);
    // The price typed in GravarItemCompra for the screw reaches the product on posting.
    EXPECT_DOUBLE_EQ(valor("select venda from produtos where codigo=?", {parafuso}).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(valor("select qtde from produtos where codigo=?", {cafe}).toDouble(), 2);
    const RowSet cp = dm().dbdados.Select(
        "select codigo,valor,vencimento,movimento,movimentocaixa,documento from cp order by vencimento");
    ASSERT_EQ(cp.rows.size(), 2u);
    EXPECT_EQ(cp.rows[0].value(0).toInt(), fornecedor);
    // The two installments of 75 become two payables that add up to the note's 150.
    EXPECT_DOUBLE_EQ(cp.rows[0].value(1).toDouble() + cp.rows[1].value(1).toDouble(), 150);
    EXPECT_EQ(cp.rows[1].value(2).toDate(), QDate(2025, 5, 10));
    EXPECT_DOUBLE_EQ(cp.rows[0].value(3).toDouble(), movimento);
    // Each payable keeps the movimentocaixa of its own installment, which is what links the two
    // rows.
    EXPECT_DOUBLE_EQ(cp.rows[1].value(4).toDouble(), p.rows[1].value(4).toDouble());
}

// The three outcomes for a key already in the table: kept when the question is declined, replaced
// when it is accepted, and refused without a question once the status is 'B'.
TEST_P(ImportacaoCompra, ANoteImportedAgainAsksWhileOpenAndIsRefusedOncePosted)
{
    const std::string proc = qvtest::assinaNotaDoFornecedor().proc();
    const int primeira = importa(proc).numero;
    ASSERT_NE(primeira, 0);
    // Counted once the supplier exists, so that a second registration would show.
    const int clientes = conta("cliente");

    // ESC keeps the open purchase: nothing new.
    const QString antes = retrato();
    const ::ImportacaoCompra mantida = importa(proc);
    EXPECT_EQ(mantida.resultado, ResultadoImportacao::Mantida);
    // The caller still gets the number of the purchase that was kept, and can open it.
    EXPECT_EQ(mantida.numero, primeira);
    EXPECT_EQ(vistos_, QStringList{kSubstituir});
    EXPECT_EQ(retrato(), antes);

    // ENTER replaces it; the supplier is found, not registered again.
    const ::ImportacaoCompra nova = importa(proc, {kSubstituir});
    ASSERT_EQ(nova.resultado, ResultadoImportacao::Importada);
    // Replacing makes a new purchase with its own number and removes the old one with its items
    // and installments; 3 items and not 6 show that nothing was left behind.
    EXPECT_NE(nova.numero, primeira);
    EXPECT_EQ(conta("compra"), 1);
    EXPECT_EQ(valor("select count(*) from compra1 where numero=?", {primeira}).toInt(), 0);
    EXPECT_EQ(valor("select count(*) from compra2 where numero=?", {primeira}).toInt(), 0);
    EXPECT_EQ(conta("compra1"), 3);
    EXPECT_EQ(conta("cliente"), clientes);

    // Posted: the notice alone, nothing written.
    dm().dbdados.Exec("update compra set status='B'");
    const QString lancada = retrato();
    // The yes is offered but the question never comes: a posted purchase can't be replaced.
    EXPECT_EQ(importa(proc, {kSubstituir}).resultado, ResultadoImportacao::JaLancada);
    EXPECT_EQ(vistos_, QStringList{kLancada});
    EXPECT_EQ(retrato(), lancada);
    DialogResponderScope d(qvtest::RespostasAlerta());
    // The call made by the screens gives false here, and like importa it only shows the notice.
    EXPECT_FALSE(ImportarXMLCompra(arquivo(proc)));
}

// Each file differs from a good note in one point. The responder would accept both questions, so
// an empty list of alerts proves that the refusal comes before them.
TEST_P(ImportacaoCompra, NotesThatAreNotAuthorizedHereWriteNothing)
{
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    std::string alterada = nota.proc();
    const std::size_t preco = alterada.find("<vProd>20.00</vProd>");
    ASSERT_NE(preco, std::string::npos);
    // The new text has the same 20 characters, so only the signed content changes and its digest
    // no longer matches.
    alterada.replace(preco, 20, "<vProd>21.00</vProd>");
    std::string semProtocolo = nota.nota;
    struct Caso {
        const char* nome;
        std::string texto;
    };
    // proc takes the protocol's status and the key it names: 100 authorizes and 110 denies. The
    // key with "../" still has 44 characters, so its length alone doesn't give it away; as the
    // archive's file is named after the key, it could otherwise point outside the folder.
    const Caso casos[] = {
        {"a price changed after signing", alterada},
        {"a key of 43 figures", nota.proc(100, nota.chave.substr(0, 43))},
        {"a key holding ../", nota.proc(100, "../" + nota.chave.substr(3))},
        {"no protocol", semProtocolo},
        {"a protocol of another key", nota.proc(100, qvtest::kDistKey)},
        {"a protocol that denies the use", nota.proc(110)},
        {"a second note after the note", nota.proc() + nota.proc().substr(nota.proc().find("?>") + 2)},
    };
    const QString antes = retrato();
    for (const Caso& c : casos) {
        EXPECT_EQ(importa(c.texto, {kNaoDestinada, kSubstituir}).resultado, ResultadoImportacao::Recusada) << c.nome;
        EXPECT_TRUE(vistos_.isEmpty()) << c.nome;
        EXPECT_EQ(retrato(), antes) << c.nome;
    }
    EXPECT_TRUE(arquivado(nota.chave).isEmpty());
    // A file that isn't there gives an ordinary refusal, not an exception.
    EXPECT_EQ(ImportarCompraNFe(ProgramFolder::file("nao_existe.xml")).resultado, ResultadoImportacao::Recusada);

    // Another recipient asks first; ESC leaves nothing.
    const qvtest::NotaDoFornecedor outra =
        qvtest::assinaNotaDoFornecedor([](qvfiscal::TNFe& n) { n.Dest.CNPJCPF = "11144477735"; });
    // The note is signed with a CPF as its recipient, so it is valid in itself and only not
    // addressed to this shop. That is a matter for the user, hence Declinada and not Recusada.
    EXPECT_EQ(importa(outra.proc()).resultado, ResultadoImportacao::Declinada);
    EXPECT_EQ(vistos_, QStringList{kNaoDestinada});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(importa(outra.proc(), {kNaoDestinada}).resultado, ResultadoImportacao::Importada);
}

// Notes anyone could make are refused with the reason, and nothing of them
// is written: no supplier, purchase or payable.
TEST_P(ImportacaoCompra, AForgedNoteOrAConsumersNoteIsRefusedWithTheReason)
{
    // A certificate for another CNPJ than the supplier's. It is self-signed as well, but the
    // reason expected below is the CNPJ.
    const qvtest::TestCertificate deOutra =
        qvtest::selfSignedCertificate(qvtest::icpBrasilCompany("OUTRA EMPRESA LTDA", "11222333000262"));
    // This one names the supplier's own CNPJ, so only the missing authority can give it away.
    const qvtest::TestCertificate semAutoridade =
        qvtest::selfSignedCertificate(qvtest::icpBrasilCompany("DISTRIBUIDORA SUL ACAO LTDA", qvtest::kCnpjFornecedor));
    // Each reason is spelled out, because a note refused for something else would otherwise pass
    // the test. The consumer's note is signed with the supplier's good certificate, which leaves
    // the model as its only fault.
    const struct {
        const char* nome;
        std::string texto;
        const char* motivo; // how the reason starts
    } casos[] = {
        {"self-signed, naming another company", qvtest::assinaNotaDoFornecedor({}, &deOutra).proc(),
         "a nota foi assinada com o certificado de outro CNPJ (11222333000262), não do emitente (11444777000161)"},
        {"self-signed, naming the supplier", qvtest::assinaNotaDoFornecedor({}, &semAutoridade).proc(),
         "o certificado da assinatura não é de uma autoridade certificadora da ICP-Brasil"},
        {"a consumer's note",
         qvtest::assinaNotaDoFornecedor([](qvfiscal::TNFe& n) { n.Ide.modelo = 65; },
                                        &qvtest::certificadoDoFornecedor())
             .proc(),
         "uma NFC-e (modelo 65) não é nota de compra"},
    };
    const QString antes = retrato();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ::ImportacaoCompra r = importa(c.texto, {kNaoDestinada, kSubstituir});
        EXPECT_EQ(r.resultado, ResultadoImportacao::Recusada);
        EXPECT_TRUE(r.motivo.startsWith(QString::fromUtf8(c.motivo))) << r.motivo.toStdString();
        EXPECT_TRUE(vistos_.isEmpty());
        EXPECT_EQ(retrato(), antes);
        // retrato doesn't read the payables, so they are counted apart.
        EXPECT_EQ(conta("cp"), 0);
    }

    // The purchases screen says why.
    Tfrmcompras tela;
    DialogResponderScope d(qvtest::RespostasAlerta());
    // The same refusal through the screen: one alert, with the general line first and the reason
    // under it.
    tela.ImportarArquivos({arquivo(casos[0].texto)});
    ASSERT_EQ(d.seen().size(), 1u);
    EXPECT_EQ(d.seen().front().texts,
              (QStringList{QStringLiteral("A NF-e não foi importada !"), QString::fromUtf8(casos[0].motivo)}));
}

// A note changed after its supplier signed it is refused whatever shape the
// change takes, and writes nothing; each file is made from the genuine
// signed note, whose second installment of 75,00 becomes 750,00:
// - the signed infNFe moved into another element before a changed infNFe of
//   the same Id (no certificate is needed for it);
// - a second Signature after the genuine one, made over the changed infNFe
//   with a certificate of an authority the shop does not know (the signer
//   cannot be judged here, so the authority is asked: it knows the key with
//   the genuine digest);
// - the changed note signed again by the supplier itself after the
//   authorization (the protocol names the digest of the note authorized).
TEST_P(ImportacaoCompra, ANoteChangedAfterSigningIsRefusedWhateverItsShape)
{
    // The genuine note gives the pieces for the false ones, and is imported itself at the end to
    // show that the refusals come from the changes.
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const std::string digest = qvtest::digestDaAssinatura(nota.nota);
    qvtest::FakeNotaRegistrada autorizada;
    autorizada.chave = nota.chave;
    autorizada.nProt = "135250000004567";
    autorizada.digVal = digest;
    // With the genuine note registered, the authority would confirm its key and digest, so a false
    // file can't be refused just because the note is unknown.
    autorizadora_->registrar(autorizada);
    // Dup[1] is the second installment, as the list counts from 0.
    const auto muda = [](qvfiscal::TNFe& n) { n.Cobr.Dup[1].vDup = qvfiscal::Currency::fromDouble(750); };
    // Cuts out the first element whose opening starts with the tag, both tags included. The 3
    // stands for "</" and ">": for "Signature" that is 9 + 3 = 12 characters, the length of
    // "</Signature>".
    const auto parte = [](const std::string& t, const std::string& tag) {
        const std::size_t a = t.find("<" + tag);
        return t.substr(a, t.find("</" + tag + ">", a) + tag.size() + 3 - a);
    };
    const std::string infGenuino = parte(nota.nota, "infNFe");
    const std::string assinaturaGenuina = parte(nota.nota, "Signature");
    // Everything before the signed part, so that each false note opens just as the genuine one
    // does.
    const std::string cabeca = nota.nota.substr(0, nota.nota.find("<infNFe"));

    // The changed infNFe, signed by nobody, beside the genuine one wrapped.
    const qvtest::NotaDoFornecedor mudada = qvtest::assinaNotaDoFornecedor(muda);
    // The change leaves the key as it was, so the protocol still names the right note and can't be
    // the reason for the refusal.
    ASSERT_EQ(mudada.chave, nota.chave);
    const std::string infMudado = parte(mudada.nota, "infNFe");
    // Makes sure that the change got into the text; with equal parts the cases below would test
    // nothing.
    ASSERT_NE(infMudado, infGenuino);
    const std::string envolto =
        cabeca + "<Envelope>" + infGenuino + "</Envelope>" + infMudado + assinaturaGenuina + "</NFe>";
    // The changed infNFe signed with an unknown authority's certificate of
    // the supplier's CNPJ, after the genuine signature.
    const qvtest::TestCertificateAuthority inventada("AC INVENTADA RFB");
    const qvtest::TestCertificate falso =
        inventada.issue(qvtest::icpBrasilCompany("DISTRIBUIDORA SUL ACAO LTDA", qvtest::kCnpjFornecedor));
    const std::string assinadaPorOutro = qvtest::assinaNotaDoFornecedor(muda, &falso).nota;
    // The genuine signature stays first, where a reader that looks only at the first one would
    // find a good certificate.
    const std::string duasAssinaturas =
        cabeca + infMudado + assinaturaGenuina + parte(assinadaPorOutro, "Signature") + "</NFe>";

    // The first two are caught by the layout, which has no room for a wrapper or a second
    // signature. The third has a correct layout and signature, and only the digest in the protocol
    // shows that another content was authorized.
    const struct {
        const char* nome;
        std::string texto;
        const char* motivo; // how the reason starts
    } casos[] = {
        {"the signed infNFe wrapped before a changed one",
         qvtest::NotaDoFornecedor::procDe(envolto, nota.chave, 100, digest),
         "a nota não segue o leiaute da NF-e autorizada (procNFe_v4.00.xsd)"},
        {"two signatures, the genuine one first",
         qvtest::NotaDoFornecedor::procDe(duasAssinaturas, nota.chave, 100, digest),
         "a nota não segue o leiaute da NF-e autorizada (procNFe_v4.00.xsd)"},
        {"signed again by the supplier after the authorization",
         qvtest::NotaDoFornecedor::procDe(mudada.nota, nota.chave, 100, digest),
         "a nota foi alterada depois de autorizada"},
    };
    const QString antes = retrato();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Confirms that the false amount is really in the file before its refusal is counted as a
        // result.
        ASSERT_NE(c.texto.find("<vDup>750.00</vDup>"), std::string::npos);
        const ::ImportacaoCompra r = importa(c.texto, {kNaoDestinada, kSubstituir});
        EXPECT_EQ(r.resultado, ResultadoImportacao::Recusada);
        EXPECT_TRUE(r.motivo.startsWith(QString::fromUtf8(c.motivo))) << r.motivo.toStdString();
        EXPECT_TRUE(vistos_.isEmpty());
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(conta("cp"), 0);
    }
    EXPECT_TRUE(arquivado(nota.chave).isEmpty());

    // The genuine note itself: its installments as the supplier signed them.
    const ::ImportacaoCompra r = importa(nota.proc());
    ASSERT_EQ(r.resultado, ResultadoImportacao::Importada) << r.motivo.toStdString();
    // The sum is 75 + 75 = 150, and the largest installment is 75: the 750 of the refused files
    // reached no row.
    EXPECT_EQ(valor("select sum(valor) from compra2 where numero=?", {r.numero}).toDouble(), 150.0);
    EXPECT_EQ(valor("select max(valor) from compra2 where numero=?", {r.numero}).toDouble(), 75.0);
}

// Without the ICP-Brasil roots the signer cannot be judged here: the note is
// taken only when the authority, asked for its key, answers it authorized
// with its protocol and the digest it was signed with.
TEST_P(ImportacaoCompra, ANoteNotVerifiedHereIsTakenOnlyWhenTheAuthorityConfirmsIt)
{
    // Points to a file that doesn't exist, which puts the shop in the state of having no roots.
    qvfiscal::DefinirArquivoRaizesICPBrasil(ProgramFolder::file("sem-raizes.pem").toStdString());
    // The path is a setting of the whole process. A destructor puts it back even when a check that
    // ends the test early fails, so the tests after this one can judge signatures again.
    struct Restaura {
        ~Restaura() { qvfiscal::DefinirArquivoRaizesICPBrasil({}); }
    } restaura;
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    // The 13 is the length of "<DigestValue>", so d stands at the first character of the digest
    // itself.
    const std::size_t d = nota.nota.find("<DigestValue>") + 13;
    const std::string digest = nota.nota.substr(d, nota.nota.find("</DigestValue>") - d);
    const QString antes = retrato();

    // Unknown to the authority, or known with another digest: refused.
    const ::ImportacaoCompra desconhecida = importa(nota.proc());
    EXPECT_EQ(desconhecida.resultado, ResultadoImportacao::Recusada);
    EXPECT_TRUE(desconhecida.motivo.startsWith(QStringLiteral("a SEFAZ não confirma a autorização da nota")))
        << desconhecida.motivo.toStdString();
    // The key and protocol are the right ones and only the digest differs, so the refusal must
    // come from comparing it.
    autorizadora_->registrar({.chave = nota.chave, .nProt = "135250000004567", .digVal = "b3V0cm8gcmVzdW1v"});
    const ::ImportacaoCompra alterada = importa(nota.proc());
    EXPECT_EQ(alterada.resultado, ResultadoImportacao::Recusada);
    EXPECT_TRUE(alterada.motivo.contains(QStringLiteral("não confere"))) << alterada.motivo.toStdString();
    EXPECT_EQ(retrato(), antes);

    // Confirmed as it stands: imported.
    autorizadora_->esquecerNotas();
    // The note registered with the wrong digest was forgotten first, so this is the only answer
    // the authority has for the key.
    autorizadora_->registrar({.chave = nota.chave, .nProt = "135250000004567", .digVal = digest});
    const ::ImportacaoCompra confirmada = importa(nota.proc());
    EXPECT_EQ(confirmada.resultado, ResultadoImportacao::Importada) << confirmada.motivo.toStdString();
    EXPECT_EQ(conta("compra1"), 3);
}

// Installments that do not add up to the note's total are said; the note is
// still imported as it is.
TEST_P(ImportacaoCompra, InstallmentsThatMissTheTotalAreSaid)
{
    // The note is signed after the change, so its signature is good and only the sum is wrong: 75
    // + 65 = 140 against 150.
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor(
        [](qvfiscal::TNFe& n) { n.Cobr.Dup[1].vDup = qvfiscal::Currency::fromDouble(65); });
    const ::ImportacaoCompra r = importa(nota.proc());
    ASSERT_EQ(r.resultado, ResultadoImportacao::Importada) << r.motivo.toStdString();
    // A notice and not a question: the responder accepts nothing here, and the result is still
    // Importada.
    EXPECT_EQ(vistos_,
              QStringList{QStringLiteral("As parcelas da nota somam R$ 140,00 e o total da nota é R$ 150,00.")});
    EXPECT_DOUBLE_EQ(valor("select sum(valor) from compra2").toDouble(), 140);
}

// A file larger than any note is refused before it is read.
TEST_P(ImportacaoCompra, AFileLargerThanAnyNoteIsRefusedBeforeItIsRead)
{
    const QString caminho = ProgramFolder::file("enorme.xml");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length to 17 MB, just above the limit of 16, without writing any content.
        ASSERT_TRUE(f.resize(qint64(17) << 20));
    }
    const ::ImportacaoCompra r = ImportarCompraNFe(caminho);
    EXPECT_EQ(r.resultado, ResultadoImportacao::Recusada);
    // The content isn't XML at all, so a reason about the size shows that the file was not read
    // first.
    EXPECT_EQ(r.motivo, QStringLiteral("Documento XML excede o limite de 16 MB."));
}

// Makes the database itself refuse the first installment. Whatever the import wrote before it has
// to be undone together, which only one transaction around the whole note can do.
TEST_P(ImportacaoCompra, AFailureHalfWayLeavesNothingOfTheNote)
{
    // The same trigger in two dialects: PostgreSQL needs a function to raise the error, while
    // SQLite aborts inside the trigger.
    if (GetParam() == SqlEngine::PostgreSQL) {
        exec("create function falha_parcela() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
             "language plpgsql");
        exec("create trigger falha_parcela before insert on compra2 for each row execute function falha_parcela()");
    } else {
        exec("create trigger falha_parcela before insert on compra2 begin select raise(abort, 'falha injetada'); end");
    }
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const QString antes = retrato();
    DialogResponderScope d(qvtest::RespostasAlerta());
    // A database error is thrown to the caller and isn't turned into a refusal, which is kept for
    // faults of the note.
    EXPECT_ANY_THROW(ImportarCompraNFe(arquivo(nota.proc())));
    EXPECT_EQ(retrato(), antes);
    // The archived file lies outside the transaction, so its absence is checked apart from the
    // tables.
    EXPECT_TRUE(arquivado(nota.chave).isEmpty());
}

TEST_P(ImportacaoCompra, TwoWorkstationsImportingOneNoteLeaveOnePurchase)
{
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    // The other workstation inserts the key and holds its transaction while
    // this one imports: this one waits and keeps the other's purchase.
    std::promise<void> inserida;
    std::promise<void> liberar;
    // Taken before the thread starts, so that the thread uses only its own connection.
    const DatabaseParams params = dm().dbdados.params();
    const QString chave = QString::fromStdString(nota.chave);
    std::thread outra([&] {
        Database db(QStringLiteral("outra_estacao"));
        db.Open(params);
        db.StartTransaction();
        // The number 900 is easily told from one given by the import, so the result shows whose
        // purchase was kept.
        db.Exec("insert into compra (numero,chave,status) values (900,?,'A')", {chave});
        inserida.set_value();
        liberar.get_future().wait();
        db.Commit();
        db.Close();
    });
    // The import must begin while the other purchase is inserted but not committed.
    inserida.get_future().wait();
    // Released from a third thread, since the import on this one may be waiting for that very
    // commit.
    std::thread soltar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        liberar.set_value();
    });
    const ::ImportacaoCompra r = importa(nota.proc());
    soltar.join();
    outra.join();
    // Once the other transaction ends, its purchase is found open like any earlier one. No
    // question is accepted here, so it is kept and none of this note's items or installments is
    // written.
    EXPECT_EQ(r.resultado, ResultadoImportacao::Mantida);
    EXPECT_EQ(r.numero, 900);
    EXPECT_EQ(conta("compra"), 1);
    EXPECT_EQ(conta("compra1"), 0);
    EXPECT_EQ(conta("compra2"), 0);
}

// Uses small purchases made by hand, with one reference for each rule: "A" last led to a deleted
// product, "B" changed product over time, and "D" carries a deleted product's barcode.
TEST_P(ImportacaoCompra, MatchesByHistoryBarcodeAndHandFollowTheirRules)
{
    const int f = qvtest::kFornecedorHistorico;
    exec("insert into cliente (codigo,nome) values (?,'FORNECEDOR')", {f});
    exec("insert into produtos (codigo,descricao,barra,venda) values (50,'VELHO','7890000000505',5),"
         "(51,'APAGADO','7890000000512',6),(52,'NOVO','7890000000529',7)");
    exec("update produtos set apagado=true where codigo=51");
    // The date matters: the history goes by the latest earlier purchase of the supplier.
    const auto compra = [&](int numero, const QDate& data) {
        exec("insert into compra (numero,status,data,CODIGO_FORNECEDOR) values (?,'A',?,?)", {numero, data, f});
    };
    // Without a barcode given, the item has "SEM GTIN", so only the history or the registration
    // can give it a product.
    const auto item = [&](int numero, const char* ref, const QVariant& codigo, const char* barra = "SEM GTIN") {
        exec("insert into compra1 (numero,refnfe,codigo,barranfe,custo,unnfe,descricaonfe) values "
             "(?,?,?,?,4,'UN','PECA')",
             {numero, QString::fromLatin1(ref), codigo, QString::fromLatin1(barra)});
    };
    compra(1, QDate(2025, 1, 5));
    compra(2, QDate(2025, 2, 5));
    item(1, "A", 50);
    item(2, "A", 51); // the latest earlier item points to a deleted product
    item(1, "B", 50);
    item(2, "B", 52);
    // The search doesn't go back to product 50 of January: when the latest match is deleted the
    // answer is none.
    EXPECT_EQ(ProdutoPeloHistorico(f, "A"), 0);
    // Both products are alive here and the later purchase wins: 52 of February over 50 of January.
    EXPECT_EQ(ProdutoPeloHistorico(f, "B"), 52);
    // The reference belongs to its supplier, so the same text from another one finds nothing.
    EXPECT_EQ(ProdutoPeloHistorico(f + 1, "B"), 0);
    EXPECT_EQ(ProdutoPeloHistorico(f, "C"), 0);

    compra(3, QDate(2025, 3, 5));
    // A null of integer type, which leaves the item without a product when it is bound.
    item(3, "A", QVariant(QMetaType(QMetaType::Int)));
    item(3, "B", QVariant(QMetaType(QMetaType::Int)));
    item(3, "D", QVariant(QMetaType(QMetaType::Int)), "7890000000512"); // a deleted product's barcode
    const auto itemDe = [&](const char* ref) {
        return valor("select item from compra1 where numero=3 and refnfe=?", {QString::fromLatin1(ref)}).toInt();
    };
    // Only "B" is matched. "A" leads to the deleted product and "D" has no history.
    EXPECT_EQ(AssociarPorHistorico(3), 1);
    EXPECT_EQ(valor("select codigo from compra1 where item=?", {itemDe("B")}).toInt(), 52);
    // A match by history also brings the product's sale price into the item.
    EXPECT_DOUBLE_EQ(valor("select vl_venda from compra1 where item=?", {itemDe("B")}).toDouble(), 7);
    // The deleted product's barcode: neither matched nor registered again.
    const int produtos = conta("produtos");
    EXPECT_FALSE(CadastrarItemPelaBarra(3, itemDe("D")));
    EXPECT_EQ(CadastrarItensCompra(3), 1); // only "A", by registration
    EXPECT_EQ(conta("produtos"), produtos + 1);
    // Registering everything skips "D" as well, so the item stays open for someone to match by
    // hand.
    EXPECT_TRUE(valor("select codigo from compra1 where item=?", {itemDe("D")}).isNull());

    // By hand: a deleted product is refused; dissociation keeps the price.
    EXPECT_FALSE(AssociarItemCompra(3, itemDe("D"), 51));
    EXPECT_TRUE(AssociarItemCompra(3, itemDe("D"), 50));
    // Unlike the history, a match by hand leaves the item's price alone: product 50 sells at 5,
    // and the item still has 0.
    EXPECT_DOUBLE_EQ(valor("select coalesce(vl_venda,0) from compra1 where item=?", {itemDe("D")}).toDouble(), 0);
    DesassociarItemCompra(3, itemDe("B"));
    EXPECT_TRUE(valor("select codigo from compra1 where item=?", {itemDe("B")}).isNull());
    EXPECT_DOUBLE_EQ(valor("select vl_venda from compra1 where item=?", {itemDe("B")}).toDouble(), 7);
    // Two were left to release, "A" by registration and "D" by hand, because "B" had been released
    // just above.
    EXPECT_EQ(DesassociarTodosItensCompra(3), 2);
    EXPECT_FALSE(CompraAssociada(3));
}

// Runs the TEST_P cases once for each engine. The two CustoCompraNFe tests are plain ones and run
// once.
QV_INSTANTIATE_BOTH_ENGINES(ImportacaoCompra);

} // namespace
