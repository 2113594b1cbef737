// Tabs, pre-sales and orders: their barcodes, their totals and the table map's casas.
#include "tools/qvtool/TabCommands.h"

#include "core/NumberText.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"
#include "tabs/GravacaoPre.h"
#include "tabs/MapaMesas.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

// The three code verbs differ only in the prefix kind passed to CodigoInterno, and wholeNumber
// refuses anything that does not fit an int. The two verbs below them write to the stream
// themselves, one because it prints several lines and the other because it works on a database.
void registerTabCommands(CommandRegistry& registry)
{
    // Two prefix figures, ten of number and one check figure make 13; tab 37 fills the middle as
    // 0000000037.
    addOneLineCommand(
        registry, "CodigoComanda", "<numero>", "the tab barcode: 52, ten figures, check figure", 1, 1,
        [](const Args& a) { return CodigoInterno(PrefixoCodigoInterno::Comanda, wholeNumber(a[0])).toStdString(); });
    // The prefix is one figure longer and the number one shorter than in a tab's code, so the
    // length is again 3 + 9 + 1 = 13.
    addOneLineCommand(registry, "CodigoPedido", "<contador>",
                      "the order code: 572, nine figures of the order counter, check figure", 1, 1, [](const Args& a) {
                          return CodigoInterno(PrefixoCodigoInterno::Pedido, wholeNumber(a[0])).toStdString();
                      });
    addOneLineCommand(registry, "CodigoCartaoPreVenda", "<numero>",
                      "the pre-sale card code: 571, nine figures of the card number, check figure", 1, 1,
                      [](const Args& a) {
                          return CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, wholeNumber(a[0])).toStdString();
                      });
    registry.add({"MapaMesas", "<quantidade> <largura>",
                  "the table map's button casas on a panel that wide: one line per table, then the return button, "
                  "as <left> <top> <width> <height>",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 2);
                      const QList<QRect> casas = PosicoesMapaMesas(wholeNumber(a[0]), wholeNumber(a[1]));
                      for (int i = 0; i < casas.size(); ++i) {
                          const QRect& r = casas[i];
                          // The last rectangle is the return button and is labelled ESC; the
                          // others are numbered from 1. With three tables the list holds four
                          // rectangles: i = 0 to 2 print 1 to 3, and i = 3 prints ESC.
                          out << (i + 1 < casas.size() ? std::to_string(i + 1) : std::string("ESC")) << ' ' << r.left()
                              << ' ' << r.top() << ' ' << r.width() << ' ' << r.height() << '\n';
                      }
                      return 0;
                  }});
    registry.add({"RecalcularTotaisPre", "<pasta> <numero>",
                  "recomputes the totals of a tab, pre-sale or order from its items and prints them",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 2);
                      // Parsed before the databases are opened, so a mistyped number costs no
                      // connection.
                      const int numero = wholeNumber(a[1]);
                      // Must stay alive to the end of the routine: dm() below refers to the
                      // instance it owns, and its destructor clears that pointer.
                      const ProgramDatabases bancos(QString::fromStdString(a[0]));
                      // Runs before the select, so the figures printed are those stored in the
                      // record after the recalculation.
                      RecalcularTotaisPre(numero);
                      const RowSet rs = dm().dbdados.Select(
                          QStringLiteral("select produtos,descontos,encargos,liquido,produtos_cancelados from pre "
                                         "where numero=?"),
                          {numero});
                      // Guards the front() call below, which needs at least one row.
                      if (rs.rows.empty())
                          throw UsageError{"no record " + a[1]};
                      // Builds name=value pairs in the order of the select list, with names in
                      // lower case whatever case the database reports, and joins them with blanks
                      // into one line.
                      QStringList campos;
                      for (int i = 0; i < rs.fields.size(); ++i)
                          campos << rs.fields[i].name.toLower() + u'='
                                        + ValorParaSQL(rs.rows.front().value(i).toDouble());
                      out << campos.join(u' ').toStdString() << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
