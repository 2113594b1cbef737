#pragma once
// The one data set class of the program. It plays the three roles the
// screens know:
//   a table   - SetTableName("produtos"), ordered by a named index, filtered,
//               edited row by row (Append/Edit/Post/Delete), optionally a
//               detail of a master data set;
//   a query   - SetSQL("select ..."), Open() for rows or ExecSQL() for a
//               script (';'-separated statements, with progress);
//   in memory - AddFieldDef(...) then CreateTable(): a private table that
//               behaves as a table.
// Rows are read whole on Open/Refresh; navigation, Locate and Lookup work on
// them. Signals let Qt item models (DataSetModel) and detail data sets follow.
#include "core/Database.h"
#include "core/Field.h"
#include "core/RowSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text fields: the value is a prefix
};

class DataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(DataSet&)>;

    explicit DataSet(const QString& componentName = QString(), QObject* parent = nullptr);
    ~DataSet() override;

    // --- what it shows -----------------------------------------------------
    void SetDatabase(Database* db);
    Database* GetDatabase() const { return db_; }
    void SetTableName(const QString& table);
    const QString& TableName() const { return table_; }
    void SetSQL(const QString& sql);
    void AddSQL(const QString& line);
    void ClearSQL() { SetSQL(QString()); }
    const QString& SQL() const { return sql_; }
    // Parameters of the query text (':name'); a new text clears them.
    void SetParam(const QString& name, const QVariant& value);
    void ClearParams() { params_ = SqlParams(); }
    // In-memory table: define the fields, then CreateTable() (opens it).
    void AddFieldDef(const QString& name, FieldType type, int size = 0);
    void CreateTable();
    // Display-only fields (kept across Close/Open).
    Field& AddCalcField(const QString& name, FieldType type, std::function<QVariant(DataSet&)> compute);
    Field& AddLookupField(const QString& name, FieldType type, const QString& keyFields, DataSet* lookup,
                          const QString& lookupKeyFields, const QString& resultField);

    // Columns the database works out beside each row of a table, read in
    // the same select (a cursor that needs a joined value or two gets them
    // without a second statement): read-only, never posted, and named apart
    // from the table's columns. The expression may name the table's columns
    // through the table's name ("(select cfop from prod6 where
    // prod6.codigo=produtos.codigo limit 1)"); it is the program's own text.
    // `joins` adds tables for them after the table ("LEFT JOIN (SELECT
    // qv_id AS p6_id,cfop AS p6_cfop FROM prod6) p6 ON p6.p6_id=(...)"),
    // so that several values of one row cost one search: at most one row
    // each per row of the table, naming none of the table's columns (the
    // filters and orders name them unqualified); tables with a primary key.
    struct ReadAlongColumn {
        QString name;
        FieldType type = FieldType::String;
        QString expression;
    };
    void SetReadAlongColumns(QVector<ReadAlongColumn> columns, QString joins = QString());
    const QVector<ReadAlongColumn>& ReadAlongColumns() const { return readAlong_; }
    const QString& ReadAlongJoins() const { return readAlongJoins_; }

    // Only these of a table's columns (with its key's) are read, in the
    // table's order: the others are no fields, and the data set is
    // read-only (and reads whole, whatever SetRowLimit says). For a cursor
    // that reads a few columns of a wide table on every scan. Empty (the
    // default): every column.
    void SetTableColumns(QStringList columns);
    const QStringList& TableColumns() const { return tableColumns_; }

    // A list over a wide table: only these of its columns (with its key's,
    // its order's and a detail's link) are read with the rows on Open and
    // Refresh; a row's other columns are read, the whole row at once, the
    // first time one of them is asked for or the row is edited, and every
    // row's when Locate or Lookup search such a column. The data set stays
    // editable. Empty (the default): every column with the rows. Applies
    // from the next open (a window over a large table reads whole rows).
    void SetColumnsReadWithRows(QStringList columns);
    const QStringList& ColumnsReadWithRows() const { return firstColumns_; }

    // Order: a named index of the table, or fields "a;b".
    void SetIndexName(const QString& name);
    const QString& IndexName() const { return indexName_; }
    void SetIndexFieldNames(const QString& fields);
    // Filter in the old engine's expression syntax ("codigo=5 and ativo=true").
    void SetFilter(const QString& filter);
    // A filter whose '?' take these values, bound (never made part of the
    // text): "nfce_data_emissao>=? and destinatario_codigo=?".
    void SetFilter(const QString& filter, const QVariantList& values);
    const QVariantList& FilterValues() const { return filterValues_; }
    const QString& Filter() const { return filter_; }
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }
    // A filter as the SQL condition the data set applies (nome='JO*' is a
    // prefix: nome LIKE 'JO%'), for statements that count what it shows.
    static QString FilterAsSql(const QString& filter);
    std::function<bool(DataSet&)> OnFilterRecord;

    // Master-detail: this table shows the rows whose detailFields equal the
    // master's masterFields at its current row (detailFields defaults to
    // masterFields). New rows get the master's values.
    void SetMaster(DataSet* master, const QString& masterFields, const QString& detailFields = QString());
    DataSet* Master() const { return master_; }

    // A table with a primary key read at most `rows` rows at a time, in its
    // order (0, the default: whole), for a grid over a large table: Open
    // reads the first rows, a grid reads on as it is scrolled (FetchMore,
    // FetchBefore), Refresh reads the rows around the current one, First
    // and Last read the table's ends, and Locate asks the database for the
    // first row that matches, so that these find what they would find in
    // the whole table; other moves, RecordCount and Lookup see the rows
    // read. Applies from the next open (a detail or filtered-by-code set
    // reads whole).
    void SetRowLimit(int rows) { rowLimit_ = std::max(rows, 0); }
    int RowLimit() const { return rowLimit_; }
    // Whether rows past the last one read (before the first) may exist.
    bool CanFetchMore() const { return moreAfter_; }
    bool CanFetchBefore() const { return moreBefore_; }
    // Reads the next rows after the last one (before the first); how many.
    int FetchMore();
    int FetchBefore();

    // --- life -----------------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    // Reads the rows again, staying on the same row when it still shows.
    void Refresh();
    // The caller deleted every row of the table: shows none, as Refresh
    // would, without reading the table back (an edit in progress is
    // dropped with its row). Opens a closed data set; a query or a window
    // over a large table is read as by Refresh.
    void Emptied();
    // Runs the SQL text (one statement or a script); returns rows changed.
    int ExecSQL();
    int RowsAffected() const { return rowsAffected_; }
    ProgressFn OnQueryProgress;
    DataSetState State() const { return state_; }
    const QString& Name() const { return name_; }

    // --- navigation -------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty(); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    // 1-based position of the current row; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    bool Locate(const QString& keyFields, const QVariantList& values, LocateOptions options = {});
    bool Locate(const QString& keyField, const QVariant& value, LocateOptions options = {})
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // The first row whose text in one of `fields` starts with `text` (case
    // insensitive), the fields tried in turn: what Locate on each would find,
    // over the rows read in one walk instead of one per field.
    bool LocateStart(const QStringList& fields, const QString& text);
    // Value of resultField in the row whose keyFields match, without moving;
    // NULL when none does.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);
    // Exact match on the fields of the current order.
    bool FindKey(const QVariantList& values);
    // The current row, to come back to.
    struct Bookmark {
        QVariantList key;
        int recNo = 0;
    };
    Bookmark GetBookmark() const;
    bool GotoBookmark(const Bookmark& bookmark);

    // --- editing ----------------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    bool CanModify() const;

    // --- fields -------------------------------------------------------------------
    Field& FieldByName(const QString& name);
    Field* FindField(const QString& name);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& Fields(int index) { return *fields_.at(index); }
    // The values of the data fields at the current row, as Value() reads
    // them, each at its field's Column(): for a caller that reads many
    // fields of every row it comes to. Null when there is no row, or it was
    // read without some of its columns.
    const Row* CurrentValues() const;
    // Changes whenever the list of fields changes, and is never the same for
    // two data sets: a caller that found fields by name knows by it that
    // they still stand where it found them.
    quint64 FieldsVersion() const { return fieldsVersion_; }
    QStringList FieldNames() const;

    // Item models and grids: a field's value/text at any row, without moving.
    QVariant ValueAt(int row, int fieldIndex);
    QString DisplayTextAt(int row, int fieldIndex);

    // Several moves without telling the screens (and detail sets) each time.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // --- events (as the screens know them) ---------------------------------------
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

    // Stops the current operation from an event handler.
    [[noreturn]] static void Abort();

signals:
    // The rows changed as a whole (open, close, refresh, order, filter).
    void rowsReset();
    // One row's values changed, or a row came or went.
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // The current row moved.
    void scrolled(int row);
    // Rows read on by a window (FetchMore, FetchBefore) take these places.
    void rowsAboutToBeAdded(int first, int last);
    void rowsAdded();

private:
    friend class Field;
    enum class Kind { None, Table, Query, Memory };

    QVariant fieldValue(const Field& f);
    void setFieldValue(Field& f, const QVariant& value);
    const Row* readRow() const;
    void requireActive() const;
    void requireEditing(const Field& f) const;
    void checkBrowseMode();
    void buildFields(const QVector<FieldDef>& defs);
    void loadRows(RowSet&& rs);
    // No row held any more (closed or emptied), the views told so.
    void forgetRows();
    // A part of a table's rows in its order: those that match `condition`,
    // at most `limit` of them, read from the end when `backwards`.
    struct Page {
        QString condition;
        SqlParams params;
        bool backwards = false;
        int limit = 0;
    };
    RowSet queryRows(const Page* page = nullptr);
    QString selectSql(QString* where, SqlParams* params, const Page* page = nullptr) const;
    bool windowed() const;
    bool partial() const { return moreBefore_ || moreAfter_; }
    // The order's columns (the index's, then the key) and a row's values of them.
    QStringList orderColumns() const;
    QVariantList orderValues(const Row& row) const;
    // The rows before the one with these order values (after it, or it and after).
    QString keysetCondition(const QVariantList& values, bool after, bool including, SqlParams* params) const;
    std::vector<Row> readPage(const Page& page, bool* full);
    void readFirstPage(bool backwards);
    // The window around the row with these order values; its place (-1: none).
    int readAround(const QVariantList& values);
    bool locateInTable(const QStringList& fields, const QVariantList& values, LocateOptions options);
    // "SELECT <the table's columns, the read-along ones> FROM <table>".
    QString tableSelectHead(const TableInfo& t, bool pg, const std::vector<bool>* read = nullptr) const;
    // Whether rows are read without the columns SetColumnsReadWithRows
    // leaves out, and which of the read columns are read (by place).
    bool readsLater() const;
    std::vector<bool> columnsReadFirst() const;
    // A row read without some columns holds fewer values than the columns;
    // readRowWhole reads it whole in its place (gone from the table: its
    // other columns stay empty).
    void readRowWhole(Row& row);
    // The places of the columns in the rows read narrow (none when every
    // row is whole), and one column's (-1: read later).
    const std::vector<qsizetype>* narrowRows() const { return partialRows_ ? &narrowAt_ : nullptr; }
    qsizetype narrowPlace(qsizetype column) const;
    bool readLater(int column) const
    {
        return column >= 0 && size_t(column) < readFirst_.size() && !readFirst_[size_t(column)];
    }
    // The rows of a select of the columns read first, kept as read (narrow).
    RowSet widened(RowSet&& narrow);
    // The row with this key as stored now; none when it is gone.
    std::optional<Row> rereadIfThere(const QVariantList& key);
    // Every row read again whole (a search over a column read later).
    void readEveryRowWhole();
    QString whereClause(SqlParams* params) const;
    QStringList orderFields() const;
    QStringList keyColumns() const;
    QString catalogueName(const QString& field) const;
    // "k1=? AND k2=?" for the row with this key (binds the values).
    QString keyCondition(const QVariantList& key, SqlParams* params) const;
    QVariantList keyOf(const Row& row) const;
    int insertPosition(const Row& row) const;
    bool rowMatchesView(const Row& row);
    Row reread(const QVariantList& key);
    void removeRowAt(int row);
    void insertRowAt(int row, Row&& values);
    void postInsert();
    void postEdit();
    void setCurrent(int index, bool fireEvents = true);
    void afterMove();
    void masterChanged();
    QVariantList masterValues() const;
    Database& requireDatabase() const;
    const TableInfo& tableInfo() const;
    int columnOf(const QString& name) const;
    int rowMatching(const QStringList& fields, const QVariantList& values, LocateOptions options);
    static Database& memoryDatabase();
    void fire(const Event& e)
    {
        if (e)
            e(*this);
    }
    void notifyReset();

    // What was taken from the catalogue (generation_ says which), and the
    // select of each filter shape built since: a keyed open repeated with
    // other values builds no text, and the database finds its statement
    // by the same text.
    struct SelectShape {
        bool filtered = false;
        QString filter;
        QString indexName;
        QString indexFields;
        QString where;
        QString sql;
    };
    void forgetCatalogue() const;
    void followCatalogue() const;
    mutable quint64 catalogueGeneration_ = 0;
    mutable const TableInfo* tableInfo_ = nullptr;
    // The table's columns this data set reads (all, or TableColumns' and the key's).
    QStringList tableColumns_;
    mutable std::vector<const ColumnInfo*> readColumns_;
    const std::vector<const ColumnInfo*>& readColumns() const;
    // The types a whole reading's columns are read as: the read-along ones'
    // (after the table's columns and row id, left to the catalogue).
    mutable std::vector<FieldType> readAsTypes_;
    const std::vector<FieldType>& readAsTypes() const;
    mutable std::vector<SelectShape> shapes_;
    // The columns of the last table reading: as the data layer gave them,
    // as typed here, and those whose values were converted to their type.
    struct TypedShape {
        QVector<FieldDef> read, typed;
        std::vector<std::pair<qsizetype, FieldType>> converted;
    };
    mutable std::optional<TypedShape> typedShape_;
    QStringList firstColumns_;
    std::vector<bool> readFirst_; // by stored column, for the rows read now
    // By column of the data set, its value's place in a row read narrow now
    // (the columns read first, then the row id and read-along ones); -1
    // for one read later. Worked out once per reading.
    std::vector<qsizetype> narrowAt_;
    bool partialRows_ = false; // some rows were read without all columns
    bool readingWhole_ = false;

    QString name_;
    Kind kind_ = Kind::None;
    Database* db_ = nullptr;
    QString table_;
    QVector<ReadAlongColumn> readAlong_;
    QString readAlongText_; // ",<expression> AS <name>..."
    QString readAlongJoins_;
    QString sql_;
    SqlParams params_;
    QVector<FieldDef> memoryDefs_;
    QString indexName_;
    QString indexFields_;
    QString filter_;
    QVariantList filterValues_;
    bool filtered_ = false;
    QPointer<DataSet> master_;
    QStringList masterFields_;
    QStringList detailFields_;
    QVariantList lastMasterValues_;
    QMetaObject::Connection masterScroll_, masterReset_, masterRow_;

    DataSetState state_ = DataSetState::Inactive;
    QVector<FieldDef> columns_; // stored columns of a row
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::unique_ptr<Field>> retired_; // fields of an earlier shape
    static quint64 nextFieldsVersion();
    quint64 fieldsVersion_ = nextFieldsVersion();
    QHash<QString, int> fieldIndex_; // lower-case name -> fields_ position
    std::vector<Row> rows_;
    int cur_ = -1;
    int readRowOverride_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    Row buffer_; // the row being edited or inserted
    int insertAt_ = -1;
    bool modified_ = false;
    int rowsAffected_ = 0;
    int controlsDisabled_ = 0;
    int rowLimit_ = 0;
    bool moreBefore_ = false; // the window may have rows before its first
    bool moreAfter_ = false; // ... and after its last
    bool pendingReset_ = false;
    // Lookup acceleration: key text -> row, per key-field list.
    QHash<QString, QHash<QString, int>> lookupCache_;
};
