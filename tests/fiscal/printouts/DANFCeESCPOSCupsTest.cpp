// The receipt-printer DANFCe through the NF-e component's note collection
// down to a private CUPS queue. Its own program: the CUPS library reads the
// scheduler's address once per process.
#include "fiscal/base/QvException.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/TextPrinting.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qvfiscal;

// The receipt-printer DANFCe of the print-out holder, linked to a component
// holding a note written by the writer and read back: the collection's print,
// the summary, the event and the voiding go through the driver to its port
// file, and that file, sent raw, arrives byte for byte in the CUPS queue.
TEST(DANFCeColecao, ImpressoraDeCuponsPelaColecaoAteAFilaCups)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("recibo"))) << cups.failure().toStdString();
    qvrawspool::SpoolerScope spooler(std::make_shared<qvrawspool::CupsRawSpooler>());
    qvtest::TestProgramFolder pasta;
    InstalarImpressosFiscais();
    auto* escpos = dynamic_cast<TQvNFeDANFeESCPOS*>(RegistroImpressosFiscais::Impresso("danfece_ESC_POS"));
    ASSERT_NE(escpos, nullptr);
    qvescpos::PosPrinter* impressora = ImpressoraDANFCe();
    ASSERT_EQ(escpos->PosPrinter(), impressora);
    EXPECT_EQ(impressora->EspacoEntreLinhas, 30);
    EXPECT_FALSE(impressora->CortaPapel);
    const QString porta = QString::fromStdString(pasta.str() + "/danfce.txt");
    impressora->Porta = porta;

    TQvNFe nfe;
    {
        TQvNFe escritor;
        TNFe& n = escritor.NotasFiscais().Add().NFe();
        qvtest::NotaDANFCe(n);
        ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(escritor.NotasFiscais().Items(0).GerarXML()));
    }
    nfe.SetDANFE(escpos);
    auto arquivo = [&] {
        impressora->Desativar();
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    nfe.NotasFiscais().Imprimir();
    const QByteArray danfce = arquivo();
    EXPECT_TRUE(danfce.contains("ARROZ TIPO 1 5KG"));
    EXPECT_TRUE(danfce.contains(QByteArray::fromStdString(qvtest::kQRCodeDANFCe)));
    EXPECT_TRUE(ImprimirArquivoRaw(porta, QStringLiteral("recibo")).ok());
    const auto jobs = cups.waitForJobs(QStringLiteral("recibo"), 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes, danfce);

    nfe.NotasFiscais().ImprimirResumido();
    EXPECT_FALSE(arquivo().contains("ARROZ"));
    TInfEventoCollectionItem& ev = nfe.EventoNFe().Evento.New();
    ev.InfEvento.tpEvento = teCancelamento;
    ev.InfEvento.detEvento.xJust = "Cancelamento por erro de digitacao";
    nfe.ImprimirEvento();
    EXPECT_TRUE(arquivo().contains("JUSTIFICATIVA"));
    nfe.NotasFiscais().ImprimirCancelado();
    EXPECT_TRUE(arquivo().contains("Cancelamento por erro"));
    nfe.InutNFe().RetInutNFe.nNFIni = 10;
    nfe.InutNFe().RetInutNFe.nNFFin = 12;
    nfe.ImprimirInutilizacao();
    EXPECT_TRUE(arquivo().contains("NUM. INUTILIZADA: 10 a 12"));
    try {
        nfe.NotasFiscais().ImprimirPDF();
        FAIL() << "sem exceção";
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "ImprimirDANFEPDF não implementado em: TQvNFeDANFeESCPOS");
    }
    nfe.SetDANFE(nullptr);
}
