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
#include "nfe55/MontagemNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/CorridaDeNumeros.h"
#include "tests/support/ContaDeEmailDeTeste.h"
#include "tests/support/FakeSmtpServer.h"

#include <QLabel>
#include <QLineEdit>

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
    EXPECT_TRUE(log().contains(QStringLiteral(":ERRO NA TRANSMISSÃO DA NFe. NR.42 NR INTERNO %1 R$ 100:").arg(numero)))
        << log().toStdString();
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.mid(0, 2), (QStringList{"Erro nos dados da NFe.", "Erro de validação !"}));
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
    EXPECT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos);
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
