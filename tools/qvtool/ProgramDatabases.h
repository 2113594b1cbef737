#pragma once
// Both databases of a program folder, opened as the program opens them (the
// workstation's `path` row says where the shop's database is), but nothing is
// created, upgraded or run.
#include "core/DatabaseLocation.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QFileInfo>

#include <functional>
#include <ostream>
#include <string>

namespace qvtool {

// Both databases of a program folder, as the shared instance dm() while alive.
class ProgramDatabases {
public:
    explicit ProgramDatabases(const QString& folder)
    {
        if (!QFileInfo::exists(Tdm::LocalDatabaseFile(folder)))
            throw UsageError{"no workstation database (dblocal.db) in " + folder.toStdString()};
        ProgramFolder::set(folder);
        dm_.OpenLocal(folder);
        PathSettings path(dm_.dblocal);
        if (path.get(PathField::local)) {
            const ServidorBanco servidor = LerServidor(path.get(PathField::hostserver));
            const QString banco = path.get(PathField::banco).trimmed();
            dm_.OpenShared(DatabaseParams::postgres(servidor.host, servidor.port, path.get(PathField::user),
                                                    SecretStore::reveal(path.get(PathField::pw)),
                                                    banco.isEmpty() ? QStringLiteral("nfce") : banco));
        } else {
            dm_.OpenSharedLocalMode(PastaDeDados(path.get(PathField::dados)), false);
        }
        SetDm(&dm_);
    }
    ~ProgramDatabases() { SetDm(nullptr); }
    ProgramDatabases(const ProgramDatabases&) = delete;
    ProgramDatabases& operator=(const ProgramDatabases&) = delete;

private:
    Tdm dm_;
};

// A document's number given as an argument; UsageError when it is not a whole number.
inline int wholeNumber(const std::string& texto)
{
    bool ok = false;
    const int numero = QString::fromStdString(texto).toInt(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + texto + "\""};
    return numero;
}

// The routine of a ui verb `<program folder> <number> <out file>`: the
// document `numero` of the folder's databases written to the file by
// `salvar`; prints the file's name.
inline std::function<int(const Args&, std::ostream&, std::ostream&)>
documentFileCommand(std::function<void(int numero, const QString& arquivo)> salvar)
{
    return [salvar = std::move(salvar)](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 3, 3);
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        salvar(wholeNumber(a[1]), QString::fromStdString(a[2]));
        out << a[2] << '\n';
        return 0;
    };
}

} // namespace qvtool
