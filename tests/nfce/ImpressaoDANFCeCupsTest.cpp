// The DANFCe of an issued note down to a private CUPS queue named by
// `nfce_porta_40`: the roll through the report engine and the receipt
// printer's `danfce.txt` as a raw job, each followed by the cut and the
// drawer. Its own program: the CUPS library reads the scheduler's address
// once per process.
#include "core/ProgramFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ImpressaoDANFCe.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/ui/PrintingServices.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/nfce/FiscalShopFixture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfTools.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ImpressaoDANFCeCups : public qvtest::FiscalShop {};

TEST_P(ImpressaoDANFCeCups, RollAndReceiptPrinterReachTheQueueBeforeTheCutAndTheDrawer)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    QV_REQUIRE_PDF_TOOLS();
    const QString fila = QStringLiteral("caixa1");
    ASSERT_TRUE(cups.addPrinter(fila)) << cups.failure().toStdString();
    qvrawspool::SpoolerScope spooler(std::make_shared<qvrawspool::CupsRawSpooler>());
    qvfiscal::InstalarImpressosFiscais();
    InstalarImpressao();
    ConfigurarNFCe();
    qvtest::NotaDANFCe(dmfiscal().nfce().NotasFiscais().Add().NFe());
    setPath("nfce_porta_40", fila);
    setPath("NFCE_Acionar_Gaveta_Guilhotina", true);
    setPath("NFCE_DANFCe_Largura_Bobina", QVariant());
    setPath("nfce_preview", false);

    setPath("NFCE_danfce_modelo", 0);
    ImprimirDANFCe();
    setPath("NFCE_danfce_modelo", 2);
    ImprimirDANFCe();

    const auto jobs = cups.waitForJobs(fila, 6);
    ASSERT_EQ(jobs.size(), 6u);
    // The roll: a PDF of the 280 px (74 mm) paper.
    EXPECT_TRUE(qvtest::pdfText(jobs[0].file).contains(QStringLiteral("NFC-e nº 000001001")));
    EXPECT_NEAR(qvtest::pdfPageSizePt(jobs[0].file).width(), 209.8, 0.5);
    QFile danfce(ProgramFolder::file(QStringLiteral("danfce.txt")));
    ASSERT_TRUE(danfce.open(QIODevice::ReadOnly));
    EXPECT_EQ(jobs[3].bytes, danfce.readAll());
    EXPECT_EQ(jobs[3].title, QStringLiteral("TA - NFC-e - Doc."));
    for (int cut : {1, 4}) {
        EXPECT_TRUE(jobs[cut].bytes.contains("\x1dV")) << cut;
        EXPECT_TRUE(jobs[cut + 1].bytes.contains("\x1bp")) << cut + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ImpressaoDANFCeCups, ::testing::Values(SqlEngine::SQLite), ::qvtest::EngineName);

} // namespace
