// The voiding of an unused NF-e number against the fake tax authority's
// voiding service, on both engines: the accepted number's file and rows, a
// refusal, no connection, and a record that fails after the acceptance.
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "nfe55/InutilizacaoNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"

#include <gtest/gtest.h>

using qvtest::DocumentoTeste;

namespace {

// Each test voids a number through InutilizarNumeroNFe and then compares what is left in four
// places: the request the fake service received, the archived XML, the rows of nfe and the dialogs
// shown. The fixture stages a document numbered 15 before each test, so a voiding has both a new
// row to write and an existing one to mark. The DialogResponderScope is opened before the call,
// because its seen() list is how the tests prove which notices appeared, or that none did.
const QString kJustificativa = QStringLiteral("NUMERO PULADO NA SEQUENCIA DE EMISSAO");

class InutilizacaoNFe : public qvtest::NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        // Without a database there is nowhere to stage the document, so pendente_ stays 0.
        if (!dbs_)
            return;
        addVoidingRegistryServices(*sefaz_);
        // Number 15 was numbered and staged but never authorized.
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 15;
        d.nfe["chave"] = "35261211222333000181550010000000151123456780";
        pendente_ = documento(d);
    }
    QString arquivado(const QString& nome) const
    {
        // With a server in the fixture the file is read from the server's own folder, otherwise
        // from the local LAN path; a missing file must read as empty text for the refusal test to
        // hold.
        if (servidor_)
            return LeArquivoTexto(
                QString::fromStdString(servidor_->local(PastaXMLNFe().toStdString(), nome.toStdString()).string()));
        return LeArquivoTexto(LanFiles::caminhoLocal(PastaXMLNFe(), nome));
    }
    // The condition is pasted into the SQL unescaped, so pass fixed literals only.
    static int linhas(const char* condicao)
    {
        return ::dm()
            .dbdados.SelectValue(QStringLiteral("select count(*) from nfe where %1").arg(QLatin1String(condicao)))
            .toInt();
    }
    std::vector<qvtest::FakeSefazRequest> pedidos() const
    {
        std::vector<qvtest::FakeSefazRequest> r;
        // The fake records requests of other kinds too; keeping the inutNFe roots makes the count
        // mean voidings alone.
        for (const auto& q : sefaz_->requests())
            if (q.requestRoot == "inutNFe")
                r.push_back(q);
        return r;
    }

    // The key (numero) of the staged row, not its note number, which is 15.
    int pendente_ = 0;
};

} // namespace

TEST_P(InutilizacaoNFe, AcceptedNumberIsArchivedAndRecorded)
{
    DialogResponderScope dialogos;
    EXPECT_TRUE(InutilizarNumeroNFe(1, 15, kJustificativa));
    // An assertion that stops the test, since the next line indexes the first request.
    ASSERT_EQ(pedidos().size(), 1u);
    const qvtest::FakeSefazRequest p = pedidos()[0];
    EXPECT_EQ(p.requestField("mod"), "55");
    EXPECT_EQ(p.requestField("serie"), "1");
    EXPECT_EQ(p.requestField("nNFIni"), "15");
    EXPECT_EQ(p.requestField("nNFFin"), "15");
    EXPECT_EQ(p.requestField("ano"), Clock::today().toString("yy").toStdString());
    EXPECT_EQ(p.requestField("CNPJ"), "11222333000181");
    EXPECT_EQ(p.requestField("xJust"), kJustificativa.toStdString());

    EXPECT_TRUE(arquivado("inut-nfe-15.xml").contains("<retInutNFe")) << arquivado("inut-nfe-15.xml").toStdString();
    // Leaving out the staged row, which also has nNF 15, isolates the row the voiding itself
    // inserted.
    const RowSet r = dm().dbdados.Select("select * from nfe where numero<>? and nNF=15", {pendente_});
    ASSERT_EQ(r.rows.size(), 1u);
    auto v = [&r](const char* c) { return r.rows.front().value(r.fieldIndex(QLatin1String(c))); };
    EXPECT_EQ(v("serie").toInt(), 1);
    EXPECT_TRUE(v("inutilizada").toBool());
    EXPECT_FALSE(v("enviada").toBool());
    EXPECT_FALSE(v("cancelada").toBool());
    EXPECT_EQ(v("Arquivo_XML_Inutilizacao").toString(), "inut-nfe-15.xml");
    EXPECT_EQ(v("dEmi").toDate(), Clock::today());
    EXPECT_EQ(v("dSaiEnt").toDate(), Clock::today());
    // The staged document of that number is voided with it.
    EXPECT_TRUE(coluna("nfe", "inutilizada", pendente_).toBool());
    EXPECT_TRUE(dialogos.seen().empty());
}

TEST_P(InutilizacaoNFe, RefusalOrNoConnectionWritesNothing)
{
    DialogResponderScope dialogos;
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 241;
    recusa.xMotivo = "Rejeicao: Um numero da faixa ja foi utilizado";
    sefaz_->script("NfeInutilizacao", recusa);
    EXPECT_FALSE(InutilizarNumeroNFe(1, 15, kJustificativa));
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), "241 - Rejeicao: Um numero da faixa ja foi utilizado");

    // The connection now fails before any answer. The dialogs accumulate in one scope, so this
    // second notice is at index 1.
    sefaz_->setRefuseTls(true);
    EXPECT_FALSE(InutilizarNumeroNFe(1, 15, kJustificativa));
    ASSERT_EQ(dialogos.seen().size(), 2u);
    // Only the first two texts are compared; whatever detail follows them is left free.
    EXPECT_EQ(dialogos.seen()[1].texts.mid(0, 2), (QStringList{"Não foi possível executar a inutilização !", "* * *"}));

    // Counts the whole table, so it covers both a new row and the staged one.
    EXPECT_EQ(linhas("inutilizada=true"), 0);
    EXPECT_EQ(arquivado("inut-nfe-15.xml"), QString());
}

TEST_P(InutilizacaoNFe, RecordFailingAfterTheAcceptanceIsToldAndTheFileKept)
{
    DialogResponderScope dialogos;
    // With the table renamed the service still accepts, but the record has nowhere to go. The name
    // must be restored before linhas queries nfe again.
    dm().dbdados.Exec("alter table nfe rename to nfe_guardada");
    dm().dbdados.SchemaChanged();
    EXPECT_FALSE(InutilizarNumeroNFe(1, 15, kJustificativa));
    dm().dbdados.Exec("alter table nfe_guardada rename to nfe");
    dm().dbdados.SchemaChanged();
    EXPECT_TRUE(arquivado("inut-nfe-15.xml").contains("<retInutNFe"));
    EXPECT_EQ(linhas("inutilizada=true"), 0);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), "O número 15 foi inutilizado, mas não foi registrado !");
    EXPECT_TRUE(
        LeArquivoTexto(DailyLog::fileFor(Clock::today())).contains("NFe INUTILIZADA E NAO REGISTRADA NR.15 SERIE 1"));
}

// A number of the shop's series voided ahead of the counter is never
// issued: voiding 43 with the counter at 41, the next note is 44. A number
// below the counter, or of another series, leaves the counter as it is.
TEST_P(InutilizacaoNFe, ANumberVoidedAheadOfTheCounterIsNeverIssued)
{
    DialogResponderScope dialogos;
    EXPECT_TRUE(InutilizarNumeroNFe(1, 43, kJustificativa));
    // The order matters: 43 moves the counter from 41, then 60 in series 2 and the lower 15 must
    // both leave it at 43.
    EXPECT_TRUE(InutilizarNumeroNFe(2, 60, kJustificativa));
    EXPECT_TRUE(InutilizarNumeroNFe(1, 15, kJustificativa));
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfe from sistema").toInt(), 43);
    DocumentoTeste d = documentoSimples();
    // A zero nNF leaves the document unnumbered, so NumerarNFe has to draw the next number from
    // the counter.
    d.nfe["nNF"] = 0;
    EXPECT_EQ(NumerarNFe(documento(d)), 44);
    EXPECT_TRUE(dialogos.seen().empty());
}

QV_INSTANTIATE_BOTH_ENGINES(InutilizacaoNFe);
