// The event and voiding print-outs through the NF-e component: each event
// with the loaded note whose key it carries, PDF names from the event and
// voiding ids, and a cancellation registered by the fake tax authority
// printed with its protocol.
#include "fiscal/base/AccessKey.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "fiscal/services/TextoImpressao.h"
#include "tests/fiscal/printouts/NotaDANFe.h"
#include "tests/fiscal/services/EventoServicoSupport.h"
#include "tests/fiscal/services/ServicosNotaSupport.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"
#include "platform/report/PrintJob.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qvfiscal;

namespace {

QString Pdf(const qvtest::TestProgramFolder& pasta, const std::string& nome)
{
    return QString::fromStdString((pasta / nome).string());
}

} // namespace

// Two notes are loaded and three events added: the first two events carry the keys of those notes,
// the third a key that matches neither. One print call must give each event its own PDF, and the
// voiding then prints into the same folder.
TEST(ImpressosPeloComponente, CadaEventoComANotaDaSuaChaveEAInutilizacao)
{
    QV_REQUIRE_PDF_TOOLS();
    InstalarFormulariosDANFe();
    qvtest::TestProgramFolder pasta;
    TQvNFe nfe;
    TQvNFeDANFeRL danfe;
    nfe.SetDANFE(&danfe);
    danfe.MostraPreview = false;
    danfe.SetPathPDF(pasta.str());

    // In the NF-e key layout this reads 35, 2503, CNPJ 99888777000166, model 55, series 001,
    // number 000002002. The CNPJ must agree with the one given to the second note's issuer below.
    const std::string outra = "35250399888777000166550010000020021314159265";
    qvtest::NotaDeTeste(nfe.NotasFiscais().Add().NFe());
    TNFe& segunda = nfe.NotasFiscais().Add().NFe();
    // Both notes start from the same fixture, so id and issuer are overwritten here. Without that,
    // a print-out that picked the wrong note would show the same texts and the test could not
    // tell.
    qvtest::NotaDeTeste(segunda);
    segunda.infNFe.ID = "NFe" + outra;
    segunda.Emit.xNome = "PADARIA DO BAIRRO ME";
    segunda.Emit.CNPJCPF = "99888777000166";

    // No loaded note has this key, so this event must still print, but without an issuer.
    const std::string semNota = "35250300111222000133550010000030031111111111";
    auto& eventos = nfe.EventoNFe().Evento;
    // The order of these three must match the rows of the expected table, because the loop below
    // reads both with the same index.
    eventos.New() = qvtest::EventoDeTeste(teCancelamento);
    eventos.New() = qvtest::EventoDeTeste(teCCe, outra);
    eventos.New() = qvtest::EventoDeTeste(teCancelamento, semNota);
    nfe.ImprimirEventoPDF();

    struct Esperado {
        std::string chave;
        QString emitente; // empty: no issuer block
    };
    const Esperado esperados[] = {{qvtest::kChaveDANFe, QStringLiteral("MERCEARIA MODELO LTDA")},
                                  {outra, QStringLiteral("PADARIA DO BAIRRO ME")},
                                  {semNota, QString()}};
    std::string arquivos;
    for (int i = 0; i < 3; ++i) {
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.chave);
        // The file name is rebuilt from the event's id rather than from the note's key, so two
        // events of one note would not share a name.
        const std::string nome = SoNumerais(eventos[i].InfEvento.id) + "-procEventoNFe.pdf";
        // The separator goes before every path but the first: three files give a, CR LF, b, CR LF,
        // c, with nothing after the last. The final check compares this whole string, so it also
        // fixes the order of printing.
        arquivos += (i ? "\r\n" : "") + (pasta / nome).string();
        ASSERT_TRUE(std::filesystem::exists(pasta / nome));
        const QString texto = qvtest::pdfText(Pdf(pasta, nome));
        EXPECT_TRUE(texto.contains(QString::fromStdString(ChaveEmBlocos(e.chave)))) << texto.toStdString();
        // Comparing for equality checks both directions: the label must be there for the two known
        // notes and missing for the third event.
        EXPECT_EQ(texto.contains(QStringLiteral("EMITENTE")), !e.emitente.isEmpty());
        if (!e.emitente.isEmpty()) {
            EXPECT_TRUE(texto.contains(e.emitente));
        }
        // Never the other note's issuer.
        for (const Esperado& o : esperados) {
            // Rows are compared by address, as both references point into the same array. Rows
            // without an issuer are skipped because contains() is true for an empty string in any
            // text.
            if (&o != &e && !o.emitente.isEmpty()) {
                EXPECT_FALSE(texto.contains(o.emitente));
            }
        }
    }
    EXPECT_EQ(danfe.ArquivoPDF(), arquivos);

    TinutNFe& inut = nfe.InutNFe();
    // The digits of this id name the file, while the printed range comes from the answer record
    // filled in below.
    inut.ID = "ID35251122233300018155001000001002000001010";
    inut.RetInutNFe.nNFIni = 1002;
    inut.RetInutNFe.nNFFin = 1010;
    inut.RetInutNFe.cStat = 102;
    nfe.ImprimirInutilizacaoPDF();
    const std::string nomeInut = SoNumerais(inut.ID) + "-procInutNFe.pdf";
    ASSERT_TRUE(std::filesystem::exists(pasta / nomeInut));
    EXPECT_TRUE(qvtest::pdfText(Pdf(pasta, nomeInut)).contains(QStringLiteral("1002 a 1010")));
}

TEST(ImpressosPeloComponente, PreviaDoEventoEDaInutilizacao)
{
    // The forms have to be registered before the component is asked to print. MostraPreview keeps
    // its default here, and both calls are expected to end in the installed preview.
    InstalarFormulariosDANFe();
    TQvNFe nfe;
    TQvNFeDANFeRL danfe;
    nfe.SetDANFE(&danfe);
    qvtest::NotaDeTeste(nfe.NotasFiscais().Add().NFe());
    nfe.EventoNFe().Evento.New() = qvtest::EventoDeTeste(teCCe);
    nfe.InutNFe().RetInutNFe.nNFIni = 7;
    nfe.InutNFe().RetInutNFe.nNFFin = 9;
    std::vector<qvreport::PageDocument> previas;
    // The callback stands in for the preview window and keeps a copy of each document, because the
    // reference it receives need not outlive the call.
    qvreport::installPreview(
        [&](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { previas.push_back(doc); });
    nfe.ImprimirEvento();
    nfe.ImprimirInutilizacao();
    // The callback holds a reference to a local vector, so it is removed before the first ASSERT,
    // which could leave the test early.
    qvreport::installPreview(nullptr);
    ASSERT_EQ(previas.size(), 2u);
    // The event's preview is titled with its note's key.
    EXPECT_EQ(previas[0].title, QString::fromStdString(qvtest::kChaveDANFe));
    EXPECT_TRUE(previas[0].pages.front().texts().contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
    EXPECT_EQ(previas[1].title, QStringLiteral("Inutilização"));
    EXPECT_TRUE(previas[1].pages.front().texts().contains(QStringLiteral("7 a 9")));
}

TEST(ImpressosPeloComponente, CancelamentoRegistradoPelaAutoridadeImpressoComProtocolo)
{
    QV_REQUIRE_PDF_TOOLS();
    InstalarFormulariosDANFe();
    qvtest::ServicosNota s;
    // The event service and its schemas are put in place before anything is sent, since the
    // cancellation further down depends on both.
    qvtest::AcrescentaServicoDeEventos(s.fake);
    qvtest::InstalaSchemasDeEvento(s.folder / "Schemas");
    TQvNFe& nfe = s.comp.nfe;
    NotaFiscal& nota = s.novaNota();
    // The note is sent and confirmed first, so that there is an authorised note to cancel. Each
    // step is an ASSERT because the later ones mean nothing if it fails.
    ASSERT_TRUE(nfe.Enviar(1, false, true));
    ASSERT_TRUE(nota.Confirmada()) << nota.Msg();
    ASSERT_TRUE(nfe.Cancelamento("Venda cancelada a pedido do cliente", 2));
    const TInfEventoCollectionItem& ev = nfe.EventoNFe().Evento[0];
    // 135 is the answer for an event registered and linked to its note. The protocol must not be
    // empty, or the search for it in the PDF text would succeed with any print-out.
    ASSERT_EQ(ev.RetInfEvento.cStat, 135);
    ASSERT_FALSE(ev.RetInfEvento.nProt.empty());

    TQvNFeDANFeRL danfe;
    nfe.SetDANFE(&danfe);
    danfe.MostraPreview = false;
    danfe.SetPathPDF(s.folder.str());
    nfe.ImprimirEventoPDF();
    // One event was printed, so ArquivoPDF holds a single path with no separator and can be opened
    // as it stands.
    const QString texto = qvtest::pdfText(QString::fromStdString(danfe.ArquivoPDF()));
    EXPECT_TRUE(texto.contains(QStringLiteral("CANCELAMENTO DE NF-E")));
    EXPECT_TRUE(texto.contains(QString::fromStdString(ev.RetInfEvento.nProt))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromStdString(TextoDataHoraBr(ev.RetInfEvento.dhRegEvento))));
    EXPECT_TRUE(texto.contains(QStringLiteral("135 - ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Venda cancelada a pedido do cliente")));
    // The issuer of the cancelled note, which is still loaded.
    EXPECT_TRUE(texto.contains(QString::fromStdString(nota.NFe().Emit.xNome)));
}
