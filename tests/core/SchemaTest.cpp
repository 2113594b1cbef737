// The schema manifest and what it creates on both engines.
#include "core/SchemaCatalogue.h"
#include "core/SchemaDdl.h"
#include "core/SchemaManager.h"
#include "core/SchemaManifest.h"
#include "core/TableVersion.h"
#include "fiscal/base/QvException.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// ---- the manifest itself ----------------------------------------------------

TEST(SchemaManifest, NamesAreUniqueAndWellFormed)
{
    QSet<QString> tables;
    for (const SchemaTable& t : SchemaManifest::tables()) {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(tables.contains(QString::fromLatin1(t.name).toLower()));
        tables.insert(QString::fromLatin1(t.name).toLower());
        QSet<QString> cols;
        for (const SchemaColumn& c : t.columns) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(cols.contains(QString::fromLatin1(c.name).toLower()));
            cols.insert(QString::fromLatin1(c.name).toLower());
            EXPECT_EQ(c.type == ColumnType::String, c.length > 0);
            EXPECT_STRNE(c.name, SchemaManifest::kSurrogateKey);
            // AutoInc is only ever the table's own key.
            if (c.type == ColumnType::AutoInc) {
                EXPECT_TRUE(t.key && qstrcmp(t.key, c.name) == 0);
            }
        }
        if (t.key) {
            const SchemaColumn* key = t.column(QLatin1StringView(t.key));
            ASSERT_NE(key, nullptr);
            EXPECT_TRUE(key->type == ColumnType::AutoInc || key->type == ColumnType::Integer);
        }
        QSet<QString> indexes;
        for (const SchemaIndex& i : t.indexes) {
            EXPECT_FALSE(indexes.contains(QString::fromLatin1(i.name).toLower())) << i.name;
            indexes.insert(QString::fromLatin1(i.name).toLower());
            // A column of the table, or the engine-assigned key it is given.
            for (const char* c : i.columns)
                EXPECT_TRUE(t.column(QLatin1StringView(c))
                            || (t.hasSurrogateKey() && qstrcmp(c, SchemaManifest::kSurrogateKey) == 0))
                    << i.name << " " << c;
        }
    }
}

struct ColumnCase {
    const char* table;
    const char* column;
    ColumnType type;
    int minLength;
};

// Columns whose shape was decided rather than transcribed.
TEST(SchemaManifest, DecidedColumns)
{
    const ColumnCase cases[] = {
        {"cupom1", "item", ColumnType::LargeInt, 0},
        {"cupom3", "item", ColumnType::LargeInt, 0},
        {"cupom4", "item_na_venda", ColumnType::LargeInt, 0},
        {"cupom10", "item", ColumnType::LargeInt, 0},
        {"nfe", "hora_cancelamento", ColumnType::Time, 0},
        {"usuarios", "senha", ColumnType::String, 128},
        {"compra1", "estoque", ColumnType::Float, 0},
        {"cupom5", "data", ColumnType::Date, 0},
        {"vendanfce5", "dti", ColumnType::TimeStamp, 0},
        {"pdv1", "Emitido_NFCe", ColumnType::Boolean, 0},
        {"pdv1", "forma_pagamernto", ColumnType::String, 20},
        {"tef", "Documento_numero", ColumnType::String, 20},
        {"cliente", "dados", ColumnType::Memo, 0},
        {"sistema", "CUPOM_Seq_Numero", ColumnType::Integer, 0},
        {"path", "NFCE_Fiscal_NaoFiscal", ColumnType::Integer, 0},
        // passwords kept encrypted need room for the protected form
        {"confignf", "PAYER_Senha", ColumnType::String, 120},
        {"confignf", "smtp_senha", ColumnType::String, 120},
        {"confignf", "senha", ColumnType::String, 120},
        {"path", "pw", ColumnType::String, 120},
        {"path", "pix_PSPBB_Senha", ColumnType::String, 120},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const SchemaTable* t = SchemaManifest::table(QLatin1StringView(c.table));
        ASSERT_NE(t, nullptr);
        const SchemaColumn* col = t->column(QLatin1StringView(c.column));
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->type, c.type) << columnTypeName(col->type);
        EXPECT_GE(col->length, c.minLength);
    }
    // The item key of a sale line is not unique: the table keeps a hidden key.
    EXPECT_TRUE(SchemaManifest::table(u"cupom1")->hasSurrogateKey());
    EXPECT_EQ(SchemaManifest::table(u"cupom1")->indexColumns(u"item"), QStringList{"item"});
    EXPECT_EQ(SchemaManifest::table(u"pdv2")->indexColumns(u"nuumero"), QStringList{"numero"});
    EXPECT_EQ(SchemaManifest::table(u"cupom")->indexColumns(u"numero"), QStringList{"numero"});
}

// Every column the table descriptions type has that type in the manifest
// (tests/core/data/column-types.txt lists them as described), so that a
// slip in copying a type fails here. The differences below were decided.
TEST(SchemaManifest, TypedColumnsHaveTheDescribedTypes)
{
    struct Decided {
        const char* column; // table.column
        const char* manifestType;
    };
    const Decided decided[] = {
        // sale number and line position: not unique, wider than 32 bits
        {"cupom1.item", "LargeInt 0"},
        {"cupom3.item", "LargeInt 0"},
        {"cupom4.item_na_venda", "LargeInt 0"},
        // the time of day of the cancellation is what is written there
        {"nfe.hora_cancelamento", "Time 0"},
    };
    auto typeText = [](const QString& type, int length) { return type + " " + QString::number(length); };
    std::ifstream in(qvtest::sourceDir() / "tests/core/data/column-types.txt");
    ASSERT_TRUE(in.good());
    int compared = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string table, column, type;
        int length = 0;
        fields >> table >> column >> type >> length;
        const QString name = QString::fromStdString(table + "." + column);
        SCOPED_TRACE(name.toStdString());
        const SchemaTable* t = SchemaManifest::table(QString::fromStdString(table));
        ASSERT_NE(t, nullptr);
        const SchemaColumn* c = t->column(QString::fromStdString(column));
        ASSERT_NE(c, nullptr);
        QString expected = typeText(QString::fromStdString(type), length);
        for (const Decided& d : decided)
            if (name == QLatin1StringView(d.column))
                expected = QString::fromLatin1(d.manifestType);
        EXPECT_EQ(typeText(QString::fromLatin1(columnTypeName(c->type)), c->length), expected);
        ++compared;
    }
    EXPECT_GT(compared, 0); // an empty list would check nothing
}

TEST(SchemaManifest, TablesLiveInTheirDatabase)
{
    const char* local[] = {"vendanfce",  "vendanfce1",   "vendanfce2",    "vendanfce3",     "vendanfce4", "vendanfce5",
                           "venda",      "vendagravada", "nfcereservada", "vendaconcluida", "path",       "movprod",
                           "movprod1",   "rmovprod",     "historico",     "gerencial",      "estoque",    "comprar",
                           "impressoes", "iescpos",      "prodabc",       "movabc",         "blocoh"};
    QSet<QString> expectedLocal;
    for (const char* n : local)
        expectedLocal.insert(QString::fromLatin1(n));
    QSet<QString> actualLocal;
    for (const SchemaTable* t : SchemaManifest::tables(SchemaDatabase::Local))
        actualLocal.insert(QString::fromLatin1(t->name));
    EXPECT_EQ(actualLocal, expectedLocal);
    EXPECT_EQ(SchemaManifest::tables(SchemaDatabase::Banco).size() + actualLocal.size(),
              SchemaManifest::tables().size());
}

// ---- what the engines hold --------------------------------------------------

// The catalogue's own words for each type, written independently of the DDL.
QString expectedCatalogueType(const SchemaColumn& c, SqlEngine engine)
{
    if (engine == SqlEngine::SQLite) {
        switch (c.type) {
        case ColumnType::AutoInc:
        case ColumnType::Integer: return "INTEGER";
        case ColumnType::LargeInt: return "BIGINT";
        case ColumnType::Float: return "REAL";
        case ColumnType::String: return QString("VARCHAR(%1)").arg(c.length);
        case ColumnType::Memo: return "TEXT";
        case ColumnType::Boolean: return "BOOLEAN";
        case ColumnType::Date: return "DATE";
        case ColumnType::Time: return "TIME";
        case ColumnType::TimeStamp: return "TIMESTAMP";
        }
    }
    switch (c.type) {
    case ColumnType::AutoInc:
    case ColumnType::Integer: return "integer";
    case ColumnType::LargeInt: return "bigint";
    case ColumnType::Float: return "double precision";
    case ColumnType::String: return QString("character varying(%1)").arg(c.length);
    case ColumnType::Memo: return "text";
    case ColumnType::Boolean: return "boolean";
    case ColumnType::Date: return "date";
    case ColumnType::Time: return "time without time zone";
    case ColumnType::TimeStamp: return "timestamp without time zone";
    }
    return {};
}

QString catalogueType(const CatalogueColumn& c, SqlEngine engine)
{
    if (engine == SqlEngine::PostgreSQL && c.declaredType == "character varying")
        return QString("character varying(%1)").arg(c.length);
    return c.declaredType;
}

// Every table and column of the manifest, in order, with its type, key and no default.
void expectMatchesManifest(const SchemaCatalogue& cat, SchemaDatabase which)
{
    const SqlEngine engine = cat.engine();
    QSet<QString> expectedTables{QString::fromLatin1(SchemaManager::kVersionTable),
                                 QString::fromLatin1(kTableChangeCounts)};
    for (const SchemaTable* t : SchemaManifest::tables(which)) {
        const QString table = QString::fromLatin1(t->name);
        expectedTables.insert(table.toLower());
        SCOPED_TRACE(t->name);
        ASSERT_TRUE(cat.hasTable(table));
        const QList<CatalogueColumn> cols = cat.columns(table);
        ASSERT_EQ(cols.size(), qsizetype(t->columns.size() + (t->hasSurrogateKey() ? 1 : 0)));
        for (size_t i = 0; i < t->columns.size(); ++i) {
            const SchemaColumn& m = t->columns[i];
            const CatalogueColumn& c = cols[qsizetype(i)];
            SCOPED_TRACE(m.name);
            EXPECT_EQ(c.name.toLower(), QString::fromLatin1(m.name).toLower());
            EXPECT_EQ(catalogueType(c, engine), expectedCatalogueType(m, engine));
            EXPECT_EQ(c.primaryKey, t->key && qstrcmp(t->key, m.name) == 0);
            EXPECT_TRUE(c.defaultValue.isEmpty()) << c.defaultValue.toStdString();
            if (engine == SqlEngine::PostgreSQL && m.type == ColumnType::AutoInc) {
                EXPECT_TRUE(cat.hasTrigger(SchemaDdl::autoIncTriggerName(*t)));
            }
        }
        if (t->hasSurrogateKey()) {
            EXPECT_EQ(cols.last().name, QString::fromLatin1(SchemaManifest::kSurrogateKey));
            EXPECT_TRUE(cols.last().primaryKey);
        }
        for (const SchemaIndex& i : t->indexes)
            EXPECT_TRUE(cat.hasIndex(SchemaDdl::indexName(*t, i))) << i.name;
    }
    QSet<QString> actualTables;
    for (const QString& n : cat.tableNames())
        actualTables.insert(n);
    EXPECT_EQ(actualTables, expectedTables);
}

QString describe(const SchemaCatalogue& cat)
{
    QStringList lines;
    QStringList tables = cat.tableNames();
    tables.sort();
    for (const QString& t : tables)
        for (const CatalogueColumn& c : cat.columns(t))
            lines << t + "." + c.name + " " + c.declaredType + " " + QString::number(c.length) + " "
                         + QString::number(c.primaryKey) + " " + c.defaultValue;
    return lines.join('\n');
}

class SchemaOnEngine : public qvtest::BothEngines {
protected:
    QSqlDatabase raw() { return banco().connection(); }
    QString exec(const QString& sql)
    {
        try {
            banco().Exec(sql);
            return {};
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    QVariant scalar(const QString& sql) { return banco().SelectValue(sql); }
};

TEST_P(SchemaOnEngine, FreshDatabaseMatchesManifestAndSecondRunChangesNothing)
{
    const SchemaUpgradeResult first = SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    EXPECT_EQ(first.fromVersion, 0);
    EXPECT_EQ(first.toVersion, SchemaManifest::kVersion);
    EXPECT_TRUE(first.changed());
    const SchemaCatalogue cat = SchemaCatalogue::read(raw());
    expectMatchesManifest(cat, SchemaDatabase::Banco);
    EXPECT_TRUE(banco().catalogue().hasTable("cupom1")); // the data layer sees the new tables

    // Again, on the bare connection as tools use it.
    const SchemaUpgradeResult second = SchemaManager::createOrUpgrade(raw(), SchemaDatabase::Banco);
    EXPECT_FALSE(second.changed()) << second.statements.join('\n').toStdString();
    EXPECT_EQ(second.fromVersion, SchemaManifest::kVersion);
    EXPECT_EQ(describe(SchemaCatalogue::read(raw())), describe(cat));
    EXPECT_EQ(scalar("select count(*) from sistema").toInt(), 1);
}

// The workstation database is always SQLite.
class LocalSchema : public SchemaOnEngine {};

TEST_P(LocalSchema, MatchesManifest)
{
    SchemaManager::createOrUpgrade(dblocal(), SchemaDatabase::Local);
    expectMatchesManifest(SchemaCatalogue::read(dblocal().connection()), SchemaDatabase::Local);
    EXPECT_FALSE(SchemaManager::createOrUpgrade(dblocal(), SchemaDatabase::Local).changed());
    EXPECT_EQ(dblocal().SelectValue("select count(*) from path").toInt(), 1);
}

TEST_P(SchemaOnEngine, SingleRowsAreSeededOnceWithCountersAtZero)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    for (const char* table : {"sistema", "confignf", "composic"})
        EXPECT_EQ(scalar(QString("select count(*) from %1").arg(table)).toInt(), 1) << table;
    // A counter must advance from a fresh row.
    EXPECT_EQ(exec("update sistema set CUPOM_Seq_Numero=CUPOM_Seq_Numero+1"), QString());
    EXPECT_EQ(scalar("select CUPOM_Seq_Numero from sistema").toInt(), 1);
    EXPECT_TRUE(scalar("select PEDIR_SENHA from sistema").isNull()); // Booleans start unset
}

// AutoInc keys: assigned when the insert leaves them empty, kept when written
// explicitly from a counter, and never handed out again after that.
TEST_P(SchemaOnEngine, AutoIncKeys)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    const struct {
        const char* sql;
        int expectedMax;
    } steps[] = {
        {"insert into cp(nome) values('A')", 1},
        {"insert into cp(nome) values('B')", 2},
        {"insert into cp(numero,nome) values(10,'C')", 10},
        {"insert into cp(nome) values('D')", 11},
        {"insert into cp(numero,nome) values(null,'E')", 12},
        {"update cp set numero=40 where nome='A'", 40},
        {"insert into cp(nome) values('F')", 41},
        // The key of the last row deleted is not handed on.
        {"delete from cp where nome='F'", 40},
        {"insert into cp(nome) values('G')", 42},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.sql);
        ASSERT_EQ(exec(s.sql), QString());
        EXPECT_EQ(scalar("select max(numero) from cp").toInt(), s.expectedMax);
    }
    EXPECT_EQ(scalar("select numero from cp where nome='G'").toInt(), 42);
    // The positional inserts the program makes still fit their tables.
    EXPECT_EQ(exec("insert into acessos values(1,'ENTRAR NO SISTEMA')"), QString());
    EXPECT_EQ(exec("INSERT INTO etiq2 VALUES (1, 1,'Referência','ref', 0)"), QString());
    // cupom1.item repeats across sales (57 line 12 and 571 line 2).
    EXPECT_EQ(exec("insert into cupom1(item,numero) values(5712,57)"), QString());
    EXPECT_EQ(exec("insert into cupom1(item,numero) values(5712,571)"), QString());
    EXPECT_EQ(exec("insert into cupom1(item,numero) values(214748364712,2147483647)"), QString());
    EXPECT_EQ(scalar("select count(*) from cupom1 where item=5712").toInt(), 2);
    EXPECT_EQ(scalar("select numero from cupom1 where item=214748364712").toLongLong(), 2147483647);
}

TEST_P(SchemaOnEngine, OlderDatabaseGetsWhatIsMissing)
{
    // A database of an older program: no version record, a table with only
    // some of its columns and a row that must survive.
    ASSERT_EQ(exec("create table cupom (numero integer primary key, data date, total double precision)"), QString());
    ASSERT_EQ(exec("insert into cupom (numero, total) values (7, 12.5)"), QString());
    const SchemaUpgradeResult r = SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    EXPECT_EQ(r.fromVersion, 0);
    EXPECT_EQ(r.statements.filter("ALTER TABLE cupom ADD COLUMN hora", Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(scalar("select total from cupom where numero=7").toDouble(), 12.5);
    // The added columns are there; the old ones keep their place in front.
    const SchemaCatalogue cat = SchemaCatalogue::read(raw());
    for (const SchemaColumn& c : SchemaManifest::table(u"cupom")->columns)
        EXPECT_NE(cat.column("cupom", QString::fromLatin1(c.name)), nullptr) << c.name;
    EXPECT_TRUE(cat.hasTable("cupom1"));
    EXPECT_TRUE(cat.hasIndex("ix_cupom_data"));
    // The engine-assigned numbers continue after the rows already there.
    ASSERT_EQ(exec("insert into cupom (total) values (1)"), QString());
    EXPECT_EQ(scalar("select max(numero) from cupom").toInt(), 8);
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
}

// Moments (a promotion window, a card payment, a received document) keep
// their date on both engines.
TEST_P(SchemaOnEngine, MomentsKeepTheirDate)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    ASSERT_EQ(exec("insert into prod7 (codigo, dti, dtf) values (1, '2024-05-01 08:00:00', '2024-05-31 18:30:00')"),
              QString());
    EXPECT_EQ(scalar("select dti from prod7").toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    EXPECT_EQ(scalar("select dtf from prod7").toDateTime(), QDateTime(QDate(2024, 5, 31), QTime(18, 30)));
}

// A table of an older structure whose engine-assigned key was a plain
// INTEGER PRIMARY KEY on SQLite: after the upgrade the rows are there and the
// key of the last user deleted is not given to the next one.
TEST_P(SchemaOnEngine, UpgradeKeepsDeletedKeysFromComingBack)
{
    ASSERT_EQ(exec("create table qv_schema_version (id integer primary key, version integer not null)"), QString());
    ASSERT_EQ(exec("insert into qv_schema_version (id, version) values (1, 14)"), QString());
    ASSERT_EQ(exec("create table usuarios (codigo integer primary key, nome varchar(40))"), QString());
    ASSERT_EQ(exec("insert into usuarios (codigo, nome) values (1, 'ANA')"), QString());
    ASSERT_EQ(exec("insert into usuarios (codigo, nome) values (2, 'BIA')"), QString());
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    EXPECT_EQ(scalar("select nome from usuarios where codigo=2").toString(), "BIA");
    ASSERT_EQ(exec("delete from usuarios where codigo=2"), QString());
    ASSERT_EQ(exec("insert into usuarios (nome) values ('CAIO')"), QString());
    EXPECT_EQ(scalar("select codigo from usuarios where nome='CAIO'").toInt(), 3);
    // A second start changes nothing more.
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
}

// A database of the previous structure, where those moments were times of
// day: the columns become timestamps, the rows and their indexes stay, a
// value that still holds its date keeps it and a time alone becomes NULL.
TEST_P(SchemaOnEngine, UpgradeTurnsTimesOfMomentsIntoTimestamps)
{
    ASSERT_EQ(exec("create table qv_schema_version (id integer primary key, version integer not null)"), QString());
    ASSERT_EQ(exec("insert into qv_schema_version (id, version) values (1, 1)"), QString());
    ASSERT_EQ(exec("create table prod7 (tipo integer, codigo integer, dti time, dtf time, preco double precision, "
                   "desconto_percentual double precision, qtde_venda double precision, qtde_pagar double precision, "
                   "numero integer primary key, obs_loja varchar(10))"),
              QString());
    ASSERT_EQ(exec("create index ix_prod7_codigo on prod7 (codigo)"), QString());
    ASSERT_EQ(exec("insert into prod7 (numero, codigo, dti, dtf, preco, obs_loja) "
                   "values (1, 10, '08:00:00', '2024-05-31 18:30:00', 9.5, 'x')"),
              QString());

    const SchemaUpgradeResult r = SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    EXPECT_EQ(r.fromVersion, 1);
    EXPECT_EQ(r.toVersion, SchemaManifest::kVersion);
    const SchemaCatalogue cat = SchemaCatalogue::read(raw());
    for (const char* c : {"dti", "dtf"}) {
        ASSERT_NE(cat.column("prod7", c), nullptr);
        EXPECT_TRUE(cat.column("prod7", c)->declaredType.contains("timestamp", Qt::CaseInsensitive)) << c;
    }
    EXPECT_TRUE(cat.hasIndex("ix_prod7_codigo"));
    EXPECT_EQ(scalar("select count(*) from prod7").toInt(), 1);
    EXPECT_EQ(scalar("select preco from prod7 where numero=1").toDouble(), 9.5);
    EXPECT_EQ(scalar("select obs_loja from prod7 where numero=1").toString(), "x");
    EXPECT_TRUE(scalar("select dti from prod7 where numero=1").isNull()); // a time alone tells no date
    // PostgreSQL had already dropped the date of the other; SQLite kept its text.
    const QVariant dtf = scalar("select dtf from prod7 where numero=1");
    if (isPostgres())
        EXPECT_TRUE(dtf.isNull());
    else
        EXPECT_EQ(dtf.toDateTime(), QDateTime(QDate(2024, 5, 31), QTime(18, 30)));
    // New moments keep their date; engine numbers go on after the rows there.
    ASSERT_EQ(exec("insert into prod7 (codigo, dti) values (11, '2024-06-01 09:15:00')"), QString());
    EXPECT_EQ(scalar("select dti from prod7 where codigo=11").toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(9, 15)));
    EXPECT_EQ(scalar("select numero from prod7 where codigo=11").toInt(), 2);
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
}

// Text columns made longer by an upgrade keep their values: each row is a
// database of the version before the change, holding the old column.
TEST_P(SchemaOnEngine, UpgradeWidensTextColumnsKeepingTheirValues)
{
    const struct {
        int versao;
        const char* tabela;
        const char* criacao;
        const char* insercao;
        const char* coluna;
        const char* valor;
        int tamanho;
        const char* longo;
    } casos[] = {
        {4, "acessos", "create table acessos (codigo integer primary key, descricao varchar(40))",
         "insert into acessos (codigo, descricao) values (1, 'ENTRAR NO SISTEMA')", "descricao", "ENTRAR NO SISTEMA",
         60, "ALTERAR CADASTRO DE PRODUTO PELA TELA DE VENDA"},
        {5, "confignf", "create table confignf (nfce_token varchar(50))",
         "insert into confignf (nfce_token) values ('A1B2C3D4E5F6')", "nfce_token", "A1B2C3D4E5F6", 200,
         "qvloja1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {15, "pre8", "create table pre8 (numero integer, entrega_complemento varchar(10))",
         "insert into pre8 (numero, entrega_complemento) values (7, 'APTO 12')", "entrega_complemento", "APTO 12", 30,
         "BLOCO C APTO 1204 FUNDOS"},
        {24, "sistema", "create table sistema (balanca_mascara_leitura varchar(20))",
         "insert into sistema (balanca_mascara_leitura) values ('2CCCC00TTTTTDV')", "balanca_mascara_leitura",
         "2CCCC00TTTTTDV", 30, "2CCCCCC0TTTTTTTPPPPPPDV"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        for (const char* t : {"qv_schema_version", c.tabela})
            exec(QString("drop table if exists %1").arg(t));
        ASSERT_EQ(exec("create table qv_schema_version (id integer primary key, version integer not null)"), QString());
        ASSERT_EQ(exec(QString("insert into qv_schema_version (id, version) values (1, %1)").arg(c.versao)), QString());
        ASSERT_EQ(exec(c.criacao), QString());
        ASSERT_EQ(exec(c.insercao), QString());

        SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
        EXPECT_EQ(SchemaCatalogue::read(raw()).column(c.tabela, c.coluna)->length, c.tamanho);
        EXPECT_EQ(scalar(QString("select %1 from %2").arg(c.coluna, c.tabela)).toString(), c.valor);
        ASSERT_EQ(exec(QString("update %1 set %2='%3'").arg(c.tabela, c.coluna, c.longo)), QString());
        EXPECT_EQ(scalar(QString("select %1 from %2").arg(c.coluna, c.tabela)).toString(), c.longo);
        EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
    }
}

TEST_P(SchemaOnEngine, FailureRollsEverythingBack)
{
    // A table squatting on an index name makes the creation fail half way.
    ASSERT_EQ(exec("create table ix_pre_id3 (x integer)"), QString());
    EXPECT_THROW(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco), qvfiscal::EQvException);
    EXPECT_FALSE(banco().InTransaction());
    const SchemaCatalogue cat = SchemaCatalogue::read(raw());
    EXPECT_FALSE(cat.hasTable("cupom"));
    EXPECT_FALSE(cat.hasTable(SchemaManager::kVersionTable));
    EXPECT_EQ(cat.tableNames(), QStringList{"ix_pre_id3"});
}

// Two workstations starting at the same time on a new database: one creates
// the tables, the other waits and then finds nothing to do.
TEST_P(SchemaOnEngine, WorkstationsStartingTogetherTakeTurns)
{
    const DatabaseParams params = databases().sharedParams();
    std::atomic<int> failures{0}, changed{0};
    auto start = [&](int n) {
        try {
            Database workstation(QString("banco_ws%1").arg(n));
            workstation.Open(params);
            if (SchemaManager::createOrUpgrade(workstation, SchemaDatabase::Banco).changed())
                ++changed;
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(start, 1), b(start, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(changed, 1);
    expectMatchesManifest(SchemaCatalogue::read(raw()), SchemaDatabase::Banco);
}

TEST_P(SchemaOnEngine, NewerDatabaseIsRefused)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    ASSERT_EQ(exec(QString("update qv_schema_version set version=%1").arg(SchemaManifest::kVersion + 1)), QString());
    try {
        SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
        FAIL() << "a newer database was accepted";
    } catch (const qvfiscal::EQvException& e) {
        EXPECT_NE(std::string(e.what()).find("versão mais nova"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scalar("select version from qv_schema_version").toInt(), SchemaManifest::kVersion + 1);
}

// A database of the structure before one purchase and one summary per key:
// the later repeated summaries go, the later purchases of a repeated key
// keep their rows without the key, and a repeat is refused from then on
// (purchases without a key as many as there are).
TEST_P(SchemaOnEngine, UpgradeKeepsOnePurchaseAndOneSummaryPerKey)
{
    ASSERT_EQ(exec("create table qv_schema_version (id integer primary key, version integer not null)"), QString());
    ASSERT_EQ(exec("insert into qv_schema_version (id, version) values (1, 19)"), QString());
    ASSERT_EQ(exec("create table dfe (numero integer primary key, chNFe varchar(50))"), QString());
    ASSERT_EQ(exec("create table compra (numero integer primary key, chave varchar(60), status varchar(1))"),
              QString());
    ASSERT_EQ(exec("insert into dfe (numero, chNFe) values (1, 'A'), (2, 'A'), (3, 'B'), (4, null), (5, null)"),
              QString());
    ASSERT_EQ(exec("insert into compra (numero, chave, status) values (1, 'K', 'B'), (2, 'K', 'A'), (3, '', 'B'), "
                   "(4, '', 'B'), (5, 'L', 'A')"),
              QString());

    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    EXPECT_EQ(scalar("select count(*) from dfe").toInt(), 4);
    EXPECT_EQ(scalar("select count(*) from dfe where chNFe='A'").toInt(), 1);
    EXPECT_EQ(scalar("select numero from dfe where chNFe='A'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from compra").toInt(), 5);
    EXPECT_EQ(scalar("select chave from compra where numero=2").toString(), "");
    EXPECT_EQ(scalar("select chave from compra where numero=1").toString(), "K");
    EXPECT_NE(exec("insert into dfe (numero, chNFe) values (9, 'B')"), QString());
    EXPECT_NE(exec("insert into compra (numero, chave) values (9, 'L')"), QString());
    EXPECT_EQ(exec("insert into compra (numero, chave) values (10, '')"), QString());
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
}

// A database that recorded this program's manifest is not looked at again
// at the next starts (an index dropped behind its back stays dropped); one
// that recorded another manifest, or none (an older program), or that lost
// a table or a settings row, gets the whole check once.
TEST_P(SchemaOnEngine, TheWholeCheckRunsOncePerManifest)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    ASSERT_EQ(exec("drop index ix_cupom_data"), QString());
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
    EXPECT_FALSE(SchemaCatalogue::read(raw()).hasIndex("ix_cupom_data"));
    const struct {
        const char* caso;
        const char* sql;
    } casos[] = {
        {"another manifest", "update qv_schema_version set manifesto='outro'"},
        {"an older program's record", "update qv_schema_version set manifesto=null"},
        {"a settings row gone", "delete from confignf"},
        {"a table gone", "drop table cupom5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec("drop index ix_cupom_data");
        ASSERT_EQ(exec(c.sql), QString());
        EXPECT_TRUE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
        EXPECT_TRUE(SchemaCatalogue::read(raw()).hasIndex("ix_cupom_data"));
        EXPECT_EQ(scalar("select count(*) from confignf").toInt(), 1);
        EXPECT_TRUE(SchemaCatalogue::read(raw()).hasTable("cupom5"));
        EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
    }
}

// A database of version 29 indexed a product's package and tax rows and an
// NCM's rate rows by their key alone: the sale's line, which takes the first
// of them in the order they were made, had PostgreSQL sort them each time.
// The upgrade puts (key, qv_id) in their place and keeps the rows.
TEST_P(SchemaOnEngine, UpgradeFindsTheFirstRowOfAKeyByOneIndex)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    const struct {
        const char* tabela;
        const char* chave;
        const char* antigo;
    } casos[] = {
        {"prod1", "codigo", "ix_prod1_codigo"}, {"prod6", "codigo", "ix_prod6_codigo"}, {"cf", "cf", "ix_cf_cf"}};
    for (const auto& c : casos) {
        ASSERT_EQ(exec(QString("drop index ix_%1_primeira").arg(c.tabela)), QString());
        ASSERT_EQ(exec(QString("create index %1 on %2 (%3)").arg(c.antigo, c.tabela, c.chave)), QString());
    }
    ASSERT_EQ(exec("update qv_schema_version set version=29, manifesto=null"), QString());
    ASSERT_EQ(exec("insert into prod6 (codigo, cfop) values (7, '102')"), QString());
    ASSERT_EQ(exec("insert into prod6 (codigo, cfop) values (7, '405')"), QString());

    EXPECT_EQ(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).fromVersion, 29);
    const SchemaCatalogue cat = SchemaCatalogue::read(raw());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_FALSE(cat.hasIndex(c.antigo));
        EXPECT_TRUE(cat.hasIndex(QString("ix_%1_primeira").arg(c.tabela)));
        if (!isPostgres())
            continue;
        // The first row is the index's first entry for the key: no sort.
        ASSERT_EQ(exec("set enable_seqscan=off"), QString());
        const RowSet plano = banco().Select(
            QString("explain select qv_id from %1 where %2=? order by qv_id limit 1").arg(c.tabela, c.chave),
            {QString::fromLatin1(qstrcmp(c.chave, "cf") == 0 ? "22030000" : "7")});
        QStringList linhas;
        for (const Row& r : plano.rows)
            linhas << r.value(0).toString();
        EXPECT_TRUE(linhas.join('\n').contains(QString("ix_%1_primeira").arg(c.tabela)))
            << linhas.join('\n').toStdString();
        EXPECT_FALSE(linhas.join('\n').contains("Sort")) << linhas.join('\n').toStdString();
        ASSERT_EQ(exec("reset enable_seqscan"), QString());
    }
    EXPECT_EQ(scalar("select cfop from prod6 where codigo=7 order by qv_id limit 1").toString(), "102");
    EXPECT_FALSE(SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco).changed());
}

// The settings rows' change counts move with every write to a setting, on
// both databases, and never with the counters of `sistema`.
TEST_P(SchemaOnEngine, SettingsWritesMoveTheirChangeCounts)
{
    SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    SchemaManager::createOrUpgrade(dblocal(), SchemaDatabase::Local);
    const auto versao = [this](Database& db, const char* tabela) {
        return db.SelectValue(QString("select versao from qv_versao_tabela where tabela='%1'").arg(tabela))
            .toLongLong();
    };
    const qint64 sistema = versao(banco(), "sistema"), confignf = versao(banco(), "confignf");
    const qint64 path = versao(dblocal(), "path");
    ASSERT_EQ(exec("update sistema set CUPOM_Seq_Numero=CUPOM_Seq_Numero+1, movimento=movimento+1"), QString());
    EXPECT_EQ(versao(banco(), "sistema"), sistema);
    ASSERT_EQ(exec("update sistema set fantasia='X'"), QString());
    EXPECT_EQ(versao(banco(), "sistema"), sistema + 1);
    ASSERT_EQ(exec("update confignf set obs1='Y'"), QString());
    ASSERT_EQ(exec("delete from confignf"), QString());
    ASSERT_EQ(exec("insert into confignf (obs1) values ('Z')"), QString());
    EXPECT_EQ(versao(banco(), "confignf"), confignf + 3);
    dblocal().Exec("update path set dados='C:\\DADOS'");
    EXPECT_EQ(versao(dblocal(), "path"), path + 1);
    EXPECT_EQ(versao(banco(), "sistema"), sistema + 1);
}

QV_INSTANTIATE_BOTH_ENGINES(SchemaOnEngine);
INSTANTIATE_TEST_SUITE_P(Local, LocalSchema, ::testing::Values(SqlEngine::SQLite), qvtest::EngineName);

} // namespace
