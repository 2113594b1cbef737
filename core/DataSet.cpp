/*
 * Holds the rows of a table, a query or an in-memory table in rows_, with a cursor (cur_), a
 * one-row edit buffer and signals for the views. Open builds the SELECT, types the result by the
 * catalogue, matches it to Field objects and loads the rows; navigation and searches then work on
 * the list, or on the database when only a window of a large table is held. Edit or Append fill
 * buffer_, and Post writes it, reads the row again and puts it where the order wants it. What is
 * derived from the catalogue is dropped when its generation changes, and lookupCache_ whenever
 * rows or buffer change.
 */
#include "core/DataSet.h"

#include "core/FieldText.h"
#include "core/SqlLexer.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// Declared ahead because insertTexts needs it before its definition.
QString rowIdSelect(bool pg);

// One private in-memory database per thread holds the in-memory tables.
thread_local std::unique_ptr<Database> tMemoryDatabase;

// The end of the application object closes every connection Qt's SQL module
// still has; SQLite refuses to close one with prepared statements, and the
// connection and its tables are lost. The main thread's in-memory database
// (which tables that live as long as the process keep in use) is therefore
// closed first, from a routine that runs before the SQL module's own.
void closeMainMemoryDatabase() { tMemoryDatabase.reset(); }

// Stands for the engine's own row id in the key of a table without a primary key. The code that
// builds SQL compares names with it and writes rowid or ctid instead.
const QString RowIdColumn = QStringLiteral("qv_rowid_");

QStringList splitFields(const QString& s)
{
    // Both separators count and empty parts vanish: "codigo; nome,," gives codigo and nome.
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString& part : s.split(separators))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The statements that add a row to a table with these columns filled (the
// others left to the engine) and find its key again, as built last in this
// thread: a sale's lines are added with the same columns over and over, so
// each text is built once and the database finds its statement by it. A
// table's entry of a catalogue holds while the catalogue's generation does.
struct InsertTexts {
    // Part of the entry's identity together with the table pointer: after the catalogue is read
    // again an equal address alone proves nothing.
    quint64 generation = 0;
    const TableInfo* table = nullptr;
    // One flag per table column, true where the new row has a value to bind.
    std::vector<bool> filled;
    QString insert; // with what it returns
    QString key; // the key by the row id (SQLite); empty: the row id is the key
    // SQLite: the INSERT returning the whole row as a read of every column
    // (the row id after them on a table without a key) gives it; empty where
    // that could differ from reading the row again: a trigger on the table,
    // or a column of a type read only by its values.
    QString whole;
};

// The SQLite table has a trigger (in the database or a temporary one).
bool hasTrigger(Database& db, const TableInfo& t)
{
    return db
        .SelectValue(QStringLiteral("SELECT exists(SELECT 1 FROM sqlite_master WHERE type='trigger' AND "
                                    "lower(tbl_name)=lower(?)) OR exists(SELECT 1 FROM sqlite_temp_master WHERE "
                                    "type='trigger' AND lower(tbl_name)=lower(?))"),
                     {t.name, t.name})
        .toBool();
}

const InsertTexts& insertTexts(Database& db, quint64 generation, const TableInfo& t, const std::vector<bool>& filled,
                               const QStringList& keys, bool pg)
{
    // Eight entries per thread, overwritten in turn. A returned reference therefore holds until
    // the eighth later miss, long enough for the one insertion that asked for it.
    thread_local std::array<InsertTexts, 8> kept;
    thread_local size_t next = 0;
    for (const InsertTexts& k : kept)
        if (k.table == &t && k.generation == generation && k.filled == filled)
            return k;
    InsertTexts& k = kept[next];
    next = (next + 1) % kept.size();
    k = InsertTexts{generation, &t, filled, QString(), QString(), QString()};
    QStringList cols, marks;
    for (size_t i = 0; i < filled.size(); ++i)
        if (filled[i]) {
            cols << SqlLiteral::identifier(t.columns[int(i)].name);
            marks << QStringLiteral("?");
        }
    const QString table = SqlLiteral::identifier(t.name);
    // With columns codigo and nome and only nome filled, the text is INSERT INTO t (nome) VALUES
    // (?). With nothing filled an empty column list would not be valid SQL, hence DEFAULT VALUES.
    k.insert = cols.isEmpty()
                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    QStringList ret;
    for (const QString& c : keys)
        if (c == RowIdColumn)
            ret << (pg ? QStringLiteral("ctid::text") : QStringLiteral("rowid"));
        else
            ret << SqlLiteral::identifier(c);
    if (pg) {
        // PostgreSQL gives the key back with the INSERT itself, numbers made by the engine
        // included, so no second statement is needed to find it.
        k.insert += QStringLiteral(" RETURNING ") + ret.join(u',');
    } else {
        // The row id finds the row again, whatever triggers did to it.
        const QString values = k.insert;
        k.insert += QStringLiteral(" RETURNING rowid");
        // The row id leads to the declared key in a second SELECT. On a table without a key it is
        // the key, and this text stays empty.
        if (keys != QStringList{RowIdColumn})
            k.key = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(ret.join(u','), table);
        const bool typed = std::none_of(t.columns.begin(), t.columns.end(),
                                        [](const ColumnInfo& c) { return c.type == FieldType::Unknown; });
        if (typed && !hasTrigger(db, t)) {
            QStringList all;
            for (const ColumnInfo& c : t.columns)
                all << SqlLiteral::identifier(c.name);
            // Keeps the returned row in the same layout as tableSelectHead gives, since postInsert
            // types it by position against columns_.
            if (t.primaryKey.isEmpty())
                all << rowIdSelect(false);
            k.whole = values + QStringLiteral(" RETURNING ") + all.join(u',');
        }
    }
    return k;
}

// Order of two normalised values; NULL first, as the old engine sorted.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool na = isNull(a), nb = isNull(b);
    // Two NULLs are equal; otherwise the NULL goes first, matching the NULLS FIRST that selectSql
    // writes.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    // The left value's type chooses the comparison. Numbers meet as doubles, so an integer 1 and a
    // double 1.0 compare as equal.
    switch (a.metaType().id()) {
    case QMetaType::QString: return a.toString().compare(b.toString());
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // Values with no order between them count as equal, which leaves the decision to the next
        // column of the order.
        const QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        return 0;
    }
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b);
    // Equal types use their own equality; mixed ones, such as integer 1 against double 1.0, go
    // through compareValues.
    if (a.metaType() == b.metaType())
        return a == b;
    return compareValues(a, b) == 0;
}

QString keyText(const QVariantList& values)
{
    QString out;
    for (const QVariant& v : values) {
        // The type's number goes before the text, so the integer 1 and the text "1" make different
        // keys. The closing separator keeps ("a","bc") apart from ("ab","c").
        out += isNull(v) ? QStringLiteral("\x01") : (QString::number(v.metaType().id()) + u':' + v.toString());
        out += QChar(0x1f);
    }
    return out;
}

// Filters of the old engine compare text with a trailing '*' as a prefix:
// nome='JO*' is nome LIKE 'JO%'.
QString rewriteFilter(const QString& filter)
{
    SqlTokens t = SqlLexer::tokenize(filter);
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isOp(u"="))
            continue;
        // Blanks between the operator and its text are skipped; a comparison with anything but a
        // string literal stays as written.
        size_t j = i + 1;
        while (j < t.size() && t[j].isBlank())
            ++j;
        if (j >= t.size() || !t[j].is(SqlTokenKind::String))
            continue;
        const QString value = SqlLexer::unquote(t[j].text);
        // A text ending in \* is no prefix search and is left untouched.
        if (!value.endsWith(u'*') || value.endsWith(QStringLiteral("\\*")))
            continue;
        // The operator brings its own spaces because the filter may have none: nome='JO*' would
        // otherwise run together with the column name.
        t[i].text = QStringLiteral(" LIKE ");
        t[j].text = SqlLiteral::text(value.left(value.size() - 1) + u'%');
    }
    return SqlLexer::join(t);
}

// A keyed open repeats a handful of filters ("apagado<>true and barra=?"),
// each with its values bound: each text is rewritten once.
QString filterToSql(const QString& filter)
{
    thread_local QHash<QString, QString> rewritten;
    if (const auto it = rewritten.constFind(filter); it != rewritten.cend())
        return *it;
    // Emptied whole at 256 texts, so filters with values written into them cannot make the cache
    // grow without end.
    if (rewritten.size() >= 256)
        rewritten.clear();
    return *rewritten.insert(filter, rewriteFilter(filter));
}

// The row's place, for a table without a key.
QString rowIdSelect(bool pg)
{
    // ctid is read as text so that it travels as an ordinary string value; keyCondition casts it
    // back with ?::tid.
    return (pg ? QStringLiteral("ctid::text AS %1") : QStringLiteral("rowid AS %1")).arg(RowIdColumn);
}

// "SELECT <every column> FROM <table>" of a table as the catalogue has it,
// quoted once per table and engine rather than on every open.
QString selectHead(const TableInfo& t, bool pg)
{
    struct Head {
        QStringList columns;
        bool rowId = false;
        QString text;
    };
    thread_local QHash<QString, Head> heads;
    // The engine is part of the key because the same table name may be open on both engines, with
    // different row id texts.
    Head& h = heads[(pg ? QStringLiteral("pg:") : QStringLiteral("lite:")) + t.name];
    const bool rowId = t.primaryKey.isEmpty();
    // A kept text serves only while the column names and the lack of a key are the same, so an
    // altered table gets a new one. The empty text marks an entry just created.
    bool same = h.rowId == rowId && h.columns.size() == t.columns.size() && !h.text.isEmpty();
    for (qsizetype i = 0; same && i < t.columns.size(); ++i)
        same = h.columns[i] == t.columns[i].name;
    if (same)
        return h.text;
    h.columns.clear();
    QStringList cols;
    for (const ColumnInfo& c : t.columns) {
        h.columns << c.name;
        cols << SqlLiteral::identifier(c.name);
    }
    if (rowId)
        cols << rowIdSelect(pg);
    h.rowId = rowId;
    h.text = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), SqlLiteral::identifier(t.name));
    return h.text;
}

// A result column named and typed as given. The fields are left alone
// (not copied from the statement's) where they already are.
void nameField(RowSet& rs, qsizetype i, const QString& name, FieldType type, int size)
{
    // Read through as_const because a plain [] on a shared QVector would copy the list, the very
    // copy this function avoids.
    const FieldDef& had = std::as_const(rs.fields)[i];
    if (had.type != type || had.size != size || had.name != name)
        rs.fields[i] = FieldDef{name, type, size};
}

// The columns whose values a reading converted, with the type they took.
using ConvertedColumns = std::vector<std::pair<qsizetype, FieldType>>;

// The same, with the column's values converted where the engine read them
// as another type (a column read as its type holds them in that form); the
// column is noted in `converted`, when given, if they were.
void typeColumn(RowSet& rs, qsizetype i, const QString& name, FieldType type, int size,
                ConvertedColumns* converted = nullptr)
{
    // Must be worked out before nameField, which overwrites the type it compares with.
    const bool retype = std::as_const(rs.fields)[i].type != type;
    nameField(rs, i, name, type, size);
    if (!retype)
        return;
    // SqlDialect::fromEngine runs over every row, so a column whose type already fits returns
    // before this loop.
    for (Row& r : rs.rows)
        r[i] = SqlDialect::fromEngine(r[i], type);
    if (converted)
        converted->emplace_back(i, type);
}

// The read-along columns of a table's rows (from `first` on) as their given
// types, whatever the driver guessed of an expression.
void typeReadAlong(const QVector<DataSet::ReadAlongColumn>& columns, qsizetype first, RowSet& rs,
                   ConvertedColumns* converted = nullptr)
{
    for (qsizetype i = 0; i < columns.size() && first + i < rs.fields.size(); ++i)
        typeColumn(rs, first + i, columns[i].name, columns[i].type, 0, converted);
}

// A row as read from the engine, each column as its field's type.
Row asStored(Row row, const QVector<FieldDef>& columns)
{
    for (int i = 0; i < columns.size() && i < row.size(); ++i)
        row[i] = SqlDialect::fromEngine(row[i], columns[i].type);
    return row;
}

// A list reading some columns with its rows keeps each row as the select
// gave it: the columns read first, in the table's order, then the row id
// and the read-along values; fewer values than the data set's columns, and
// no copy of 100,000 rows at full width. The place of each column's value
// in such a row is worked out once per reading (DataSet::narrowAt_).

// Whether a row of a data set is narrow (`places`: none when every row is
// whole).
bool isNarrow(const Row& row, const std::vector<qsizetype>* places, qsizetype columns)
{
    // Length alone tells the two kinds apart, and both may sit in one list after single rows were
    // completed. If every column was read first the lengths are equal, and so are the places and
    // column numbers.
    return places && row.size() < columns;
}

// The value at this place of a row; null where the row holds none.
const QVariant& valueAtPlace(const Row& row, qsizetype place)
{
    // A static null gives the function something to return by reference when the row has no such
    // place.
    static const QVariant none;
    return place >= 0 && place < row.size() ? row[place] : none;
}

// The place of a column's value in a narrow row (`places`, by column), -1
// for a column left for later.
qsizetype placeIn(const std::vector<qsizetype>& places, qsizetype column)
{
    // Both a column left for later and an unknown column give -1, which valueAtPlace turns into a
    // null.
    return column >= 0 && column < qsizetype(places.size()) ? places[size_t(column)] : -1;
}

// A column's value in a row of a data set, narrow or whole.
const QVariant& valueIn(const Row& row, qsizetype column, const std::vector<qsizetype>* places, qsizetype columns)
{
    if (isNarrow(row, places, columns))
        return valueAtPlace(row, placeIn(*places, column));
    return valueAtPlace(row, column);
}

// The places of these columns in a narrow row, for a walk over many rows.
std::vector<qsizetype> narrowPlaces(const std::vector<int>& columns, const std::vector<qsizetype>* places)
{
    // Stays empty when there are no narrow rows, so callers may index it only for a row that
    // isNarrow accepts.
    std::vector<qsizetype> out;
    if (places)
        for (int c : columns)
            out.push_back(placeIn(*places, c));
    return out;
}

} // namespace

QString DataSet::FilterAsSql(const QString& filter) { return filterToSql(filter); }

void DataSet::SetReadAlongColumns(QVector<ReadAlongColumn> columns, QString joins)
{
    readAlong_ = std::move(columns);
    readAlongJoins_ = std::move(joins);
    // The select texts and the typed column lists kept from earlier readings contain the old
    // read-along columns, so they all go before the refresh.
    readAlongText_.clear();
    shapes_.clear();
    typedShape_.reset();
    readAsTypes_.clear();
    // Each piece starts with a comma because tableSelectHead inserts the text straight after the
    // last table column.
    for (const ReadAlongColumn& c : readAlong_)
        readAlongText_ += QStringLiteral(",%1 AS %2").arg(c.expression, SqlLiteral::identifier(c.name));
    if (Active())
        Refresh();
}

void DataSet::SetTableColumns(QStringList columns)
{
    tableColumns_ = std::move(columns);
    // readColumns_ and the kept select texts follow from this list and must be worked out again. A
    // data set with a column list is also read only (CanModify) and is never read as a window.
    forgetCatalogue();
    if (Active())
        Refresh();
}

const std::vector<const ColumnInfo*>& DataSet::readColumns() const
{
    // Comes before the test below: on a new catalogue generation tableInfo empties readColumns_,
    // whose pointers lead into the old table description.
    const TableInfo& t = tableInfo();
    if (readColumns_.empty()) {
        // Key columns are read even when the caller did not list them, or keyOf could not identify
        // a row. The result keeps the table's order, not the caller's.
        for (const ColumnInfo& c : t.columns)
            if (tableColumns_.isEmpty() || tableColumns_.contains(c.name, Qt::CaseInsensitive)
                || t.primaryKey.contains(c.name, Qt::CaseInsensitive))
                readColumns_.push_back(&c);
    }
    return readColumns_;
}

const std::vector<FieldType>& DataSet::readAsTypes() const
{
    followCatalogue();
    if (readAsTypes_.empty()) {
        // Counts the table's columns plus the row id of a table without a key; these stay Unknown
        // here and take their types in queryRows. Five columns with a key and two read-along ones
        // give five Unknown entries and then two types.
        const size_t first = readColumns().size() + (tableInfo().primaryKey.isEmpty() ? 1 : 0);
        readAsTypes_.assign(first, FieldType::Unknown);
        for (const ReadAlongColumn& c : readAlong_)
            readAsTypes_.push_back(c.type);
    }
    return readAsTypes_;
}

void DataSet::SetColumnsReadWithRows(QStringList columns)
{
    // Takes effect at the next reading; unlike SetTableColumns, this does not refresh an open data
    // set.
    firstColumns_ = std::move(columns);
    shapes_.clear();
}

bool DataSet::readsLater() const
{
    // readingWhole_ switches this off while readEveryRowWhole runs the same query with every
    // column. Windows and explicit column lists are always read with all their columns.
    return !firstColumns_.isEmpty() && !readingWhole_ && kind_ == Kind::Table && tableColumns_.isEmpty() && !windowed();
}

std::vector<bool> DataSet::columnsReadFirst() const
{
    const std::vector<const ColumnInfo*>& read = readColumns();
    // Beyond the wanted columns come the key, by which a row is read again in full, and the
    // order's columns, which insertPosition compares. The detail fields that tie the rows to the
    // master are read too.
    QStringList wanted = firstColumns_ + keyColumns() + orderFields() + detailFields_;
    std::vector<bool> first(read.size(), false);
    for (size_t i = 0; i < read.size(); ++i)
        first[i] = wanted.contains(read[i]->name, Qt::CaseInsensitive);
    return first;
}

QString DataSet::tableSelectHead(const TableInfo& t, bool pg, const std::vector<bool>* read) const
{
    QString head;
    // The common case, every column of the table, uses the text kept per table; the other branch
    // builds it from the chosen columns.
    if (tableColumns_.isEmpty() && !read) {
        head = selectHead(t, pg);
    } else {
        QStringList cols;
        const std::vector<const ColumnInfo*>& all = readColumns();
        for (size_t i = 0; i < all.size(); ++i)
            if (!read || (*read)[i])
                cols << SqlLiteral::identifier(all[i]->name);
        if (t.primaryKey.isEmpty())
            cols << rowIdSelect(pg);
        head = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), SqlLiteral::identifier(t.name));
    }
    // SELECT a,b FROM t with a read-along x AS y becomes SELECT a,b,x AS y FROM t. The last FROM
    // is the table's own as long as the joins, which may hold a FROM of their own, are added
    // afterwards.
    if (!readAlongText_.isEmpty())
        head.insert(head.lastIndexOf(QStringLiteral(" FROM ")), readAlongText_);
    if (!readAlongJoins_.isEmpty())
        head += u' ' + readAlongJoins_;
    return head;
}

DataSet::DataSet(const QString& componentName, QObject* parent) : QObject(parent), name_(componentName)
{
    if (!componentName.isEmpty())
        setObjectName(componentName);
}

DataSet::~DataSet()
{
    // Only the links to the master go: SetMaster would read an open table
    // again, and an error there would escape the destructor.
    for (const QMetaObject::Connection& link : {masterScroll_, masterReset_, masterRow_})
        disconnect(link);
    // A table whose database is already closed went with it.
    if (kind_ == Kind::Memory && !table_.isEmpty() && tMemoryDatabase) {
        // A failing DROP is swallowed because an exception leaving a destructor would end the
        // program.
        try {
            tMemoryDatabase->Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlLiteral::identifier(table_)));
        } catch (...) {}
    }
}

Database& DataSet::memoryDatabase()
{
    // Each thread has its own database, so an in-memory data set must be used and destroyed in the
    // thread that created its table.
    if (!tMemoryDatabase) {
        // Kept in a local until Open succeeds: after a failure the thread still has no database,
        // and the next call tries again.
        auto db = std::make_unique<Database>(QStringLiteral("memoria"));
        db->Open(DatabaseParams::sqlite(QStringLiteral(":memory:")));
        tMemoryDatabase = std::move(db);
        // Added after the connection, so it runs before the SQL module's
        // routine (the last added runs first).
        const QCoreApplication* app = QCoreApplication::instance();
        // Another thread's database ends with that thread, so only the main thread's needs the
        // closing routine.
        if (!app || app->thread() == QThread::currentThread())
            qAddPostRoutine(closeMainMemoryDatabase);
    }
    return *tMemoryDatabase;
}

void DataSet::Abort() { throw EAbort(); }

// --- configuration ------------------------------------------------------------------

void DataSet::SetDatabase(Database* db)
{
    if (Active())
        Close();
    // The pointer is kept without ownership: neither Close nor the destructor deletes the
    // database.
    db_ = db;
    forgetCatalogue();
}

void DataSet::SetTableName(const QString& table)
{
    if (Active())
        Close();
    table_ = table.trimmed();
    kind_ = Kind::Table;
    forgetCatalogue();
}

void DataSet::SetSQL(const QString& sql)
{
    if (Active())
        Close();
    sql_ = sql;
    params_ = SqlParams(); // a new text has its own parameters
    kind_ = Kind::Query;
}

void DataSet::AddSQL(const QString& line)
{
    // SetSQL throws the parameters away, so a text built line by line must carry them over each
    // added line.
    const SqlParams kept = params_;
    SetSQL(sql_.isEmpty() ? line : sql_ + u'\n' + line);
    params_ = kept;
}

// Only stores the value; an open query shows it after the next Refresh or Open.
void DataSet::SetParam(const QString& name, const QVariant& value) { params_.bind(name, value); }

void DataSet::AddFieldDef(const QString& name, FieldType type, int size)
{
    if (Active())
        Close();
    // Collected only: the columns come into being with the next CreateTable.
    memoryDefs_ << FieldDef{name, type, size};
}

void DataSet::CreateTable()
{
    static QAtomicInteger<quint64> counter;
    Database& mem = memoryDatabase();
    // A second call replaces the earlier table; the drop comes before table_ takes the new name,
    // or the old table would stay in the database.
    if (kind_ == Kind::Memory && !table_.isEmpty()) {
        Close();
        mem.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlLiteral::identifier(table_)));
    }
    kind_ = Kind::Memory;
    // A process-wide atomic counter gives every in-memory table its own name, also when two data
    // sets are built from the same definitions.
    table_ = QStringLiteral("qv_mem_%1").arg(++counter);
    forgetCatalogue();
    QStringList cols;
    for (const FieldDef& d : memoryDefs_)
        cols << SqlLiteral::identifier(d.name) + u' ' + mem.dialect().columnType(d.type, d.size);
    // SQLite makes an INTEGER PRIMARY KEY the row id and numbers it by itself when no value is
    // given. This gives every in-memory row a key, which buildFields hides from view.
    cols << QStringLiteral("%1 INTEGER PRIMARY KEY").arg(QLatin1String(HiddenKeyColumn));
    mem.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(SqlLiteral::identifier(table_), cols.join(u',')));
    Open();
}

Field& DataSet::AddCalcField(const QString& name, FieldType type, std::function<QVariant(DataSet&)> compute)
{
    auto f = std::make_unique<Field>(*this, name, type, 0, FieldKind::Calculated);
    f->calc_ = std::move(compute);
    // Holds until the next buildFields with other columns, which puts the data fields first and
    // numbers all of them again. The returned reference stays good because the Field lives in its
    // own allocation.
    f->index_ = static_cast<int>(fields_.size());
    fieldIndex_.insert(name.toLower(), f->index_);
    fields_.push_back(std::move(f));
    fieldsVersion_ = nextFieldsVersion();
    return *fields_.back();
}

Field& DataSet::AddLookupField(const QString& name, FieldType type, const QString& keyFields, DataSet* lookup,
                               const QString& lookupKeyFields, const QString& resultField)
{
    auto f = std::make_unique<Field>(*this, name, type, 0, FieldKind::Lookup);
    // Key fields of this data set and of the lookup one are paired by position. fieldValue reads
    // the first list here and searches the second with those values.
    f->lookupKeys_ = keyFields;
    f->lookupDataSet_ = lookup;
    f->lookupDataSetKeys_ = lookupKeyFields;
    f->lookupResult_ = resultField;
    f->index_ = static_cast<int>(fields_.size());
    fieldIndex_.insert(name.toLower(), f->index_);
    fields_.push_back(std::move(f));
    fieldsVersion_ = nextFieldsVersion();
    return *fields_.back();
}

void DataSet::SetIndexName(const QString& name)
{
    indexName_ = name.trimmed();
    // orderFields looks at indexFields_ first, so a list left from before would hide this index.
    indexFields_.clear();
    if (Active())
        Refresh();
}

void DataSet::SetIndexFieldNames(const QString& fields)
{
    indexFields_ = fields.trimmed();
    indexName_.clear();
    if (Active())
        Refresh();
}

void DataSet::SetFilter(const QString& filter) { SetFilter(filter, {}); }

void DataSet::SetFilter(const QString& filter, const QVariantList& values)
{
    // The values belong to the ? marks of the filter, in their order. They are stored with the
    // text because each later reading binds them again.
    filter_ = filter;
    filterValues_ = values;
    // A filter that is switched off changes no row, so the database is asked again only when it is
    // in force.
    if (Active() && filtered_)
        Refresh();
}

void DataSet::SetFiltered(bool on)
{
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (Active())
        Refresh();
}

void DataSet::SetMaster(DataSet* master, const QString& masterFields, const QString& detailFields)
{
    if (master_) {
        // The links to the former master must go first, or its scrolling would still trigger
        // readings here.
        disconnect(masterScroll_);
        disconnect(masterReset_);
        disconnect(masterRow_);
    }
    master_ = master;
    masterFields_ = splitFields(masterFields);
    // Without detail names the master's serve for both sides. The two lists are matched by
    // position.
    detailFields_ = detailFields.trimmed().isEmpty() ? masterFields_ : splitFields(detailFields);
    lastMasterValues_.clear();
    if (master_) {
        // Scrolling, rereading and changing the master all end in masterChanged, which compares
        // the linking values and does nothing while they are the same.
        masterScroll_ = connect(master_, &DataSet::scrolled, this, [this] { masterChanged(); });
        masterReset_ = connect(master_, &DataSet::rowsReset, this, [this] { masterChanged(); });
        masterRow_ = connect(master_, &DataSet::rowChanged, this, [this] { masterChanged(); });
    }
    if (Active())
        Refresh();
}

// --- opening --------------------------------------------------------------------------

Database& DataSet::requireDatabase() const
{
    // An in-memory table ignores db_ and always uses the calling thread's own database.
    if (kind_ == Kind::Memory)
        return memoryDatabase();
    if (!db_)
        throw EDatabaseError(QStringLiteral("%1: nenhum banco de dados definido").arg(name_));
    return *db_;
}

void DataSet::forgetCatalogue() const
{
    // Everything dropped here was derived from the table's description; readColumns_ even points
    // into it. A new cached value that depends on the catalogue belongs in this list.
    tableInfo_ = nullptr;
    readColumns_.clear();
    shapes_.clear();
    typedShape_.reset();
    readAsTypes_.clear();
}

void DataSet::followCatalogue() const
{
    // Called before any kept description is used. A different generation means the catalogue was
    // read again, so the pointers and texts kept from it no longer hold.
    const quint64 generation = requireDatabase().catalogue().generation();
    if (generation != catalogueGeneration_) {
        forgetCatalogue();
        catalogueGeneration_ = generation;
    }
}

const TableInfo& DataSet::tableInfo() const
{
    followCatalogue();
    if (tableInfo_)
        return *tableInfo_;
    const TableInfo* t = requireDatabase().catalogue().table(table_);
    if (!t)
        throw EDatabaseError(QStringLiteral("Tabela %1 não encontrada").arg(table_));
    // Only a pointer into the catalogue is kept, which is why followCatalogue must run before each
    // use.
    tableInfo_ = t;
    return *t;
}

QStringList DataSet::orderFields() const
{
    if (kind_ == Kind::Query)
        return {};
    if (!indexFields_.isEmpty()) {
        // A field list wins over an index name: "nome;codigo" gives these two columns in the
        // catalogue's spelling.
        QStringList out;
        for (const QString& f : splitFields(indexFields_))
            out << catalogueName(f);
        return out;
    }
    if (!indexName_.isEmpty()) {
        const TableInfo& t = tableInfo();
        // Indexes are looked up in lower case. A name that is no index but a column of the table
        // orders by that column, and anything else is an error.
        const auto it = t.indexes.constFind(indexName_.toLower());
        if (it != t.indexes.cend())
            return it.value();
        if (const ColumnInfo* c = t.column(indexName_))
            return {c->name};
        throw EDatabaseError(QStringLiteral("Índice %1 não encontrado na tabela %2").arg(indexName_, table_));
    }
    // No order asked for: selectSql then sorts by the key alone.
    return {};
}

QString DataSet::catalogueName(const QString& field) const
{
    // The engine's spelling: PostgreSQL keeps names in lower case.
    if (kind_ == Kind::Query)
        return field;
    const ColumnInfo* c = tableInfo().column(field);
    // An unknown name is passed on unchanged, so callers can use the result without a check.
    return c ? c->name : field;
}

QStringList DataSet::keyColumns() const
{
    // A query's rows have no key, so they can be found again only by their number.
    if (kind_ == Kind::Query)
        return {};
    const TableInfo& t = tableInfo();
    if (!t.primaryKey.isEmpty())
        return t.primaryKey;
    return {RowIdColumn};
}

QString DataSet::whereClause(SqlParams* params) const
{
    QStringList parts;
    if (master_) {
        const QVariantList values = masterValues();
        // A master that is closed or has no rows gives no values; its details must then be empty,
        // not the whole table.
        if (values.isEmpty()) {
            parts << QStringLiteral("1=0");
        } else {
            for (int i = 0; i < detailFields_.size() && i < values.size(); ++i) {
                parts << SqlLiteral::identifier(catalogueName(detailFields_[i])) + QStringLiteral("=?");
                // Values go in as their ? marks are written: master values first, the filter's
                // next, a page's last. Changing the order of the parts means changing this order
                // too.
                params->add(values[i]);
            }
        }
    }
    if (filtered_ && !filter_.trimmed().isEmpty()) {
        // The parentheses keep an OR inside the filter from escaping the master's condition.
        parts << u'(' + filterToSql(filter_) + u')';
        for (const QVariant& v : filterValues_)
            params->add(v);
    }
    return parts.join(QStringLiteral(" AND "));
}

QString DataSet::selectSql(QString* where, SqlParams* params, const Page* page) const
{
    if (kind_ == Kind::Query) {
        const QStringList statements = SplitSqlScript(sql_);
        // Only the last statement gives rows; queryRows has run the earlier ones by the time this
        // text is used.
        const QString last = statements.isEmpty() ? QString() : statements.last();
        *params = params_;
        if (filtered_ && !filter_.trimmed().isEmpty()) {
            // The filter wraps the query from outside, so its ? marks stand after the query's own
            // and its values are added after them.
            for (const QVariant& v : filterValues_)
                params->add(v);
            return QStringLiteral("SELECT * FROM (%1) qv_q WHERE (%2)").arg(last, filterToSql(filter_));
        }
        return last;
    }
    // A whole table's rows under the same filter, order and columns as an
    // earlier open: the text built then, with this open's values.
    const bool filtered = filtered_ && !filter_.trimmed().isEmpty();
    const bool later = !page && readsLater();
    // Pages, details and narrow readings have texts that depend on more than filter and order, so
    // they are built afresh each time.
    const bool shaped = !page && !master_ && !later;
    const auto sameShape = [&](const SelectShape& s) {
        return s.filtered == filtered && (!filtered || s.filter == filter_) && s.indexName == indexName_
               && s.indexFields == indexFields_;
    };
    if (shaped) {
        // Must precede the search: a new catalogue generation empties shapes_, whose texts may
        // name columns that are gone.
        followCatalogue();
        for (const SelectShape& s : shapes_) {
            if (sameShape(s)) {
                // (A table's select takes no other values: the filter's list is shared.)
                if (filtered && params->isEmpty())
                    *params = SqlParams(filterValues_);
                else if (filtered)
                    for (const QVariant& v : filterValues_)
                        params->add(v);
                *where = s.where;
                return s.sql;
            }
        }
    }
    const TableInfo& t = tableInfo();
    const bool pg = requireDatabase().dialect().isPostgres();
    const std::vector<bool> first = later ? columnsReadFirst() : std::vector<bool>();
    QString sql = tableSelectHead(t, pg, later ? &first : nullptr);
    *where = whereClause(params);
    if (page && !page->condition.isEmpty()) {
        *where = where->isEmpty() ? page->condition : *where + QStringLiteral(" AND (") + page->condition + u')';
        // The page's marks stand after those of the master and the filter, so its values are added
        // last.
        for (const QVariant& v : page->params.positional())
            params->add(v);
    }
    if (!where->isEmpty())
        sql += QStringLiteral(" WHERE ") + *where;
    // A backwards page turns every part of the order round, NULLs included. The limit then takes
    // the rows nearest before the starting point, and readPage puts them back in ascending order.
    const bool backwards = page && page->backwards;
    QStringList order;
    for (const QString& f : orderFields())
        order << SqlLiteral::identifier(f)
                     + (backwards ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
    // The key always ends the order, so no two rows tie. Windows depend on this: with ties, a page
    // could repeat or skip rows.
    for (const QString& k : keyColumns())
        order << (k == RowIdColumn ? (pg ? QStringLiteral("ctid") : QStringLiteral("rowid"))
                                   : SqlLiteral::identifier(k))
                     + (backwards ? QStringLiteral(" DESC") : QString());
    sql += QStringLiteral(" ORDER BY ") + order.join(u',');
    if (page && page->limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(page->limit);
    if (shaped) {
        // A few shapes serve a table's callers; an odd one pushes out the oldest.
        constexpr size_t Shapes = 8;
        if (shapes_.size() >= Shapes)
            shapes_.erase(shapes_.begin());
        shapes_.push_back(SelectShape{filtered, filtered ? filter_ : QString(), indexName_, indexFields_, *where, sql});
    }
    return sql;
}

RowSet DataSet::queryRows(const Page* page)
{
    Database& db = requireDatabase();
    if (kind_ == Kind::Query) {
        const QStringList statements = SplitSqlScript(sql_);
        if (statements.isEmpty())
            throw EDatabaseError(QStringLiteral("%1: nenhum comando SQL").arg(name_));
        // A script: everything before the last statement runs first.
        if (statements.size() > 1)
            db.ExecScript(QStringList(statements.mid(0, statements.size() - 1)).join(QStringLiteral(";\n")));
    }
    QString where;
    SqlParams params;
    // Fills where and params together with the text, so they must be passed to Select as one set.
    const QString sql = selectSql(&where, &params, page);
    // The read-along expressions are read straight as their types (a whole
    // table's columns: a narrow reading places them elsewhere).
    const bool namesTypes = kind_ == Kind::Table && !readAlong_.isEmpty() && (page || !readsLater());
    RowSet rs =
        db.Select(sql, params, namesTypes ? std::span<const FieldType>(readAsTypes()) : std::span<const FieldType>());
    if (!page) {
        // Rows that hold only some columns are laid out by widened. A page leaves partialRows_
        // alone, because it does not replace the list by itself.
        if (readsLater())
            return widened(std::move(rs));
        partialRows_ = false;
    }
    if (kind_ != Kind::Query) {
        // The same columns as the last reading (the data layer hands out the
        // list it kept with the prepared statement): typed as they were then.
        if (typedShape_ && !rs.fields.isEmpty() && rs.fields.constData() == typedShape_->read.constData()) {
            // Equal addresses mean the very same list, so names and types need no comparison and
            // only the columns noted as converted are walked again.
            rs.fields = typedShape_->typed;
            for (const auto& [i, type] : typedShape_->converted)
                for (Row& r : rs.rows)
                    r[i] = SqlDialect::fromEngine(r[i], type);
            return rs;
        }
        // This copy shares the list's storage and keeps it alive inside typedShape_, so no other
        // list can take its address. Typing rs.fields below then detaches rs.fields, not this
        // copy.
        const QVector<FieldDef> asRead = rs.fields;
        ConvertedColumns converted;
        // The catalogue's types, not the driver's guess.
        const TableInfo& t = tableInfo();
        const std::vector<const ColumnInfo*>& read = readColumns();
        const qsizetype columns = qsizetype(read.size());
        for (qsizetype i = 0; i < columns && i < rs.fields.size(); ++i) {
            const ColumnInfo& c = *read[size_t(i)];
            typeColumn(rs, i, c.name, c.type, c.size, &converted);
        }
        const qsizetype rowId = columns;
        // The row id has no catalogue entry and is always named and typed as text, on either
        // engine.
        if (t.primaryKey.isEmpty() && rs.fields.size() > rowId)
            nameField(rs, rowId, RowIdColumn, FieldType::String, 0);
        typeReadAlong(readAlong_, rowId + (t.primaryKey.isEmpty() ? 1 : 0), rs, &converted);
        typedShape_ = TypedShape{asRead, rs.fields, std::move(converted)};
    }
    return rs;
}

RowSet DataSet::widened(RowSet&& narrow)
{
    // The read columns typed as the table's; the rows stay as read (see
    // narrowAt_) under the table's columns, the others read with their
    // row the first time one is asked for.
    const TableInfo& t = tableInfo();
    const std::vector<const ColumnInfo*>& all = readColumns();
    readFirst_ = columnsReadFirst();
    const qsizetype readCount = qsizetype(std::count(readFirst_.begin(), readFirst_.end(), true));
    // i counts the table's columns, n those present in the narrow rows. With columns 0 and 3 read
    // first, column 3 is typed at place 1.
    for (qsizetype i = 0, n = 0; i < qsizetype(all.size()); ++i)
        if (readFirst_[size_t(i)]) {
            const ColumnInfo& c = *all[size_t(i)];
            typeColumn(narrow, n++, c.name, c.type, c.size);
        }
    if (t.primaryKey.isEmpty() && narrow.fields.size() > readCount)
        narrow.fields[readCount] = FieldDef{RowIdColumn, FieldType::String, 0};
    typeReadAlong(readAlong_, readCount + (t.primaryKey.isEmpty() ? 1 : 0), narrow);
    RowSet rs;
    // The field list names every column even though the rows lack some, so buildFields gives the
    // same fields as a whole reading would.
    for (const ColumnInfo* c : all)
        rs.fields << FieldDef{c->name, c->type, c->size};
    for (qsizetype i = readCount; i < narrow.fields.size(); ++i)
        rs.fields << narrow.fields[i];
    rs.rows = std::move(narrow.rows);
    if (requireDatabase().dialect().isPostgres()) {
        // libpq held the whole result while these rows were made, so they
        // sit above the memory it has just given back: moved into rows made
        // now they take that memory instead of leaving it a hole under the
        // list (a year's 100,000 notes listed again and again: about 0.7 s
        // of processor a reading instead of 1.7 s).
        // (The rows read go after all are made, not each after its own:
        // the next one would take its place again.)
        std::vector<Row> moved;
        moved.reserve(rs.rows.size());
        for (Row& r : rs.rows) {
            Row m(r.size());
            std::move(r.begin(), r.end(), m.begin());
            moved.push_back(std::move(m));
        }
        rs.rows = std::move(moved);
    }
    // Each column's place in these rows: the stored columns read first, in
    // the table's order, then every other (row id, read-along) as read.
    narrowAt_.assign(size_t(rs.fields.size()), -1);
    qsizetype place = 0;
    for (size_t c = 0; c < narrowAt_.size(); ++c)
        if (c >= readFirst_.size() || readFirst_[c])
            narrowAt_[c] = place++;
    // An empty result has nothing left to complete.
    partialRows_ = !rs.rows.empty();
    return rs;
}

qsizetype DataSet::narrowPlace(qsizetype column) const { return placeIn(narrowAt_, column); }

void DataSet::readRowWhole(Row& row)
{
    // Works on a narrow row because its key columns were read with it. The SELECT goes by key
    // alone, without filter or master, so a row that has since left the view is still completed.
    if (std::optional<Row> whole = rereadIfThere(keyOf(row))) {
        row = std::move(*whole);
        return;
    }
    // Gone from the table: what was read stays, the other columns empty.
    const qsizetype columns = columns_.size();
    if (!isNarrow(row, narrowRows(), columns)) {
        // Even a row that cannot be found again must end at full width, because callers index it
        // by column number afterwards.
        row.resize(columns);
        return;
    }
    Row placed(columns);
    // Each value read moves from its place in the narrow row to its column's own; the rest stay
    // null.
    for (qsizetype c = 0; c < columns; ++c)
        if (const qsizetype from = narrowPlace(c); from >= 0 && from < row.size())
            placed[c] = std::move(row[from]);
    row = std::move(placed);
}

void DataSet::readEveryRowWhole()
{
    if (!partialRows_)
        return;
    // Makes readsLater answer no, so queryRows fetches every column. It is reset on failure too,
    // or later readings would never be narrow again.
    readingWhole_ = true;
    RowSet rs;
    try {
        rs = queryRows();
    } catch (...) {
        readingWhole_ = false;
        throw;
    }
    readingWhole_ = false;
    // The same rows unless another workstation changed the table between:
    // then they show as read now.
    const size_t before = rows_.size();
    // Replaces rows_ in one go; references to rows taken before this call no longer hold.
    loadRows(std::move(rs));
    if (rows_.size() != before) {
        // Another row count means the cursor may point past the end: on row index 9 with 8 rows
        // left it goes to 7. Views are told only in this case.
        cur_ = rows_.empty() ? -1 : std::min(cur_, static_cast<int>(rows_.size()) - 1);
        eof_ = bof_ = rows_.empty();
        notifyReset();
    }
}

void DataSet::buildFields(const QVector<FieldDef>& given)
{
    // Opened again on the same columns: every field stays as it is. (A
    // table read again hands out the list it typed the last time, which the
    // columns share unless a name had to change.)
    const auto same = [](const FieldDef& a, const FieldDef& b) {
        return a.type == b.type && a.size == b.size && a.name == b.name;
    };
    // The cheap comparison of addresses comes first, then name, type and size one by one. An empty
    // list never takes this exit.
    if (!given.isEmpty()
        && ((given.constData() == columns_.constData() && given.size() == columns_.size())
            || std::equal(given.begin(), given.end(), columns_.begin(), columns_.end(), same)))
        return;
    // A name that comes twice (a join's two "codigo") gets "_1", "_2"...
    QVector<FieldDef> defs = given;
    QSet<QString> used;
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const QString& asGiven = std::as_const(defs)[i].name;
        QString name = asGiven;
        // Three columns named codigo become codigo, codigo_1 and codigo_2. The comparison ignores
        // case, as FindField does.
        for (int n = 1; used.contains(NomeEmMinusculas(name)); ++n)
            name = asGiven + QStringLiteral("_%1").arg(n);
        used.insert(NomeEmMinusculas(name));
        if (name != asGiven)
            defs[i].name = name;
    }
    columns_ = defs;
    std::vector<std::unique_ptr<Field>> data, extra;
    std::vector<std::unique_ptr<Field>> old = std::move(fields_);
    fields_.clear();
    for (auto& f : old) {
        // Calculated and lookup fields come from the program, not from the result, so they are set
        // aside and put back after the new data fields.
        if (f->kind_ != FieldKind::Data)
            extra.push_back(std::move(f));
    }
    for (int i = 0; i < defs.size(); ++i) {
        const FieldDef& d = defs[i];
        std::unique_ptr<Field> reuse;
        for (auto& f : old) {
            // A field with the same name and type is kept as an object, so references held by
            // callers and settings made on it survive a reopening. A field already taken is null
            // in the old list.
            if (f && f->kind_ == FieldKind::Data && f->name_.compare(d.name, Qt::CaseInsensitive) == 0
                && f->type_ == d.type) {
                reuse = std::move(f);
                break;
            }
        }
        if (!reuse)
            reuse = std::make_unique<Field>(*this, d.name, d.type, d.size, FieldKind::Data);
        reuse->name_ = d.name;
        reuse->size_ = d.size;
        reuse->column_ = i;
        if (d.name == RowIdColumn || d.name.compare(QLatin1String(HiddenKeyColumn), Qt::CaseInsensitive) == 0)
            reuse->Visible = false;
        data.push_back(std::move(reuse));
    }
    for (auto& f : old) {
        if (f) {
            f->column_ = -1; // an earlier column: reads NULL from now on
            // Kept rather than destroyed, because callers may still hold a reference to it.
            retired_.push_back(std::move(f));
        }
    }
    // Data fields go first, so a data field's index equals its column number.
    for (auto& f : data)
        fields_.push_back(std::move(f));
    for (auto& f : extra)
        fields_.push_back(std::move(f));
    fieldIndex_.clear();
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
        fields_[i]->index_ = i;
        // Inserting replaces an earlier entry, so a calculated or lookup field with a data field's
        // name is the one found by that name.
        fieldIndex_.insert(NomeEmMinusculas(fields_[i]->name_), i);
    }
    fieldsVersion_ = nextFieldsVersion();
}

void DataSet::loadRows(RowSet&& rs)
{
    rows_ = std::move(rs.rows);
    lookupCache_.clear();
    // The handler reads the fields of the row it judges, so buildFields must already have run for
    // these columns.
    if (OnFilterRecord) {
        std::vector<Row> kept;
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            // Points every field read at row i while the handler runs; cur_ has no meaning yet. It
            // is reset before an exception leaves, or later reads would stay on that row.
            readRowOverride_ = i;
            bool keep = true;
            try {
                keep = OnFilterRecord(*this);
            } catch (...) {
                readRowOverride_ = -1;
                throw;
            }
            readRowOverride_ = -1;
            if (keep)
                kept.push_back(std::move(rows_[i]));
        }
        rows_ = std::move(kept);
    }
}

void DataSet::Open()
{
    if (Active())
        return;
    if (kind_ == Kind::None)
        throw EDatabaseError(QStringLiteral("%1: nenhuma tabela ou comando SQL definido").arg(name_));
    fire(BeforeOpen);
    // Noted before reading, so a signal from the master with the same values does not trigger a
    // second reading.
    lastMasterValues_ = masterValues();
    moreBefore_ = moreAfter_ = false;
    if (windowed()) {
        readFirstPage(false);
    } else {
        RowSet rs = queryRows();
        // Fields come before rows: loadRows may call OnFilterRecord, which reads through them.
        buildFields(rs.fields);
        loadRows(std::move(rs));
    }
    // Set only once the rows are in, so a failed reading leaves the data set closed.
    state_ = DataSetState::Browse;
    cur_ = rows_.empty() ? -1 : 0;
    // The cursor starts on the first row and at the beginning at once; the end is reported only
    // when there are no rows.
    bof_ = true;
    eof_ = rows_.empty();
    modified_ = false;
    notifyReset();
    fire(AfterOpen);
    afterMove();
}

void DataSet::Close()
{
    if (!Active())
        return;
    fire(BeforeClose);
    state_ = DataSetState::Browse;
    Cancel();
    state_ = DataSetState::Inactive;
    forgetRows();
    fire(AfterClose);
}

void DataSet::forgetRows()
{
    // Only rows and cursor go. Fields and columns stay, so a later opening on the same columns
    // reuses them.
    rows_.clear();
    partialRows_ = false;
    lookupCache_.clear();
    moreBefore_ = moreAfter_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    notifyReset();
}

void DataSet::Refresh()
{
    requireActive();
    // Pending changes are posted rather than lost, and an error in that stops the refresh before
    // anything is read.
    checkBrowseMode();
    if (windowed()) {
        // The rows around the current one, in the order as it is now.
        int pos = -1;
        // The window is centred again on the current row's order values, so it works even if the
        // row itself has been deleted meanwhile.
        if (cur_ >= 0 && cur_ < static_cast<int>(rows_.size()))
            pos = readAround(orderValues(rows_[cur_]));
        else
            readFirstPage(false);
        cur_ = rows_.empty() ? -1 : std::max(pos, 0);
        bof_ = cur_ <= 0;
        eof_ = rows_.empty();
        notifyReset();
        afterMove();
        return;
    }
    const bool hadRow = cur_ >= 0 && cur_ < static_cast<int>(rows_.size());
    // Taken before the rows are replaced. A query has no key, and its cursor goes back by record
    // number.
    const QVariantList key = hadRow && kind_ != Kind::Query ? keyOf(rows_[cur_]) : QVariantList();
    const int oldRecNo = RecNo();
    lastMasterValues_ = masterValues();
    RowSet rs = queryRows();
    buildFields(rs.fields);
    loadRows(std::move(rs));
    int pos = -1;
    if (!key.isEmpty()) {
        const QStringList keys = keyColumns();
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (keyOf(rows_[i]) == key) {
                pos = i;
                break;
            }
        }
    }
    // Row gone: the cursor takes the same number, held within the list. From record 5 of 5 with
    // four rows left, it is clamped to index 3, the new last row.
    if (pos < 0 && !rows_.empty())
        pos = std::clamp(oldRecNo - 1, 0, static_cast<int>(rows_.size()) - 1);
    cur_ = rows_.empty() ? -1 : pos;
    bof_ = cur_ <= 0;
    eof_ = rows_.empty();
    notifyReset();
    afterMove();
}

void DataSet::Emptied()
{
    if (!Active()) {
        Open();
        return;
    }
    // Only a plain table is taken as empty without a query; other kinds and windows are read
    // again.
    if (kind_ != Kind::Table || windowed()) {
        Cancel();
        Refresh();
        return;
    }
    Cancel();
    lastMasterValues_ = masterValues();
    // Drops the rows without asking the database, which is right only when the caller has just
    // emptied the table. The data set stays open with its fields.
    forgetRows();
    afterMove();
}

int DataSet::ExecSQL()
{
    Database& db = requireDatabase();
    const QStringList statements = SplitSqlScript(sql_);
    rowsAffected_ = 0;
    // A single statement takes the parameters and reports its row count. A script goes to
    // ExecScript, and the count stays 0.
    if (statements.size() == 1) {
        if (OnQueryProgress)
            OnQueryProgress(0);
        rowsAffected_ = db.Exec(statements.front(), params_);
        if (OnQueryProgress)
            OnQueryProgress(100);
    } else {
        // Marks spread over several statements cannot be matched to one list of values, so this is
        // refused before anything runs.
        if (!params_.isEmpty())
            throw EDatabaseError(QStringLiteral("%1: parâmetros num script de vários comandos").arg(name_));
        db.ExecScript(sql_, OnQueryProgress);
    }
    return rowsAffected_;
}

void DataSet::masterChanged()
{
    if (!Active() || !master_)
        return;
    const QVariantList values = masterValues();
    // Most scrolling in a master changes nothing here when several of its rows share the linking
    // values; the list and its cursor then stay as they are.
    if (values == lastMasterValues_)
        return;
    // An edit under way in the details is dropped, not posted: it belonged to the former master
    // row.
    Cancel();
    lastMasterValues_ = values;
    // The columns are the same as at opening, so the fields are not built again.
    RowSet rs = queryRows();
    loadRows(std::move(rs));
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notifyReset();
    afterMove();
}

QVariantList DataSet::masterValues() const
{
    // An empty list means there is no master row to follow, which whereClause turns into a
    // condition that is never true.
    if (!master_ || !master_->Active() || master_->IsEmpty())
        return {};
    QVariantList values;
    for (const QString& f : masterFields_)
        values << master_->FieldByName(f).Value();
    return values;
}

// --- a window on a large table -------------------------------------------------------

bool DataSet::windowed() const
{
    // (A window finds its place by the order's columns, which a data set
    // reading some columns only may not have.)
    return rowLimit_ > 0 && kind_ == Kind::Table && !master_ && !OnFilterRecord && tableColumns_.isEmpty()
           && !tableInfo().primaryKey.isEmpty();
}

// The full sort order that selectSql writes. Cursor conditions and orderValues must use the same
// list, in the same order.
QStringList DataSet::orderColumns() const { return orderFields() + keyColumns(); }

QVariantList DataSet::orderValues(const Row& row) const
{
    QVariantList out;
    for (const QString& c : orderColumns()) {
        out << valueIn(row, columnOf(c), narrowRows(), columns_.size());
    }
    return out;
}

QString DataSet::keysetCondition(const QVariantList& values, bool after, bool including, SqlParams* params) const
{
    // In the order NULL comes first, and the key makes every row's place
    // its own: a row is after another when their first differing column
    // says so.
    const QStringList cols = orderColumns();
    // Writes a condition and adds its value in one go, so it must be called exactly where its text
    // is used, left to right.
    const auto equal = [&](int j) {
        const QString c = SqlLiteral::identifier(cols[j]);
        if (isNull(values.value(j)))
            return c + QStringLiteral(" IS NULL");
        params->add(values.value(j));
        return c + QStringLiteral("=?");
    };
    QStringList terms;
    // For the order nome, codigo and the values Ana, 7, "after" gives (nome>'Ana') OR (nome='Ana'
    // AND codigo>7). The values are bound as Ana, Ana, 7.
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant& v = values.value(i);
        if (!after && isNull(v))
            continue; // nothing comes before a NULL
        QStringList all;
        for (int j = 0; j < i; ++j)
            all << equal(j);
        const QString c = SqlLiteral::identifier(cols[i]);
        // SQL's > is never true against NULL, so "after a NULL" is written as having a value at
        // all.
        if (after && isNull(v)) {
            all << c + QStringLiteral(" IS NOT NULL");
        } else {
            all << (after ? c + QStringLiteral(">?") : QStringLiteral("(%1 IS NULL OR %1<?)").arg(c));
            params->add(v);
        }
        terms << u'(' + all.join(QStringLiteral(" AND ")) + u')';
    }
    // Adds the row itself: with the values Ana, 7 this is OR (nome='Ana' AND codigo=7).
    if (including) {
        QStringList all;
        for (int j = 0; j < cols.size(); ++j)
            all << equal(j);
        terms << u'(' + all.join(QStringLiteral(" AND ")) + u')';
    }
    // Without terms nothing can lie on that side, for instance before a row whose order columns
    // are all NULL.
    return terms.isEmpty() ? QStringLiteral("1=0") : terms.join(QStringLiteral(" OR "));
}

std::vector<Row> DataSet::readPage(const Page& page, bool* full)
{
    RowSet rs = queryRows(&page);
    // A window is opened through this method, so the fields are built here and not in Open.
    buildFields(rs.fields);
    *full = static_cast<int>(rs.rows.size()) >= page.limit;
    // A backwards page arrives nearest row first; the list is kept in ascending order.
    if (page.backwards)
        std::reverse(rs.rows.begin(), rs.rows.end());
    // A page filled to its limit is reported as full, even when it happens to end the table; the
    // next fetch then simply finds nothing.
    return std::move(rs.rows);
}

void DataSet::readFirstPage(bool backwards)
{
    Page page;
    page.backwards = backwards;
    page.limit = rowLimit_;
    bool full = false;
    rows_ = readPage(page, &full);
    lookupCache_.clear();
    // Only the side away from the starting end can hold more rows: after the first page, or before
    // the last one.
    moreBefore_ = backwards && full;
    moreAfter_ = !backwards && full;
}

int DataSet::readAround(const QVariantList& values)
{
    // At least one row is asked for on each side, even with a limit of 1.
    const int half = std::max(1, rowLimit_ / 2);
    Page before;
    before.condition = keysetCondition(values, false, false, &before.params);
    before.backwards = true;
    before.limit = half;
    bool fullBefore = false;
    std::vector<Row> rows = readPage(before, &fullBefore);
    Page from;
    from.condition = keysetCondition(values, true, true, &from.params);
    // What the first half did not use goes to the second. With a limit of 100, 50 rows before
    // leave 50, but only 10 before leave 90.
    from.limit = std::max(rowLimit_ - static_cast<int>(rows.size()), half);
    bool fullAfter = false;
    std::vector<Row> after = readPage(from, &fullAfter);
    // The wanted row is the first of the second part, so its index is the number of rows before
    // it. If nothing follows, the last row before is taken, which gives -1 when both parts are
    // empty.
    const int pos = static_cast<int>(rows.size()) - (after.empty() ? 1 : 0);
    for (Row& r : after)
        rows.push_back(std::move(r));
    rows_ = std::move(rows);
    lookupCache_.clear();
    moreBefore_ = fullBefore;
    moreAfter_ = fullAfter;
    // cur_ still refers to the old list here; the caller sets it from this result before telling
    // the views.
    return pos;
}

bool DataSet::locateInTable(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    QStringList conditions;
    SqlParams params;
    for (int i = 0; i < fields.size(); ++i) {
        const Field& f = FieldByName(fields[i]);
        if (f.kind_ != FieldKind::Data || !tableInfo().column(f.name_)) {
            // A field the database does not hold: among the rows read.
            const int r = rowMatching(fields, values, options);
            if (r >= 0) {
                bof_ = eof_ = false;
                setCurrent(r);
            }
            return r >= 0;
        }
        QVariant v;
        try {
            // The value is converted as the field would store it, so the database compares like
            // with like.
            v = f.converted(values.value(i));
        } catch (const EDatabaseError&) {
            return false; // "abc" can be no integer of the table
        }
        const QString c = SqlLiteral::identifier(catalogueName(f.name_));
        if (isNull(v)) {
            conditions << c + QStringLiteral(" IS NULL");
        } else if (IsTextType(f.type_) && (options.partialKey || options.caseInsensitive)) {
            const QString text = options.caseInsensitive ? v.toString().toUpper() : v.toString();
            // The prefix is compared by substr instead of LIKE, so % and _ in the wanted text are
            // ordinary characters. Searching "jo" without regard to case gives
            // upper(substr(nome,1,2))='JO'.
            const QString column = options.partialKey ? QStringLiteral("substr(%1,1,%2)").arg(c).arg(text.size()) : c;
            conditions << (options.caseInsensitive ? QStringLiteral("upper(%1)=?").arg(column)
                                                   : column + QStringLiteral("=?"));
            params.add(text);
        } else {
            conditions << c + QStringLiteral("=?");
            params.add(v);
        }
    }
    Page first;
    first.condition = conditions.join(QStringLiteral(" AND "));
    first.params = params;
    // One row is enough: the SELECT has the data set's own filter and order, so it is the first
    // match in the list's order.
    first.limit = 1;
    const RowSet rs = queryRows(&first);
    if (rs.rows.empty())
        return false;
    const QVariantList key = keyOf(rs.rows.front());
    int pos = -1;
    // The row may already be in the window, which then stays put; only otherwise is a new window
    // read around it.
    for (int r = 0; r < static_cast<int>(rows_.size()) && pos < 0; ++r)
        if (keyOf(rows_[r]) == key)
            pos = r;
    if (pos < 0) {
        pos = readAround(orderValues(rs.rows.front()));
        // Set before the reset is announced, because views read the cursor when they are told.
        cur_ = pos;
        notifyReset();
    }
    if (pos < 0)
        return false;
    bof_ = eof_ = false;
    setCurrent(pos);
    return true;
}

int DataSet::FetchMore()
{
    if (!Active() || !moreAfter_ || rows_.empty() || !windowed())
        return 0;
    // Comes before the order values are taken, because posting an edit may move or remove rows.
    checkBrowseMode();
    Page page;
    // Continues strictly after the last row held, by its values and not by a row count, so rows
    // added or deleted elsewhere do not shift the page.
    page.condition = keysetCondition(orderValues(rows_.back()), true, false, &page.params);
    page.limit = rowLimit_;
    // readPage also updates moreAfter_, which turns false with the first page that is not full.
    std::vector<Row> rows = readPage(page, &moreAfter_);
    const int first = static_cast<int>(rows_.size());
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return 0;
    // Views must hear of the new range before rows_ changes and again once it has. With the
    // controls disabled, one reset stands in for both.
    if (controlsDisabled_ == 0)
        emit rowsAboutToBeAdded(first, first + n - 1);
    for (Row& r : rows)
        rows_.push_back(std::move(r));
    lookupCache_.clear();
    if (controlsDisabled_ == 0)
        emit rowsAdded();
    else
        pendingReset_ = true;
    return n;
}

int DataSet::FetchBefore()
{
    if (!Active() || !moreBefore_ || rows_.empty() || !windowed())
        return 0;
    checkBrowseMode();
    Page page;
    page.condition = keysetCondition(orderValues(rows_.front()), false, false, &page.params);
    page.backwards = true;
    page.limit = rowLimit_;
    std::vector<Row> rows = readPage(page, &moreBefore_);
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return 0;
    if (controlsDisabled_ == 0)
        emit rowsAboutToBeAdded(0, n - 1);
    rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // The rows in front push the current one down: with 100 rows added, index 0 becomes 100 and
    // still means the same record.
    if (cur_ >= 0)
        cur_ += n;
    bof_ = false;
    lookupCache_.clear();
    if (controlsDisabled_ == 0)
        emit rowsAdded();
    else
        pendingReset_ = true;
    return n;
}

// --- reading --------------------------------------------------------------------------

void DataSet::requireActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: operação num conjunto de dados fechado").arg(name_));
}

const Row* DataSet::readRow() const
{
    if (readRowOverride_ >= 0) {
        // The row being edited shows its unsaved values, also when read by number for a grid.
        if (readRowOverride_ == cur_ && state_ == DataSetState::Edit)
            return &buffer_;
        // A number past the end gives no row, which reads as NULL.
        return readRowOverride_ < static_cast<int>(rows_.size()) ? &rows_[readRowOverride_] : nullptr;
    }
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return &buffer_;
    if (cur_ < 0 || cur_ >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[cur_];
}

quint64 DataSet::nextFieldsVersion()
{
    // One counter for all data sets and threads, so a version number is never given out twice.
    static std::atomic<quint64> last{0};
    return ++last;
}

const Row* DataSet::CurrentValues() const
{
    if (!Active())
        return nullptr;
    const Row* r = readRow();
    // A narrow row gives null here because its values do not stand at their column numbers; such a
    // row has to be read through its fields.
    return r && !isNarrow(*r, narrowRows(), columns_.size()) ? r : nullptr;
}

QVariant DataSet::fieldValue(const Field& f)
{
    // OnFilterRecord reads the rows being loaded, before Open is done.
    if (readRowOverride_ < 0)
        requireActive();
    switch (f.kind_) {
    case FieldKind::Data: {
        const Row* r = readRow();
        // A retired field has column -1 and reads as NULL.
        if (!r || f.column_ < 0)
            return QVariant();
        if (isNarrow(*r, narrowRows(), columns_.size())) {
            if (const qsizetype place = narrowPlace(f.column_); place >= 0)
                return place < r->size() ? (*r)[place] : QVariant();
            // The row is found by its address, which works because only rows of the list are
            // narrow: the edit buffer is always at full width. It is completed in place, so one
            // query serves all its later columns.
            Row& held = rows_[size_t(r - rows_.data())];
            readRowWhole(held);
            r = &held;
        }
        return f.column_ < r->size() ? (*r)[f.column_] : QVariant();
    }
    // The result is converted to the declared type, whatever type the function returned.
    case FieldKind::Calculated: return f.calc_ ? SqlDialect::fromEngine(f.calc_(*this), f.type_) : QVariant();
    case FieldKind::Lookup: {
        if (!f.lookupDataSet_ || !f.lookupDataSet_->Active() || !readRow())
            return QVariant();
        // The key values come from this data set's row, possibly from other calculated fields; the
        // search leaves the lookup data set's cursor where it is.
        QVariantList keys;
        for (const QString& k : splitFields(f.lookupKeys_))
            keys << FieldByName(k).Value();
        return f.lookupDataSet_->Lookup(f.lookupDataSetKeys_, keys, f.lookupResult_);
    }
    }
    return QVariant();
}

Field* DataSet::FindField(const QString& name)
{
    // The keys are in lower case, so a name found as given needs no copy.
    auto it = fieldIndex_.constFind(name);
    if (it == fieldIndex_.cend())
        it = fieldIndex_.constFind(NomeEmMinusculas(name));
    return it == fieldIndex_.cend() ? nullptr : fields_[it.value()].get();
}

Field& DataSet::FieldByName(const QString& name)
{
    if (Field* f = FindField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (const auto& f : fields_)
        out << f->name_;
    return out;
}

QVariant DataSet::ValueAt(int row, int fieldIndex)
{
    const int saved = readRowOverride_;
    // Directs the read to that row without moving the cursor or firing events. The former value is
    // put back, not just -1, because a calculated field may call this from inside another row's
    // read. A negative row reads the current one.
    readRowOverride_ = row;
    try {
        QVariant v = fieldValue(*fields_.at(fieldIndex));
        readRowOverride_ = saved;
        return v;
    } catch (...) {
        readRowOverride_ = saved;
        throw;
    }
}

QString DataSet::DisplayTextAt(int row, int fieldIndex)
{
    const int saved = readRowOverride_;
    readRowOverride_ = row;
    try {
        QString s = fields_.at(fieldIndex)->DisplayText();
        readRowOverride_ = saved;
        return s;
    } catch (...) {
        readRowOverride_ = saved;
        throw;
    }
}

int DataSet::columnOf(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Callers pass -1 on to valueAtPlace, which answers with a null.
    return -1;
}

QVariantList DataSet::keyOf(const Row& row) const
{
    QVariantList out;
    // The values follow keyColumns in order and may come from a narrow row. For a query the list
    // is empty, which callers take to mean "no key".
    for (const QString& k : keyColumns()) {
        out << valueIn(row, columnOf(k), narrowRows(), columns_.size());
    }
    return out;
}

// --- navigation -----------------------------------------------------------------------

int DataSet::RecNo() const
{
    // Counted from 1; 0 means there is no current row.
    if (readRowOverride_ >= 0)
        return readRowOverride_ + 1;
    if (state_ == DataSetState::Insert)
        return insertAt_ + 1;
    return cur_ + 1;
}

void DataSet::afterMove()
{
    if (controlsDisabled_ == 0)
        emit scrolled(cur_);
    else
        pendingReset_ = true;
    // Program handlers run even while the controls are disabled; only the signal to the views is
    // held back.
    fire(AfterScroll);
}

void DataSet::setCurrent(int index, bool fireEvents)
{
    if (fireEvents)
        fire(BeforeScroll);
    // bof_ and eof_ are left to the callers, which know why the cursor moved.
    cur_ = index;
    if (fireEvents)
        afterMove();
}

void DataSet::checkBrowseMode()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        // Moving away saves changed values and drops an untouched edit or insertion. If Post
        // throws, the move does not happen.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void DataSet::First()
{
    requireActive();
    checkBrowseMode();
    // The window may start in the middle of the table, so the first page is read anew; index 0 of
    // the rows held would not be the first record.
    if (moreBefore_ && windowed()) {
        readFirstPage(false);
        cur_ = rows_.empty() ? -1 : 0;
        notifyReset();
    }
    bof_ = true;
    eof_ = rows_.empty();
    if (!rows_.empty())
        setCurrent(0);
}

void DataSet::Last()
{
    requireActive();
    checkBrowseMode();
    if (moreAfter_ && windowed()) {
        readFirstPage(true);
        // Set before the reset so that views do not read a cursor from the former window.
        cur_ = static_cast<int>(rows_.size()) - 1;
        notifyReset();
    }
    eof_ = true;
    bof_ = rows_.empty();
    if (!rows_.empty())
        setCurrent(static_cast<int>(rows_.size()) - 1);
}

void DataSet::Next()
{
    requireActive();
    checkBrowseMode();
    if (cur_ + 1 >= static_cast<int>(rows_.size())) {
        // The cursor stays on the last row and no scroll event fires; only the flag changes, which
        // is what ends a loop over the rows.
        eof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    setCurrent(cur_ + 1);
}

void DataSet::Prior()
{
    requireActive();
    checkBrowseMode();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    setCurrent(cur_ - 1);
}

void DataSet::MoveBy(int distance)
{
    // Next and Prior are used step by step, so each row passed fires its scroll events; the walk
    // stops early at either end.
    for (; distance > 0 && !eof_; --distance)
        Next();
    for (; distance < 0 && !bof_; ++distance)
        Prior();
}

void DataSet::SetRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    if (rows_.empty())
        return;
    bof_ = eof_ = false;
    // Record numbers start at 1 and are held within the list: 0 goes to the first row, a too large
    // one to the last.
    setCurrent(std::clamp(recNo - 1, 0, static_cast<int>(rows_.size()) - 1));
}

int DataSet::rowMatching(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    std::vector<Field*> fs;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        Field& f = FieldByName(fields[i]);
        // A search over a column not yet read would otherwise complete the rows one query at a
        // time. This replaces rows_, so it must happen before any row is looked at.
        if (partialRows_ && f.kind_ == FieldKind::Data && readLater(f.column_))
            readEveryRowWhole();
        fs.push_back(&f);
        const QVariant v = values.value(i);
        QVariant w;
        try {
            w = f.converted(v);
        } catch (const EDatabaseError&) {
            return -1; // "abc" can be no integer of the table
        }
        wanted << w;
    }
    const bool plain = !options.caseInsensitive && !options.partialKey;
    if (plain) {
        // One index per list of fields, whatever the case of their names. It holds row numbers, so
        // every change to rows_ must clear lookupCache_.
        const QString cacheKey = fields.join(u';').toLower();
        auto& cache = lookupCache_[cacheKey];
        if (cache.isEmpty() && !rows_.empty()) {
            // Filled from the last row up, so that the first of several equal rows is the one left
            // in the index.
            for (int r = static_cast<int>(rows_.size()) - 1; r >= 0; --r) {
                QVariantList vals;
                for (Field* f : fs)
                    vals << ValueAt(r, f->index_);
                cache.insert(keyText(vals), r);
            }
        }
        // Values of another type than the field's (1 for 1.0) go the slow way.
        const auto it = cache.constFind(keyText(wanted));
        if (it != cache.cend())
            return it.value();
    }
    // Stored columns are read in place (the data set is browsing: no row
    // being edited), the wanted texts converted once: a search walks every row.
    const bool emLugar = state_ == DataSetState::Browse && std::all_of(fs.begin(), fs.end(), [](const Field* f) {
                             return f->kind_ == FieldKind::Data && f->column_ >= 0;
                         });
    QStringList textos;
    for (const QVariant& w : wanted)
        textos << (isNull(w) ? QString() : w.toString());
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Owns the value ValueAt returns, because the loop below works with references.
    QVariant lido;
    const std::vector<qsizetype>* estreitas = narrowRows();
    std::vector<int> colunas;
    for (const Field* f : fs)
        colunas.push_back(f->column_);
    const std::vector<qsizetype> lugares = narrowPlaces(colunas, estreitas);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        bool match = true;
        const Row& linha = rows_[size_t(r)];
        const bool estreita = isNarrow(linha, estreitas, columns_.size());
        for (size_t i = 0; i < fs.size() && match; ++i) {
            // A list may mix narrow and completed rows, so the place is chosen row by row.
            const qsizetype lugar = estreita ? lugares[i] : colunas[i];
            const QVariant& have = emLugar ? valueAtPlace(linha, lugar) : (lido = ValueAt(r, fs[i]->index_));
            const QVariant& want = wanted[static_cast<int>(i)];
            // Prefix and case options apply to text fields only; numbers, dates and NULLs must
            // match in full.
            if (IsTextType(fs[i]->type_) && !isNull(want) && !isNull(have)) {
                const QString& w = textos[static_cast<int>(i)];
                if (have.metaType().id() == QMetaType::QString) {
                    // The text is read inside the variant without a copy, which counts when every
                    // row is walked.
                    const QString& h = *static_cast<const QString*>(have.constData());
                    match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
                } else {
                    const QString h = have.toString();
                    match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
                }
            } else {
                match = sameValue(have, want);
            }
        }
        if (match)
            return r;
    }
    return -1;
}

bool DataSet::Locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    // The wanted row may lie outside those held, so the database is asked instead of the list.
    if (partial())
        return locateInTable(splitFields(keyFields), values, options);
    const int r = rowMatching(splitFields(keyFields), values, options);
    if (r < 0)
        return false;
    // A failed search leaves the cursor and both flags alone; a match is at neither end, even on
    // the first or last row.
    bof_ = eof_ = false;
    setCurrent(r);
    return true;
}

bool DataSet::LocateStart(const QStringList& fields, const QString& text)
{
    requireActive();
    checkBrowseMode();
    const LocateOptions options{true, true};
    // One walk where every field is a text column held in the rows read;
    // otherwise (a window of the table, a column read later...) each field's
    // Locate in turn.
    std::vector<int> columns;
    QStringList wanted;
    bool oneWalk = !partial() && state_ == DataSetState::Browse && !text.isEmpty();
    // One field that does not qualify sends the whole search the slow way, so the result is the
    // same in both.
    for (const QString& name : fields) {
        const Field* f = oneWalk ? FindField(name) : nullptr;
        oneWalk = f && f->kind_ == FieldKind::Data && f->column_ >= 0 && IsTextType(f->type_)
                  && !(partialRows_ && readLater(f->column_));
        if (!oneWalk)
            break;
        const QVariant w = f->converted(text); // a text field keeps its declared length
        columns.push_back(f->column_);
        wanted << w.toString();
    }
    if (!oneWalk) {
        for (const QString& name : fields)
            if (Locate(name, QVariantList{text}, options))
                return true;
        return false;
    }
    // Most texts differ from the wanted one at their first character: where
    // both are ASCII that is told in lower case (which is what case folding
    // makes of an ASCII character), without the full comparison.
    const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    // 0 stands for "no quick test", used when the wanted text does not start with an ASCII
    // character.
    std::vector<char16_t> inicio(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i)
        if (const QString& w = wanted[qsizetype(i)]; !w.isEmpty() && w.front().unicode() < 128)
            inicio[i] = minuscula(w.front().unicode());
    // The first match of each field; a field after one already matched no
    // longer counts.
    std::vector<int> first(columns.size(), -1);
    // Fields are ranked by their place in the list, not by row. If the second field matches at row
    // 2 and the first at row 50, the walk goes on after row 2 and ends at row 50, as separate
    // Locate calls would.
    size_t found = columns.size();
    const std::vector<qsizetype>* estreitas = narrowRows();
    const std::vector<qsizetype> lugares = narrowPlaces(columns, estreitas);
    // Once the first field has matched nothing can beat it, and the walk stops.
    for (int r = 0; r < static_cast<int>(rows_.size()) && found > 0; ++r) {
        const Row& linha = rows_[size_t(r)];
        const bool estreita = isNarrow(linha, estreitas, columns_.size());
        for (size_t i = 0; i < found; ++i) {
            const qsizetype coluna = estreita ? lugares[i] : columns[i];
            // A narrow row may lack the place; it cannot match in that column.
            if (coluna < 0 || coluna >= linha.size())
                continue;
            const QVariant& have = linha[coluna];
            bool match;
            if (have.metaType().id() == QMetaType::QString) {
                const QString& texto = *static_cast<const QString*>(have.constData());
                if (inicio[i] && !texto.isEmpty() && texto.front().unicode() < 128
                    && minuscula(texto.front().unicode()) != inicio[i])
                    continue;
                match = texto.startsWith(wanted[qsizetype(i)], Qt::CaseInsensitive);
            } else if (isNull(have))
                continue;
            else
                match = have.toString().startsWith(wanted[qsizetype(i)], Qt::CaseInsensitive);
            if (match) {
                first[i] = r;
                found = i;
                break;
            }
        }
    }
    if (found == columns.size())
        return false;
    bof_ = eof_ = false;
    setCurrent(first[found]);
    return true;
}

QVariant DataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    if (!Active())
        return QVariant();
    // Searches with exact comparison and never moves the cursor, so it may be called while another
    // data set shows its rows.
    const int r = rowMatching(splitFields(keyFields), values, {});
    if (r < 0)
        return QVariant();
    return ValueAt(r, FieldByName(resultField).index_);
}

bool DataSet::FindKey(const QVariantList& values)
{
    requireActive();
    QStringList fields = orderFields();
    if (fields.isEmpty())
        fields = keyColumns();
    if (values.size() > fields.size())
        throw EDatabaseError(QStringLiteral("%1: mais valores que campos no índice").arg(name_));
    // Fewer values than fields search by the leading ones: on the order nome, codigo a single
    // value is compared with nome only.
    return Locate(fields.mid(0, values.size()).join(u';'), values);
}

DataSet::Bookmark DataSet::GetBookmark() const
{
    Bookmark b;
    // The number serves queries, which have no key; for tables the key is what counts, since rows
    // may change places.
    b.recNo = cur_ + 1;
    if (cur_ >= 0 && cur_ < static_cast<int>(rows_.size()) && kind_ != Kind::Query)
        b.key = keyOf(rows_[cur_]);
    return b;
}

bool DataSet::GotoBookmark(const Bookmark& b)
{
    requireActive();
    checkBrowseMode();
    // Looks among the rows held and reads nothing, so a record outside the present window is not
    // found.
    if (!b.key.isEmpty()) {
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (keyOf(rows_[i]) == b.key) {
                bof_ = eof_ = false;
                setCurrent(i);
                return true;
            }
        }
        return false;
    }
    if (b.recNo < 1 || b.recNo > static_cast<int>(rows_.size()))
        return false;
    SetRecNo(b.recNo);
    return true;
}

// Calls nest: signals start again only when EnableControls has been called as many times.
void DataSet::DisableControls() { ++controlsDisabled_; }

void DataSet::EnableControls()
{
    // However many signals were held back, views get one reset and one scroll. A call without a
    // matching DisableControls does nothing.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingReset_) {
        pendingReset_ = false;
        emit rowsReset();
        emit scrolled(cur_);
    }
}

void DataSet::notifyReset()
{
    if (controlsDisabled_ > 0) {
        pendingReset_ = true;
        return;
    }
    emit rowsReset();
}

// --- editing -------------------------------------------------------------------------

bool DataSet::CanModify() const { return (kind_ == Kind::Table && tableColumns_.isEmpty()) || kind_ == Kind::Memory; }

void DataSet::requireEditing(const Field& f) const
{
    requireActive();
    if (f.kind_ != FieldKind::Data)
        throw EDatabaseError(QStringLiteral("%1: o campo '%2' não pode ser alterado").arg(name_, f.name_));
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados não está em edição ou inclusão").arg(name_));
}

void DataSet::setFieldValue(Field& f, const QVariant& value)
{
    requireEditing(f);
    // A value given to a field whose column is no longer in the result is ignored without an
    // error.
    if (f.column_ < 0 || f.column_ >= buffer_.size())
        return;
    buffer_[f.column_] = value;
    modified_ = true;
    // Searches read the edited row through buffer_, so the index built from the old value is no
    // longer right.
    lookupCache_.clear();
}

void DataSet::Append()
{
    requireActive();
    checkBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("%1: conjunto de dados somente leitura").arg(name_));
    fire(BeforeInsert);
    fire(BeforeScroll);
    // One null for every column, the row id and read-along ones included, so fields can write by
    // column number.
    buffer_ = Row(columns_.size());
    insertAt_ = static_cast<int>(rows_.size());
    state_ = DataSetState::Insert;
    modified_ = false;
    if (master_) {
        const QVariantList values = masterValues();
        // The new row belongs to the master's current one. Written straight to the buffer, these
        // values do not set modified_, so leaving the row untouched still cancels the insertion.
        for (int i = 0; i < detailFields_.size() && i < values.size(); ++i)
            if (Field* f = FindField(detailFields_[i]))
                buffer_[f->column_] = f->converted(values[i]);
    }
    fire(OnNewRecord);
    fire(AfterInsert);
    fire(AfterScroll);
}

void DataSet::Insert()
{
    Append();
    // Only the reported record number and the cursor after a row that falls outside the view
    // depend on this; a posted row goes where the order puts it.
    insertAt_ = std::max(cur_, 0);
}

void DataSet::Edit()
{
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("%1: conjunto de dados somente leitura").arg(name_));
    if (rows_.empty()) {
        // Editing an empty data set starts a new row instead.
        Append();
        return;
    }
    fire(BeforeEdit);
    // The buffer is written by column number and compared with the old row in postEdit, so both
    // must be at full width.
    if (isNarrow(rows_[cur_], narrowRows(), columns_.size()))
        readRowWhole(rows_[cur_]);
    buffer_ = rows_[cur_];
    state_ = DataSetState::Edit;
    modified_ = false;
    fire(AfterEdit);
}

void DataSet::Cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    fire(BeforeCancel);
    const bool wasEdit = state_ == DataSetState::Edit;
    state_ = DataSetState::Browse;
    buffer_.clear();
    modified_ = false;
    lookupCache_.clear();
    // The views may have painted unsaved values of this row. A cancelled insertion was never in
    // the list and needs no such signal.
    if (wasEdit && cur_ >= 0 && controlsDisabled_ == 0)
        emit rowChanged(cur_);
    fire(AfterCancel);
}

QString DataSet::keyCondition(const QVariantList& key, SqlParams* params) const
{
    const bool pg = requireDatabase().dialect().isPostgres();
    QStringList cond;
    const QStringList keys = keyColumns();
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == RowIdColumn)
            cond << (pg ? QStringLiteral("ctid=?::tid") : QStringLiteral("rowid=?"));
        else
            cond << SqlLiteral::identifier(keys[i]) + QStringLiteral("=?");
        // Adds the key's values at the point where its marks stand, so text that comes before it
        // must have bound its own values already.
        params->add(key.value(i));
    }
    return cond.join(QStringLiteral(" AND "));
}

Row DataSet::reread(const QVariantList& key)
{
    std::optional<Row> row = rereadIfThere(key);
    if (!row)
        throw EDatabaseError(QStringLiteral("%1: registro não encontrado ou alterado por outro usuário").arg(name_));
    return std::move(*row);
}

std::optional<Row> DataSet::rereadIfThere(const QVariantList& key)
{
    Database& db = requireDatabase();
    const TableInfo& t = tableInfo();
    const bool pg = db.dialect().isPostgres();
    SqlParams p;
    RowSet rs = db.Select(tableSelectHead(t, pg) + QStringLiteral(" WHERE ") + keyCondition(key, &p), p);
    if (rs.rows.empty())
        return std::nullopt;
    // Types the values after the table's columns and the row id; asStored then fits the rest to
    // the data set's columns.
    typeReadAlong(readAlong_, qsizetype(readColumns().size()) + (t.primaryKey.isEmpty() ? 1 : 0), rs);
    return asStored(std::move(rs.rows.front()), columns_);
}

bool DataSet::rowMatchesView(const Row& row)
{
    if (master_) {
        const QVariantList values = masterValues();
        // No master row means an empty detail list, so no row can belong to it.
        if (values.isEmpty())
            return false;
        for (int i = 0; i < detailFields_.size() && i < values.size(); ++i) {
            const int c = columnOf(detailFields_[i]);
            if (c < 0 || !sameValue(row[c], FieldByName(detailFields_[i]).converted(values[i])))
                return false;
        }
    }
    if (filtered_ && !filter_.trimmed().isEmpty()) {
        // The database judges its own filter: the saved row is selected by its key with the filter
        // added. This keeps one meaning for the filter, whichever way a row enters the list.
        SqlParams p;
        const QString cond = keyCondition(keyOf(row), &p);
        for (const QVariant& v : filterValues_)
            p.add(v);
        const QVariant hit = requireDatabase().SelectValue(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND (%3)")
                .arg(SqlLiteral::identifier(tableInfo().name), cond, filterToSql(filter_)),
            p);
        if (isNull(hit))
            return false;
    }
    if (OnFilterRecord) {
        // Judge the row as it now stands, at a temporary place.
        rows_.push_back(row);
        const int saved = readRowOverride_;
        readRowOverride_ = static_cast<int>(rows_.size()) - 1;
        bool keep = true;
        try {
            keep = OnFilterRecord(*this);
        } catch (...) {
            readRowOverride_ = saved;
            rows_.pop_back();
            throw;
        }
        readRowOverride_ = saved;
        rows_.pop_back();
        return keep;
    }
    return true;
}

int DataSet::insertPosition(const Row& row) const
{
    QStringList order;
    // An index name that cannot be resolved must not fail a row already saved; the key alone then
    // gives the place.
    try {
        order = orderFields();
    } catch (...) {}
    order += keyColumns();
    std::vector<int> cols;
    for (const QString& f : order)
        cols.push_back(columnOf(f));
    // The list's rows may be narrow, the row placed is whole.
    const std::vector<qsizetype>* narrow = narrowRows();
    const std::vector<qsizetype> places = narrowPlaces(cols, narrow);
    const auto at = [&](const Row& r, size_t i) -> const QVariant& {
        return valueAtPlace(r, isNarrow(r, narrow, columns_.size()) ? places[i] : cols[i]);
    };
    auto less = [&](const Row& a, const Row& b) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (cols[i] < 0)
                continue;
            // The first column that differs decides, in the same column order as the SELECT's.
            const int cmp = compareValues(at(a, i), at(b, i));
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    };
    // The place after any equal rows: Caio among Ana, Bia and Davi gives index 2. The list must be
    // in order already, as upper_bound searches by halves.
    return static_cast<int>(std::upper_bound(rows_.begin(), rows_.end(), row, less) - rows_.begin());
}

void DataSet::removeRowAt(int row)
{
    // Decided once, so the announcement and its completion always come as a pair, even if a
    // handler disables the controls in between.
    const bool tell = controlsDisabled_ == 0;
    if (tell)
        emit rowAboutToBeRemoved(row);
    else
        pendingReset_ = true;
    rows_.erase(rows_.begin() + row);
    lookupCache_.clear();
    if (tell)
        emit rowRemoved(row);
}

void DataSet::insertRowAt(int row, Row&& values)
{
    const bool tell = controlsDisabled_ == 0;
    if (tell)
        emit rowAboutToBeInserted(row);
    else
        pendingReset_ = true;
    // The row is moved in, so the caller's copy is empty afterwards.
    rows_.insert(rows_.begin() + row, std::move(values));
    lookupCache_.clear();
    if (tell)
        emit rowInserted(row);
}

void DataSet::postInsert()
{
    Database& db = requireDatabase();
    const TableInfo& t = tableInfo();
    const bool pg = db.dialect().isPostgres();
    // The buffer also holds the row id and read-along columns after the table's own; only the
    // latter are written.
    std::vector<bool> filled(size_t(std::min(t.columns.size(), buffer_.size())));
    SqlParams p;
    for (size_t i = 0; i < filled.size(); ++i) {
        if (isNull(buffer_[qsizetype(i)]))
            continue; // the engine's default or number applies
        filled[i] = true;
        p.add(buffer_[qsizetype(i)]);
    }
    const QStringList keys = keyColumns();
    // The flags and the bound values come from the same loop, so the marks in the text match p in
    // number and order.
    const InsertTexts& texts = insertTexts(db, catalogueGeneration_, t, filled, keys, pg);
    QVariantList key;
    std::optional<Row> added;
    if (!pg && !texts.whole.isEmpty() && tableColumns_.isEmpty() && readAlong_.isEmpty() && readAlongJoins_.isEmpty()) {
        // Every column comes back with the INSERT, as a read of the row gives them.
        RowSet rs = db.Select(texts.whole, p);
        if (rs.rows.empty())
            throw EDatabaseError(QStringLiteral("%1: registro incluído não encontrado").arg(name_));
        added = asStored(std::move(rs.rows.front()), columns_);
    } else if (pg) {
        RowSet rs = db.Select(texts.insert, p);
        if (!rs.rows.empty())
            key = QVariantList(rs.rows.front().begin(), rs.rows.front().end());
    } else {
        // RETURNING gives the row id on SQLite, from which the declared key is read if the table
        // has one.
        const QVariant rowid = db.SelectValue(texts.insert, p);
        if (texts.key.isEmpty()) {
            key << rowid;
        } else {
            RowSet rs = db.Select(texts.key, {rowid});
            if (rs.rows.empty())
                throw EDatabaseError(QStringLiteral("%1: registro incluído não encontrado").arg(name_));
            key = QVariantList(rs.rows.front().begin(), rs.rows.front().end());
        }
    }
    // The row is read back so that the list shows defaults, numbers and trigger changes made by
    // the engine.
    Row row = added ? std::move(*added) : reread(key);
    // Reached only after the database accepted the row: on an error the insertion stays open with
    // its buffer, and the user can correct it.
    state_ = DataSetState::Browse;
    buffer_.clear();
    lookupCache_.clear();
    if (rowMatchesView(row)) {
        const int pos = insertPosition(row);
        insertRowAt(pos, std::move(row));
        cur_ = pos;
    } else {
        // Saved, but outside the present filter or master: the cursor goes near where the
        // insertion stood, or to -1 in an empty list.
        cur_ = std::min(std::max(insertAt_, 0), static_cast<int>(rows_.size()) - 1);
    }
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    // The scroll events went with Append; a grid that follows the current
    // row is told where it now is, or it would keep showing the old one.
    if (controlsDisabled_ == 0)
        emit scrolled(cur_);
    else
        pendingReset_ = true;
}

void DataSet::postEdit()
{
    Database& db = requireDatabase();
    const TableInfo& t = tableInfo();
    const bool pg = db.dialect().isPostgres();
    const Row& old = rows_[cur_];
    QStringList sets;
    SqlParams p;
    for (int i = 0; i < t.columns.size() && i < buffer_.size(); ++i) {
        // Only changed columns are written, so another user's changes to the rest of the row
        // survive. A value equal in number but of another type is still written.
        if (sameValue(buffer_[i], old[i]) && buffer_[i].metaType() == old[i].metaType())
            continue;
        sets << SqlLiteral::identifier(t.columns[i].name) + QStringLiteral("=?");
        p.add(buffer_[i]);
    }
    // Nothing differs, so no UPDATE runs and the edit simply ends.
    if (sets.isEmpty()) {
        state_ = DataSetState::Browse;
        buffer_.clear();
        return;
    }
    const QStringList keys = keyColumns();
    const QVariantList oldKey = keyOf(old);
    // keyCondition adds the old key after the SET values, which is the order of the marks. The old
    // key is used because the key itself may have been edited.
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(SqlLiteral::identifier(t.name), sets.join(u','), keyCondition(oldKey, &p));
    QVariantList newKey;
    if (keys.size() == 1 && keys.front() == RowIdColumn && pg) {
        // The row's physical place changes with every update.
        RowSet rs = db.Select(sql + QStringLiteral(" RETURNING ctid::text"), p);
        if (rs.rows.empty())
            throw EDatabaseError(
                QStringLiteral("%1: registro não encontrado ou alterado por outro usuário").arg(name_));
        newKey << rs.rows.front().value(0);
    } else {
        // No row touched means it was deleted or its key changed elsewhere; the edit stays open.
        if (db.Exec(sql, p) == 0)
            throw EDatabaseError(
                QStringLiteral("%1: registro não encontrado ou alterado por outro usuário").arg(name_));
        // The new values identify the row from now on; SQLite's row id is not edited, so the old
        // one still holds.
        newKey = keyOf(buffer_);
        if (keys.size() == 1 && keys.front() == RowIdColumn)
            newKey = oldKey;
    }
    Row row = reread(newKey);
    state_ = DataSetState::Browse;
    buffer_.clear();
    lookupCache_.clear();
    const int was = cur_;
    const bool stays = rowMatchesView(row);
    if (stays) {
        // Same place in the order: the row just changes.
        const Row old = rows_[was];
        // The row is taken out while its new place is worked out, as its old values would disturb
        // the order, and then put back so that the views' signals start from the list they know.
        rows_.erase(rows_.begin() + was);
        const int pos = insertPosition(row);
        rows_.insert(rows_.begin() + was, old);
        if (pos == was) {
            rows_[was] = std::move(row);
            cur_ = was;
            if (controlsDisabled_ == 0)
                emit rowChanged(was);
            else
                pendingReset_ = true;
        } else {
            removeRowAt(was);
            // The position was counted without the row, so it fits after the removal. With A, C, D
            // and A renamed to E it is 2, after C and D.
            insertRowAt(pos, std::move(row));
            cur_ = pos;
        }
    } else {
        removeRowAt(was);
        // The row no longer fits the view; the next one takes its place, or the last one if it
        // stood at the end.
        cur_ = rows_.empty() ? -1 : std::min(was, static_cast<int>(rows_.size()) - 1);
    }
    eof_ = rows_.empty();
    bof_ = rows_.empty();
}

void DataSet::Post()
{
    requireActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    fire(BeforePost);
    if (state_ == DataSetState::Insert)
        postInsert();
    else
        postEdit();
    // An exception from the database skips this, so the changes still count as unsaved.
    modified_ = false;
    fire(AfterPost);
}

void DataSet::Delete()
{
    requireActive();
    // The new row is not in the table yet, so deleting it is the same as cancelling.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (rows_.empty())
        throw EDatabaseError(QStringLiteral("%1: não há registro para excluir").arg(name_));
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("%1: conjunto de dados somente leitura").arg(name_));
    fire(BeforeDelete);
    SqlParams p;
    // keyOf reads the stored row, not the buffer, so a key edited before and now cancelled cannot
    // lead to another record.
    const QString cond = keyCondition(keyOf(rows_[cur_]), &p);
    requireDatabase().Exec(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(SqlLiteral::identifier(tableInfo().name), cond), p);
    const int was = cur_;
    // The list changes only after the DELETE went through; an error leaves the row shown.
    removeRowAt(was);
    lookupCache_.clear();
    // The following row slides into the same index. Deleting index 2 of three rows gives min(2,
    // 1), the new last one.
    cur_ = rows_.empty() ? -1 : std::min(was, static_cast<int>(rows_.size()) - 1);
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    fire(AfterDelete);
    afterMove();
}
