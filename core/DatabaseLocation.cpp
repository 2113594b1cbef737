/*
 * Turns the local settings row into an open shared database. The row is read into a plain
 * structure, then its mode flag picks either a server connection, whose host text is split into
 * name and port, or an SQLite folder worked out from the data setting. Both branches open the
 * connection inside the same data module, and the schema step runs on it last, so it must stay
 * after them.
 */
#include "core/DatabaseLocation.h"

#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"

#include <QDir>

namespace {

QString normalised(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}

// The `dados` setting as a folder of this machine: empty is the program
// folder, a relative one is below it.
QString PastaDoAjusteDados(const QString& dados)
{
    const QString f = normalised(dados.trimmed());
    if (f.isEmpty())
        return ProgramFolder::path();
    // A relative folder is anchored to the program folder rather than the current directory, so
    // the result does not depend on where the process was started.
    return QDir::isAbsolutePath(f) ? QDir::cleanPath(f) : ProgramFolder::file(f);
}

} // namespace

QString PastaDeDados(const QString& dados)
{
    const QString f = normalised(dados.trimmed());
    const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
    const QString last = slash < 0 ? QString() : f.mid(slash + 1);
    const QString base = PastaDoAjusteDados(dados);
    // "/srv/loja/Dados" comes back as it is, while "/srv/loja" becomes "/srv/loja/dados". The case
    // typed is kept, which matters on file systems that tell cases apart.
    if (last.compare(QLatin1String("dados"), Qt::CaseInsensitive) == 0)
        return base;
    return base + QStringLiteral("/dados");
}

ServidorBanco LerServidor(const QString& hostserver)
{
    ServidorBanco s;
    QString h = hostserver.trimmed();
    const qsizetype colon = h.lastIndexOf(QLatin1Char(':'));
    // The port is split off only when there is exactly one colon and it is not the first
    // character: "srv:5433" gives srv and 5433, while text with several colons, such as an IPv6
    // address, stays whole as the host.
    if (colon > 0 && h.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = h.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            s.port = port;
            h.truncate(colon);
        }
    }
    s.host = h.isEmpty() ? QStringLiteral("127.0.0.1") : h;
    return s;
}

LocalizacaoBanco LerLocalizacao(Tdm& dm)
{
    PathSettings path(dm.dblocal);
    path.reload();
    LocalizacaoBanco l;
    l.dados = path.get(PathField::dados);
    l.local = path.get(PathField::local);
    l.hostserver = path.get(PathField::hostserver);
    l.banco = path.get(PathField::banco);
    l.user = path.get(PathField::user);
    l.pw = SecretStore::reveal(path.get(PathField::pw));
    return l;
}

void AbreBanco(Tdm& dm, const LocalizacaoBanco& l)
{
    if (l.local) {
        const ServidorBanco servidor = LerServidor(l.hostserver);
        const QString nome = l.banco.trimmed().isEmpty() ? QStringLiteral("nfce") : l.banco.trimmed();
        dm.OpenShared(DatabaseParams::postgres(servidor.host, servidor.port, l.user, l.pw, nome));
    } else {
        const QString pasta = PastaDeDados(l.dados);
        // Only the default place is made on the first start; a configured
        // folder that is missing (a drive not mounted) must not silently get
        // an empty database.
        if (l.dados.trimmed().isEmpty())
            PrivateFiles::makeFolder(pasta);
        dm.OpenSharedLocalMode(pasta, true);
    }
    SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
}

void AbreBancoDoAjuste(Tdm& dm) { AbreBanco(dm, LerLocalizacao(dm)); }
