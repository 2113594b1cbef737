#pragma once
// A journal built in memory, one line per statement, each from its shape
// (the statement's text with a '?' where each value goes) and the SQL
// literals of its values:
//
//   add(u"update produtos set qtde=qtde-? where codigo=?;", {"2.5", "17"})
//
// The text written to the journal's file is the shape with the literals in
// place, as any journal line (what GravaLinhasTemp would have written). The
// transaction that runs the journal binds the values instead of reading the
// file back: every line runs as BindLiterals reads it, but that reading is
// worked out once per shape and kind of values (a number, a text that is
// bound, a quoted text that stays in the statement, such as a date or a
// time, or another literal that stays, such as null), so a sale's lines
// share a few readings and nothing is tokenised per line. A line whose date
// or time stays in the text gets its own statement text from its reading.
// A line whose text could read differently within the whole file (a
// comment, an unbalanced quote) makes the whole journal run as the file's
// text would.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

class Database;

// One value of a journal line, kept as what it is: the line's text gets the
// literal the program's SQL-literal writers give it, and the run binds the
// value itself, never reading the literal back.
class JournalValue {
public:
    // Its figures, as QString::number writes them.
    static JournalValue integer(qint64 value)
    {
        // The text of the least integer reads back as a double: it goes as
        // that text.
        if (value == std::numeric_limits<qint64>::min()) [[unlikely]]
            return least();
        JournalValue v(Type::Integer);
        v.integer_ = value;
        return v;
    }
    // As ValorParaSQL writes it.
    static JournalValue amount(double value)
    {
        JournalValue v(Type::Amount);
        v.amount_ = value;
        return v;
    }
    // Quoted as SqlLiteral::text quotes it.
    static JournalValue text(QString value);
    static JournalValue null();
    // Any SQL literal, as written (what add() takes as text).
    static JournalValue literal(QString sql);

    // Its literal, as a line's text holds it.
    QString sql() const;

private:
    friend class JournalLines;
    enum class Type : char { Integer, Amount, Text, Null, Literal };
    explicit JournalValue(Type type) : type_(type) {}
    static JournalValue least();
    Type type_;
    qint64 integer_ = 0;
    double amount_ = 0;
    QString text_;
};

class JournalLines {
public:
    JournalLines();
    ~JournalLines();
    JournalLines(const JournalLines&) = delete;
    JournalLines& operator=(const JournalLines&) = delete;

    // One line: `shape` holds one '?' per literal, in order, and no other.
    void add(const QString& shape, std::initializer_list<QString> literals);
    // The same with the values themselves: the same text and the same run as
    // their literals would give.
    void add(const QString& shape, std::initializer_list<JournalValue> values);
    void add(const QString& shape, std::span<const JournalValue> values);
    // A line built elsewhere, read when it runs.
    void add(const QString& line);

    // A line's text (without its break) with its values' literals in place.
    static QString line(const QString& shape, std::span<const JournalValue> values);

    bool isEmpty() const { return lines_.empty(); }
    // The text of the lines added since the last call, each ending with
    // "\r\n" (the journal file's text).
    QString takePending();
    // The text of every line.
    const QString& text() const { return text_; }

    // Runs every line on `banco`, in order, as ExecutaScriptTransacao runs a
    // journal's statements (the caller holds the transaction). A failing
    // statement's error names the statement as the file holds it.
    void run(Database& banco) const;

    // What run() binds for each statement (the text and the values), for
    // checking it against the file's text.
    struct Bound {
        QString sql;
        QVariantList values;
        QString statement; // as the file's text holds it
    };
    std::vector<Bound> bound() const;

private:
    struct Binding;
    struct Shape;
    using Literals = std::span<const QStringView>;
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;
        const Binding* binding = nullptr; // null: read from its text
        qsizetype valuesFrom = 0; // its literals' values in values_
        qsizetype ownSql = -1; // its statement in ownSql_, else the binding's
    };
    Shape& shapeFor(const QString& shape);
    const Binding* bindingFor(Shape& s, const QString& shape, Literals literals, QStringView signature);
    static void bindKept(Binding& b);
    // One statement to run: what is bound, and the line (or the statement)
    // of the text it comes from. `shared`: the reading its text comes
    // from, when every line of that reading runs that same text.
    struct Statement {
        const QString& sql;
        std::span<const QVariant* const> values;
        QStringView text;
        const Binding* shared;
        QString asInTheFile() const;
    };
    // `keptBound`: a line whose date or time stays in its text runs its
    // reading's statement with that literal's text bound as written (SQLite).
    void forEachStatement(const std::function<void(const Statement&)>& f, bool keptBound = false) const;

    QString text_;
    qsizetype pendingFrom_ = 0;
    std::vector<Line> lines_;
    // The values of every line's literals, in order (a kept literal's: its
    // text as written, bound so on SQLite).
    std::vector<QVariant> values_;
    // The statements of lines whose literals stay in the text (a date, a
    // time): the reading is shared, the text is the line's.
    std::vector<QString> ownSql_;
    // A line could read differently within the whole text: run as the text.
    bool wholeText_ = false;
    // Few per journal: found by the shape's own text, mostly the same
    // literal's. A reading worked out once serves every journal of the
    // thread; the journal holds those it uses.
    std::vector<std::pair<QString, std::shared_ptr<Shape>>> shapes_;
    // Readings a shape no longer keeps for every journal (an unquoted
    // literal that stays in the text and changes from sale to sale makes a
    // new kind at each): this journal's own, by shape and kind.
    std::vector<std::tuple<const Shape*, QString, std::unique_ptr<Binding>>> ownBindings_;
};
