/*
 * Holds the one data module the program shares and ties its datasets to their databases. A Tdm is
 * constructed first, which binds each query and settings table to dbdados or dblocal, and is then
 * registered with SetDm so that dm() can hand it out. The Open methods connect the databases
 * afterwards, and CloseAll undoes them.
 */
#include "core/udm.h"

#include <QDir>

namespace {
Tdm* g_dm = nullptr;

// A static inside the function exists from its first use, so the handler can be installed before
// any Tdm is made.
ProgressFn& recodingProgress()
{
    static ProgressFn progress;
    return progress;
}
} // namespace

void Tdm::SetRecodingProgress(ProgressFn progress) { recodingProgress() = std::move(progress); }

Tdm& dm()
{
    if (!g_dm)
        throw EDatabaseError(QStringLiteral("O módulo de dados não foi criado"));
    return *g_dm;
}

bool HasDm() { return g_dm != nullptr; }

void SetDm(Tdm* instance) { g_dm = instance; }

Tdm::Tdm(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    for (DataSet* q : {&qru, &qrmov, &qrexec, &qru_venda, &qrcf, &qrnfce, &qrprodpromocao, &qrajustabanco, &qrlinhas,
                       &tblsistema, &tblconfignf})
        q->SetDatabase(&dbdados);
    qrul.SetDatabase(&dblocal);
    tblpath.SetDatabase(&dblocal);
    tblpath.SetTableName(QStringLiteral("path"));
    tblsistema.SetTableName(QStringLiteral("sistema"));
    tblconfignf.SetTableName(QStringLiteral("confignf"));
    // The product recoding runs under the wait notice and shows its progress there.
    qrajustabanco.OnQueryProgress = recodingProgress();
}

Tdm::~Tdm()
{
    // Destroying an instance that isn't the registered one leaves dm() working.
    if (g_dm == this)
        g_dm = nullptr;
    CloseAll();
}

QString Tdm::LocalDatabaseFile(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("dblocal.db"));
}

QString Tdm::SharedDatabaseFile(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("banco.db"));
}

void Tdm::OpenLocal(const QString& programFolder)
{
    dblocal.Open(DatabaseParams::sqlite(LocalDatabaseFile(programFolder)));
}

void Tdm::OpenShared(const DatabaseParams& params) { dbdados.Open(params); }

void Tdm::OpenSharedLocalMode(const QString& dataFolder, bool createIfMissing)
{
    // SQLite can create a missing file but not a missing folder, so createIfMissing wouldn't help
    // here.
    if (!QDir(dataFolder).exists())
        throw EDatabaseError(QStringLiteral("A pasta do banco de dados não existe: %1").arg(dataFolder));
    dbdados.Open(DatabaseParams::sqlite(SharedDatabaseFile(dataFolder), createIfMissing));
}

// Datasets close before the connections they read through. The entries of tables_ are closed but
// kept, so references returned by Tabela stay valid.
void Tdm::CloseAll()
{
    for (auto& [name, t] : tables_)
        t->Close();
    for (DataSet* q : {&qru, &qrul, &qrmov, &qrexec, &qru_venda, &qrcf, &qrnfce, &qrprodpromocao, &qrajustabanco,
                       &qrlinhas, &tblpath, &tblsistema, &tblconfignf})
        q->Close();
    dbdados.Close();
    dblocal.Close();
}

// The component name alone is the key: asking for an existing name with another database or table
// returns the first one unchanged.
DataSet& Tdm::Tabela(const QString& componentName, Database& db, const QString& tableName)
{
    auto it = tables_.find(componentName);
    if (it != tables_.end())
        return *it->second;
    auto t = std::make_unique<DataSet>(componentName);
    t->SetDatabase(&db);
    t->SetTableName(tableName);
    // Taken before the move empties `t`; the DataSet itself stays where it is on the heap.
    DataSet& ref = *t;
    tables_.emplace(componentName, std::move(t));
    return ref;
}

DataSet& Tdm::Tabela(const QString& componentName)
{
    auto it = tables_.find(componentName);
    if (it == tables_.end())
        throw EDatabaseError(QStringLiteral("Componente %1 não existe no módulo de dados").arg(componentName));
    return *it->second;
}

bool Tdm::HasTabela(const QString& componentName) const { return tables_.count(componentName) != 0; }
