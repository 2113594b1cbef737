#pragma once
// Splits SQL text into tokens so that rewrites and the script splitter never
// look inside quoted text, quoted names or comments.
#include <QString>
#include <QStringList>
#include <vector>

enum class SqlTokenKind {
    Space, // blanks and line breaks
    Comment, // -- to the end of the line, or /* ... */
    String, // '...' with '' inside
    Dollar, // $tag$ ... $tag$ (PostgreSQL function bodies)
    QuotedName, // "..."
    Number,
    Word, // names and key words
    Parameter, // ?, :name
    Operator, // = <> != < > <= >= || :: + - * / %
    Punct, // ( ) , ; .
};

struct SqlToken {
    SqlTokenKind kind;
    QString text;

    bool is(SqlTokenKind k) const { return kind == k; }
    bool isWord(QStringView w) const { return kind == SqlTokenKind::Word && text.compare(w, Qt::CaseInsensitive) == 0; }
    bool isPunct(QChar c) const { return kind == SqlTokenKind::Punct && text.size() == 1 && text[0] == c; }
    bool isOp(QStringView op) const { return kind == SqlTokenKind::Operator && text == op; }
    bool isBlank() const { return kind == SqlTokenKind::Space || kind == SqlTokenKind::Comment; }
};

using SqlTokens = std::vector<SqlToken>;

class SqlLexer {
public:
    // Never fails: an unterminated quote runs to the end of the text.
    static SqlTokens tokenize(const QString& sql);
    static QString join(const SqlTokens& tokens);

    // The value of a '...' token ('' becomes ').
    static QString unquote(const QString& stringToken);
};

// A script as separate statements: split on ';' outside quotes and comments;
// blank statements are dropped, each statement is trimmed.
QStringList SplitSqlScript(const QString& script);
