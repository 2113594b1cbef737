// The raw spooler: jobs to the private CUPS scheduler, to files and devices.
#include "platform/rawspool/RawSpooler.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvrawspool;

namespace {

TEST(RawSpooler, CupsQueueReceivesTheBytesUnchangedUnderTheJobName)
{
    qvtest::CupsTestServer cups; // the only scheduler of this program: CUPS reads its address once
    QV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("recibos"))) << cups.failure().toStdString();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("etiquetas"))) << cups.failure().toStdString();
    CupsRawSpooler s;
    QByteArray bytes("\x1b@AÇ\r\n\x00\xff\x1dV\x00", 12);
    EXPECT_TRUE(s.submit(QStringLiteral("recibos"), QStringLiteral("TA - NFC-e - Doc."), bytes).ok());
    const auto jobs = cups.waitForJobs(QStringLiteral("recibos"), 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes.toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(jobs[0].title, QStringLiteral("TA - NFC-e - Doc."));

    const ResultadoEnvio r = s.submit(QStringLiteral("nao-existe"), QStringLiteral("x"), bytes);
    EXPECT_EQ(r.estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_EQ(s.submit(QString(), QStringLiteral("x"), bytes).estado, EstadoEnvio::ImpressoraNaoEncontrada);

    const std::vector<QString> filas = s.impressoras();
    EXPECT_NE(std::find(filas.begin(), filas.end(), QStringLiteral("recibos")), filas.end());
    EXPECT_NE(std::find(filas.begin(), filas.end(), QStringLiteral("etiquetas")), filas.end());
}

TEST(RawSpooler, FilesAndDevicesAreWrittenDirectly)
{
    qvtest::TestProgramFolder folder;
    const QString arquivo = QString::fromStdString((folder.path() / "saida.prn").string());
    CupsRawSpooler s;
    EXPECT_TRUE(s.submit("file:" + arquivo, "x", "primeiro").ok());
    EXPECT_TRUE(s.submit("file:" + arquivo, "x", "segundo").ok());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("segundo"));
    EXPECT_EQ(s.submit("file:" + arquivo + "/nao/existe", "x", "a").estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_EQ(s.submit("/dev/nao-existe-qv", "x", "a").estado, EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_TRUE(s.submit("/dev/null", "x", "a").ok());
}

TEST(RawSpooler, CaptureRecordsJobsInOrderAndRefusesUnknownPrinters)
{
    auto capture = std::make_shared<CaptureSpooler>();
    capture->conhecidas = {"a"};
    {
        SpoolerScope scope(capture);
        EXPECT_TRUE(spooler().submit("a", "j1", "1").ok());
        EXPECT_FALSE(spooler().submit("b", "j2", "2").ok());
        EXPECT_TRUE(spooler().submit("a", "j3", "3").ok());
    }
    ASSERT_EQ(capture->trabalhos.size(), 2u);
    EXPECT_EQ(capture->trabalhos[1].trabalho, "j3");
    EXPECT_NE(&spooler(), capture.get());
}

} // namespace
