// Tfrmsenharoot: rights, the service login and the remote approval against
// the in-memory FTP server; the test ticks the 2 s poll and moves the clock.
#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "core/SecretStore.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/AprovacaoRemota.h"
#include "pos/usenharoot.h"
#include "tests/support/FakeFtpServer.h"
#include "tests/pos/AlertTexts.h"
#include "tests/support/SaleFixture.h"
#include "tests/support/Fotografia.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qvtest::alertas;

constexpr int kGerente = 7; // "GERENTE", password "g1", right 2100

// The request is named after the digits of the company's CNPJ, so 12.345.678/0001-99 set in SetUp
// gives 12345678000199, and the answer has the same name behind "resp_".
const std::string kRequisicao = "12345678000199.xml";
const std::string kResposta = "resp_12345678000199.xml";

class RemoteApproval : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!HasDm())
            return;
        banco().Exec("update sistema set cnpj='12.345.678/0001-99'");
        banco().Exec("insert into usuarios (codigo,nome,usuario,senha) values(?,?,?,?)",
                     {kGerente, "GERENTE", "GERENTE", HashSenha("g1")});
        banco().Exec("insert into acesso (codigo_usuario,codigo_acesso) values(?,2100)", {kGerente});
        // Points the form at the in-memory server, whose port is known by now because the server
        // is a member built before SetUp runs.
        setPath("APROVACAO_FTP_Host", "127.0.0.1");
        setPath("APROVACAO_FTP_Porta", ftp_.port());
        setPath("APROVACAO_FTP_Usuario", "aprova");
        // The setting holds the protected form of the password while the server expects the clear
        // one, so a login succeeds only if the form unprotects it.
        setPath("APROVACAO_FTP_Senha", SecretStore::protect("ftp-s3nha"));
    }
    // The request as uploaded, decoded; its nonce through `nonce`.
    QString requisicao(QString* nonce = nullptr)
    {
        const auto bytes = ftp_.file(kRequisicao);
        // With no request on the server the result is empty and the caller's nonce is left
        // untouched.
        if (!bytes)
            return {};
        const QString texto = QString::fromLatin1(QByteArray::fromBase64(QByteArray::fromStdString(*bytes)));
        // The nonce is lowercase hex in the request's root element; without a match it becomes
        // empty.
        if (nonce)
            *nonce = QRegularExpression("nonce=\"([0-9a-f]+)\"").match(texto).captured(1);
        return texto;
    }
    void responde(const QString& resposta, const QString& nonce)
    {
        const QString xml = "<?xml version=\"1.0\"?><aprovacao><resposta>" + resposta + "</resposta><nonce>" + nonce
                            + "</nonce></aprovacao>";
        // Answers travel as base64 just like requests, and a new answer takes the place of one
        // already under that name.
        ftp_.putFile(kResposta, xml.toUtf8().toBase64().toStdString());
    }
    // Sends the request with a justification; the notices are recorded.
    void envia(Tfrmsenharoot& form, DialogResponderScope&, const QString& justificativa = "Balanço do mês")
    {
        form.operacao = "Exportar produtos";
        form.edtjustificativa->setText(justificativa);
        QTest::mouseClick(form.btnenviareq, Qt::LeftButton);
    }

    qvtest::FakeFtpServer ftp_{"aprova", "ftp-s3nha"};
    const QDateTime inicio_{QDate(2026, 5, 4), QTime(10, 0)};
};

TEST_P(RemoteApproval, TheRequestAndAConfirmedAnswer)
{
    ClockOverride clock(inicio_);
    responde("CONFIRMADO", "antigo"); // left from an earlier request
    Tfrmsenharoot form;
    DialogResponderScope dialogs;
    form.operacao = "Exportar <produtos>";
    form.edtjustificativa->setText("Conferir & <ajustar> \"já\"");
    // Calls the handler directly, after filling in the operation and justification it sends.
    form.btnenviareqClick();
    EXPECT_EQ(alertas(dialogs), QStringList{"Clique em cancelar nesse aviso e Aguarde!"});
    EXPECT_FALSE(ftp_.file(kResposta)) << "an old answer is deleted before sending";
    ASSERT_TRUE(form.Aguardando());
    QString nonce;
    const QString enviada = requisicao(&nonce);
    // Angle brackets and ampersands are escaped in both texts, while double quotes stay as they
    // are, being legal in element text. The lines end in CR LF.
    EXPECT_EQ(enviada, "<requisicao nonce=\"" + nonce
                           + "\">\r\n<operacao>Exportar &lt;produtos&gt;</operacao>\r\n"
                             "<justificativa>Conferir &amp; &lt;ajustar&gt; \"j\u00e1\"</justificativa>\r\n"
                             "</requisicao>\r\n");
    // 32 hex digits are 128 bits, which ties an answer to this one request.
    EXPECT_EQ(nonce.size(), 32);

    // A confirmation with another nonce must not authorise anything, or an answer to an earlier
    // request could approve this one.
    responde("CONFIRMADO", "outro"); // not ours: ignored, the wait goes on
    form.timerRespostaTimer();
    EXPECT_TRUE(form.Aguardando());
    EXPECT_FALSE(form.autorizacaoroot);

    responde("CONFIRMADO", nonce);
    form.timerRespostaTimer();
    EXPECT_FALSE(form.Aguardando());
    EXPECT_TRUE(form.autorizacaoroot);
    EXPECT_EQ(alertas(dialogs).last(), QString::fromUtf8("Requisição CONFIRMADA!"));
    EXPECT_FALSE(ftp_.file(kResposta)) << "the answer is deleted when read";
    // The real timer would fire every 2 seconds; the test calls its handler itself so that it does
    // not have to wait.
    EXPECT_EQ(form.timerResposta->interval(), 2000);
}

TEST_P(RemoteApproval, RefusedTimedOutAndGivenUp)
{
    Tfrmsenharoot negado;
    {
        ClockOverride clock(inicio_);
        DialogResponderScope dialogs;
        envia(negado, dialogs);
        QString nonce;
        requisicao(&nonce);
        responde("NEGADO", nonce);
        negado.timerRespostaTimer();
        EXPECT_FALSE(negado.autorizacaoroot);
        EXPECT_EQ(alertas(dialogs).last(), QString::fromUtf8("Requisição NEGADA!"));
    }
    {
        Tfrmsenharoot form;
        DialogResponderScope dialogs;
        // The clock is set by hand here because this block has to move it forward between two
        // polls; Clock::reset below gives the real time back.
        Clock::set(inicio_);
        envia(form, dialogs);
        QString nonce;
        requisicao(&nonce);
        responde("TALVEZ", nonce); // another word keeps the wait going
        // The limit is exclusive: at 120 seconds the form still waits, and at 121 the next poll
        // gives up.
        Clock::set(inicio_.addSecs(120));
        form.timerRespostaTimer();
        EXPECT_TRUE(form.Aguardando());
        Clock::set(inicio_.addSecs(121));
        form.timerRespostaTimer();
        Clock::reset();
        EXPECT_FALSE(form.Aguardando());
        EXPECT_FALSE(form.autorizacaoroot);
        EXPECT_EQ(alertas(dialogs).last(), "Tempo limite atingido! Nenhuma resposta recebida.");
    }
    {
        ClockOverride clock(inicio_);
        Tfrmsenharoot form;
        DialogResponderScope dialogs;
        envia(form, dialogs);
        ASSERT_TRUE(ftp_.file(kRequisicao));
        // Giving up ends the wait and deletes the uploaded request, so nobody can approve it
        // later. The poll that follows must find nothing to do.
        QTest::mouseClick(form.btnparaedesistir, Qt::LeftButton);
        form.timerRespostaTimer();
        EXPECT_FALSE(form.Aguardando());
        EXPECT_FALSE(form.autorizacaoroot);
        EXPECT_FALSE(ftp_.file(kRequisicao)) << "the remote request is withdrawn";
    }
}

TEST_P(RemoteApproval, WhatStopsARequest)
{
    Tfrmsenharoot form;
    {
        DialogResponderScope dialogs;
        // Spaces alone count as no justification, and the check comes before any FTP command is
        // sent.
        envia(form, dialogs, "   ");
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Necessário escrever uma justificativa!")});
        EXPECT_TRUE(ftp_.commands().empty());
        EXPECT_FALSE(form.Aguardando());
    }
    {
        ftp_.refuseUploads(true);
        DialogResponderScope dialogs;
        // The same form can be used again because the refused attempt never started a wait.
        envia(form, dialogs);
        EXPECT_EQ(alertas(dialogs),
                  (QStringList{QString::fromUtf8("Não foi possível conectar ao servidor/site! Upload Falhou"),
                               "Clique em cancelar nesse aviso e Aguarde!"}));
        EXPECT_TRUE(form.Aguardando()) << "the wait still runs";
        // The failed upload left the real timer running, so it is stopped before the next block
        // shows its own dialogs.
        form.timerResposta->stop();
    }
    {
        // An empty host means remote approval is not configured, so the form warns and does not
        // begin to wait.
        setPath("APROVACAO_FTP_Host", QVariant());
        Tfrmsenharoot semHost;
        DialogResponderScope dialogs;
        envia(semHost, dialogs);
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Aprovação remota não configurada !")});
        EXPECT_FALSE(semHost.Aguardando());
    }
}

TEST_P(RemoteApproval, WhoAuthorisesAtTheKeyboard)
{
    // The service login is valid only when configured: its user name is compared without regard to
    // case and its password against a stored hash. The rows without it also prove that no user
    // name opens the form by itself.
    struct Caso {
        const char* nome;
        QString usuario, senha;
        bool servicoConfigurado;
        bool autorizado;
    } casos[] = {
        {"a user holding 2100", "GERENTE", "g1", false, true},
        {"a wrong password", "GERENTE", "x", false, false},
        {"the old built-in service login", "qlix", "trel@8642", false, false},
        {"the old login with a service login configured", "QLIX", "trel@8642", true, false},
        {"the configured service login, any case", "SUPORTE", "Sup-9", true, true},
    };
    for (const Caso& c : casos) {
        // Both settings are written on every row, as null when unused, so that a configured row
        // does not affect the ones after it.
        setPath("SERVICO_Usuario", c.servicoConfigurado ? QVariant("suporte") : QVariant());
        setPath("SERVICO_Senha_Hash", c.servicoConfigurado ? QVariant(HashSenha("Sup-9")) : QVariant());
        bool autorizado = false;
        // Capturing the row by reference is fine because the scope ends with this pass of the
        // loop.
        DialogResponderScope dialogs([&c](DialogRequest& r) {
            auto* form = qobject_cast<Tfrmsenharoot*>(r.dialog.data());
            if (!form)
                return;
            form->edtuser->setText(c.usuario);
            form->edtsenha->setText(c.senha);
            QTest::keyClick(form->edtsenha, Qt::Key_Return);
        });
        TLogin login;
        // The outcome is read from the login, where an authorisation sets the secondary user's
        // flag.
        AutorizarOperacao(2100, false, login, true, "Exportar produtos");
        autorizado = login.Usuario_secundario_logado;
        EXPECT_EQ(autorizado, c.autorizado) << c.nome;
        // Only the form itself appears, so a wrong password is refused without a message box.
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmsenharoot"}) << c.nome;
    }
}

// QV_SCREENSHOTS=<folder>: the form waiting for an answer.
TEST_P(RemoteApproval, Screenshot)
{
    const QByteArray pasta = qgetenv("QV_SCREENSHOTS");
    // Skipped unless a folder is given, and on PostgreSQL, so one run writes the picture once.
    if (pasta.isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the picture";
    ClockOverride clock(inicio_);
    Tfrmsenharoot form;
    DialogResponderScope dialogs;
    form.edtuser->setText("GERENTE");
    envia(form, dialogs, QString::fromUtf8("Conferência do estoque de fim de mês"));
    ASSERT_TRUE(form.Aguardando());
    qvtest::Fotografar(form, "senharoot_aguardando.png");
    // Stops the poll started by the request, since this test never answers it.
    form.timerResposta->stop();
}

QV_INSTANTIATE_BOTH_ENGINES(RemoteApproval);

} // namespace
