// The movement summary in HTML of the databases the current folder's
// workstation is configured for.
#include "tools/qvtool/MovementSummaryCommands.h"

#include "core/FileRoutines.h"
#include "pos/ResumoMovimento.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QDir>

#include <ostream>

namespace qvtool {

namespace {

// The text must be an ISO date that exists in the calendar, so the 30th of February is refused
// like plain words are.
QDate dia(const std::string& texto)
{
    const QDate d = QDate::fromString(QString::fromStdString(texto), Qt::ISODate);
    if (!d.isValid())
        throw UsageError{"not a date (yyyy-mm-dd): \"" + texto + "\""};
    return d;
}

} // namespace

void registerMovementSummaryCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "ResumoMovimentoHTML", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 3, 3);
        // Both dates are checked before the databases are opened.
        const QDate d1 = dia(a[0]);
        const QDate d2 = dia(a[1]);
        // Made absolute before the databases are opened, so the target stays tied to the folder
        // the command was started in.
        const QString arquivo = QDir::current().absoluteFilePath(QString::fromStdString(a[2]));
        // Not named again, but the summary reads the databases it holds open, so it must live
        // until the HTML is built.
        const ProgramDatabases bancos(QDir::currentPath());
        QString html;
        ResumoProdutosVendidosHTML(html, d1, d2);
        if (!GravaArquivoTexto(html, arquivo))
            throw UsageError{"cannot write " + a[2]};
        out << a[2] << '\n';
        return 0;
    });
}

} // namespace qvtool
