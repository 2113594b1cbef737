// The full-page receipt of a recorded sale of a program folder's databases,
// written as PDF (without the e-mail composer).
#include "tools/qvtool/OrderReceiptCommands.h"

#include "core/ui/CupomPedido.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

void registerOrderReceiptCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "CupomPedidoPDF", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 3, 3);
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        bool ok = false;
        const int numero = QString::fromStdString(a[1]).toInt(&ok);
        if (!ok)
            throw UsageError{"not a whole number: \"" + a[1] + "\""};
        SalvarCupomPedidoPDF(numero, QString::fromStdString(a[2]));
        out << a[2] << '\n';
        return 0;
    });
}

} // namespace qvtool
