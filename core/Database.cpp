#include "core/Database.h"

#include "core/AbntRounding.h"
#include "core/ArredondamentoSql.h"
#include "core/PgStatement.h"
#include "core/PrivateFiles.h"
#include "core/SqlLexer.h"
#include "core/SqliteStatement.h"
#include "core/TableVersion.h"
#include "core/TextArena.h"
#include "core/TextSearchMatch.h"
#include "core/TextoComoEscrito.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace {

constexpr size_t PreparedCacheSize = 64;
constexpr size_t RewriteCacheSize = 512;

QString uniqueConnectionName(const QString& name)
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qv_%1_%2").arg(name).arg(++counter);
}

// textsearch on SQLite: qv_textsearch(text, words).
void sqliteTextSearch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = [](sqlite3_value* v) {
        const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(v));
        const int bytes = sqlite3_value_bytes16(v);
        return QString::fromUtf16(p, bytes / 2);
    };
    // The words are the statement's constant: read once per statement, not
    // once per row.
    using Termos = QList<SqlDialect::TextSearchTerm>;
    auto* termos = static_cast<Termos*>(sqlite3_get_auxdata(ctx, 1));
    if (!termos) {
        termos = new Termos(SqlDialect::textSearchTerms(text(argv[1])));
        sqlite3_set_auxdata(ctx, 1, termos, [](void* p) { delete static_cast<Termos*>(p); });
        // SQLite may have dropped it at once (a words value that is no
        // constant): read it again for this row.
        termos = static_cast<Termos*>(sqlite3_get_auxdata(ctx, 1));
    }
    const Termos outros = termos ? Termos() : SqlDialect::textSearchTerms(text(argv[1]));
    const Termos& procurados = termos ? *termos : outros;
    // A text of ASCII characters is read where SQLite keeps it (UTF-8);
    // another is converted.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    bool ascii = utf8 != nullptr;
    for (int i = 0; ascii && i < bytes; ++i)
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    const bool casa = ascii ? TextSearchMatches(procurados, QLatin1StringView(utf8, bytes))
                            : TextSearchMatches(procurados, QStringView(text(argv[0])));
    sqlite3_result_int(ctx, casa ? 1 : 0);
}

// ArredondaABNT on SQLite: qv_abnt(value, places), a null value as 0.
void sqliteAbntRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const sqlite3_int64 casas = argc == 2 ? sqlite3_value_int64(argv[1]) : -1;
    if (casas < 0 || casas > 8) {
        sqlite3_result_error(ctx, "qv_abnt: casas decimais fora de 0 a 8", -1);
        return;
    }
    sqlite3_result_double(ctx, ArredondaABNT(sqlite3_value_double(argv[0]), static_cast<int>(casas)));
}

pg_conn* postgresHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // Named after the typedef or the struct, by Qt version.
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<pg_conn* const*>(v.constData());
    return nullptr;
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q)
{
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(v.constData());
    return nullptr;
}

// The table an INSERT, UPDATE or DELETE writes (lower case); empty for
// anything else.
QString writtenTable(const SqlTokens& tokens)
{
    QStringList words;
    for (const SqlToken& t : tokens) {
        if (t.isBlank())
            continue;
        words << (t.is(SqlTokenKind::QuotedName) ? t.text.mid(1, t.text.size() - 2) : t.text);
        if (words.size() == 3)
            break;
    }
    if (words.size() < 2)
        return {};
    const QString first = words[0].toLower();
    if (first == u"update")
        return words[1].toLower();
    if ((first == u"insert" || first == u"delete") && words.size() == 3)
        return words[2].toLower();
    return {};
}

thread_local StatementObserver statementObserver;

// What TableVersion keeps of each connection, dropped with the connection;
// a new connection at the same address gets a new serial, so no version of
// the old one matches. Never destroyed: a connection closing at the
// program's end may still reach it.
struct Versions {
    quint64 serial = 0;
    std::unordered_map<QString, quint64> writes; // by lower-case table
    quint64 allWrites = 0; // to any table
    quint64 resets = 0;
    struct Outside {
        QString version;
        qint64 checkedAt = 0; // monotonic milliseconds; 0: never
    };
    std::unordered_map<QString, Outside> outside;
};
struct VersionsByConnection {
    QMutex mutex;
    std::unordered_map<const Database*, Versions> map;
    // Counts the entries dropped, so that a thread's note of where an entry
    // stands is trusted only while none has gone.
    QAtomicInteger<quint64> dropped = 0;
};
VersionsByConnection& versionsByConnection()
{
    static auto* all = new VersionsByConnection;
    return *all;
}

// The entries of the two connections this thread asked for last (the
// counter's road asks for them several times per scan): found without the
// lock while no entry has been dropped since.
struct RecentVersions {
    quint64 dropped = ~quint64(0);
    const Database* db[2] = {};
    Versions* versions[2] = {};
};
thread_local RecentVersions recentVersions;

// The entry of a connection (its thread is the only one to use it; the
// lock guards the map, whose nodes stay where they are).
Versions& versionsOf(const Database* db)
{
    static quint64 serials = 0;
    VersionsByConnection& all = versionsByConnection();
    RecentVersions& recent = recentVersions;
    const quint64 dropped = all.dropped.loadAcquire();
    if (recent.dropped == dropped) {
        if (recent.db[0] == db)
            return *recent.versions[0];
        if (recent.db[1] == db) {
            std::swap(recent.db[0], recent.db[1]);
            std::swap(recent.versions[0], recent.versions[1]);
            return *recent.versions[0];
        }
    } else {
        recent = RecentVersions{};
        recent.dropped = dropped;
    }
    const QMutexLocker lock(&all.mutex);
    Versions& v = all.map[db];
    if (v.serial == 0)
        v.serial = ++serials;
    recent.db[1] = recent.db[0];
    recent.versions[1] = recent.versions[0];
    recent.db[0] = db;
    recent.versions[0] = &v;
    return v;
}

// Which statement text was used last (the rewrite cache keeps the recent ones).
thread_local quint64 useTick = 0;

// `word` as the first word (blanks before it, not comments).
bool firstWordIs(const SqlTokens& tokens, QStringView word)
{
    for (const SqlToken& t : tokens) {
        if (t.is(SqlTokenKind::Space))
            continue;
        return t.isWord(word);
    }
    return false;
}

// create/alter/drop as the first word (blanks before it, not comments).
bool isSchemaChange(const SqlTokens& tokens)
{
    for (const SqlToken& t : tokens) {
        if (t.is(SqlTokenKind::Space))
            continue;
        return t.isWord(u"create") || t.isWord(u"alter") || t.isWord(u"drop");
    }
    return false;
}

FieldType typeFromMeta(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    case QMetaType::QString: return f.length() > 0 ? FieldType::String : FieldType::Memo;
    default: return FieldType::Unknown;
    }
}

// A column of an expression (no declared type) on SQLite: judged by what
// it holds, so that max(data) still reads as a date.
FieldType typeFromValues(const std::vector<Row>& rows, int col)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?$"));
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?$"));
    FieldType seen = FieldType::Unknown;
    for (const Row& r : rows) {
        const QVariant& v = r[col];
        if (!v.isValid() || v.isNull())
            continue;
        FieldType t;
        switch (v.metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::Int: t = FieldType::LargeInt; break;
        case QMetaType::Double: t = FieldType::Float; break;
        case QMetaType::QByteArray: t = FieldType::Blob; break;
        default: {
            const QString s = v.toString();
            // (What none of the patterns can match is told apart cheaply.)
            const bool dated = s.size() >= 10 && s[4] == u'-' && s[7] == u'-';
            const bool timed = s.size() >= 8 && s[2] == u':' && s[5] == u':';
            if (!dated && !timed)
                return FieldType::Memo;
            if (date.match(s).hasMatch())
                t = FieldType::Date;
            else if (dateTime.match(s).hasMatch())
                t = FieldType::DateTime;
            else if (time.match(s).hasMatch())
                t = FieldType::Time;
            else
                return FieldType::Memo;
        }
        }
        if (seen == FieldType::Unknown)
            seen = t;
        else if (seen != t) {
            if (IsIntegerType(seen) && t == FieldType::Float)
                seen = FieldType::Float;
            else if (!(seen == FieldType::Float && IsIntegerType(t)))
                return FieldType::Memo;
        }
    }
    return seen == FieldType::Unknown ? FieldType::Memo : seen;
}

} // namespace

DatabaseParams DatabaseParams::sqlite(const QString& file, bool createIfMissing)
{
    DatabaseParams p;
    p.engine = SqlEngine::SQLite;
    p.file = file;
    p.createIfMissing = createIfMissing;
    return p;
}

DatabaseParams DatabaseParams::postgres(const QString& host, int port, const QString& user, const QString& password,
                                        const QString& database)
{
    DatabaseParams p;
    p.engine = SqlEngine::PostgreSQL;
    p.host = host;
    p.port = port > 0 ? port : DefaultServerPort;
    p.user = user;
    p.password = password;
    p.database = database.isEmpty() ? QStringLiteral("nfce") : database;
    return p;
}

namespace {

quint64 nextStatementsKept()
{
    static QAtomicInteger<quint64> counter;
    return ++counter;
}

} // namespace

Database::Database(QString name)
    : name_(std::move(name)), connectionName_(uniqueConnectionName(name_)), statementsKept_(nextStatementsKept())
{}

void Database::statementsChanged() { statementsKept_ = nextStatementsKept(); }

Database::~Database()
{
    Close();
    VersionsByConnection& all = versionsByConnection();
    const QMutexLocker lock(&all.mutex);
    all.map.erase(this);
    all.dropped.fetchAndAddRelease(1);
}

QSqlDatabase Database::connection() const
{
    synchronous_ = -1;
    return ownConnection();
}

QSqlDatabase Database::ownConnection() const { return QSqlDatabase::database(connectionName_, false); }

ColumnCatalogue& Database::catalogue()
{
    if (!catalogue_)
        catalogue_ = std::make_unique<ColumnCatalogue>(dialect_.engine(), connectionName_);
    return *catalogue_;
}

void Database::Open(const DatabaseParams& params)
{
    // A connection the server dropped stays marked lost until an open
    // succeeds, so that every later call tries again.
    const bool perdida = lost_;
    Close();
    lost_ = perdida;
    params_ = params;
    dialect_ = SqlDialect(params.engine);
    catalogue_.reset();
    {
        QSqlDatabase db;
        if (params.engine == SqlEngine::SQLite) {
            // SQLite's in-memory database is no file: nothing to look for or make.
            const bool inMemory = params.file == QLatin1String(":memory:");
            if (!inMemory && !params.createIfMissing && !QFileInfo::exists(params.file))
                throw EDatabaseError(QStringLiteral("Banco de dados %1 não encontrado: %2").arg(name_, params.file));
            // Made here, readable by the owner only; SQLite gives its journal
            // files the database's mode.
            if (!inMemory && !PrivateFiles::createIfMissing(params.file))
                throw EDatabaseError(
                    QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(name_, params.file));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
            db.setDatabaseName(params.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(params.busyTimeoutMs));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(params.user);
            db.setPassword(params.password);
            // standard_conforming_strings is pinned in the start-up packet, so
            // a server or database set to off cannot make a backslash inside
            // quotes an escape, and the driver sees the setting from the start.
            db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c standard_conforming_strings=on'")
                                     .arg(params.connectTimeoutSeconds));
        }
        if (!db.open()) {
            const QString msg = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName_);
            throw EDatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(name_, msg));
        }
    }
    open_ = true;
    try {
        if (params.engine == SqlEngine::SQLite)
            setUpSQLite();
        else
            setUpPostgres();
    } catch (...) {
        Close();
        lost_ = perdida;
        throw;
    }
    lost_ = false;
}

void Database::setUpSQLite()
{
    rawExec(QStringLiteral("PRAGMA busy_timeout=%1").arg(params_.busyTimeoutMs));
    rawExec(QStringLiteral("PRAGMA journal_mode=WAL"));
    rawExec(QStringLiteral("PRAGMA synchronous=FULL"));
    // The old engine's LIKE tells capitals from small letters; so does
    // PostgreSQL's.
    rawExec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
    sqlite3* handle = sqliteHandle(ownConnection());
    if (!handle)
        fail(QStringLiteral("SQLite sem acesso direto"), QString());
    sqlite3_create_function_v2(handle, SqlDialect::TextSearchFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqliteTextSearch, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, kFuncaoArredondaABNT, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqliteAbntRound, nullptr, nullptr, nullptr);
}

void Database::setUpPostgres()
{
    rawExec(QStringLiteral("SET client_min_messages TO warning"));
    rawExec(QStringLiteral("SET datestyle TO ISO"));
    rawExec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // No compiling of statements to machine code (servers from 11 on): the
    // planner's estimate of a correlated sum per line (a sale's rounding
    // shared out) makes a year's report compile for seconds, more than the
    // statement then runs; the program's statements gain nothing from it.
    rawExec(QStringLiteral(
        "SELECT set_config('jit','off',false) WHERE current_setting('server_version_num')::int>=110000"));
    // A pooler or proxy that drops the start-up options would leave quoted
    // text open to another reading: such a connection is refused.
    QSqlQuery q(ownConnection());
    const QString sql = QStringLiteral("SHOW standard_conforming_strings");
    if (!q.exec(sql) || !q.next())
        fail(q.lastError().text(), sql);
    if (q.value(0).toString() != QLatin1String("on"))
        fail(QStringLiteral("O servidor PostgreSQL recusou standard_conforming_strings=on; a conexão com o banco de "
                            "dados %1 não foi aceita")
                 .arg(name_),
             sql);
}

void Database::Close()
{
    lost_ = false;
    Versions& versions = versionsOf(this);
    ++versions.resets;
    versions.outside.clear();
    if (!open_ && !QSqlDatabase::contains(connectionName_))
        return;
    if (open_ && depth_ > 0) {
        QString ignored;
        control(Control::Rollback, QStringLiteral("ROLLBACK"), &ignored);
    }
    depth_ = 0;
    synchronous_ = -1;
    forgetStatements();
    catalogue_.reset();
    open_ = false;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

void Database::reconnectIfLost()
{
    if (!lost_ || open_)
        return;
    Open(params_); // throws while the server stays out of reach
}

void Database::rawExec(const QString& sql)
{
    synchronous_ = -1;
    QSqlQuery q(ownConnection());
    if (!q.exec(sql))
        fail(q.lastError().text(), sql);
}

[[noreturn]] void Database::fail(QString message, QString sql)
{
    if (depth_ > 0) {
        // The whole transaction goes: nothing half done stays behind.
        ++versionsOf(this).resets;
        depth_ = 0;
        QString ignored;
        control(Control::Rollback, QStringLiteral("ROLLBACK"), &ignored);
    }
    if (open_ && dialect_.isPostgres()) {
        // A server that dropped the connection: the next call connects anew
        // (nothing is repeated; what failed is reported as failed).
        QSqlQuery probe(ownConnection());
        if (!probe.exec(QStringLiteral("SELECT 1"))) {
            probe = QSqlQuery();
            const DatabaseParams params = params_;
            Close();
            params_ = params;
            lost_ = true;
        }
    }
    throw EDatabaseError(
        message.trimmed().isEmpty() ? QStringLiteral("Erro no banco de dados %1").arg(name_) : message.trimmed(), sql);
}

namespace {

// What the column a parameter feeds makes of a number or a text bound to it
// (bindPlain's cases), worked out once per statement for its repeated runs.
struct Feed {
    enum Kind : char { Anything, Integer, Float, Text, Other } kind = Anything;
    int size = 0; // Text: the column's length, 0 none
};

Feed feedOf(const ColumnInfo* column)
{
    if (!column || column->type == FieldType::Unknown)
        return {};
    if (IsIntegerType(column->type))
        return {Feed::Integer};
    if (IsFloatType(column->type))
        return {Feed::Float};
    if (IsTextType(column->type))
        return {Feed::Text, column->size > 0 ? column->size : 0};
    return {Feed::Other};
}

} // namespace

struct Database::Statement {
    SqlDialect::Rewritten rewrite;
    bool schemaChange = false;
    bool pragma = false;
    bool placeholders = false;
    // More than one statement in the text (a ';' with more after it).
    bool several = false;
    // The table an INSERT, UPDATE or DELETE writes (lower case).
    QString written;
    // The columns the '?' parameters feed, by position (null: none).
    std::vector<const ColumnInfo*> positionalColumns;
    // The same, as their runs through a Repeated bind (filled on its first).
    std::vector<Feed> feeds;

    // On PostgreSQL, the text with its '?' numbered ($1, $2 …).
    QString numbered;

    // Prepared: on SQLite its own statement (null when the text holds no
    // statement), on PostgreSQL its own statement unless it is left to the
    // driver, otherwise a Qt query.
    std::unique_ptr<SqliteStatement> sqlite;
    bool sqliteBlank = false;
    std::unique_ptr<PgStatement> pg;
    bool pgViaDriver = false;
    std::unique_ptr<QSqlQuery> query;
    std::list<Statement*>::iterator order;
    bool inOrder = false;
    // When its text was last asked for.
    quint64 lastUse = 0;

    // The result columns of the prepared statement, read on its first run;
    // `undeclared` columns are typed by the values they hold.
    bool fieldsKnown = false;
    QVector<FieldDef> fields;
    std::vector<bool> undeclared;
    bool anyUndeclared = false;
    // What each column is read as (readTypes of the two above).
    std::vector<FieldType> types;
    // The result's columns as the undeclared ones were last typed by their
    // values (typeUndeclaredColumns).
    QVector<FieldDef> typedFields;
    void knowFields(QVector<FieldDef> f, std::vector<bool> u);
    // The same for a reader that names the types of undeclared columns
    // (Select's `readAs`, the last list given): those columns read as
    // named, the others typed by their values as above.
    bool named = false;
    std::vector<FieldType> namedAs;
    QVector<FieldDef> namedFields;
    std::vector<bool> namedUndeclared;
    bool namedAnyUndeclared = false;
    std::vector<FieldType> namedTypes;
    QVector<FieldDef> namedTypedFields;
    void nameTypes(std::span<const FieldType> readAs);

    const ColumnInfo* column(qsizetype pos) const
    {
        return pos < qsizetype(positionalColumns.size()) ? positionalColumns[size_t(pos)] : nullptr;
    }
};

void Database::forgetRecent(const Statement* statement)
{
    for (RecentText& r : recent_)
        if (!statement || r.statement == statement)
            r = RecentText();
}

Database::Statement& Database::statement(const QString& sql)
{
    // The same buffer, shared and so unchanged since, is the same text. A
    // text its caller keeps is shared on the way in; one built for this
    // call is not, and is not worth a place.
    const bool kept = !sql.isDetached() && sql.capacity() > 0;
    for (const RecentText& r : recent_) {
        if (r.statement && r.text.isSharedWith(sql) && r.text.constData() == sql.constData()
            && r.text.size() == sql.size()) {
            r.statement->lastUse = ++useTick;
            return *r.statement;
        }
    }
    const auto remember = [this, &sql, kept](Statement& st) -> Statement& {
        if (kept) {
            recent_[recentNext_] = RecentText{sql, &st};
            recentNext_ = (recentNext_ + 1) % recent_.size();
        }
        return st;
    };
    if (auto it = statements_.find(sql); it != statements_.end()) {
        it->second->lastUse = ++useTick;
        return remember(*it->second);
    }
    if (statements_.size() >= RewriteCacheSize) {
        // The least recently used text goes (rare: a few hundred shapes
        // serve the program, so the scan costs little).
        auto oldest = statements_.begin();
        for (auto it = statements_.begin(); it != statements_.end(); ++it)
            if (it->second->lastUse < oldest->second->lastUse)
                oldest = it;
        if (oldest->second->inOrder)
            preparedOrder_.erase(oldest->second->order);
        forgetRecent(oldest->second.get());
        statements_.erase(oldest);
        statementsChanged();
    }
    auto st = std::make_unique<Statement>();
    st->lastUse = ++useTick;
    st->rewrite = dialect_.rewrite(sql, catalogue().lookup());
    const SqlTokens tokens = SqlLexer::tokenize(st->rewrite.sql);
    st->schemaChange = isSchemaChange(tokens);
    st->pragma = firstWordIs(tokens, u"pragma");
    st->written = writtenTable(tokens);
    int positional = 0;
    bool ended = false;
    for (const SqlToken& t : tokens) {
        if (ended && !t.is(SqlTokenKind::Space) && !t.is(SqlTokenKind::Comment))
            st->several = true;
        if (t.is(SqlTokenKind::Punct) && t.text == u";")
            ended = true;
        const bool parameter = t.is(SqlTokenKind::Parameter);
        st->placeholders = st->placeholders || parameter;
        if (parameter && t.text == u"?")
            ++positional;
        if (dialect_.isPostgres())
            st->numbered += parameter && t.text == u"?" ? u'$' + QString::number(positional) : t.text;
    }
    for (int i = 0; i < positional; ++i) {
        auto c = st->rewrite.parameterColumns.constFind(u'?' + QString::number(i));
        st->positionalColumns.push_back(c == st->rewrite.parameterColumns.cend() ? nullptr : &c.value());
    }
    return remember(*statements_.emplace(sql, std::move(st)).first->second);
}

void Database::forgetStatements()
{
    for (auto& c : control_)
        c.reset();
    forgetRecent(nullptr);
    preparedOrder_.clear();
    statements_.clear();
    statementsChanged();
}

// Prepares a statement on its first use (on SQLite's own interface, or
// through Qt's driver) and puts it first in use order; past the cache size
// the least recently used one is released.
void Database::prepare(Statement& st, bool viaDriver)
{
    const QString& sql = st.rewrite.sql;
    if (viaDriver && !st.query) {
        auto q = std::make_unique<QSqlQuery>(ownConnection());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            fail(q->lastError().text(), sql);
        st.query = std::move(q);
    } else if (!viaDriver && dialect_.isSQLite() && !st.sqlite && !st.sqliteBlank) {
        auto s = std::make_unique<SqliteStatement>();
        switch (s->prepare(sqliteHandle(ownConnection()), sql, true)) {
        case SqliteStatement::Compiled::Failed: fail(s->error(), sql);
        case SqliteStatement::Compiled::Nothing: st.sqliteBlank = true; break;
        case SqliteStatement::Compiled::Ok: st.sqlite = std::move(s); break;
        }
    } else if (!viaDriver && dialect_.isPostgres() && !st.pg && !st.pgViaDriver) {
        auto p = std::make_unique<PgStatement>();
        switch (p->prepare(postgresHandle(ownConnection()), st.numbered)) {
        case PgStatement::Outcome::Failed:
            // Outside a transaction the driver prepares it again and fails
            // with its own words; inside, the transaction is already lost.
            st.pgViaDriver = true;
            if (depth_ > 0)
                fail(p->error(), sql);
            break;
        case PgStatement::Outcome::Driver: st.pgViaDriver = true; break;
        case PgStatement::Outcome::Ok:
            st.knowFields(p->fields(), std::vector<bool>(size_t(p->fields().size()), false));
            st.pg = std::move(p);
            break;
        }
    }
    if (st.inOrder) {
        preparedOrder_.splice(preparedOrder_.begin(), preparedOrder_, st.order);
        return;
    }
    preparedOrder_.push_front(&st);
    st.order = preparedOrder_.begin();
    st.inOrder = true;
    if (preparedOrder_.size() > PreparedCacheSize) {
        Statement* oldest = preparedOrder_.back();
        preparedOrder_.pop_back();
        oldest->inOrder = false;
        oldest->sqlite.reset();
        oldest->pg.reset();
        oldest->pgViaDriver = false;
        oldest->query.reset();
        oldest->fieldsKnown = false;
        statementsChanged();
    }
}

QVariant Database::bindValue(const QVariant& v, const ColumnInfo* column) const
{
    if (!column)
        return dialect_.toEngine(v, FieldType::Unknown);
    QVariant out = dialect_.toEngine(v, column->type);
    if (column->size > 0 && IsTextType(column->type) && out.metaType().id() == QMetaType::QString) {
        const QString s = out.toString();
        if (s.size() > column->size)
            out = s.left(column->size);
    }
    return out;
}

namespace {

FieldDef fieldFromDeclared(QString name, const char* declared, bool& undeclared)
{
    FieldDef f;
    f.name = std::move(name);
    if (declared)
        f.type = FieldTypeFromDeclared(QString::fromUtf8(declared), &f.size);
    // No declared type, or one we do not know (the single INTEGER PRIMARY
    // KEY counts as an engine-numbered key).
    undeclared = f.type == FieldType::Unknown;
    return f;
}

QVector<FieldDef> fieldsOf(const SqliteStatement& s, std::vector<bool>& undeclared)
{
    const int n = s.columnCount();
    QVector<FieldDef> fields(n);
    undeclared.assign(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        bool u = false;
        fields[i] = fieldFromDeclared(s.columnName(i), s.declaredType(i), u);
        undeclared[size_t(i)] = u;
    }
    return fields;
}

QVector<FieldDef> fieldsOf(const QSqlQuery& q, bool sqlite, std::vector<bool>& undeclared)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QVector<FieldDef> fields(n);
    undeclared.assign(size_t(n), false);
    sqlite3_stmt* stmt = sqlite ? sqliteStatement(q) : nullptr;
    for (int i = 0; i < n; ++i) {
        if (sqlite) {
            bool u = false;
            fields[i] = fieldFromDeclared(rec.fieldName(i), stmt ? sqlite3_column_decltype(stmt, i) : nullptr, u);
            undeclared[size_t(i)] = u;
            continue;
        }
        FieldDef& f = fields[i];
        f.name = rec.fieldName(i);
        const QSqlField field = rec.field(i);
        f.type = typeFromMeta(field);
        if (f.type == FieldType::String)
            f.size = field.length();
        if (f.type == FieldType::Float && field.precision() == 4)
            f.type = FieldType::Currency;
    }
    return fields;
}

// One row of a result: value(i) reads column i as the engine gives it.
template <typename Value> void appendRow(RowSet& rs, const std::vector<bool>& undeclared, Value&& value)
{
    const int n = rs.fields.size();
    Row row(n);
    for (int i = 0; i < n; ++i)
        row[i] = SqlDialect::fromEngine(value(i), undeclared[size_t(i)] ? FieldType::Unknown : rs.fields[i].type);
    rs.rows.push_back(std::move(row));
}

// The type each column of a result is read as: an undeclared one as the
// engine gives it (typed once all rows are in).
std::vector<FieldType> readTypes(const QVector<FieldDef>& fields, const std::vector<bool>& undeclared)
{
    std::vector<FieldType> types(size_t(fields.size()));
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = undeclared[i] ? FieldType::Unknown : fields[qsizetype(i)].type;
    return types;
}

// The same as appendRow, straight from SQLite's own statement.
void appendSqliteRow(RowSet& rs, const std::vector<FieldType>& types, const SqliteStatement& s, TextArena& texts)
{
    // (Each value made in its place, not assigned over a null one.)
    Row row;
    row.reserve(qsizetype(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        row.emplace_back(s.valueAs(int(i), types[i], texts));
    rs.rows.push_back(std::move(row));
}

// Columns without a declared type are typed by what they hold, once all
// rows are in. A prepared statement keeps the columns it last typed so
// (`kept`): when they come out the same again the result takes that same
// list, not a copy made for this run, and a reader that typed the list
// before knows it again by its data alone.
void typeUndeclaredColumns(RowSet& rs, const std::vector<bool>& undeclared, QVector<FieldDef>* kept)
{
    bool same = kept && kept->size() == rs.fields.size();
    for (int i = 0; i < rs.fields.size(); ++i) {
        if (!undeclared[size_t(i)])
            continue;
        const FieldType type = typeFromValues(rs.rows, i);
        if (std::as_const(rs.fields)[i].type != type)
            rs.fields[i].type = type;
        same = same && std::as_const(*kept)[i].type == type;
        for (Row& r : rs.rows)
            r[i] = SqlDialect::fromEngine(r[i], type);
    }
    if (!kept)
        return;
    if (same)
        rs.fields = *kept;
    else
        *kept = rs.fields;
}

// One value bound as it would be after bindValue, without building the
// engine form, where that is plain: numbers into numeric or untyped columns,
// text into text or untyped columns (cut to the column's length), `feed`
// being what the column takes (a repeated run works it out once per
// statement). Empty when the value needs the general conversion; otherwise
// whether the engine took it.
std::optional<bool> bindFed(SqliteStatement& s, int p, const QVariant& v, Feed feed)
{
    // The variant's own type and null flag, read in place: a journal binds
    // hundreds of values a sale, and the accessors are calls into Qt. Only
    // a pointer can be null besides (isNull below).
    const QVariant::Private& d = v.data_ptr();
    const int type = d.typeId();
    if (type == QMetaType::UnknownType || d.is_null)
        return s.bindNull(p);
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 n = type == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                                : *static_cast<const qlonglong*>(v.constData());
        if (feed.kind == Feed::Anything || feed.kind == Feed::Integer)
            return s.bindInt64(p, n);
        if (feed.kind == Feed::Float)
            return s.bindDouble(p, static_cast<double>(n));
        return std::nullopt;
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(v.constData());
        if (feed.kind == Feed::Anything || feed.kind == Feed::Float)
            return s.bindDouble(p, d);
        if (feed.kind == Feed::Integer)
            return s.bindInt64(p, static_cast<qlonglong>(d));
        return std::nullopt;
    }
    case QMetaType::QString: {
        if (feed.kind != Feed::Anything && feed.kind != Feed::Text)
            return std::nullopt;
        const QString& text = *static_cast<const QString*>(v.constData());
        if (text.isNull())
            return s.bindNull(p);
        QStringView bound(text);
        if (feed.size > 0 && bound.size() > feed.size)
            bound = bound.left(feed.size);
        return s.bindText(p, bound);
    }
    default:
        if (v.isNull())
            return s.bindNull(p);
        // A literal's own text: SQLite takes it bound as it takes the quoted
        // literal (the column's affinity applies to both), whatever the column.
        if (type == qMetaTypeId<TextoComoEscrito>())
            return s.bindText(p, static_cast<const TextoComoEscrito*>(v.constData())->texto);
        return std::nullopt;
    }
}

std::optional<bool> bindPlain(SqliteStatement& s, int p, const QVariant& v, const ColumnInfo* column)
{
    return bindFed(s, p, v, feedOf(column));
}

// The undeclared columns `readAs` names a type for take it, and are no
// longer typed by their values.
void nameUndeclared(QVector<FieldDef>& fields, std::vector<bool>& undeclared, std::span<const FieldType> readAs)
{
    for (size_t i = 0; i < undeclared.size() && i < readAs.size(); ++i) {
        if (undeclared[i] && readAs[i] != FieldType::Unknown) {
            fields[qsizetype(i)].type = readAs[i];
            undeclared[i] = false;
        }
    }
}

} // namespace

void Database::Statement::knowFields(QVector<FieldDef> f, std::vector<bool> u)
{
    fields = std::move(f);
    undeclared = std::move(u);
    types = readTypes(fields, undeclared);
    anyUndeclared = std::find(undeclared.begin(), undeclared.end(), true) != undeclared.end();
    fieldsKnown = true;
    named = false;
}

void Database::Statement::nameTypes(std::span<const FieldType> readAs)
{
    if (named && std::equal(readAs.begin(), readAs.end(), namedAs.begin(), namedAs.end()))
        return;
    namedAs.assign(readAs.begin(), readAs.end());
    namedFields = fields;
    namedUndeclared = undeclared;
    nameUndeclared(namedFields, namedUndeclared, readAs);
    namedAnyUndeclared = std::find(namedUndeclared.begin(), namedUndeclared.end(), true) != namedUndeclared.end();
    namedTypes = readTypes(namedFields, namedUndeclared);
    namedTypedFields.clear();
    named = true;
}

void Database::bindAndRun(QSqlQuery& q, const Statement& st, const SqlParams& params)
{
    const QVariantList& positional = params.positional();
    for (qsizetype pos = 0; pos < positional.size(); ++pos)
        q.bindValue(int(pos), bindValue(positional[pos], st.column(pos)));
    for (const auto& [name, v] : params.named()) {
        auto it = st.rewrite.parameterColumns.constFind(name);
        q.bindValue(name, bindValue(v, it == st.rewrite.parameterColumns.cend() ? nullptr : &it.value()));
    }
    if (!q.exec())
        fail(q.lastError().text(), st.rewrite.sql);
}

bool Database::bindPositional(SqliteStatement& s, const Statement& st, int p, const QVariant& v, QVariantList& held,
                              qsizetype count) const
{
    const ColumnInfo* column = st.column(p - 1);
    if (const std::optional<bool> done = bindPlain(s, p, v, column))
        return *done;
    if (held.isEmpty())
        held.reserve(count); // no moving while bound
    held.append(bindValue(v, column));
    return s.bind(p, held.constLast());
}

// SQLite with positional values (or none): straight on the engine. A schema
// change runs once; any other statement stays prepared for the next call.
int Database::execSQLite(Statement& st, const SqlParams& params, RowSet* rows, std::span<const FieldType> readAs)
{
    const QString& sql = st.rewrite.sql;
    SqliteStatement once;
    SqliteStatement* s = nullptr;
    if (st.schemaChange) {
        switch (once.prepare(sqliteHandle(ownConnection()), sql, false)) {
        case SqliteStatement::Compiled::Failed: fail(once.error(), sql);
        case SqliteStatement::Compiled::Nothing: return execQuery(st, params, rows, readAs);
        case SqliteStatement::Compiled::Ok: s = &once; break;
        }
    } else {
        prepare(st, false);
        if (st.sqliteBlank)
            return execQuery(st, params, rows, readAs);
        s = st.sqlite.get();
    }

    const QVariantList& given = params.positional();
    QVariantList held;
    const auto bindOne = [&](int p) { return bindPositional(*s, st, p, given[p - 1], held, given.size()); };

    std::vector<bool> undeclaredOnce;
    const std::vector<bool>* undeclared = &undeclaredOnce;
    std::vector<FieldType> typesOnce;
    const std::vector<FieldType>* readAsTypes = &st.types;
    QVector<FieldDef>* kept = nullptr;
    // (A prepared statement's result with no column left to type keeps its own list.)
    bool byValues = true;
    if (rows) {
        if (s == &once) {
            rows->fields = fieldsOf(once, undeclaredOnce);
            nameUndeclared(rows->fields, undeclaredOnce, readAs);
            typesOnce = readTypes(rows->fields, undeclaredOnce);
            readAsTypes = &typesOnce;
        } else {
            if (!st.fieldsKnown) {
                std::vector<bool> undeclared;
                QVector<FieldDef> fields = fieldsOf(*s, undeclared);
                st.knowFields(std::move(fields), std::move(undeclared));
            }
            if (readAs.empty()) {
                rows->fields = st.fields;
                undeclared = &st.undeclared;
                kept = &st.typedFields;
                byValues = st.anyUndeclared;
            } else {
                st.nameTypes(readAs);
                rows->fields = st.namedFields;
                undeclared = &st.namedUndeclared;
                readAsTypes = &st.namedTypes;
                kept = &st.namedTypedFields;
                byValues = st.namedAnyUndeclared;
            }
        }
    }
    const std::vector<FieldType>& types = *readAsTypes;
    TextArena texts;
    const bool ok = rows ? s->run(given.size(), bindOne, [&] { appendSqliteRow(*rows, types, *s, texts); })
                         : s->run(given.size(), bindOne, [] {});
    if (!ok)
        fail(s->error(), sql);
    if (rows && byValues)
        typeUndeclaredColumns(*rows, *undeclared, kept);
    return s->changes();
}

// Through Qt's driver: PostgreSQL, and SQLite with named values. Without
// values (or for a schema change) the statement runs once; with values it
// stays prepared for the next call. On PostgreSQL, positional values run on
// libpq instead (prepared once, the values apart from the text), and so does
// a read of rows without values (a report's big select: its rows are read
// straight into the data layer's types, not through the driver's values);
// what that path cannot send or read exactly as the driver does goes on
// below.
int Database::execQuery(Statement& st, const SqlParams& params, RowSet* rows, std::span<const FieldType> readAs)
{
    const QString& sql = st.rewrite.sql;
    const bool readWithoutValues = rows && params.isEmpty() && !st.placeholders && !st.several;
    if (dialect_.isPostgres() && params.named().isEmpty() && (!params.isEmpty() || readWithoutValues)
        && !st.schemaChange) {
        prepare(st, false);
        if (PgStatement* p = st.pg.get()) {
            const QVariantList& given = params.positional();
            QVariantList values;
            values.reserve(given.size());
            for (qsizetype pos = 0; pos < given.size(); ++pos)
                values.append(bindValue(given[pos], st.column(pos)));
            switch (p->run(values)) {
            case PgStatement::Outcome::Failed: fail(p->error(), sql);
            case PgStatement::Outcome::Driver: break;
            case PgStatement::Outcome::Ok:
                if (rows) {
                    rows->fields = st.fields;
                    const int n = p->rowCount();
                    rows->rows.reserve(size_t(n));
                    const std::vector<FieldType>& types = st.types;
                    for (int r = 0; r < n; ++r) {
                        Row row(qsizetype(types.size()));
                        QVariant* value = row.data();
                        for (size_t c = 0; c < types.size(); ++c)
                            value[c] = p->valueAs(r, int(c), types[c]);
                        rows->rows.push_back(std::move(row));
                    }
                }
                const int affected = p->affected();
                p->clear();
                return affected;
            }
        }
    }
    std::optional<QSqlQuery> once;
    QSqlQuery* q = nullptr;
    if (params.isEmpty() || st.schemaChange) {
        once.emplace(ownConnection());
        q = &*once;
        q->setForwardOnly(true);
        if (!params.isEmpty() || st.placeholders) {
            if (!q->prepare(sql))
                fail(q->lastError().text(), sql);
            bindAndRun(*q, st, params);
        } else if (!q->exec(sql)) {
            fail(q->lastError().text(), sql);
        }
    } else {
        prepare(st, true);
        q = st.query.get();
        bindAndRun(*q, st, params);
    }
    const int affected = q->numRowsAffected();
    if (rows) {
        std::vector<bool> undeclaredOnce;
        const std::vector<bool>* undeclared = &undeclaredOnce;
        QVector<FieldDef>* kept = nullptr;
        if (once) {
            rows->fields = fieldsOf(*q, dialect_.isSQLite(), undeclaredOnce);
            nameUndeclared(rows->fields, undeclaredOnce, readAs);
        } else {
            if (!st.fieldsKnown) {
                std::vector<bool> undeclared;
                QVector<FieldDef> fields = fieldsOf(*q, dialect_.isSQLite(), undeclared);
                st.knowFields(std::move(fields), std::move(undeclared));
            }
            if (readAs.empty()) {
                rows->fields = st.fields;
                undeclared = &st.undeclared;
                kept = &st.typedFields;
            } else {
                st.nameTypes(readAs);
                rows->fields = st.namedFields;
                undeclared = &st.namedUndeclared;
                kept = &st.namedTypedFields;
            }
        }
        while (q->next())
            appendRow(*rows, *undeclared, [q](int i) { return q->value(i); });
        if (q->lastError().isValid()) // a row that could not be read ends nothing quietly
            fail(q->lastError().text(), sql);
        typeUndeclaredColumns(*rows, *undeclared, kept);
    }
    if (!once)
        q->finish(); // a statement left open would hold SQLite's read lock
    return affected;
}

int Database::execRewritten(const QString& original, const SqlParams& params, RowSet* rows,
                            std::span<const FieldType> readAs)
{
    reconnectIfLost();
    if (!open_)
        fail(QStringLiteral("O banco de dados %1 não está aberto").arg(name_), original);
    if (statementObserver)
        statementObserver(*this, original);
    Statement& st = statement(original);
    const bool schema = st.schemaChange;
    if (st.pragma)
        synchronous_ = -1;
    // Counted before it runs: a cached read taken between a failed write
    // and its rollback is stale too.
    if (!st.written.isEmpty()) {
        Versions& v = versionsOf(this);
        ++v.writes[st.written];
        ++v.allWrites;
    }
    const int affected = dialect_.isSQLite() && params.named().isEmpty() ? execSQLite(st, params, rows, readAs)
                                                                         : execQuery(st, params, rows, readAs);
    if (schema)
        afterSchemaChange();
    return affected;
}

bool Database::findRepeated(Repeated& r)
{
    r.statement_ = nullptr;
    reconnectIfLost();
    if (!open_ || !dialect_.isSQLite())
        return false;
    Statement& st = statement(r.sql_);
    if (st.schemaChange || st.pragma)
        return false;
    prepare(st, false);
    if (!st.sqlite)
        return false;
    if (st.feeds.size() != st.positionalColumns.size()) {
        st.feeds.clear();
        for (const ColumnInfo* column : st.positionalColumns)
            st.feeds.push_back(feedOf(column));
    }
    r.statement_ = &st;
    r.kept_ = statementsKept_;
    // The counts' node stays where it is while the connection lives.
    r.writes_ = st.written.isEmpty() ? nullptr : &versionsOf(this).writes[st.written];
    return true;
}

// What execRewritten does for the statement, the lookup of its text and the
// questions about its kind answered once: the observer is told, its write is
// counted before it runs, and its values are bound as execSQLite binds them.
void Database::ExecRepeated(Repeated& r, std::span<const QVariant* const> values)
{
    if ((!r.statement_ || r.kept_ != statementsKept_) && !findRepeated(r)) {
        QVariantList list;
        list.reserve(qsizetype(values.size()));
        for (const QVariant* v : values)
            list.append(*v);
        execRewritten(r.sql_, SqlParams(std::move(list)), nullptr);
        return;
    }
    if (statementObserver)
        statementObserver(*this, r.sql_);
    const Statement& st = *r.statement_;
    if (r.writes_) {
        ++*r.writes_;
        ++versionsOf(this).allWrites;
    }
    SqliteStatement& s = *st.sqlite;
    QVariantList held;
    const auto count = qsizetype(values.size());
    const auto bindOne = [&](int p) {
        const QVariant& v = *values[size_t(p - 1)];
        if (size_t(p - 1) < st.feeds.size())
            if (const std::optional<bool> done = bindFed(s, p, v, st.feeds[size_t(p - 1)]))
                return *done;
        return bindPositional(s, st, p, v, held, count);
    };
    if (!s.run(count, bindOne, [] {}))
        fail(s.error(), st.rewrite.sql);
}

void Database::ExecRepeated(Repeated& r, std::span<const QVariant> values)
{
    QVarLengthArray<const QVariant*, 32> pointers;
    for (const QVariant& v : values)
        pointers.append(&v);
    ExecRepeated(r, std::span<const QVariant* const>(pointers.constData(), size_t(pointers.size())));
}

void SetStatementObserver(StatementObserver observer) { statementObserver = std::move(observer); }

namespace {

// A table's name as the counts key it (most come in lower case: no copy).
QString tableKey(const QString& table)
{
    for (const QChar c : table)
        if (c.unicode() > 0x7f || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
            return table.toLower();
    return table;
}

quint64 ownWrites(Versions& v, const QString& key)
{
    const auto w = v.writes.find(key);
    return v.resets + (w == v.writes.end() ? 0 : w->second);
}

} // namespace

quint64 ConnectionOwnWrites(Database& db)
{
    const Versions& v = versionsOf(&db);
    return (v.serial << 32) + v.resets + v.allWrites;
}

quint64 ConnectionEpoch(Database& db)
{
    const Versions& v = versionsOf(&db);
    return (v.serial << 32) + v.resets;
}

QString TableVersion(Database& db, const QString& table)
{
    const TableVersionStamp s = TableVersionOf(db, table);
    return QString::number(s.connection) + u'/' + QString::number(s.own) + u'/' + s.outside;
}

namespace {

// What the database says now of the commits of other connections to the
// table (its own name, never outside input): the change count the schema
// keeps for it, else SQLite's data version of the whole file or the table's
// row versions on PostgreSQL.
QVariant outsideVersion(Database& db, const QString& key)
{
    const bool counted = std::any_of(std::begin(kTablesWithChangeCounts), std::end(kTablesWithChangeCounts),
                                     [&key](const char* t) { return key == QLatin1StringView(t); });
    static const QString counts = QString::fromLatin1(kTableChangeCounts);
    if (counted && db.catalogue().hasTable(counts)) {
        static const QString read = QStringLiteral("select versao from %1 where tabela=?").arg(counts);
        const QVariant count = db.SelectValue(read, {key});
        if (!count.isNull())
            return count;
    }
    return db.dialect().isPostgres()
               ? db.SelectValue(QStringLiteral("select string_agg(xmin::text,',') from %1").arg(key))
               : db.SelectValue(QStringLiteral("pragma data_version"));
}

} // namespace

TableVersionStamp TableVersionOf(Database& db, const QString& table)
{
    const QString key = tableKey(table);
    Versions& v = versionsOf(&db); // stays while the connection lives
    static const QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const qint64 now = monotonic.elapsed() + 1;
    auto known = v.outside.find(key);
    if (known == v.outside.end() || now - known->second.checkedAt >= TableOutsideChangesInterval) {
        // The read may connect again, which forgets what was learnt of the
        // old connection (this table's entry too) and counts as a reset:
        // the entry and the own writes are taken after it.
        const QVariant seen = outsideVersion(db, key);
        known = v.outside.insert_or_assign(key, Versions::Outside{seen.toString(), now}).first;
    }
    return TableVersionStamp{v.serial, ownWrites(v, key), known->second.version};
}

void Database::afterSchemaChange()
{
    ++versionsOf(this).resets;
    forgetStatements();
    if (catalogue_)
        catalogue_->invalidate();
}

int Database::Exec(const QString& sql, const SqlParams& params) { return execRewritten(sql, params, nullptr); }

RowSet Database::Select(const QString& sql, const SqlParams& params, std::span<const FieldType> readAs)
{
    RowSet rows;
    execRewritten(sql, params, &rows, readAs);
    return rows;
}

QVariant Database::SelectValue(const QString& sql, const SqlParams& params)
{
    RowSet rs = Select(sql, params);
    if (rs.rows.empty() || rs.fields.isEmpty())
        return QVariant();
    return rs.rows.front().value(0);
}

void Database::ExecScript(const QString& script, const ProgressFn& progress)
{
    const QStringList statements = SplitSqlScript(script);
    if (progress)
        progress(0);
    if (statements.isEmpty()) {
        if (progress)
            progress(100);
        return;
    }
    StartTransaction();
    const quint64 generation = generation_;
    int last = 0;
    try {
        for (int i = 0; i < statements.size(); ++i) {
            Exec(statements[i]);
            const int pct = static_cast<int>((i + 1) * 100LL / statements.size());
            if (progress && pct != last)
                progress(pct);
            last = pct;
        }
    } catch (...) {
        if (depth_ > 0 && generation_ == generation)
            Rollback();
        throw;
    }
    Commit();
}

void Database::StartTransaction()
{
    reconnectIfLost();
    if (!open_)
        fail(QStringLiteral("O banco de dados %1 não está aberto").arg(name_), QString());
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    const QString begin = dialect_.beginWriteTransaction();
    if (QString error; !control(Control::Begin, begin, &error))
        throw EDatabaseError(error, begin);
    depth_ = 1;
    ++generation_;
    // What a transaction that rolled back left behind never runs.
    afterCommit_.clear();
}

void Database::Commit()
{
    if (depth_ == 0)
        throw EDatabaseError(QStringLiteral("Nenhuma transação aberta em %1").arg(name_));
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (QString error; !control(Control::Commit, QStringLiteral("COMMIT"), &error))
        fail(error, QStringLiteral("COMMIT"));
    depth_ = 0;
    const std::vector<std::function<void()>> depois = std::exchange(afterCommit_, {});
    for (const auto& f : depois)
        f();
}

void Database::RunAfterCommit(std::function<void()> f)
{
    if (depth_ == 0)
        f();
    else
        afterCommit_.push_back(std::move(f));
}

void Database::LockKey(const QString& key)
{
    if (depth_ == 0)
        throw EDatabaseError(QStringLiteral("Nenhuma transação aberta em %1").arg(name_));
    if (!dialect_.isPostgres())
        return;
    // FNV-1a over the key's UTF-8: the same number on every workstation
    // (Qt's own hash is seeded per process).
    quint64 hash = 14695981039346656037ULL;
    for (const char c : key.toUtf8()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    Exec(QStringLiteral("select pg_advisory_xact_lock(?)"), {static_cast<qint64>(hash)});
}

void Database::Rollback()
{
    if (depth_ == 0)
        return;
    depth_ = 0;
    ++versionsOf(this).resets;
    if (QString error; !control(Control::Rollback, QStringLiteral("ROLLBACK"), &error))
        throw EDatabaseError(error, QStringLiteral("ROLLBACK"));
}

int Database::synchronousLevel()
{
    if (synchronous_ >= 0 || !open_ || !dialect_.isSQLite())
        return synchronous_;
    sqlite3* const handle = sqliteHandle(ownConnection());
    if (!handle)
        return -1;
    int level = -1;
    const auto onRow = [](void* out, int columns, char** values, char**) {
        if (columns > 0 && values[0])
            *static_cast<int*>(out) = static_cast<int>(std::strtol(values[0], nullptr, 10));
        return 0;
    };
    synchronous_ = sqlite3_exec(handle, "PRAGMA synchronous", onRow, &level, nullptr) == SQLITE_OK ? level : -1;
    return synchronous_;
}

void Database::setSynchronousLevel(int level)
{
    synchronous_ = -1;
    if (!open_ || !dialect_.isSQLite())
        return;
    sqlite3* const handle = sqliteHandle(ownConnection());
    if (!handle)
        return;
    const std::string sql = "PRAGMA synchronous=" + std::to_string(level);
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        synchronous_ = level;
}

// On SQLite each of the three is prepared once per connection on the
// engine's own interface: several transactions run per sale, and the
// driver's query object, made and compiled anew each time, cost several
// times the statement. The driver's texts on failure either way.
bool Database::control(Control c, const QString& sql, QString* error)
{
    if (dialect_.isSQLite()) {
        std::unique_ptr<SqliteStatement>& st = control_[size_t(c)];
        if (!st) {
            sqlite3* const handle = sqliteHandle(ownConnection());
            if (!handle) {
                *error = QStringLiteral("O banco de dados %1 não está aberto").arg(name_);
                return false;
            }
            auto s = std::make_unique<SqliteStatement>();
            if (s->prepare(handle, sql, true) != SqliteStatement::Compiled::Ok) {
                *error = s->error();
                return false;
            }
            st = std::move(s);
        }
        if (st->run(
                0, [](int) { return true; }, [] {}))
            return true;
        *error = st->error();
        return false;
    }
    QSqlQuery q(ownConnection());
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}
