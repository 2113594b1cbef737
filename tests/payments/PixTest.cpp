// PIX charges and refunds through the sale recording's entry points: the
// provider from the settings, pointed at a fake provider on HTTPS at
// 127.0.0.1, Tfrmpix driven tick by tick, the `pix` row and the QR routes.
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "payments/InstalarPagamentos.h"
#include "payments/pixapi/ProvedorPixApi.h"
#include "payments/upix.h"
#include "platform/pinpad/PinPad.h"
#include "platform/pix/PixProvider.h"
#include "platform/report/Barcodes.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/FakePsp.h"
#include "tests/support/PdfTools.h"
#include "tests/support/RecordingPinPad.h"
#include "tests/support/ScriptedTefClient.h"
#include "tests/support/StandInPinPad.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/Fotografia.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shop with Banco do Brasil as the current provider, pointed at a fake
// provider; the card client, the pin pad and the receipt printer recorded.
class Pix : public qvtest::PaymentEngines {
protected:
    // The settings are written before ConfigurarPix, and the recording objects are in place before
    // the first charge. The base class comes first because it opens the databases and creates the
    // fiscal data module used here.
    void SetUp() override
    {
        PaymentEngines::SetUp();
        // The base class leaves dbs_ empty when the shop could not be set up; nothing below can
        // work then, and TearDown makes the same test.
        if (!dbs_)
            return;
        const auto& certs = qvtest::TlsTestCertificates::shared();
        const QString pasta = ProgramFolder::path();
        qvtest::writeFile((pasta + "/ca.pem").toStdString(), certs.caPem);
        qvtest::writeFile((pasta + "/cliente.pfx").toStdString(), certs.clientPfx);
        setPath("pix_psp_atual", 1);
        setPath("Pix_PSPBB_URL", QString::fromStdString(psp_.base()));
        setPath("Pix_PSPBB_URLToken", QString::fromStdString(psp_.tokenUrl()));
        setPath("Pix_PSPBB_Chave", "loja@exemplo.com.br");
        setPath("pix_PSPBB_ClienteID", QString::fromStdString(psp_.clientId));
        // The client secret and the PFX password are stored in protected form, as the settings
        // hold them, while the address and the client id are plain.
        setPath("pix_PSPBB_ClientSecret", SecretStore::protect(QString::fromStdString(psp_.clientSecret)));
        setPath("pix_PSPBB_arq_PFX", pasta + "/cliente.pfx");
        setPath("pix_PSPBB_Senha", SecretStore::protect(QString::fromStdString(certs.clientPfxPassword)));
        setPath("pix_psp_ca", pasta + "/ca.pem");
        setPath("pix_timeout_cobranca", 3600);
        setPath("pix_QRCode", 0);
        setPath("pix_nomerecebedor", "PADARIA");
        setPath("pix_cidade", "PORTO ALEGRE");
        // The documents are stored with punctuation; DebtorByTheClientsDocument expects only their
        // digits in the charge. Client 20 has a CPF and client 21 a CNPJ.
        dm().dbdados.Exec("insert into cliente (codigo,nome,cnpj) values (20,'ANA',?),(21,'LOJA X',?)",
                          {QStringLiteral("123.456.789-09"), QStringLiteral("11.222.333/0001-81")});
        auto tef = std::make_unique<qvtest::ScriptedTefClient>();
        tef->inicializado = false;
        // The pointer is taken before the move. The fiscal data module owns the object from then
        // on, so tef_ and pinpad_ are only for looking at it and are valid until it is replaced.
        tef_ = tef.get();
        dmfiscal().DefinirClienteTEF(std::move(tef));
        auto pinpad = std::make_unique<qvtest::RecordingPinPad>();
        pinpad_ = pinpad.get();
        dmfiscal().DefinirPinPad(std::move(pinpad));
        // A small picture made in memory, so the logo for the pin pad does not depend on an image
        // file.
        dmfiscal().LogoCabecalho = [] {
            QImage logo(8, 8, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            return logo;
        };
        // Called after the provider's settings are written. A test that changes the address or the
        // credentials calls it again before it charges.
        dmfiscal().ConfigurarPix(1);
        // The form's wait is a replaceable function shared by all forms. An empty one keeps the
        // tests from really waiting, and the old one is kept for TearDown.
        esperaAnterior_ = Tfrmpix::Espera();
        Tfrmpix::Espera() = [](int) {};
        impressao_ = servicosImpressao();
        // The replacement refers to this fixture, so it must not stay installed after the test;
        // the services saved just above are put back in TearDown.
        servicosImpressao().ImprimirLinhas = [this](const QStringList& l, const QString&, const QString&) {
            impressos_ << l;
        };
        InstalarPagamentos();
    }
    void TearDown() override
    {
        // Restores the shared wait and the printing services only if SetUp got far enough to save
        // them; otherwise the empty saved copies would overwrite the real ones.
        if (dbs_) {
            Tfrmpix::Espera() = esperaAnterior_;
            servicosImpressao() = impressao_;
        }
        PaymentEngines::TearDown();
    }

    // Answers the dialogs: the PIX form runs `acao` (by default its polling
    // until it stops, at most 60 polls); alerts are recorded and confirmed
    // when listed in `confirmar_`.
    DialogResponder respostas()
    {
        // Alerts raised while the PIX form is being driven come back through this same function
        // and take the second branch. An alert that is not in `confirmar_` gets Escape, which
        // counts as a refusal.
        return [this](DialogRequest& r) {
            if (auto* pix = qobject_cast<Tfrmpix*>(r.dialog.data())) {
                pix->FormActivate();
                formAberto_ = true;
                if (acao_)
                    acao_(*pix);
                else
                    sondar(*pix, 60);
                // Read after the action and while the form still exists, so that a test can check
                // the form's last state once the charge has returned.
                mensagemFinal_ = pix->pnmensagem->text();
                retentar_ = pix->bttentar->isVisible();
                ficouAberto_ = pix->isVisible();
            } else if (r.dialog) {
                avisos_ << r.texts.value(0);
                QTest::keyClick(r.dialog, confirmar_.contains(r.texts.value(0)) ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
    }
    // Polls while the charge's timer runs (at most `vezes` polls).
    static int sondar(Tfrmpix& pix, int vezes)
    {
        // The tick is called directly, so no test depends on real time. The result counts the
        // calls made, including the one that stopped the timer or closed the form, and `vezes`
        // keeps a form that never stops from hanging the test.
        int n = 0;
        for (; n < vezes && pix.isVisible() && pix.Timer1->isActive(); ++n)
            pix.Timer1Timer();
        return n;
    }

    // Runs a whole charge and returns only when the form is done. The responder is in force just
    // for this call, which is why the lambdas in `acao_` may refer to local variables of the test.
    TPIX_Req cobrar(double valor, int cliente = 1)
    {
        TPIX_Req entrada;
        entrada.Forma_Pagamento = "PIX";
        entrada.Requisicao_valor = valor;
        entrada.cod_cliente = cliente;
        DialogResponderScope scope(respostas());
        return paymentServices().ChargePix(entrada);
    }
    // The payment to refund is the fake's own end-to-end id, so no charge is needed first.
    bool estornar(double valor)
    {
        DialogResponderScope scope(respostas());
        return paymentServices().CancelPix(QString::fromStdString(psp_.e2e), valor);
    }
    nlohmann::json ultimaCobranca()
    {
        const auto corpos = psp_.corpos("POST /v2/cob");
        // A null value when the fake has received no charge, since back() on an empty list is
        // undefined.
        return corpos.empty() ? nlohmann::json() : nlohmann::json::parse(corpos.back());
    }
    // A count gives one row even for an empty table, so front() is valid.
    int linhasPix() { return dm().dbdados.Select("select count(*) from pix").rows.front().value(0).toInt(); }

    qvtest::FakePsp psp_;
    qvtest::ScriptedTefClient* tef_ = nullptr;
    // Null in the tests that install another pin pad, because the recorded one is destroyed when
    // it is replaced.
    qvtest::RecordingPinPad* pinpad_ = nullptr;
    std::function<void(int)> esperaAnterior_;
    ServicosImpressao impressao_;
    QList<QStringList> impressos_;
    // Stays set from one charge to the next within a test; assigning an empty function brings back
    // the default polling.
    std::function<void(Tfrmpix&)> acao_;
    QStringList avisos_;
    QStringList confirmar_;
    QString mensagemFinal_;
    bool retentar_ = false;
    bool ficouAberto_ = false;
    // Only ever set to true by the responder, so a test with several charges clears it before each
    // one.
    bool formAberto_ = false;
};

TEST_P(Pix, ActiveThenConcludedIsApprovedAndLogged)
{
    // The fake answers successive queries with these states: the first poll sees ATIVA and the
    // second CONCLUIDA, hence the two queries counted in QTDEConsultas.
    psp_.estados = {"ATIVA", "CONCLUIDA"};
    const TPIX_Req r = cobrar(25);

    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
    EXPECT_EQ(r.Retorno_PIX.TxID.toStdString(), psp_.ultimoTxid());
    EXPECT_EQ(r.Retorno_PIX.E2E.toStdString(), psp_.e2e);
    EXPECT_EQ(r.Retorno_PIX.QTDEConsultas, 2);
    EXPECT_EQ(mensagemFinal_, "PAGAMENTO FINALIZADO");
    EXPECT_EQ(avisos_, QStringList{"Pagamento Realizado"});
    const auto cob = ultimaCobranca();
    EXPECT_EQ(cob["valor"]["original"], "25.00");
    EXPECT_EQ(cob["chave"], "loja@exemplo.com.br");
    EXPECT_EQ(cob["calendario"]["expiracao"], 3600);
    EXPECT_FALSE(cob.contains("devedor"));
    const RowSet rs = dm().dbdados.Select("select NSU,valor,operacao from pix");
    // One row for the approved payment, with the charge's txid in NSU. Charges that fail or expire
    // leave no row, as other tests check through linhasPix().
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows.front().value(0).toString().toStdString(), psp_.ultimoTxid());
    EXPECT_DOUBLE_EQ(rs.rows.front().value(1).toDouble(), 25);
    EXPECT_EQ(rs.rows.front().value(2).toInt(), 3);
    // Every call went with the client certificate and the bearer token.
    for (const auto& req : psp_.requests()) {
        EXPECT_NE(req.clientSubject.find("EMPRESA TESTE"), std::string::npos) << req.target;
        // The token request is left out because it is the one that obtains the token. The search
        // from position 0 tests whether the header begins with "Bearer tok-".
        if (req.target != "/oauth/token") {
            EXPECT_EQ(req.header("Authorization").rfind("Bearer tok-", 0), 0u) << req.target;
        }
    }
}

TEST_P(Pix, DebtorByTheClientsDocument)
{
    // Null in `nome` means that no debtor may be sent, which holds for client 0 and client 1. The
    // others must send the document in the field of its kind, cpf or cnpj.
    const struct {
        int cliente;
        const char* cpf;
        const char* cnpj;
        const char* nome;
    } casos[] = {{0, nullptr, nullptr, nullptr},
                 {1, nullptr, nullptr, nullptr},
                 {20, "12345678909", nullptr, "ANA"},
                 {21, nullptr, "11222333000181", "LOJA X"}};
    psp_.estados = {"CONCLUIDA"};
    for (const auto& c : casos) {
        cobrar(10, c.cliente);
        const auto cob = ultimaCobranca();
        if (!c.nome) {
            EXPECT_FALSE(cob.contains("devedor")) << c.cliente;
            continue;
        }
        // A missing field reads as an empty text, so one comparison checks both that the right
        // document is there and that the other one is absent.
        EXPECT_EQ(cob["devedor"].value("cpf", ""), c.cpf ? c.cpf : "") << c.cliente;
        EXPECT_EQ(cob["devedor"].value("cnpj", ""), c.cnpj ? c.cnpj : "") << c.cliente;
        EXPECT_EQ(cob["devedor"]["nome"], c.nome);
    }
}

TEST_P(Pix, ExpiryEndsTheChargeNotApproved)
{
    // Changed after SetUp and without a new ConfigurarPix: the time limit is taken up by the next
    // charge.
    setPath("pix_timeout_cobranca", 3);
    acao_ = [](Tfrmpix& pix) {
        // Only the expiry timer is advanced, not the polling, so the payment state plays no part.
        // Ten ticks are more than the limit of 3 needs; the loop ends once the form has closed
        // itself.
        for (int i = 0; i < 10 && pix.isVisible(); ++i)
            pix.TimerTimer();
    };
    const TPIX_Req r = cobrar(25);
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "");
    EXPECT_EQ(avisos_, QStringList{QString::fromUtf8("COBRANÇA EXPIRADA!, Reinicie o pagamento!")});
    EXPECT_FALSE(ficouAberto_);
    EXPECT_EQ(linhasPix(), 0);
}

TEST_P(Pix, PollingStopsAfter36AndOffersARetry)
{
    int polls = 0;
    bool depoisDaRetentativa = false;
    acao_ = [&](Tfrmpix& pix) {
        // The cap of 100 lies well above the form's own limit, so it is the form that stops. The
        // expected 37 includes the call that finds the limit passed and stops Timer1.
        polls = sondar(pix, 100);
        EXPECT_FALSE(pix.Timer1->isActive());
        EXPECT_TRUE(pix.Timer->isActive()); // the expiry count goes on
        EXPECT_EQ(pix.pnmensagem->text(), "TEMPO EXCEDIDO: QUANDO PAGAMENTO EFETUADO, CLIQUE EM TENTAR NOVAMENTE");
        EXPECT_TRUE(pix.bttentar->isVisible());
        // A retry makes one more poll, which now finds the payment.
        psp_.estados = {"CONCLUIDA"};
        // Return on the form presses the retry. It starts the polling again without closing the
        // form, and the single poll that follows finds the payment.
        QTest::keyClick(&pix, Qt::Key_Return);
        EXPECT_EQ(pix.pnmensagem->text(), "CONSULTANDO...");
        depoisDaRetentativa = sondar(pix, 5) == 1;
    };
    const TPIX_Req r = cobrar(25);
    EXPECT_EQ(polls, 37);
    EXPECT_TRUE(depoisDaRetentativa);
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
}

TEST_P(Pix, FailedQueryStopsThePollingWithTheProblem)
{
    // The failure comes first and uses up one query; the retry then polls through ATIVA to
    // CONCLUIDA and the charge is approved in the same form.
    psp_.estados = {"ATIVA", "CONCLUIDA"};
    psp_.falhar("GET /v2/cob", 503, "Servico indisponivel", "Tente novamente em instantes");
    acao_ = [&](Tfrmpix& pix) {
        sondar(pix, 5);
        EXPECT_EQ(pix.pnmensagem->text(), "ERRO AO CONSULTAR");
        EXPECT_TRUE(pix.bttentar->isVisible());
        // Unlike reaching the poll limit, a failed query also stops the expiry count and sets it
        // to zero.
        EXPECT_FALSE(pix.Timer->isActive());
        EXPECT_EQ(pix.tempo, 0);
        pix.bttentarClick();
        sondar(pix, 5);
    };
    const TPIX_Req r = cobrar(25);
    ASSERT_FALSE(avisos_.isEmpty());
    // Only the first alert is compared, because the approval after the retry adds another. It has
    // the provider's title and detail on lines of their own.
    EXPECT_EQ(avisos_.front(), QString::fromUtf8("Erro ao consultar cobrança\r\nServico indisponivel\r\n"
                                                 "Tente novamente em instantes"));
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
}

TEST_P(Pix, EscapeOnAnActiveCharge)
{
    const QString pergunta = QString::fromUtf8("Deseja realmente Cancelar a Cobrança?");
    // Each row gives the provider's states, the answer to the question and whether the revision
    // fails, then the expected status, alerts in order, form state and status at the provider.
    // Where the charge turns out to be paid, the question is not asked at all.
    const struct {
        const char* nome;
        std::vector<std::string> estados;
        bool confirmar;
        bool revisaoFalha;
        const char* status;
        QStringList avisos;
        bool aberto;
        const char* statusNoPsp;
    } casos[] = {
        {"paid meanwhile",
         {"ATIVA", "CONCLUIDA"},
         true,
         false,
         "APPROVED",
         {"Pagamento Realizado", QString::fromUtf8("Cobrança já foi PAGA. Impossível cancelar")},
         false,
         "CONCLUIDA"},
        {"cancelled",
         {"ATIVA"},
         true,
         false,
         "",
         {pergunta, QString::fromUtf8("Cobrança cancelada com sucesso")},
         false,
         "REMOVIDA_PELO_USUARIO_RECEBEDOR"},
        {"revision refused", {"ATIVA"}, true, true, "", {pergunta, "Falha ao Cancelar"}, true, "ATIVA"},
        {"declined", {"ATIVA"}, false, false, "", {pergunta}, true, "ATIVA"},
    };
    for (const auto& c : casos) {
        psp_.estados = c.estados;
        // Makes the fake refuse the revision of this row only; the row after it declines the
        // question and sends none.
        if (c.revisaoFalha)
            psp_.falhar("PATCH /v2/cob", 400, "Revisao invalida", "Status nao permitido");
        confirmar_ = c.confirmar ? QStringList{pergunta} : QStringList{};
        avisos_.clear();
        bool poll = false;
        acao_ = [&](Tfrmpix& pix) {
            // One poll first, so that Escape meets a charge already known to be active. In the
            // first row this poll takes ATIVA, and the check made by Escape then gets CONCLUIDA.
            pix.Timer1Timer();
            QTest::keyClick(&pix, Qt::Key_Escape);
            // Read while the form still exists; it tells whether the polling went on after Escape
            // was handled.
            poll = pix.Timer1->isActive();
        };
        const TPIX_Req r = cobrar(25);
        EXPECT_EQ(r.Retorno_PIX.statusTransaction, c.status) << c.nome;
        EXPECT_EQ(avisos_, c.avisos) << c.nome;
        EXPECT_EQ(ficouAberto_, c.aberto) << c.nome;
        EXPECT_EQ(poll, c.aberto) << c.nome; // a charge that stays is polled again
        EXPECT_EQ(psp_.statusCobranca(), c.statusNoPsp) << c.nome;
    }
    const auto revisoes = psp_.corpos("PATCH /v2/cob");
    ASSERT_FALSE(revisoes.empty());
    // The cancellation changes only the status; no other field is sent with the revision.
    EXPECT_EQ(revisoes.front(), R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
}

TEST_P(Pix, RefundOfTheCallersAmount)
{
    // In the first row the refund is still in process when requested and needs the form's timer to
    // reach DEVOLVIDO. The other two end without an alert, with the reason in the form's message.
    const struct {
        const char* nome;
        std::vector<std::string> estados;
        bool recusar;
        bool resultado;
        QStringList avisos;
    } casos[] = {
        {"in process, then returned",
         {"EM_PROCESSAMENTO", "DEVOLVIDO"},
         false,
         true,
         {"Pagamento Estornado com Sucesso"}},
        {"not done", {"NAO_REALIZADO"}, false, false, {}},
        {"refused by the provider", {"DEVOLVIDO"}, true, false, {}},
    };
    for (const auto& c : casos) {
        psp_.estadosDevolucao = c.estados;
        if (c.recusar)
            psp_.falhar("PUT /v2/pix", 400, "Devolucao negada", "Saldo insuficiente");
        avisos_.clear();
        QString mensagem;
        acao_ = [&](Tfrmpix& pix) {
            // The refund has its own timer, Timercancelar, which stops once the result is known.
            // The limit of ten keeps a refund that never ends from hanging the test.
            for (int i = 0; i < 10 && pix.isVisible() && pix.Timercancelar->isActive(); ++i)
                pix.TimercancelarTimer();
            // Taken before Escape, which dismisses a form left open by a refund that was not done
            // or was refused.
            mensagem = pix.pnmensagem->text();
            QTest::keyClick(&pix, Qt::Key_Escape);
        };
        EXPECT_EQ(estornar(25), c.resultado) << c.nome;
        EXPECT_EQ(avisos_, c.avisos) << c.nome;
        // Compared as std::string, since == on two plain character pointers would compare
        // addresses.
        if (std::string(c.nome) == "not done") {
            EXPECT_EQ(mensagem, QString::fromUtf8("DEVOLUÇÃO NÃO REALIZADA"));
        }
        if (c.recusar) {
            EXPECT_TRUE(mensagem.contains("Devolucao negada: Saldo insuficiente")) << mensagem.toStdString();
        }
    }
    const auto pedidos = psp_.corpos("PUT /v2/pix/" + psp_.e2e + "/devolucao/" + psp_.e2e);
    // One request for each row: the refused one reached the fake too, and no refund was sent twice
    // while its state was being polled.
    ASSERT_EQ(pedidos.size(), 3u);
    const auto corpo = nlohmann::json::parse(pedidos.front());
    EXPECT_EQ(corpo["valor"], "25.00");
    EXPECT_EQ(corpo["natureza"], "ORIGINAL");
    EXPECT_EQ(corpo["descricao"], "Estorno de Venda");
}

TEST_P(Pix, QRCodeRoutes)
{
    // No copy-and-paste text: the QR of the charge's location, on the form.
    psp_.comCopiaECola = false;
    // Holds for all three charges of this test; each of them finds its payment at the first query.
    psp_.estados = {"CONCLUIDA"};
    QImage naTela;
    acao_ = [&](Tfrmpix& pix) {
        // Copied before the polling, which closes the form once the payment is found.
        naTela = pix.imagemQRCode;
        sondar(pix, 5);
    };
    TPIX_Req r = cobrar(25);
    EXPECT_TRUE(r.Retorno_PIX.QRCode.startsWith("000201010212")) << r.Retorno_PIX.QRCode.toStdString();
    EXPECT_TRUE(r.Retorno_PIX.QRCode.contains("127.0.0.1/qr/v2/" + QString::fromStdString(psp_.ultimoTxid())));
    EXPECT_FALSE(naTela.isNull());

    // The receipt printer: the markup, and the polling goes on.
    setPath("pix_QRCode", 2);
    psp_.comCopiaECola = true;
    // The default polling again; the lambda above was only there to pick up the picture.
    acao_ = {};
    r = cobrar(25);
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
    // Exactly one print after two charges, so the first one, shown on the form, printed nothing.
    // Joining the lines keeps the check free of where the markup is split.
    ASSERT_EQ(impressos_.size(), 1);
    EXPECT_TRUE(impressos_.front().join("").contains("</ce><qrcode_largura>8</qrcode_largura><qrcode>"
                                                     + r.Retorno_PIX.QRCode + "</qrcode></lf>"));

    // The pin pad: taken from the card client, the QR sent, the logo back.
    setPath("pix_QRCode", 1);
    // Pretends that the card client is holding the pin pad. The form has to release it first,
    // which the check after the charge sees as inicializado turned back to false.
    tef_->inicializado = true;
    r = cobrar(25);
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
    EXPECT_FALSE(tef_->inicializado);
    EXPECT_TRUE(pinpad_->comandos.contains("LoadMedia qrcode PNG"));
    // The logo is sent in the background, so the recorded commands may be read only after this
    // wait; otherwise the last one could still belong to the QR code.
    dmfiscal().AguardarPinPad(); // the logo goes back without the form waiting
    ASSERT_FALSE(pinpad_->comandos.isEmpty());
    EXPECT_TRUE(pinpad_->comandos.last().startsWith("DSI L")) << pinpad_->comandos.last().toStdString();
}

TEST_P(Pix, ProviderFailuresAtCreationShowTheProblemAndNothingElse)
{
    // Each row breaks one setting and names a part of the alert that must tell the user which one.
    // The last row selects a provider that the program knows but cannot use.
    const struct {
        const char* nome;
        std::function<void()> preparar;
        const char* trecho;
    } casos[] = {
        {"wrong PFX password", [this] { setPath("pix_PSPBB_Senha", SecretStore::protect("errada")); },
         "certificado PFX"},
        {"wrong client secret", [this] { setPath("pix_PSPBB_ClientSecret", SecretStore::protect("outro'segredo")); },
         "Credenciais do cliente invalidas"},
        {"no address", [this] { setPath("Pix_PSPBB_URL", QVariant()); }, "endereço da API"},
        {"provider of another protocol", [this] { setPath("pix_psp_atual", 0); }, "não está disponível"},
    };
    const auto& certs = qvtest::TlsTestCertificates::shared();
    for (const auto& c : casos) {
        // All the settings that a row may have broken are put back first, so each case fails for
        // its own reason alone.
        setPath("pix_psp_atual", 1);
        setPath("Pix_PSPBB_URL", QString::fromStdString(psp_.base()));
        setPath("pix_PSPBB_ClientSecret", SecretStore::protect(QString::fromStdString(psp_.clientSecret)));
        setPath("pix_PSPBB_Senha", SecretStore::protect(QString::fromStdString(certs.clientPfxPassword)));
        c.preparar();
        // Takes the provider number from the settings, not a fixed 1, because the last row changes
        // that number.
        dmfiscal().ConfigurarPix(PathSettings(dm().dblocal).get(PathField::pix_psp_atual));
        avisos_.clear();
        formAberto_ = false;
        const TPIX_Req r = cobrar(25);
        EXPECT_EQ(r.Retorno_PIX.statusTransaction, "") << c.nome;
        // The charge is created before the form is shown, so a failure at this point gives one
        // alert and no form.
        EXPECT_FALSE(formAberto_) << c.nome;
        ASSERT_EQ(avisos_.size(), 1) << c.nome;
        EXPECT_TRUE(avisos_.front().contains(QString::fromUtf8(c.trecho))) << avisos_.front().toStdString();
        // The wrong password and the wrong secret of the rows above are among the texts that must
        // not appear in the alert.
        for (const char* segredo : {"errada", "outro'segredo", "segredo'pix", "1234"})
            EXPECT_FALSE(avisos_.front().contains(segredo)) << c.nome;
    }
    EXPECT_EQ(linhasPix(), 0);
}

// The program's pin pad on a stand-in ABECS pin pad (display 240 x 320): the
// charge's QR code is on its display while the charge waits, at a whole
// number of pixels per module, and the logo comes back when it is paid or
// cancelled without being loaded again.
TEST_P(Pix, ThePinPadShowsTheQrCodeWhileTheChargeWaits)
{
    qvtest::StandInPinPad standIn;
    setPath("PINPAD_Porta", standIn.porta());
    setPath("pix_QRCode", 1);
    dmfiscal().DefinirPinPad(qvpinpad::CriarPinPadAbecs());
    // Replacing the pin pad destroyed the recorded one, so the pointer to it must not be used any
    // more.
    pinpad_ = nullptr;
    dmfiscal().Ativar_Desativar_pinpad(); // as the start-up does
    // The pin pad is opened and the logo loaded in the background; the checks below need both to
    // be finished.
    dmfiscal().AguardarPinPad();
    ASSERT_TRUE(dmfiscal().QvAbecsPinPad1().IsEnabled());
    ASSERT_EQ(standIn.midias.size(), 1);
    // The logo is the only picture loaded so far, so the first key is its name on the device. It
    // is kept to recognise the logo when it is displayed again.
    const QByteArray logo = standIn.midias.firstKey();
    EXPECT_EQ(standIn.exibida, logo);

    const QString pergunta = QString::fromUtf8("Deseja realmente Cancelar a Cobrança?");
    const struct {
        const char* nome;
        std::vector<std::string> estados;
        bool cancelar;
        const char* status;
    } casos[] = {{"paid", {"ATIVA", "CONCLUIDA"}, false, "APPROVED"}, {"cancelled", {"ATIVA"}, true, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        psp_.estados = c.estados;
        confirmar_ = {pergunta};
        // Removes what the start-up or the previous case left, so that the counts below belong to
        // this charge alone.
        standIn.exibicoes.clear();
        standIn.comandos.clear();
        QByteArray duranteACobranca;
        acao_ = [&](Tfrmpix& pix) {
            // Taken before any poll, while the charge is still waiting. Names on the device are
            // padded to eight characters, hence the two blanks after QRCODE.
            duranteACobranca = standIn.exibida;
            if (c.cancelar) {
                pix.Timer1Timer();
                QTest::keyClick(&pix, Qt::Key_Escape);
            } else {
                sondar(pix, 60);
            }
        };
        const TPIX_Req r = cobrar(25);
        // The return to the logo may still be running when the charge has returned.
        dmfiscal().AguardarPinPad();
        EXPECT_EQ(r.Retorno_PIX.statusTransaction, c.status);
        EXPECT_EQ(duranteACobranca, "QRCODE  ");
        EXPECT_EQ(standIn.exibicoes, (QList<QByteArray>{"QRCODE  ", logo}));
        EXPECT_EQ(standIn.nomesDosComandos().count("MLI"), 1) << "the QR code's; the logo was there";
        // What the pin pad showed is this charge's QR code, as big as the
        // display less 20 pixels holds it at whole pixels per module.
        const QByteArray png = standIn.midia("QRCODE");
        const int modulos = qvreport::qrCode(QByteArray("\xEF\xBB\xBF") + r.Retorno_PIX.QRCode.toUtf8(), 2).width();
        // The integer division gives the whole pixels per module, and the product is the side
        // actually used. A code 41 modules wide gets 220 / 41 = 5 pixels each, so a side of 205
        // and not 220.
        const int lado = 220 / modulos * modulos;
        EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(lado, lado));
        const QString arquivo = ProgramFolder::file("pinpad-qrcode.png");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
        // Closed before the reader opens the file, so that all of the picture is on disk.
        f.close();
        // Reading the picture back needs an external program, so this part runs only where the
        // tools are installed; the size check above does not depend on them.
        if (qvtest::pdfToolsAvailable()) {
            int saida = -1;
            const QString lido = qvtest::runTool("zbarimg", {"--quiet", "--raw", "-Sbinary", arquivo}, &saida);
            EXPECT_EQ(saida, 0);
            EXPECT_EQ(lido.trimmed().remove(QChar(0xFEFF)), r.Retorno_PIX.QRCode); // the payload follows a BOM
        }
    }
    EXPECT_TRUE(standIn.sessaoAberta);
}

// A pin pad whose display cannot hold the QR code readable (48 x 96: 28
// pixels, where a charge's code has 29 modules or more with its quiet zone)
// or that has no graphic display gets no QR code: the form shows it, the
// log says why, and the charge goes on without a notice of the pin pad.
TEST_P(Pix, APinPadThatCannotShowTheQrCodeLeavesItOnTheForm)
{
    // 0 by 0 stands for a pin pad without a graphic display. Both rows expect the same outcome for
    // the customer and differ only in the line written to the log.
    const struct {
        const char* nome;
        int linhas;
        int colunas;
        const char* log;
    } casos[] = {
        {"a small display", 48, 96, "PIX PIN PAD: O visor do pin pad (48 x 96 pixels) não comporta o QR code ("},
        {"no graphic display", 0, 0, "PIX PIN PAD: Pin pad sem visor gráfico - QR code na tela"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        qvtest::StandInPinPad standIn;
        // The display size is set before the program opens the device. Nothing here activates the
        // pin pad beforehand, so the charge itself does that.
        standIn.linhas = c.linhas;
        standIn.colunas = c.colunas;
        setPath("PINPAD_Porta", standIn.porta());
        setPath("pix_QRCode", 1);
        dmfiscal().DefinirPinPad(qvpinpad::CriarPinPadAbecs());
        pinpad_ = nullptr;
        tef_->inicializado = true; // the card client holds the device: the form takes it
        psp_.estados = {"ATIVA", "CONCLUIDA"};
        avisos_.clear();
        bool qrNaTela = false;
        acao_ = [&](Tfrmpix& pix) {
            // The picture is on the form before the first poll, so the customer can pay from the
            // start although the pin pad shows nothing.
            qrNaTela = !pix.imagemQRCode.isNull();
            sondar(pix, 60);
        };
        const TPIX_Req r = cobrar(25);
        dmfiscal().AguardarPinPad();
        EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
        EXPECT_TRUE(qrNaTela);
        // The payment's own alert is the only one.
        EXPECT_EQ(avisos_, QStringList{"Pagamento Realizado"}) << "no notice of the pin pad";
        EXPECT_FALSE(standIn.midias.contains("QRCODE  "));
        // Both cases write to the same daily log, but each looks for its own text, so the line of
        // the first cannot satisfy the second.
        QFile log(DailyLog::fileFor(QDate::currentDate()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // Written in the Windows code page (Latin-1 for these texts).
        EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QString::fromUtf8(c.log)));
        dmfiscal().DefinirPinPad(std::make_unique<qvtest::RecordingPinPad>()); // lets this stand-in go
    }
}

// A pin pad that does not answer does not lose the charge: its message, and
// the QR code on the form.
TEST_P(Pix, APinPadThatDoesNotAnswerLeavesTheQrCodeOnTheForm)
{
    qvtest::StandInPinPad standIn;
    // The port exists and accepts the program's commands, but nothing comes back, which is the
    // case of a device that is switched off or busy.
    standIn.mudo = true;
    setPath("PINPAD_Porta", standIn.porta());
    setPath("pix_QRCode", 1);
    dmfiscal().DefinirPinPad(qvpinpad::CriarPinPadAbecs());
    pinpad_ = nullptr;
    tef_->inicializado = true; // the card client holds the device: the form takes it
    psp_.estados = {"ATIVA", "CONCLUIDA"};
    bool qrNaTela = false;
    acao_ = [&](Tfrmpix& pix) {
        qrNaTela = !pix.imagemQRCode.isNull();
        sondar(pix, 60);
    };
    const TPIX_Req r = cobrar(25);
    EXPECT_EQ(r.Retorno_PIX.statusTransaction, "APPROVED");
    EXPECT_TRUE(qrNaTela);
    // The alert about the pin pad comes first and names the configured port; the payment's alert
    // may follow it.
    ASSERT_FALSE(avisos_.isEmpty());
    EXPECT_EQ(avisos_.front(), "Nenhum pin pad encontrado na porta " + standIn.porta() + " !");
    // The failed device is left disabled after the charge.
    EXPECT_FALSE(dmfiscal().QvAbecsPinPad1().IsEnabled());
}

// Not a check: with QV_SCREENSHOTS naming a folder (taken under Xvfb),
// the form waiting for the payment with its QR code.
TEST_P(Pix, Screenshots)
{
    // One engine is enough for a picture, and with both the second run would write the same file
    // name again.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the picture";
    acao_ = [](Tfrmpix& pix) {
        // Leaves a maximised or full-screen state first, so that the fixed size takes effect and
        // the pictures are comparable.
        pix.setWindowState(Qt::WindowNoState);
        pix.resize(1024, 720);
        // The expiry timer is stopped and two ticks are made by hand, so the remaining time shown
        // does not depend on how fast the machine is.
        pix.Timer->stop();
        pix.TimerTimer();
        pix.TimerTimer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pix));
        qvtest::SalvarTela(pix, "pix-aguardando.png");
    };
    cobrar(37.9);
}

// Runs each TEST_P above once for every engine; the chosen engine is what GetParam() returns.
QV_INSTANTIATE_BOTH_ENGINES(Pix);

} // namespace
