// The portrait DANFE through the NF-e component's note collection: one PDF
// file per note, a stream, and one print job of every note (each numbered
// from "fl. 1") on a private CUPS queue. Its own program: the CUPS library
// reads the scheduler's address once per process.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sstream>

using namespace qvfiscal;

TEST(DANFeRetratoComponente, DuasNotasEmArquivosEUmTrabalhoCups)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    QV_REQUIRE_PDF_TOOLS();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("danfe-retrato"))) << cups.failure().toStdString();
    InstalarFormulariosDANFe();
    qvtest::TestProgramFolder pasta;
    TQvNFeDANFeRL danfe;
    TQvNFe nfe;
    nfe.SetDANFE(&danfe);
    std::string chaves[2];
    for (int i = 0; i < 2; ++i) {
        TNFe& n = nfe.NotasFiscais().Add().NFe();
        n.Emit.xNome = "MERCEARIA MODELO LTDA";
        for (int item = 0; item < (i == 0 ? 3 : 80); ++item)
            n.Det.New().Prod.xProd = "PRODUTO " + std::to_string(item + 1);
        n.procNFe.cStat = 100;
        chaves[i] = "3525031122233300018155001000001001127182818" + std::to_string(i);
        n.infNFe.ID = "NFe" + chaves[i];
        n.Ide.nNF = 1001 + i;
    }
    danfe.SetPathPDF(pasta.str());
    nfe.NotasFiscais().ImprimirPDF();
    for (const std::string& c : chaves)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(pasta.str() + "/" + c + "-nfe.pdf"))) << c;
    std::ostringstream fluxo;
    nfe.NotasFiscais().ImprimirPDF(fluxo);
    EXPECT_EQ(fluxo.str().rfind("%PDF-", 0), 0u);

    danfe.MostraPreview = false;
    danfe.Impressora = "danfe-retrato";
    nfe.NotasFiscais().Imprimir();
    nfe.NotasFiscais().ImprimirCancelado();
    const auto jobs = cups.waitForJobs(QStringLiteral("danfe-retrato"), 2);
    ASSERT_EQ(jobs.size(), 2u);
    const QStringList paginas = qvtest::pdfText(jobs[0].file).split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 3);
    // One job: the first note's page, then the second note from "fl. 1".
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("fl. 1/1")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("fl. 1/2")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("fl. 2/2")));
    EXPECT_FALSE(qvtest::pdfText(jobs[0].file).contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_TRUE(qvtest::pdfText(jobs[1].file).contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_FALSE(danfe.Cancelada());
}
