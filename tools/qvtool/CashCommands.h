#pragma once

namespace qvtool {

class CommandRegistry;

// `ResumoTurno <shift> [file.htm]`: the shift summary of the current
// folder's databases, as 40-column lines or as the HTML page;
// `ReceitasPeriodo` and `ProdutosPeriodo <folder> <start> <end>`: the totals
// of the period sales and products reports of a program folder.
void registerCashCommands(CommandRegistry& registry);

} // namespace qvtool
