// The notes addressed to the shop (both engines) against the fake tax
// authority's production addresses: the distribution list and its last NSU,
// the confirmation, the declaration of an unknown operation, the download by
// key turned into a purchase, the silent loading of every note, ignoring a
// note, the filter's situations, two workstations appending one summary, and
// the screen's third tab with its picture.
#include "core/DataSet.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "products/DistribuicaoCompras.h"
#include "products/ucompras.h"
#include "tests/products/CompraNFeFixture.h"
#include "tests/support/Fotografia.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using qvtest::DocZip;

// A third access key beside kDistKey and kDistKey2, for the tests that need one more note in the
// list than those two give.
const char* const kChaveOutra = "35240511222333000181550010000001251000001252";
const QString kNaoBaixou = QString::fromUtf8("Não foi possível baixar o XML do site do SEFAZ !");
const QString kRejeitada = QString::fromUtf8("A nota selecionada foi rejeitada na base do SEFAZ !");

// Cuts the summary from "<nProt>" through its closing tag, which makes it a note without
// authorization. The 8 is the length of "</nProt>". The text must hold the tag: erase throws
// out_of_range when find gave npos. The parameter is a copy, so the caller's summary stays whole.
std::string semProtocolo(std::string resumo)
{
    const std::size_t i = resumo.find("<nProt>");
    resumo.erase(i, resumo.find("</nProt>") + 8 - i);
    return resumo;
}

// Turns an outbound summary into an inbound one by replacing the 14 characters of "<tpNF>1</tpNF>"
// with a text of the same length. A summary without exactly that tag makes replace throw
// out_of_range instead of passing unnoticed.
std::string deEntrada(std::string resumo)
{
    resumo.replace(resumo.find("<tpNF>1</tpNF>"), 14, "<tpNF>0</tpNF>");
    return resumo;
}

// Drives the real functions against three fakes kept by the base: distribuicao_ decides what the
// list service answers, eventos_ records the events sent, and sefaz_ records each request and can
// be scripted to answer something else first.
class DistribuicaoCompras : public qvtest::CompraNFeShop {
protected:
    void SetUp() override
    {
        CompraNFeShop::SetUp();
        // Without an open database the line below would have nothing to write to, so the set-up
        // ends here.
        if (!dbs_)
            return;
        // Starts the shop at NSU 3. The first query has to send that number, and the documents of
        // the tests begin at 4, just after it.
        dm().dbdados.Exec("update sistema set dfe_Ultimo_NSU='000000000000003'");
    }
    // A summary listed as the service would bring it; its row.
    int lista(const std::string& chave, const char* nsu = "000000000000004")
    {
        // Goes through the real query instead of inserting the row, so the row has what the
        // program itself would store. The list is emptied afterwards, so that a later query in the
        // test doesn't receive this summary again.
        distribuicao_->documentos = {{nsu, "resNFe_v1.01", qvtest::sampleResNFe(chave), ""}};
        ConsultarDistribuicaoDFe();
        distribuicao_->documentos.clear();
        return valor("select numero from dfe where chNFe=?", {QString::fromStdString(chave)}).toInt();
    }
    // A column name can't be a bound parameter, so it is put into the text with arg. Callers pass
    // literals only; the row number is bound.
    bool flag(int numero, const char* coluna)
    {
        return valor(QStringLiteral("select %1 from dfe where numero=?").arg(QLatin1String(coluna)), {numero}).toBool();
    }
    // Filters the recorded requests by the root element of their body, since events and list
    // queries reach the same fake. Tests compare its size before and after a call to count that
    // call's queries.
    std::vector<qvtest::FakeSefazRequest> pedidos(const char* raiz) const
    {
        std::vector<qvtest::FakeSefazRequest> r;
        for (const auto& q : sefaz_->requests())
            if (q.requestRoot == raiz)
                r.push_back(q);
        return r;
    }
    // Kept as text because the leading zeros are part of the value compared.
    QString ultimoNsu() { return valor("select dfe_Ultimo_NSU from sistema").toString(); }
};

TEST_P(DistribuicaoCompras, TheListKeepsAuthorizedOutboundSummariesAndTheLastNsu)
{
    // Only the first of the four may become a row. The second is an event and not a note, the
    // third has no protocol, and the fourth is inbound (tpNF 0), so novas is 1.
    distribuicao_->documentos = {
        {"000000000000004", "resNFe_v1.01", qvtest::sampleResNFe(qvtest::kDistKey), ""},
        {"000000000000005", "resEvento_v1.01", qvtest::sampleResEvento(qvtest::kDistKey), ""},
        {"000000000000006", "resNFe_v1.01", semProtocolo(qvtest::sampleResNFe(qvtest::kDistKey2)), ""},
        {"000000000000007", "resNFe_v1.01", deEntrada(qvtest::sampleResNFe(kChaveOutra)), ""},
    };
    const ConsultaDFe c = ConsultarDistribuicaoDFe();
    EXPECT_EQ(c.cStat, 138);
    EXPECT_EQ(c.novas, 1);
    // What is stored is the answer's own last NSU, 10 here, and not the number of the last
    // document received, which was 7.
    EXPECT_EQ(ultimoNsu(), "000000000000010");
    const auto envios = pedidos("distDFeInt");
    // One call makes one request, even though the answer's maxNSU of 20 says that more documents
    // wait beyond 10.
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(envios[0].path.find("_P/"), std::string::npos) << envios[0].path; // production
    EXPECT_NE(envios[0].envelope.find("<ultNSU>000000000000003</ultNSU>"), std::string::npos);
    EXPECT_NE(envios[0].envelope.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    // The checks below read these columns by position, from 0 for NSU to 11 for dhEmi. A column
    // added in the middle shifts every index after it.
    const RowSet r = dm().dbdados.Select("select NSU,chNFe,CNPJ,xNome,vNF,nProt,ultNSU,maxNSU,manifestada,baixada,"
                                         "marcada,dhEmi from dfe");
    ASSERT_EQ(r.rows.size(), 1u);
    const Row& d = r.rows.front();
    EXPECT_EQ(d.value(0).toString(), "000000000000004");
    EXPECT_EQ(d.value(1).toString(), qvtest::kDistKey);
    EXPECT_EQ(d.value(3).toString(), "Fornecedor Exemplo Ltda");
    EXPECT_DOUBLE_EQ(d.value(4).toDouble(), 1234.56);
    EXPECT_EQ(d.value(5).toString(), "135240000000123");
    EXPECT_EQ(d.value(7).toString(), "000000000000020");
    EXPECT_FALSE(d.value(8).toBool());
    EXPECT_EQ(d.value(11).toDateTime().date(), QDate(2024, 5, 6));

    // The same key again adds nothing; 137 still stores the last NSU.
    EXPECT_EQ(ConsultarDistribuicaoDFe().novas, 0);
    distribuicao_->documentos.clear();
    // With no documents the fake answers 137. The number is raised from 10 to 15 so that the check
    // can tell a stored value from one left over.
    distribuicao_->ultNSU = "000000000000015";
    EXPECT_EQ(ConsultarDistribuicaoDFe().cStat, 137);
    EXPECT_EQ(ultimoNsu(), "000000000000015");

    // Any other status changes nothing.
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 656;
    recusa.xMotivo = "Rejeicao: Consumo Indevido";
    sefaz_->script("NFeDistribuicaoDFe", recusa);
    // The fake now offers 99, a number that would show if the refused answer were stored. After
    // the throw the shop must still be at 15 with its one row.
    distribuicao_->ultNSU = "000000000000099";
    EXPECT_ANY_THROW(ConsultarDistribuicaoDFe());
    EXPECT_EQ(ultimoNsu(), "000000000000015");
    EXPECT_EQ(conta("dfe"), 1);
}

// The path of one note from summary to purchase: confirm the operation, ask for the XML by key up
// to five times, import it, and set the row's flags. The second half follows the same path when no
// answer brings the XML.
TEST_P(DistribuicaoCompras, LoadingANoteConfirmsDownloadsOnTheFifthTryAndImports)
{
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const int n = lista(nota.chave);
    ASSERT_NE(n, 0);
    qvtest::FakeSefazStep vazio;
    vazio.cStat = 137;
    vazio.xMotivo = "Nenhum documento localizado";
    // The scripted steps are used up before documentos counts, so four queries come back empty and
    // the fifth brings the signed note.
    for (int i = 0; i < 4; ++i)
        sefaz_->script("NFeDistribuicaoDFe", vazio);
    distribuicao_->documentos = {{"000000000000004", "procNFe_v4.00", nota.proc(), ""}};
    QStringList titulos;
    DialogResponderScope d(qvtest::RespostasAlerta());
    // Taken after lista, which has already made a query of its own; the difference below counts
    // only the downloads.
    const std::size_t antes = pedidos("distDFeInt").size();
    EXPECT_TRUE(CarregarCompraDFe(n, false, [&](const QString& t, bool) { titulos << t; }));
    EXPECT_TRUE(qvtest::AlertasVistos(d).isEmpty()) << qvtest::AlertasVistos(d).join(u'\n').toStdString();
    EXPECT_EQ(pedidos("distDFeInt").size() - antes, 5u);
    const auto eventos = eventos_->eventos();
    // The confirmation is sent once, before the downloads, and isn't repeated with each of the
    // five tries.
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(eventos[0].tpEvento, "210200");
    EXPECT_EQ(eventos[0].cOrgao, "91");
    EXPECT_EQ(eventos[0].chNFe, nota.chave);
    EXPECT_TRUE(eventos[0].assinaturaValida) << eventos[0].mensagemAssinatura;
    EXPECT_TRUE(flag(n, "manifestada"));
    EXPECT_TRUE(flag(n, "baixada"));
    EXPECT_FALSE(flag(n, "rejeitada"));
    EXPECT_EQ(valor("select count(*) from compra where chave=?", {QString::fromStdString(nota.chave)}).toInt(), 1);
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("temp/compra_nf.xml")));
    // The last title is empty: the callback is told that the work is over, so a screen can drop
    // the progress text.
    EXPECT_EQ(titulos, (QStringList{"Manifestando o documento.", "Baixando o XML da NFe. Aguarde !!!", QString()}));

    // Five empty answers: the two-line message with status and reason; the
    // row stays not downloaded.
    const int outra = lista(kChaveOutra, "000000000000008");
    distribuicao_->documentos.clear();
    DialogResponderScope d2(qvtest::RespostasAlerta());
    const std::size_t antes2 = pedidos("distDFeInt").size();
    EXPECT_FALSE(CarregarCompraDFe(outra, false));
    // Five is the limit of tries as well as the try that succeeded above; a sixth query is never
    // made.
    EXPECT_EQ(pedidos("distDFeInt").size() - antes2, 5u);
    ASSERT_EQ(d2.seen().size(), 1u);
    EXPECT_EQ(d2.seen()[0].texts.value(0), kNaoBaixou);
    EXPECT_EQ(d2.seen()[0].texts.value(1), "137 Nenhum documento localizado");
    // The two flags are independent. The confirmation was accepted and stays recorded although the
    // download failed.
    EXPECT_TRUE(flag(outra, "manifestada"));
    EXPECT_FALSE(flag(outra, "baixada"));
}

TEST_P(DistribuicaoCompras, ManifestationStatusesRejectionAndIgnoring)
{
    const int a = lista(qvtest::kDistKey, "000000000000004");
    const int b = lista(qvtest::kDistKey2, "000000000000005");
    const int c = lista(kChaveOutra, "000000000000006");

    // 573 (already registered) counts as confirmed; another status does not.
    eventos_->roteiroDosEventos({573, 494});
    // The scripted statuses are used in order: 573 answers this call for a, and 494 answers the
    // confirmation that loading b sends below.
    EXPECT_EQ(ConfirmarOperacao(a).cStat, 573);
    EXPECT_TRUE(flag(a, "manifestada"));
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        EXPECT_FALSE(CarregarCompraDFe(b, false));
        ASSERT_EQ(d.seen().size(), 1u);
        EXPECT_EQ(d.seen()[0].texts.value(0), kNaoBaixou);
        // The status is that of the event, not of a download: loading stops when the confirmation
        // is refused, and the row stays unmanifested.
        EXPECT_TRUE(d.seen()[0].texts.value(1).startsWith("494 "));
    }
    EXPECT_FALSE(flag(b, "manifestada"));

    // The declaration: manifested and rejected; loading it sends no event.
    const TRetorno_SEFAZ r = DesconhecerOperacao(b);
    EXPECT_EQ(r.cStat, 135);
    EXPECT_TRUE(flag(b, "manifestada"));
    EXPECT_TRUE(flag(b, "rejeitada"));
    EXPECT_EQ(eventos_->eventos().back().tpEvento, "210220");
    // Counted after the declaration, so that the equal count below proves that loading a rejected
    // note sends nothing.
    const std::size_t eventos = eventos_->eventos().size();
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        EXPECT_FALSE(CarregarCompraDFe(b, false));
        EXPECT_EQ(qvtest::AlertasVistos(d), QStringList{kRejeitada});
    }
    EXPECT_EQ(eventos_->eventos().size(), eventos);

    // Ignored rows leave every list; "Pendentes" lists what is not
    // downloaded, manifested or not.
    DataSet& t = tbldfe();
    // Holds the dataset by reference, so each call lists what the latest FiltrarDFe left. It moves
    // the cursor and leaves it at the end.
    const auto chaves = [&t] {
        QStringList k;
        for (t.First(); !t.Eof(); t.Next())
            k << t.FieldByName("chNFe").AsString();
        return k;
    };
    const QDate d1(2024, 5, 6);
    // The period starts and ends on the day of issue, yet the three notes are found: the end date
    // covers its hours too. The rejected b counts as pending because it was never downloaded.
    FiltrarDFe(t, d1, d1, SituacaoDFe::Pendentes);
    EXPECT_EQ(t.RecordCount(), 3) << "the whole last day";
    EXPECT_TRUE(IgnorarDFe(c));
    // From here the period is wide enough to hold every note, so only the situation and the
    // ignored mark decide what is listed.
    FiltrarDFe(t, QDate(1900, 1, 1), QDate(2099, 12, 31), SituacaoDFe::Pendentes);
    EXPECT_EQ(chaves(), (QStringList{qvtest::kDistKey, qvtest::kDistKey2}));
    FiltrarDFe(t, QDate(1900, 1, 1), QDate(2099, 12, 31), SituacaoDFe::Rejeitadas);
    EXPECT_EQ(chaves(), QStringList{qvtest::kDistKey2});
    FiltrarDFe(t, QDate(1900, 1, 1), QDate(2099, 12, 31), SituacaoDFe::Baixadas);
    EXPECT_EQ(t.RecordCount(), 0);
    FiltrarDFe(t, QDate(1900, 1, 1), QDate(2099, 12, 31), SituacaoDFe::Todas);
    EXPECT_EQ(t.RecordCount(), 2);
}

// The tab's buttons work on the current row of tbldfe or on the whole list. The two notes stand
// for the cases: one already rejected, which must be left alone, and one that can be confirmed,
// downloaded and imported.
TEST_P(DistribuicaoCompras, TheThirdTabLoadsEverythingSilentlyAndRefusesWhatItMust)
{
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const int rejeitada = lista(qvtest::kDistKey, "000000000000004");
    const int boa = lista(nota.chave, "000000000000005");
    DesconhecerOperacao(rejeitada);
    const std::size_t eventos = eventos_->eventos().size();
    distribuicao_->documentos = {{"000000000000005", "procNFe_v4.00", nota.proc(), ""}};

    Tfrmcompras f;
    f.MostrarSefaz();
    EXPECT_EQ(f.pgcompras->currentIndex(), 2);
    EXPECT_TRUE(f.rbpendentes->isChecked());
    // The rejected note is listed too, since "Pendentes" looks only at whether the note was
    // downloaded. That is why loading everything has to skip it by itself.
    EXPECT_EQ(tbldfe().RecordCount(), 2);

    // "Rejeitar compra" on a manifested row.
    tbldfe().Locate("numero", rejeitada);
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        f.btrejeitarClick();
        EXPECT_EQ(qvtest::AlertasVistos(d),
                  QStringList{QString::fromUtf8("Nota já foi manifestada. Não é possível rejeitar este documento !")});
    }
    // "Carregar todos": the rejected row skipped without a word.
    {
        DialogResponderScope d(qvtest::RespostasAlerta());
        f.btcarregartodosClick();
        EXPECT_TRUE(d.seen().empty());
    }
    // One more event in all: the good note was confirmed and nothing was sent for the rejected
    // one.
    EXPECT_EQ(eventos_->eventos().size(), eventos + 1);
    EXPECT_TRUE(flag(boa, "baixada"));
    EXPECT_EQ(conta("compra"), 1);
    // The heading must end on its ordinary text, not on one of the titles a load reports while it
    // runs.
    EXPECT_EQ(f.lbtitulo->text(), "Documentos de Compra");
    // Once more: the downloaded row is skipped too.
    f.btcarregartodosClick();
    EXPECT_EQ(eventos_->eventos().size(), eventos + 1);
    EXPECT_EQ(conta("compra"), 1);

    // F7 hides the row after the question.
    tbldfe().Locate("numero", boa);
    {
        // The question is given to the responder as one to accept; without it the note would not
        // be ignored.
        DialogResponderScope d(
            qvtest::RespostasAlerta({QString::fromUtf8("O documento selecionado será ignorado para o sistema ?!")}));
        f.btignorarClick();
    }
    EXPECT_TRUE(flag(boa, "arquivada"));
    f.rbtodas->setChecked(true);
    f.btfiltrarClick();
    // Even "Todas" leaves the ignored note out, so one of the two remains.
    EXPECT_EQ(tbldfe().RecordCount(), 1);
}

// The race is made certain with promises: the other connection inserts the key and keeps its
// transaction open while this one receives the same summary. The row must not be doubled and the
// query must not fail.
TEST_P(DistribuicaoCompras, TwoWorkstationsAppendingOneSummaryLeaveOneRow)
{
    distribuicao_->documentos = {{"000000000000004", "resNFe_v1.01", qvtest::sampleResNFe(qvtest::kDistKey), ""}};
    std::promise<void> inserida;
    std::promise<void> liberar;
    // Copied before the thread starts, so the thread opens its own connection without touching the
    // data module.
    const DatabaseParams params = dm().dbdados.params();
    std::thread outra([&] {
        Database db(QStringLiteral("outra_estacao"));
        db.Open(params);
        db.StartTransaction();
        db.Exec("insert into dfe (chNFe,NSU) values (?,'000000000000004')", {QString::fromLatin1(qvtest::kDistKey)});
        inserida.set_value();
        liberar.get_future().wait();
        db.Commit();
        db.Close();
    });
    // The query may start only once the other row is inserted but not committed; otherwise the two
    // would simply run one after the other.
    inserida.get_future().wait();
    // The release needs a thread of its own because the main thread may be held inside the query
    // by the open transaction. The 300 ms give it time to get there.
    std::thread soltar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        liberar.set_value();
    });
    const ConsultaDFe c = ConsultarDistribuicaoDFe();
    soltar.join();
    outra.join();
    EXPECT_EQ(c.novas, 0);
    EXPECT_EQ(conta("dfe"), 1);
    // The last NSU advances even though the only summary was already there.
    EXPECT_EQ(ultimoNsu(), "000000000000010");
}

TEST_P(DistribuicaoCompras, PictureOfTheThirdTab)
{
    // The picture is made only on request, as it needs a window that can really be shown.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS"))
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    const int pendente = lista(qvtest::kDistKey, "000000000000004");
    const int baixada = lista(qvtest::kDistKey2, "000000000000005");
    const int manifestada = lista(kChaveOutra, "000000000000006");
    // The flags are written straight to the table, which gives one row in each state (pending,
    // downloaded, only manifested) without sending events or importing anything.
    exec("update dfe set manifestada=true,baixada=true where numero=?", {baixada});
    exec("update dfe set manifestada=true where numero=?", {manifestada});
    exec("update dfe set xNome='ATACADO BOM PRECO LTDA',vNF=842.1 where numero=?", {baixada});
    exec("update dfe set xNome='FRIGORIFICO SERRA AZUL SA',vNF=2310.75 where numero=?", {manifestada});
    (void)pendente;
    Tfrmcompras f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.MostrarSefaz();
    f.rbtodas->setChecked(true);
    f.btfiltrarClick();
    f.dbgriddfe->selectRow(2);
    qvtest::SalvarTela(f, "compras_sefaz.png");
}

QV_INSTANTIATE_BOTH_ENGINES(DistribuicaoCompras);

} // namespace
