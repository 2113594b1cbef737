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

} // namespace qvtool
