// SQL text handling without a database: the script splitter, the literal
// helper, the dialect's rewrite and the field text of values.
#include "core/BoundLiterals.h"
#include "core/DatabaseError.h"
#include "core/FieldType.h"
#include "core/FieldText.h"
#include "core/SqlDialect.h"
#include "core/SqlLexer.h"
#include "core/SqlLiteral.h"
#include "core/TextSearchMatch.h"

#include "tests/support/QtPrinters.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// BindLiterals turns the constants of a journal statement into ? marks and hands back their values
// in order of appearance. A constant leaves the text only where its position already fixes its
// type. So dates, times, empty texts, booleans, null, function arguments and joined texts are
// expected to stay as written, and a constant that stays must not appear in the value list either.
TEST(BoundLiterals, JournalValuesLeaveTheTextOnlyWhereBindingKeepsTheirMeaning)
{
    // The statement goes in; sql and values are what must come out. The values stand in the order
    // of the question marks, so the first value belongs to the first mark.
    struct Case {
        const char* name;
        QString statement, sql;
        QVariantList values;
    };
    // In "qtde=qtde-1.5,custo=-2" the first minus has an operand on its left, so it stays as an
    // operator and 1.5 is bound. The second follows an equals sign, so it is a sign and the bound
    // value is -2. After a key word such as "then" the number stays in the text together with its
    // minus, and so does the 3 after "else".
    const Case cases[] = {
        {"an insert's values",
         "insert into cupom1 (numero,item,qtde,descricao) values (12,'121',2.50,'D''AGUA')",
         "insert into cupom1 (numero,item,qtde,descricao) values (?,?,?,?)",
         {qlonglong(12), QStringLiteral("121"), 2.5, QStringLiteral("D'AGUA")}},
        {"a sign goes with its number; a minus between operands stays",
         "update produtos set qtde=qtde-1.5,custo=-2 where codigo=7",
         "update produtos set qtde=qtde-?,custo=? where codigo=?",
         {1.5, qlonglong(-2), qlonglong(7)}},
        {"dates, times, empty texts and booleans stay",
         "insert into t (d,h,x,b,n) values ('2026-03-10','10:11:12','',true,null)",
         "insert into t (d,h,x,b,n) values ('2026-03-10','10:11:12','',true,null)",
         {}},
        {"a text that begins with a date or a time stays",
         "insert into t (a,b) values ('2026-03-10 10:11','12:30 ALMOCO')",
         "insert into t (a,b) values ('2026-03-10 10:11','12:30 ALMOCO')",
         {}},
        {"a text that only looks like one in part, or in other figures, is bound",
         "insert into t (a,b,c,d) values ('2026/03/10','1:30','2026-3-10x','１２:３０')",
         "insert into t (a,b,c,d) values (?,?,?,?)",
         {QStringLiteral("2026/03/10"), QStringLiteral("1:30"), QStringLiteral("2026-3-10x"),
          QString::fromUtf8("１２:３０")}},
        {"texts joined to line breaks and function arguments stay",
         "insert into t (a,b) values ('x'||chr(13)||'y',round(2.5))",
         "insert into t (a,b) values ('x'||chr(13)||'y',round(2.5))",
         {}},
        {"a list after in",
         "delete from t where n in (1,2) and s='a'",
         "delete from t where n in (?,?) and s=?",
         {qlonglong(1), qlonglong(2), QStringLiteral("a")}},
        {"a minus after a key word stays",
         "update t set a=case when b=1 then -2 else 3 end",
         "update t set a=case when b=? then -2 else 3 end",
         {qlonglong(1)}},
        {"selects and statements with parameters come back as they were",
         "select * from t where a=1",
         "select * from t where a=1",
         {}},
        {"", "update t set a=? where b=2", "update t set a=? where b=2", {}},
    };
    for (const Case& c : cases) {
        // A statement that already has a ? comes back whole, even though "b=2" could be bound. The
        // caller supplies values by position, and new marks among the old ones could shift them.
        const BoundStatement b = BindLiterals(c.statement);
        EXPECT_EQ(b.sql, c.sql) << c.name;
        EXPECT_EQ(b.values, c.values) << c.name;
    }
}

// The script holds ten semicolons but only four statements. Those inside quotes, a line comment, a
// block comment and a $$ body do not separate, and the empty pieces left by ";;" and by the line
// with a lone semicolon are dropped. The last statement needs no semicolon after it.
TEST(SqlScriptSplit, SplitsOnSemicolonsOutsideQuotesAndComments)
{
    // The text '''' is one quoted apostrophe: an opening quote, a doubled quote and a closing
    // quote. A splitter that lost count there would take the semicolons after it for quoted text
    // and run the update into the create function.
    const QString script = QStringLiteral("insert into t values (1,'a;b');\n"
                                          "insert into t values (2,'linha1\nlinha2;');  -- comment; here\n"
                                          "/* block; comment */ update t set x='''';;\n"
                                          "  ;\n"
                                          "create function f() returns int as $$ select 1; $$ language sql");
    const QStringList s = SplitSqlScript(script);
    // This is an assertion that ends the test, because the checks below index the list and a
    // shorter one would be read past its end.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], QStringLiteral("insert into t values (1,'a;b')"));
    EXPECT_EQ(s[1], QStringLiteral("insert into t values (2,'linha1\nlinha2;')"));
    // Only the end is compared: the two comments stand between the second semicolon that separates
    // and this update, and the test leaves open whether they stay in the piece.
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("update t set x=''''")));
    EXPECT_TRUE(s[3].contains(QStringLiteral("$$ select 1; $$")));
}

// The literal helper writes values straight into SQL text, so its output has to read back as the
// same value whatever characters the text holds, and must not depend on the locale or on exponent
// notation.
TEST(SqlLiteralHelper, WritesEveryKindOfValue)
{
    struct Case {
        QString got, want;
    };
    const Case cases[] = {
        {SqlLiteral::text(QStringLiteral("D'AGUA")), QStringLiteral("'D''AGUA'")},
        {SqlLiteral::text(QString()), QStringLiteral("''")},
        {SqlLiteral::text(QStringLiteral("a\r\nb")), QStringLiteral("'a'||chr(13)||chr(10)||'b'")},
        {SqlLiteral::text(QStringLiteral("\nx")), QStringLiteral("chr(10)||'x'")},
        {SqlLiteral::text(QStringLiteral("x'); delete from t; --")), QStringLiteral("'x''); delete from t; --'")},
        {SqlLiteral::text(QStringLiteral("a\\'b\\")), QStringLiteral("'a'||chr(92)||'''b'||chr(92)")},
        {SqlLiteral::number(1234.5), QStringLiteral("1234.5")},
        {SqlLiteral::number(-0.25), QStringLiteral("-0.25")},
        {SqlLiteral::number(100), QStringLiteral("100")},
        {SqlLiteral::number(1e20), QStringLiteral("100000000000000000000")},
        {SqlLiteral::number(0.00001), QStringLiteral("0.00001")},
        {SqlLiteral::number(0.1 + 0.2), QStringLiteral("0.3")},
        {SqlLiteral::boolean(true), QStringLiteral("true")},
        {SqlLiteral::date(QDate(2024, 1, 31)), QStringLiteral("'2024-01-31'")},
        {SqlLiteral::date(QDate(1000, 12, 1)), QStringLiteral("'1000-12-01'")},
        {SqlLiteral::date(QDate(9999, 9, 9)), QStringLiteral("'9999-09-09'")},
        {SqlLiteral::date(QDate(999, 1, 2)), QStringLiteral("'0999-01-02'")},
        {SqlLiteral::date(QDate(12345, 1, 2)), QStringLiteral("'12345-01-02'")},
        {SqlLiteral::date(QDate()), QStringLiteral("null")},
        {SqlLiteral::time(QTime(7, 5, 9)), QStringLiteral("'07:05:09'")},
        {SqlLiteral::time(QTime(0, 0, 0)), QStringLiteral("'00:00:00'")},
        {SqlLiteral::time(QTime(23, 59, 59, 999)), QStringLiteral("'23:59:59'")},
        {SqlLiteral::time(QTime()), QStringLiteral("null")},
        {SqlLiteral::dateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 31))), QStringLiteral("'2024-03-05 14:07:31'")},
        {SqlLiteral::date(qvfiscal::EncodeDate(2024, 2, 29)), QStringLiteral("'2024-02-29'")},
        {SqlLiteral::date(qvfiscal::DataNaoInformada), QStringLiteral("null")},
        {SqlLiteral::value(QVariant()), QStringLiteral("null")},
        {SqlLiteral::value(QVariant(qlonglong(42))), QStringLiteral("42")},
    };
    // The rows have no name. A failure prints both texts, and the wanted one is enough to find the
    // row.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// One statement and its expected form on each engine. The rows are kept as plain UTF-8 character
// pointers and become QStrings only inside the test.
struct RewriteCase {
    // Becomes part of the test's name, so googletest needs it to be unique and made of letters and
    // digits, with no blanks or punctuation.
    const char* name;
    const char* in;
    const char* sqlite;
    const char* postgres; // nullptr: same as sqlite
};

// The fixture holds no state; it exists so that each row runs and reports as a test of its own.
class DialectRewrite : public ::testing::TestWithParam<RewriteCase> {};

// No table lookup is passed here, so the rewrite can go only by the text. Column types are known
// in the test with columns further down.
TEST_P(DialectRewrite, GivesPortableSql)
{
    const RewriteCase& c = GetParam();
    // SQLite gets the text search as a call to qv_textsearch with the column first and the words
    // second. That is no built-in function of SQLite, so the connection that runs the statement
    // has to provide it. Likewise chr() becomes char(), the name SQLite knows.
    EXPECT_EQ(SqlDialect(SqlEngine::SQLite).rewrite(QString::fromUtf8(c.in)).sql, QString::fromUtf8(c.sqlite));
    // PostgreSQL gets the search spelled out. For 'arr* 5kg' the whole word 5kg goes into an array
    // that must be contained in the words of the column, and arr* becomes an exists with like
    // 'arr%'. A search with no usable word becomes false. A selected column that is not grouped is
    // wrapped as (array_agg(x))[1] and keeps its name through an alias, so "order by nome" still
    // finds it.
    EXPECT_EQ(SqlDialect(SqlEngine::PostgreSQL).rewrite(QString::fromUtf8(c.in)).sql,
              QString::fromUtf8(c.postgres ? c.postgres : c.sqlite));
}

// In SQL a comparison with null is neither true nor false, so "ativo<>true" would drop rows where
// ativo is null. The coalesce counts them as false. "a=true" and "b<>false" need no change, since
// a null row stays out either way. An equals sign that assigns in a set list must be left alone:
// in "set a=null, b=false where c=false" only the last one is a comparison. Inside a case within
// the set list it is a comparison again.
const RewriteCase rewriteCases[] = {
    {"NotTrue", "select * from t where ativo<>true", "select * from t where coalesce(ativo,false)<>true", nullptr},
    {"EqualsFalse", "select * from t where t.ativo = FALSE and x=1",
     "select * from t where coalesce(t.ativo,false) = FALSE and x=1", nullptr},
    {"NotEqualsNull", "select * from t where nsu<>null and a!=null",
     "select * from t where nsu IS NOT NULL and a IS NOT NULL", nullptr},
    {"EqualsNull", "select codigo from v where total<0.001 or total=null",
     "select codigo from v where total<0.001 or total IS NULL", nullptr},
    {"SetKeepsAssignments", "update t set a=null, b=false where c=false",
     "update t set a=null, b=false where coalesce(c,false)=false", nullptr},
    {"CaseInsideSet", "update t set a=(case when b=false then 1 else 0 end)",
     "update t set a=(case when coalesce(b,false)=false then 1 else 0 end)", nullptr},
    {"QuotedTextUntouched", "select 'x=null' from t where a='b<>true'", "select 'x=null' from t where a='b<>true'",
     nullptr},
    {"EqualsTrueUntouched", "select * from t where a=true and b<>false", "select * from t where a=true and b<>false",
     nullptr},
    {"FunctionOperand", "select * from t where upper(a)<>true", "select * from t where coalesce(upper(a),false)<>true",
     nullptr},
    {"TextSearch", "select * from p where textsearch('coca cola' in descricao)",
     "select * from p where qv_textsearch(descricao,'coca cola')",
     "select * from p where (ARRAY[lower('coca'),lower('cola')]::text[] <@ "
     "regexp_split_to_array(lower(descricao),'[[:space:][:punct:]]+'))"},
    {"TextSearchPrefix", "select * from p where textsearch('arr* 5kg' in descricao)",
     "select * from p where qv_textsearch(descricao,'arr* 5kg')",
     "select * from p where (ARRAY[lower('5kg')]::text[] <@ "
     "regexp_split_to_array(lower(descricao),'[[:space:][:punct:]]+') and exists(select 1 from "
     "unnest(regexp_split_to_array(lower(descricao),'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like "
     "'arr%'))"},
    {"TextSearchOnlyPrefixes", "select * from p where textsearch('co* zer*' in descricao)",
     "select * from p where qv_textsearch(descricao,'co* zer*')",
     "select * from p where (exists(select 1 from unnest(regexp_split_to_array(lower(descricao),"
     "'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like 'co%') and exists(select 1 from "
     "unnest(regexp_split_to_array(lower(descricao),'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like "
     "'zer%'))"},
    {"TextSearchNothingToFind", "select * from p where textsearch('* ' in descricao)",
     "select * from p where qv_textsearch(descricao,'* ')", "select * from p where false"},
    {"TextSearchClientList",
     "select codigo from cliente where ((textsearch('JOAO* SILVA*' in nome)) or (dados like '%JOAO SILVA%'))",
     "select codigo from cliente where ((qv_textsearch(nome,'JOAO* SILVA*')) or (dados like '%JOAO SILVA%'))",
     "select codigo from cliente where (((exists(select 1 from unnest(regexp_split_to_array(lower(nome),"
     "'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like 'joao%') and exists(select 1 from "
     "unnest(regexp_split_to_array(lower(nome),'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like "
     "'silva%'))) or (dados like '%JOAO SILVA%'))"},
    {"TextSearchQuoteList",
     "select * from pre where tipo_movimento=0 and status=true and (textsearch('AB*'in id1) or "
     "textsearch('AB*'in nome))",
     "select * from pre where tipo_movimento=0 and status=true and (qv_textsearch(id1,'AB*') or "
     "qv_textsearch(nome,'AB*'))",
     "select * from pre where tipo_movimento=0 and status=true and ((exists(select 1 from "
     "unnest(regexp_split_to_array(lower(id1),'[[:space:][:punct:]]+')) qv_palavra where qv_palavra like 'ab%')) or "
     "(exists(select 1 from unnest(regexp_split_to_array(lower(nome),'[[:space:][:punct:]]+')) qv_palavra where "
     "qv_palavra like 'ab%')))"},
    {"GroupByColumnsNotNamed",
     "select ficha.codigo,cliente.nome,sum(debito) debito,numero n from ficha inner join cliente on "
     "cliente.codigo=ficha.codigo group by ficha.codigo order by nome",
     "select ficha.codigo,cliente.nome,sum(debito) debito,numero n from ficha inner join cliente on "
     "cliente.codigo=ficha.codigo group by ficha.codigo order by nome",
     "select ficha.codigo,(array_agg(cliente.nome))[1] AS nome,sum(debito) debito,(array_agg(numero))[1] n from ficha "
     "inner join cliente on cliente.codigo=ficha.codigo group by ficha.codigo order by nome"},
    {"GroupByInParentheses", "select id3,count(id3) mesas from pre group by(id3)",
     "select id3,count(id3) mesas from pre group by(id3)", nullptr},
    {"Chr", "insert into t values ('a'||chr(13)||'b')", "insert into t values ('a'||char(13)||'b')",
     "insert into t values ('a'||chr(13)||'b')"},
};

// The row's name replaces the running number, giving for example
// Cases/DialectRewrite.GivesPortableSql/NotTrue. A new row in the table becomes a test without
// further code.
INSTANTIATE_TEST_SUITE_P(Cases, DialectRewrite, ::testing::ValuesIn(rewriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a table lookup the rewrite also knows each column's type and length, and changes constants
// to what the column can take.
TEST(DialectRewriteWithColumns, FitsConstantsToTheirColumns)
{
    TableInfo t;
    t.name = QStringLiteral("cli");
    // Each entry starts with name, type and length. The length 5 of nome decides where the texts
    // below are cut; the columns with length 0 have no limit.
    t.columns = {{QStringLiteral("codigo"), FieldType::Integer, 0},
                 {QStringLiteral("nome"), FieldType::String, 5},
                 {QStringLiteral("ativo"), FieldType::Boolean, 0},
                 {QStringLiteral("nascimento"), FieldType::Date, 0},
                 {QLatin1String(HiddenKeyColumn), FieldType::AutoInc, 0, true, false, true}};
    // QString::compare gives 0 for equal names, so the nullptr branch is the one for a table that
    // is not known. The pointer returned is to the local t, which therefore has to outlive every
    // rewrite that uses the lookup.
    const TableLookup tables = [&](const QString& n) { return n.compare(t.name, Qt::CaseInsensitive) ? nullptr : &t; };
    const SqlDialect d(SqlEngine::SQLite);
    // An insert without a column list gets one, taken from the table in its declared order. Three
    // values pair with codigo, nome and ativo, so the list stops there. 'ABCDEFG' is cut to five
    // characters and 'T' becomes true for the boolean column.
    EXPECT_EQ(d.rewrite(QStringLiteral("insert into cli values (1,'ABCDEFG','T')"), tables).sql,
              QStringLiteral("insert into cli (codigo,nome,ativo) values (1,'ABCDE',true)"));
    // The length counts over the whole joined text: AB is two characters, the line feed one, and
    // so only CD of CDEF still fits into five. The 0 becomes false for a boolean column, and an
    // empty text becomes null for a date.
    EXPECT_EQ(
        d.rewrite(QStringLiteral("update cli set nome='AB'||chr(10)||'CDEF', ativo=0, nascimento='' where codigo=1"),
                  tables)
            .sql,
        QStringLiteral("update cli set nome='AB'||char(10)||'CD', ativo=false, nascimento=null where codigo=1"));
    // A parameter has no value yet, so nothing can be cut here. The rewrite reports which column
    // each one feeds instead. Unnamed marks are keyed by position from zero, as ?0, and named ones
    // with their colon. The statement lists nome before codigo, so the pairing must follow its
    // list and not the table's order.
    const auto rw = d.rewrite(QStringLiteral("insert into cli (nome,codigo) values (?,:cod)"), tables);
    // The next check reads the entry under this key, so the test ends here when it is missing.
    ASSERT_TRUE(rw.parameterColumns.contains(QStringLiteral("?0")));
    EXPECT_EQ(rw.parameterColumns.value(QStringLiteral("?0")).size, 5);
    EXPECT_EQ(rw.parameterColumns.value(QStringLiteral(":cod")).type, FieldType::Integer);
}

// All the words asked for must be found, in any order. A word matches a whole word of the text, or
// the start of one when it ends in a star.
TEST(TextSearchRule, MatchesWholeWordsOrWordStarts)
{
    struct Case {
        const char* words;
        const char* text;
        bool match;
    };
    // The hyphen parts COCA from COLA, so "cola" is a whole word there, while "col" needs its star
    // and "oca*" fails because no word starts with it. "coc* 2" fails on its second word: 2 is not
    // 2L. Upper and lower case are the same but accents count, so "açu*" does not find AÇÚCAR.
    // With no words, or a star alone, nothing matches.
    const Case cases[] = {
        {"cola", "COCA-COLA 2L", true},
        {"col", "COCA-COLA 2L", false},
        {"coca 2l", "COCA-COLA 2L", true},
        {"pepsi", "COCA-COLA 2L", false},
        {"", "COCA", false},
        {"açúcar", "AÇÚCAR REFINADO", true},
        {"col*", "COCA-COLA 2L", true},
        {"oca*", "COCA-COLA 2L", false},
        {"coc* 2l", "COCA-COLA 2L", true},
        {"coc* 2", "COCA-COLA 2L", false},
        {"açu*", "AÇÚCAR REFINADO", false},
        {"AÇÚ* ref*", "AÇÚCAR REFINADO", true},
        {"*", "COCA", false},
    };
    // A text of ASCII characters only is also read as its bytes (as SQLite
    // hands it over): the same answers.
    const auto emBytes = [](const char* words, const QByteArray& text) {
        // The view only points at the bytes and copies nothing. They belong to the caller's
        // QByteArray, which lives until the call has returned.
        return TextSearchMatches(SqlDialect::textSearchTerms(QString::fromUtf8(words)), QLatin1StringView(text));
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SqlDialect::textSearchMatches(QString::fromUtf8(c.words), QString::fromUtf8(c.text)), c.match)
            << c.words << " in " << c.text;
        const QByteArray bytes(c.text);
        // An accented letter takes two bytes in UTF-8 and would read here as two Latin-1
        // characters, so those rows are left out. The cast matters where char is signed: such
        // bytes would be negative and pass as smaller than 0x80.
        if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
            EXPECT_EQ(emBytes(c.words, c.text), c.match) << c.words << " in the bytes of " << c.text;
        }
    }
    // The words are asked for in another order than the text has them, which a single forward pass
    // over the text would miss.
    EXPECT_TRUE(emBytes("cha* ver*", "VERDE 12 CHAVE"));
    EXPECT_FALSE(emBytes("cha* ver*", "CHAVE 12 AZUL"));
    EXPECT_TRUE(emBytes("a b c d", "D-C-B-A"));
    // Among ASCII characters only letters and digits make words: any other
    // one (blank, control, punctuation, symbol) parts "AB" from "CD".
    for (char16_t u = 0; u < 128; ++u) {
        // The underscore is not in these ranges, so it parts words like any other punctuation.
        const bool alfanumerico = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // For a hyphen the text is AB-CD and "cd" is a word of it. For the letter x it is ABxCD, a
        // single word, and "cd" must not be found.
        const QString texto = QStringLiteral("AB") + QChar(u) + QStringLiteral("CD");
        EXPECT_EQ(SqlDialect::textSearchMatches(QStringLiteral("cd"), texto), !alfanumerico) << int(u);
        // The first round puts a zero character in the middle. QString and QByteArray carry their
        // length, so CD after it is still part of the text.
        EXPECT_EQ(emBytes("cd", texto.toLatin1()), !alfanumerico) << int(u);
    }
}

// Declared column types as the engines' catalogues give them: the kind of
// field, the length of a text and the scale that makes a numeric money.
TEST(DeclaredTypes, GiveTheFieldKindLengthAndScale)
{
    struct Case {
        const char* declared;
        int scale; // the catalogue's own, -1 when it gives none
        FieldType type;
        // Stays 0 except for a text type with a declared length.
        int size;
    };
    // A numeric with scale 4 is Currency and with another scale Float. The scale in the
    // declaration comes first, and the catalogue's is used when none is written there. A text
    // without a length becomes a Memo, as it has no limit to keep.
    const Case cases[] = {
        {"varchar(60)", -1, FieldType::String, 60},
        {"  VARCHAR ( 14 ) ", -1, FieldType::String, 14},
        {"character varying", -1, FieldType::Memo, 0},
        {"numeric(15,4)", -1, FieldType::Currency, 0},
        {"numeric( 15 , 2 )", -1, FieldType::Float, 0},
        {"numeric", 4, FieldType::Currency, 0},
        {"numeric(15,)", 4, FieldType::Currency, 0}, // no scale written: the catalogue's
        {"decimal(15,3)", -1, FieldType::Float, 0},
        {"char(x) varchar(8)", -1, FieldType::String, 8}, // the first well-formed pair
        {"integer", -1, FieldType::Integer, 0},
        {"bigint", -1, FieldType::LargeInt, 0},
        {"timestamp without time zone", -1, FieldType::DateTime, 0},
        {"date", -1, FieldType::Date, 0},
        {"boolean", -1, FieldType::Boolean, 0},
        {"", -1, FieldType::Unknown, 0},
    };
    for (const Case& c : cases) {
        // Starts with a value that no row expects, so a call that forgets to set the size fails
        // instead of passing by chance.
        int size = -1;
        EXPECT_EQ(FieldTypeFromDeclared(QString::fromLatin1(c.declared), &size, c.scale), c.type) << c.declared;
        EXPECT_EQ(size, c.size) << c.declared;
    }
}

TEST(FieldTextSemantics, ValuesReadAsTheyAlwaysDid)
{
    struct Case {
        QVariant value;
        FieldType type;
        const char* text;
    };
    // Field text is for people, unlike the SQL literals above: the decimal sign is a comma, dates
    // run day first, and 1e20 is shown as 1E20 instead of being written out. A null value gives an
    // empty text for boolean and integer alike. A date with time at exactly midnight shows the
    // date alone.
    const Case cases[] = {
        {QVariant(true), FieldType::Boolean, "True"},
        {QVariant(false), FieldType::Boolean, "False"},
        {QVariant(), FieldType::Boolean, ""},
        {QVariant(), FieldType::Integer, ""},
        {QVariant(1.5), FieldType::Float, "1,5"},
        {QVariant(100.0), FieldType::Float, "100"},
        {QVariant(-0.25), FieldType::Currency, "-0,25"},
        {QVariant(0.1 + 0.2), FieldType::Float, "0,3"},
        {QVariant(1e20), FieldType::Float, "1E20"},
        {QVariant(0.000001), FieldType::Float, "1E-6"},
        {QVariant(123456.789), FieldType::Float, "123456,789"},
        {QVariant(qlonglong(42)), FieldType::Integer, "42"},
        {QVariant(QDate(2024, 1, 31)), FieldType::Date, "31/01/2024"},
        {QVariant(QTime(7, 5, 9)), FieldType::Time, "07:05:09"},
        {QVariant(QDateTime(QDate(2024, 1, 31), QTime(13, 0, 1))), FieldType::DateTime, "31/01/2024 13:00:01"},
        {QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))), FieldType::DateTime, "31/01/2024"},
        {QVariant(QStringLiteral("D'AGUA")), FieldType::String, "D'AGUA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldValueToText(c.value, c.type), QString::fromUtf8(c.text)) << c.text;
}

// The way back from typed text to a value. Text that does not fit the field's type must raise an
// error and not quietly become zero or an empty date.
TEST(FieldTextSemantics, TextAssignedToFields)
{
    EXPECT_EQ(FieldTextToValue(QStringLiteral("1,5"), FieldType::Float).toDouble(), 1.5);
    // The dot separates thousands and is dropped, and the comma is the decimal sign, giving
    // 1234.5.
    EXPECT_EQ(FieldTextToValue(QStringLiteral("1.234,5"), FieldType::Float).toDouble(), 1234.5);
    EXPECT_EQ(FieldTextToValue(QStringLiteral("True"), FieldType::Boolean).toBool(), true);
    EXPECT_EQ(FieldTextToValue(QStringLiteral("31/01/2024"), FieldType::Date).toDate(), QDate(2024, 1, 31));
    // An empty text empties the field: the result is an invalid QVariant, not the number 0.
    EXPECT_FALSE(FieldTextToValue(QString(), FieldType::Integer).isValid());
    EXPECT_THROW(FieldTextToValue(QStringLiteral("abc"), FieldType::Integer), EDatabaseError);
    // The text has the shape of a date, but no month has a day 32, so checking the pattern alone
    // is not enough.
    EXPECT_THROW(FieldTextToValue(QStringLiteral("32/01/2024"), FieldType::Date), EDatabaseError);
}

} // namespace
