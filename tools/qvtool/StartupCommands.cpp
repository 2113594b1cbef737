// The formats of the start-up and of the daily log and journals from the
// shell. Moments are given as "yyyy-mm-ddThh:mm:ss[.zzz]".
#include "tools/qvtool/StartupCommands.h"

#include "core/DailyLog.h"
#include "core/DatabaseLocation.h"
#include "core/JournalNames.h"
#include "core/ProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <string>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Milliseconds are optional, and text without an offset is taken as local time. An invalid
// QDateTime is refused here so that it never reaches a formatter.
QDateTime moment(const std::string& text)
{
    QDateTime t = QDateTime::fromString(q(text), Qt::ISODateWithMs);
    if (!t.isValid())
        throw UsageError{"not a moment (yyyy-mm-ddThh:mm:ss[.zzz]): \"" + text + "\""};
    return t;
}

// Reads 64 bits, the width the numbered journal names take; empty text, trailing letters or
// overflow all clear ok and end in a UsageError.
qint64 number(const std::string& text)
{
    bool ok = false;
    const qint64 n = q(text).toLongLong(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + text + "\""};
    return n;
}

} // namespace

// Most verbs here return a string and leave argument counting to addOneLineCommand, which receives
// the lowest and highest count; that is why optional arguments are tested with a.size().
void registerStartupCommands(CommandRegistry& registry)
{
    addOneLineCommand(registry, "PastaDeDados", "<dados> [<program folder>]", "data folder of the path.dados setting",
                      1, 2, [](const Args& a) {
                          // The program folder is process-wide state, so it has to be set before
                          // PastaDeDados is called.
                          if (a.size() > 1)
                              ProgramFolder::set(q(a[1]));
                          return PastaDeDados(q(a[0])).toStdString();
                      });
    addOneLineCommand(registry, "LerServidor", "<hostserver>", "host and port of the database server setting", 1, 1,
                      [](const Args& a) {
                          // Host and port are printed with one blank between them: host "db1" and
                          // port 5432 give "db1 5432".
                          const ServidorBanco s = LerServidor(q(a[0]));
                          return s.host.toStdString() + ' ' + std::to_string(s.port);
                      });
    addOneLineCommand(
        registry, "LinhaLogDiario", "<moment> <computer> <texto> [<user>]", "one line of the daily log", 3, 4,
        [](const Args& a) {
            // Without a fourth argument the user is passed as a null QString.
            return DailyLog::line(moment(a[0]), q(a[1]), q(a[2]), a.size() > 3 ? q(a[3]) : QString()).toStdString();
        });
    addOneLineCommand(
        registry, "NomeJournal",
        "<cupom|canc_cupom|pre|inventa_adit|NFCe|comanda|prevenda|edicao_pre|insercao_nova_pre|perda> [<number>] "
        "<moment>",
        "file name of an SQL journal in temp", 2, 3, [](const Args& a) {
            using Numbered = std::function<QString(qint64, const QDateTime&)>;
            using Plain = std::function<QString(const QDateTime&)>;
            // The two maps split the journals by signature, those named from a number and a moment
            // and those named from a moment alone. They are built once, on the first call, and
            // their keys are case-sensitive: "NFCe" is found, "nfce" is not. A new journal goes
            // into the map that fits its function and into the usage text above.
            static const std::map<std::string, Numbered> numbered = {
                {"cupom", JournalNames::cupom},
                {"canc_cupom", JournalNames::cancCupom},
                {"inventa_adit", JournalNames::inventaAdit},
                {"edicao_pre", JournalNames::edicaoPre},
                {"insercao_nova_pre", JournalNames::insercaoNovaPre}};
            static const std::map<std::string, Plain> plain = {{"pre", JournalNames::pre},
                                                               {"NFCe", JournalNames::nfce},
                                                               {"comanda", JournalNames::comanda},
                                                               {"prevenda", JournalNames::prevenda},
                                                               {"perda", JournalNames::perda}};
            if (auto n = numbered.find(a[0]); n != numbered.end()) {
                // The registration accepts two or three arguments for both kinds, so the exact
                // count is checked here. Without this, "cupom 12" would read a[2] past the end of
                // the arguments.
                requireArgs(a, 3, 3);
                return n->second(number(a[1]), moment(a[2])).toStdString();
            }
            if (auto p = plain.find(a[0]); p != plain.end()) {
                // Refuses a number given to a journal that takes none: "pre 12 <moment>" has three
                // arguments and stops here instead of having 12 read as the moment.
                requireArgs(a, 2, 2);
                return p->second(moment(a[1])).toStdString();
            }
            // Reached only when the name is in neither map.
            throw UsageError{"unknown journal: \"" + a[0] + "\""};
        });
}

} // namespace qvtool
