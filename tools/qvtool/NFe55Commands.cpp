// The NF-e (model 55) that a document of the NF-e tables of a program folder
// would send, built as the program builds it: its unsigned XML followed by
// the writer's alert lines (nothing is numbered, signed, stored or sent).
#include "tools/qvtool/NFe55Commands.h"

#include "fiscal/services/QvNFe.h"
#include "nfe55/MontagemNFe.h"
#include "tools/qvtool/ModuloFiscal.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

void registerNFe55Commands(CommandRegistry& registry)
{
    addUiCommand(registry, "MontarNFe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 2);
        bool ok = false;
        const int numero = QString::fromStdString(a[1]).toInt(&ok);
        if (!ok || numero < 1)
            throw UsageError{"not a document number: \"" + a[1] + "\""};
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const ModuloFiscal modulo;
        MontarNFe(numero);
        qvfiscal::NotaFiscal& nota = dmfiscal().nfe().NotasFiscais().Items(0);
        out << nota.XMLOriginal() << '\n';
        out << nota.Alertas();
        if (!nota.Alertas().empty() && nota.Alertas().back() != '\n')
            out << '\n';
        return 0;
    });
}

} // namespace qvtool
