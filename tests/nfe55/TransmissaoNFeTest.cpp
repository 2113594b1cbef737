// The transmission of NF-e documents against the fake tax authority (TLS,
// the test client certificate), on both engines (client/server: the
// archive through the fake file server): the number taken once and kept,
// the signed file before the send, the authorization recorded, archived,
// printed through the print link and mailed; rejections, late
// authorizations, schema failures and code-table errors; two processes
// numbering at once; the e-mail's refusals.
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/ServiceClock.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/CorridaDeNumeros.h"
#include "tests/support/ContaDeEmailDeTeste.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/FusoDaMaquina.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>
#include <cstdio>
#include <set>

using namespace qvfiscal;
using qvtest::DANFeGravador;
using qvtest::DocumentoTeste;
using qvtest::ImpressaoDANFe;

namespace {

constexpr int kNumerosPorProcesso = 60;
constexpr const char* kCorrida = "QV_NFE_CORRIDA";

// One side of the two-process race below: numbers documents of its own on
// the shared database that the parent names in the environment.
TEST(NFeNumberRace, DISABLED_Numeracao)
{
    Tdm banco;
    banco.OpenShared(qvtest::BancoDaCorrida(kCorrida));
    SetDm(&banco);
    for (int i = 0; i < kNumerosPorProcesso; ++i) {
        const int numero =
            banco.dbdados.SelectValue("insert into nfe (nNF,serie) values (0,1) returning numero").toInt();
        std::printf("%d\n", NumerarNFe(numero));
    }
    std::fflush(stdout);
    SetDm(nullptr);
}

class TransmissaoNFe : public qvtest::NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        danfe_ = std::make_unique<DANFeGravador>();
        dmfiscal().nfe().SetDANFE(danfe_.get());
        // Read on the fake's thread: the path is worked out here.
        const QString antes = arquivoLocal("nfe-42.xml");
        sefaz_->setObserver([this, antes](const qvtest::FakeSefazRequest& r) {
            if (r.requestRoot == "enviNFe") {
                const std::lock_guard<std::mutex> trava(mutex_);
                arquivoNoEnvio_ = LeArquivoTexto(antes);
            }
        });
    }
    void TearDown() override
    {
        if (dbs_) {
            sefaz_->setObserver({});
            dmfiscal().nfe().SetDANFE(dmfiscal().danfe());
        }
        NFeShop::TearDown();
    }

    // A one-item document of 100,00 paid in cash, not numbered yet, issued
    // today (a note of normal purpose needs a payment).
    int documentoNovo()
    {
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
        d.nfe["Arquivo_XML_Antes_de_Enviar"] = QVariant();
        return documento(d);
    }
    // Where a file of the NF-e archive lies on this machine (in client/server
    // mode, in the fake file server's folder).
    QString arquivoLocal(const QString& nome) const
    {
        if (servidor_)
            return QString::fromStdString(servidor_->local(PastaXMLNFe().toStdString(), nome.toStdString()).string());
        return LanFiles::caminhoLocal(PastaXMLNFe(), nome);
    }
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }
    // What the operator read, for the failure messages.
    static std::string textos(const DialogResponderScope& dialogos)
    {
        QStringList t;
        for (const auto& s : dialogos.seen())
            t << s.name + u':' + s.texts.join(u'|');
        return t.join(u'\n').toStdString();
    }

    std::unique_ptr<DANFeGravador> danfe_;
    std::mutex mutex_;
    QString arquivoNoEnvio_; // "nfe-42.xml" as it was when the batch arrived
    QString noEnvio()
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        return arquivoNoEnvio_;
    }
};

} // namespace

TEST_P(TransmissaoNFe, AuthorizedNoteIsNumberedArchivedPrintedAndMailed)
{
    qvtest::FakeSmtpServer smtp;
    qvtest::ContaDeEmailDeTeste(dm(), smtp, databases().folder().path());
    setPath("NFe_Enviar_Email_Automatico", true);
    setPath("NFe_DANFE_Modelo", 2);
    setPath("NFe_DANFE_Mostrar_preview", false);
    setPath("NFe_Impressora_Padrao_Nome", "laser1");
    dm().dbdados.Exec("update sistema set ibpt_chave='A1B2C3'");
    QStringList vistos;
    DialogResponderScope dialogos([&vistos](DialogRequest& r) {
        vistos << r.name;
        if (auto* email = qobject_cast<Tfrmemailnfce*>(r.dialog)) {
            vistos << email->assunto << email->edtemail->text() << email->painel->text();
            email->Enviar();
        }
    });

    const int numero = documentoNovo();
    TransmitirNFe(numero);

    ASSERT_EQ(envios().size(), 1u) << vistos.join(u'|').toStdString() << textos(dialogos);
    EXPECT_EQ(envios()[0].requestField("nNF"), "42");
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), 42);
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfe from sistema").toInt(), 42);
    // The signed note was in the archive before the authority saw it.
    EXPECT_TRUE(noEnvio().contains("<Signature")) << noEnvio().left(300).toStdString();
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Antes_de_Enviar", numero).toString(), "nfe-42.xml");
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    const QString chave = coluna("nfe", "chave", numero).toString();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(coluna("nfe", "id", numero).toString(), "NFe" + chave);
    EXPECT_FALSE(coluna("nfe", "protocolo", numero).toString().isEmpty());
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Enviado", numero).toString(), chave + ".xml");
    const QString autorizado = LeArquivoTexto(arquivoLocal(chave + ".xml"));
    EXPECT_TRUE(autorizado.contains("<nfeProc")) << autorizado.left(200).toStdString();
    EXPECT_TRUE(autorizado.contains("<protNFe"));
    EXPECT_TRUE(log().contains(QStringLiteral(":TRANSMITIDA A NFe. NR.42 NR INTERNO %1 R$ 100:").arg(numero)))
        << log().toStdString();

    // The DANFE through the print link, on the workstation's layout.
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    const ImpressaoDANFe& i = danfe_->impressoes[0];
    EXPECT_EQ(i.impressora, "laser1");
    EXPECT_FALSE(i.preview);
    EXPECT_EQ(i.tipo, tiSimplificado);
    EXPECT_EQ(i.tpImp, tiSimplificado);
    EXPECT_EQ(i.chaveTributos, "A1B2C3");

    // The e-mail: the PDF, then the XML.
    EXPECT_EQ(vistos.mid(0, 4), (QStringList{"Tfrmemailnfce",
                                             "XML e PDF da NFe Nro. 31415926 - 11.222.333/0001-81 MERCEARIA MODELO "
                                             "LTDA",
                                             "nfe@example.com", "NFe"}));
    const std::vector<std::string> mensagens = smtp.messages();
    ASSERT_EQ(mensagens.size(), 1u);
    const qvtest::ParsedMail mail = qvtest::parseMail(mensagens[0]);
    EXPECT_EQ(mail.to, "nfe@example.com");
    std::vector<std::string> anexos;
    for (const auto& parte : mail.parts)
        if (!parte.fileName.empty())
            anexos.push_back(parte.fileName);
    const std::string k = chave.toStdString();
    EXPECT_EQ(anexos, (std::vector<std::string>{k + "-nfe.pdf", k + ".xml"}));
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("temp/" + chave + ".xml")));
}

TEST_P(TransmissaoNFe, RejectedNoteStaysStagedAndIsSentAgainWithItsNumber)
{
    DialogResponderScope dialogos;
    const int numero = documentoNovo();
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 539;
    recusa.xMotivo = "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso";
    sefaz_->script("NfeAutorizacao", recusa);
    TransmitirNFe(numero);

    ASSERT_EQ(envios().size(), 1u) << textos(dialogos);
    EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), 42);
    EXPECT_EQ(coluna("nfe", "chave", numero).toString().size(), 44);
    EXPECT_TRUE(coluna("nfe", "Arquivo_XML_Enviado", numero).isNull());
    // The refusal is said as the authority's code and reason, in the window
    // and in the daily log; not as a data error.
    const QString motivo = "539 Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso";
    EXPECT_TRUE(log().contains(
        QStringLiteral(":ERRO NA TRANSMISSÃO DA NFe. NR.42 NR INTERNO %1 R$ 100 %2:").arg(numero).arg(motivo)))
        << log().toStdString();
    ASSERT_EQ(dialogos.seen().size(), 1u) << textos(dialogos);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), motivo);
    EXPECT_TRUE(danfe_->impressoes.empty());

    TransmitirNFe(numero);
    ASSERT_EQ(envios().size(), 2u);
    EXPECT_EQ(envios()[1].requestField("nNF"), "42");
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfe from sistema").toInt(), 42);
}

TEST_P(TransmissaoNFe, LateAuthorizationIsStoredLikeAnAuthorization)
{
    DialogResponderScope dialogos;
    const int numero = documentoNovo();
    NumerarNFe(numero);
    MontarNFe(numero);
    const std::string chave = notaFiscalNFe().NumID();
    qvtest::FakeDesfechoNota tarde;
    tarde.cStat = 150;
    tarde.xMotivo = "Autorizado o uso da NF-e, autorizacao fora de prazo";
    autorizadora_->desfecho(chave, tarde);
    TransmitirNFe(numero);
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    EXPECT_EQ(coluna("nfe", "chave", numero).toString().toStdString(), chave);
    EXPECT_TRUE(LeArquivoTexto(arquivoLocal(QString::fromStdString(chave) + ".xml")).contains("<cStat>150</cStat>"));
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    // No printer named on this workstation: the DANFE is shown on screen.
    EXPECT_TRUE(danfe_->impressoes[0].preview);
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos);
}

// A print-out that fails on a workstation without a printer.
class DANFeSemImpressora : public DANFeGravador {
public:
    void ImprimirDANFE(const qvfiscal::TNFe*) override { throw EQvException("Nenhuma impressora instalada"); }
};

TEST_P(TransmissaoNFe, AnAuthorizedNoteWhosePrintFailsIsSaidSoAndStillMailed)
{
    qvtest::FakeSmtpServer smtp;
    qvtest::ContaDeEmailDeTeste(dm(), smtp, databases().folder().path());
    setPath("NFe_Enviar_Email_Automatico", true);
    setPath("NFe_Impressora_Padrao_Nome", "laser1");
    DANFeSemImpressora semImpressora;
    dmfiscal().nfe().SetDANFE(&semImpressora);
    QStringList vistos;
    DialogResponderScope dialogos([&vistos](DialogRequest& r) {
        vistos << r.name + u':' + r.texts.mid(0, 2).join(u'|');
        if (auto* email = qobject_cast<Tfrmemailnfce*>(r.dialog))
            email->Enviar();
    });
    const int numero = documentoNovo();
    EXPECT_TRUE(TransmitirNFe(numero));
    dmfiscal().nfe().SetDANFE(danfe_.get());

    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    ASSERT_GE(vistos.size(), 2) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].endsWith(QStringLiteral(":NFe autorizada !|Não foi possível imprimir a DANFE !")))
        << vistos[0].toStdString();
    EXPECT_TRUE(vistos[1].startsWith(QStringLiteral("Tfrmemailnfce"))) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(smtp.messages().size(), 1u);
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral(":TRANSMITIDA A NFe. NR.42 NR INTERNO %1 R$ 100:").arg(numero)));
    EXPECT_TRUE(l.contains(QStringLiteral(":ERRO NA IMPRESSÃO DA DANFE DA NFe. NR.42 NR INTERNO %1 R$ 100 "
                                          "Nenhuma impressora instalada:")
                               .arg(numero)))
        << l.toStdString();
    EXPECT_FALSE(l.contains(QStringLiteral("ERRO NA TRANSMISSÃO"))) << l.toStdString();
}

// The authority authorizes the note and its answer is lost: the key's
// protocol is asked for at once and the note recorded as authorized.
TEST_P(TransmissaoNFe, AnAnswerLostAfterTheAuthorizationEndsWithTheNoteRecorded)
{
    DialogResponderScope dialogos;
    const int numero = documentoNovo();
    qvtest::FakeSefazStep perdida;
    perdida.fault = qvtest::FakeSefazStep::Fault::AnswerThenClose;
    sefaz_->script("NfeAutorizacao", perdida);
    EXPECT_TRUE(TransmitirNFe(numero));

    EXPECT_EQ(envios().size(), 1u);
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool()) << textos(dialogos);
    const QString chave = coluna("nfe", "chave", numero).toString();
    ASSERT_TRUE(autorizadora_->temNota(chave.toStdString()));
    EXPECT_EQ(coluna("nfe", "protocolo", numero).toString().toStdString(),
              autorizadora_->nota(chave.toStdString()).nProt);
    EXPECT_TRUE(LeArquivoTexto(arquivoLocal(chave + ".xml")).contains("<protNFe"));
    EXPECT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos);
    EXPECT_TRUE(log().contains(QStringLiteral(":TRANSMITIDA A NFe. NR.42 NR INTERNO %1 R$ 100:").arg(numero)));
}

// The answer and the query that follows it are both lost: the operator is
// told the authority did not answer. The next transmission asks for the key
// first (without an answer nothing is sent) and records the authorization
// the authority holds, never sending the number again.
TEST_P(TransmissaoNFe, ANoteWhoseAnswerNeverCameIsAskedForBeforeItIsSentAgain)
{
    DialogResponderScope dialogos;
    const int numero = documentoNovo();
    qvtest::FakeSefazStep perdida, queda;
    perdida.fault = qvtest::FakeSefazStep::Fault::AnswerThenClose;
    queda.fault = qvtest::FakeSefazStep::Fault::CloseConnection;
    sefaz_->script("NfeAutorizacao", perdida);
    sefaz_->script("NfeConsultaProtocolo", queda);
    sefaz_->script("NfeConsultaProtocolo", queda);
    EXPECT_TRUE(TransmitirNFe(numero));
    EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
    ASSERT_EQ(qvtest::alertas(dialogos), QStringList{"A SEFAZ não respondeu !"}) << textos(dialogos);
    EXPECT_TRUE(log().contains(QStringLiteral(":NFe. SEM RESPOSTA DA SEFAZ NR.42 NR INTERNO %1 R$ 100 ").arg(numero)))
        << log().toStdString();

    EXPECT_FALSE(TransmitirNFe(numero));
    EXPECT_EQ(envios().size(), 1u);
    EXPECT_EQ(qvtest::alertas(dialogos).size(), 2);

    EXPECT_TRUE(TransmitirNFe(numero));
    EXPECT_EQ(envios().size(), 1u);
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    EXPECT_EQ(qvtest::alertas(dialogos).size(), 2) << textos(dialogos);
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfe from sistema").toInt(), 42);
}

// The authority answers that it holds the note already (204): its protocol
// is asked for and recorded.
TEST_P(TransmissaoNFe, ADuplicateIsAskedForAndRecorded)
{
    DialogResponderScope dialogos;
    // A quarter of an hour ago: a note dated after the authority's own clock is refused (703).
    const ClockOverride relogio(QDateTime::currentDateTime().addSecs(-900));
    const int numero = documentoNovo();
    NumerarNFe(numero);
    RecalcularTotaisNFe(numero);
    MontarNFe(numero);
    ASSERT_EQ(validar(), "");
    const std::string xml = notaFiscalNFe().XMLOriginal();
    const auto a = xml.find("<DigestValue>") + 13;
    qvtest::FakeNotaRegistrada held;
    held.chave = notaFiscalNFe().NumID();
    held.digVal = xml.substr(a, xml.find("</DigestValue>") - a);
    held.nProt = "135260000000042";
    held.cnpj = "11222333000181";
    autorizadora_->registrar(held);

    EXPECT_TRUE(TransmitirNFe(numero));
    EXPECT_EQ(envios().size(), 1u);
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool()) << textos(dialogos);
    EXPECT_EQ(coluna("nfe", "protocolo", numero).toString(), "135260000000042");
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos);
}

// Whatever zone the machine keeps (UTC, São Paulo's, Manaus'), the note
// names the true moment of issue in the issuer state's legal offset
// (São Paulo, -03:00), the key takes that moment's year and month, the exit
// the operator typed is the shop's own time, and the row keeps the moment
// as the machine's time. 01:30 UTC of 1 April is 22:30 of 31 March in São
// Paulo.
// The component's checks read the program's clock, as the note's moment.
class RelogioDoPrograma : public qvfiscal::ServiceClock {
public:
    qvfiscal::TDateTime Agora() override { return Clock::nowModel(); }
};

TEST_P(TransmissaoNFe, TheNoteNamesTheTrueMomentInTheIssuerStatesOffset)
{
    RelogioDoPrograma programa;
    dmfiscal().nfe().SetRelogio(&programa);
    struct Volta {
        ~Volta() { dmfiscal().nfe().SetRelogio(nullptr); }
    } volta;
    const QDateTime instante(QDate(2026, 4, 1), QTime(1, 30), QTimeZone::utc());
    const auto elemento = [](const QString& xml, const QString& nome) {
        const auto a = xml.indexOf("<" + nome + ">");
        const auto b = xml.indexOf("</" + nome + ">");
        return a < 0 || b < 0 ? QString() : xml.mid(a + nome.size() + 2, b - a - nome.size() - 2);
    };
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        const qvtest::FusoDaMaquina maquina(zona);
        const ClockOverride relogio(instante.toLocalTime());
        DialogResponderScope dialogos;
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.nfe["dSaiEnt"] = QDate(2026, 3, 31);
        d.nfe["hSaiEnt"] = QTime(23, 0);
        d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
        const int numero = documento(d);
        ASSERT_TRUE(TransmitirNFe(numero)) << textos(dialogos);
        ASSERT_TRUE(coluna("nfe", "enviada", numero).toBool()) << textos(dialogos);
        const QString chave = coluna("nfe", "chave", numero).toString();
        const QString xml = LeArquivoTexto(arquivoLocal(chave + ".xml"));
        EXPECT_EQ(elemento(xml, "dhEmi"), "2026-03-31T22:30:00-03:00");
        EXPECT_EQ(elemento(xml, "dhSaiEnt"), "2026-03-31T23:00:00-03:00");
        EXPECT_EQ(chave.mid(2, 4), "2603");
        EXPECT_EQ(coluna("nfe", "dEmi", numero).toDate(), instante.toLocalTime().date());
        EXPECT_EQ(coluna("nfe", "hEmi", numero).toTime().toString("hh:mm"),
                  instante.toLocalTime().time().toString("hh:mm"));
    }
}

// An exit day typed without its time on the day of issue is the moment of
// issue (the goods leave with the note); another day starts at midnight.
TEST_P(TransmissaoNFe, AnExitDayWithoutItsTime)
{
    const ClockOverride relogio(QDateTime(QDate(2026, 3, 10), QTime(9, 15)));
    const qvtest::FusoDaMaquina maquina("<-03>3");
    DocumentoTeste d = documentoSimples();
    d.nfe["dSaiEnt"] = QDate(2026, 3, 10);
    MontarNFe(documento(d));
    EXPECT_NE(notaFiscalNFe().XMLOriginal().find("<dhSaiEnt>2026-03-10T09:15:00-03:00</dhSaiEnt>"), std::string::npos);
    d.nfe["dSaiEnt"] = QDate(2026, 3, 11);
    MontarNFe(documento(d));
    EXPECT_NE(notaFiscalNFe().XMLOriginal().find("<dhSaiEnt>2026-03-11T00:00:00-03:00</dhSaiEnt>"), std::string::npos);
}

TEST_P(TransmissaoNFe, NoteThatFailsItsChecksIsNotSent)
{
    DialogResponderScope dialogos;
    DocumentoTeste d = documentoSimples();
    d.nfe["nNF"] = 0;
    d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
    d.nfe["cidade"] = "CIDADE QUE NAO HA"; // cMun -1 fails the schema
    const int numero = documento(d);
    TransmitirNFe(numero);
    EXPECT_TRUE(envios().empty());
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), 42);
    EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.mid(0, 2), (QStringList{"Erro nos dados da NFe.", "Erro de validação !"}));
    EXPECT_TRUE(log().contains(QStringLiteral(":ERRO NOS DADOS DA NFe. NR.42 NR INTERNO %1 R$ 100 ").arg(numero)))
        << log().toStdString();

    // A code outside its table leaves the transmission to the caller; the
    // document keeps the number it took.
    setConfignf("modalidade", 1);
    const int outro = documentoNovo();
    dm().dbdados.Exec("update nfe1 set csosn='7' where numero=?", {outro});
    try {
        TransmitirNFe(outro);
        FAIL() << "the code 7 was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Valor string inválido para TCSTIcms: 7");
    }
    EXPECT_EQ(coluna("nfe", "nNF", outro).toInt(), 43);
    EXPECT_TRUE(envios().empty());
}

TEST_P(TransmissaoNFe, TwoProcessesNumberingAtOnceNeverShareANumber)
{
    const std::vector<int> todos =
        qvtest::NumerosDaCorrida(dm().dbdados.params(), kCorrida, "NFeNumberRace.DISABLED_Numeracao");
    const std::set<int> numeros(todos.begin(), todos.end());
    EXPECT_EQ(todos.size(), 2u * kNumerosPorProcesso);
    EXPECT_EQ(numeros.size(), 2u * kNumerosPorProcesso);
    EXPECT_EQ(*numeros.begin(), 42);
    EXPECT_EQ(*numeros.rbegin(), 41 + 2 * kNumerosPorProcesso);
}

TEST_P(TransmissaoNFe, MailIsRefusedForANoteNotSent)
{
    DialogResponderScope dialogos;
    EnviarEmailNFe(documentoNovo());
    EnviarEmailNFe(999999);
    ASSERT_EQ(dialogos.seen().size(), 2u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), "Nota ainda não transmitida !!!");
    EXPECT_EQ(dialogos.seen()[1].texts.value(0), "Não foi selecionada nenhuma NFe !");
}

QV_INSTANTIATE_BOTH_ENGINES(TransmissaoNFe);
