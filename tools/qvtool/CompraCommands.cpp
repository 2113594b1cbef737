/*
 * Reads a supplier's note file and prints the purchase it would become, with exit code 0 when the
 * purchase is accepted and 1 when it is not.
 */
#include "tools/qvtool/CompraCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlLimites.h"
#include "fiscal/services/QvNFe.h"
#include "products/CompraNFe.h"

#include <filesystem>
#include <ostream>

namespace qvtool {

void registerCompraCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "LerCompraNFe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 1, 2);
        // The size first, as the purchases screen does: a file no note could
        // fill is never read into memory.
        std::error_code erro;
        const auto tamanho = std::filesystem::file_size(a[0], erro);
        // When the size cannot be obtained, as for a missing file, the limit is skipped and the
        // path goes on to the loader.
        if (!erro) {
            if (const std::string excedido = qvfiscal::LimiteTamanhoXmlExcedido(static_cast<std::size_t>(tamanho));
                !excedido.empty()) {
                out << "Recusada: " << excedido << "\n";
                return 1;
            }
        }
        qvfiscal::TQvNFe nfe;
        // The optional second argument is a CA file, set on the component before it is handed to
        // LerCompraNFe.
        if (a.size() > 1)
            nfe.Configuracoes().WebServices().SetArquivoCAServidor(a[1]);
        const CompraNFe compra = LerCompraNFe(nfe, qvfiscal::CarregaArquivoTexto(a[0]));
        out << DescreveCompraNFe(compra).toStdString();
        return compra.aceita() ? 0 : 1;
    });
}

} // namespace qvtool
