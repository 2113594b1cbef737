// Tabs, pre-sales and orders: their barcodes and their totals.
#include "tools/qvtool/TabCommands.h"

#include "core/NumberText.h"
#include "core/udm.h"
#include "tabs/CodigoInterno.h"
#include "tabs/GravacaoPre.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

void registerTabCommands(CommandRegistry& registry)
{
    addOneLineCommand(
        registry, "CodigoComanda", "<numero>", "the tab barcode: 52, ten figures, check figure", 1, 1,
        [](const Args& a) { return CodigoInterno(PrefixoCodigoInterno::Comanda, wholeNumber(a[0])).toStdString(); });
    addOneLineCommand(registry, "CodigoPedido", "<contador>",
                      "the order code: 572, nine figures of the order counter, check figure", 1, 1, [](const Args& a) {
                          return CodigoInterno(PrefixoCodigoInterno::Pedido, wholeNumber(a[0])).toStdString();
                      });
    registry.add({"RecalcularTotaisPre", "<pasta> <numero>",
                  "recomputes the totals of a tab, pre-sale or order from its items and prints them",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 2);
                      const int numero = wholeNumber(a[1]);
                      const ProgramDatabases bancos(QString::fromStdString(a[0]));
                      RecalcularTotaisPre(numero);
                      const RowSet rs = dm().dbdados.Select(
                          QStringLiteral("select produtos,descontos,encargos,liquido,produtos_cancelados from pre "
                                         "where numero=?"),
                          {numero});
                      if (rs.rows.empty())
                          throw UsageError{"no record " + a[1]};
                      QStringList campos;
                      for (int i = 0; i < rs.fields.size(); ++i)
                          campos << rs.fields[i].name.toLower() + u'='
                                        + ValorParaSQL(rs.rows.front().value(i).toDouble());
                      out << campos.join(u' ').toStdString() << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
