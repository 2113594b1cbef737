// The raw spooler: jobs to the private CUPS scheduler, to files and
// devices, to a serial port set raw and to a network printer's raw port.
#include "platform/rawspool/PrinterLine.h"
#include "platform/rawspool/RawSpooler.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StandInNetworkPrinter.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

using namespace qvrawspool;

namespace {

// The job is read back from the scheduler's side, so the comparison covers the whole way through
// CUPS and not just what submit() reports. The two queues are set up before the first job because
// the list of printers is checked at the end.
TEST(RawSpooler, CupsQueueReceivesTheBytesUnchangedUnderTheJobName)
{
    qvtest::CupsTestServer cups; // the only scheduler of this program: CUPS reads its address once
    QV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("recibos"))) << cups.failure().toStdString();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("etiquetas"))) << cups.failure().toStdString();
    CupsRawSpooler s;
    // The length is given because the data holds zero bytes: built from the bare literal, the
    // array would end at the first zero, after 7 bytes. The 12 counts Ç as two bytes, as UTF-8
    // stores it.
    QByteArray bytes("\x1b@AÇ\r\n\x00\xff\x1dV\x00", 12);
    EXPECT_TRUE(s.submit(QStringLiteral("recibos"), QStringLiteral("TA - NFC-e - Doc."), bytes).ok());
    const auto jobs = cups.waitForJobs(QStringLiteral("recibos"), 1);
    // The size is asserted, not just expected, because the next lines index jobs[0]. The bytes are
    // compared as hex so that a mismatch can be read in the test output.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes.toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(jobs[0].title, QStringLiteral("TA - NFC-e - Doc."));

    // A name with no queue and an empty name both have to end as ImpressoraNaoEncontrada, a state
    // of its own, distinct from the Falhou of a job that was begun and broke.
    const ResultadoEnvio r = s.submit(QStringLiteral("nao-existe"), QStringLiteral("x"), bytes);
    EXPECT_EQ(r.estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_EQ(s.submit(QString(), QStringLiteral("x"), bytes).estado, EstadoEnvio::ImpressoraNaoEncontrada);

    // Each queue is searched for by name, so the test depends neither on the order of the list nor
    // on its length.
    const std::vector<QString> filas = s.impressoras();
    EXPECT_NE(std::find(filas.begin(), filas.end(), QStringLiteral("recibos")), filas.end());
    EXPECT_NE(std::find(filas.begin(), filas.end(), QStringLiteral("etiquetas")), filas.end());
}

// The printer name alone picks the way out: the "file:" prefix or a path under /dev bypasses the
// scheduler, so this test starts no CUPS server.
TEST(RawSpooler, FilesAndDevicesAreWrittenDirectly)
{
    qvtest::TestProgramFolder folder;
    const QString arquivo = QString::fromStdString((folder.path() / "saida.prn").string());
    CupsRawSpooler s;
    EXPECT_TRUE(s.submit("file:" + arquivo, "x", "primeiro").ok());
    // A second job to the same file replaces the first. The read below must give "segundo" alone,
    // not "primeirosegundo".
    EXPECT_TRUE(s.submit("file:" + arquivo, "x", "segundo").ok());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("segundo"));
    // saida.prn is a regular file by now, so no path below it can be opened. That counts as a
    // printer not found, just like the missing device on the next line.
    EXPECT_EQ(s.submit("file:" + arquivo + "/nao/existe", "x", "a").estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_EQ(s.submit("/dev/nao-existe-qv", "x", "a").estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_TRUE(s.submit("/dev/null", "x", "a").ok());
}

// A job of ESC/POS bytes with bare line feeds, a QR block among them.
QByteArray trabalhoComLF()
{
    QByteArray b("\x1b@\x1bt\x02LINHA 1\nLINHA 2\r\n", 20);
    // The explicit 8 keeps the zero byte in the block header; without it the array would end after
    // four bytes. The line feed inside the address is data, so a terminal that turned LF into CR
    // LF would damage the block and not just the text lines.
    b += QByteArray("\x1d(k\x0d\x00\x31\x50\x30", 8) + QByteArray("http://a\n/b", 11) + "\n\x1dV\x00";
    return b;
}

TEST(RawSpooler, SerialPortIsSetRawAtTheLineSettingsAndGetsTheBytesUnchanged)
{
    qvtest::PseudoTerminal pty;
    ASSERT_TRUE(pty.aberto());
    pty.comoTerminalDoSistema();
    ASSERT_TRUE(EhPortaSerial(pty.nome()));
    EXPECT_FALSE(EhPortaSerial(QStringLiteral("/dev/null")));
    // A pseudo-terminal keeps 8 bits without parity whatever it is told;
    // speed and stop bits show.
    const struct {
        // Each row pairs the settings handed to submit() with what termios must show afterwards.
        // The empty first row checks the defaults: 9600 with one stop bit.
        LinhaSerial linha;
        speed_t velocidade;
        bool doisStop;
    } casos[] = {
        {{}, B9600, false},
        {{19200, 8, 'N', 1}, B19200, false},
        {{115200, 7, 'E', 2}, B115200, true},
        {{4800, 8, 'O', 1}, B4800, false},
    };
    CupsRawSpooler s;
    // All cases share one terminal, so each job has to replace the settings left by the one
    // before. After 115200 with two stop bits, the last row must bring the speed down to 4800 and
    // clear CSTOPB again.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.velocidade);
        const QByteArray dados = trabalhoComLF();
        ASSERT_TRUE(s.submit(pty.nome(), QStringLiteral("x"), dados, c.linha).ok());
        // Reading the job back in full also leaves nothing pending, which the check for an empty
        // read at the end of the test relies on.
        EXPECT_EQ(pty.ler().toHex(' '), dados.toHex(' '));
        const termios l = pty.linha();
        EXPECT_EQ(cfgetospeed(&l), c.velocidade);
        EXPECT_EQ(l.c_oflag & OPOST, 0u) << "no output processing: LF stays LF";
        EXPECT_EQ((l.c_cflag & CSTOPB) != 0, c.doisStop);
    }
    // A speed the system has no setting for is refused before a byte goes.
    const ResultadoEnvio r = s.submit(pty.nome(), QStringLiteral("x"), "A", LinhaSerial{12345});
    // The device exists and opens, so the refusal is Falhou and not ImpressoraNaoEncontrada.
    EXPECT_EQ(r.estado, EstadoEnvio::Falhou);
    EXPECT_TRUE(pty.ler().isEmpty());
}

TEST(RawSpooler, NetworkPrinterAddresses)
{
    const struct {
        const char* nome;
        const char* host; // null: not a network printer
        int porta;
    } casos[] = {
        {"192.168.0.50:9100", "192.168.0.50", 9100},
        {"impressora-caixa.local:9101", "impressora-caixa.local", 9101},
        {"socket://192.168.0.50", "192.168.0.50", 9100},
        {"socket://10.0.0.7:4000/", "10.0.0.7", 4000},
        {"socket://[fe80::1]:9100", "fe80::1", 9100},
        {"caixa1", nullptr, 0},
        {"/dev/ttyS0", nullptr, 0},
        {"file:/tmp/x.prn", nullptr, 0},
        {"192.168.0.50:99999", nullptr, 0},
        {"Fila do caixa:1", nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<EnderecoRede> e = EnderecoDeRede(QString::fromUtf8(c.nome));
        ASSERT_EQ(e.has_value(), c.host != nullptr);
        if (e) {
            EXPECT_EQ(e->host, QString::fromUtf8(c.host));
            EXPECT_EQ(e->porta, c.porta);
        }
    }
}

TEST(RawSpooler, NetworkPrinterGetsTheBytesOverOneConnection)
{
    qvtest::StandInNetworkPrinter impressora;
    const QByteArray dados = trabalhoComLF().repeated(200); // more than one write's worth
    CupsRawSpooler s;
    ASSERT_TRUE(s.submit(QStringLiteral("127.0.0.1:%1").arg(impressora.port()), QStringLiteral("x"), dados).ok());
    // The 200 repeats must come back as a single job; a client that opened a new connection for
    // each write would break them up.
    const QList<QByteArray> jobs = impressora.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], dados);
    // Nobody listening: the job fails and says where.
    const int porta = impressora.port();
    impressora.stop();
    const ResultadoEnvio r = s.submit(QStringLiteral("socket://127.0.0.1:%1").arg(porta), QStringLiteral("x"), dados);
    EXPECT_EQ(r.estado, EstadoEnvio::Falhou);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("127.0.0.1:%1").arg(porta))) << r.mensagem.toStdString();
}

TEST(RawSpooler, CaptureRecordsJobsInOrderAndRefusesUnknownPrinters)
{
    // The test keeps its own shared pointer, so the recorded jobs can still be read after the
    // scope has ended.
    auto capture = std::make_shared<CaptureSpooler>();
    capture->conhecidas = {"a"};
    {
        // While the scope lives, spooler() hands out the capture; when the block closes, the
        // earlier spooler is back, as the last line of the test checks.
        SpoolerScope scope(capture);
        EXPECT_TRUE(spooler().submit("a", "j1", "1").ok());
        EXPECT_FALSE(spooler().submit("b", "j2", "2").ok());
        EXPECT_TRUE(spooler().submit("a", "j3", "3").ok());
    }
    // The refused j2 leaves no entry, so the list is j1, j3 and index 1 holds j3.
    ASSERT_EQ(capture->trabalhos.size(), 2u);
    EXPECT_EQ(capture->trabalhos[1].trabalho, "j3");
    EXPECT_NE(&spooler(), capture.get());
}

} // namespace
