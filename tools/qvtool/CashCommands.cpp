// The shift summary of the databases the current folder's workstation is
// configured for: the 40-column lines of the receipt printer (model 5) or
// the HTML page. Reading the shift stores its total, as the window does.
#include "tools/qvtool/CashCommands.h"

#include "cash/FigurasTurno.h"
#include "cash/ResumoCaixa.h"
#include "core/Clock.h"
#include "printing/PrinterCommands.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QDir>

#include <ostream>

namespace qvtool {

void registerCashCommands(CommandRegistry& registry)
{
    registry.add({"ResumoTurno", "<turno> [arquivo.htm]",
                  "the shift summary as 40-column lines (printer model 5) or written as HTML",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 2);
                      const int numero = wholeNumber(a[0]);
                      const ProgramDatabases bancos(QDir::currentPath());
                      FigurasTurno f(numero);
                      f.CalcularDetalhes();
                      const QString modelo = QStringLiteral("5");
                      EmissaoResumo e{f.turno.codigo_func,
                                      f.turno.nome_func,
                                      Clock::now(),
                                      LarguraImpressora(QString(), modelo),
                                      LarguraImpressoraExpandida(QString(), modelo),
                                      TagAtivaExpandido(QString(), modelo),
                                      TagDesativaExpandido(QString(), modelo)};
                      if (a.size() == 1) {
                          for (const QString& linha : LinhasResumoCaixa(f, e))
                              out << linha.toStdString() << '\n';
                          return 0;
                      }
                      const QString arquivo = QDir::current().absoluteFilePath(QString::fromStdString(a[1]));
                      if (!GravarLinhasHTML(LinhasResumoHTML(f, RefazerMovprod(numero), e), arquivo))
                          throw UsageError{"cannot write " + a[1]};
                      out << a[1] << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
