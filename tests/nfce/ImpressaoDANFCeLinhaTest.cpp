// The receipt printer's DANFCe reaching a printer with no queue: a serial
// port left by the system as a terminal (LF sent as CR LF) and a network
// printer's raw port on 127.0.0.1. Both receive `danfce.txt` byte for byte,
// with the accents in the page the print named.
#include "core/ProgramFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ImpressaoDANFCe.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/ui/PrintingServices.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/nfce/FiscalShopFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StandInNetworkPrinter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <termios.h>

namespace {

class ImpressaoDANFCeLinha : public qvtest::FiscalShop {
protected:
    void SetUp() override
    {
        FiscalShop::SetUp();
        if (!dbs_)
            return;
        qvfiscal::InstalarImpressosFiscais();
        InstalarImpressao();
        ConfigurarNFCe();
        qvtest::NotaDANFCe(dmfiscal().nfce().NotasFiscais().Add().NFe());
        setPath("NFCE_danfce_modelo", 2);
        setPath("NFCE_Acionar_Gaveta_Guilhotina", false);
        setPath("NFCE_Perguntar_Para_Imprimir", false);
    }
    static QByteArray danfce()
    {
        QFile f(ProgramFolder::file(QStringLiteral("danfce.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The job as the printer must get it: line ends as the driver wrote
    // them, the code page 850 chosen by default and its accents.
    static void conferir(const QByteArray& recebido, const QByteArray& arquivo)
    {
        ASSERT_FALSE(arquivo.isEmpty());
        EXPECT_EQ(recebido.size(), arquivo.size());
        EXPECT_EQ(recebido, arquivo);
        EXPECT_TRUE(arquivo.contains("\x1bt\x02")) << "ESC t 2: page 850";
        // "Eletrônica" with ô as 850 writes it (0x93).
        EXPECT_TRUE(arquivo.contains("Eletr\x93nica"));
    }
    qvrawspool::SpoolerScope spooler_{std::make_shared<qvrawspool::CupsRawSpooler>()};
};

TEST_P(ImpressaoDANFCeLinha, SerialPortReceivesTheDANFCeByteForByteAtTheConfiguredSpeed)
{
    qvtest::PseudoTerminal pty;
    ASSERT_TRUE(pty.aberto());
    pty.comoTerminalDoSistema();
    setPath("nfce_porta_40", pty.nome());
    setPath("NFCE_Baud_Porta_DANFE_ESC_POS", 38400);

    ImprimirDANFCe();

    conferir(pty.ler(), danfce());
    const termios linha = pty.linha();
    EXPECT_EQ(cfgetospeed(&linha), static_cast<speed_t>(B38400));
    EXPECT_EQ(linha.c_oflag & OPOST, 0u);
}

TEST_P(ImpressaoDANFCeLinha, NetworkPrinterReceivesTheDANFCeByteForByte)
{
    qvtest::StandInNetworkPrinter impressora;
    setPath("nfce_porta_40", QStringLiteral("127.0.0.1:%1").arg(impressora.port()));

    ImprimirDANFCe();

    const QList<QByteArray> jobs = impressora.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    conferir(jobs.front(), danfce());
}

INSTANTIATE_TEST_SUITE_P(SQLite, ImpressaoDANFCeLinha, ::testing::Values(SqlEngine::SQLite), ::qvtest::EngineName);

} // namespace
