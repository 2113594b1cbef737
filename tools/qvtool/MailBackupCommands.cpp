// E-mail through the shop's SMTP account, the daily backup and the zip
// volumes from the shell. The program folder's databases are opened as the
// program opens them, without dialogs.
#include "tools/qvtool/MailBackupCommands.h"

#include "core/Backup.h"
#include "core/DatabaseLocation.h"
#include "core/EnviaEmail.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/Windows1252.h"
#include "core/udm.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <ostream>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Runs a routine; its failure is printed and gives exit code 1.
int reporting(std::ostream& err, const std::function<void()>& routine)
{
    // Only the routine itself is guarded. The callers check arguments and open the databases
    // outside it, so usage errors from those steps still reach the command's caller.
    try {
        routine();
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The databases of a program folder, open while it lives.
class ProgramDatabases {
public:
    // The order matters: the folder is made absolute and checked, then becomes the program folder,
    // the local database is opened and its schema brought up to date, and only then is the module
    // shared and the shop's database opened from it.
    explicit ProgramDatabases(const std::string& folder)
    {
        ensureApplication();
        const QString path = QDir(q(folder)).absolutePath();
        if (!QDir(path).exists())
            throw UsageError{"no such program folder: " + folder};
        ProgramFolder::set(path);
        // mkpath also creates missing parents, so without the check above a mistyped folder would
        // be created here.
        QDir(path).mkpath(QStringLiteral("qvd_log"));
        dm_.OpenLocal(path);
        SchemaManager::createOrUpgrade(dm_.dblocal, SchemaDatabase::Local);
        // Shared as a bare pointer to the member, so two objects of this class must not be alive
        // at once: the first to go would clear the pointer for both.
        SetDm(&dm_);
        AbreBancoDoAjuste(dm_);
    }
    // Runs before dm_ is destroyed, so the shared pointer does not outlive the module.
    ~ProgramDatabases() { SetDm(nullptr); }

private:
    Tdm dm_;
};

// The body file is read and the attachment paths are made absolute before the databases are
// opened, so an unreadable body stops the verb early.
int enviaEmail(const Args& args, std::ostream& out, std::ostream& err)
{
    requireArgs(args, 4, 1000);
    const QString corpoTexto = decodeTextFile(QByteArray::fromStdString(readFileArgument(args[3])));
    QStringList anexos;
    for (size_t i = 4; i < args.size(); ++i)
        anexos << QDir(q(args[i])).absolutePath();
    ProgramDatabases databases(args[0]);
    // Windows and Unix line ends both split: "a\r\nb" gives "a" and "b" with no stray carriage
    // return.
    QStringList corpo = corpoTexto.split(QRegularExpression(QStringLiteral("\r?\n")));
    // The routine takes the subject before the recipient, the reverse of the command line.
    if (reporting(err, [&] { EnviaEmail(q(args[2]), q(args[1]), anexos, corpo); }))
        return 1;
    out << "enviado\n";
    return 0;
}

// CopiaSeguranca takes no arguments and works on the shared module, so databases must stay alive
// around the call.
int copiaSeguranca(const Args& args, std::ostream& out, std::ostream& err)
{
    requireArgs(args, 1, 1);
    ProgramDatabases databases(args[0]);
    if (reporting(err, [] { CopiaSeguranca(); }))
        return 1;
    out << "backup feito\n";
    return 0;
}

// Needs no program folder: the first argument is where the volumes go, the second their base name,
// and the files start at index 2.
int compactaEmVolumes(const Args& args, std::ostream& out, std::ostream& err)
{
    requireArgs(args, 2, 1000000);
    QStringList arquivos;
    for (size_t i = 2; i < args.size(); ++i)
        arquivos << QDir(q(args[i])).absolutePath();
    return reporting(err, [&] {
        // The paths are printed after the whole call has returned, so a failure halfway lists no
        // volume.
        for (const QString& volume : CompactaEmVolumes(QDir(q(args[0])).absolutePath(), q(args[1]), arquivos))
            out << volume.toStdString() << "\n";
    });
}

} // namespace

void registerMailBackupCommands(CommandRegistry& registry)
{
    registry.add({"EnviaEmail", "<program folder> <to> <subject> <body file> [attachments...]",
                  "sends the body file's lines framed in the program's HTML through the shop's SMTP account",
                  enviaEmail});
    registry.add(
        {"CopiaSeguranca", "<program folder>", "the daily backup of the program folder's shop", copiaSeguranca});
    registry.add({"CompactaEmVolumes", "<folder> <base name> <files...>",
                  "zip volumes of 500 files (<folder>/<base>_001.zip ...); prints their paths", compactaEmVolumes});
}

} // namespace qvtool
