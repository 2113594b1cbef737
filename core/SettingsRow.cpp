#include "core/SettingsRow.h"

#include "core/TextRoutines.h"
#include "fiscal/base/QvException.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

[[noreturn]] void fail(const QString& what, const QSqlQuery& q)
{
    throw qvfiscal::EQvException(QStringLiteral("%1\n%2").arg(what, q.lastError().text()).toStdString());
}

bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// SQLite keeps what it was given; these are the texts the statements of the
// program write for dates and times, so every reader meets one form.
QVariant bindable(const SchemaColumn& column, const QVariant& v)
{
    if (isEmptyValue(v))
        return QVariant();
    switch (column.type) {
    case ColumnType::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case ColumnType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case ColumnType::TimeStamp: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v;
    }
}

} // namespace

SettingsRowData::SettingsRowData(const char* table, QSqlDatabase db) : table_(QString::fromLatin1(table)), db_(db) {}

void SettingsRowData::reload()
{
    load();
}

void SettingsRowData::load() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select * from %1").arg(table_)))
        fail(QStringLiteral("Erro ao ler as configurações (%1).").arg(table_), q);
    values_.clear();
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            values_.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    loaded_ = true;
}

void SettingsRowData::ensureLoaded() const
{
    if (!loaded_)
        load();
}

const SchemaColumn& SettingsRowData::schemaColumn(const QString& column) const
{
    const SchemaTable* t = SchemaManifest::table(table_);
    const SchemaColumn* c = t ? t->column(column) : nullptr;
    if (!c)
        throw qvfiscal::EQvException(
            QStringLiteral("Configuração desconhecida: %1.%2").arg(table_, column).toStdString());
    return *c;
}

QVariant SettingsRowData::value(const QString& column) const
{
    schemaColumn(column);
    ensureLoaded();
    return values_.value(column.toLower());
}

QString SettingsRowData::text(const QString& column) const
{
    const QVariant v = value(column);
    if (isEmptyValue(v))
        return QString();
    if (schemaColumn(column).type == ColumnType::Boolean) {
        // The engines hand a Boolean back as a bool or as 0/1.
        if (v.typeId() != QMetaType::QString)
            return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

bool SettingsRowData::boolean(const QString& column) const
{
    return TextoParaBooleano(text(column));
}

int SettingsRowData::integer(const QString& column) const
{
    return static_cast<int>(largeInteger(column));
}

qint64 SettingsRowData::largeInteger(const QString& column) const
{
    const QVariant v = value(column);
    if (isEmptyValue(v))
        return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

double SettingsRowData::number(const QString& column) const
{
    const QVariant v = value(column);
    if (isEmptyValue(v))
        return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? n : 0;
}

QDate SettingsRowData::date(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QTime SettingsRowData::time(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    const QString t = v.toString();
    return QTime::fromString(t.left(8), t.size() >= 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QDateTime SettingsRowData::timeStamp(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    QString t = v.toString().left(19);
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(t, Qt::ISODate);
}

void SettingsRowData::setValue(const QString& column, const QVariant& value)
{
    const SchemaColumn& c = schemaColumn(column);
    const QVariant bound = bindable(c, value);
    // Column names come from the schema, never from the caller's text.
    const QString sql = QStringLiteral("update %1 set %2=? ").arg(table_, QString::fromLatin1(c.name));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery q(db_);
        q.prepare(sql);
        q.addBindValue(bound);
        if (!q.exec())
            fail(QStringLiteral("Erro ao gravar a configuração %1.%2.").arg(table_, column), q);
        if (q.numRowsAffected() > 0)
            break;
        // A table without its row: create the row, then set the value.
        QSqlQuery insert(db_);
        if (!insert.exec(QStringLiteral("insert into %1 default values").arg(table_)))
            fail(QStringLiteral("Erro ao gravar a configuração %1.%2.").arg(table_, column), insert);
    }
    ensureLoaded();
    values_.insert(QString::fromLatin1(c.name).toLower(), bound);
}
