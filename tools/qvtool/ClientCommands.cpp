// Routines of the client registry.
#include "tools/qvtool/ClientCommands.h"

#include "clients/ClientId.h"
#include "clients/ClientSearch.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QDateTime>

namespace qvtool {

void registerClientCommands(CommandRegistry& r)
{
    addOneLineCommand(r, "IdCliente", "<code> <yyyy-mm-dd hh:mm:ss.zzz>", "the client's id barcode made at that moment",
                      2, 2, [](const Args& a) {
                          bool ok = false;
                          const int codigo = QString::fromStdString(a[0]).toInt(&ok);
                          if (!ok)
                              throw UsageError{"the code is a whole number"};
                          QString momento = QString::fromStdString(a[1]);
                          momento.replace(u' ', u'T');
                          const QDateTime m = QDateTime::fromString(momento, Qt::ISODateWithMs);
                          if (!m.isValid())
                              throw UsageError{"the moment is yyyy-mm-dd hh:mm:ss.zzz"};
                          return IdCliente(codigo, m).toStdString();
                      });
    addOneLineCommand(r, "BuscaCliente", "<text>", "the client list's search pattern and condition, one a line", 1, 1,
                      [](const Args& a) {
                          const QString t = QString::fromStdString(a[0]).toUpper();
                          return (PadraoBusca(t) + u'\n' + CondicaoBusca(t)).toStdString();
                      });
}

} // namespace qvtool
