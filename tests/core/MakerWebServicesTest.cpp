// The maker's XML and JSON services, the public postal-code service and the
// plain downloads, against the fakes of tests/support on 127.0.0.1.
#include "core/Clock.h"
#include "core/Downloads.h"
#include "core/HttpClient.h"
#include "core/JsonField.h"
#include "core/MakerWebServices.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using qvtest::FakeMakerServices;
using Service = qvtest::FakeMakerServices::Service;

QString q(const std::string& s) { return QString::fromStdString(s); }

// A loopback port where nothing listens.
int closedPort()
{
    QTcpServer s;
    // Listening without a port number lets the system pick a free one. Closing the server before
    // returning means a connection there is refused, which is how the tests get an unreachable
    // service.
    s.listen(QHostAddress::LocalHost);
    const int port = s.serverPort();
    s.close();
    return port;
}

// All the services are served by one fake that keeps a separate request log for each, so a test
// can check both what was returned and which service was asked, and how often. The logs last as
// long as the fixture.
class MakerWebServicesTest : public ::testing::Test {
protected:
    MakerSettings settings() const
    {
        MakerSettings s;
        s.host = q(fake.host());
        s.portaXML = fake.xmlPort();
        s.portaJSON = fake.jsonPort();
        // Replaces the address of the public postal-code service as well, so the fallback also
        // stays on the loopback.
        s.cepPublico = q(fake.publicBase());
        return s;
    }
    MakerWebServices services() const { return MakerWebServices(settings()); }

    FakeMakerServices fake;
};

// The base64 of the default JSON key, as it travels.
const std::string kChave = "NTkxODQ2MzAyOTU3MTg0NjMwMjk1NzE4";

TEST_F(MakerWebServicesTest, JsonQueriesTravelAsTheJsonObjectUnencodedWithMembersInOrder)
{
    const struct {
        const char* name;
        std::function<void(const MakerWebServices&)> call;
        // Compared as raw text: the braces and quotes must arrive without percent encoding, and
        // the order of the members is part of the expected value.
        std::string target;
    } cases[] = {
        {"cep",
         [](const MakerWebServices& s) {
             TEndereco e;
             s.ConsultaCEP("01001000", "SP", e);
         },
         "/cep?{\"cep\":\"01001000\",\"uf\":\"SP\",\"chave\":\"" + kChave + "\"}"},
        {"cep typed with blanks and quotes, uf with junk",
         [](const MakerWebServices& s) {
             // Blanks and quotes are removed from the postal code but its hyphen stays. The state
             // loses its punctuation, is put in upper case and is cut to two letters: s"p,x
             // becomes SPX and then SP.
             TEndereco e;
             s.ConsultaCEP(" 01001-000\"' ", "s\"p,x", e);
         },
         "/cep?{\"cep\":\"01001-000\",\"uf\":\"SP\",\"chave\":\"" + kChave + "\"}"},
        {"buscaprod", [](const MakerWebServices& s) { s.ConsultaProdutoPelaBarra("7891000100103"); },
         "/buscaprod?{\"produto\":\"7891000100103\",\"chave\":\"" + kChave + "\"}"},
        {"buscaprod barcode reduced to figures",
         [](const MakerWebServices& s) { s.ConsultaProdutoPelaBarra("78910\" 00100103}"); },
         "/buscaprod?{\"produto\":\"7891000100103\",\"chave\":\"" + kChave + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all the cases, so each one expects exactly one request more than
        // before its call.
        const size_t before = fake.requests(Service::Json).size();
        c.call(services());
        const auto got = fake.requests(Service::Json);
        // An ASSERT, since the lines below read the last request.
        ASSERT_EQ(got.size(), before + 1);
        EXPECT_EQ(got.back().method, "GET");
        EXPECT_EQ(got.back().target, c.target);
    }
}

TEST_F(MakerWebServicesTest, CepFromTheMakerThenThePublicServiceThenNothing)
{
    // The two sources use different member names: the maker has xLgr and xMun where the public
    // service has logradouro and localidade. Both must end up in the same fields of the record.
    fake.enderecos["01001000"] = {{"xLgr", "PRAÇA DA SÉ"}, {"xCpl", "LADO ÍMPAR"}, {"xBairro", "SÉ"},
                                  {"xMun", "SÃO PAULO"},   {"UF", "SP"},           {"CEP", "01001-000"},
                                  {"longitude", "-46.63"}, {"latitude", "-23.55"}};
    fake.publicos["02002000"] = {{"cep", "02002-000"},  {"logradouro", "Rua Açaí"},  {"complemento", ""},
                                 {"bairro", "Santana"}, {"localidade", "São Paulo"}, {"uf", "SP"}};
    // The same record goes through three calls on purpose, to show what each outcome overwrites,
    // clears or leaves from the call before.
    TEndereco e;
    // The maker's reply has no house number, so the one already in the record has to survive a
    // found address. The public answer below clears it instead.
    e.numero = "100";
    services().ConsultaCEP("01001000", "SP", e);
    EXPECT_TRUE(e.definido);
    EXPECT_EQ(e.logradouro, "PRAÇA DA SÉ"); // read as UTF-8
    EXPECT_EQ(e.cidade, "SÃO PAULO");
    EXPECT_EQ(e.complemento, "LADO ÍMPAR");
    EXPECT_EQ(e.cep, "01001-000");
    EXPECT_EQ(e.latitude, "-23.55");
    EXPECT_EQ(e.longitude, "-46.63");
    EXPECT_EQ(e.numero, "100");
    EXPECT_TRUE(fake.requests(Service::Public).empty());

    // The maker answers FALHA: the public service, upper case without accents.
    services().ConsultaCEP("02002000", "SP", e);
    ASSERT_EQ(fake.requests(Service::Public).size(), 1u);
    EXPECT_EQ(fake.requests(Service::Public).back().target, "/ws/02002000/json/");
    EXPECT_TRUE(e.definido);
    EXPECT_EQ(e.logradouro, "RUA ACAI");
    EXPECT_EQ(e.bairro, "SANTANA");
    EXPECT_EQ(e.cidade, "SAO PAULO");
    EXPECT_EQ(e.uf, "SP");
    EXPECT_EQ(e.cep, "02002-000");
    EXPECT_EQ(e.numero, "");

    // Public 404: undefined, texts empty, coordinates kept.
    e.numero = "7";
    // Neither source knows this code. The coordinates checked below still come from the very first
    // answer, since the text fields are cleared and the coordinates are not.
    services().ConsultaCEP("99999999", "SP", e);
    EXPECT_EQ(fake.requests(Service::Public).back().target, "/ws/99999999/json/");
    EXPECT_FALSE(e.definido);
    for (const QString* t : {&e.cep, &e.logradouro, &e.numero, &e.complemento, &e.bairro, &e.cidade, &e.uf})
        EXPECT_EQ(*t, "");
    EXPECT_EQ(e.latitude, "-23.55");
    EXPECT_EQ(e.longitude, "-46.63");

    // No maker host: no request at all, the record as given.
    const size_t json = fake.requests(Service::Json).size();
    const size_t pub = fake.requests(Service::Public).size();
    // Only the host is cleared and the public address stays set, so this shows that a missing
    // maker host also stops the fallback. The record is filled beforehand because the rule is that
    // it is left untouched, definido included.
    MakerSettings semHost = settings();
    semHost.host.clear();
    TEndereco intacto;
    intacto.logradouro = "RUA X";
    intacto.definido = true;
    MakerWebServices(semHost).ConsultaCEP("01001000", "SP", intacto);
    EXPECT_TRUE(intacto.definido);
    EXPECT_EQ(intacto.logradouro, "RUA X");
    EXPECT_EQ(fake.requests(Service::Json).size(), json);
    EXPECT_EQ(fake.requests(Service::Public).size(), pub);
}

TEST_F(MakerWebServicesTest, ProductByBarcodeIsDefinedOnlyByAnOkReply)
{
    fake.produtos["7891000100103"] = {{"desc", "CAFÉ TORRADO 500G"},
                                      {"un", "UN"},
                                      {"barra", "7891000100103"},
                                      {"marca", "BOM"},
                                      {"ref", "CF500"},
                                      {"ncm", "09012100"},
                                      {"cest", "1709600"}};
    // The record comes back as replied, accents included. Upper case without accents and the
    // column widths are applied when the product is registered, not here.
    const TCadastro_prod p = services().ConsultaProdutoPelaBarra("7891000100103");
    EXPECT_TRUE(p.definido);
    EXPECT_EQ(p.descricao, "CAFÉ TORRADO 500G");
    EXPECT_EQ(p.un, "UN");
    EXPECT_EQ(p.barra, "7891000100103");
    EXPECT_EQ(p.marca, "BOM");
    EXPECT_EQ(p.ref, "CF500");
    EXPECT_EQ(p.ncm, "09012100");
    EXPECT_EQ(p.cest, "1709600");
    EXPECT_TRUE(p.descricoes.isEmpty());

    const TCadastro_prod falha = services().ConsultaProdutoPelaBarra("7891000100110");
    EXPECT_FALSE(falha.definido);
    EXPECT_EQ(falha.descricao, "");

    // A key the service does not know is a FALHA too.
    MakerSettings outra = settings();
    // The barcode is the one found above, so the changed key is the only possible reason for the
    // refusal.
    outra.chaveJSON = "111111111111111111111111";
    EXPECT_FALSE(MakerWebServices(outra).ConsultaProdutoPelaBarra("7891000100103").definido);
}

TEST_F(MakerWebServicesTest, PartnerRegistrationSendsTwelveEscapedElementsInOrder)
{
    // The fields hold different values, so two of them swapped in the request would show in the
    // tags checked below.
    TCadastro_cliente c;
    c.cnpj = "11222333000181";
    c.nome = "M&M <LTDA>";
    c.fantasia = "M&M";
    c.endereco = "RUA A";
    c.numero = "10";
    c.complemento = "SALA 2";
    c.bairro = "CENTRO";
    c.cidade = "SÃO PAULO";
    c.uf = "SP";
    c.cep = "01001-000";
    c.fone = "1133334444";
    c.ie = "ISENTO";
    EXPECT_EQ(services().CadastraParceiro(c), "4321");
    const auto r = fake.requests(Service::Xml);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].method, "POST");
    // The first four names are the envelope and the request type; the twelve after them are the
    // partner's data. The comparison covers the order too, so moving an element fails the test.
    EXPECT_EQ(r[0].elementNames(),
              (std::vector<std::string>{"qvd", "req", "chave", "tpreq", "cnpj", "xNome", "xFant", "xLgr", "nro", "xCpl",
                                        "xBairro", "xMun", "UF", "CEP", "fone", "IE"}));
    EXPECT_EQ(r[0].tag("tpreq"), "CADPART");
    // The fake gives the element's text as it travelled, still escaped. The ampersand must be
    // escaped before the angle brackets, or the ampersands of their own escapes would be escaped a
    // second time.
    EXPECT_EQ(r[0].tag("xNome"), "M&amp;M &lt;LTDA&gt;");
    EXPECT_EQ(r[0].tag("xFant"), "M&amp;M");
    EXPECT_EQ(r[0].tag("xMun"), "SÃO PAULO");
    EXPECT_EQ(r[0].tag("IE"), "ISENTO");

    // Not OK, and the host unreachable: "99999".
    fake.enqueue(Service::Xml,
                 FakeMakerServices::ok("<qvd><resp><status>FALHA</status><codigo>1</codigo></resp></qvd>"));
    EXPECT_EQ(services().CadastraParceiro(c), "99999");
    MakerSettings longe = settings();
    // Here no answer comes at all. A caller sees the same 99999 as for a refusal and cannot tell
    // the two apart by the result.
    longe.portaXML = closedPort();
    EXPECT_EQ(MakerWebServices(longe).CadastraParceiro(c), "99999");
}

TEST_F(MakerWebServicesTest, TaxBenefitCodesOneLinePerElementInOrderOnlyWhenOk)
{
    fake.cbenef["7891000100103"] = {"<codigo>SP800001</codigo><pDif>0,00</pDif><qtde>12</qtde>",
                                    "<codigo>SP810002</codigo><pDif>33,33</pDif><qtde>3</qtde>"};
    // Each line is the code, a bar, the percentage as replied with its decimal comma, and the
    // count after Qt. The values stay text and are not converted to numbers.
    EXPECT_EQ(services().ConsultaCBENEF("7891000100103"), (QStringList{"SP800001|0,00 Qt.12", "SP810002|33,33 Qt.3"}));
    EXPECT_EQ(fake.requests(Service::Xml).back().tag("barra"), "7891000100103");
    EXPECT_TRUE(services().ConsultaCBENEF("7891000100110").isEmpty());

    // The reply has a complete element, but its status is not OK, so the element must not be read.
    fake.enqueue(Service::Xml, FakeMakerServices::ok("<qvd><resp><status>FALHA</status><cbenef><codigo>X</codigo>"
                                                     "</cbenef></resp></qvd>"));
    EXPECT_TRUE(services().ConsultaCBENEF("7891000100103").isEmpty());
    // An element that never closes ends the reading.
    fake.enqueue(Service::Xml, FakeMakerServices::ok("<qvd><resp><status>OK</status><cbenef><codigo>A</codigo>"
                                                     "<pDif>1</pDif><qtde>2</qtde></cbenef><cbenef><codigo>B"
                                                     "</resp></qvd>"));
    EXPECT_EQ(services().ConsultaCBENEF("7891000100103"), QStringList{"A|1 Qt.2"});

    // PRODDESC goes out; its reply is not read.
    const TCadastro_prod p = services().ConsultaProdutoPorDescricao("CAFÉ & LEITE");
    EXPECT_FALSE(p.definido);
    EXPECT_TRUE(p.descricoes.isEmpty());
    EXPECT_EQ(fake.requests(Service::Xml).back().tag("tpreq"), "PRODDESC");
    EXPECT_EQ(fake.requests(Service::Xml).back().tag("desc"), "CAFÉ &amp; LEITE");
}

TEST(MakerKeys, TimeKeyCarriesTheMomentAndTheConstantAndTheFixedKeyIsTheAccessKey)
{
    // Day, month and time parts all differ and have leading zeros, so a wrong order or a lost zero
    // shows up in the text below.
    const QDateTime momento(QDate(2024, 3, 7), QTime(9, 5, 4, 27));
    const QString chave = ChaveTemporal(momento, QStringLiteral("QVDSC"));
    // The plain text has 3 + 6 + 5 + 8 = 22 characters, and base64 turns every started group of
    // three into four: 8 groups give 32.
    EXPECT_EQ(chave.size(), 32);
    // The order is milliseconds 027, time 090504, the constant, then the date as year, day, month:
    // 7 March 2024 is written 20240703.
    EXPECT_EQ(QString::fromLatin1(QByteArray::fromBase64(chave.toLatin1())), "027090504QVDSC20240703");
    {
        // The clock stays fixed only until this block ends, which lets the call without arguments
        // be compared with the key built above for the same moment.
        ClockOverride fixo(momento);
        EXPECT_EQ(ChaveTemporal(), chave); // the program's default constant
    }
    EXPECT_EQ(ChaveFixa(), q(kChave));
    // What to remove comes first, then the text. Only the first match goes: xabyab loses the ab
    // after the x and keeps the one at the end.
    EXPECT_EQ(RemovePrimeiraOcorrencia("ab", "xabyab"), "xyab");
    EXPECT_EQ(RemovePrimeiraOcorrencia("zz", "xabyab"), "xabyab");
}

TEST(JsonField, ReadsOneMemberAsTextOrRaw)
{
    const QString json = QStringLiteral("{\"a\":\"um\",\"v\": 12.5,\"n\":null,\"e\":\"x\\\"y\",\"u\":\"São\"}");
    const struct {
        const char* campo;
        // With 0 the value is read as the text between its quotes. With 1 it is everything after
        // the colon up to the next member, so the quotes of a text and the blank before 12.5 are
        // kept.
        int modo;
        const char* valor;
    } cases[] = {
        {"a", 0, "um"},  {"v", 1, " 12.5"}, {"n", 1, "null"},   {"e", 0, "x\\"},
        {"u", 0, "São"}, {"x", 0, ""},      {"a", 1, "\"um\""}, {"u", 1, "\"São\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campo);
        // The reader does not interpret escapes: for e the text ends at the first quote, although
        // a backslash precedes it, so x and the backslash are returned. A member that is not there
        // gives an empty text.
        EXPECT_EQ(LerCampoJSON(QString::fromUtf8(c.campo), json, c.modo), QString::fromUtf8(c.valor));
    }
    // With no closing quote the text runs to the end of the input.
    EXPECT_EQ(LerCampoJSON("a", "{\"a\":\"sem fim"), "sem fim");
}

// The program's settings: host from the holder, ports and keys from `path`
// (a key may be stored encrypted).
TEST(MakerSettingsFromPath, FreeFunctionsUseThePathSettingsAndTheHost)
{
    qvtest::TestDatabases dbs(SqlEngine::SQLite);
    qvtest::CreateProgramSchema(dbs.dm());
    ProgramFolder::set(QString::fromStdString(dbs.folder().str()));
    FakeMakerServices fake;
    // Differs from the default key, so the product is found at the end only if the key was read
    // from the path settings and decrypted.
    fake.chaveJSON = "123456789012345678901234";
    fake.produtos["7891000100103"] = {{"desc", "X"}};
    PathSettings path(dbs.dm().dblocal);
    path.set(PathField::SERVICOS_Porta_JSON, fake.jsonPort());
    path.set(PathField::SERVICOS_Chave_JSON, SecretStore::protect(q(fake.chaveJSON)));

    // The host is kept for the whole program, so it is cleared first in case another test left
    // one. Without it the query must give an undefined record and send no request.
    DefineHost_qvd_ws(QString());
    EXPECT_FALSE(ConsultaProdutoPelaBarra("7891000100103").definido);
    EXPECT_TRUE(fake.requests(Service::Json).empty());

    // What the services list gives must be a bare host.
    for (const char* torto : {"http://127.0.0.1", "127.0.0.1:8080", "127.0.0.1/x", "u@127.0.0.1", "a b"}) {
        DefineHost_qvd_ws(QString::fromLatin1(torto));
        EXPECT_EQ(host_qvd_ws(), "") << torto;
    }
    // Blanks around the name are tolerated and trimmed, unlike the blank inside the last refused
    // value.
    DefineHost_qvd_ws(QStringLiteral(" 127.0.0.1 "));
    EXPECT_EQ(host_qvd_ws(), "127.0.0.1");
    EXPECT_EQ(MakerSettings::doPrograma().urlJSON(), QStringLiteral("http://127.0.0.1:%1").arg(fake.jsonPort()));
    // No XML port was stored in the path settings, so the default has to apply.
    EXPECT_EQ(MakerSettings::doPrograma().portaXML, MakerSettings::kPortaXML);
    EXPECT_TRUE(ConsultaProdutoPelaBarra("7891000100103").definido);
    // Leaves no host behind for the tests that run afterwards in the same process.
    DefineHost_qvd_ws(QString());
}

// --- the HTTP layer under the JSON GETs and the downloads ------------------

// A peer that answers every connection with fixed bytes, then closes.
class RawHttpPeer {
public:
    explicit RawHttpPeer(std::string reply)
        : reply_(std::move(reply)), listener_([this](int fd) {
              // The request is read before answering because closing a socket with unread data can
              // reset the connection and lose the reply. Its content does not matter. MSG_NOSIGNAL
              // keeps a client that has already hung up from ending the test program with SIGPIPE.
              char buf[4096];
              (void)::recv(fd, buf, sizeof buf, 0);
              ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
          })
    {}
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(listener_.port()); }

private:
    // Must stay declared before the listener, whose handler uses it. Members are built in this
    // order and destroyed in reverse, so the reply exists for as long as the handler can run.
    std::string reply_;
    qvtest::LoopbackListener listener_;
};

TEST(VerbatimGet, ReadsLengthChunkedAndCloseDelimitedBodiesAndRefusesQueriesThatBreakTheLine)
{
    // The three replies mark the end of the body in different ways. In the chunked one, 5 bytes
    // and then 6 bytes join to hello world, and the chunk of size 0 ends it; the sizes must not
    // appear in the body.
    const struct {
        const char* name;
        std::string reply;
        int status;
        const char* body;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", 200,
         "hello world"},
        {"until close", "HTTP/1.0 404 Not Found\r\n\r\n{\"erro\":1}", 404, "{\"erro\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpPeer peer(c.reply);
        const HttpResponse r = CriaHTTP()->getVerbatim(peer.url(), "{\"a\":\"b\"}");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, QByteArray(c.body));
        // A 404 is a complete answer: its status and body are delivered and only ok is false.
        EXPECT_EQ(r.ok, c.status == 200);
    }
    RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // A blank would end the target early in the request line, a line break would start a header of
    // its own, and a # would begin a fragment, which is not sent. The query is not encoded, so
    // such texts can only be refused.
    for (const char* query : {"{\"a\":\"b c\"}", "{\"a\":\"b\r\nX: y\"}", "a#b"}) {
        const HttpResponse r = CriaHTTP()->getVerbatim(peer.url(), query);
        EXPECT_FALSE(r.ok) << query;
        // The peer would answer 200, so status 0 means that no reply was taken from it.
        EXPECT_EQ(r.status, 0) << query;
    }
}

TEST(Downloads, HttpDownloadSendsItsUserAgentAndRefusesRedirectsAndEmptyAnswers)
{
    qvtest::TlsTestServerOptions plain;
    plain.tls = false;
    plain.requireClientCertificate = false;
    qvtest::TlsTestServer server(plain);
    qvtest::TestProgramFolder folder;
    const QString arquivo = QString::fromStdString((folder / "baixado.bin").string());
    // Builds a fresh redirect at each call, pointing to another path of the same server, so a
    // client that follows it comes back here for the next queued reply.
    const auto redirect = [&] {
        qvtest::TlsScriptedReply r = qvtest::scriptedReply(302, "movido");
        r.headers.push_back({"Location", server.url("/b")});
        return r;
    };

    server.enqueue(qvtest::scriptedReply(200, "conteudo"));
    EXPECT_TRUE(BaixaArquivoHTTP(q(server.url("/a")), arquivo));
    EXPECT_EQ(qvtest::readFile(folder / "baixado.bin"), "conteudo");
    EXPECT_EQ(server.requests().back().header("User-Agent"), "Mozilla/4.0, Indy Library (Windows; en-US)");

    const struct {
        const char* name;
        qvtest::TlsScriptedReply reply;
    } refused[] = {
        {"302", redirect()}, {"empty", qvtest::scriptedReply(200, "")}, {"500", qvtest::scriptedReply(500, "x")}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // An old file is put there before each case. BaixaArquivoHTTP must remove it when it
        // fails, so that a stale file is not taken for the new download.
        qvtest::writeFile(folder / "baixado.bin", "antigo");
        server.enqueue(c.reply);
        EXPECT_FALSE(BaixaArquivoHTTP(q(server.url("/a")), arquivo));
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    // One accepted download and three refused ones make 4; following the redirect would have made
    // a fifth request.
    EXPECT_EQ(server.requests().size(), 4u); // the 302 was not followed

    // BaixaArquivo follows the redirect; a failure leaves the old file.
    server.enqueue(redirect());
    server.enqueue(qvtest::scriptedReply(200, "tabela"));
    EXPECT_TRUE(BaixaArquivo(q(server.url("/a")), arquivo));
    EXPECT_EQ(qvtest::readFile(folder / "baixado.bin"), "tabela");
    // Here the rule is the reverse of BaixaArquivoHTTP: the file from the last good download must
    // still be there, with its content unchanged, after the failure.
    server.enqueue(qvtest::scriptedReply(404, "nada"));
    EXPECT_FALSE(BaixaArquivo(q(server.url("/a")), arquivo));
    EXPECT_EQ(qvtest::readFile(folder / "baixado.bin"), "tabela");
}

} // namespace
