#pragma once
// The data module: the program's two databases and the general-purpose
// queries through which every subsystem reads and writes.
//   dbdados (database "banco"): the shop's database - SQLite in the data
//       folder (local mode) or PostgreSQL (client/server mode);
//   dblocal: this workstation's database, SQLite in the program folder.
// One shared instance, reached through dm(), set by main() or by a test
// fixture (nothing creates it on its own).
#include "core/DataSet.h"
#include "core/Database.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    // File names of the SQLite databases.
    static QString LocalDatabaseFile(const QString& programFolder); // <program folder>/dblocal.db
    static QString SharedDatabaseFile(const QString& dataFolder); // <data folder>/banco.db

    // Opening (the start-up decides when and with what).
    void OpenLocal(const QString& programFolder);
    void OpenShared(const DatabaseParams& params);
    // Local mode: the shop's database is the SQLite file of the data folder.
    void OpenSharedLocalMode(const QString& dataFolder, bool createIfMissing = true);
    void CloseAll();

    // The progress of qrajustabanco (the product recoding) is shown on the
    // wait notice, which lives in the UI library: it installs the handler
    // that every data module made afterwards takes.
    static void SetRecodingProgress(ProgressFn progress);

    Database dbdados{QStringLiteral("banco")};
    Database dblocal{QStringLiteral("dblocal")};
    Database& banco() { return dbdados; }

    // General queries: callers set the SQL text before each use.
    DataSet qru{QStringLiteral("qru")}; // shared database: most statements and journals
    DataSet qrul{QStringLiteral("qrul")}; // local database
    DataSet qrmov{QStringLiteral("qrmov")}; // shared database: sequence counters
    DataSet qrexec{QStringLiteral("qrexec")};
    DataSet qru_venda{QStringLiteral("qru_venda")};
    DataSet qrcf{QStringLiteral("qrcf")}; // shared database: the NCM table `cf`
    DataSet qrnfce{QStringLiteral("qrnfce")};
    DataSet qrprodpromocao{QStringLiteral("qrprodpromocao")};
    DataSet qrajustabanco{QStringLiteral("qrajustabanco")};
    DataSet qrlinhas{QStringLiteral("qrlinhas")}; // shared database: the product groups and their counts

    // The settings rows, kept open by the start-up.
    DataSet tblpath{QStringLiteral("tblpath")}; // local `path`
    DataSet tblsistema{QStringLiteral("tblsistema")}; // shared `sistema`
    DataSet tblconfignf{QStringLiteral("tblconfignf")}; // shared `confignf`

    // Further table components of the screens, by component name
    // ("tblprod" on `produtos`, "tblcupom1" on `cupom1`, ...): made on first
    // use on the given database, then returned as they are.
    DataSet& Tabela(const QString& componentName, Database& db, const QString& tableName);
    // An existing component; throws when none has that name.
    DataSet& Tabela(const QString& componentName);
    bool HasTabela(const QString& componentName) const;

private:
    std::map<QString, std::unique_ptr<DataSet>> tables_;
};

// The shared instance. dm() throws when none was set.
Tdm& dm();
bool HasDm();
void SetDm(Tdm* instance);
