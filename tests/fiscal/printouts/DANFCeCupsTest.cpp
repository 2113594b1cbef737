// The roll DANFCe through the NF-e component's note collection: one PDF per
// note, one job on a private CUPS queue, the preview, the entries it does
// not print. Its own program: the CUPS library reads the scheduler's
// address once per process.
#include "fiscal/base/QvException.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "platform/report/PrintJob.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qvfiscal;

TEST(DANFCeColecao, DuasNotasEmArquivosUmTrabalhoCupsEPreview)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    QV_REQUIRE_PDF_TOOLS();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("bobina"))) << cups.failure().toStdString();
    qvtest::TestProgramFolder pasta;
    InstalarImpressosFiscais();
    auto* danfce = dynamic_cast<TQvNFeDANFCeFortes*>(RegistroImpressosFiscais::Impresso("danfece"));
    ASSERT_NE(danfce, nullptr);
    EXPECT_EQ(danfce->LarguraPapelMm(), 74);
    EXPECT_NE(dynamic_cast<TQvNFeDANFCeFortesA4*>(RegistroImpressosFiscais::Impresso("danfeceqr")), nullptr);
    TQvNFe nfe;
    nfe.SetDANFE(danfce);
    std::string chaves[2];
    for (int i = 0; i < 2; ++i) {
        TNFe& n = nfe.NotasFiscais().Add().NFe();
        qvtest::NotaDANFCe(n);
        chaves[i] = qvtest::kChaveDANFCe.substr(0, 43) + std::to_string(i);
        n.infNFe.ID = "NFe" + chaves[i];
        n.Ide.nNF = 1001 + i;
    }
    danfce->SetPathPDF(pasta.str());
    danfce->IndexImpressaoIndividual = 5;
    nfe.NotasFiscais().ImprimirPDF();
    for (const std::string& c : chaves)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(pasta.str() + "/" + c + "-nfe.pdf"))) << c;
    EXPECT_EQ(danfce->ArquivoPDF(), pasta.str() + "/" + chaves[1] + "-nfe.pdf");
    EXPECT_EQ(danfce->IndexImpressaoIndividual, 0);

    // One name for a list: each file gets its key.
    danfce->SetNomeDocumento("venda.pdf");
    nfe.NotasFiscais().ImprimirPDF();
    for (const std::string& c : chaves)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(pasta.str() + "/venda-" + c + ".pdf"))) << c;

    danfce->MostraPreview = false;
    danfce->Impressora = "bobina";
    nfe.NotasFiscais().Imprimir();
    const auto jobs = cups.waitForJobs(QStringLiteral("bobina"), 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, QStringLiteral("venda.pdf"));
    EXPECT_TRUE(qvtest::pdfText(jobs[0].file).contains(QStringLiteral("NFC-e nº 000001001")));
    EXPECT_NEAR(qvtest::pdfPageSizePt(jobs[0].file).width(), 209.8, 0.5);

    // With the preview on, the scripted preview gets the first note's pages.
    QStringList vistos;
    qvreport::installPreview([&vistos](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) {
        vistos << doc.title;
        for (const qvreport::Page& p : doc.pages)
            vistos << p.texts();
    });
    danfce->MostraPreview = true;
    nfe.NotasFiscais().Imprimir();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_EQ(vistos.front(), QStringLiteral("venda.pdf"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("NFC-e nº 000001001 Série 001 10/03/2025 09:59:00")));
    qvreport::installPreview(nullptr);

    try {
        danfce->ImprimirINUTILIZACAO();
        FAIL() << "sem exceção";
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "ImprimirINUTILIZACAO não implementado em: TQvNFeDANFCeFortes");
    }
    nfe.SetDANFE(nullptr);
}

TEST(DANFCeColecao, SemNotaNemComponente)
{
    TQvNFeDANFCeFortes bobina;
    TQvNFeDANFCeFortesA4 a4;
    TNFe nota;
    qvtest::NotaDANFCe(nota);
    for (DANFCeRelatorio* d : {static_cast<DANFCeRelatorio*>(&bobina), static_cast<DANFCeRelatorio*>(&a4)}) {
        SCOPED_TRACE(d->ClassName());
        try {
            d->ImprimirDANFE();
            FAIL() << "sem exceção";
        } catch (const EQvNFeException& e) {
            EXPECT_STREQ(e.what(), "Componente QvNFe não atribuído");
        }
    }
    // The A4 PDF asks for the component even with a note; the roll does not.
    EXPECT_THROW(a4.ImprimirDANFEPDF(&nota), EQvNFeException);
    qvtest::TestProgramFolder pasta;
    bobina.SetPathPDF(pasta.str());
    bobina.ImprimirDANFEPDF(&nota);
    EXPECT_FALSE(bobina.ArquivoPDF().empty());

    // A folder that cannot be made leaves no name behind.
    bobina.SetPathPDF("/proc/nao-existe/pdf/");
    EXPECT_ANY_THROW(bobina.ImprimirDANFEResumidoPDF(&nota));
    EXPECT_EQ(bobina.ArquivoPDF(), pasta.str() + "/" + qvtest::kChaveDANFCe + "-nfe.pdf");
}
