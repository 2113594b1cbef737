/*
 * Writes PDFs of a note, of an event and of a voided number range through the same A4 component.
 * Each routine loads its record into a fresh NF-e component, then GravarPDF links the two, opens
 * the output and calls back the print method that fits. Success prints the output path and returns
 * 0; a record that cannot be loaded throws and leaves any existing output file as it was.
 */
#include "tools/qvtool/DANFeCommands.h"

#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "tools/qvtool/CommandRegistry.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace qvtool {

namespace {

// A file that does not load is a runtime error and not a UsageError, so dispatch reports it with
// exit code 1 and without the usage line.
void CarregarNota(qvfiscal::TQvNFe& nfe, const std::string& arquivo)
{
    if (!nfe.NotasFiscais().LoadFromFile(arquivo))
        throw std::runtime_error("not a note: " + arquivo);
}

// The A4 component linked to the NF-e component, writing one PDF to `saida`.
void GravarPDF(qvfiscal::TQvNFe& nfe, qvfiscal::TQvNFeDANFeRL& danfe, const std::string& saida,
               const std::function<void(std::ostream&)>& gravar)
{
    // Forms and link are set up before the callback runs, because the callback prints at once. The
    // output is opened last, and opening it empties an existing file.
    qvfiscal::InstalarFormulariosDANFe();
    nfe.SetDANFE(&danfe);
    danfe.MostraPreview = false;
    std::ofstream pdf(saida, std::ios::binary | std::ios::trunc);
    if (!pdf)
        throw std::runtime_error("cannot write " + saida);
    gravar(pdf);
}

} // namespace

void registerDANFeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "DANFE", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 3);
        const std::string layout = a.size() > 2 ? a[2] : "retrato";
        struct Layout {
            const char* nome;
            qvfiscal::TQvTipoImpressao tipo;
            bool etiqueta;
        };
        // The label variants share the print type of their plain layout and differ only in the
        // flag: "simplificado-etiqueta" gives tiSimplificado with Etiqueta true, "simplificado"
        // the same type with false.
        static const Layout layouts[] = {{"retrato", qvfiscal::tiRetrato, false},
                                         {"etiqueta", qvfiscal::tiRetrato, true},
                                         {"paisagem", qvfiscal::tiPaisagem, false},
                                         {"simplificado", qvfiscal::tiSimplificado, false},
                                         {"simplificado-etiqueta", qvfiscal::tiSimplificado, true}};
        const auto escolhido =
            std::find_if(std::begin(layouts), std::end(layouts), [&](const Layout& l) { return layout == l.nome; });
        // An unknown layout is refused here, before the note is read.
        if (escolhido == std::end(layouts))
            throw UsageError{"the layout is retrato, etiqueta, paisagem, simplificado or simplificado-etiqueta: \""
                             + layout + "\""};
        qvfiscal::TQvNFe nfe;
        CarregarNota(nfe, a[0]);
        qvfiscal::TQvNFeDANFeRL danfe;
        danfe.SetTipoDANFE(escolhido->tipo);
        danfe.Etiqueta = escolhido->etiqueta;
        GravarPDF(nfe, danfe, a[1],
                  [&](std::ostream& pdf) { danfe.ImprimirDANFEPDF(pdf, &nfe.NotasFiscais().Items(0).NFe()); });
        out << a[1] << '\n';
        return 0;
    });
    addUiCommand(registry, "ImprimirEvento", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 3);
        qvfiscal::TQvNFe nfe;
        if (!nfe.EventoNFe().LerXML(a[0]))
            throw std::runtime_error("not an event record: " + a[0]);
        // The output is the last argument in both forms. With two arguments a[1] is that output,
        // so it is read as a note only when there are three.
        if (a.size() == 3)
            CarregarNota(nfe, a[1]);
        qvfiscal::TQvNFeDANFeRL danfe;
        // The event goes with the loaded note whose key it carries.
        GravarPDF(nfe, danfe, a.back(), [&](std::ostream& pdf) { danfe.ImprimirEVENTOPDF(pdf); });
        out << a.back() << '\n';
        return 0;
    });
    addUiCommand(registry, "ImprimirInutilizacao", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 2);
        qvfiscal::TQvNFe nfe;
        // The reader takes any document; a voiding has the Id of its range.
        if (!nfe.InutNFe().LerXML(a[0]) || nfe.InutNFe().ID.empty())
            throw std::runtime_error("not a voiding record: " + a[0]);
        qvfiscal::TQvNFeDANFeRL danfe;
        // The voiding record is not passed to the print method; the component reaches it through
        // the link to nfe that GravarPDF makes before this callback runs.
        GravarPDF(nfe, danfe, a[1], [&](std::ostream& pdf) { danfe.ImprimirINUTILIZACAOPDF(pdf); });
        out << a[1] << '\n';
        return 0;
    });
}

} // namespace qvtool
