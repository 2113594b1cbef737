/*
 * Cuts SQL text into tokens in one pass from left to right. scan() chooses each token's kind from
 * its first characters and reports ranges of the text to a callback. tokenize() copies each range
 * into a token, whereas SplitSqlScript() only looks for the semicolons among them, so both agree
 * on what is quoted or commented out. Nothing is kept between calls.
 */
#include "core/SqlLexer.h"

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }

// '$' counts after the first character, so a$b$ stays one word and its '$' never opens a dollar
// quote.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Length of a $tag$ opener at i, or 0.
qsizetype dollarTagLength(const QString& s, qsizetype i)
{
    if (s[i] != u'$')
        return 0;
    // With "$$" the loop does not run and the result is 2; with "$fn$" j stops at i + 3 and the
    // result is 4.
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) {
        if (j == i + 1 && s[j].isDigit())
            return 0; // $1 is a positional parameter, not a tag
        ++j;
    }
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

// End of the quoted text that starts at i; a doubled quote stays inside.
qsizetype quotedEnd(const QString& s, qsizetype i)
{
    // The opening character is also the one that closes, so ' and " share this routine. For
    // 'it''s' the pair at 3 and 4 is stepped over and the result is 7, one past the last quote.
    const QChar q = s[i++];
    while (i < s.size()) {
        if (s[i] == q) {
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Calls push(kind, from, to) for each token of `s` in order; the tokens
// cover the text without gaps.
template <typename Push> void scan(const QString& s, Push push)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Each branch must move i forward, or the loop would not end. Their order matters too:
    // comments are tested before the operators '-' and '/', and ".5" before the lone '.'.
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(SqlTokenKind::Space, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The line break is left for the next Space token.
            while (i < n && s[i] != u'\n')
                ++i;
            push(SqlTokenKind::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(SqlTokenKind::Comment, start, i);
        } else if (c == u'\'' || c == u'"') {
            i = quotedEnd(s, i);
            push(c == u'"' ? SqlTokenKind::QuotedName : SqlTokenKind::String, start, i);
        } else if (qsizetype tl = dollarTagLength(s, i); tl > 0) {
            // The whole opener is looked for, so $b$ inside a $a$ body does not end it.
            qsizetype end = QStringView(s).indexOf(QStringView(s).mid(i, tl), i + tl);
            i = end < 0 ? n : end + tl;
            push(SqlTokenKind::Dollar, start, i);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                // An exponent is taken only when a digit follows: "2e-3" is one number, "2em" is
                // the number 2 and the word em.
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            push(SqlTokenKind::Number, start, i);
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(s[i]))
                ++i;
            push(SqlTokenKind::Word, start, i);
        } else if (c == u'?') {
            ++i;
            push(SqlTokenKind::Parameter, start, i);
        } else if (c == u':' && i + 1 < n && isNameStart(s[i + 1])) {
            // Skips the colon and the first letter, both already tested. In "x::text" the second
            // colon is no name start, so "::" falls through to the operators and text becomes a
            // word.
            i += 2;
            while (i < n && isNamePart(s[i]))
                ++i;
            push(SqlTokenKind::Parameter, start, i);
        } else if (c == u'$' && i + 1 < n && s[i + 1].isDigit()) {
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            push(SqlTokenKind::Parameter, start, i);
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'.' || c == u'[' || c == u']') {
            ++i;
            push(SqlTokenKind::Punct, start, i);
        } else {
            static const char* const twoChar[] = {"<>", "!=", "<=", ">=", "||", "::"};
            bool matched = false;
            if (i + 1 < n) {
                for (const char* op : twoChar) {
                    if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
                        i += 2;
                        matched = true;
                        break;
                    }
                }
            }
            // A character that no branch knows becomes a one-character operator, which keeps the
            // ranges free of gaps.
            if (!matched)
                ++i;
            push(SqlTokenKind::Operator, start, i);
        }
    }
}

} // namespace

SqlTokens SqlLexer::tokenize(const QString& s)
{
    SqlTokens out;
    // About one token per four characters in the program's statements.
    out.reserve(static_cast<size_t>(s.size() / 4 + 1));
    scan(s, [&](SqlTokenKind k, qsizetype from, qsizetype to) { out.push_back({k, s.mid(from, to - from)}); });
    return out;
}

// Gives back exactly the text that tokenize() was given, as long as the tokens are unchanged.
QString SqlLexer::join(const SqlTokens& tokens)
{
    QString out;
    for (const SqlToken& t : tokens)
        out += t.text;
    return out;
}

QString SqlLexer::unquote(const QString& token)
{
    if (token.size() < 2 || !token.startsWith(u'\''))
        return token;
    // Without a closing quote only the opening one is removed: 'ab gives ab.
    QString inner = token.mid(1, token.endsWith(u'\'') ? token.size() - 2 : token.size() - 1);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}

QStringList SplitSqlScript(const QString& script)
{
    // Only the boundaries are looked for: a long journal is not copied
    // token by token.
    QStringList statements;
    qsizetype from = 0;
    bool hasContent = false; // something other than blanks and comments
    // Leaves `from` alone; the caller moves it past the semicolon. A comment ahead of a statement
    // stays in its text, but a piece made only of comments is dropped: "a; -- x" gives just "a".
    auto flush = [&](qsizetype to) {
        if (hasContent)
            statements << QStringView(script).mid(from, to - from).trimmed().toString();
        hasContent = false;
    };
    scan(script, [&](SqlTokenKind k, qsizetype start, qsizetype end) {
        if (k == SqlTokenKind::Punct && script[start] == u';') {
            flush(start);
            from = end;
        } else if (k != SqlTokenKind::Space && k != SqlTokenKind::Comment) {
            hasContent = true;
        }
    });
    // The last statement needs no semicolon after it.
    flush(script.size());
    return statements;
}
