// The LAN file protocol against the fake file server on loopback: the exact
// requests, the reading of replies, refused values, local mode, uploads
// through the one-shot server, and the server scan.
#include "core/DailyLog.h"
#include "core/Clock.h"
#include "core/HttpClient.h"
#include "core/LanFileProtocol.h"
#include "core/LanFiles.h"
#include "core/ui/ModalDialogs.h"
#include "core/OneShotFileServer.h"
#include "core/ui/ProcuraServidor.h"
#include "core/ProgramFolder.h"
#include "core/ServerScan.h"
#include "core/Windows1252.h"
#include "core/ui/uaviso.h"
#include "core/ui/uselecionabd.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qvtest;
namespace fs = std::filesystem;

namespace {

// A Windows path, as the protocol carries it; fake.local maps it to a place under the test's own
// folder.
const QString kPasta = QStringLiteral("c:\\varnolt\\lorvex\\dados\\xml\\nfce");

// Binding to port 0 makes the system pick an unused port. The probe closes on return, which leaves
// the number free for the caller to bind, or to use as a port where nothing answers.
int freePort(const QHostAddress& address = QHostAddress::LocalHost)
{
    QTcpServer probe;
    probe.listen(address, 0);
    return probe.serverPort();
}

// Runs a blocking GET on another thread while this one serves events.
FakeFetch fetchWhileServing(int port, const std::string& target, const std::string& from = "127.0.0.1")
{
    // Written by the thread and read only after join, so it needs no lock; the atomic flag just
    // tells the loop below when to stop.
    FakeFetch got;
    std::atomic<bool> done{false};
    std::thread t([&] {
        got = FakeFileServer::fetch("127.0.0.1", port, target, from);
        done = true;
    });
    // The server under test answers from this thread's event loop, so a blocking GET made here
    // would wait for a reply that could never be sent. Events are served until the fetch ends, for
    // ten seconds at the most.
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    t.join();
    return got;
}

// Joins every file in the log folder in whatever order the directory gives, which is enough for
// callers that only search for a piece of text.
std::string logText()
{
    const fs::path log = ProgramFolder::file("qvd_log").toStdString();
    std::string all;
    for (const auto& f : fs::directory_iterator(log))
        all += readFile(f.path());
    return decodeWindows1252(QByteArray::fromStdString(all)).toStdString(); // the log's code page
}

// Gives each test its own program folder, a fake file server storing under that folder, and a port
// for uploads. It sends nothing by itself, so local-mode tests can use it and check that the fake
// got no request.
class LanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is global state, and logText and the temp copies are found through
        // it, so it is set before any test body runs.
        ProgramFolder::set(QString::fromStdString(folder.str()));
        fs::create_directories(folder / "temp");
        fs::create_directories(folder / "qvd_log");
    }

    // Settings that point a client at the fake server on loopback, with uploadPort as the port
    // where the client offers files it uploads.
    LanSettings clienteServidor() const
    {
        LanSettings s;
        s.clienteServidor = true;
        s.hostserver = QStringLiteral("127.0.0.1");
        s.portaArquivos = fake.port();
        s.portaEnvio = uploadPort;
        return s;
    }

    // The order matters: the fake's initializer uses the folder, so the folder must be constructed
    // first.
    TestProgramFolder folder;
    FakeFileServer fake{folder / "servidor"};
    // Probed on all IPv4 addresses, so the port is free whichever local address the upload server
    // binds.
    int uploadPort = freePort(QHostAddress::AnyIPv4);
};

// Adds a client in client/server mode. It is constructed before SetUp runs, which works because
// its settings read only members the base class has already initialized.
class LanClientServer : public LanFixture {
protected:
    void SetUp() override
    {
        LanFixture::SetUp();
        // Tells the fake which port to fetch from when an UPLOAD request arrives.
        fake.workstationPort = uploadPort;
    }
    LanFiles lan{clienteServidor()};
};

TEST_F(LanClientServer, EachOperationSendsItsRequestLine)
{
    // RECTXT and DOWNLOAD need a file on the server and UPLOAD needs one on the client, as the
    // calls below are expected to succeed and not merely to send something.
    writeFile(fake.local(kPasta.toStdString(), "a.xml"), "<a/>");
    writeFile(folder / "envio.xml", "<envio/>");
    const std::string origem = (folder / "envio.xml").string();
    const std::string p = kPasta.toStdString();
    // Each row pairs a call with the HTTP method and the exact line it must produce. The lambdas
    // capture by reference and run while the locals above are still alive.
    struct Row {
        const char* name;
        std::function<void()> call;
        std::string method;
        std::string line;
    } rows[] = {
        {"ATIVO", [&] { EXPECT_TRUE(lan.ServidorAtivo()); }, "POST", "<qvd><req><tpreq>ATIVO</tpreq></req></qvd>"},
        {"PATH", [&] { EXPECT_TRUE(lan.PastaExisteServidor(kPasta)); }, "POST",
         "<qvd><req><tpreq>PATH</tpreq><pasta>" + p + "</pasta></req></qvd>"},
        {"RECTXT", [&] { EXPECT_EQ(lan.LeTextoServidor(kPasta, "a.xml"), "<a/>"); }, "POST",
         "<qvd><req><tpreq>RECTXT</tpreq><pasta>" + p + "</pasta><arquivo>a.xml</arquivo></req></qvd>"},
        {"ENVIO", [&] { EXPECT_TRUE(lan.GravaTextoServidor("linha 1\r\nlinha 2", kPasta, "b.txt")); }, "POST",
         "<qvd><req><tpreq>ENVIO</tpreq><pasta>" + p
             + "</pasta><arquivo>b.txt</arquivo><texto>linha 1\r\nlinha 2</texto></req></qvd>"},
        {"DOWNLOAD", [&] { EXPECT_TRUE(lan.BaixaArquivoServidor(kPasta, "a.xml")); }, "GET",
         "<qvd><req><tpreq>DOWNLOAD</tpreq><pasta>" + p + "</pasta><arquivo>a.xml</arquivo></req></qvd>"},
        {"UPLOAD", [&] { EXPECT_TRUE(lan.EnviaArquivoServidor(kPasta, "c.xml", QString::fromStdString(origem))); },
         "POST",
         "<qvd><req><tpreq>UPLOAD</tpreq><pasta>" + p + "</pasta><arquivo>c.xml</arquivo><origem>" + origem
             + "</origem></req></qvd>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Comparing the count before and after proves that each operation costs exactly one
        // request, with no probing or retry in between.
        const size_t before = fake.requests().size();
        r.call();
        const auto requests = fake.requests();
        ASSERT_EQ(requests.size(), before + 1);
        const FakeFileRequest& got = requests.back();
        EXPECT_EQ(got.method, r.method);
        if (r.method == "POST") {
            EXPECT_EQ(got.body, r.line); // no "=": the line goes as it is
            EXPECT_EQ(got.target, "/");
        } else {
            EXPECT_EQ(got.text, r.line); // the query, decoded
        }
        // The same headers are expected on the GET as on the POSTs, although a GET has no body.
        EXPECT_EQ(got.headers.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(got.headers.at("accept"), "text/html, */*");
        EXPECT_EQ(got.headers.at("user-agent"),
                  "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    }
    // Beyond the request lines, the effects must be real: text stored on the server, a copy in
    // temp, and the uploaded file fetched from the client.
    EXPECT_EQ(readFile(fake.local(p, "b.txt")), "linha 1\r\nlinha 2");
    EXPECT_EQ(readFile(folder / "temp" / "a.xml"), "<a/>");
    EXPECT_EQ(readFile(fake.local(p, "c.xml")), "<envio/>");
}

TEST_F(LanClientServer, ATextWithAnEqualsSignTravelsFormEncodedAfterIt)
{
    // The first "=" follows "version", early in the XML, so nearly all of this text crosses the
    // wire encoded, including the accents, "&", "%" and "+".
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?><nota obs=\"São João & 50% + 1\"/>");
    ASSERT_TRUE(lan.GravaTextoServidor(xml, kPasta, "n.xml"));
    const FakeFileRequest got = fake.requests().back();
    const std::string prefix = "<qvd><req><tpreq>ENVIO</tpreq><pasta>" + kPasta.toStdString()
                               + "</pasta><arquivo>n.xml</arquivo><texto><?xml version=";
    EXPECT_EQ(got.body.substr(0, prefix.size()), prefix);
    // The twelve characters after the prefix are the encoded form of "1.0"? with its quotes: %22,
    // 1.0, %22, %3F.
    EXPECT_EQ(got.body.substr(prefix.size(), 12), "%221.0%22%3F");
    // The stored file equals the original, so the mixed plain and encoded body decodes without
    // loss; reading it back gives the same text again.
    EXPECT_EQ(readFile(fake.local(kPasta.toStdString(), "n.xml")), xml.toStdString());
    EXPECT_EQ(lan.LeTextoServidor(kPasta, "n.xml"), xml);
}

TEST_F(LanClientServer, RepliesAreReadByTheirFirstStatus)
{
    // The first status alone decides. A reply without one, or with an empty one, counts as a
    // failure, and then its text is withheld even if present.
    struct Row {
        const char* name;
        std::string inner;
        bool ok;
        QString texto; // what LeTextoServidor gives
    } rows[] = {
        {"OK with a text", "<status>OK</status><texto>São João</texto>", true, "São João"},
        {"FALHA with a text", "<status>FALHA</status><texto>abc</texto>", false, ""},
        {"no status", "<texto>abc</texto>", false, ""},
        {"empty status", "<status></status><texto>abc</texto>", false, ""},
        {"two, OK first", "<status>OK</status><status>FALHA</status><texto>abc</texto>", true, "abc"},
        {"two, FALHA first", "<status>FALHA</status><status>OK</status><texto>abc</texto>", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A queued reply answers a single request, so it is queued again before the second call.
        fake.enqueue(FakeFileServer::reply(r.inner));
        EXPECT_EQ(lan.ServidorAtivo(), r.ok);
        fake.enqueue(FakeFileServer::reply(r.inner));
        EXPECT_EQ(lan.LeTextoServidor(kPasta, "a.xml"), r.texto);
    }
}

TEST_F(LanClientServer, TransportFailuresAreFalhaWithinTheTimeOut)
{
    // A server that answers OK only after 3 s: the 500 ms of a folder check
    // run out first, and the client reports FALHA, not the late OK.
    fake.enqueue(FakeFileServer::reply("<status>OK</status>", 3000));
    EXPECT_FALSE(lan.PastaExisteServidor(kPasta));
    // ... and any given time-out.
    fake.enqueue(FakeFileServer::reply("<status>OK</status>", 3000));
    // Here the time-out is passed in directly, 300 ms against a reply delayed by 3 s, and the
    // result is the fixed failure reply instead of an exception.
    EXPECT_EQ(PostaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Ativo), QString::fromStdString(fake.url()), 300),
              kRespostaFalhaLAN);
    // An HTTP error.
    fake.enqueue(scriptedReply(500, "<qvd><resp><status>OK</status></resp></qvd>"));
    // The body says OK, but an HTTP 500 outranks it.
    EXPECT_FALSE(lan.ServidorAtivo());

    // Refused: nothing listens on the port.
    LanSettings fechado = clienteServidor();
    fechado.portaArquivos = freePort();
    // The same refused connection surfaces in three ways: false for a check, an empty text for a
    // read, and an exception for a download. Callers have to handle each accordingly.
    EXPECT_FALSE(LanFiles(fechado).ServidorAtivo());
    EXPECT_EQ(LanFiles(fechado).LeTextoServidor(kPasta, "a.xml"), "");
    EXPECT_THROW(LanFiles(fechado).BaixaArquivoServidor(kPasta, "a.xml"), std::exception);

    // A server name that does not resolve: FALHA and no traffic at all.
    const size_t before = fake.requests().size();
    LanSettings semNome = clienteServidor();
    // The "invalid" top-level domain is reserved and never resolves, so this does not depend on
    // the network the test runs in.
    semNome.hostserver = QStringLiteral("servidor-que-nao-existe.invalid");
    const LanFiles perdido(semNome);
    // An unresolved name gives an empty service address, and requests then return the failure
    // reply without being sent, as the unchanged request count confirms.
    EXPECT_EQ(perdido.enderecoServico(), "");
    EXPECT_EQ(perdido.EnviaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Ativo)), kRespostaFalhaLAN);
    EXPECT_FALSE(perdido.ServidorAtivo());
    EXPECT_FALSE(perdido.GravaTextoServidor("x", kPasta, "x.txt"));
    EXPECT_EQ(fake.requests().size(), before);
}

TEST_F(LanClientServer, DownloadReplacesTheCopyOnlyWhenComplete)
{
    // An earlier copy stands in temp, to show that a failed download neither truncates nor deletes
    // it.
    writeFile(folder / "temp" / "a.xml", "copia anterior");
    EXPECT_THROW(lan.BaixaArquivoServidor(kPasta, "a.xml"), std::exception); // 404: not on the server
    EXPECT_EQ(readFile(folder / "temp" / "a.xml"), "copia anterior");
    // All 256 byte values, including NUL, CR and LF, so any text conversion on the way would alter
    // the result.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    writeFile(fake.local(kPasta.toStdString(), "a.xml"), bytes);
    EXPECT_TRUE(lan.BaixaArquivoServidor(kPasta, "a.xml"));
    EXPECT_EQ(readFile(folder / "temp" / "a.xml"), bytes);
}

TEST_F(LanClientServer, ValuesThatWouldBreakTheLineAreRefusedUnsent)
{
    writeFile(folder / "envio.xml", "x");
    const QString origem = QString::fromStdString((folder / "envio.xml").string());
    // Each row puts a bad value in one field. The log must name the operation and that field, and
    // since the five messages differ, a message left by an earlier row cannot satisfy a later one.
    struct Row {
        const char* name;
        std::function<bool()> call; // true when it (wrongly) succeeded
        // Operation and field, appended to the common prefix that the loop searches for.
        const char* logged;
    } rows[] = {
        {"folder with <", [&] { return lan.PastaExisteServidor("c:\\dados<x>"); }, "PATH - valor inválido em pasta"},
        {"name with ..", [&] { return !lan.LeTextoServidor(kPasta, "..\\..\\segredo.txt").isEmpty(); },
         "RECTXT - valor inválido em arquivo"},
        {"text closing its element", [&] { return lan.GravaTextoServidor("a</texto><arquivo>b", kPasta, "t.txt"); },
         "ENVIO - valor inválido em texto"},
        {"folder going up", [&] { return lan.BaixaArquivoServidor("c:/dados/../..", "a.xml"); },
         "DOWNLOAD - valor inválido em pasta"},
        {"source with >", [&] { return lan.EnviaArquivoServidor(kPasta, "c.xml", origem + ">"); },
         "UPLOAD - valor inválido em origem"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A refusal is an ordinary false or empty result even for the download, which throws when
        // the transport fails.
        EXPECT_FALSE(r.call());
        EXPECT_NE(logText().find(std::string("REQUISIÇÃO AO SERVIDOR DE ARQUIVOS RECUSADA: ") + r.logged),
                  std::string::npos)
            << logText();
    }
    // The check comes before any traffic: after five refused calls the server has seen nothing.
    EXPECT_TRUE(fake.requests().empty());
    // ".." inside a name is no parent folder.
    EXPECT_EQ(CampoRecusadoLAN(TipoRequisicaoLAN::RecTxt, {kPasta, "nota..xml", {}, {}}), "");
}

TEST_F(LanFixture, LocalModeIsPlainFileWork)
{
    LanSettings s;
    // The client/server flag stays off, so the same calls work directly on this folder.
    s.pastaBancoLocal = QString::fromStdString((folder / "dados").string());
    const LanFiles lan(s);
    EXPECT_EQ(s.pastaDados(), s.pastaBancoLocal);
    // Backslashes are mixed in on purpose: the local side must treat them as separators, and the
    // file written through this path is later read through one with "/".
    const QString comBarras = s.pastaDados() + "\\xml\\nfce";
    fs::create_directories(folder / "dados" / "xml" / "nfce");

    EXPECT_TRUE(lan.ServidorAtivo());
    EXPECT_TRUE(lan.PastaExisteServidor(comBarras));
    EXPECT_FALSE(lan.PastaExisteServidor(s.pastaDados() + "/xml/nfe"));
    const QString texto = QStringLiteral("<a>São João</a>\n<b/>");
    EXPECT_TRUE(lan.GravaTextoServidor(texto, comBarras, "a.xml"));
    EXPECT_EQ(readFile(folder / "dados" / "xml" / "nfce" / "a.xml"), texto.toStdString()); // UTF-8, unchanged
    EXPECT_EQ(lan.LeTextoServidor(s.pastaDados() + "/xml/nfce", "a.xml"), texto);
    // A missing file and an empty one look the same to the caller of this read.
    EXPECT_EQ(lan.LeTextoServidor(comBarras, "falta.xml"), "");
    // A folder still missing is made (the owner's only); a place no folder
    // can be made at fails.
    EXPECT_TRUE(lan.GravaTextoServidor(texto, s.pastaDados() + "\\nova\\nfce", "a.xml"));
    EXPECT_EQ(readFile(folder / "dados" / "nova" / "nfce" / "a.xml"), texto.toStdString());
    // Masked to the permission bits, the mode must be exactly 0700, with nothing for group or
    // others.
    EXPECT_EQ(fs::status(folder / "dados" / "nova").permissions() & fs::perms::all, fs::perms::owner_all);
    // The path runs through a.xml, a regular file, so no folder can be created beneath it.
    EXPECT_FALSE(lan.GravaTextoServidor(texto, comBarras + "\\a.xml", "b.xml"));

    EXPECT_TRUE(lan.BaixaArquivoServidor(comBarras, "a.xml"));
    EXPECT_EQ(readFile(folder / "temp" / "a.xml"), texto.toStdString());
    // In local mode a missing source gives false, whereas the client/server download throws.
    EXPECT_FALSE(lan.BaixaArquivoServidor(comBarras, "falta.xml"));

    writeFile(folder / "comprovante.txt", "via do cliente");
    // The destination already exists, so the copy has to replace it.
    writeFile(folder / "dados" / "documentos" / "c.txt", "antigo");
    EXPECT_TRUE(lan.EnviaArquivoServidor(s.pastaDados() + "\\documentos", "c.txt",
                                         QString::fromStdString((folder / "comprovante.txt").string())));
    EXPECT_EQ(readFile(folder / "dados" / "documentos" / "c.txt"), "via do cliente");
    // The fake was running all along, so an empty list shows that local mode does not touch the
    // network.
    EXPECT_TRUE(fake.requests().empty());
}

// Follows the choice of folder step by step. Locally, the configured folder replaces the default;
// in client/server mode that local folder is ignored, and the default applies again until a server
// path is set.
TEST_F(LanFixture, DataFolderFollowsTheMode)
{
    LanSettings s;
    EXPECT_EQ(s.pastaDados(), "c:\\varnolt\\lorvex\\dados");
    s.pastaBancoLocal = "/srv/loja/dados";
    EXPECT_EQ(s.pastaDados(), "/srv/loja/dados");
    s.clienteServidor = true;
    EXPECT_EQ(s.pastaDados(), "c:\\varnolt\\lorvex\\dados");
    s.caminhoServidorArquivos = "d:\\loja\\dados";
    EXPECT_EQ(s.pastaDados(), "d:\\loja\\dados");
    // For file traffic the host is cut at the colon, so "servidor:5432" gives "servidor".
    s.hostserver = "servidor:5432";
    EXPECT_EQ(s.hostServidor(), "servidor"); // the port is the database's
}

TEST_F(LanClientServer, UploadServesTheFileOnceToTheFileServerOnly)
{
    std::string bytes;
    // Multiplying by 7 steps through all 256 byte values before repeating, as 7 and 256 share no
    // factor, so 3000 bytes cover each value several times over.
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    writeFile(folder / "xml" / "nota.xml", bytes);
    writeFile(folder / "xml" / "outra.xml", "outra");
    const std::string origem = (folder / "xml" / "nota.xml").string();
    FakeFetch outraPasta, outroEndereco, segunda;
    // Runs while the upload is offered but before the file server has fetched it. One attempt asks
    // for a neighbouring file and the other comes from another loopback address; both must connect
    // and get an empty body, without using up the single serving.
    fake.beforeFetch = [&](const FakeFileRequest&) {
        outraPasta = FakeFileServer::fetch("127.0.0.1", uploadPort,
                                           FakeFileServer::downloadTarget((folder / "xml" / "outra.xml").string()));
        outroEndereco =
            FakeFileServer::fetch("127.0.0.1", uploadPort, FakeFileServer::downloadTarget(origem), "127.0.0.2");
    };
    // Repeats the legitimate request right after the real fetch, when the listener should already
    // be closed.
    fake.afterFetch = [&](const FakeFileRequest&, const FakeFetch&) {
        segunda = FakeFileServer::fetch("127.0.0.1", uploadPort, FakeFileServer::downloadTarget(origem));
    };
    // Succeeds only if the file server's own fetch still works after the two refused attempts made
    // in beforeFetch.
    ASSERT_TRUE(lan.EnviaArquivoServidor(kPasta, "nota.xml", QString::fromStdString(origem)));
    EXPECT_EQ(readFile(fake.local(kPasta.toStdString(), "nota.xml")), bytes);
    EXPECT_TRUE(outraPasta.connected);
    EXPECT_EQ(outraPasta.body, "");
    EXPECT_TRUE(outroEndereco.connected);
    EXPECT_EQ(outroEndereco.body, "");
    EXPECT_EQ(segunda.body, ""); // served once: it stopped listening
    EXPECT_FALSE(segunda.connected);
    // Nothing listens once the upload returned.
    EXPECT_FALSE(FakeFileServer::fetch("127.0.0.1", uploadPort, "/").connected);
}

TEST_F(LanClientServer, AFailedUploadStopsTheServerToo)
{
    writeFile(folder / "nota.xml", "x");
    // The queued reply is sent in place of the normal handling, so the file is offered to a server
    // that reports failure. The port must be closed afterwards all the same.
    fake.enqueue(FakeFileServer::reply("<status>FALHA</status>"));
    EXPECT_FALSE(lan.EnviaArquivoServidor(kPasta, "nota.xml", QString::fromStdString((folder / "nota.xml").string())));
    EXPECT_FALSE(FakeFileServer::fetch("127.0.0.1", uploadPort, "/").connected);
    // The source file does not exist, so the call fails without any scripted reply.
    EXPECT_FALSE(lan.EnviaArquivoServidor(kPasta, "nota.xml", QString::fromStdString((folder / "nada.xml").string())));
}

// Exercises the upload server by itself, in this thread. Its requests go through
// fetchWhileServing, since the server can only answer while events are being processed.
class OneShot : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(folder / "pasta" / "nota.xml", "conteudo");
        origem = (folder / "pasta" / "nota.xml").string();
        // Port 0 lets the system choose, so the real number is read back afterwards. The address
        // is the one client allowed to fetch, and the last argument is the lifetime in
        // milliseconds. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(server.activate(QString::fromStdString(origem), QHostAddress("127.0.0.1"), 0, 15000));
        port = server.port();
    }

    // Gives the Windows spelling of a path, to check that the requested name and the registered
    // one are compared without regard to the kind of separator.
    static std::string backslashed(std::string s)
    {
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    }

    TestProgramFolder folder;
    OneShotFileServer server;
    std::string origem;
    int port = 0;
};

TEST_F(OneShot, ServesOnlyAWellFormedDownloadOfTheRegisteredFile)
{
    // Encodes a hand-written request line into a query, for requests that downloadTarget would not
    // build.
    const auto query = [](const std::string& line) { return "/?" + FakeFileServer::encode(line); };
    struct Row {
        const char* name;
        std::string target;
        std::string from;
    } refused[] = {
        {"another file", FakeFileServer::downloadTarget((folder / "pasta" / "outra.xml").string()), "127.0.0.1"},
        {"another address", FakeFileServer::downloadTarget(origem), "127.0.0.2"},
        {"not DOWNLOAD", query("<qvd><req><tpreq>RECTXT</tpreq><arquivo>" + origem + "</arquivo></req></qvd>"),
         "127.0.0.1"},
        {"without <req>", query("<qvd><tpreq>DOWNLOAD</tpreq><arquivo>" + origem + "</arquivo></qvd>"), "127.0.0.1"},
        {"no query", "/nota.xml", "127.0.0.1"},
    };
    // The neighbouring file really exists, so its empty body below is a refusal and not just a
    // failed read.
    writeFile(folder / "pasta" / "outra.xml", "outra");
    // Refusals look alike from outside, status 200 with an empty body, and none of them ends the
    // listening; otherwise a stray request could use up the one serving.
    for (const Row& r : refused) {
        SCOPED_TRACE(r.name);
        const FakeFetch got = fetchWhileServing(port, r.target, r.from);
        EXPECT_TRUE(got.connected);
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, "");
        EXPECT_TRUE(server.isListening());
    }
    // "\" separators name the same file.
    const FakeFetch got = fetchWhileServing(port, FakeFileServer::downloadTarget(backslashed(origem)));
    EXPECT_EQ(got.body, "conteudo");
    EXPECT_TRUE(server.served());
    EXPECT_FALSE(server.isListening());
    // After the successful download, even the correct request can no longer connect.
    EXPECT_FALSE(fetchWhileServing(port, FakeFileServer::downloadTarget(origem)).connected);
}

TEST_F(OneShot, AMissingFileLeavesItListeningAndTheLifetimeEndsIt)
{
    // Removed after activation, so the request is valid but there is nothing to send. That does
    // not count as served, and the server goes on waiting.
    fs::remove(origem);
    EXPECT_EQ(fetchWhileServing(port, FakeFileServer::downloadTarget(origem)).body, "");
    EXPECT_TRUE(server.isListening());
    // Activated again while still listening, this time with a lifetime of 100 ms, and the missing
    // file does not prevent it.
    ASSERT_TRUE(server.activate(QString::fromStdString(origem), QHostAddress("127.0.0.1"), 0, 100));
    QElapsedTimer clock;
    clock.start();
    // Events must be processed for the lifetime to run out; the five-second cap keeps a failure
    // from hanging the test.
    while (server.isListening() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(server.isListening());
}

// The reader is plain text search, not an XML parser. The tag name is trimmed, entities stay as
// they are ("&amp;" is not decoded), and a missing tag on either side gives an empty result, as
// does a closing tag that comes before the opening one.
TEST(LanProtocol, LerTagTakesTheFirstElement)
{
    struct Row {
        const char* tag;
        const char* xml;
        const char* expected;
    } rows[] = {
        {"status", "<qvd><resp><status>OK</status></resp></qvd>", "OK"},
        {" status ", "<status>OK</status>", "OK"},
        {"status", "<status></status>", ""},
        {"status", "<status>OK</status><status>FALHA</status>", "OK"},
        {"status", "<resp>OK</status>", ""},
        {"status", "<status>OK", ""},
        {"status", "</status><status>OK</status>", ""},
        {"texto", "<texto>a &amp; b</texto>", "a &amp; b"},
        {"texto", "<texto>São João</texto>", "São João"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LerTag(QString::fromUtf8(r.tag), QString::fromUtf8(r.xml)), QString::fromUtf8(r.expected)) << r.xml;
}

TEST(LanProtocol, FormBodyEncodesOnlyAfterTheFirstEqualsSign)
{
    // Without an "=" even the space stays as it is. In the next line, whatever follows the first
    // "=" is encoded: the space becomes "+" and "é" its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(HttpClient::formBody("<a>b c</a>"), "<a>b c</a>");
    EXPECT_EQ(HttpClient::formBody("<a x=\"1 2\">é</a>"), "<a x=%221+2%22%3E%C3%A9%3C%2Fa%3E");
    // Names are matched regardless of case, and an unknown one gives no value.
    EXPECT_EQ(RequisicaoLANDeNome("rectxt"), TipoRequisicaoLAN::RecTxt);
    EXPECT_EQ(RequisicaoLANDeNome("LISTA"), std::nullopt);
}

// The scan over 127.0.0.x: .7 answers on the file and database ports, .8 on
// the file port only.
class Scan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listens on .7 alone, so .8 has no database port and drops out when that check is on.
        ASSERT_TRUE(banco.listen(QHostAddress("127.0.0.7"), 0));
        // The workstation's own address fixes the network to scan, here 127.0.0.x. The name lookup
        // is replaced too, so results do not depend on the machine's resolver.
        opcoes.enderecoProprio = [] { return QStringLiteral("127.0.0.50"); };
        opcoes.nomeDoEndereco = [](const QString& ip) {
            return ip == QLatin1String("127.0.0.7") ? QStringLiteral("SERVIDOR") : QString();
        };
        opcoes.portaArquivos = com.port();
        opcoes.portaBanco = banco.serverPort();
    }

    TestProgramFolder folder;
    FakeFileServer com{folder / "a", "127.0.0.7"};
    // The scan tries one file port on all addresses, so this server must share the port of the
    // first, which therefore has to be declared before it.
    FakeFileServer sem{folder / "b", "127.0.0.8", com.port()};
    QTcpServer banco;
    ServerScanOptions opcoes;
};

TEST_F(Scan, FindsTheServersThatAnswer)
{
    QStringList vistos;
    opcoes.consultando = [&](const QString& ip) { vistos << ip; };
    EXPECT_EQ(ProcuraServidores(true, opcoes), QStringList{"SERVIDOR"});
    // From .2 to .255 inclusive makes 254 addresses, each reported in order. This is checked
    // before the second scan, which would add to the same list.
    ASSERT_EQ(vistos.size(), 254);
    EXPECT_EQ(vistos.front(), "127.0.0.2");
    EXPECT_EQ(vistos.back(), "127.0.0.255");
    // Without the database check both are listed; one without a name by its address.
    EXPECT_EQ(ProcuraServidores(false, opcoes), (QStringList{"SERVIDOR", "127.0.0.8"}));
    EXPECT_EQ(com.requests().back().text, "<qvd><req><tpreq>ATIVO</tpreq></req></qvd>");
}

TEST_F(Scan, ProcuraServidorAsksWhenSeveralAnswer)
{
    // The scan shows a notice while it works, so the test first makes sure none is left over that
    // could confuse the check after it.
    ASSERT_FALSE(Tfrmaviso::instancia());
    QStringList linhas;
    // Stands in for the user: it notes what the picker offers, selects the second entry and
    // confirms.
    DialogResponderScope scope([&](DialogRequest& r) {
        auto* picker = qobject_cast<Tfrmselecionabd*>(r.dialog);
        ASSERT_TRUE(picker);
        for (int i = 0; i < picker->lista->count(); ++i)
            linhas << picker->lista->item(i)->text();
        picker->lista->setCurrentRow(1);
        picker->btokClick();
    });
    EXPECT_EQ(ProcuraServidor(false, opcoes), "127.0.0.8");
    EXPECT_EQ(linhas, (QStringList{"SERVIDOR", "127.0.0.8"}));
    // Deferred deletions are only carried out by an event loop, and none runs here, so they are
    // flushed by hand before the notice is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tfrmaviso::instancia()); // the notice is gone
    // One server: no question.
    EXPECT_EQ(ProcuraServidor(true, opcoes), "SERVIDOR");
    // Two searches were made but only one dialog was recorded, the one for the search that found
    // two servers.
    EXPECT_EQ(scope.names(), QStringList{"Tfrmselecionabd"});
}

// Covers two ways to find nothing: a port where nobody listens, and a workstation without an
// address, which leaves no network to scan.
TEST(ScanAlone, NoneFoundIsEmpty)
{
    ServerScanOptions o;
    o.enderecoProprio = [] { return QStringLiteral("127.0.0.50"); };
    o.portaArquivos = freePort();
    EXPECT_TRUE(ProcuraServidores(false, o).isEmpty());
    o.enderecoProprio = [] { return QString(); };
    EXPECT_TRUE(ProcuraServidores(false, o).isEmpty());
}

} // namespace
