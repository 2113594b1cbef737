#include "tools/qvtool/DANFeCommands.h"

#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "tools/qvtool/CommandRegistry.h"

#include <fstream>
#include <ostream>
#include <stdexcept>

namespace qvtool {

void registerDANFeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "DANFE", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 3);
        const std::string layout = a.size() > 2 ? a[2] : "retrato";
        if (layout != "retrato")
            throw UsageError{"the layout is retrato: \"" + layout + "\""};
        qvfiscal::RegistrarFormulariosDANFe();
        qvfiscal::TQvNFe nfe;
        if (!nfe.NotasFiscais().LoadFromFile(a[0]))
            throw std::runtime_error("not a note: " + a[0]);
        qvfiscal::TQvNFeDANFeRL danfe;
        danfe.SetTipoDANFE(qvfiscal::tiRetrato);
        danfe.MostraPreview = false;
        std::ofstream pdf(a[1], std::ios::binary | std::ios::trunc);
        if (!pdf)
            throw std::runtime_error("cannot write " + a[1]);
        danfe.ImprimirDANFEPDF(pdf, &nfe.NotasFiscais().Items(0).NFe());
        pdf.close();
        out << a[1] << '\n';
        return 0;
    });
}

} // namespace qvtool
