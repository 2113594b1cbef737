// The full-page receipt of a recorded sale of a program folder's databases,
// written as PDF (without the e-mail composer).
#include "tools/qvtool/OrderReceiptCommands.h"

#include "core/ui/CupomPedido.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

namespace qvtool {

void registerOrderReceiptCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "CupomPedidoPDF", documentFileCommand(SalvarCupomPedidoPDF));
}

} // namespace qvtool
