#include "core/SettingsRow.h"

#include "core/Database.h"
#include "core/TableVersion.h"
#include "core/TextRoutines.h"
#include "fiscal/base/QvException.h"

namespace {

bool isEmptyValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The rows read in this thread (a connection belongs to its thread), by
// connection and table, with the version of the table they were read at:
// a new object of the same row costs no read while TableVersion stays the
// same (nothing written to it here, in the settings window or at another
// workstation), so the counter may make one per scan.
struct RowRead {
    TableVersionStamp version;
    QHash<QString, QVariant> values; // shared, not copied
};
thread_local QHash<QPair<const Database*, QString>, RowRead> rowsRead;

// A column of a settings table as the code spells it: its manifest entry
// (null when unknown) and the key of the row's values. The counter reads
// some settings on every item: each spelling is looked up once.
struct ResolvedColumn {
    const SchemaColumn* column = nullptr;
    QString key;
};

ResolvedColumn resolve(const QString& table, const QString& column)
{
    thread_local QHash<QPair<QString, QString>, ResolvedColumn> known;
    const QPair<QString, QString> spelling{table, column};
    if (const auto it = known.constFind(spelling); it != known.cend())
        return *it;
    const SchemaTable* t = SchemaManifest::table(table);
    return *known.insert(spelling, ResolvedColumn{t ? t->column(column) : nullptr, column.toLower()});
}

} // namespace

SettingsRowData::SettingsRowData(const char* table, Database& db) : table_(QString::fromLatin1(table)), db_(db) {}

void SettingsRowData::reload() { load(); }

void SettingsRowData::load() const
{
    const TableVersionStamp version = TableVersionOf(db_, table_);
    const RowSet rows = db_.Select(QStringLiteral("select * from %1").arg(table_));
    values_.clear();
    if (!rows.rows.empty())
        for (int i = 0; i < rows.fields.size(); ++i)
            values_.insert(NomeEmMinusculas(rows.fields[i].name), rows.rows.front().value(i));
    loaded_ = true;
    rowsRead.insert({&db_, table_}, RowRead{version, values_});
}

void SettingsRowData::ensureLoaded() const
{
    if (loaded_)
        return;
    const auto read = rowsRead.constFind({&db_, table_});
    if (read != rowsRead.cend() && read->version == TableVersionOf(db_, table_)) {
        values_ = read->values;
        loaded_ = true;
        return;
    }
    load();
}

const SchemaColumn& SettingsRowData::schemaColumn(const QString& column) const
{
    const SchemaColumn* c = resolve(table_, column).column;
    if (!c)
        throw qvfiscal::EQvException(
            QStringLiteral("Configuração desconhecida: %1.%2").arg(table_, column).toStdString());
    return *c;
}

QVariant SettingsRowData::value(const QString& column) const
{
    const ResolvedColumn r = resolve(table_, column);
    if (!r.column)
        schemaColumn(column); // the unknown setting's error
    ensureLoaded();
    return values_.value(r.key);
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

bool SettingsRowData::boolean(const QString& column) const { return TextoParaBooleano(text(column)); }

int SettingsRowData::integer(const QString& column) const { return static_cast<int>(largeInteger(column)); }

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

void SettingsRowData::setValue(const QString& column, const QVariant& value) { setValues({{column, value}}); }

void SettingsRowData::setValues(const QList<QPair<QString, QVariant>>& values)
{
    if (values.isEmpty())
        return;
    // Column names come from the schema, never from the caller's text.
    QStringList sets;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        sets << QString::fromLatin1(schemaColumn(column).name) + QStringLiteral("=?");
        bound << value;
    }
    const QString sql = QStringLiteral("update %1 set %2").arg(table_, sets.join(u','));
    if (db_.Exec(sql, SqlParams(bound)) == 0) {
        // A table without its row: create the row, then set the values.
        db_.Exec(QStringLiteral("insert into %1 default values").arg(table_));
        db_.Exec(sql, SqlParams(bound));
    }
    load();
}
