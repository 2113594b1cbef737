// The times the print-outs show are the times the documents name, whatever
// zone the machine keeps (UTC, São Paulo's, Manaus'): the readers keep each
// instant in the zone of the setting (here the machine's own), so on a
// machine in another zone than the note's the model holds another wall
// time, never the one to print.
#include "fiscal/base/DateTime.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFeESCPOS.h"
#include "fiscal/printouts/QvNFeDANFeEventoRL.h"
#include "fiscal/printouts/QvNFeDANFeRLEtiqueta.h"
#include "fiscal/printouts/QvNFeDANFeRLPaisagem.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/printouts/QvNFeDANFeRLSimplificado.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "platform/escpos/PosPrinter.h"
#include "tests/fiscal/printouts/NotaDANFe.h"
#include "tests/support/FusoDaMaquina.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// Every text of the laid-out pages, one a line.
QString Textos(const qvreport::PageDocument& doc)
{
    QStringList t;
    for (const qvreport::Page& p : doc.pages)
        t << p.texts();
    return t.join(u'\n');
}

QString TextoDoDocumento(const qvreport::PageDocument& doc, const QString& nome)
{
    for (const qvreport::Page& p : doc.pages)
        if (const auto achados = p.find(nome); !achados.empty())
            return achados.front()->text();
    return {};
}

// Keeps the buffer the receipt printer's driver is asked to print.
class ESCPOSDasHoras : public TQvNFeDANFeESCPOS {
public:
    QStringList buffer;

protected:
    void ImprimirBuffer(int copias, bool pulaLinha) override
    {
        buffer = PosPrinter()->Buffer;
        TQvNFeDANFeESCPOS::ImprimirBuffer(copias, pulaLinha);
    }
};

class HorasImpressas : public ::testing::Test {
protected:
    void SetUp() override
    {
        antes_.Assign(TimeZoneConfGlobal());
        // The note and its cancellation written by a shop at -03:00.
        TNFe escrita;
        qvtest::NotaDeTeste(escrita);
        escrita.Ide.modelo = 55; // the exit time is written for model 55 only
        TQvNFe emissor;
        emissor.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
        emissor.Configuracoes().WebServices().TimeZoneConf.SetTimeZone("-03:00");
        emissor.NotasFiscais().Add().NFe().Assign(escrita);
        nota_ = emissor.NotasFiscais().Items(0).GerarXML();
        ASSERT_NE(nota_.find("<dhSaiEnt>2025-03-11T08:30:00-03:00</dhSaiEnt>"), std::string::npos);
        ASSERT_NE(nota_.find("<dhRecbto>2025-03-10T10:00:05-03:00</dhRecbto>"), std::string::npos);
        TimeZoneConfGlobal().Assign(emissor.Configuracoes().WebServices().TimeZoneConf);
        TEventoNFe cancelamento;
        cancelamento.Evento.New() = qvtest::EventoDeTeste(teCancelamento);
        cancelamento.GerarXml();
        evento_ = cancelamento.XmlEnvio;
        ASSERT_NE(evento_.find("<dhEvento>2025-03-12T14:30:00-03:00</dhEvento>"), std::string::npos);
        // The machine reads them with the setting of a new component: its own zone.
        TimeZoneConfGlobal().Assign(TQvTimeZoneConf());
        danfe_.MargemSuperior = danfe_.MargemInferior = danfe_.MargemEsquerda = danfe_.MargemDireita = 0;
    }
    void TearDown() override { TimeZoneConfGlobal().Assign(antes_); }

    template <class Form> qvreport::PageDocument Preparar(const TNFe& n)
    {
        Form form;
        form.fpDANFe = &danfe_;
        form.fpNFe = &n;
        return form.Preparar();
    }

    TQvTimeZoneConf antes_;
    std::string nota_;
    std::string evento_;
    TQvNFeDANFeRL danfe_;
    qvtest::TestProgramFolder pasta_;
};

TEST_F(HorasImpressas, EveryPrintOutShowsTheTimesItsDocumentNames)
{
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        qvtest::FusoDaMaquina maquina(zona);
        TQvNFe leitor;
        // The receipt printer's print-out carries the QR code.
        leitor.Configuracoes().Geral().SetCSC("A1B2C3D4E5F6");
        leitor.Configuracoes().Geral().SetIdCSC("1");
        ASSERT_TRUE(leitor.NotasFiscais().LoadFromString(nota_));
        leitor.EventoNFe().LerXMLFromString(evento_);
        const TNFe& nota = leitor.NotasFiscais().Items(0).NFe();
        danfe_.SetQvNFe(&leitor);

        // The portrait DANFE and the landscape one (which takes the
        // portrait's steps): emission date, exit date and time, protocol.
        for (const auto& doc : {Preparar<TfrlDANFeRLRetrato>(nota), Preparar<TfrlDANFeRLPaisagem>(nota)}) {
            EXPECT_EQ(TextoDoDocumento(doc, QStringLiteral("rllEmissao")), QStringLiteral("10/03/2025"));
            EXPECT_EQ(TextoDoDocumento(doc, QStringLiteral("rllSaida")), QStringLiteral("11/03/2025"));
            EXPECT_EQ(TextoDoDocumento(doc, QStringLiteral("rllHoraSaida")), QStringLiteral("08:30:00"));
            EXPECT_EQ(TextoDoDocumento(doc, QStringLiteral("rllDadosVariaveis3")),
                      QStringLiteral("135250000012345 10/03/2025 10:00:05"));
        }
        // The simplified and label DANFE: the emission and the protocol.
        danfe_.Etiqueta = false;
        const auto simplificado = Preparar<TfrlDANFeRLSimplificado>(nota);
        EXPECT_EQ(TextoDoDocumento(simplificado, QStringLiteral("rllProtocolo")),
                  QStringLiteral("135250000012345 10/03/2025 10:00:05"));
        EXPECT_TRUE(Textos(simplificado).contains(QStringLiteral("Emissão: 10/03/2025 09:59:00")));
        const auto etiqueta = Preparar<TfrlDANFeRLEtiqueta>(nota);
        EXPECT_EQ(TextoDoDocumento(etiqueta, QStringLiteral("rllProtocolo")),
                  QStringLiteral("135250000012345 10/03/2025 10:00:05"));

        // The event print-out on A4 and on the receipt printer.
        TfrlDANFeEventoRLRetrato evento;
        evento.fpDANFe = &danfe_;
        evento.Vincular(leitor.EventoNFe().Evento[0]);
        evento.fpNFe = &nota;
        EXPECT_EQ(TextoDoDocumento(evento.Preparar(), QStringLiteral("rllEmissaoEvento")),
                  QStringLiteral("12/03/2025 14:30:00"));
        qvescpos::PosPrinter impressora;
        impressora.Porta = QString::fromStdString(pasta_.str() + "/danfce.txt");
        ESCPOSDasHoras escpos;
        escpos.SetPosPrinter(&impressora);
        escpos.SetQvNFe(&leitor);
        escpos.ImprimirEVENTO(&nota);
        EXPECT_TRUE(escpos.buffer.join(u'\n').contains(QStringLiteral("12/03/2025 14:30:00")))
            << escpos.buffer.join(u'\n').toStdString();
        danfe_.SetQvNFe(nullptr);
    }
}

} // namespace
