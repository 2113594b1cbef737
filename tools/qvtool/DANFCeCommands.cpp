#include "tools/qvtool/DANFeCommands.h"

#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "fiscal/services/QvNFe.h"
#include "tools/qvtool/CommandRegistry.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace qvtool {

void registerDANFCeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "DANFCe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 5);
        const std::string layout = a.size() > 2 ? a[2] : "80mm";
        if (layout != "80mm" && layout != "a4")
            throw UsageError{"the layout is 80mm or a4: \"" + layout + "\""};
        const std::string modo = a.size() > 4 ? a[4] : "";
        if (!modo.empty() && modo != "resumido" && modo != "cancelado")
            throw UsageError{"the mode is resumido or cancelado: \"" + modo + "\""};
        qvfiscal::TQvNFe nfe;
        if (!nfe.NotasFiscais().LoadFromFile(a[0]))
            throw std::runtime_error("not a note: " + a[0]);
        std::unique_ptr<qvfiscal::DANFCeRelatorio> danfce;
        if (layout == "a4") {
            danfce = std::make_unique<qvfiscal::TQvNFeDANFCeFortesA4>();
        } else {
            auto bobina = std::make_unique<qvfiscal::TQvNFeDANFCeFortes>();
            bobina->SetFormularioContinuo(true);
            bobina->ImprimeNomeFantasia = true;
            if (a.size() > 3 && !a[3].empty()) {
                int largura = 0;
                try {
                    largura = std::stoi(a[3]);
                } catch (const std::exception&) {}
                if (largura < 100 || largura > 2000)
                    throw UsageError{"the roll width is in pixels (302 for 80 mm): \"" + a[3] + "\""};
                bobina->LarguraBobina = largura;
            }
            danfce = std::move(bobina);
        }
        danfce->MostraPreview = false;
        const qvfiscal::TNFe* nota = &nfe.NotasFiscais().Items(0).NFe();
        std::ofstream pdf(a[1], std::ios::binary | std::ios::trunc);
        if (!pdf)
            throw std::runtime_error("cannot write " + a[1]);
        if (modo == "resumido") {
            danfce->ImprimirDANFEResumidoPDF(pdf, nota);
        } else if (modo == "cancelado") {
            // The roll prints its short cancelled print-out; A4 its normal
            // layout marked "NF-e CANCELADA".
            danfce->SetCancelada(true);
            if (layout == "a4")
                danfce->ImprimirDANFEPDF(pdf, nota);
            else
                danfce->ImprimirEVENTOPDF(pdf, nota);
        } else {
            danfce->ImprimirDANFEPDF(pdf, nota);
        }
        pdf.close();
        out << a[1] << '\n';
        return 0;
    });
}

} // namespace qvtool
