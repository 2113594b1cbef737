/*
 * Replaces the literal values of one INSERT, UPDATE or DELETE with "?" marks and collects the
 * values in the order of those marks. The text is cut into tokens, a list of indexes steps over
 * the blanks, and the neighbours of each number or string decide whether it can go. Replaced
 * tokens are edited in place and the whole list is joined again, so blanks and untouched text keep
 * their position. A literal in a doubtful place is left as written.
 */
#include "core/BoundLiterals.h"

#include "core/SqlLexer.h"

#include <algorithm>
#include <vector>

namespace {

// Key words after which a minus is a sign and a "(" opens no function call.
bool isKeyWord(const SqlToken& t)
{
    // Without "values" here, the "(" of "values (12)" would count as a function's and the 12 would
    // stay in the text.
    static const QStringList words = {
        QStringLiteral("values"), QStringLiteral("in"),     QStringLiteral("and"),     QStringLiteral("or"),
        QStringLiteral("not"),    QStringLiteral("where"),  QStringLiteral("set"),     QStringLiteral("on"),
        QStringLiteral("then"),   QStringLiteral("else"),   QStringLiteral("when"),    QStringLiteral("select"),
        QStringLiteral("is"),     QStringLiteral("like"),   QStringLiteral("between"), QStringLiteral("exists"),
        QStringLiteral("case"),   QStringLiteral("return"), QStringLiteral("from"),    QStringLiteral("into"),
    };
    return t.is(SqlTokenKind::Word) && words.contains(t.text, Qt::CaseInsensitive);
}

bool isComparison(const SqlToken& t)
{
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                    QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="),
                                    QStringLiteral(">=")};
    return t.is(SqlTokenKind::Operator) && ops.contains(t.text);
}

bool isArithmetic(const SqlToken& t) { return t.isOp(u"+") || t.isOp(u"-") || t.isOp(u"*") || t.isOp(u"/"); }

// Something a binary operator can follow: a value, a name or a ")".
bool endsOperand(const SqlToken& t)
{
    // Tells the two uses of "-" apart: in "qtde-2" it follows a name and subtracts, in "(-2" it
    // follows no operand and is a sign.
    return (t.is(SqlTokenKind::Word) && !isKeyWord(t)) || t.is(SqlTokenKind::QuotedName) || t.is(SqlTokenKind::Number)
           || t.is(SqlTokenKind::String) || t.isPunct(u')');
}

} // namespace

// A text whose meaning a bound value could change: a date or time the
// data layer would convert for its column, or the empty text.
bool BoundLiterals::keptText(const QString& value)
{
    if (value.isEmpty())
        return true;
    // It begins with a date (dddd-dd-dd) or a time (dd:dd), in ASCII figures.
    const auto figures = [&value](std::initializer_list<qsizetype> at) {
        return std::all_of(at.begin(), at.end(),
                           [&value](qsizetype i) { return value[i].unicode() >= u'0' && value[i].unicode() <= u'9'; });
    };
    // The size is tested first because the figures are read by position. Only the start counts, so
    // "2024-05-10 08:00" stays literal as well.
    if (value.size() >= 10 && value[4] == u'-' && value[7] == u'-' && figures({0, 1, 2, 3, 5, 6, 8, 9}))
        return true;
    return value.size() >= 5 && value[2] == u':' && figures({0, 1, 3, 4});
}

QVariant BoundLiterals::numberValue(const QString& text, bool negative)
{
    bool ok = false;
    // "12" becomes an integer; "2.5" and "1e3" go straight to the double. Whole figures too large
    // for 64 bits, such as 9223372036854775808, fail the first conversion and also end as a
    // double.
    if (!text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive)) {
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return negative ? -n : n;
    }
    const double d = text.toDouble(&ok);
    return ok ? QVariant(negative ? -d : d) : QVariant();
}

BoundStatement BindLiterals(const QString& statement)
{
    SqlTokens tokens = SqlLexer::tokenize(statement);
    std::vector<size_t> solid; // the tokens that are not blanks
    for (size_t i = 0; i < tokens.size(); ++i)
        if (!tokens[i].isBlank())
            solid.push_back(i);
    if (solid.empty())
        return {statement, {}};
    const SqlToken& first = tokens[solid.front()];
    if (!first.isWord(u"insert") && !first.isWord(u"update") && !first.isWord(u"delete"))
        return {statement, {}};
    // One parameter already present stops everything: new "?" marks among the caller's own would
    // shift the positions its values are bound to.
    for (size_t i : solid)
        if (tokens[i].is(SqlTokenKind::Parameter))
            return {statement, {}};

    BoundStatement out;
    std::vector<bool> calls; // for each open "(": whether it is a function's
    const auto at = [&](size_t k) -> const SqlToken* { return k < solid.size() ? &tokens[solid[k]] : nullptr; };
    for (size_t k = 0; k < solid.size(); ++k) {
        SqlToken& t = tokens[solid[k]];
        if (t.isPunct(u'(')) {
            const SqlToken* before = k > 0 ? at(k - 1) : nullptr;
            // A table's column list, as in "cupom1 (numero,item)", is marked as a call too; it
            // holds names, so no value is lost by that.
            calls.push_back(before && before->is(SqlTokenKind::Word) && !isKeyWord(*before));
            continue;
        }
        if (t.isPunct(u')')) {
            if (!calls.empty())
                calls.pop_back();
            continue;
        }
        const bool number = t.is(SqlTokenKind::Number);
        if (!(number || t.is(SqlTokenKind::String)))
            continue;
        // Looks at every open level, not just the innermost: the 2 in "round((qtde+2),1)" is still
        // inside a call and stays written.
        if (std::find(calls.begin(), calls.end(), true) != calls.end())
            continue;
        const SqlToken* next = at(k + 1);
        if (next && (next->isOp(u"||") || next->isOp(u"::")))
            continue;
        const SqlToken* before = k > 0 ? at(k - 1) : nullptr;
        if (!before)
            continue;
        bool negative = false;
        SqlToken* sign = nullptr;
        if (before->isPunct(u'(') || before->isPunct(u',') || isComparison(*before)) {
            // A whole operand.
        } else if (isArithmetic(*before)) {
            // In "qtde=qtde-2.5" the minus follows a name, so it stays and 2.5 is bound. In
            // "values (-3)" it follows "(", so -3 is bound and the minus goes.
            const SqlToken* operand = k > 1 ? at(k - 2) : nullptr;
            if (operand && endsOperand(*operand)) {
                // The right side of a binary operator.
            } else if (number && before->isOp(u"-") && operand
                       && (operand->isPunct(u'(') || operand->isPunct(u',') || isComparison(*operand))) {
                negative = true; // a sign: it goes with the value
                sign = &tokens[solid[k - 1]];
            } else {
                continue;
            }
        } else {
            continue;
        }
        QVariant value;
        if (number) {
            value = BoundLiterals::numberValue(t.text, negative);
        } else {
            const QString text = SqlLexer::unquote(t.text);
            if (!BoundLiterals::keptText(text))
                value = text;
        }
        // Kept texts and unreadable numbers leave here, before the sign is touched, so their minus
        // is not lost.
        if (!value.isValid())
            continue;
        // The value already carries the minus; leaving it in the text would negate it twice.
        if (sign)
            sign->text.clear();
        // Only the text changes, not the token's kind: in "(1-2)" the replaced 1 still counts as a
        // number when the 2 is judged.
        t.text = QStringLiteral("?");
        out.values << value;
    }
    out.sql = SqlLexer::join(tokens);
    return out;
}
