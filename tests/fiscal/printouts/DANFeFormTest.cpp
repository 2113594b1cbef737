// The A4 DANFE component through a registered test layout: PDF files and
// their metadata, one print job for a list of notes, the preview and the
// private CUPS queue.
#include "FormularioTeste.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "platform/report/PrintJob.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qvfiscal;

namespace {

// Puts n into the key twice, in the note number and near the end, so each note gets a key of its
// own. n must be from 1 to 9: a value of 10 would add a digit in both places and change the length
// of the key.
std::string Chave(int n)
{
    return "432012123456780001955500100000000" + std::to_string(n) + "1000000" + std::to_string(n) + "0";
}

// A small test layout is registered under the name of the A4 portrait form, so the component picks
// it as it would the real one. The registry, the application folder and the preview are shared by
// the whole test program, which is why TearDown puts them back.
class DANFeFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistrarFormularioDANFe<qvtest::FormularioTeste>("TfrlDANFeRLRetrato");
        // Ties the print-out to the component that holds the notes, so a print call without a note
        // can find them.
        danfe.SetQvNFe(&nfe);
        danfe.SetPathPDF(pasta.str());
        DefinirPastaAplicacao(pasta.str() + "/");
    }
    void TearDown() override
    {
        // Without this, later tests in the same program would still get the test layout, and an
        // installed preview could call back into locals that are gone.
        RegistroFormulariosDANFe::Registrar("TfrlDANFeRLRetrato", nullptr);
        qvreport::installPreview({});
        DefinirPastaAplicacao("");
    }
    TNFe& Nota(int n, int itens = 2)
    {
        TNFe& nota = nfe.NotasFiscais().Add().NFe();
        nota.infNFe.ID = "NFe" + Chave(n);
        // The first note gets number 1001, the second 1002. This is the number shown in titles,
        // and it is independent of the one inside the key.
        nota.Ide.nNF = 1001 + n - 1;
        nota.Emit.xNome = "LOJA DE TESTES LTDA";
        for (int i = 0; i < itens; ++i) {
            auto& det = nota.Det.New();
            det.Prod.xProd = "PRODUTO " + std::to_string(i + 1);
            det.Prod.vProd = Currency::fromDouble(10 * (i + 1));
        }
        // The total is fixed and unrelated to the items, which add up to 30 by default, so a
        // printed 1.234,56 can come only from the totals block.
        nota.Total.ICMSTot.vNF = Currency::fromDouble(1234.56);
        return nota;
    }

    qvtest::TestProgramFolder pasta;
    TQvNFe nfe;
    TQvNFeDANFeRL danfe;
};

} // namespace

TEST_F(DANFeFormTest, PdfDeDuasNotasComTituloTamanhoEChaveLegivel)
{
    QV_REQUIRE_PDF_TOOLS();
    Nota(1);
    Nota(2);
    // A null note means all the loaded ones. Each is saved to its own file, named after its key.
    danfe.ImprimirDANFEPDF(nullptr);
    const QString arquivo = QString::fromStdString(pasta.str() + "/" + Chave(1) + "-nfe.pdf");
    EXPECT_EQ(QString::fromStdString(danfe.ArquivoPDF()),
              arquivo + "\r\n" + QString::fromStdString(pasta.str() + "/" + Chave(2) + "-nfe.pdf"));
    EXPECT_EQ(qvtest::pdfInfo(arquivo, QStringLiteral("Title")), QStringLiteral("DANFE - Nota fiscal nº 000.001.001"));
    EXPECT_EQ(qvtest::pdfPageSizePt(arquivo), QSizeF(595, 842));
    const QString texto = qvtest::pdfText(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA DE TESTES LTDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR TOTAL: 1.234,56")));
    EXPECT_TRUE(texto.contains(QStringLiteral("fl. 1/1")));
    EXPECT_TRUE(qvtest::pdfBarcodes(arquivo).contains("CODE-128:" + QString::fromStdString(Chave(1))));
    // The index of the note being printed must be back at 0 after the list, so that the next job
    // starts afresh.
    EXPECT_EQ(danfe.IndexImpressaoIndividual, 0);
}

TEST_F(DANFeFormTest, PdfNumFluxoEErrosDoArquivo)
{
    Nota(1);
    std::ostringstream out;
    danfe.ImprimirDANFEPDF(out, nullptr);
    // With a start position of 0, rfind can match only at the very beginning, which is where a PDF
    // carries its signature.
    EXPECT_EQ(out.str().rfind("%PDF-", 0), 0u);

    // A plain file takes the place of a folder, so creating "sub" beneath it fails whatever the
    // user's rights are. The temporary stream is closed at the end of this statement.
    std::ofstream(pasta.str() + "/arquivo") << "x";
    danfe.SetNomeDocumento(pasta.str() + "/arquivo/sub/nota.pdf");
    try {
        danfe.ImprimirDANFEPDF(nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message names the folder with its closing slash and leaves out the file name.
        EXPECT_EQ(std::string(e.what()),
                  "Erro ao gerar PDF. Diretório: " + pasta.str() + "/arquivo/sub/ não pode ser criado");
    }
}

TEST_F(DANFeFormTest, TresNotasNumTrabalhoCadaRelatorioNumeradoDesde1)
{
    Nota(1, 3);
    Nota(2, 80); // more than one page
    Nota(3, 1);
    qvreport::PageDocument visto;
    qvreport::PrintOptions opcoes;
    int chamadas = 0;
    qvreport::installPreview([&](const qvreport::PageDocument& d, const qvreport::PrintOptions& o) {
        // The document is copied so that it can be examined after printing. The counter shows that
        // the three notes arrive as one job and not as three.
        visto = d;
        opcoes = o;
        ++chamadas;
    });
    danfe.Impressora = "fila";
    danfe.ImprimirDANFE(nullptr);
    ASSERT_EQ(chamadas, 1);
    EXPECT_EQ(visto.previewCaption, QStringLiteral("DANFe"));
    EXPECT_EQ(opcoes.printer, QStringLiteral("fila"));
    // One page for the first note, at least two for the second with its 80 items, and one for the
    // third.
    ASSERT_GE(visto.pages.size(), 4u);
    std::vector<std::pair<int, int>> numeros; // report, page
    for (const auto& p : visto.pages)
        numeros.emplace_back(p.reportIndex, p.number);
    EXPECT_EQ(numeros.front(), std::make_pair(0, 1));
    // Page 1 of the list is the first page of the second note: the report index moves on and the
    // page number starts again at 1.
    EXPECT_EQ(numeros[1], std::make_pair(1, 1));
    EXPECT_EQ(numeros[2], std::make_pair(1, 2));
    EXPECT_EQ(numeros.back(), std::make_pair(2, 1));
    const auto folha = visto.pages[2].find(QStringLiteral("folha"));
    ASSERT_EQ(folha.size(), 1u);
    // The number of sheets after the slash is left open, as it depends on how many items fit on a
    // page.
    EXPECT_TRUE(folha[0]->text().startsWith(QLatin1String("fl. 2/")));
}

TEST_F(DANFeFormTest, CanceladaSoDuranteAImpressaoCancelada)
{
    Nota(1);
    QStringList textos;
    qvreport::installPreview([&](const qvreport::PageDocument& d, const qvreport::PrintOptions&) {
        textos = d.pages.front().texts();
        // The failure comes after the texts are kept, in the middle of printing. The cancelled
        // mark must be taken off on this path too, or the next ordinary DANFE would come out as
        // cancelled.
        throw std::runtime_error("falha na visualização");
    });
    EXPECT_THROW(danfe.ImprimirDANFECancelado(nullptr), std::runtime_error);
    EXPECT_TRUE(textos.contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_FALSE(danfe.Cancelada());
    qvreport::installPreview(
        [&](const qvreport::PageDocument& d, const qvreport::PrintOptions&) { textos = d.pages.front().texts(); });
    danfe.ImprimirDANFE(nullptr);
    EXPECT_FALSE(textos.contains(QStringLiteral("NF-e CANCELADA")));
}

TEST_F(DANFeFormTest, ImprimeNaFilaCupsPrivada)
{
    qvtest::CupsTestServer cups;
    // The test needs a running CUPS server and the PDF tools, so both are checked before any
    // printer is added.
    QV_REQUIRE_CUPS(cups);
    QV_REQUIRE_PDF_TOOLS();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("danfe-teste"))) << cups.failure().toStdString();
    Nota(1);
    // With the preview off, the job goes straight to the named queue.
    danfe.MostraPreview = false;
    danfe.Impressora = "danfe-teste";
    danfe.SetNumCopias(2);
    danfe.ImprimirDANFE(nullptr);
    // CUPS handles jobs in the background, so the test waits for the job to arrive before reading
    // it.
    const auto jobs = cups.waitForJobs(QStringLiteral("danfe-teste"), 1);
    ASSERT_EQ(jobs.size(), 1u);
    // The copies are an attribute of the job: two copies give one job, not two.
    EXPECT_EQ(jobs[0].copies, 2);
    EXPECT_EQ(jobs[0].title, QStringLiteral("DANFE - Nota fiscal nº 000.001.001"));
    EXPECT_TRUE(qvtest::pdfText(jobs[0].file).contains(QStringLiteral("LOJA DE TESTES LTDA")));

    danfe.Impressora = "nao-existe";
    try {
        danfe.ImprimirDANFE(nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        // An unknown queue must raise an error that names it, and not fall back to another
        // printer.
        EXPECT_STREQ(e.what(), "Impressora não encontrada: nao-existe");
    }
}

TEST(ImpressosFiscais, DanfeComValoresDoProjetoRegistradoParaOModuloFiscal)
{
    {
        // The inner block limits the life of the print-outs object. While it exists the registry
        // answers to "danfe", and after the block the lookup must give null, so no pointer to a
        // destroyed object remains.
        ImpressosFiscais impressos;
        // The cast gives null for a missing entry or another type, so the comparison below catches
        // both, and the ASSERT stops the test before the pointer is used.
        auto* danfe = dynamic_cast<TQvNFeDANFeRL*>(RegistroImpressosFiscais::Impresso("danfe"));
        ASSERT_EQ(danfe, &impressos.danfe());
        EXPECT_EQ(danfe->PosCanhoto, prRodape);
        EXPECT_FALSE(danfe->ExibeCampoFatura);
        EXPECT_DOUBLE_EQ(danfe->MargemSuperior, 5);
        EXPECT_DOUBLE_EQ(danfe->MargemInferior, 5);
        EXPECT_DOUBLE_EQ(danfe->MargemEsquerda, 7.5);
        EXPECT_DOUBLE_EQ(danfe->MargemDireita, 7.5);
        EXPECT_EQ(danfe->CasasDecimais().qCom(), 4);
        EXPECT_EQ(danfe->CasasDecimais().vUnCom(), 5);
        // The mask must agree with the five decimals expected above: changing one without the
        // other would print prices with the wrong precision.
        EXPECT_EQ(danfe->CasasDecimais().MaskvUnCom, ",0.00000");
    }
    EXPECT_EQ(RegistroImpressosFiscais::Impresso("danfe"), nullptr);
}
