#include "core/PgStatement.h"

#include "core/BoundValues.h"
#include "core/SqlDialect.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <libpq-fe.h>
#include <limits>

namespace {

// Type numbers of the server's built-in types.
enum : Oid {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    UnknownOid = 705,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    NumericOid = 1700,
};

constexpr int VarHeader = 4;

bool isTextType(Oid t) { return t == TextOid || t == VarcharOid || t == BpcharOid || t == UnknownOid; }

// The field type of a result column as the driver's record gives it (its
// value type, length and precision), or Unknown for a column read here
// otherwise than by the driver.
FieldDef fieldOf(const PGresult* r, int i)
{
    FieldDef f;
    f.name = QString::fromUtf8(PQfname(r, i));
    const Oid t = PQftype(r, i);
    const int mod = PQfmod(r, i);
    switch (t) {
    case BoolOid: f.type = FieldType::Boolean; break;
    case Int2Oid:
    case Int4Oid: f.type = FieldType::Integer; break;
    case Int8Oid: f.type = FieldType::LargeInt; break;
    case Float4Oid:
    case Float8Oid: f.type = mod == 4 ? FieldType::Currency : FieldType::Float; break;
    case NumericOid:
        f.type = mod != -1 && ((mod - VarHeader) & 0xffff) == 4 ? FieldType::Currency : FieldType::Float;
        break;
    case DateOid: f.type = FieldType::Date; break;
    case TimeOid: f.type = FieldType::Time; break;
    case TimestampOid: f.type = FieldType::DateTime; break;
    case TextOid:
    case VarcharOid:
    case BpcharOid: {
        int length = PQfsize(r, i);
        if (length == -1 && mod >= VarHeader)
            length = mod - VarHeader;
        f.type = length > 0 ? FieldType::String : FieldType::Memo;
        if (length > 0)
            f.size = length;
        break;
    }
    default: break;
    }
    return f;
}

// The text the server reads a value from, when it reads the same value the
// driver's literal gives for a parameter of this type (the driver writes
// numbers bare, so the server converts them; texts quoted, so the server
// reads them with the parameter type's own reading). False: not the same.
bool textOf(const QVariant& v, Oid type, QByteArray& out)
{
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.contains(QChar(0)))
            return false;
        out = s.toUtf8();
        return true;
    }
    case QMetaType::Bool:
        if (type != BoolOid)
            return false;
        out = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool fits = false;
        const qlonglong n = v.toLongLong(&fits);
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > qulonglong(n))
            fits = false;
        // Out of range, the two readings fail with different messages.
        if (!fits
            || (type == Int4Oid && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())))
            return false;
        if (type != Int4Oid && type != Int8Oid && type != NumericOid && type != Float8Oid && !isTextType(type))
            return false;
        out = QByteArray::number(n);
        return true;
    }
    case QMetaType::Double: {
        if (type != Float8Oid && type != NumericOid)
            return false;
        const double d = v.toDouble();
        if (std::isnan(d))
            out = QByteArrayLiteral("NaN");
        else if (std::isinf(d))
            out = d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        else
            out = v.toString().toLatin1(); // the driver's own digits
        return true;
    }
    default: return false;
    }
}

} // namespace

PgStatement::~PgStatement()
{
    clear();
    if (conn_ && !name_.isEmpty() && PQstatus(conn_) == CONNECTION_OK)
        PQclear(PQexec(conn_, QByteArray("DEALLOCATE " + name_).constData()));
}

// "<server message>(<code>) QPSQL: <what>", as the driver's error text reads.
void PgStatement::setError(const char* what)
{
    QString server = QString::fromUtf8(PQerrorMessage(conn_));
    if (result_)
        server += u'(' + QString::fromLatin1(PQresultErrorField(result_, PG_DIAG_SQLSTATE)) + u')';
    if (!server.isEmpty() && !server.endsWith(u'\n'))
        server += u' ';
    error_ = server + QLatin1String("QPSQL: ") + QLatin1String(what);
}

PgStatement::Outcome PgStatement::prepare(pg_conn* conn, const QString& sql)
{
    static QAtomicInteger<quint64> counter;
    conn_ = conn;
    if (!conn)
        return Outcome::Driver;
    const QByteArray name = "qv_stmt_" + QByteArray::number(++counter);
    result_ = PQprepare(conn, name.constData(), sql.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(result_) != PGRES_COMMAND_OK) {
        setError("Unable to prepare statement");
        clear();
        return Outcome::Failed;
    }
    clear();
    name_ = name;
    result_ = PQdescribePrepared(conn, name.constData());
    if (PQresultStatus(result_) != PGRES_COMMAND_OK) {
        setError("Unable to prepare statement");
        clear();
        return Outcome::Failed;
    }
    paramTypes_.resize(size_t(PQnparams(result_)));
    for (size_t i = 0; i < paramTypes_.size(); ++i)
        paramTypes_[i] = PQparamtype(result_, int(i));
    const int n = PQnfields(result_);
    fields_.resize(n);
    for (int i = 0; i < n; ++i) {
        fields_[i] = fieldOf(result_, i);
        if (fields_[i].type == FieldType::Unknown) {
            clear();
            return Outcome::Driver;
        }
    }
    columnTypes_.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        columnTypes_[size_t(i)] = PQftype(result_, i);
    clear();
    return Outcome::Ok;
}

PgStatement::Outcome PgStatement::run(const QVariantList& values)
{
    clear();
    const size_t n = paramTypes_.size();
    if (size_t(values.size()) != n)
        return Outcome::Driver;
    std::vector<QByteArray> texts(n);
    std::vector<const char*> params(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = values[qsizetype(i)];
        if (BoundAsNull(v))
            continue;
        if (!textOf(v, paramTypes_[i], texts[i]))
            return Outcome::Driver;
        params[i] = texts[i].constData();
    }
    result_ = PQexecPrepared(conn_, name_.constData(), int(n), params.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result_);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return Outcome::Ok;
    setError("Unable to create query");
    clear();
    return Outcome::Failed;
}

int PgStatement::rowCount() const { return result_ ? PQntuples(result_) : 0; }

QVariant PgStatement::value(int row, int col) const
{
    if (PQgetisnull(result_, row, col))
        return QVariant();
    const char* v = PQgetvalue(result_, row, col);
    switch (columnTypes_[size_t(col)]) {
    case BoolOid: return QVariant(v[0] == 't');
    case Int2Oid:
    case Int4Oid: return QVariant(int(std::strtol(v, nullptr, 10)));
    case Int8Oid: return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
    case Float4Oid:
    case Float8Oid:
    case NumericOid: {
        // A finite number the whole text spells, rounded as Qt rounds it
        // (to the nearest double); anything else as Qt reads it.
        const char* end = v + qstrlen(v);
        double n = 0;
        if (const auto [fim, erro] = std::from_chars(v, end, n); erro == std::errc() && fim == end && std::isfinite(n))
            return QVariant(n);
        bool ok = false;
        const double d = QByteArray::fromRawData(v, qsizetype(end - v)).toDouble(&ok);
        if (ok)
            return QVariant(d);
        if (qstricmp(v, "NaN") == 0)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (qstricmp(v, "Infinity") == 0)
            return QVariant(std::numeric_limits<double>::infinity());
        if (qstricmp(v, "-Infinity") == 0)
            return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant();
    }
    case DateOid: return QVariant(QDate::fromString(QString::fromLatin1(v), Qt::ISODate));
    case TimeOid: return QVariant(QTime::fromString(QString::fromLatin1(v), Qt::ISODate));
    case TimestampOid: return QVariant(QDateTime::fromString(QString::fromLatin1(v), Qt::ISODate));
    default: return QVariant(QString::fromUtf8(v));
    }
}

namespace {

// The whole number of the `n` figures at `v`; -1 when one is no figure.
int figuras(const char* v, int n)
{
    int total = 0;
    for (int i = 0; i < n; ++i) {
        if (v[i] < '0' || v[i] > '9')
            return -1;
        total = total * 10 + (v[i] - '0');
    }
    return total;
}

// The date the ten characters at `v` spell as "yyyy-mm-dd", of years 1 to
// 9999; invalid for anything else.
QDate dataEm(const char* v)
{
    if (v[4] != '-' || v[7] != '-')
        return {};
    const int a = figuras(v, 4), m = figuras(v + 5, 2), d = figuras(v + 8, 2);
    return a > 0 && m >= 0 && d >= 0 ? QDate(a, m, d) : QDate();
}

// "yyyy-mm-dd" as the server writes a date of years 1 to 9999; any other
// text (a year before Christ, past 9999, another date style) is invalid.
QDate dataIso(const char* v) { return qstrnlen(v, 11) == 10 ? dataEm(v) : QDate(); }

// "hh:mm:ss" with none or up to three figures of a fraction after '.', a
// time of one day (not "24:00:00"), as the server writes it; any other text
// (more figures, which Qt's reading rounds, the day's end) is invalid and
// left to that reading.
QTime horaIso(const char* v)
{
    const qsizetype n = qstrnlen(v, 13);
    if (n < 8 || n == 9 || n > 12 || v[2] != ':' || v[5] != ':' || (n > 8 && v[8] != '.'))
        return {};
    const int h = figuras(v, 2), m = figuras(v + 3, 2), s = figuras(v + 6, 2);
    int ms = 0;
    for (qsizetype i = 9; i < 12; ++i) {
        const int f = i < n ? figuras(v + i, 1) : 0;
        if (f < 0)
            return {};
        ms = ms * 10 + f;
    }
    if (h < 0 || h > 23 || m < 0 || s < 0)
        return {};
    return QTime(h, m, s, ms);
}

// "yyyy-mm-dd hh:mm:ss[.fff]" (horaIso's time): the moment in local time,
// as Qt's ISO reading makes it; invalid for any other text.
QDateTime momentoIso(const char* v)
{
    if (qstrnlen(v, 11) != 11 || v[10] != ' ')
        return {};
    const QDate d = dataEm(v);
    const QTime t = d.isValid() ? horaIso(v + 11) : QTime();
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}

} // namespace

QVariant PgStatement::valueAs(int row, int col, FieldType type) const
{
    if (PQgetisnull(result_, row, col))
        return QVariant();
    const char* v = PQgetvalue(result_, row, col);
    const Oid oid = columnTypes_[size_t(col)];
    switch (type) {
    case FieldType::Boolean:
        if (oid == BoolOid)
            return QVariant(v[0] == 't');
        break;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        if (oid == Int2Oid || oid == Int4Oid || oid == Int8Oid)
            return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (oid == Float4Oid || oid == Float8Oid || oid == NumericOid)
            return value(row, col); // a double already, or null
        break;
    case FieldType::String:
    case FieldType::Memo:
        if (isTextType(oid))
            return QVariant(QString::fromUtf8(v));
        break;
    case FieldType::Date:
        if (oid == DateOid)
            if (const QDate d = dataIso(v); d.isValid())
                return QVariant(d);
        break;
    case FieldType::Time:
        if (oid == TimeOid)
            if (const QTime t = horaIso(v); t.isValid())
                return QVariant(t);
        break;
    case FieldType::DateTime:
        if (oid == TimestampOid)
            if (const QDateTime d = momentoIso(v); d.isValid())
                return QVariant(d);
        break;
    default: break;
    }
    return SqlDialect::fromEngine(value(row, col), type);
}

int PgStatement::affected() const
{
    if (!result_ || PQresultStatus(result_) == PGRES_TUPLES_OK)
        return 0;
    return int(std::strtol(PQcmdTuples(result_), nullptr, 10));
}

void PgStatement::clear()
{
    if (result_)
        PQclear(result_);
    result_ = nullptr;
}
