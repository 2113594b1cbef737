#include "core/SqliteStatement.h"

#include "core/BoundValues.h"
#include "core/SqlDialect.h"
#include "core/TextArena.h"
#include "platform/sqlite/SqliteColumnReaders.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringEncoder>
#include <QTime>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr size_t KeptTextRoom = size_t{16} * 1024;

int bindText16(sqlite3_stmt* stmt, int p, QStringView s, void (*lifetime)(void*))
{
    return sqlite3_bind_text16(stmt, p, s.utf16(), static_cast<int>(s.size() * sizeof(QChar)), lifetime);
}

} // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

SqliteStatement::~SqliteStatement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// "<engine message> <what>", as the driver's error text reads.
void SqliteStatement::setEngineError(const char* what)
{
    const auto* msg = static_cast<const QChar*>(sqlite3_errmsg16(db_));
    const QString engine = msg ? QString(msg) : QString();
    error_ = engine.isEmpty() ? QString::fromLatin1(what) : engine + u' ' + QLatin1String(what);
}

SqliteStatement::Compiled SqliteStatement::prepare(sqlite3* db, const QString& sql, bool keep)
{
    db_ = db;
    read_ = &qvplatform::SqliteColumnReadersOf();
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v3(db, sql.utf16(), static_cast<int>((sql.size() + 1) * sizeof(QChar)),
                                        keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, &tail);
    if (rc != SQLITE_OK) {
        setEngineError("Unable to execute statement");
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return Compiled::Failed;
    }
    if (tail && !QString(static_cast<const QChar*>(tail)).trimmed().isEmpty()) {
        setEngineError("Unable to execute multiple statements at a time");
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return Compiled::Failed;
    }
    return stmt_ ? Compiled::Ok : Compiled::Nothing;
}

bool SqliteStatement::startBinding(qsizetype count)
{
    if (count != sqlite3_bind_parameter_count(stmt_)) {
        error_ = QStringLiteral("Parameter count mismatch");
        return false;
    }
    // Sized before any text is bound: a short text lives inside its string,
    // which must not move while SQLite points at it.
    if (utf8_.size() < size_t(count))
        utf8_.resize(size_t(count));
    return true;
}

bool SqliteStatement::bound(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    setEngineError("Unable to bind parameters");
    return false;
}

bool SqliteStatement::bind(int p, const QVariant& v)
{
    if (BoundAsNull(v))
        return bindNull(p);
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return bound(sqlite3_bind_blob(stmt_, p, b->constData(), static_cast<int>(b->size()), SQLITE_STATIC));
    }
    case QMetaType::Int:
    case QMetaType::Bool: return bound(sqlite3_bind_int(stmt_, p, v.toInt()));
    case QMetaType::Double: return bindDouble(p, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return bindInt64(p, v.toLongLong());
    case QMetaType::QString: return bindText(p, *static_cast<const QString*>(v.constData()));
    case QMetaType::QDateTime:
        return bound(bindText16(stmt_, p, v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT));
    case QMetaType::QTime: return bound(bindText16(stmt_, p, v.toTime().toString(u"hh:mm:ss.zzz"), SQLITE_TRANSIENT));
    default: return bound(bindText16(stmt_, p, v.toString(), SQLITE_TRANSIENT));
    }
}

bool SqliteStatement::bindNull(int p) { return bound(sqlite3_bind_null(stmt_, p)); }

bool SqliteStatement::bindInt64(int p, qint64 v) { return bound(sqlite3_bind_int64(stmt_, p, v)); }

bool SqliteStatement::bindDouble(int p, double v) { return bound(sqlite3_bind_double(stmt_, p, v)); }

// Handed over in UTF-8, the database's own encoding, so that SQLite need not
// convert (and allocate) on every run; a text with a character outside the
// basic plane or a NUL goes over as it is, for SQLite to read.
bool SqliteStatement::bindText(int p, QStringView s)
{
    if (std::any_of(s.begin(), s.end(), [](QChar c) { return c.isNull() || c.isSurrogate(); }))
        return bound(bindText16(stmt_, p, s, SQLITE_STATIC));
    QStringEncoder utf8(QStringEncoder::Utf8);
    std::string& out = utf8_[size_t(p) - 1];
    out.resize(size_t(utf8.requiredSpace(s.size())));
    const char* end = utf8.appendToBuffer(out.data(), s);
    return bound(sqlite3_bind_text(stmt_, p, out.data(), static_cast<int>(end - out.data()), SQLITE_STATIC));
}

int SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return 1;
    if (rc == SQLITE_DONE)
        return 0;
    // A generic error tells its detail only once the statement is reset.
    if (rc == SQLITE_ERROR)
        sqlite3_reset(stmt_);
    setEngineError("Unable to fetch row");
    return -1;
}

void SqliteStatement::reset()
{
    // Every run binds every parameter anew: the old values need no clearing.
    sqlite3_reset(stmt_);
    // A long text's room is not kept for the next run.
    for (std::string& text : utf8_)
        if (text.capacity() > KeptTextRoom)
            std::string().swap(text);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int i) const
{
    return QString(static_cast<const QChar*>(sqlite3_column_name16(stmt_, i))).remove(u'"');
}

const char* SqliteStatement::declaredType(int i) const { return sqlite3_column_decltype(stmt_, i); }

namespace {

// One value as the driver reads it. Read through the column's own value, so
// that each column costs one call that takes the connection's lock rather
// than one per question (its kind, then its content); a statement is only
// ever stepped and read by one thread at a time.
QVariant valueOf(const qvplatform::SqliteColumnReaders& read, sqlite3_value* v)
{
    switch (read.type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(read.int64(v)));
    case SQLITE_FLOAT: return QVariant(read.real(v));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(read.blob(v));
        return QVariant(QByteArray(data, read.bytes(v)));
    }
    default: {
        // The text as stored (UTF-8): asked for in UTF-16, SQLite would
        // convert it into a buffer of its own first.
        const auto* data = reinterpret_cast<const char*>(read.text(v));
        return QVariant(QString::fromUtf8(data, read.bytes(v)));
    }
    }
}

} // namespace

QVariant SqliteStatement::value(int i) const { return valueOf(*read_, read_->columnValue(stmt_, i)); }

QVariant SqliteStatement::valueAs(int i, FieldType type, TextArena& texts) const
{
    const qvplatform::SqliteColumnReaders& read = *read_;
    sqlite3_value* v = read.columnValue(stmt_, i);
    const int kind = read.type(v);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Unknown:
        if (kind == SQLITE_INTEGER)
            return QVariant(static_cast<qlonglong>(read.int64(v)));
        if (type == FieldType::Unknown)
            return valueOf(read, v);
        break;
    case FieldType::Boolean:
        if (kind == SQLITE_INTEGER)
            return QVariant(read.int64(v) != 0);
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (kind == SQLITE_FLOAT)
            return QVariant(read.real(v));
        if (kind == SQLITE_INTEGER)
            return QVariant(static_cast<double>(read.int64(v)));
        break;
    case FieldType::String:
    case FieldType::Memo:
        if (kind == SQLITE_TEXT) {
            const auto* data = reinterpret_cast<const char*>(read.text(v));
            if (std::optional<QString> text = texts.take(data, read.bytes(v)))
                return QVariant(*text);
            return valueOf(read, v);
        }
        break;
    default: break;
    }
    return SqlDialect::fromEngine(valueOf(read, v), type);
}

int SqliteStatement::changes() const { return sqlite3_changes(db_); }
