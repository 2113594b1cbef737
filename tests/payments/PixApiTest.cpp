// The PIX provider on the published PIX API against a fake provider on
// HTTPS at 127.0.0.1 (client certificate of the test CA), the key-type
// detector, the dynamic QR text and the Banco do Brasil answer rewrite.
#include "payments/pixapi/ProvedorPixApi.h"
#include "platform/pix/PixProvider.h"
#include "tests/support/FakePsp.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using qvpix::TipoChave;

namespace {

// Detection must tell apart kinds that share a shape: a CPF and a mobile number without its prefix
// both have eleven digits, so the check digits decide. For 123456789 the weighted sums are 210 and
// 255, whose remainders by 11 are 1 and 2, which gives the digits 0 and 9.
TEST(PixChave, DetectsEachKind)
{
    // Blanks at the ends and punctuation do not count, as the second and fifth rows show.
    // 51999998888 is no CPF either: its first check digit would have to be 5, not 8.
    const std::pair<const char*, TipoChave> casos[] = {
        {"loja@exemplo.com.br", TipoChave::tchEmail},
        {" 123.456.789-09 ", TipoChave::tchCPF},
        {"12345678909", TipoChave::tchCPF},
        {"12345678900", TipoChave::tchNenhuma}, // check digits wrong
        {"11.222.333/0001-81", TipoChave::tchCNPJ},
        {"+5551999998888", TipoChave::tchCelular},
        {"51999998888", TipoChave::tchNenhuma}, // a phone needs its "+55"
        {"123e4567-e12b-12d1-a456-426655440000", TipoChave::tchAleatoria},
        {"", TipoChave::tchNenhuma},
        {"loja@", TipoChave::tchNenhuma},
    };
    for (const auto& [texto, tipo] : casos)
        EXPECT_EQ(qvpix::DetectarTipoChave(texto), tipo) << texto;
    EXPECT_EQ(qvpix::NomeTipoChave(TipoChave::tchAleatoria), "tchAleatoria");
}

TEST(PixQRCode, DynamicTextCarriesTheLocationAndItsCrc)
{
    // The published example of a static key closes with 1D3D.
    EXPECT_EQ(qvpix::CRC16BRCode("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865"
                                 "802BR5913Fulano de Tal6008BRASILIA62070503***6304"),
              "1D3D");
    // The name and the city are longer than the text may carry, and have accents and small
    // letters, so one call covers the conversion to plain capitals, the cut and the removal of the
    // hyphen in the postal code.
    const QString t = qvpix::GerarQRCodeDinamico("https://psp.example/qr/v2/abc",
                                                 {QString::fromUtf8("Padaria São João da Esquina Ltda"),
                                                  QString::fromUtf8("Porto Alegre do Sul"), "90010-000", "RS"});
    // Each field is a two-digit id, a two-digit length and the value: 00 02 01, then 01 02 12. The
    // static example above has no field 01.
    EXPECT_EQ(t.left(12), "000201010212");
    EXPECT_TRUE(t.contains("26430014br.gov.bcb.pix2521psp.example/qr/v2/abc")) << t.toStdString();
    // The name is cut to 25 characters and the city to 15, so the lengths in front of them read 25
    // and 15. A cut that came before the conversion to plain letters could count differently.
    EXPECT_TRUE(t.contains("5925PADARIA SAO JOAO DA ESQUI6015PORTO ALEGRE DO61089001000062070503***6304"))
        << t.toStdString();
    // The CRC is taken over everything before its own four digits, including the "6304" that
    // announces it.
    EXPECT_EQ(t.right(4), qvpix::CRC16BRCode(t.chopped(4)));
}

TEST(PixBancoDoBrasil, PayerInfoRewrite)
{
    // The three entries cover a payer with a CPF and a text already in infoPagador, no payer at
    // all, and a payer with a CNPJ but no earlier text.
    const QString corpo =
        R"({"pix":[{"endToEndId":"E1","infoPagador":"obs","pagador":{"cpf":"12345678909","nome":"ANA"}},)"
        R"({"endToEndId":"E2"},{"endToEndId":"E3","pagador":{"cnpj":"11222333000181","nome":"LOJA"}}]})";
    const auto pix = nlohmann::json::parse(
        ReescreverRespostaBB("https://x/pix/v2/pix?inicio=1", "GET", corpo, 200).toStdString())["pix"];
    // The payer is appended to the text that was there: the old text, a blank, the document, " - "
    // and the name. With no old text the blank stays in front, as in the third entry.
    EXPECT_EQ(pix[0]["infoPagador"], "obs 12345678909 - ANA");
    // An entry without a payer still gets the field, as an empty text.
    EXPECT_EQ(pix[1]["infoPagador"], "");
    EXPECT_EQ(pix[2]["infoPagador"], " 11222333000181 - LOJA");
    // A single PIX: the root gets it.
    const auto um = nlohmann::json::parse(
        ReescreverRespostaBB("https://x/pix/v2/pix/E1", "GET", R"({"pagador":{"cpf":"1","nome":"B"}})", 200)
            .toStdString());
    EXPECT_EQ(um["infoPagador"], " 1 - B");
    // Anything else stays as it came.
    for (const auto& [url, metodo, codigo] :
         {std::tuple{"https://x/v2/cob/T", "GET", 200}, std::tuple{"https://x/pix/v2/pix/E1", "PUT", 200},
          std::tuple{"https://x/pix/v2/pix/E1", "GET", 404}})
        EXPECT_EQ(ReescreverRespostaBB(url, metodo, corpo, codigo), corpo) << url << metodo << codigo;
    // A body that cannot be parsed comes back unchanged instead of raising an error, even for a
    // GET answered with 200.
    EXPECT_EQ(ReescreverRespostaBB("https://x/pix", "GET", "not json", 200), "not json");
}

// The provider at the fake with the client certificate as PFX, or as PEM
// certificate and key files.
class PixApi : public ::testing::Test {
protected:
    // The fake provider is a member, so it exists before this body runs and its addresses can be
    // copied into the settings. Tests change cfg_, or a copy of it, before they build
    // ProvedorPixApi from it.
    PixApi()
    {
        const auto& certs = qvtest::TlsTestCertificates::shared();
        qvtest::writeFile(pasta_ / "ca.pem", certs.caPem);
        qvtest::writeFile(pasta_ / "cliente.pfx", certs.clientPfx);
        qvtest::writeFile(pasta_ / "cert.pem", certs.client.certPem);
        qvtest::writeFile(pasta_ / "chave.pem", certs.client.keyPem);
        // Certificate and key in one file, for the case where no separate key file is configured.
        qvtest::writeFile(pasta_ / "ambos.pem", certs.client.certPem + certs.client.keyPem);
        cfg_.nome = "Banco do Brasil";
        cfg_.urlBase = QString::fromStdString(psp_.base());
        cfg_.urlToken = QString::fromStdString(psp_.tokenUrl());
        cfg_.clientId = QString::fromStdString(psp_.clientId);
        cfg_.clientSecret = QString::fromStdString(psp_.clientSecret);
        cfg_.arquivoPfx = arquivo("cliente.pfx");
        cfg_.senhaPfx = QString::fromStdString(certs.clientPfxPassword);
        // The fake's server certificate comes from the test CA, so the connection fails without
        // this file; the failures test clears it for that purpose.
        cfg_.arquivoCA = arquivo("ca.pem");
    }
    QString arquivo(const char* nome) const { return QString::fromStdString((pasta_ / nome).string()); }
    // The amount is in centavos and becomes a decimal text only on the wire: 2550 is sent as
    // "25.50".
    qvpix::CobSolicitada cobranca(qint64 centavos) const
    {
        qvpix::CobSolicitada c;
        c.chave = "loja@exemplo.com.br";
        c.expiracao = 600;
        c.valorCentavos = centavos;
        return c;
    }

    qvtest::TestProgramFolder pasta_;
    qvtest::FakePsp psp_;
    ConfiguracaoPixApi cfg_;
};

TEST_F(PixApi, ChargeQueryRevisionAndRefundOnTheWire)
{
    ProvedorPixApi api(cfg_);
    qvpix::Cobranca gerada;
    ASSERT_TRUE(api.CriarCobrancaImediata(cobranca(2550), gerada)) << api.UltimoProblema().json.toStdString();
    EXPECT_EQ(gerada.txId.toStdString(), psp_.ultimoTxid());
    EXPECT_EQ(gerada.status, qvpix::StatusCobranca::stcATIVA);
    EXPECT_FALSE(gerada.pixCopiaECola.isEmpty());
    // The body is compared as text, so the order of the keys, the amount with two decimals and the
    // absence of further fields are all part of the check.
    EXPECT_EQ(psp_.corpos("POST /v2/cob").front(),
              R"({"calendario":{"expiracao":600},"chave":"loja@exemplo.com.br","valor":{"original":"25.50"}})");

    psp_.estados = {"CONCLUIDA"};
    qvpix::Cobranca completa;
    ASSERT_TRUE(api.ConsultarCobrancaImediata(gerada.txId, 0, completa));
    EXPECT_EQ(completa.status, qvpix::StatusCobranca::stcCONCLUIDA);
    // Stops the test here if the list is empty, since front() on an empty list is undefined.
    ASSERT_EQ(completa.pixRecebidos.size(), 1u);
    EXPECT_EQ(completa.pixRecebidos.front().toStdString(), psp_.e2e);

    qvpix::Cobranca revisada;
    ASSERT_TRUE(
        api.RevisarCobrancaImediata(gerada.txId, qvpix::StatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR, revisada));
    EXPECT_EQ(revisada.status, qvpix::StatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);

    const QString e2e = QString::fromStdString(psp_.e2e);
    qvpix::DevolucaoSolicitada d;
    // An amount with a zero in the tens of centavos: 1005 must become "10.05", not "10.5".
    d.valorCentavos = 1005;
    d.descricao = "Estorno de Venda";
    qvpix::Devolucao devolucao;
    // The end-to-end id serves twice, as the payment to give back and as the id of the refund
    // itself.
    ASSERT_TRUE(api.SolicitarDevolucaoPix(e2e, e2e, d, devolucao));
    EXPECT_EQ(devolucao.status, qvpix::StatusDevolucao::stdEM_PROCESSAMENTO);
    EXPECT_EQ(psp_.corpos("PUT /v2/pix/").front(),
              R"({"descricao":"Estorno de Venda","natureza":"ORIGINAL","valor":"10.05"})");
    qvpix::PixRecebido pix;
    // The refund was only in process when requested; its final state is read from the payment,
    // which lists its refunds.
    ASSERT_TRUE(api.ConsultarPix(e2e, pix));
    ASSERT_EQ(pix.devolucoes.size(), 1u);
    EXPECT_EQ(pix.devolucoes.front().status, qvpix::StatusDevolucao::stdDEVOLVIDO);

    // One token served the whole exchange.
    EXPECT_EQ(psp_.corpos("POST /oauth/token").size(), 1u);
    EXPECT_EQ(psp_.corpos("POST /oauth/token").front(),
              "grant_type=client_credentials&scope=cob.write%20cob.read%20pix.write%20pix.read");
}

TEST_F(PixApi, ClientCertificateFromPemFilesAndTheDevelopersKey)
{
    // With the PFX path empty the provider has to use the PEM files set in the loop.
    cfg_.arquivoPfx.clear();
    const std::pair<const char*, const char*> pares[] = {{"cert.pem", "chave.pem"}, {"ambos.pem", ""}};
    for (const auto& [cert, chave] : pares) {
        cfg_.arquivoCertificado = arquivo(cert);
        // An empty name in the table leaves the key path empty, so the key must come from the
        // certificate file itself.
        cfg_.arquivoChavePrivada = *chave ? arquivo(chave) : QString();
        // The blank in the key shows that it is percent-encoded in the query string, as
        // "app%20key".
        cfg_.developerApplicationKey = "app key";
        ProvedorPixApi api(cfg_);
        qvpix::Cobranca gerada;
        EXPECT_TRUE(api.CriarCobrancaImediata(cobranca(100), gerada))
            << cert << api.UltimoProblema().json.toStdString();
    }
    const auto pedidos = psp_.requests();
    ASSERT_FALSE(pedidos.empty());
    // Only the last request is looked at, which is the charge of the second pair.
    EXPECT_EQ(pedidos.back().target, "/v2/cob?gw-dev-app-key=app%20key");
    EXPECT_NE(pedidos.back().clientSubject.find("EMPRESA TESTE"), std::string::npos);
}

TEST_F(PixApi, FailuresGiveTheProblemWithoutSecrets)
{
    // Status 0 marks a failure without an HTTP answer from the provider; the other rows expect the
    // status of the answer. Each row's function spoils one setting or makes the fake refuse one
    // request.
    const struct {
        const char* nome;
        std::function<void(ConfiguracaoPixApi&, qvtest::FakePsp&)> preparar;
        int status;
        const char* titulo;
    } casos[] = {
        {"wrong PFX password", [](ConfiguracaoPixApi& c, qvtest::FakePsp&) { c.senhaPfx = "errada123"; }, 0,
         "Falha na comunicação com o PSP"},
        {"missing PFX", [](ConfiguracaoPixApi& c, qvtest::FakePsp&) { c.arquivoPfx += ".x"; }, 0,
         "Certificado não encontrado"},
        {"server of an unknown CA", [](ConfiguracaoPixApi& c, qvtest::FakePsp&) { c.arquivoCA.clear(); }, 0,
         "Falha na comunicação com o PSP"},
        {"wrong client secret", [](ConfiguracaoPixApi& c, qvtest::FakePsp&) { c.clientSecret = "outro'segredo"; }, 401,
         "Acesso negado"},
        {"refused charge",
         [](ConfiguracaoPixApi&, qvtest::FakePsp& f) {
             f.falhar("POST /v2/cob", 400, "Cobranca invalida", "Chave segredo'pix desconhecida");
         },
         400, "Cobranca invalida"},
    };
    for (const auto& c : casos) {
        // Each case changes its own copy, so a wrong password or path does not reach the next
        // case.
        ConfiguracaoPixApi cfg = cfg_;
        c.preparar(cfg, psp_);
        ProvedorPixApi api(cfg);
        qvpix::Cobranca gerada;
        EXPECT_FALSE(api.CriarCobrancaImediata(cobranca(100), gerada)) << c.nome;
        const qvpix::Problema& p = api.UltimoProblema();
        EXPECT_EQ(p.status, c.status) << c.nome;
        EXPECT_EQ(p.title, QString::fromUtf8(c.titulo)) << c.nome << " " << p.json.toStdString();
        // Parsing without exceptions gives a discarded value for bad text, which is no object. The
        // problem must be a JSON object even when it was made locally and no answer came.
        EXPECT_TRUE(nlohmann::json::parse(p.json.toStdString(), nullptr, false).is_object()) << c.nome;
        // The values searched for are those of this case, including the wrong ones. They must not
        // be empty, because every text contains the empty one.
        for (const QString& segredo : {cfg.senhaPfx, cfg.clientSecret})
            EXPECT_FALSE(p.json.contains(segredo) || p.detail.contains(segredo)) << c.nome;
    }
}

TEST_F(PixApi, ATokenTheProviderNoLongerTakesIsAskedForAgain)
{
    ProvedorPixApi api(cfg_);
    qvpix::Cobranca gerada;
    ASSERT_TRUE(api.CriarCobrancaImediata(cobranca(100), gerada));
    // The failure applies to one request: the query gets a 401, a new token is fetched and the
    // repeated query succeeds. The caller sees only the success.
    psp_.falhar("GET /v2/cob", 401, "Token expirado", "Renove o token");
    qvpix::Cobranca completa;
    EXPECT_TRUE(api.ConsultarCobrancaImediata(gerada.txId, 0, completa));
    // One token for the charge and a second one after the 401.
    EXPECT_EQ(psp_.corpos("POST /oauth/token").size(), 2u);
}

} // namespace
