// The A4 print-out component with recording forms registered under the
// layout names: layout choice, note lists, PDF loops, events and voidings.
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace qvfiscal;

namespace {

// One call as a recording form received it. The notes are kept as copied infNFe.ID texts, NFe
// prefix included, so the record does not depend on the notes staying loaded. The cancelled flag
// and the index are captured at call time because the component resets both before the test can
// look at them.
struct Chamada {
    std::string forma; // "imprimir", "pdf", "stream"
    std::vector<std::string> notas; // access keys
    std::string arquivo;
    bool cancelada = false;
    int indice = 0;
};

// Takes the place of a real DANFE form in the registry. It notes each call it completes and writes
// its own name with the note ID into the output, so a test can tell which form produced which
// document.
class FormularioGravador : public TfrlDANFeRLClasse {
public:
    explicit FormularioGravador(std::string nome) : nome(std::move(nome)) {}
    std::string nome;
    std::vector<Chamada> chamadas;
    // Compared with the number of calls recorded so far, prints and streams included, so a test
    // clears the list before setting it. Only the overload that saves to a file looks at it, and
    // the failing call is not recorded.
    int falharNoPdf = -1; // the n-th PDF (from 0) fails

    void Imprimir(TQvNFeDANFeRL& d, const std::vector<const TNFe*>& notas) override
    {
        Chamada c{"imprimir", {}, {}, d.Cancelada(), d.IndexImpressaoIndividual};
        for (const TNFe* n : notas)
            c.notas.push_back(n->infNFe.ID);
        // Recorded before the failure below, so a test can still see the state in which the failed
        // print was started.
        chamadas.push_back(c);
        if (d.Impressora == "falha")
            throw std::runtime_error("Impressora não encontrada: falha");
    }
    void SalvarPDF(TQvNFeDANFeRL& d, const TNFe& n, const std::string& arquivo) override
    {
        if (static_cast<int>(chamadas.size()) == falharNoPdf)
            throw std::runtime_error("Erro ao gerar PDF. Arquivo não informado");
        chamadas.push_back({"pdf", {n.infNFe.ID}, arquivo, d.Cancelada(), d.IndexImpressaoIndividual});
        // A real file is written, which lets the tests check that each path reported by the
        // component exists.
        std::ofstream(arquivo) << nome << ' ' << n.infNFe.ID;
    }
    void SalvarPDF(TQvNFeDANFeRL& d, const TNFe& n, std::ostream& out) override
    {
        chamadas.push_back({"stream", {n.infNFe.ID}, {}, d.Cancelada(), d.IndexImpressaoIndividual});
        out << nome << ' ' << n.infNFe.ID;
    }
};

// Print, file and stream calls all end in grava, so the tests see which event was paired with
// which note, whatever the output was.
class EventoGravador : public TfrlDANFeEventoRLClasse {
public:
    std::vector<std::pair<std::string, std::string>> chamadas; // event id, note key ("" without one)
    void Imprimir(TQvNFeDANFeRL&, const TInfEventoCollectionItem& e, const TNFe* n) override { grava(e, n); }
    void SalvarPDF(TQvNFeDANFeRL&, const TInfEventoCollectionItem& e, const TNFe* n, const std::string&) override
    {
        grava(e, n);
    }
    void SalvarPDF(TQvNFeDANFeRL&, const TInfEventoCollectionItem& e, const TNFe* n, std::ostream&) override
    {
        grava(e, n);
    }
    void grava(const TInfEventoCollectionItem& e, const TNFe* n)
    {
        chamadas.emplace_back(e.InfEvento.id, n ? n->infNFe.ID : std::string());
    }
};

// Keeps one text per call: a fixed word for print and stream, the path for a file.
class InutilizacaoGravadora : public TfrmNFeDAInutRLClasse {
public:
    std::vector<std::string> arquivos;
    void Imprimir(TQvNFeDANFeRL&, const TinutNFe&, const TNFe*) override { arquivos.push_back("impressa"); }
    void SalvarPDF(TQvNFeDANFeRL&, const TinutNFe&, const TNFe*, const std::string& a) override
    {
        arquivos.push_back(a);
    }
    void SalvarPDF(TQvNFeDANFeRL&, const TinutNFe&, const TNFe*, std::ostream&) override
    {
        arquivos.push_back("stream");
    }
};

const char* const kNomes[] = {"TfrlDANFeRLRetrato", "TfrlDANFeRLPaisagem", "TfrlDANFeRLSimplificado",
                              "TfrlDANFeRLEtiqueta"};

// Builds an ID of NFe plus 44 digits, with n as the last digit of the note number. That length
// holds only for a single-digit n, and the closing 0 is a constant, not a computed check digit.
std::string Chave(int n) { return "NFe432012123456780001955500100000000" + std::to_string(n) + "100000001" + "0"; }

// The form registry is static and outlives each test, so SetUp fills it and TearDown empties it
// again. The forms are shared with the registry, which lets a test read the calls that the
// component made through it. danfe is declared after nfe and is therefore destroyed first, while
// the component it is linked to still exists.
class DANFeRLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* nome : kNomes) {
            forms[nome] = std::make_shared<FormularioGravador>(nome);
            RegistroFormulariosDANFe::Registrar(nome, forms[nome]);
        }
        RegistroFormulariosDANFe::RegistrarEvento("TfrlDANFeEventoRLRetrato", evento);
        RegistroFormulariosDANFe::RegistrarInutilizacao("TfrmNFeDAInutRLRetrato", inut);
        danfe.SetQvNFe(&nfe);
        danfe.SetPathPDF(pasta.str());
    }
    void TearDown() override
    {
        // Registering a null pointer removes the form, and printing with that layout then fails as
        // not implemented.
        for (const char* nome : kNomes)
            RegistroFormulariosDANFe::Registrar(nome, nullptr);
        RegistroFormulariosDANFe::RegistrarEvento("TfrlDANFeEventoRLRetrato", nullptr);
        RegistroFormulariosDANFe::RegistrarInutilizacao("TfrmNFeDAInutRLRetrato", nullptr);
    }
    void CarregaNotas(int quantas)
    {
        for (int i = 1; i <= quantas; ++i)
            nfe.NotasFiscais().Add().NFe().infNFe.ID = Chave(i);
    }
    // The key must be one that SetUp registered, since operator[] would insert a null pointer for
    // any other name.
    FormularioGravador& Retrato() { return *forms["TfrlDANFeRLRetrato"]; }

    qvtest::TestProgramFolder pasta;
    std::map<std::string, std::shared_ptr<FormularioGravador>> forms;
    std::shared_ptr<EventoGravador> evento = std::make_shared<EventoGravador>();
    std::shared_ptr<InutilizacaoGravadora> inut = std::make_shared<InutilizacaoGravadora>();
    TQvNFe nfe;
    TQvNFeDANFeRL danfe;
};

} // namespace

TEST_F(DANFeRLTest, EscolheOFormularioPeloTipoEEtiqueta)
{
    // The label option matters only for portrait. Landscape and simplified ignore it, and tiNFCe,
    // which has no form of its own here, falls back to portrait.
    const struct {
        TQvTipoImpressao tipo;
        bool etiqueta;
        const char* formulario;
    } casos[] = {
        {tiRetrato, false, "TfrlDANFeRLRetrato"},          {tiRetrato, true, "TfrlDANFeRLEtiqueta"},
        {tiPaisagem, true, "TfrlDANFeRLPaisagem"},         {tiPaisagem, false, "TfrlDANFeRLPaisagem"},
        {tiSimplificado, true, "TfrlDANFeRLSimplificado"}, {tiNFCe, false, "TfrlDANFeRLRetrato"},
    };
    CarregaNotas(1);
    for (const auto& c : casos) {
        danfe.SetTipoDANFE(c.tipo);
        danfe.Etiqueta = c.etiqueta;
        EXPECT_EQ(danfe.NomeFormularioDANFe(), c.formulario);
        // Portrait and landscape each occur twice in the table and the recorders keep adding up,
        // so the growth by one is checked and not the total.
        const size_t antes = forms[c.formulario]->chamadas.size();
        danfe.ImprimirDANFE();
        EXPECT_EQ(forms[c.formulario]->chamadas.size(), antes + 1) << c.formulario;
    }
    // Events and voidings keep their forms whatever TipoDANFE says.
    danfe.SetTipoDANFE(tiPaisagem);
    nfe.EventoNFe().Evento.New().InfEvento.id = "ID1101114320";
    danfe.ImprimirEVENTO();
    danfe.ImprimirINUTILIZACAO();
    EXPECT_EQ(evento->chamadas.size(), 1u);
    EXPECT_EQ(inut->arquivos.size(), 1u);
}

TEST_F(DANFeRLTest, ExibeEANNuncaNoRetrato)
{
    danfe.SetTipoDANFE(tiRetrato);
    // In portrait the flag cannot be turned on, and changing back to portrait after landscape
    // allowed it makes it read false again. Both orders of the two setters are therefore covered.
    danfe.SetExibeEAN(true);
    EXPECT_FALSE(danfe.ExibeEAN());
    danfe.SetTipoDANFE(tiPaisagem);
    danfe.SetExibeEAN(true);
    EXPECT_TRUE(danfe.ExibeEAN());
    danfe.SetTipoDANFE(tiRetrato);
    EXPECT_FALSE(danfe.ExibeEAN());
}

TEST_F(DANFeRLTest, TodasAsNotasNumTrabalhoENotaDadaSozinha)
{
    CarregaNotas(3);
    // A null note means all loaded notes, handed to the form in one call and in list order. A
    // given note is printed alone; Items counts from 0, so Items(1) is the note of Chave(2).
    danfe.ImprimirDANFE(nullptr);
    ASSERT_EQ(Retrato().chamadas.size(), 1u);
    EXPECT_EQ(Retrato().chamadas[0].notas, (std::vector<std::string>{Chave(1), Chave(2), Chave(3)}));
    danfe.ImprimirDANFE(&nfe.NotasFiscais().Items(1).NFe());
    EXPECT_EQ(Retrato().chamadas[1].notas, std::vector<std::string>{Chave(2)});
    nfe.NotasFiscais().Clear();
    danfe.ImprimirDANFE(nullptr);
    EXPECT_EQ(Retrato().chamadas.size(), 2u); // nothing to print
}

TEST_F(DANFeRLTest, CanceladaVoltaAFalsaMesmoQuandoAImpressaoFalha)
{
    CarregaNotas(1);
    // This printer name makes the recording form throw after it has noted the call.
    danfe.Impressora = "falha";
    EXPECT_THROW(danfe.ImprimirDANFECancelado(), std::runtime_error);
    // The flag was set while the form ran and is back to false afterwards, even though the
    // exception left the method early. Without that reset, the next ordinary print would come out
    // as cancelled.
    EXPECT_TRUE(Retrato().chamadas.at(0).cancelada);
    EXPECT_FALSE(danfe.Cancelada());
}

TEST_F(DANFeRLTest, PdfDeCadaNotaComSeuNomeEIndiceZeradoNoFim)
{
    CarregaNotas(2);
    danfe.ImprimirDANFEPDF(nullptr);
    // The file name is the ID without its three-letter prefix, followed by the document suffix.
    const std::string a1 = pasta.str() + "/" + Chave(1).substr(3) + "-nfe.pdf";
    const std::string a2 = pasta.str() + "/" + Chave(2).substr(3) + "-nfe.pdf";
    EXPECT_EQ(danfe.ArquivoPDF(), a1 + "\r\n" + a2);
    ASSERT_EQ(Retrato().chamadas.size(), 2u);
    // The index is the position of the note in the loop, 1 for the second note, and goes back to 0
    // once the loop ends.
    EXPECT_EQ(Retrato().chamadas[1].indice, 1);
    EXPECT_EQ(danfe.IndexImpressaoIndividual, 0);
    EXPECT_TRUE(std::filesystem::exists(a1));
    EXPECT_TRUE(std::filesystem::exists(a2));

    Retrato().chamadas.clear();
    // Counting starts from the list cleared above: the first PDF is number 0 and succeeds, the
    // second is number 1 and throws. ArquivoPDF then holds just the finished file, and the index
    // is reset in spite of the exception.
    Retrato().falharNoPdf = 1;
    EXPECT_THROW(danfe.ImprimirDANFEPDF(nullptr), std::runtime_error);
    EXPECT_EQ(danfe.ArquivoPDF(), a1);
    EXPECT_EQ(danfe.IndexImpressaoIndividual, 0);
}

TEST_F(DANFeRLTest, NomeDocumentoNaoFazUmaNotaSobrescreverAOutra)
{
    CarregaNotas(2);
    danfe.SetNomeDocumento("danfe");
    danfe.ImprimirDANFEPDF(nullptr);
    // With several notes the key is added to the chosen name, as otherwise both would be saved as
    // danfe.pdf. A single given note keeps the plain name.
    const std::string a1 = pasta.str() + "/danfe-" + Chave(1).substr(3) + ".pdf";
    const std::string a2 = pasta.str() + "/danfe-" + Chave(2).substr(3) + ".pdf";
    EXPECT_EQ(danfe.ArquivoPDF(), a1 + "\r\n" + a2);
    danfe.ImprimirDANFEPDF(&nfe.NotasFiscais().Items(0).NFe());
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.str() + "/danfe.pdf");
}

TEST_F(DANFeRLTest, FluxoGuardaSoOUltimoPdfEFluxoNuloFalha)
{
    CarregaNotas(2);
    std::ostringstream out;
    danfe.ImprimirDANFEPDF(out, nullptr);
    // The form writes its name and the note ID, so this text shows that nothing of the first note
    // remains in the stream.
    EXPECT_EQ(out.str(), "TfrlDANFeRLRetrato " + Chave(2));
    try {
        // The cast selects the overload that takes a stream pointer, the one that can be given
        // null and has to report it.
        danfe.ImprimirDANFEPDF(static_cast<std::ostream*>(nullptr), nullptr);
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "AStream precisa estar definido");
    }
}

TEST_F(DANFeRLTest, EntradasNaoImplementadasEFormularioNaoRegistrado)
{
    CarregaNotas(1);
    const struct {
        std::function<void()> chama;
        const char* mensagem;
    } casos[] = {
        {[&] { danfe.ImprimirDANFEResumido(); }, "ImprimirDANFEResumido não implementado em: TQvNFeDANFeRL"},
        {[&] { danfe.ImprimirDANFEResumidoPDF(); }, "ImprimirDANFEResumidoPDF não implementado em: TQvNFeDANFeRL"},
        {[&] { danfe.ImprimirCupomVerde("", ""); }, "ImprimirCupomVerde não implementado em: TQvNFeDANFeRL"},
        {[&] {
             // Removing the form changes the registry for the rest of the test, so this case
             // stands last. Its message names the form where the others name the method.
             RegistroFormulariosDANFe::Registrar("TfrlDANFeRLRetrato", nullptr);
             danfe.ImprimirDANFE();
         },
         "TfrlDANFeRLRetrato não implementado em: TQvNFeDANFeRL"},
    };
    for (const auto& c : casos) {
        try {
            c.chama();
            // ADD_FAILURE records the problem and goes on, so one missing exception does not hide
            // the remaining cases.
            ADD_FAILURE() << c.mensagem;
        } catch (const EQvNFeException& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

TEST_F(DANFeRLTest, EventosPareadosComSuasNotas)
{
    CarregaNotas(2);
    auto& e1 = nfe.EventoNFe().Evento.New();
    e1.InfEvento.id = "ID110111A";
    e1.InfEvento.chNFe = Chave(2).substr(3);
    auto& e2 = nfe.EventoNFe().Evento.New();
    e2.InfEvento.id = "ID110111B";
    // No loaded note has this key, so the form receives the event with a null note, recorded as an
    // empty key. The first event finds the second note, whose ID is the event's key plus the
    // prefix.
    e2.InfEvento.chNFe = Chave(9).substr(3);
    danfe.ImprimirEVENTO(nullptr);
    ASSERT_EQ(evento->chamadas.size(), 2u);
    EXPECT_EQ(evento->chamadas[0].second, Chave(2));
    EXPECT_EQ(evento->chamadas[1].second, "");

    evento->chamadas.clear();
    danfe.ImprimirEVENTOPDF(nullptr);
    // The letters that distinguish the two event ids do not reach the file name, so both events
    // give the same path and it is listed twice.
    EXPECT_EQ(danfe.ArquivoPDF(),
              pasta.str() + "/110111-procEventoNFe.pdf\r\n" + pasta.str() + "/110111-procEventoNFe.pdf");

    evento->chamadas.clear();
    std::ostringstream out;
    danfe.ImprimirEVENTOPDF(out, &nfe.NotasFiscais().Items(0).NFe());
    ASSERT_EQ(evento->chamadas.size(), 1u); // no event of note 1: the first event without a note
    EXPECT_EQ(evento->chamadas[0], std::make_pair(std::string("ID110111A"), std::string()));

    nfe.InutNFe().ID = "ID43241234567800019555001000000001000000010";
    // The voiding comes from the linked component and needs no loaded event. Its file name is the
    // ID without the two leading letters.
    danfe.ImprimirINUTILIZACAOPDF();
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.str() + "/43241234567800019555001000000001000000010-procInutNFe.pdf");
}
