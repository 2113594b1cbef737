#pragma once
// Everything that differs between SQLite and PostgreSQL in the statements the
// program runs sits here: the rewrite of the old engine's SQL idioms into
// portable SQL, how a write transaction starts, value conversion for binding
// and reading. (The schema's DDL is SchemaDdl's.)
#include "core/FieldType.h"
#include "core/SqlEngine.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class SqlDialect {
public:
    explicit SqlDialect(SqlEngine engine) : engine_(engine) {}

    SqlEngine engine() const { return engine_; }
    bool isSQLite() const { return engine_ == SqlEngine::SQLite; }
    bool isPostgres() const { return engine_ == SqlEngine::PostgreSQL; }
    QString name() const { return isSQLite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

    struct Rewritten {
        QString sql;
        // Bound parameters that feed a column (":name", or "?" + position
        // from 0), so that their values can be fitted to it.
        QHash<QString, ColumnInfo> parameterColumns;
    };

    // The statement in portable SQL:
    //   col<>true  -> coalesce(col,false)<>true   (a NULL Boolean is false)
    //   col=false  -> coalesce(col,false)=false
    //   x=null / x<>null -> x IS NULL / x IS NOT NULL (not in SET assignments)
    //   textsearch('w' in col) -> every word of 'w' is a word of col; a
    //                             word written "w*" is the start of one
    //   chr(n) for the engine
    //   PostgreSQL: a column of a grouped SELECT that the GROUP BY does not
    //   name is taken from its group ((array_agg(col))[1] AS col)
    // With the tables' columns known (tables may be null), an INSERT or
    // UPDATE also gets text constants cut to the column's length, Boolean
    // constants written as true/false, '' for a date or number column written
    // as null, and an INSERT without a column list
    // gets the list of the columns its values fill.
    Rewritten rewrite(const QString& sql, const TableLookup& tables = {}) const;

    // Starts a transaction that will write.
    QString beginWriteTransaction() const;

    // DDL type of a column for the program's own work tables (in-memory
    // tables); the schema's tables get theirs from SchemaDdl.
    QString columnType(FieldType type, int size = 0) const;

    // A value for binding to a column of the given type (Unknown: by the
    // value's own type). Dates and times go as ISO text on both engines.
    QVariant toEngine(const QVariant& value, FieldType type) const;
    // A value read from the engine, normalised: bool, qlonglong, double,
    // QDate, QTime, QDateTime, QString or QByteArray; null is QVariant().
    static QVariant fromEngine(const QVariant& value, FieldType type);

    // Name of the SQLite function that the textsearch rewrite calls.
    static constexpr const char* TextSearchFunction = "qv_textsearch";
    // The rule both engines apply: every word of `words` is a word of
    // `text`, words being runs of characters other than blanks and
    // punctuation, compared in lower case; a word of `words` that ends in
    // '*' matches any word of `text` that begins with it.
    static bool textSearchMatches(const QString& words, const QString& text);
    static QStringList textSearchWords(const QString& text);
    struct TextSearchTerm {
        QString word; // lower case
        bool prefix = false; // written with a '*' after it
    };
    static QList<TextSearchTerm> textSearchTerms(const QString& words);

private:
    SqlEngine engine_;
};
