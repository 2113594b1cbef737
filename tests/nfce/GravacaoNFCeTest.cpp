// The books of an issued NFC-e on both engines: the number counter, the row
// stored before the send and again once authorized (items, payments, sale
// marks, archive file, upload), the manifest number, and a journal that
// fails after authorization.
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EnvioXMLAutorizado.h"
#include "nfce/GravacaoNFCe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/TabelaNFCe.h"
#include "tests/nfce/IssuingFixture.h"
#include "tests/support/CorridaDeNumeros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace qvfiscal;
using qvtest::Item;
using qvtest::Pago;
using qvtest::SaleCatalogue;
using qvtest::Venda;

namespace {

// Also the first number the fixture's counter hands out. The tests repeat it as text, in
// nfce_42.xml and in the alert and log messages, so a change here has to be made there too.
constexpr int kNumero = 42;
// Two processes reserve this many each, so the race must end with 400 different numbers.
constexpr int kReservasPorProcesso = 200;
constexpr const char* kCorrida = "QV_NFCE_CORRIDA";

// One side of the two-process race below: reserves numbers on the shared
// database that the parent names in the environment and prints them.
TEST(NFCeNumberRace, DISABLED_Reservas)
{
    // A database object of this process, made current with SetDm() because ProximoNumeroNFCe()
    // takes no database. DISABLED_ keeps the test out of ordinary runs; the race test below names
    // it in full to have it run.
    Tdm banco;
    banco.OpenShared(qvtest::BancoDaCorrida(kCorrida));
    SetDm(&banco);
    for (int i = 0; i < kReservasPorProcesso; ++i)
        std::printf("%d\n", ProximoNumeroNFCe(true));
    // Pushes out what stdout still buffers, so the numbers are written before the test goes on.
    std::fflush(stdout);
    // banco is a local object: the global pointer is cleared before it goes out of scope.
    SetDm(nullptr);
}

class NFCeBooks : public qvtest::IssuingShop {
protected:
    // A two-item sale (the rice line: 2 x 10,00 less 1,00) built, generated
    // and signed as note kNumero; its sale number.
    int notaAssinada()
    {
        // The till row whose Emitido_NFCe mark is checked once the note has been authorized.
        dm().dbdados.Exec("insert into pdv1 (cupom_numero) values (1)");
        qvtest::RecordedSale v = Venda({Item(SaleCatalogue::kArroz, 2, 10), Item(SaleCatalogue::kQueijo, 0.5, 20)},
                                       {Pago(QStringLiteral("DINHEIRO"), 19), Pago(QStringLiteral("PIX"), 10)});
        // A percentage: 5% of 2 x 10,00 is the 1,00 taken off the rice. The sale is then 19,00 +
        // 10,00 = 29,00, which the two payments cover exactly.
        v.itens[0].desconto = 5;
        v.cliente = SaleCatalogue::kClienteLimite;
        const int venda = record(v);
        // The order matters: the note is built from the recorded sale, its XML is generated from
        // the note, and the signature is put on that XML.
        MontarNFCe(0, kNumero, venda);
        dmfiscal().nfce().NotasFiscais().GerarNFe();
        dmfiscal().nfce().NotasFiscais().Assinar();
        return venda;
    }
    // The note as the authority's answer leaves it.
    static void autoriza(const std::string& protocolo = "135260000000001")
    {
        // Changes the note in memory and nothing in the database; the next GravarNFCe() finds
        // these values and books the note as authorized. The key is taken from the first note, so
        // notaAssinada() has to run before.
        TProcNFe& p = nota().procNFe;
        p.cStat = 100;
        p.nProt = protocolo;
        p.chNFe = dmfiscal().nfce().NotasFiscais().Items(0).NumID();
    }
    static QVariantList linha(const QString& sql)
    {
        // First row only, as a list in the order of the selected columns. No row gives an empty
        // list, so callers check the size or read with value(), which returns an invalid value
        // where [] would fail.
        const RowSet rs = ::dm().dbdados.Select(sql);
        QVariantList r;
        if (!rs.rows.empty())
            for (const QVariant& v : rs.rows.front())
                r << v;
        return r;
    }
    static int contar(const char* tabela)
    {
        return ::dm().dbdados.SelectValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt();
    }
};

TEST_P(NFCeBooks, CounterIsReservedInTurnAndOnlyLookedAt)
{
    EXPECT_EQ(ProximoNumeroNFCe(true), 42);
    EXPECT_EQ(ProximoNumeroNFCe(true), 43);
    // Looking gives the next number, 44, but stores nothing: the table still holds 43, the last
    // one reserved.
    EXPECT_EQ(ProximoNumeroNFCe(false), 44);
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfce from sistema").toInt(), 43);

    // A counter without a value gives 0, reserved or not.
    dm().dbdados.Exec("update sistema set numero_nfce=null");
    EXPECT_EQ(ProximoNumeroNFCe(false), 0);
    EXPECT_EQ(ProximoNumeroNFCe(true), 0);
}

TEST_P(NFCeBooks, TwoProcessesNeverShareANumber)
{
    const std::vector<int> todos =
        qvtest::NumerosDaCorrida(dm().dbdados.params(), kCorrida, "NFCeNumberRace.DISABLED_Reservas");
    // The set drops repeats, so a number handed to both processes would make it smaller than the
    // list.
    const std::set<int> numeros(todos.begin(), todos.end());
    EXPECT_EQ(todos.size(), 2u * kReservasPorProcesso);
    EXPECT_EQ(numeros.size(), 2u * kReservasPorProcesso);
    EXPECT_EQ(*numeros.begin(), 42);
    // 41 + 400 = 441. With 400 different numbers between 42 and 441 there can be no gap either, so
    // every reservation moved the counter by exactly one.
    EXPECT_EQ(*numeros.rbegin(), 41 + 2 * kReservasPorProcesso);
}

TEST_P(NFCeBooks, StoredBeforeTheSendThenAgainWithProtocolItemsPaymentsAndMarks)
{
    const int venda = notaAssinada();
    // Gives the movement counter a known value, so the key of the new row can be foreseen: 701.
    dm().dbdados.Exec("update sistema set movimento=700");
    GravarNFCe(venda);

    // The indexes used on `antes` and `depois` follow this column order, so a new column belongs
    // at the end.
    const QString colunas =
        QStringLiteral("numero,nfce_numero,serie,destinatario_codigo,total_vl_prod,total_vl_desconto,total_base_pis,"
                       "arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,NFCe_Transmitida,NFCE_Emitida_em_Contingencia,"
                       "NFCE_Numero_da_Venda,NFCE_protocolo,NFCE_chave,numero_romaneio_manifesto");
    const QVariantList antes = linha("select " + colunas + " from nfce");
    ASSERT_EQ(antes.size(), 15);
    EXPECT_EQ(antes[0].toInt(), 701); // the key comes from the movement counter
    EXPECT_EQ(antes[1].toInt(), kNumero);
    EXPECT_EQ(antes[2].toInt(), 1);
    EXPECT_EQ(antes[3].toInt(), SaleCatalogue::kClienteLimite);
    EXPECT_DOUBLE_EQ(antes[4].toDouble(), 30);
    EXPECT_DOUBLE_EQ(antes[5].toDouble(), 1);
    EXPECT_EQ(antes[7].toString(), "nfce_42.xml");
    EXPECT_TRUE(antes[8].isNull());
    EXPECT_FALSE(antes[9].toBool());
    EXPECT_FALSE(antes[10].toBool());
    EXPECT_EQ(antes[11].toInt(), venda);
    EXPECT_EQ(antes[12].toString(), "");
    EXPECT_TRUE(antes[14].isNull()); // no manifest on the sales screen
    // Before authorization there is just the row itself and the unsent file: no items, no
    // payments, no mark on the sale and no upload.
    EXPECT_EQ(contar("nfce1") + contar("nfce2"), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom where tem_nfce=true").toInt(), 0);
    EXPECT_EQ(arquivado("nfce_42.xml").toStdString(), dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal());
    EXPECT_TRUE(uploads().empty());

    autoriza();
    const std::string chave = dmfiscal().nfce().NotasFiscais().Items(0).NumID();
    // The same call as before the send; what differs is the authorization now held by the note.
    GravarNFCe(venda);
    const QVariantList depois = linha("select " + colunas + " from nfce");
    EXPECT_EQ(contar("nfce"), 1);
    EXPECT_EQ(depois[0].toInt(), 701); // the same row
    EXPECT_EQ(depois[8].toString().toStdString(), chave + ".xml");
    EXPECT_TRUE(depois[9].toBool());
    EXPECT_EQ(depois[12].toString(), "135260000000001");
    EXPECT_EQ(depois[13].toString().toStdString(), chave);
    // The authorized note is filed a second time, under its access key, where the first store used
    // the note number.
    EXPECT_EQ(arquivado(QString::fromStdString(chave) + ".xml").toStdString(),
              dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal());
    EXPECT_TRUE(jornais().isEmpty());

    const RowSet itens = dm().dbdados.Select(
        "select numero,cfop,codigo,ref,descricao,un,cst_csosn,cst_pis,qtde,valor_bruto_unitario,desconto_percentual,"
        "desconto_valor,valor_liquido_unitario from nfce1 order by qtde desc");
    // Sorted by quantity downwards: the rice with 2 is row 0, the cheese with 0,5 is row 1.
    ASSERT_EQ(itens.rows.size(), 2);
    const QVariantList& arroz = itens.rows[0];
    EXPECT_EQ(arroz[0].toInt(), 701);
    EXPECT_EQ(arroz[1].toString(), "5102");
    EXPECT_EQ(arroz[2].toInt(), SaleCatalogue::kArroz);
    EXPECT_EQ(itens.rows[1][4].toString(), "QUEIJO MUCARELA"); // without accents
    EXPECT_EQ(arroz[6].toString(), "102");
    EXPECT_DOUBLE_EQ(arroz[8].toDouble(), 2);
    EXPECT_DOUBLE_EQ(arroz[9].toDouble(), 10);
    // The whole line's discount is set against the price of one unit: 1,00 / 10,00 x 100 = 10,
    // although the sale itself was given 5 per cent.
    EXPECT_DOUBLE_EQ(arroz[10].toDouble(), 10); // vDesc / vUnCom x 100, as the books always had it
    EXPECT_DOUBLE_EQ(arroz[11].toDouble(), 1);
    // 20,00 / 2 = 10: the discount is not taken off, in spite of the column's name.
    EXPECT_DOUBLE_EQ(arroz[12].toDouble(), 10); // the gross line over the quantity
    const RowSet pagamentos = dm().dbdados.Select("select numero,forma,valor from nfce2 order by valor");
    // Sorted by value, so the PIX payment of 10 comes first and the cash payment of 19 second.
    ASSERT_EQ(pagamentos.rows.size(), 2);
    EXPECT_EQ(pagamentos.rows[0][1].toString(), "PIX - DINAMICO");
    EXPECT_DOUBLE_EQ(pagamentos.rows[1][2].toDouble(), 19);
    const QVariantList marca =
        linha(QStringLiteral("select tem_nfce,nfce_numero from cupom where numero=%1").arg(venda));
    EXPECT_TRUE(marca.value(0).toBool());
    EXPECT_EQ(marca.value(1).toInt(), kNumero);
    EXPECT_TRUE(dm().dbdados.SelectValue("select Emitido_NFCe from pdv1 where cupom_numero=1").toBool());

    const auto enviados = uploads();
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0].method, "POST");
    EXPECT_EQ(enviados[0].path, "/upload");
    // The body must carry the XML exactly as filed, together with the client's key.
    EXPECT_EQ(
        QByteArray::fromStdString(enviados[0].body),
        CorpoEnvioXMLAutorizado(QString::fromStdString(fabricante_.chaveJSON),
                                QByteArray::fromStdString(dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal())));
    // Fixes the start of the body as literal text, independent of the helper that built the
    // expected value above. rfind() from position 0 returns 0 only if the body begins with it.
    EXPECT_EQ(enviados[0].body.rfind("{\"chave\":\"NTkxODQ2MzAyOTU3MTg0NjMwMjk1NzE4\",\"dados\":\"", 0), 0u);
}

TEST_P(NFCeBooks, ManifestNumberIsStoredOnceAndCleared)
{
    // "15" is stored as 15; "R-15" is not a number and is stored as 0, not as null.
    const struct {
        const char* romaneio;
        QVariant guardado;
    } casos[] = {{"15", 15}, {"R-15", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.romaneio);
        dm().dbdados.Exec("delete from nfce");
        const int venda = notaAssinada();
        state_.Numero_de_Romaneio = QString::fromLatin1(c.romaneio);
        GravarNFCe(venda);
        EXPECT_EQ(dm().dbdados.SelectValue("select numero_romaneio_manifesto from nfce").toInt(), c.guardado.toInt());
        // A null would also read as 0 through toInt(), so it has to be ruled out separately.
        EXPECT_FALSE(dm().dbdados.SelectValue("select numero_romaneio_manifesto from nfce").isNull());
        // Cleared by the store itself, so the next note does not take over this manifest number.
        EXPECT_EQ(state_.Numero_de_Romaneio, "");
    }
}

TEST_P(NFCeBooks, AuthorizedNoteWhoseJournalFailsKeepsItsOwnRow)
{
    const int venda = notaAssinada();
    GravarNFCe(venda);
    // Dropped after the first store, so the note's own row is there and it is the item journal
    // that fails once the note is authorized.
    dm().dbdados.Exec("drop table nfce1");
    autoriza();
    DialogResponderScope dialogos;
    GravarNFCe(venda);

    // The row says what became of the note, so the sweep will not cancel it.
    const QVariantList registro = linha("select NFCe_Transmitida,NFCE_protocolo from nfce");
    EXPECT_TRUE(registro.value(0).toBool());
    EXPECT_EQ(registro.value(1).toString(), "135260000000001");
    EXPECT_EQ(contar("nfce2"), 0); // the rest of the journal stays undone
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom where tem_nfce=true").toInt(), 0);
    // What could not be booked is kept as one journal file; the complete store above leaves none.
    EXPECT_EQ(jornais().size(), 1);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_TRUE(
        dialogos.seen()[0].texts.join(u'|').contains("A NFCe 42 foi emitida, mas não foi gravada por completo !"));
    EXPECT_TRUE(LeArquivoTexto(DailyLog::fileFor(QDate::currentDate())).contains("ERRO AO GRAVAR A NFCE NRo.42"));
}

// A file that cannot be stored: the note is never booked as authorized
// without it. The row stays pending (the sweep's query stores it later), the
// operator and the daily log are told.
TEST_P(NFCeBooks, AnAuthorizedNoteWhoseFileIsNotStoredStaysPending)
{
    const int venda = notaAssinada();
    // The first store has to succeed, so that what fails below is the file of the authorized note
    // and not the unsent one.
    ASSERT_TRUE(GravarNFCe(venda));
    autoriza();
    const QString arquivo = QString::fromStdString(dmfiscal().nfce().NotasFiscais().Items(0).NumID()) + ".xml";
    // With a file server the next request is answered with a failure. It is queued after the first
    // store, which would otherwise use it up.
    if (servidor_)
        servidor_->enqueue(qvtest::FakeFileServer::reply("<status>FALHA</status>"));
    else // a folder in the file's place
        QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFCe(), arquivo));
    DialogResponderScope dialogos;
    EXPECT_FALSE(GravarNFCe(venda));

    const QVariantList registro = linha("select NFCe_Transmitida,arquivo_XML_Enviado from nfce");
    // All that would show the note as authorized is still missing: the mark, the file name, the
    // items, the payments and the mark on the sale.
    EXPECT_FALSE(registro.value(0).toBool());
    EXPECT_EQ(registro.value(1).toString(), "");
    EXPECT_EQ(contar("nfce1"), 0);
    EXPECT_EQ(contar("nfce2"), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom where tem_nfce=true").toInt(), 0);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), QString::fromUtf8("O arquivo XML da NFCe 42 não foi gravado !"));
    EXPECT_TRUE(LeArquivoTexto(DailyLog::fileFor(QDate::currentDate()))
                    .contains(QString::fromUtf8("ARQUIVO XML DA NFCE NRo.42 NÃO GRAVADO")));
}

TEST_P(NFCeBooks, UploadNeedsAFileAndAHost)
{
    // The host answers here, so it is the missing file that makes the call return false.
    EXPECT_FALSE(
        EnviarXMLAutorizado(QString::fromStdString("http://127.0.0.1:" + std::to_string(fabricante_.jsonPort())),
                            "591846302957184630295718", PastaDados() + "\\xml\\nfce\\nenhum.xml"));
    const int venda = notaAssinada();
    // Authorized on purpose: an unsent note is not uploaded anyway, and the missing host would
    // then prove nothing.
    autoriza();
    DefineHost_qvd_ws(QString());
    GravarNFCe(venda);
    EXPECT_TRUE(uploads().empty());
}

// Without this line the TEST_P bodies above would have no engine to run on; the race helper is a
// plain TEST and does not depend on it.
QV_INSTANTIATE_BOTH_ENGINES(NFCeBooks);

} // namespace
