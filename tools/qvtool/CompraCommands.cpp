#include "tools/qvtool/CompraCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/QvNFe.h"
#include "products/CompraNFe.h"

#include <ostream>

namespace qvtool {

void registerCompraCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "LerCompraNFe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 1, 2);
        qvfiscal::TQvNFe nfe;
        if (a.size() > 1)
            nfe.Configuracoes().WebServices().SetArquivoCAServidor(a[1]);
        const CompraNFe compra = LerCompraNFe(nfe, qvfiscal::CarregaArquivoTexto(a[0]));
        out << DescreveCompraNFe(compra).toStdString();
        return compra.aceita() ? 0 : 1;
    });
}

} // namespace qvtool
