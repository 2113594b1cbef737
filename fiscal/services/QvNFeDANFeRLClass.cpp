/*
 * Sends notes, events and voidings to report forms that are looked up by name in a process-wide
 * registry. A call collects the documents from its argument or from the attached QvNFe component,
 * fetches the form, and lets it print or write a PDF; the layout itself is the form's work. Forms
 * must be registered before the first call that needs them, since a missing one raises an error at
 * that moment. The PDF file methods also record the names they produce in ArquivoPDF.
 */
#include "fiscal/services/QvNFeDANFeRLClass.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"

#include <mutex>
#include <sstream>

namespace qvfiscal {

namespace {

// One mutex guards the three maps, so the contents are to be reached through Guarda and Busca
// only.
struct Registro {
    std::mutex trava;
    std::map<std::string, std::shared_ptr<TfrlDANFeRLClasse>> notas;
    std::map<std::string, std::shared_ptr<TfrlDANFeEventoRLClasse>> eventos;
    std::map<std::string, std::shared_ptr<TfrmNFeDAInutRLClasse>> inutilizacoes;
};

// The registry is built on first use, so a form library may register from its own static
// initialisers without depending on initialisation order between source files.
Registro& registro()
{
    static Registro r;
    return r;
}

// Callers pass the map by reference without reading it, so taking the lock in here is enough.
// Storing a null pointer would make a later lookup look like a missing form anyway; erasing keeps
// the map free of such entries.
template <class Mapa, class Classe> void Guarda(Mapa& mapa, const std::string& nome, Classe classe)
{
    std::lock_guard<std::mutex> l(registro().trava);
    if (classe)
        mapa[nome] = std::move(classe);
    else
        mapa.erase(nome);
}

// Returns a shared pointer copied under the lock, so a form in use stays alive even if another
// thread replaces or removes its registration.
template <class Mapa> typename Mapa::mapped_type Busca(Mapa& mapa, const std::string& nome)
{
    std::lock_guard<std::mutex> l(registro().trava);
    const auto it = mapa.find(nome);
    return it == mapa.end() ? nullptr : it->second;
}

// Restores IndexImpressaoIndividual to 0 when a PDF loop ends, however.
struct IndiceZerado {
    // A reference to the report's own member, which therefore must outlive this guard.
    int& indice;
    ~IndiceZerado() { indice = 0; }
};

// Avoids a leading line break: the first name stands alone, and A followed by B gives "A\r\nB".
std::string JuntaCRLF(const std::string& a, const std::string& b) { return a.empty() ? b : a + "\r\n" + b; }

} // namespace

void RegistroFormulariosDANFe::Registrar(const std::string& nome, std::shared_ptr<TfrlDANFeRLClasse> classe)
{
    Guarda(registro().notas, nome, std::move(classe));
}
void RegistroFormulariosDANFe::RegistrarEvento(const std::string& nome, std::shared_ptr<TfrlDANFeEventoRLClasse> c)
{
    Guarda(registro().eventos, nome, std::move(c));
}
void RegistroFormulariosDANFe::RegistrarInutilizacao(const std::string& nome, std::shared_ptr<TfrmNFeDAInutRLClasse> c)
{
    Guarda(registro().inutilizacoes, nome, std::move(c));
}
std::shared_ptr<TfrlDANFeRLClasse> RegistroFormulariosDANFe::Formulario(const std::string& nome)
{
    return Busca(registro().notas, nome);
}
std::shared_ptr<TfrlDANFeEventoRLClasse> RegistroFormulariosDANFe::FormularioEvento(const std::string& nome)
{
    return Busca(registro().eventos, nome);
}
std::shared_ptr<TfrmNFeDAInutRLClasse> RegistroFormulariosDANFe::FormularioInutilizacao(const std::string& nome)
{
    return Busca(registro().inutilizacoes, nome);
}

// The base setter runs first because the test reads the type actually in force. Moving from
// portrait to another type later does not turn the EAN column back on.
void TQvNFeDANFeRL::SetTipoDANFE(TQvTipoImpressao Value)
{
    TQvNFeDANFEClass::SetTipoDANFE(Value);
    if (TipoDANFE() == tiRetrato)
        FExibeEAN = false;
}

// Set the type first: asking for the EAN column while the type is portrait stores false, and the
// request is not remembered for a later type.
void TQvNFeDANFeRL::SetExibeEAN(bool Value) { FExibeEAN = Value && TipoDANFE() != tiRetrato; }

// The type takes precedence over the label option: tiPaisagem with Etiqueta set still gives the
// landscape form. Label applies only when the type is neither landscape nor simplified.
std::string TQvNFeDANFeRL::NomeFormularioDANFe() const
{
    if (TipoDANFE() == tiPaisagem)
        return "TfrlDANFeRLPaisagem";
    if (TipoDANFE() == tiSimplificado)
        return "TfrlDANFeRLSimplificado";
    if (Etiqueta)
        return "TfrlDANFeRLEtiqueta";
    return "TfrlDANFeRLRetrato";
}

// The lookup is repeated for each call, so a change of type, of Etiqueta or of the registration
// takes effect at the next print.
std::shared_ptr<TfrlDANFeRLClasse> TQvNFeDANFeRL::FormularioDaNota() const
{
    const std::string nome = NomeFormularioDANFe();
    auto f = RegistroFormulariosDANFe::Formulario(nome);
    if (!f)
        NaoImplementado(nome);
    return f;
}

std::shared_ptr<TfrlDANFeEventoRLClasse> TQvNFeDANFeRL::FormularioDoEvento() const
{
    auto f = RegistroFormulariosDANFe::FormularioEvento("TfrlDANFeEventoRLRetrato");
    if (!f)
        NaoImplementado("TfrlDANFeEventoRLRetrato");
    return f;
}

std::shared_ptr<TfrmNFeDAInutRLClasse> TQvNFeDANFeRL::FormularioDaInutilizacao() const
{
    auto f = RegistroFormulariosDANFe::FormularioInutilizacao("TfrmNFeDAInutRLRetrato");
    if (!f)
        NaoImplementado("TfrmNFeDAInutRLRetrato");
    return f;
}

// A given note wins over the component's list, even when that list holds others. The pointers are
// borrowed, not owned, and hold only while the component keeps those notes in place.
std::vector<const TNFe*> TQvNFeDANFeRL::ListaDeNotas(const TNFe* ANFe) const
{
    if (ANFe)
        return {ANFe};
    std::vector<const TNFe*> notas;
    if (QvNFe())
        for (int i = 0; i < QvNFe()->NotasFiscais().Count(); ++i)
            notas.push_back(&QvNFe()->NotasFiscais().Items(i).NFe());
    return notas;
}

void TQvNFeDANFeRL::ImprimirDANFE(const TNFe* ANFe)
{
    const auto notas = ListaDeNotas(ANFe);
    // Checked before the form is fetched, so having nothing to print is not an error even with no
    // form registered.
    if (notas.empty())
        return;
    FormularioDaNota()->Imprimir(*this, notas);
}

void TQvNFeDANFeRL::ImprimirDANFECancelado(const TNFe* ANFe)
{
    // Cleared again even when printing fails, or the next DANFE would read
    // as cancelled.
    TQvDFeDANFeReport::ImprimirDANFECancelado(ANFe);
}

void TQvNFeDANFeRL::ImprimirDANFEPDF(const TNFe* ANFe)
{
    SetArquivoPDF("");
    const auto notas = ListaDeNotas(ANFe);
    if (notas.empty())
        return;
    const auto form = FormularioDaNota();
    const bool varias = ANFe == nullptr;
    // Resets the index on leaving the method, including when a save throws, and also for a single
    // given note, for which the loop never sets it.
    IndiceZerado zera{IndexImpressaoIndividual};
    std::string arquivos;
    for (std::size_t i = 0; i < notas.size(); ++i) {
        if (varias)
            IndexImpressaoIndividual = static_cast<int>(i);
        const std::string chave = SoNumerais(notas[i]->infNFe.ID);
        std::string arquivo = NomeArquivoSaida(PathPDF(), chave + "-nfe.pdf", NomeDocumento(), "pdf");
        // One name for every note would leave only the last one: each file
        // of a list gets its key before the extension.
        if (varias && notas.size() > 1 && !NomeDocumento().empty()) {
            // With several notes and the path "notas.pdf", the extension ".pdf" is cut off and put
            // back after the key, giving "notas-KEY.pdf". Without NomeDocumento the default name
            // already starts with the key, so nothing is changed.
            const std::string ext = ExtensaoDoArquivo(arquivo);
            arquivo = arquivo.substr(0, arquivo.size() - ext.size()) + "-" + chave + ext;
        }
        form->SalvarPDF(*this, *notas[i], arquivo);
        arquivos = JuntaCRLF(arquivos, arquivo);
        // Updated after each successful save, so if the third note fails, ArquivoPDF still names
        // the first two files.
        SetArquivoPDF(arquivos);
    }
}

void TQvNFeDANFeRL::ImprimirDANFEPDF(std::ostream* AStream, const TNFe* ANFe)
{
    if (!AStream)
        throw EQvNFeException("AStream precisa estar definido");
    ImprimirDANFEPDF(*AStream, ANFe);
}

// Writes no file and leaves ArquivoPDF and the print index alone. Since string streams are emptied
// before each note, one given a list ends up holding the PDF of the last note.
void TQvNFeDANFeRL::ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe)
{
    const auto notas = ListaDeNotas(ANFe);
    if (notas.empty())
        return;
    const auto form = FormularioDaNota();
    for (const TNFe* nota : notas) {
        // The stream is emptied for each note when it can be: a string
        // stream starts over; any other keeps what it holds.
        if (auto* texto = dynamic_cast<std::ostringstream*>(&AStream))
            texto->str(std::string());
        else if (auto* ambos = dynamic_cast<std::stringstream*>(&AStream))
            ambos->str(std::string());
        form->SalvarPDF(*this, *nota, AStream);
    }
}

// A note passed by the caller is returned as it is, without comparing keys. Otherwise the first
// note whose identifier has the same digits as the event's key is taken; non-digits are stripped
// from both because the identifier may carry a text prefix.
const TNFe* TQvNFeDANFeRL::NotaDoEvento(const TInfEventoCollectionItem& evento, const TNFe* ANFe) const
{
    if (ANFe || !QvNFe() || QvNFe()->NotasFiscais().Count() == 0)
        return ANFe;
    const std::string chave = SoNumerais(evento.InfEvento.chNFe);
    for (int i = 0; i < QvNFe()->NotasFiscais().Count(); ++i) {
        const TNFe& nfe = QvNFe()->NotasFiscais().Items(i).NFe();
        if (SoNumerais(nfe.infNFe.ID) == chave)
            return &nfe;
    }
    return nullptr;
}

void TQvNFeDANFeRL::ImprimirEVENTO(const TNFe* ANFe)
{
    if (!QvNFe())
        return;
    // Fetched before looking at the events, so an unregistered form raises even when the event
    // list is empty.
    const auto form = FormularioDoEvento();
    for (const TInfEventoCollectionItem& ev : QvNFe()->EventoNFe().Evento)
        form->Imprimir(*this, ev, NotaDoEvento(ev, ANFe));
}

void TQvNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* ANFe)
{
    SetArquivoPDF("");
    if (!QvNFe())
        return;
    const auto form = FormularioDoEvento();
    std::string arquivos;
    for (const TInfEventoCollectionItem& ev : QvNFe()->EventoNFe().Evento) {
        const std::string arquivo =
            NomeArquivoSaida(PathPDF(), SoNumerais(ev.InfEvento.id) + "-procEventoNFe.pdf", NomeDocumento(), "pdf");
        form->SalvarPDF(*this, ev, NotaDoEvento(ev, ANFe), arquivo);
        arquivos = JuntaCRLF(arquivos, arquivo);
        // The list grows only after a file is written, as with the notes.
        SetArquivoPDF(arquivos);
    }
}

// Without a note, every event goes to the stream one after another, each paired with its own note.
// With a note, a single event is written: the first one bearing that note's key, or, if none does,
// the first of the list with no note attached.
void TQvNFeDANFeRL::ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe)
{
    if (!QvNFe())
        return;
    const auto& eventos = QvNFe()->EventoNFe().Evento;
    // Guarantees that an event exists for the fallback at the end, which takes the first one.
    if (eventos.Count() == 0)
        return;
    const auto form = FormularioDoEvento();
    if (!ANFe) {
        for (const TInfEventoCollectionItem& ev : eventos)
            form->SalvarPDF(*this, ev, NotaDoEvento(ev, nullptr), AStream);
        return;
    }
    const std::string chave = SoNumerais(ANFe->infNFe.ID);
    for (const TInfEventoCollectionItem& ev : eventos)
        if (SoNumerais(ev.InfEvento.chNFe) == chave) {
            form->SalvarPDF(*this, ev, ANFe, AStream);
            return;
        }
    form->SalvarPDF(*this, eventos[0], nullptr, AStream);
}

void TQvNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* ANFe)
{
    if (!QvNFe())
        return;
    FormularioDaInutilizacao()->Imprimir(*this, QvNFe()->InutNFe(), ANFe);
}

void TQvNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* ANFe)
{
    if (!QvNFe())
        return;
    const std::string arquivo =
        NomeArquivoSaida(PathPDF(), SoNumerais(QvNFe()->InutNFe().ID) + "-procInutNFe.pdf", NomeDocumento(), "pdf");
    // Set before saving, unlike in the note and event methods, so the name remains in ArquivoPDF
    // even if the form then fails.
    SetArquivoPDF(arquivo);
    FormularioDaInutilizacao()->SalvarPDF(*this, QvNFe()->InutNFe(), ANFe, arquivo);
}

// ArquivoPDF keeps its previous value here, as no file is produced.
void TQvNFeDANFeRL::ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe)
{
    if (!QvNFe())
        return;
    FormularioDaInutilizacao()->SalvarPDF(*this, QvNFe()->InutNFe(), ANFe, AStream);
}

} // namespace qvfiscal
