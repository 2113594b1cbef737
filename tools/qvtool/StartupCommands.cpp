// The formats of the start-up and of the daily log and journals from the
// shell. Moments are given as "yyyy-mm-ddThh:mm:ss[.zzz]".
#include "tools/qvtool/StartupCommands.h"

#include "core/DailyLog.h"
#include "core/DataModuleCreate.h"
#include "core/JournalNames.h"
#include "core/ProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <ostream>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QDateTime moment(const std::string& text)
{
    QDateTime t = QDateTime::fromString(q(text), Qt::ISODateWithMs);
    if (!t.isValid())
        throw UsageError{"not a moment (yyyy-mm-ddThh:mm:ss[.zzz]): \"" + text + "\""};
    return t;
}

qint64 number(const std::string& text)
{
    bool ok = false;
    const qint64 n = q(text).toLongLong(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + text + "\""};
    return n;
}

} // namespace

void registerStartupCommands(CommandRegistry& registry)
{
    registry.add({"PastaDeDados", "<dados> [<program folder>]", "data folder of the path.dados setting",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 2);
                      if (a.size() > 1)
                          ProgramFolder::set(q(a[1]));
                      out << PastaDeDados(q(a[0])).toStdString() << '\n';
                      return 0;
                  }});
    registry.add({"LerServidor", "<hostserver>", "host and port of the database server setting",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 1);
                      const ServidorBanco s = LerServidor(q(a[0]));
                      out << s.host.toStdString() << ' ' << s.port << '\n';
                      return 0;
                  }});
    registry.add({"LinhaLogDiario", "<moment> <computer> <texto> [<user>]", "one line of the daily log",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 3, 4);
                      out << DailyLog::line(moment(a[0]), q(a[1]), q(a[2]), a.size() > 3 ? q(a[3]) : QString())
                                 .toStdString()
                          << '\n';
                      return 0;
                  }});
    registry.add(
        {"NomeJournal",
         "<cupom|canc_cupom|pre|inventa_adit|NFCe|comanda|prevenda|edicao_pre|insercao_nova_pre|perda> [<number>] "
         "<moment>",
         "file name of an SQL journal in temp", [](const Args& a, std::ostream& out, std::ostream&) {
             using Numbered = std::function<QString(qint64, const QDateTime&)>;
             using Plain = std::function<QString(const QDateTime&)>;
             static const std::map<std::string, Numbered> numbered = {
                 {"cupom", JournalNames::cupom},         {"canc_cupom", JournalNames::cancCupom},
                 {"inventa_adit", JournalNames::inventaAdit}, {"edicao_pre", JournalNames::edicaoPre},
                 {"insercao_nova_pre", JournalNames::insercaoNovaPre}};
             static const std::map<std::string, Plain> plain = {
                 {"pre", JournalNames::pre},         {"NFCe", JournalNames::nfce},
                 {"comanda", JournalNames::comanda}, {"prevenda", JournalNames::prevenda},
                 {"perda", JournalNames::perda}};
             requireArgs(a, 2, 3);
             if (auto n = numbered.find(a[0]); n != numbered.end()) {
                 requireArgs(a, 3, 3);
                 out << n->second(number(a[1]), moment(a[2])).toStdString() << '\n';
             } else if (auto p = plain.find(a[0]); p != plain.end()) {
                 requireArgs(a, 2, 2);
                 out << p->second(moment(a[1])).toStdString() << '\n';
             } else {
                 throw UsageError{"unknown journal: \"" + a[0] + "\""};
             }
             return 0;
         }});
}

} // namespace qvtool
