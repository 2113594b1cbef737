#include "core/SqliteStatement.h"

#include "core/BoundValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <sqlite3.h>

namespace {

int bindText(sqlite3_stmt* stmt, int p, const QString& s, void (*lifetime)(void*))
{
    return sqlite3_bind_text16(stmt, p, s.utf16(), static_cast<int>(s.size() * sizeof(QChar)), lifetime);
}

} // namespace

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

bool SqliteStatement::bindAll(const QVariantList& values)
{
    if (values.size() != sqlite3_bind_parameter_count(stmt_)) {
        error_ = QStringLiteral("Parameter count mismatch");
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int p = i + 1;
        int rc;
        if (BoundAsNull(v)) {
            rc = sqlite3_bind_null(stmt_, p);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::QByteArray: {
                const auto* b = static_cast<const QByteArray*>(v.constData());
                rc = sqlite3_bind_blob(stmt_, p, b->constData(), static_cast<int>(b->size()), SQLITE_STATIC);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool: rc = sqlite3_bind_int(stmt_, p, v.toInt()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(stmt_, p, v.toDouble()); break;
            case QMetaType::UInt:
            case QMetaType::LongLong: rc = sqlite3_bind_int64(stmt_, p, v.toLongLong()); break;
            case QMetaType::QString:
                rc = bindText(stmt_, p, *static_cast<const QString*>(v.constData()), SQLITE_STATIC);
                break;
            case QMetaType::QDateTime:
                rc = bindText(stmt_, p, v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
                break;
            case QMetaType::QTime:
                rc = bindText(stmt_, p, v.toTime().toString(u"hh:mm:ss.zzz"), SQLITE_TRANSIENT);
                break;
            default: rc = bindText(stmt_, p, v.toString(), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) {
            setEngineError("Unable to bind parameters");
            return false;
        }
    }
    return true;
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
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int i) const
{
    return QString(static_cast<const QChar*>(sqlite3_column_name16(stmt_, i))).remove(u'"');
}

const char* SqliteStatement::declaredType(int i) const { return sqlite3_column_decltype(stmt_, i); }

QVariant SqliteStatement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, i)));
    }
    default: {
        const auto* data = static_cast<const QChar*>(sqlite3_column_text16(stmt_, i));
        return QVariant(QString(data, sqlite3_column_bytes16(stmt_, i) / 2));
    }
    }
}

int SqliteStatement::changes() const { return sqlite3_changes(db_); }
