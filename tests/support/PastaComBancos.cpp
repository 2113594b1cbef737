/*
 * Builds both databases in a program folder through one Tdm, which is destroyed on return, after
 * `preencher` has run.
 */
#include "tests/support/PastaComBancos.h"

#include "core/SchemaManager.h"
#include "core/SettingsRow.h"

#include <QDir>

namespace qvtest {

void PastaComBancos(const QString& program, const std::function<void(Tdm&)>& preencher)
{
    const QString dados = QDir(program).filePath(QStringLiteral("dados"));
    QDir().mkpath(dados);
    Tdm dm;
    dm.OpenLocal(program);
    // The local schema comes before the settings, which are stored in that database.
    SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
    PathSettings(dm.dblocal).set(PathField::dados, dados);
    dm.OpenSharedLocalMode(dados);
    SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
    if (preencher)
        preencher(dm);
}

} // namespace qvtest
