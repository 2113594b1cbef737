/*
 * Rewrites SQL statements token by token into a form SQLite or PostgreSQL accepts, converts values
 * between Qt variants and column types, and carries out the word search used in text conditions.
 * SqlDialect::rewrite drives the first part: it splits the text into tokens, runs the passes below
 * in a fixed order and joins the result. The INSERT and UPDATE fitters need a table lookup and
 * also report which column each bound parameter goes to. Most passes edit a token's text in place,
 * so token indexes found earlier stay valid. On the value side, toEngine first normalises through
 * fromEngine, which relies on the hand-written date and time parsers. The search functions share
 * one idea of what separates words, so that terms and texts are split alike.
 */
#include "core/SqlDialect.h"

#include "core/SqlLexer.h"
#include "core/SqlLiteral.h"
#include "core/TextSearchMatch.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace {

using Tokens = SqlTokens;

// Index of the next token that is not blank, or tokens.size().
size_t nextSolid(const Tokens& t, size_t i)
{
    // The token at i itself is looked at first. An i at or past the end comes back unchanged, so
    // calls can be chained and only the last index compared with size().
    while (i < t.size() && t[i].isBlank())
        ++i;
    return i;
}

// Index of the previous token that is not blank, or npos.
size_t prevSolid(const Tokens& t, size_t i)
{
    // The index goes down before the test, so the token at i is not considered itself, and i = 0
    // gives npos at once.
    while (i > 0) {
        --i;
        if (!t[i].isBlank())
            return i;
    }
    return std::string::npos;
}

bool isName(const SqlToken& t) { return t.is(SqlTokenKind::Word) || t.is(SqlTokenKind::QuotedName); }

// Serves two callers' needs: finding where the assignments of a SET end, and telling a keyword
// before a parenthesis from a function name. A quoted "order" is a name and does not count.
bool isClauseWord(const SqlToken& t)
{
    static const char* const words[] = {"where", "from", "returning", "group", "order", "having", "limit", "union"};
    if (!t.is(SqlTokenKind::Word))
        return false;
    for (const char* w : words)
        if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Start of the operand that ends at token `end` (inclusive): a (qualified)
// name, a parenthesised group with an optional function name before it, or
// npos when the operand has another shape.
size_t operandStart(const Tokens& t, size_t end)
{
    if (end == std::string::npos)
        return std::string::npos;
    if (isName(t[end])) {
        size_t start = end;
        // Walks left over dot and name pairs: for a.b.c it begins at c, then moves to b and to a.
        // A dot without a name before it ends the walk at the last good name.
        for (;;) {
            size_t dot = prevSolid(t, start);
            if (dot == std::string::npos || !t[dot].isPunct(u'.'))
                break;
            size_t name = prevSolid(t, dot);
            if (name == std::string::npos || !isName(t[name]))
                break;
            start = name;
        }
        return start;
    }
    if (t[end].isPunct(u')')) {
        int depth = 0;
        // Counts down through unsigned indexes: the test reads i before lowering it, so the body
        // sees end first and 0 last without wrapping round.
        for (size_t i = end + 1; i-- > 0;) {
            if (t[i].isPunct(u')'))
                ++depth;
            else if (t[i].isPunct(u'(')) {
                if (--depth == 0) {
                    // In `f(x)=false` the operand begins at f, but in `and (a or b)=false` it
                    // begins at the parenthesis. Taking the keyword as a function name would put
                    // the coalesce around `and` as well.
                    size_t fn = prevSolid(t, i);
                    if (fn != std::string::npos && t[fn].is(SqlTokenKind::Word) && !isClauseWord(t[fn])
                        && !t[fn].isWord(u"and") && !t[fn].isWord(u"or") && !t[fn].isWord(u"not")
                        && !t[fn].isWord(u"in") && !t[fn].isWord(u"exists"))
                        return fn;
                    return i;
                }
            }
        }
    }
    return std::string::npos;
}

SqlToken tok(SqlTokenKind k, const QString& s) { return SqlToken{k, s}; }

// x=null, x<>null, col<>true, col=false, outside SET assignments.
Tokens rewriteComparisons(const Tokens& in)
{
    Tokens t = in;
    struct Frame {
        bool inSet = false;
        bool assignPending = false;
    };
    // One frame per open parenthesis, with the bottom one for the statement itself. A subselect
    // inside a SET thus starts with clean flags, and the flags of the outer SET are back when it
    // closes.
    std::vector<Frame> frames(1);
    for (size_t i = 0; i < t.size(); ++i) {
        SqlToken& cur = t[i];
        if (cur.isPunct(u'(')) {
            frames.push_back({});
            continue;
        }
        if (cur.isPunct(u')')) {
            // The bottom frame is never popped, so frames.back() stays valid even when the text
            // has more closing than opening parentheses.
            if (frames.size() > 1)
                frames.pop_back();
            continue;
        }
        Frame& f = frames.back();
        if (cur.isWord(u"set")) {
            f.inSet = true;
            f.assignPending = true;
            continue;
        }
        if (f.inSet && isClauseWord(cur)) {
            f.inSet = false;
            f.assignPending = false;
            continue;
        }
        if (f.inSet && cur.isPunct(u',')) {
            f.assignPending = true;
            continue;
        }
        if (cur.isPunct(u';')) {
            frames.assign(1, Frame{});
            continue;
        }
        const bool eq = cur.isOp(u"=");
        const bool ne = cur.isOp(u"<>") || cur.isOp(u"!=");
        if (!eq && !ne)
            continue;
        // Only the first `=` after SET or after a comma assigns. In `set a=null, b=c=null where
        // d=null` the first null stays, `c=null` becomes `c IS NULL` because the assignment of b
        // has used up the flag, and WHERE ends the SET so that `d=null` becomes `d IS NULL`.
        if (eq && f.inSet && f.assignPending) {
            f.assignPending = false; // the assignment itself
            continue;
        }
        const size_t lit = nextSolid(t, i + 1);
        if (lit >= t.size())
            continue;
        // SQL gives null, not true, for any comparison with null by = or <>, so the condition
        // would pick no rows. IS NULL and IS NOT NULL test for it properly.
        if (t[lit].isWord(u"null")) {
            // Drop the operator and the literal; keep what stood before.
            cur = tok(SqlTokenKind::Word, eq ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
            for (size_t k = i + 1; k <= lit; ++k)
                t[k].text.clear();
            i = lit;
            continue;
        }
        // These two forms are meant to include rows where the column is null. `ativo<>true`
        // becomes `coalesce(ativo,false)<>true`, which for a null gives false<>true and so true.
        // The forms `=true` and `<>false` need no change in a plain condition, since a null row is
        // left out either way.
        const bool notTrue = ne && t[lit].isWord(u"true");
        const bool isFalse = eq && t[lit].isWord(u"false");
        if (!notTrue && !isFalse)
            continue;
        const size_t end = prevSolid(t, i);
        const size_t start = operandStart(t, end);
        if (start == std::string::npos)
            continue;
        // The wrapper is glued onto the first and last token of the operand instead of being
        // inserted as new tokens, which would shift i. For a single name both edits land on the
        // same token, in the order that leaves the name between them.
        t[start].text.prepend(QStringLiteral("coalesce("));
        t[end].text.append(QStringLiteral(",false)"));
    }
    return t;
}

// Declared ahead because rewriteTextSearch uses both and they are defined further down.
Tokens rewriteFunctions(Tokens t, const SqlDialect& dialect);
std::optional<QString> constantText(const Tokens& v);

// textsearch('w' in col) on either engine. The words and the column are
// rewritten inside the call they become (a text with a line break or a
// backslash is written with chr), and words given as a constant text
// expression are read as the text they make.
Tokens rewriteTextSearch(const Tokens& in, const SqlDialect& dialect)
{
    // A new list is built here, as a whole call shrinks to one token. Whatever is not a complete
    // textsearch call is copied through unchanged.
    Tokens out;
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t open = nextSolid(in, i + 1);
        if (!in[i].isWord(u"textsearch") || open >= in.size() || !in[open].isPunct(u'(')) {
            out.push_back(in[i]);
            continue;
        }
        // Find the matching ')' and the IN at depth 1.
        int depth = 0;
        size_t close = std::string::npos, inWord = std::string::npos;
        // The scan starts on the opening parenthesis, so the call's own level is depth 1. An IN
        // inside a nested group, such as a subselect, lies deeper and is not taken for the
        // separator.
        for (size_t k = open; k < in.size(); ++k) {
            if (in[k].isPunct(u'('))
                ++depth;
            else if (in[k].isPunct(u')') && --depth == 0) {
                close = k;
                break;
            } else if (depth == 1 && inWord == std::string::npos && in[k].isWord(u"in"))
                inWord = k;
        }
        if (close == std::string::npos || inWord == std::string::npos) {
            out.push_back(in[i]);
            continue;
        }
        const Tokens wordTokens(in.begin() + open + 1, in.begin() + inWord);
        // The call ends up as a single Word token, in which the later rewriteFunctions pass cannot
        // find a chr. So both parts have to go through it here, before they are joined.
        const QString words = SqlLexer::join(rewriteFunctions(wordTokens, dialect)).trimmed();
        const QString column =
            SqlLexer::join(rewriteFunctions(Tokens(in.begin() + inWord + 1, in.begin() + close), dialect)).trimmed();
        QString replacement;
        if (dialect.isSQLite()) {
            // SQLite gets a call to a named function, with the column first and the words second,
            // the reverse of their order in the source text.
            replacement = QStringLiteral("%1(%2,%3)").arg(QLatin1String(SqlDialect::TextSearchFunction), column, words);
        } else {
            const QString sep = QStringLiteral("'[[:space:][:punct:]]+'");
            // Constant words can be split into terms now. For `textsearch('casa azul*' in nome)`,
            // casa is a whole word and goes into the ARRAY that must be contained in the split
            // column, while azul is a prefix and gets its own exists(... like 'azul%'). The two
            // conditions are joined with `and`, so every term has to be found.
            if (const std::optional<QString> constant = constantText(wordTokens)) {
                const QList<SqlDialect::TextSearchTerm> terms = SqlDialect::textSearchTerms(*constant);
                QStringList whole, conditions;
                for (const auto& term : terms) {
                    if (!term.prefix) {
                        whole << QStringLiteral("lower(%1)").arg(SqlLiteral::text(term.word));
                        continue;
                    }
                    // Words hold no punctuation, so no LIKE wildcard either.
                    conditions << QStringLiteral("exists(select 1 from unnest(regexp_split_to_array(lower(%1),%2)) "
                                                 "qv_palavra where qv_palavra like %3)")
                                      .arg(column, sep, SqlLiteral::text(term.word + QLatin1Char('%')));
                }
                if (!whole.isEmpty())
                    conditions.prepend(QStringLiteral("ARRAY[%1]::text[] <@ regexp_split_to_array(lower(%2),%3)")
                                           .arg(whole.join(u','), column, sep));
                // Words that hold nothing but separators give no terms, and the condition is
                // false, just as TextSearchMatches answers for an empty term list.
                replacement = conditions.isEmpty()
                                  ? QStringLiteral("false")
                                  : QStringLiteral("(%1)").arg(conditions.join(QStringLiteral(" and ")));
            } else {
                // Here the words are known only when the query runs, so the engine splits them. A
                // split can leave empty strings at the edges, which array_remove takes out. The
                // cardinality test is needed because an empty array is contained in every array,
                // so a blank search would otherwise match all rows that have a text.
                replacement = QStringLiteral("(array_remove(regexp_split_to_array(lower(%1),%3),'') <@ "
                                             "regexp_split_to_array(lower(%2),%3) and "
                                             "cardinality(array_remove(regexp_split_to_array(lower(%1),%3),''))>0)")
                                  .arg(words, column, sep);
            }
        }
        out.push_back(tok(SqlTokenKind::Word, replacement));
        i = close;
    }
    return out;
}

Tokens rewriteFunctions(Tokens t, const SqlDialect& dialect)
{
    if (!dialect.isSQLite())
        return t;
    for (size_t i = 0; i < t.size(); ++i) {
        // The name is changed only when a parenthesis follows, so a column called chr keeps its
        // name.
        if (t[i].isWord(u"chr")) {
            size_t open = nextSolid(t, i + 1);
            if (open < t.size() && t[open].isPunct(u'('))
                t[i].text = QStringLiteral("char");
        }
    }
    return t;
}

// --- INSERT / UPDATE values fitted to their columns --------------------------

// The value of a constant text expression: 'a' || chr(13) || 'b'.
std::optional<QString> constantText(const Tokens& v)
{
    QString out;
    bool any = false;
    // Values and || must alternate, and this flag says which is due. Two literals side by side, a
    // column name or any other operator make the expression not constant, and the caller gets
    // nullopt.
    bool expectValue = true;
    for (size_t i = 0; i < v.size(); ++i) {
        const SqlToken& t = v[i];
        if (t.isBlank())
            continue;
        if (expectValue) {
            if (t.is(SqlTokenKind::String)) {
                out += SqlLexer::unquote(t.text);
            } else if (t.isWord(u"chr") || t.isWord(u"char")) {
                size_t open = nextSolid(v, i + 1);
                size_t num = nextSolid(v, open + 1);
                size_t close = nextSolid(v, num + 1);
                // Each nextSolid call starts after the previous result, so if one of them ran off
                // the end then close did too. Testing close first therefore guards the indexing of
                // open and num.
                if (close >= v.size() || !v[open].isPunct(u'(') || !v[num].is(SqlTokenKind::Number)
                    || !v[close].isPunct(u')'))
                    return std::nullopt;
                out += QChar(v[num].text.toInt());
                i = close;
            } else {
                return std::nullopt;
            }
            any = true;
            expectValue = false;
        } else {
            if (!t.isOp(u"||"))
                return std::nullopt;
            expectValue = true;
        }
    }
    // Refuses an empty expression, and one that ends on a || with no value after it.
    if (!any || expectValue)
        return std::nullopt;
    return out;
}

struct ValueRange {
    size_t begin, end; // [begin, end)
};

// Splits [begin, end) on commas at depth 0.
std::vector<ValueRange> splitList(const Tokens& t, size_t begin, size_t end)
{
    // The result has at least one range: an empty list gives one empty range, which callers notice
    // because nextSolid reaches the range's end. `a, f(b,c), d` gives three ranges, since the
    // comma inside f lies at depth 1.
    std::vector<ValueRange> out;
    int depth = 0;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        if (t[i].isPunct(u'('))
            ++depth;
        else if (t[i].isPunct(u')'))
            --depth;
        else if (depth == 0 && t[i].isPunct(u',')) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, end});
    return out;
}

size_t matchingClose(const Tokens& t, size_t open)
{
    // `open` must be the index of a '(', so that the first step brings the depth to 1. A text that
    // ends before the group closes gives npos.
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].isPunct(u'('))
            ++depth;
        else if (t[i].isPunct(u')') && --depth == 0)
            return i;
    }
    return std::string::npos;
}

QString plainName(const SqlToken& t)
{
    // Takes off the outer quotes and turns doubled ones into single ones, so `"a""b"` becomes a"b.
    // The case of the name is left as written in both forms.
    if (t.is(SqlTokenKind::QuotedName))
        return t.text.mid(1, t.text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.text;
}

// Fits the value expressions of one statement to their columns. It holds references to the
// caller's token list and parameter map, which must outlive it. It changes token texts but never
// adds or removes tokens, so the ranges the caller has already split and the recorded placeholder
// positions remain right.
class ValueFitter {
public:
    ValueFitter(Tokens& t, QHash<QString, ColumnInfo>& params) : t_(t), params_(params)
    {
        // Positions of '?' placeholders, for naming them.
        int n = 0;
        // The count runs over the whole statement, including placeholders in a WHERE that are
        // never fitted. The numbers therefore follow the order of the placeholders in the text,
        // starting at 0.
        for (size_t i = 0; i < t_.size(); ++i)
            if (t_[i].is(SqlTokenKind::Parameter) && t_[i].text == QStringLiteral("?"))
                questionIndex_[i] = n++;
    }

    void fit(const ValueRange& r, const ColumnInfo& col)
    {
        size_t b = nextSolid(t_, r.begin);
        if (b >= r.end)
            return;
        size_t e = r.end;
        while (e > b && t_[e - 1].isBlank())
            --e;
        // A bound value is not known yet, so its column is recorded instead. The second `?` is
        // stored as "?1", a named parameter under its own text. When a name is used for several
        // columns, the last one fitted stays in the map.
        if (e - b == 1 && t_[b].is(SqlTokenKind::Parameter)) {
            const QString key =
                t_[b].text == QStringLiteral("?") ? QStringLiteral("?%1").arg(questionIndex_.value(b)) : t_[b].text;
            params_.insert(key, col);
            return;
        }
        const Tokens value(t_.begin() + b, t_.begin() + e);
        // Only a constant can be measured here. With a size of 5, `'ab' || 'cdefg'` reads as seven
        // characters and is replaced by one literal holding abcde. Shorter texts and expressions
        // with columns in them stay as written.
        if (IsTextType(col.type) && col.size > 0) {
            if (auto text = constantText(value); text && text->size() > col.size)
                replace(b, e, SqlLiteral::text(text->left(col.size)));
        } else if (!IsTextType(col.type) && col.type != FieldType::Boolean && col.type != FieldType::Unknown
                   && e - b == 1 && t_[b].is(SqlTokenKind::String)
                   && SqlLexer::unquote(t_[b].text).trimmed().isEmpty()) {
            // '' for a date or a number: not set (PostgreSQL would refuse it).
            replace(b, e, QStringLiteral("null"));
        } else if (col.type == FieldType::Boolean && e - b == 1) {
            // Column names, null and the words true and false are neither String nor Number tokens
            // and leave at the return. A text or number outside the two lists below, such as 2, is
            // also left as it is.
            const SqlToken& v = t_[b];
            QString s;
            if (v.is(SqlTokenKind::String))
                s = SqlLexer::unquote(v.text).trimmed().toLower();
            else if (v.is(SqlTokenKind::Number))
                s = v.text;
            else
                return;
            if (s == u"true" || s == u"t" || s == u"1" || s == u"y" || s == u"yes" || s == u"s")
                replace(b, e, QStringLiteral("true"));
            else if (s == u"false" || s == u"f" || s == u"0" || s == u"n" || s == u"no")
                replace(b, e, QStringLiteral("false"));
            else if (s.isEmpty())
                replace(b, e, QStringLiteral("null"));
        }
    }

private:
    void replace(size_t b, size_t e, const QString& text)
    {
        // The first token takes the whole new text and the others are emptied, so that joining
        // gives just the replacement while the token count stays the same.
        t_[b] = tok(SqlTokenKind::Word, text);
        for (size_t k = b + 1; k < e; ++k)
            t_[k].text.clear();
    }

    Tokens& t_;
    QHash<QString, ColumnInfo>& params_;
    QHash<size_t, int> questionIndex_;
};

// Skips "schema." prefixes: returns the index of the table's own name.
size_t tableNameAt(const Tokens& t, size_t i)
{
    // For `public.cliente` the result is the index of cliente. A dot with no name after it ends
    // the search at the last name found.
    for (;;) {
        size_t dot = nextSolid(t, i + 1);
        if (dot < t.size() && t[dot].isPunct(u'.')) {
            size_t n = nextSolid(t, dot + 1);
            if (n < t.size() && isName(t[n])) {
                i = n;
                continue;
            }
        }
        return i;
    }
}

void fitInsert(Tokens& t, const TableLookup& tables, QHash<QString, ColumnInfo>& params)
{
    size_t i = nextSolid(t, 0);
    if (i >= t.size() || !t[i].isWord(u"insert"))
        return;
    i = nextSolid(t, i + 1);
    if (i >= t.size() || !t[i].isWord(u"into"))
        return;
    i = nextSolid(t, i + 1);
    if (i >= t.size() || !isName(t[i]))
        return;
    i = tableNameAt(t, i);
    // A table the lookup does not know leaves the statement untouched, since there are no column
    // types to fit the values to.
    const TableInfo* table = tables(plainName(t[i]));
    if (!table)
        return;
    const size_t afterName = i;
    size_t k = nextSolid(t, i + 1);
    QVector<const ColumnInfo*> targets;
    bool explicitList = false;
    if (k < t.size() && t[k].isPunct(u'(')) {
        size_t close = matchingClose(t, k);
        if (close == std::string::npos)
            return;
        for (const ValueRange& r : splitList(t, k + 1, close)) {
            size_t n = nextSolid(t, r.begin);
            // A listed column that the table does not have gets a null entry instead of being
            // dropped, so that the later values still line up with their own columns.
            targets << (n < r.end ? table->column(plainName(t[n])) : nullptr);
        }
        explicitList = true;
        k = nextSolid(t, close + 1);
    }
    // An INSERT that takes its rows from a SELECT ends here unchanged.
    if (k >= t.size() || !t[k].isWord(u"values"))
        return;
    ValueFitter fitter(t, params);
    QStringList filledColumns;
    size_t p = nextSolid(t, k + 1);
    // One turn for each row of a multi-row VALUES. The target columns worked out for the first row
    // are used again for the following ones.
    while (p < t.size() && t[p].isPunct(u'(')) {
        size_t close = matchingClose(t, p);
        if (close == std::string::npos)
            return;
        const auto values = splitList(t, p + 1, close);
        if (!explicitList && targets.isEmpty()) {
            // Positional insert: the visible columns in order.
            for (const ColumnInfo& c : table->columns) {
                if (c.hidden)
                    continue;
                if (targets.size() == static_cast<int>(values.size()))
                    break;
                targets << &c;
                filledColumns << c.name;
            }
        }
        for (size_t v = 0; v < values.size() && static_cast<int>(v) < targets.size(); ++v)
            if (targets[v])
                fitter.fit(values[v], *targets[v]);
        p = nextSolid(t, close + 1);
        if (p < t.size() && t[p].isPunct(u','))
            p = nextSolid(t, p + 1);
        else
            break;
    }
    // With the names written out, the values go to the visible columns even if hidden ones lie
    // between them. Given visible columns codigo and nome, `insert into cliente values (1,'Ana')`
    // becomes `insert into cliente (codigo,nome) values (1,'Ana')`. The list is appended to the
    // name token, so no index moves.
    if (!explicitList && !filledColumns.isEmpty())
        t[afterName].text += QStringLiteral(" (") + filledColumns.join(u',') + u')';
}

void fitUpdate(Tokens& t, const TableLookup& tables, QHash<QString, ColumnInfo>& params)
{
    size_t i = nextSolid(t, 0);
    if (i >= t.size() || !t[i].isWord(u"update"))
        return;
    i = nextSolid(t, i + 1);
    if (i >= t.size() || !isName(t[i]))
        return;
    i = tableNameAt(t, i);
    const TableInfo* table = tables(plainName(t[i]));
    if (!table)
        return;
    size_t set = nextSolid(t, i + 1);
    if (set < t.size() && !t[set].isWord(u"set")) // an alias
        set = nextSolid(t, set + 1);
    if (set >= t.size() || !t[set].isWord(u"set"))
        return;
    // The assignments run to the first clause word at depth 0.
    size_t end = t.size();
    // The depth keeps a FROM or WHERE inside a parenthesised subselect from ending the list of
    // assignments.
    int depth = 0;
    for (size_t k = set + 1; k < t.size(); ++k) {
        if (t[k].isPunct(u'('))
            ++depth;
        else if (t[k].isPunct(u')'))
            --depth;
        else if (depth == 0 && (isClauseWord(t[k]) || t[k].isPunct(u';'))) {
            end = k;
            break;
        }
    }
    ValueFitter fitter(t, params);
    for (const ValueRange& r : splitList(t, set + 1, end)) {
        size_t name = nextSolid(t, r.begin);
        if (name >= r.end)
            continue;
        size_t eq = nextSolid(t, name + 1);
        // For `c.nome = 'x'` this moves name on to nome and eq on to the `=`. What follows the `=`
        // up to the end of the range is then fitted to that column.
        while (eq < r.end && t[eq].isPunct(u'.')) { // t.col = ...
            name = nextSolid(t, eq + 1);
            eq = nextSolid(t, name + 1);
        }
        if (eq >= r.end || !t[eq].isOp(u"="))
            continue;
        if (const ColumnInfo* c = table->column(plainName(t[name])))
            fitter.fit({eq + 1, r.end}, *c);
    }
}

// Last part of a (qualified) column name, lower case: "cliente.nome" -> "nome".
QString unqualified(const QString& name) { return name.section(u'.', -1).toLower(); }

// The old engine (and SQLite) accept columns in a grouped SELECT that the
// GROUP BY does not name; PostgreSQL wants them aggregated. Such a column
// becomes (array_agg(col))[1] under its own name: one value of its group, as
// before (they are the same across the group where the statement makes sense).
Tokens rewriteGroupBy(const Tokens& in)
{
    Tokens t = in;
    const size_t sel = nextSolid(t, 0);
    if (sel >= t.size() || !t[sel].isWord(u"select"))
        return t;
    // Only words at depth 0 count, so the FROM or GROUP BY of a subselect in the column list is
    // not mistaken for the statement's own. Without both of them at that level the statement is
    // returned as it came.
    size_t from = std::string::npos, groupBy = std::string::npos, groupEnd = t.size();
    int depth = 0;
    for (size_t i = sel + 1; i < t.size(); ++i) {
        if (t[i].isPunct(u'('))
            ++depth;
        else if (t[i].isPunct(u')'))
            --depth;
        else if (depth == 0) {
            if (from == std::string::npos && t[i].isWord(u"from"))
                from = i;
            else if (groupBy == std::string::npos && t[i].isWord(u"group")) {
                const size_t by = nextSolid(t, i + 1);
                if (by < t.size() && t[by].isWord(u"by"))
                    groupBy = by;
            } else if (groupBy != std::string::npos
                       && (t[i].isWord(u"having") || t[i].isWord(u"order") || t[i].isWord(u"limit")
                           || t[i].isWord(u"union") || t[i].isPunct(u';'))) {
                groupEnd = i;
                break;
            }
        }
    }
    if (from == std::string::npos || groupBy == std::string::npos)
        return t;
    QStringList grouped;
    // Each item is brought to one spelling for comparing: single spaces, lower case and no
    // surrounding parentheses, so `( Nome )` is kept as nome.
    for (const ValueRange& r : splitList(t, groupBy + 1, groupEnd)) {
        QString item = SqlLexer::join(Tokens(t.begin() + r.begin, t.begin() + r.end)).simplified().toLower();
        while (item.startsWith(u'(') && item.endsWith(u')'))
            item = item.mid(1, item.size() - 2).trimmed();
        grouped << item;
    }
    auto isGrouped = [&](const QString& col) {
        const QString c = col.toLower();
        for (const QString& g : grouped) {
            if (g == c)
                return true;
            // A bare name matches a qualified one with the same last part, as nome does
            // cliente.nome. Two qualified names must be equal in full: a.nome is not covered by
            // grouping on b.nome.
            if (unqualified(g) == unqualified(c) && (!g.contains(u'.') || !c.contains(u'.')))
                return true;
        }
        return false;
    };
    size_t start = nextSolid(t, sel + 1);
    if (start < from && t[start].isWord(u"distinct"))
        ++start;
    for (const ValueRange& r : splitList(t, start, from)) {
        // colref [[AS] alias]
        size_t b = nextSolid(t, r.begin);
        if (b >= r.end || !isName(t[b]))
            continue;
        size_t e = b;
        for (;;) {
            const size_t dot = nextSolid(t, e + 1);
            if (dot >= r.end || !t[dot].isPunct(u'.'))
                break;
            const size_t n = nextSolid(t, dot + 1);
            if (n >= r.end || !isName(t[n]))
                break;
            e = n;
        }
        const QString col = SqlLexer::join(Tokens(t.begin() + b, t.begin() + e + 1)).simplified().remove(u' ');
        if (col.endsWith(u'*') || isGrouped(col))
            continue;
        // Tells a plain column from an expression that begins with a name. After `nome` may come
        // nothing, or an alias with or without AS. In `sum(valor)` the parenthesis follows the
        // name, so the item is skipped and the aggregate is not wrapped again.
        size_t after = nextSolid(t, e + 1);
        bool hasAlias = false;
        if (after < r.end && t[after].isWord(u"as"))
            after = nextSolid(t, after + 1);
        if (after < r.end && isName(t[after]))
            hasAlias = nextSolid(t, after + 1) >= r.end;
        else if (after < r.end)
            continue; // an expression, not a plain column
        // For `select c.codigo, c.nome from cliente c group by c.codigo` the second item becomes
        // `(array_agg(c.nome))[1] AS nome`. Without the added alias PostgreSQL would name the
        // result column after the function, and reading it as nome would fail.
        t[b].text.prepend(QStringLiteral("(array_agg("));
        t[e].text.append(QStringLiteral("))[1]"));
        if (!hasAlias)
            t[e].text.append(QStringLiteral(" AS ") + unqualified(col));
    }
    return t;
}

} // namespace

// The order of the passes matters. Fitting comes first and can turn an empty date in a SET into
// `data=null`, which rewriteComparisons then recognises as an assignment and keeps. The text
// search goes before rewriteFunctions because it must see the call's tokens while they are still
// separate. Without a table lookup, values are not fitted and parameterColumns stays empty.
SqlDialect::Rewritten SqlDialect::rewrite(const QString& sql, const TableLookup& tables) const
{
    Rewritten out;
    Tokens t = SqlLexer::tokenize(sql);
    if (tables) {
        fitInsert(t, tables, out.parameterColumns);
        fitUpdate(t, tables, out.parameterColumns);
        t = SqlLexer::tokenize(SqlLexer::join(t)); // fitted constants are tokens again
    }
    t = rewriteComparisons(t);
    t = rewriteTextSearch(t, *this);
    t = rewriteFunctions(std::move(t), *this);
    if (isPostgres())
        t = rewriteGroupBy(t);
    out.sql = SqlLexer::join(t);
    return out;
}

QString SqlDialect::beginWriteTransaction() const
{
    // A plain BEGIN in SQLite takes the write lock only at the first write, which can then fail as
    // busy halfway through the work. IMMEDIATE asks for the lock at the start. PostgreSQL has no
    // such form.
    return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString SqlDialect::columnType(FieldType type, int size) const
{
    const bool pg = isPostgres();
    switch (type) {
    // The size counts for String alone. A String without a size becomes TEXT, as do Memo and
    // Unknown.
    case FieldType::String: return size > 0 ? QStringLiteral("VARCHAR(%1)").arg(size) : QStringLiteral("TEXT");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::LargeInt: return QStringLiteral("BIGINT");
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Float: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("NUMERIC(18,4)");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    case FieldType::DateTime: return QStringLiteral("TIMESTAMP");
    case FieldType::Blob: return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case FieldType::Unknown: break;
    }
    return QStringLiteral("TEXT");
}

QVariant SqlDialect::toEngine(const QVariant& v, FieldType type) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Without a column type the value's own type decides, so that dates, times and booleans still
    // get the engine's form. Other values pass through as they are.
    if (type == FieldType::Unknown) {
        switch (v.metaType().id()) {
        case QMetaType::QDate: type = FieldType::Date; break;
        case QMetaType::QTime: type = FieldType::Time; break;
        case QMetaType::QDateTime: type = FieldType::DateTime; break;
        case QMetaType::Bool: type = FieldType::Boolean; break;
        default: return v;
        }
    }
    // Going through fromEngine first lets a date arrive as text or as a QDateTime and still be
    // written in one form. A value that cannot be read as the column's type becomes null.
    const QVariant n = fromEngine(v, type);
    if (!n.isValid())
        return QVariant();
    switch (type) {
    case FieldType::Date: return n.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time: {
        const QTime t = n.toTime();
        // Milliseconds are written only when there are some: half past eight gives 08:30:00, and a
        // quarter of a second later gives 08:30:00.250.
        return t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
    }
    case FieldType::DateTime: {
        const QDateTime d = n.toDateTime();
        return d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                          : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Booleans go to SQLite as the numbers 1 and 0, which fromEngine turns back into a bool.
    case FieldType::Boolean: return isSQLite() ? QVariant(n.toBool() ? 1 : 0) : QVariant(n.toBool());
    default: return n;
    }
}

namespace {

// The whole number of the `n` figures of `s` from `de`; -1 when one is no
// figure. (Lists read thousands of dates and times: Qt's format parser is
// kept for what this does not read.)
int algarismos(const QString& s, qsizetype de, int n)
{
    if (de + n > s.size())
        return -1;
    // Callers ask for four figures at most, so the number cannot overflow an int. Reading "07"
    // goes from 0 to 0 and then to 7.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[de + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QDate parseDate(const QString& s)
{
    // Looks at the first ten characters only, so a time after the date does no harm. Once the
    // figures are read, an impossible month or day gives an invalid QDate directly, which callers
    // test for.
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        const int a = algarismos(s, 0, 4), m = algarismos(s, 5, 2), d = algarismos(s, 8, 2);
        if (a > 0 && m >= 0 && d >= 0)
            return QDate(a, m, d);
    }
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

// hh:mm:ss, with up to three figures of a fraction after '.' or ','.
QTime horaSimples(const QString& s)
{
    const int h = algarismos(s, 0, 2), m = algarismos(s, 3, 2), seg = algarismos(s, 6, 2);
    // A seg that is not negative proves that the text has at least eight characters, so s[2] and
    // s[5] can be read after that test.
    if (h < 0 || m < 0 || seg < 0 || s[2] != u':' || s[5] != u':')
        return {};
    if (s.size() == 8)
        return QTime(h, m, seg);
    if (s[8] != u'.' && s[8] != u',')
        return {};
    int ms = 0;
    // Missing figures count as zero, so the fraction is always scaled to milliseconds: ".5" goes
    // 5, 50, 500. Figures after the third are ignored.
    for (qsizetype i = 9; i < 12; ++i) {
        const int f = i < s.size() ? algarismos(s, i, 1) : 0;
        if (f < 0)
            return {};
        ms = ms * 10 + f;
    }
    return QTime(h, m, seg, ms);
}

QTime parseTime(QString s)
{
    s = s.trimmed();
    if (s.size() >= 8)
        if (const QTime t = horaSimples(s); t.isValid())
            return t;
    if (s.size() > 8 && s[2] == u':' && (s[8] == u'.' || s[8] == u','))
        return QTime::fromString(s.left(12).replace(u',', u'.').leftJustified(12, u'0'),
                                 QStringLiteral("hh:mm:ss.zzz"));
    // Reached when the quick reading fails. "08:30" is too short for it and does not fit hh:mm:ss
    // either, so the hh:mm form reads it as 08:30:00.
    QTime t = QTime::fromString(s.left(8), QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s.left(5), QStringLiteral("hh:mm"));
    return t;
}

QDateTime parseDateTime(const QString& s)
{
    const QDate d = parseDate(s);
    if (!d.isValid())
        return {};
    // The date takes ten characters and one separator follows, a space or a T alike, so the time
    // begins at position 11. A missing or unreadable time counts as midnight, whereas an
    // unreadable date makes the whole value invalid.
    if (s.size() <= 11)
        return QDateTime(d, QTime(0, 0));
    QTime t = parseTime(s.mid(11));
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

} // namespace

namespace {

// The value type a column of `type` keeps its values in (none for Unknown).
int tipoGuardado(FieldType type)
{
    // fromEngine returns a value untouched when its type id equals this one, so the table has to
    // agree with what the conversions there produce. UnknownType is an id no valid QVariant has,
    // so values of an Unknown column never take that shortcut.
    switch (type) {
    case FieldType::Boolean: return QMetaType::Bool;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc: return QMetaType::LongLong;
    case FieldType::Float:
    case FieldType::Currency: return QMetaType::Double;
    case FieldType::Date: return QMetaType::QDate;
    case FieldType::Time: return QMetaType::QTime;
    case FieldType::DateTime: return QMetaType::QDateTime;
    case FieldType::String:
    case FieldType::Memo: return QMetaType::QString;
    case FieldType::Blob: return QMetaType::QByteArray;
    case FieldType::Unknown: break;
    }
    return QMetaType::UnknownType;
}

} // namespace

// Null in gives an invalid QVariant out, and so does text that cannot be read as a date or time.
// Callers can thus treat an invalid result as null.
QVariant SqlDialect::fromEngine(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    // Already in its column's form (a value typed twice on its way in).
    if (id == tipoGuardado(type))
        return v;
    switch (type) {
    case FieldType::Boolean:
        if (id == QMetaType::LongLong) // true unless 0
            return QVariant(*static_cast<const qlonglong*>(v.constData()) != 0);
        if (id == QMetaType::QString) {
            // Blank text means not set and gives null. " T " is trimmed and lowered to t and gives
            // true, while any text outside the list gives false.
            const QString s = v.toString().trimmed().toLower();
            if (s.isEmpty())
                return QVariant();
            return QVariant(s == u"true" || s == u"t" || s == u"1" || s == u"y" || s == u"yes");
        }
        return QVariant(v.toLongLong() != 0 || v.toBool());
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
        if (id == QMetaType::Double)
            return QVariant(static_cast<qlonglong>(v.toDouble()));
        return QVariant(v.toLongLong());
    case FieldType::Float:
    case FieldType::Currency: return QVariant(v.toDouble());
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return v;
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (QDate d = parseDate(v.toString()); d.isValid())
            return d;
        return QVariant();
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return v;
        if (id == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (QTime t = parseTime(v.toString()); t.isValid())
            return t;
        return QVariant();
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return v;
        if (id == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (QDateTime d = parseDateTime(v.toString()); d.isValid())
            return d;
        return QVariant();
    case FieldType::String:
    case FieldType::Memo: return QVariant(v.toString());
    case FieldType::Blob: return QVariant(v.toByteArray());
    case FieldType::Unknown: break;
    }
    // With no column type to follow, the integer types listed are widened to one, so that readers
    // need not tell an Int from a LongLong.
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return QVariant(v.toLongLong());
    default: return v;
    }
}

QStringList SqlDialect::textSearchWords(const QString& text)
{
    QStringList words;
    QString cur;
    for (QChar c : text) {
        // The last test adds ASCII control characters to the separators. "Casa-Azul, 500g" gives
        // casa, azul and 500g.
        const bool sep = c.isSpace() || c.isPunct() || c.isSymbol() || (c.unicode() < 128 && !c.isLetterOrNumber());
        if (sep) {
            if (!cur.isEmpty())
                words << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        words << cur;
    for (QString& w : words)
        w = w.toLower();
    return words;
}

QList<SqlDialect::TextSearchTerm> SqlDialect::textSearchTerms(const QString& words)
{
    QList<TextSearchTerm> terms;
    const QStringList plain = textSearchWords(words);
    // Walk the pattern again to see which word a '*' follows directly.
    qsizetype pos = 0;
    for (const QString& w : plain) {
        // Only separators lie between two words, so the first match from pos on is the word
        // itself. With "cas* azul", cas matches at 0 and pos moves to 3, where the star makes it a
        // prefix. azul then matches at 5 and pos reaches the end, so it is a whole word.
        while (pos < words.size() && !words.mid(pos, w.size()).toLower().startsWith(w))
            ++pos;
        pos += w.size();
        terms.append({w, pos < words.size() && words.at(pos) == QLatin1Char('*')});
    }
    return terms;
}

// Splits the words into terms again at each call. When many texts are tested against the same
// words, the terms can be built once and passed to TextSearchMatches.
bool SqlDialect::textSearchMatches(const QString& words, const QString& text)
{
    return TextSearchMatches(textSearchTerms(words), text);
}

namespace {

// Has to agree with the separators in textSearchWords. If the two differed, a term could hold a
// character at which the text is cut, and it would never be found.
bool separaPalavras(QChar c)
{
    // Among ASCII characters only letters and digits make words: answered
    // without the Unicode tables, as a search asks it of every character.
    const char16_t u = c.unicode();
    if (u < 128)
        return !((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'));
    return c.isSpace() || c.isPunct() || c.isSymbol();
}

// Whether the word `w` of a text is the term (or starts with it), compared in
// lower case as textSearchWords writes the words.
template <typename Palavra> bool casaComTermo(Palavra w, const SqlDialect::TextSearchTerm& t)
{
    const QString& termo = t.word;
    // One character outside ASCII, as in "Pão", sends the whole word through Qt's toLower, since
    // the folding by hand below knows only A to Z.
    for (qsizetype i = 0; i < w.size(); ++i)
        if (QChar(w[i]).unicode() >= 128) {
            const QString minusculas = w.toString().toLower();
            return t.prefix ? minusculas.startsWith(termo) : minusculas == termo;
        }
    if (t.prefix ? w.size() < termo.size() : w.size() != termo.size())
        return false;
    // Compares just the length of the term. For a prefix the rest of the word does not matter: the
    // term cas accepts "Casaco" after three characters. For a whole word the length test above has
    // already made both equally long.
    for (qsizetype i = 0; i < termo.size(); ++i) {
        char16_t c = QChar(w[i]).unicode();
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        if (c != termo[i].unicode())
            return false;
    }
    return true;
}

// The text's words walked once, in place: a search runs this on every row.
template <typename Texto> bool casaPalavras(const QList<SqlDialect::TextSearchTerm>& wanted, Texto text)
{
    if (wanted.isEmpty())
        return false;
    // One flag per term, with faltam counting those still unset, so a repeated word is not counted
    // twice and the walk stops as soon as nothing is missing. Up to eight flags fit without a heap
    // allocation.
    QVarLengthArray<bool, 8> achado(wanted.size(), false);
    qsizetype faltam = wanted.size();
    for (qsizetype i = 0, n = text.size(); i < n && faltam > 0;) {
        while (i < n && separaPalavras(QChar(text[i])))
            ++i;
        qsizetype fim = i;
        while (fim < n && !separaPalavras(QChar(text[fim])))
            ++fim;
        // Separators at the end of the text leave an empty word here. One word may satisfy several
        // terms, as casa does both casa and cas*, so the loop over the terms does not stop at the
        // first hit.
        if (fim > i) {
            const auto palavra = text.mid(i, fim - i);
            for (qsizetype k = 0; k < wanted.size(); ++k)
                if (!achado[k] && casaComTermo(palavra, wanted[k])) {
                    achado[k] = true;
                    --faltam;
                }
        }
        i = fim;
    }
    return faltam == 0;
}

} // namespace

bool TextSearchMatches(const QList<SqlDialect::TextSearchTerm>& wanted, QStringView text)
{
    return casaPalavras(wanted, text);
}

bool TextSearchMatches(const QList<SqlDialect::TextSearchTerm>& wanted, QLatin1StringView ascii)
{
    // The same walk with the text's bytes taken as they are: ASCII letters
    // folded by hand, the terms found marked in one word of bits.
    const qsizetype termos = wanted.size();
    // One bit per term leaves room for 64. Longer lists, and the empty one that must answer false,
    // go to the general walk.
    if (termos == 0 || termos > 64)
        return casaPalavras(wanted, ascii);
    // Expects text of plain ASCII: a byte outside these ranges, including any above 127, is taken
    // as a separator.
    const auto letraOuAlgarismo = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const char* const texto = ascii.data();
    const qsizetype n = ascii.size();
    // Three terms give (1 << 3) - 1 = 7, that is, three set bits. Shifting a 64-bit value by 64 is
    // undefined in C++, so that case is written out.
    const quint64 todos = termos == 64 ? ~quint64(0) : (quint64(1) << termos) - 1;
    quint64 achados = 0;
    for (qsizetype i = 0; i < n && achados != todos;) {
        while (i < n && !letraOuAlgarismo(texto[i]))
            ++i;
        qsizetype fim = i;
        while (fim < n && letraOuAlgarismo(texto[fim]))
            ++fim;
        const qsizetype tamanho = fim - i;
        for (qsizetype k = 0; tamanho > 0 && k < termos; ++k) {
            const SqlDialect::TextSearchTerm& t = wanted[k];
            const qsizetype alvo = t.word.size();
            // Skips terms already found and those whose length rules the word out. This also keeps
            // the comparison below within the word, as alvo is then no greater than tamanho.
            if ((achados >> k & 1) || (t.prefix ? tamanho < alvo : tamanho != alvo))
                continue;
            const QChar* termo = t.word.constData();
            qsizetype j = 0;
            while (j < alvo) {
                char c = texto[i + j];
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + ('a' - 'A'));
                if (termo[j].unicode() != static_cast<char16_t>(c))
                    break;
                ++j;
            }
            // j reaches alvo only if no character differed. A term with a letter outside ASCII
            // cannot get there, because the bytes of the word are all below 128.
            if (j == alvo)
                achados |= quint64(1) << k;
        }
        i = fim;
    }
    return achados == todos;
}
