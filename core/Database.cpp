#include "core/Database.h"

#include "core/PrivateFiles.h"
#include "core/SqlLexer.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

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
    sqlite3_result_int(ctx, SqlDialect::textSearchMatches(text(argv[1]), text(argv[0])) ? 1 : 0);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q)
{
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(v.constData());
    return nullptr;
}

bool isSchemaChange(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(create|alter|drop)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool hasPlaceholders(const QString& sql)
{
    for (const SqlToken& t : SqlLexer::tokenize(sql))
        if (t.is(SqlTokenKind::Parameter))
            return true;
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

Database::Database(QString name) : name_(std::move(name)), connectionName_(uniqueConnectionName(name_)) {}

Database::~Database() { Close(); }

QSqlDatabase Database::connection() const { return QSqlDatabase::database(connectionName_, false); }

ColumnCatalogue& Database::catalogue()
{
    if (!catalogue_)
        catalogue_ = std::make_unique<ColumnCatalogue>(dialect_.engine(), connectionName_);
    return *catalogue_;
}

void Database::Open(const DatabaseParams& params)
{
    Close();
    lost_ = false;
    params_ = params;
    dialect_ = SqlDialect(params.engine);
    catalogue_.reset();
    {
        QSqlDatabase db;
        if (params.engine == SqlEngine::SQLite) {
            if (!params.createIfMissing && !QFileInfo::exists(params.file))
                throw EDatabaseError(QStringLiteral("Banco de dados %1 não encontrado: %2").arg(name_, params.file));
            // Made here, readable by the owner only; SQLite gives its journal
            // files the database's mode.
            if (!PrivateFiles::createIfMissing(params.file))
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
        throw;
    }
}

void Database::setUpSQLite()
{
    rawExec(QStringLiteral("PRAGMA busy_timeout=%1").arg(params_.busyTimeoutMs));
    rawExec(QStringLiteral("PRAGMA journal_mode=WAL"));
    rawExec(QStringLiteral("PRAGMA synchronous=FULL"));
    // The old engine's LIKE tells capitals from small letters; so does
    // PostgreSQL's.
    rawExec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
    sqlite3* handle = sqliteHandle(connection());
    if (!handle)
        fail(QStringLiteral("SQLite sem acesso direto"), QString());
    sqlite3_create_function_v2(handle, SqlDialect::TextSearchFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqliteTextSearch, nullptr, nullptr, nullptr);
}

void Database::setUpPostgres()
{
    rawExec(QStringLiteral("SET client_min_messages TO warning"));
    rawExec(QStringLiteral("SET datestyle TO ISO"));
    rawExec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // A pooler or proxy that drops the start-up options would leave quoted
    // text open to another reading: such a connection is refused.
    QSqlQuery q(connection());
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
    if (!open_ && !QSqlDatabase::contains(connectionName_))
        return;
    if (open_ && depth_ > 0) {
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    depth_ = 0;
    preparedIndex_.clear();
    preparedList_.clear();
    rewrites_.clear();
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
    QSqlQuery q(connection());
    if (!q.exec(sql))
        fail(q.lastError().text(), sql);
}

[[noreturn]] void Database::fail(const QString& message, const QString& sql)
{
    if (depth_ > 0) {
        // The whole transaction goes: nothing half done stays behind.
        depth_ = 0;
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    if (open_ && dialect_.isPostgres()) {
        // A server that dropped the connection: the next call connects anew
        // (nothing is repeated; what failed is reported as failed).
        QSqlQuery probe(connection());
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

const SqlDialect::Rewritten& Database::rewritten(const QString& sql)
{
    const std::string key = sql.toStdString();
    if (auto it = rewrites_.find(key); it != rewrites_.end())
        return it->second;
    if (rewrites_.size() >= RewriteCacheSize)
        rewrites_.clear();
    return rewrites_.emplace(key, dialect_.rewrite(sql, catalogue().lookup())).first->second;
}

QSqlQuery& Database::prepared(const QString& sql)
{
    const std::string key = sql.toStdString();
    if (auto it = preparedIndex_.find(key); it != preparedIndex_.end()) {
        preparedList_.splice(preparedList_.begin(), preparedList_, it->second);
        return *preparedList_.front().second;
    }
    auto q = std::make_unique<QSqlQuery>(connection());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        fail(q->lastError().text(), sql);
    preparedList_.emplace_front(sql, std::move(q));
    preparedIndex_[key] = preparedList_.begin();
    if (preparedList_.size() > PreparedCacheSize) {
        preparedIndex_.erase(preparedList_.back().first.toStdString());
        preparedList_.pop_back();
    }
    return *preparedList_.front().second;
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

void Database::run(QSqlQuery& q, const QString& sql, const SqlParams& params,
                   const QHash<QString, ColumnInfo>& parameterColumns, bool prepare)
{
    if (!prepare) {
        if (!q.exec(sql))
            fail(q.lastError().text(), sql);
        return;
    }
    int pos = 0;
    for (const QVariant& v : params.positional()) {
        auto it = parameterColumns.constFind(QStringLiteral("?%1").arg(pos));
        q.bindValue(pos, bindValue(v, it == parameterColumns.cend() ? nullptr : &it.value()));
        ++pos;
    }
    for (const auto& [name, v] : params.named()) {
        auto it = parameterColumns.constFind(name);
        q.bindValue(name, bindValue(v, it == parameterColumns.cend() ? nullptr : &it.value()));
    }
    if (!q.exec())
        fail(q.lastError().text(), sql);
}

int Database::execRewritten(const QString& original, const SqlParams& params,
                            const std::function<void(QSqlQuery&)>& onResult)
{
    reconnectIfLost();
    if (!open_)
        fail(QStringLiteral("O banco de dados %1 não está aberto").arg(name_), original);
    const SqlDialect::Rewritten& rw = rewritten(original);
    const QString sql = rw.sql;
    const bool schema = isSchemaChange(sql);
    int affected = 0;
    if (params.isEmpty() || schema) {
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        run(q, sql, params, rw.parameterColumns, !params.isEmpty() || hasPlaceholders(sql));
        affected = q.numRowsAffected();
        if (onResult)
            onResult(q);
    } else {
        const auto columns = rw.parameterColumns; // the cache may be cleared meanwhile
        QSqlQuery& q = prepared(sql);
        run(q, sql, params, columns, true);
        affected = q.numRowsAffected();
        if (onResult)
            onResult(q);
        q.finish(); // a statement left open would hold SQLite's read lock
    }
    if (schema)
        afterSchemaChange();
    return affected;
}

void Database::afterSchemaChange()
{
    preparedIndex_.clear();
    preparedList_.clear();
    rewrites_.clear();
    if (catalogue_)
        catalogue_->invalidate();
}

int Database::Exec(const QString& sql, const SqlParams& params) { return execRewritten(sql, params, {}); }

RowSet Database::Select(const QString& sql, const SqlParams& params)
{
    RowSet rows;
    execRewritten(sql, params, [&](QSqlQuery& q) { rows = readRows(q); });
    return rows;
}

QVariant Database::SelectValue(const QString& sql, const SqlParams& params)
{
    RowSet rs = Select(sql, params);
    if (rs.rows.empty() || rs.fields.isEmpty())
        return QVariant();
    return rs.rows.front().value(0);
}

RowSet Database::readRows(QSqlQuery& q)
{
    RowSet rs;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    std::vector<bool> undeclared(n, false);
    sqlite3_stmt* stmt = dialect_.isSQLite() ? sqliteStatement(q) : nullptr;
    for (int i = 0; i < n; ++i) {
        FieldDef f;
        f.name = rec.fieldName(i);
        if (dialect_.isSQLite()) {
            const char* decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            if (decl) {
                f.type = FieldTypeFromDeclared(QString::fromUtf8(decl), &f.size);
                // The single INTEGER PRIMARY KEY counts as an engine-numbered key.
                if (f.type == FieldType::Unknown)
                    undeclared[i] = true;
            } else {
                undeclared[i] = true;
            }
        } else {
            const QSqlField field = rec.field(i);
            f.type = typeFromMeta(field);
            if (f.type == FieldType::String)
                f.size = field.length();
            if (f.type == FieldType::Float && field.precision() == 4)
                f.type = FieldType::Currency;
        }
        rs.fields << f;
    }
    while (q.next()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = undeclared[i] ? SqlDialect::fromEngine(q.value(i), FieldType::Unknown)
                                   : SqlDialect::fromEngine(q.value(i), rs.fields[i].type);
        rs.rows.push_back(std::move(row));
    }
    for (int i = 0; i < n; ++i) {
        if (!undeclared[i])
            continue;
        rs.fields[i].type = typeFromValues(rs.rows, i);
        for (Row& r : rs.rows)
            r[i] = SqlDialect::fromEngine(r[i], rs.fields[i].type);
    }
    return rs;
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
    QSqlQuery q(connection());
    if (!q.exec(begin))
        throw EDatabaseError(q.lastError().text(), begin);
    depth_ = 1;
    ++generation_;
}

void Database::Commit()
{
    if (depth_ == 0)
        throw EDatabaseError(QStringLiteral("Nenhuma transação aberta em %1").arg(name_));
    if (depth_ > 1) {
        --depth_;
        return;
    }
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("COMMIT")))
        fail(q.lastError().text(), QStringLiteral("COMMIT"));
    depth_ = 0;
}

void Database::Rollback()
{
    if (depth_ == 0)
        return;
    depth_ = 0;
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("ROLLBACK")))
        throw EDatabaseError(q.lastError().text(), QStringLiteral("ROLLBACK"));
}
