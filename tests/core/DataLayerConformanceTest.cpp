// The data layer's contract, run unchanged on SQLite and on PostgreSQL.
#include "core/AbntRounding.h"
#include "core/ArredondamentoSql.h"
#include "core/DataSetModel.h"
#include "core/LinhaLida.h"
#include "core/SqlLiteral.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "core/UnsyncedCommits.h"
#include "tests/support/TcpRelay.h"
#include "tests/support/TestDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qvtest::CreateTable;

class DataLayer : public qvtest::BothEngines {
protected:
    void SetUp() override
    {
        qvtest::BothEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateTable(banco(), QStringLiteral("cli"),
                    {{QStringLiteral("codigo"), ColumnType::Integer},
                     {QStringLiteral("nome"), ColumnType::String, 10},
                     {QStringLiteral("obs"), ColumnType::Memo},
                     {QStringLiteral("ativo"), ColumnType::Boolean},
                     {QStringLiteral("limite"), ColumnType::Float},
                     {QStringLiteral("fator"), ColumnType::Float},
                     {QStringLiteral("nascimento"), ColumnType::Date},
                     {QStringLiteral("hora"), ColumnType::Time},
                     {QStringLiteral("cadastro"), ColumnType::TimeStamp}},
                    QStringLiteral("codigo"));
    }

    // The statement fails through Qt's driver, and through the data layer
    // with the same message.
    void expectFailsAsThroughTheDriver(const QString& sql, const QVariantList& values)
    {
        QSqlQuery q(banco().connection());
        bool ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = q.exec();
        }
        ASSERT_FALSE(ok);
        const QString driver = q.lastError().text().trimmed();
        q = QSqlQuery();
        try {
            banco().Exec(sql, SqlParams(values));
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), driver);
        }
    }

    qlonglong count(const QString& where = QStringLiteral("1=1"))
    {
        return banco().SelectValue(QStringLiteral("select count(*) from cli where ") + where).toLongLong();
    }
};

TEST_P(DataLayer, ScriptWithSemicolonsAndLineBreaksInQuotesReportsProgress)
{
    QVector<int> progress;
    dm().qru.SetSQL(QStringLiteral("insert into cli (codigo,nome) values (1,'a;b');\n"
                                   "insert into cli (codigo,nome,obs) values (2,'c','linha1\nlinha2;x');\n"
                                   "insert into cli (codigo,nome) values (3,'d');\n"
                                   "update cli set obs='fim' where codigo=3;"));
    dm().qru.OnQueryProgress = [&](int p) { progress << p; };
    dm().qru.ExecSQL();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select nome from cli where codigo=1")).toString(),
              QStringLiteral("a;b"));
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select obs from cli where codigo=2")).toString(),
              QStringLiteral("linha1\nlinha2;x"));
    EXPECT_EQ(progress, (QVector<int>{0, 25, 50, 75, 100}));
}

TEST_P(DataLayer, FailingScriptLeavesNothingBehind)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,nome) values (1,'antes')"));
    const QString script = QStringLiteral("insert into cli (codigo,nome) values (2,'x');"
                                          "update cli set nome='depois' where codigo=1;"
                                          "insert into cli (codigo,nome) values (2,'duplicado');");
    EXPECT_THROW(banco().ExecScript(script), EDatabaseError);
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select nome from cli where codigo=1")).toString(),
              QStringLiteral("antes"));
}

TEST_P(DataLayer, ScopedTransactionRollsBackUnlessCommittedAndAfterAnyFailure)
{
    {
        Transaction tx(banco());
        banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction tx(banco());
        banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    // A failed statement takes the whole transaction with it, on both engines.
    Transaction tx(banco());
    banco().Exec(QStringLiteral("insert into cli (codigo) values (2)"));
    EXPECT_THROW(banco().Exec(QStringLiteral("insert into cli (codigo) values (1)")), EDatabaseError);
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_THROW(tx.commit(), EDatabaseError);
    EXPECT_EQ(count(), 1);
    // The connection goes on working.
    banco().Exec(QStringLiteral("insert into cli (codigo) values (3)"));
    EXPECT_EQ(count(), 2);
}

TEST_P(DataLayer, FieldTextSemanticsAreTheSameOnBothEngines)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,nome,ativo,limite,fator,nascimento,hora,cadastro) values "
                                "(1,'ANA',true,1234.5,0.1,'2024-01-31','07:05:09','2024-03-05 14:07:31'),"
                                "(2,null,false,100,1e20,null,null,'2024-03-05 00:00:00'),"
                                "(3,'',null,null,null,null,null,null)"));
    DataSet& q = dm().qru;
    q.SetSQL(QStringLiteral("select * from cli order by codigo"));
    q.Open();
    struct Want {
        const char *nome, *ativo, *limite, *fator, *nascimento, *hora, *cadastro;
    };
    const Want want[] = {
        {"ANA", "True", "1234,5", "0,1", "31/01/2024", "07:05:09", "05/03/2024 14:07:31"},
        {"", "False", "100", "1E20", "", "", "05/03/2024"},
        {"", "", "", "", "", "", ""},
    };
    for (const Want& w : want) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QString::fromUtf8(w.nome));
        EXPECT_EQ(q.FieldByName(QStringLiteral("ATIVO")).AsString(), QString::fromUtf8(w.ativo));
        EXPECT_EQ(q.FieldByName(QStringLiteral("limite")).AsString(), QString::fromUtf8(w.limite));
        EXPECT_EQ(q.FieldByName(QStringLiteral("fator")).AsString(), QString::fromUtf8(w.fator));
        EXPECT_EQ(q.FieldByName(QStringLiteral("nascimento")).AsString(), QString::fromUtf8(w.nascimento));
        EXPECT_EQ(q.FieldByName(QStringLiteral("hora")).AsString(), QString::fromUtf8(w.hora));
        EXPECT_EQ(q.FieldByName(QStringLiteral("cadastro")).AsString(), QString::fromUtf8(w.cadastro));
        q.Next();
    }
    EXPECT_TRUE(q.Eof());
    // A grid shows the yes/no column in words, whatever the stored text.
    {
        DataSetModel grade(&q);
        int ativo = 0;
        while (ativo < grade.columnCount() && grade.fieldAt(ativo)->FieldName().compare("ativo", Qt::CaseInsensitive))
            ++ativo;
        QStringList vistos;
        for (int r = 0; r < grade.rowCount(); ++r)
            vistos << grade.data(grade.index(r, ativo)).toString();
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não"), QString()}));
    }
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("codigo")).AsInteger(), 1);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("ativo")).AsBoolean());
    EXPECT_EQ(q.FieldByName(QStringLiteral("limite")).AsCurrency(), qvfiscal::Currency::fromDouble(1234.5));
    EXPECT_EQ(q.FieldByName(QStringLiteral("nascimento")).AsDateTime(), qvfiscal::EncodeDate(2024, 1, 31));
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("limite")).AsFloat(), 0.0);
    EXPECT_FALSE(q.FieldByName(QStringLiteral("ativo")).AsBoolean());
    EXPECT_EQ(q.FieldByName(QStringLiteral("nascimento")).AsDateTime(), qvfiscal::DataNaoInformada);
    // Aggregates read as numbers and dates on both engines.
    q.SetSQL(QStringLiteral("select max(nascimento) ultima, sum(limite) total, count(*) qtde from cli"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ultima")).AsString(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("total")).AsString(), QStringLiteral("1334,5"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("qtde")).AsInteger(), 3);
    // A grid shows a quantity with three decimals on both engines; a count
    // stays a whole number and other figures keep their own text.
    q.SetSQL(QStringLiteral("select sum(limite) total, sum(limite) qtd_vendida, sum(fator)*0 estoque, count(*) qtde "
                            "from cli where codigo<3"));
    q.Open();
    DataSetModel grade(&q);
    QStringList vistos;
    for (int c = 0; c < grade.columnCount(); ++c)
        vistos << grade.fieldAt(c)->FieldName().toLower() + u'=' + grade.data(grade.index(0, c)).toString();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("total=1334,5"), QStringLiteral("qtd_vendida=1.334,500"),
                                   QStringLiteral("estoque=0,000"), QStringLiteral("qtde=2")}));
}

TEST_P(DataLayer, OldEngineIdiomsFindTheSameRows)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,nome,ativo) values (1,'A',true),(2,'B',false),(3,null,null)"));
    struct Case {
        const char* where;
        QList<int> codes;
    };
    const Case cases[] = {
        {"ativo<>true", {2, 3}},
        {"ativo=false", {2, 3}},
        {"ativo=true", {1}},
        {"nome<>null", {1, 2}},
        {"nome=null", {3}},
        {"not (ativo<>true)", {1}},
        {"ativo != true and nome<>null", {2}},
    };
    for (const Case& c : cases) {
        const RowSet rs = banco().Select(
            QStringLiteral("select codigo from cli where %1 order by codigo").arg(QString::fromUtf8(c.where)));
        QList<int> got;
        for (const Row& r : rs.rows)
            got << r[0].toInt();
        EXPECT_EQ(got, c.codes) << c.where;
    }
    // An UPDATE keeps "set x=null" an assignment.
    banco().Exec(QStringLiteral("update cli set nome=null, ativo=false where ativo=true"));
    EXPECT_EQ(count(QStringLiteral("nome is null")), 2);
    EXPECT_EQ(count(QStringLiteral("ativo=false")), 3);
}

TEST_P(DataLayer, GroupedSelectMayNameColumnsItDoesNotGroup)
{
    CreateTable(banco(), QStringLiteral("mov"),
                {{QStringLiteral("codigo"), ColumnType::Integer},
                 {QStringLiteral("nome"), ColumnType::String, 10},
                 {QStringLiteral("ativo"), ColumnType::Boolean},
                 {QStringLiteral("valor"), ColumnType::Float}});
    banco().Exec(QStringLiteral("insert into mov (codigo,nome,valor,ativo) values "
                                "(1,'ANA',10,true),(1,'ANA',5,true),(2,'BIA',1,null)"));
    const RowSet rs = banco().Select(
        QStringLiteral("select codigo,mov.nome,ativo,sum(valor) total from mov group by codigo order by codigo"));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("nome")), 1);
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs.rows[0][3].toDouble(), 15.0);
    EXPECT_EQ(rs.rows[1][1].toString(), QStringLiteral("BIA"));
}

// A builder's row read by name: in any case (PostgreSQL gives the names in
// small letters), the first column that matches, as fieldIndex finds it, even
// when a later one is written exactly as asked.
TEST(LinhaLidaTest, ReadsTheFirstColumnOfTheNameInAnyCase)
{
    RowSet rs;
    for (const char* nome : {"un_trib", "UN_Trib", "Qtde"})
        rs.fields.push_back({QString::fromLatin1(nome)});
    rs.rows.push_back({QStringLiteral("KG"), QStringLiteral("CX"), 2.5});
    const LinhaLida l(rs, &rs.rows.front());
    EXPECT_EQ(l.texto("UN_Trib"), QStringLiteral("KG"));
    EXPECT_EQ(l.numero("qtde"), 2.5);
    EXPECT_TRUE(l.nulo("Qtd"));
    EXPECT_TRUE(LinhaLida(rs, nullptr).texto("Qtde").isEmpty());
}

TEST_P(DataLayer, TextSearchMatchesWholeWordsOrWordStarts)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,obs) values (1,'COCA-COLA 2L'),(2,'COCA ZERO'),"
                                "(3,'COCADA'),(4,null)"));
    struct Case {
        const char* words;
        QList<int> codes;
    };
    const Case cases[] = {{"coca", {1, 2}},  {"cola", {1}},       {"COCA zero", {2}},   {"cocada", {3}},
                          {"oca", {}},       {"coc*", {1, 2, 3}}, {"coca*", {1, 2, 3}}, {"co* ze*", {2}},
                          {"coca ze*", {2}}, {"oca*", {}}};
    for (const Case& c : cases) {
        const RowSet rs =
            banco().Select(QStringLiteral("select codigo from cli where textsearch(%1 in obs) order by codigo")
                               .arg(SqlLiteral::text(QString::fromUtf8(c.words))));
        QList<int> got;
        for (const Row& r : rs.rows)
            got << r[0].toInt();
        EXPECT_EQ(got, c.codes) << c.words;
    }
}

// Sums of rounded line values are made in the statement: the engine's
// rounding is the program's (ties to the even figure, a tie only when nothing
// follows it, negatives by their size, nothing as 0).
TEST_P(DataLayer, ABNTRoundingInAStatementIsTheProgramsRounding)
{
    CreateTable(banco(), QStringLiteral("arr"),
                {{QStringLiteral("id"), ColumnType::Integer}, {QStringLiteral("x"), ColumnType::Float}});
    struct Case {
        QVariant x;
        int casas;
        double esperado; // worked by hand
    };
    const Case cases[] = {{1.2345, 3, 1.234},  {1.2355, 3, 1.236},   {1.23451, 3, 1.235}, {-1.2345, 3, -1.234},
                          {1.2346, 3, 1.235},  {0.125, 3, 0.125},    {3.333, 3, 3.333},   {2.5, 0, 2},
                          {3.5, 0, 4},         {0.416625, 3, 0.417}, {1.249875, 2, 1.25}, {1.005, 2, 1.0},
                          {QVariant(), 3, 0.0}};
    int id = 0;
    for (const Case& c : cases)
        banco().Exec(QStringLiteral("insert into arr (id,x) values (?,?)"), {++id, c.x});
    id = 0;
    for (const Case& c : cases) {
        ++id;
        const double sql =
            banco()
                .SelectValue(QStringLiteral("select %1 from arr where id=?")
                                 .arg(ArredondaABNTEmSql(banco().dialect(), QStringLiteral("x"), c.casas)),
                             {id})
                .toDouble();
        EXPECT_DOUBLE_EQ(sql, c.esperado) << c.x.toString().toStdString() << " at " << c.casas;
        EXPECT_DOUBLE_EQ(sql, ArredondaABNT(c.x.toDouble(), c.casas)) << c.x.toString().toStdString();
    }
}

TEST_P(DataLayer, AutoIncTakesAssignedAndExplicitValues)
{
    CreateTable(
        banco(), QStringLiteral("cx"),
        {{QStringLiteral("indice"), ColumnType::AutoInc}, {QStringLiteral("descricao"), ColumnType::String, 20}},
        QStringLiteral("indice"));
    EXPECT_EQ(banco().catalogue().table(QStringLiteral("cx"))->column(QStringLiteral("indice"))->type,
              FieldType::AutoInc);
    for (const char* sql :
         {"insert into cx (descricao) values ('a')", "insert into cx (descricao) values ('b')",
          "insert into cx (indice,descricao) values (10,'explicito')", "insert into cx (descricao) values ('c')",
          "insert into cx (indice,descricao) values (5,'abaixo')", "insert into cx (descricao) values ('d')"})
        banco().Exec(QString::fromUtf8(sql));
    // Through a data set too: the engine's number comes back into the row.
    DataSet& t = dm().Tabela(QStringLiteral("tblcx"), banco(), QStringLiteral("cx"));
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("e"));
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("indice")).AsInteger(), 13);
    const RowSet rs = banco().Select(QStringLiteral("select indice, descricao from cx order by indice"));
    QStringList got;
    for (const Row& r : rs.rows)
        got << r[0].toString() + u'=' + r[1].toString();
    EXPECT_EQ(got, (QStringList{"1=a", "2=b", "5=abaixo", "10=explicito", "11=c", "12=d", "13=e"}));
}

TEST_P(DataLayer, ATablesDescriptionNamesItsColumnsKeyAndIndexes)
{
    banco().Exec(QStringLiteral("create table desc_t (a integer not null, b varchar(30) not null, c varchar(7), "
                                "primary key (a, b))"));
    banco().Exec(QStringLiteral("create index desc_t_bc on desc_t (b, c)"));
    // Looked for in any case; nothing is found for a table that is not there.
    const TableInfo* t = banco().catalogue().table(QStringLiteral("DESC_T"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(banco().catalogue().table(QStringLiteral("desc_nada")), nullptr);
    EXPECT_EQ(t->name, QStringLiteral("desc_t"));
    ASSERT_EQ(t->columns.size(), 3);
    const struct {
        const char* name;
        int size;
        bool notNull;
    } expected[] = {{"a", 0, true}, {"b", 30, true}, {"c", 7, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const ColumnInfo& c = t->columns[i];
        EXPECT_EQ(c.name, QLatin1String(expected[i].name));
        EXPECT_EQ(c.size, expected[i].size);
        EXPECT_EQ(c.notNull, expected[i].notNull);
        EXPECT_EQ(c.primaryKey, i < 2);
        EXPECT_FALSE(c.hidden);
    }
    EXPECT_EQ(t->columns[0].type, FieldType::Integer); // a key of two columns is no row id
    EXPECT_EQ(t->primaryKey, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    const QStringList bc{QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(t->indexes.value(QStringLiteral("desc_t_bc")), bc);
    EXPECT_EQ(t->indexes.value(QStringLiteral("bc")), bc);
}

TEST_P(DataLayer, OverlongTextIsCutToTheColumn)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,nome) values (1,'ABCDEFGHIJKLMNOP')"));
    banco().Exec(QStringLiteral("insert into cli (codigo,nome) values (?,?)"), {2, QStringLiteral("0123456789XYZ")});
    banco().Exec(QStringLiteral("insert into cli values (3,'Z12345678901234')"));
    banco().Exec(QStringLiteral("update cli set nome=:n where codigo=1"),
                 SqlParams().bind(QStringLiteral("n"), QStringLiteral("abcdefghijklm")));
    const RowSet rs = banco().Select(QStringLiteral("select nome from cli order by codigo"));
    ASSERT_EQ(rs.rows.size(), 3u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(rs.rows[1][0].toString(), QStringLiteral("0123456789"));
    EXPECT_EQ(rs.rows[2][0].toString(), QStringLiteral("Z123456789"));
    EXPECT_EQ(rs.fields[0].size, 10);
}

TEST_P(DataLayer, QuotesRoundTripAndCraftedValuesChangeNothing)
{
    const QString crafted = QStringLiteral("x'); delete from cli; --");
    banco().Exec(QStringLiteral("insert into cli (codigo,obs) values (?,?)"), {1, QStringLiteral("D'AGUA")});
    banco().Exec(
        QStringLiteral("insert into cli (codigo,obs) values (2,%1)").arg(SqlLiteral::text(QStringLiteral("D'AGUA"))));
    banco().Exec(QStringLiteral("insert into cli (codigo,obs) values (?,?)"), {3, crafted});
    banco().ExecScript(QStringLiteral("insert into cli (codigo,obs) values (4,%1);").arg(SqlLiteral::text(crafted)));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(count(QStringLiteral("obs='D''AGUA'")), 2);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from cli where obs=?"), {crafted}).toInt(), 2);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select obs from cli where codigo=4")).toString(), crafted);
}

// Values written into SQL text through the literal helper come back as they
// were and touch nothing else, also where a PostgreSQL database is set to
// standard_conforming_strings=off (a backslash inside quotes is then an
// escape): once on a connection opened on such a database, once on a session
// switched to off by hand.
TEST_P(DataLayer, HostileLiteralsRoundTripWhateverTheServerSetting)
{
    const QString hostile[] = {
        QStringLiteral("\\'); drop table lit_t; --"),
        QStringLiteral("\\"),
        QStringLiteral("fim\\"),
        QStringLiteral("\\\\'||'"),
        QStringLiteral("\\x27); delete from cli; --"),
        QStringLiteral("\\n literal e\r\nquebra\\"),
        QStringLiteral("D'AGUA \\' \\\\' ''"),
        QStringLiteral("E'\\''"),
    };
    CreateTable(banco(), QStringLiteral("lit_t"),
                {{QStringLiteral("id"), ColumnType::Integer}, {QStringLiteral("valor"), ColumnType::Memo}},
                QStringLiteral("id"));
    banco().Exec(QStringLiteral("insert into cli (codigo) values (99)"));

    auto roundTrip = [&](Database& db, const char* pass) {
        SCOPED_TRACE(pass);
        db.Exec(QStringLiteral("delete from lit_t"));
        int id = 0;
        for (const QString& v : hostile) {
            db.Exec(QStringLiteral("insert into lit_t (id,valor) values (%1,%2)").arg(++id).arg(SqlLiteral::text(v)));
            db.ExecScript(QStringLiteral("insert into lit_t (id,valor) values (%1,%2);\nupdate lit_t set valor=%2 "
                                         "where id=%1;")
                              .arg(++id)
                              .arg(SqlLiteral::text(v)));
        }
        id = 0;
        for (const QString& v : hostile) {
            for (int twice = 0; twice < 2; ++twice) {
                ++id;
                EXPECT_EQ(db.SelectValue(QStringLiteral("select valor from lit_t where id=%1").arg(id)).toString(), v);
            }
            EXPECT_EQ(
                db.SelectValue(QStringLiteral("select count(*) from lit_t where valor=%1").arg(SqlLiteral::text(v)))
                    .toInt(),
                2);
        }
        EXPECT_EQ(db.SelectValue(QStringLiteral("select count(*) from cli")).toInt(), 1);
    };

    if (!isPostgres()) {
        roundTrip(banco(), "SQLite");
        return;
    }
    const DatabaseParams params = databases().sharedParams();
    banco().Exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(params.database));
    Database db(QStringLiteral("banco_off"));
    db.Open(params);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    roundTrip(db, "database set to off");
    db.Exec(QStringLiteral("SET standard_conforming_strings = off"));
    ASSERT_EQ(db.SelectValue(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("off"));
    roundTrip(db, "session set to off");
}

TEST_P(DataLayer, ADroppedServerConnectionFailsCleanlyAndComesBack)
{
    if (!isPostgres())
        GTEST_SKIP() << "only the server can drop a connection";
    Transaction tx(banco());
    banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
    const qlonglong pid = banco().SelectValue(QStringLiteral("select pg_backend_pid()")).toLongLong();
    {
        Database admin(QStringLiteral("admin"));
        admin.Open(databases().sharedParams());
        admin.SelectValue(QStringLiteral("select pg_terminate_backend(?)"), {pid});
    }
    EXPECT_THROW(banco().Exec(QStringLiteral("insert into cli (codigo) values (2)")), EDatabaseError);
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_THROW(tx.commit(), EDatabaseError);
    EXPECT_EQ(count(), 0); // connected again; nothing of the transaction stayed
    banco().Exec(QStringLiteral("insert into cli (codigo) values (3)"));
    EXPECT_EQ(count(), 1);
}

// A table's version asked for while the connection is lost connects again
// inside its own read: what it returns is the new connection's, and asking
// again with nothing written in between gives the same version.
TEST_P(DataLayer, ATableVersionTakenAcrossAReconnectionIsTheNewConnections)
{
    if (!isPostgres())
        GTEST_SKIP() << "only the server can drop a connection";
    const QString tabela = QStringLiteral("cli");
    const TableVersionStamp before = TableVersionOf(banco(), tabela);
    const qlonglong pid = banco().SelectValue(QStringLiteral("select pg_backend_pid()")).toLongLong();
    {
        Database admin(QStringLiteral("admin"));
        admin.Open(databases().sharedParams());
        admin.SelectValue(QStringLiteral("select pg_terminate_backend(?)"), {pid});
    }
    EXPECT_THROW(banco().Exec(QStringLiteral("insert into cli (codigo) values (1)")), EDatabaseError);
    ASSERT_TRUE(banco().ConnectionLost());

    const TableVersionStamp across = TableVersionOf(banco(), tabela);
    EXPECT_FALSE(banco().ConnectionLost());
    EXPECT_NE(across, before);
    EXPECT_EQ(TableVersionOf(banco(), tabela), across);
}

// The server crashes and stays down across several calls, each of which
// fails with the reason; the first call after its return connects again.
TEST_P(DataLayer, AServerDownAcrossSeveralCallsIsReachedAgainOnItsReturn)
{
    if (!isPostgres())
        GTEST_SKIP() << "only a server goes down";
    DatabaseParams params = databases().sharedParams();
    qvtest::TcpRelay servidor(params.host.toStdString(), params.port);
    params.host = QString::fromStdString(servidor.host());
    params.port = servidor.port();
    Database db(QStringLiteral("banco"));
    db.Open(params);
    db.Exec(QStringLiteral("insert into cli (codigo) values (1)"));

    servidor.down();
    for (int i = 0; i < 4; ++i) {
        try {
            if (i % 2 == 0) {
                db.SelectValue(QStringLiteral("select count(*) from cli"));
            } else {
                Transaction tx(db);
            }
            ADD_FAILURE() << "call " << i << " reached a server that is down";
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("não está aberto"))) << e.message().toStdString();
        }
        EXPECT_TRUE(db.ConnectionLost()) << "call " << i;
    }

    servidor.up();
    EXPECT_EQ(db.SelectValue(QStringLiteral("select count(*) from cli")).toInt(), 1);
    Transaction tx(db);
    db.Exec(QStringLiteral("insert into cli (codigo) values (2)"));
    tx.commit();
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db.ConnectionLost());
}

TEST_P(DataLayer, LocalDatabaseIsAlwaysSQLite)
{
    EXPECT_EQ(dblocal().engine(), SqlEngine::SQLite);
    EXPECT_EQ(banco().engine(), engine());
    if (!isPostgres())
        EXPECT_EQ(banco().SelectValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    else
        EXPECT_EQ(banco().SelectValue(QStringLiteral("show transaction_isolation")).toString(),
                  QStringLiteral("read committed"));
}

// Every commit waits for the disk, except on SQLite inside an unsynced
// scope: left however the scope ends, and never in the middle of a
// transaction (its commit would be half of each).
TEST_P(DataLayer, CommitsWaitForTheDiskOutsideAnUnsyncedScope)
{
    const auto nivel = [](Database& db) { return db.SelectValue(QStringLiteral("PRAGMA synchronous")).toInt(); };
    constexpr int full = 2;
    constexpr int normal = 1;
    EXPECT_EQ(nivel(dblocal()), full);
    if (!isPostgres()) {
        EXPECT_EQ(nivel(banco()), full);
    }
    try {
        UnsyncedCommits semEspera(dblocal());
        EXPECT_EQ(nivel(dblocal()), normal);
        {
            UnsyncedCommits dentro(dblocal());
            EXPECT_EQ(nivel(dblocal()), normal);
        }
        EXPECT_EQ(nivel(dblocal()), normal);
        throw EDatabaseError(QStringLiteral("falha"));
    } catch (const EDatabaseError&) {}
    EXPECT_EQ(nivel(dblocal()), full);
    {
        Transaction tx(dblocal());
        UnsyncedCommits semEspera(dblocal());
        EXPECT_EQ(nivel(dblocal()), full);
        tx.commit();
    }
    // A level set meanwhile by another statement, or on the connection
    // handed out, is the one a later scope finds and puts back.
    if (!isPostgres()) {
        constexpr int extra = 3;
        const auto porDentro = [](Database& db, int level) {
            db.Exec(QStringLiteral("PRAGMA synchronous=%1").arg(level));
        };
        const auto porFora = [](Database& db, int level) {
            QSqlQuery(db.connection()).exec(QStringLiteral("PRAGMA synchronous=%1").arg(level));
        };
        for (const auto& outro :
             {std::function<void(Database&, int)>(porDentro), std::function<void(Database&, int)>(porFora)}) {
            {
                UnsyncedCommits antes(dblocal());
            }
            outro(dblocal(), extra);
            {
                UnsyncedCommits semEspera(dblocal());
            }
            QSqlQuery q(dblocal().connection());
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), extra);
            q = QSqlQuery();
            outro(dblocal(), full);
        }
    }
    // The server keeps its own way; the scope changes nothing there.
    {
        UnsyncedCommits semEspera(banco());
        banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
    }
    EXPECT_EQ(count(), 1);
    if (!isPostgres()) {
        EXPECT_EQ(nivel(banco()), full);
    }
}

// Statements stay prepared between calls: a prepared SELECT sees a column
// added after it first ran, and statements pushed out of the cache by many
// others still give the right rows when they come back.
TEST_P(DataLayer, PreparedStatementsFollowSchemaChangesAndTheCache)
{
    const QString byCode = QStringLiteral("select * from cli where codigo=?");
    banco().Exec(QStringLiteral("insert into cli (codigo,nome) values (?,?)"), {1, QStringLiteral("um")});
    EXPECT_EQ(banco().Select(byCode, {1}).fields.size(), 9);

    banco().Exec(QStringLiteral("alter table cli add column extra integer"));
    banco().Exec(QStringLiteral("update cli set extra=? where codigo=?"), {7, 1});
    const RowSet after = banco().Select(byCode, {1});
    ASSERT_EQ(after.rows.size(), 1u);
    const int extra = after.fieldIndex(QStringLiteral("extra"));
    ASSERT_GE(extra, 0);
    EXPECT_EQ(after.rows[0][extra].toInt(), 7);

    for (int i = 2; i < 80; ++i)
        banco().Exec(QStringLiteral("insert into cli (codigo,nome) values (?,?) /* %1 */").arg(i),
                     {i, QString::number(i)});
    EXPECT_EQ(count(), 79);
    for (int i : {2, 79, 40})
        EXPECT_EQ(banco().SelectValue(QStringLiteral("select nome from cli where codigo=?"), {i}).toString(),
                  QString::number(i));
}

// A null text binds as NULL, an empty one as empty text.
TEST_P(DataLayer, NullAndEmptyTextStayApart)
{
    banco().Exec(QStringLiteral("insert into cli (codigo,obs) values (?,?)"), {1, QString()});
    banco().Exec(QStringLiteral("insert into cli (codigo,obs) values (?,?)"), {2, QStringLiteral("")});
    banco().Exec(QStringLiteral("insert into cli (codigo) values (?)"), {3});
    banco().Exec(QStringLiteral("update cli set obs=? where codigo=?"), {QString(), 3});
    EXPECT_EQ(count(QStringLiteral("obs is null")), 2);
    EXPECT_EQ(count(QStringLiteral("obs=''")), 1);
}

// Text bound by position keeps every character, whatever its width in the
// engine's encoding, and is cut to the column's length by characters; it is
// stored as the same text bound by name.
TEST_P(DataLayer, TextOfAnyCharactersRoundTrips)
{
    const QString texts[] = {
        QStringLiteral("PRODUTO 12"),
        QStringLiteral("ação à vista, über"), // two bytes each in UTF-8
        QStringLiteral("R€ 10 ≥ 5 丸"), // three bytes
        QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80 fim"), // outside the basic plane
        QStringLiteral(""),
    };
    int codigo = 0;
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QString cut = t.left(10);
        banco().Exec(QStringLiteral("insert into cli (codigo,nome,obs) values (?,?,?)"), {++codigo, t, t});
        banco().Exec(
            QStringLiteral("insert into cli (codigo,nome,obs) values (:c,:n,:o)"),
            SqlParams().bind(QStringLiteral("c"), ++codigo).bind(QStringLiteral("n"), t).bind(QStringLiteral("o"), t));
        const RowSet rs = banco().Select(
            QStringLiteral("select nome, obs, length(obs) from cli where codigo in (?,?) order by codigo"),
            {codigo - 1, codigo});
        ASSERT_EQ(rs.rows.size(), 2u);
        for (const Row& r : rs.rows) {
            EXPECT_EQ(r[0].toString(), cut);
            EXPECT_EQ(r[1].toString(), t);
            EXPECT_EQ(r[2].toLongLong(), t.toUcs4().size());
        }
        EXPECT_EQ(
            banco().SelectValue(QStringLiteral("select count(*) from cli where nome=? and obs=?"), {cut, t}).toInt(),
            2);
    }
}

// On SQLite, a value bound by position is stored exactly as the same value
// bound by name (which goes through Qt's driver): the same storage class and
// the same value, for every kind of value in every kind of column.
TEST_P(DataLayer, SQLitePositionalValuesAreStoredAsThroughTheDriver)
{
    if (isPostgres())
        GTEST_SKIP() << "SQLite's own interface";
    CreateTable(banco(), QStringLiteral("val"),
                {{QStringLiteral("id"), ColumnType::Integer},
                 {QStringLiteral("i"), ColumnType::Integer},
                 {QStringLiteral("g"), ColumnType::LargeInt},
                 {QStringLiteral("f"), ColumnType::Float},
                 {QStringLiteral("s"), ColumnType::String, 4},
                 {QStringLiteral("m"), ColumnType::Memo},
                 {QStringLiteral("b"), ColumnType::Boolean},
                 {QStringLiteral("d"), ColumnType::Date}},
                QStringLiteral("id"));
    const QVariantList values = {7,
                                 qlonglong(5000000000LL),
                                 -2.75,
                                 0.1,
                                 QStringLiteral("12"),
                                 QStringLiteral("abcdef"),
                                 QStringLiteral("ção"),
                                 QStringLiteral(""),
                                 QString(),
                                 QVariant(),
                                 QVariant(QMetaType::fromType<QString>()),
                                 true,
                                 QDate(2024, 2, 29),
                                 QByteArray("xy")};
    const QString columns[] = {QStringLiteral("i"), QStringLiteral("g"), QStringLiteral("f"), QStringLiteral("s"),
                               QStringLiteral("m"), QStringLiteral("b"), QStringLiteral("d")};
    int id = 0;
    for (const QString& column : columns) {
        Database::Repeated repeated(QStringLiteral("insert into val (id,%1) values (?,?)").arg(column));
        for (const QVariant& v : values) {
            SCOPED_TRACE(QStringLiteral("%1 <- %2 %3")
                             .arg(column, QString::fromLatin1(v.typeName()), v.toString())
                             .toStdString());
            banco().Exec(QStringLiteral("insert into val (id,%1) values (?,?)").arg(column), {++id, v});
            banco().Exec(QStringLiteral("insert into val (id,%1) values (:id,:v)").arg(column),
                         SqlParams().bind(QStringLiteral("id"), ++id).bind(QStringLiteral("v"), v));
            // And run again as a repeated statement, prepared once per column.
            const QVariant key = ++id;
            const QVariant* bound[] = {&key, &v};
            banco().ExecRepeated(repeated, bound);
            const RowSet rs =
                banco().Select(QStringLiteral("select quote(%1) from val where id in (?,?,?) order by id").arg(column),
                               {id - 2, id - 1, id});
            ASSERT_EQ(rs.rows.size(), 3u);
            EXPECT_EQ(rs.rows[0][0].toString(), rs.rows[1][0].toString());
            EXPECT_EQ(rs.rows[2][0].toString(), rs.rows[1][0].toString());
        }
    }
}

// A statement run again and again through one Repeated is the same as Exec
// each time, though the connection forgets or releases its statements in
// between (a schema change, the prepared cache passing over it, the
// connection opened again); a failing run fails as Exec does and takes the
// transaction with it.
TEST_P(DataLayer, ARepeatedStatementRunsAsExecWhateverTheConnectionForgets)
{
    Database::Repeated inserir(QStringLiteral("insert into cli (codigo,nome) values (?,?)"));
    int observed = 0;
    SetStatementObserver([&](const Database&, const QString& sql) { observed += sql == inserir.sql() ? 1 : 0; });
    struct NoObserver {
        ~NoObserver() { SetStatementObserver({}); }
    } noObserver;
    int codigo = 0;
    const auto run = [&](const QVariant& nome) {
        const QVariant key = ++codigo;
        const QVariant* values[] = {&key, &nome};
        banco().ExecRepeated(inserir, values);
    };
    const auto otherStatements = [&](int n) {
        for (int i = 0; i < n; ++i)
            banco().SelectValue(QStringLiteral("select count(*) from cli where codigo>? /* %1 */").arg(i), {i});
    };
    const TableVersionStamp before = TableVersionOf(banco(), QStringLiteral("cli"));
    run(QStringLiteral("um"));
    run(QStringLiteral("dois que passa"));
    EXPECT_NE(TableVersionOf(banco(), QStringLiteral("cli")), before);
    banco().Exec(QStringLiteral("alter table cli add column extra integer"));
    run(QStringLiteral("tres"));
    otherStatements(80);
    run(QStringLiteral("quatro"));
    banco().Open(banco().params());
    run(QStringLiteral("cinco"));
    otherStatements(600);
    run(QStringLiteral("seis"));
    EXPECT_EQ(observed, 6);
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select nome from cli where codigo=2")).toString(), "dois que p");

    QString viaExec;
    try {
        banco().Exec(inserir.sql(), {1, QStringLiteral("repetido")});
    } catch (const EDatabaseError& e) {
        viaExec = e.message();
    }
    ASSERT_FALSE(viaExec.isEmpty());
    {
        Transaction tx(banco());
        run(QStringLiteral("sete"));
        codigo = 0;
        try {
            run(QStringLiteral("repetido"));
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), viaExec);
        }
        EXPECT_FALSE(banco().InTransaction());
    }
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(count(QStringLiteral("codigo=7")), 0);
}

// On SQLite, a value read by a statement with positional values (or none)
// comes back as the same statement with named values (through Qt's driver)
// reads it: the same type and value, whatever the stored value's class and
// the column's declared type, and in an expression's column without one.
TEST_P(DataLayer, SQLitePositionalReadsAreReadAsThroughTheDriver)
{
    if (isPostgres())
        GTEST_SKIP() << "SQLite's own interface";
    const QString columns[] = {QStringLiteral("nome"),    QStringLiteral("obs"),        QStringLiteral("ativo"),
                               QStringLiteral("limite"),  QStringLiteral("nascimento"), QStringLiteral("hora"),
                               QStringLiteral("cadastro")};
    // Stored as they stand, whatever the column's type: integer, real,
    // text (a number's, a date's, a time's, a stamp's, words with accents),
    // blob and null.
    const char* stored[] = {"42",           "-7",           "2.5",        "'12'",
                            "'3.25'",       "'2024-02-29'", "'13:45:10'", "'2024-02-29T13:45:10.250'",
                            "'ção e mais'", "''",           "x'7879'",    "null"};
    int id = 100;
    for (const QString& column : columns)
        for (const char* literal : stored)
            banco().Exec(QStringLiteral("insert into cli (codigo,%1) values (%2,%3)")
                             .arg(column)
                             .arg(++id)
                             .arg(QString::fromUtf8(literal)));
    for (const QString& column :
         {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("obs"), QStringLiteral("ativo"),
          QStringLiteral("limite"), QStringLiteral("nascimento"), QStringLiteral("hora"), QStringLiteral("cadastro")}) {
        // The column itself, and expressions without a declared type.
        for (const QString& read : {column, column + QStringLiteral("||''"), column + QStringLiteral("+0")}) {
            SCOPED_TRACE(read.toStdString());
            const QString sql = QStringLiteral("select %1 from cli where codigo>%2 order by codigo").arg(read);
            const RowSet own = banco().Select(sql.arg(QStringLiteral("?")), {100});
            const RowSet driver =
                banco().Select(sql.arg(QStringLiteral(":c")), SqlParams().bind(QStringLiteral("c"), 100));
            ASSERT_EQ(own.rows.size(), driver.rows.size());
            ASSERT_EQ(own.fields.size(), 1);
            EXPECT_EQ(own.fields[0].type, driver.fields[0].type);
            for (size_t r = 0; r < own.rows.size(); ++r) {
                SCOPED_TRACE(r);
                const QVariant& a = own.rows[r][0];
                const QVariant& b = driver.rows[r][0];
                EXPECT_EQ(a.metaType(), b.metaType());
                EXPECT_EQ(a.isNull(), b.isNull());
                EXPECT_EQ(a, b);
            }
        }
    }
}

// On SQLite, a text column reads as QString::fromUtf8 reads the bytes
// stored, whatever they are, over rows enough to fill several of the blocks
// the texts of a read share; and a text read changes alone, whether other
// texts of its read still live or not.
TEST_P(DataLayer, SQLiteTextsReadAreTheirBytesAndChangeAlone)
{
    if (isPostgres())
        GTEST_SKIP() << "SQLite's own interface";
    const QByteArray stored[] = {
        "PRODUTO 12",
        "a\xC3\xA7\xC3\xA3o \xC3\xBC", // two bytes a character
        "\xE2\x82\xAC 10", // three
        "caf\xC3\xA9 \xF0\x9F\x98\x80", // four
        "\xEF\xBB\xBFmarca", // a byte order mark first
        "cortado \xC3", // a sequence cut short at the end
        "\xC0\x80 longo", // an overlong form
        "\xC3(", // a lead byte without its follower
        "\x80 solto",
        QByteArray("A\0B", 3),
        QByteArray(600, 'x'),
        QByteArray(512, 'y'),
        "Z",
    };
    constexpr int Kinds = int(sizeof stored / sizeof stored[0]);
    constexpr int Rows = 40 * Kinds;
    {
        Transaction tx(banco());
        for (int i = 0; i < Rows; ++i)
            banco().Exec(QStringLiteral("insert into cli (codigo,nome,obs) values (?,cast(? as text),cast(? as text))"),
                         {i, stored[i % Kinds], stored[(i / Kinds + i) % Kinds]});
        tx.commit();
    }
    const auto expected = [&](int row, int column) {
        return QString::fromUtf8(stored[column == 1 ? row % Kinds : (row / Kinds + row) % Kinds]);
    };
    RowSet rs = banco().Select(QStringLiteral("select codigo,nome,obs from cli order by codigo"));
    ASSERT_EQ(rs.rows.size(), size_t(Rows));
    for (int r = 0; r < Rows; ++r)
        for (int c : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(r).arg(c).toStdString());
            const QString text = rs.rows[size_t(r)][c].toString();
            ASSERT_EQ(text, expected(r, c));
            EXPECT_EQ(text.utf16()[text.size()], 0); // ends as every QString ends
        }

    QString changed = rs.rows[0][1].toString();
    changed.append(QStringLiteral("!"));
    changed[0] = u'#';
    rs.rows[1][2] = QStringLiteral("outro");
    EXPECT_EQ(rs.rows[0][1].toString(), expected(0, 1));
    EXPECT_EQ(rs.rows[0][2].toString(), expected(0, 2));
    EXPECT_EQ(rs.rows[1][1].toString(), expected(1, 1));
    EXPECT_EQ(rs.rows[2][1].toString(), expected(2, 1));
    EXPECT_EQ(changed, u'#' + expected(0, 1).mid(1) + u'!');

    // The last ones left of their read grow, shrink and are cut where the
    // others were.
    QString first = rs.rows[0][1].toString();
    QString last = rs.rows[size_t(Rows - 1)][2].toString();
    rs = RowSet();
    first.append(QString(300, u'+'));
    last.prepend(u'<');
    last.append(QStringLiteral("\u00e7>"));
    last.squeeze();
    EXPECT_EQ(first, expected(0, 1) + QString(300, u'+'));
    EXPECT_EQ(last, u'<' + expected(Rows - 1, 2) + QStringLiteral("\u00e7>"));
    first.truncate(3);
    EXPECT_EQ(first, expected(0, 1).left(3));
    EXPECT_EQ(first.utf16()[3], 0);
}

// On SQLite, statements run on the engine's own interface; what fails
// reads as Qt's driver reports it.
TEST_P(DataLayer, SQLiteFailuresReadAsTheDriverReportsThem)
{
    if (isPostgres())
        GTEST_SKIP() << "SQLite's own interface";
    banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
    const struct {
        const char* sql;
        QVariantList values;
    } cases[] = {
        {"selec 1", {}},
        {"select * from nao_existe where codigo=?", {1}},
        {"insert into cli (codigo) values (?)", {1}},
        {"select nome from cli where codigo=?", {}},
        {"select nome from cli where codigo=?", {1, 2}},
        {"select 1 from cli; select 2 from cli", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        expectFailsAsThroughTheDriver(QString::fromLatin1(c.sql), c.values);
    }
}

// On SQLite, BEGIN, COMMIT and ROLLBACK are kept prepared per connection: a
// busy database refuses a transaction in the driver's words, and a
// connection closed and opened again gets statements of its own.
TEST_P(DataLayer, SQLiteTransactionsReadAsTheDriverAndFollowAReopenedConnection)
{
    if (isPostgres())
        GTEST_SKIP() << "SQLite's own interface";
    DatabaseParams params = banco().params();
    params.busyTimeoutMs = 0;
    Database other(QStringLiteral("outro"));
    other.Open(params);
    {
        Transaction tx(other);
        other.Exec(QStringLiteral("insert into cli (codigo) values (1)"));
        tx.commit();
    }
    QString driver;
    {
        Transaction held(banco());
        banco().Exec(QStringLiteral("insert into cli (codigo) values (2)"));
        QSqlQuery q(other.connection());
        ASSERT_FALSE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        driver = q.lastError().text().trimmed();
        q = QSqlQuery();
        try {
            other.StartTransaction();
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), driver);
        }
        EXPECT_FALSE(other.InTransaction());
    }
    EXPECT_EQ(count(), 1);
    for (int vez = 0; vez < 2; ++vez) {
        other.Open(params);
        Transaction undone(other);
        other.Exec(QStringLiteral("insert into cli (codigo) values (3)"));
        other.Rollback();
        Transaction tx(other);
        other.Exec(QStringLiteral("insert into cli (codigo) values (?)"), {4 + vez});
        tx.commit();
    }
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count(QStringLiteral("codigo=3")), 0);
}

// The same columns (names, types, sizes) and the same values, of the same
// types, row by row.
void expectSameRead(const RowSet& direct, const RowSet& driver)
{
    ASSERT_EQ(direct.fields.size(), driver.fields.size());
    for (int i = 0; i < direct.fields.size(); ++i) {
        EXPECT_EQ(direct.fields[i].name, driver.fields[i].name);
        EXPECT_EQ(direct.fields[i].type, driver.fields[i].type) << i;
        EXPECT_EQ(direct.fields[i].size, driver.fields[i].size) << i;
    }
    ASSERT_EQ(direct.rows.size(), driver.rows.size());
    for (size_t r = 0; r < direct.rows.size(); ++r)
        for (int i = 0; i < direct.fields.size(); ++i) {
            const QVariant& a = direct.rows[r][i];
            const QVariant& b = driver.rows[r][i];
            EXPECT_EQ(a.metaType(), b.metaType()) << r << ' ' << i;
            EXPECT_EQ(a, b) << r << ' ' << i << ' ' << a.toString().toStdString();
        }
}

// On PostgreSQL, statements with positional values run on libpq with their
// values apart from the text; named values go through Qt's driver. Both
// read the same rows with the same column types, whatever each value is
// (those libpq cannot send as the driver does go through the driver).
TEST_P(DataLayer, PostgresPositionalValuesReadAsThroughTheDriver)
{
    if (!isPostgres())
        GTEST_SKIP() << "PostgreSQL's own interface";
    banco().Exec(QStringLiteral("insert into cli (codigo, nome, obs, ativo, limite, fator, nascimento, hora, cadastro) "
                                "values (1, 'O''Brien', 'ação', true, 0.1, 1e20, '2024-02-29', '10:20:30', "
                                "'2024-02-29 10:20:30')"));
    banco().Exec(QStringLiteral("insert into cli (codigo, nome) values (2, null)"));
    // Times and moments with and without fractions of a second, at the
    // day's ends.
    banco().Exec(
        QStringLiteral("insert into cli (codigo, hora, cadastro) values (3, '23:59:59.999999', "
                       "'1999-12-31 23:59:59.5'), (4, '00:00:00', '2024-01-01 00:00:00.123456'), "
                       "(5, '12:00:00.25', '0001-01-01 00:00:00'), (6, '24:00:00', '2024-02-29 10:20:30.123'), "
                       "(7, '10:20:30.1', '2024-02-29 10:20:30.1239')"));
    const struct {
        const char* sql;
        QVariantList values;
    } cases[] = {
        {"select codigo, nome, obs, ativo, limite, fator, nascimento from cli where codigo=?", {1}},
        {"select codigo, nome, obs from cli where codigo=?", {2}},
        {"select * from cli where codigo=?", {1}},
        {"select * from cli where codigo=?", {2}},
        {"select hora, cadastro from cli where codigo>=? order by codigo", {3}},
        {"select cast(? as time) as h, cast(? as timestamp) as m",
         {QTime(8, 30, 15, 250), QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30, 400))}},
        {"select count(*), sum(limite), max(nome) from cli where nome like ? or nome is null",
         {QStringLiteral("O'B%")}},
        {"select codigo from cli where obs=? or nome=?", {QStringLiteral("ação"), QVariant()}},
        {"select cast(? as numeric(15,4)) as v, cast(? as float8) as w", {0.1, 1e20}},
        {"select cast(? as numeric) as v", {0.30000000000000004}},
        // The smallest and largest doubles, and a number longer than a double holds.
        {"select cast(? as float8) as v, cast(? as float8) as w, cast(? as numeric) / 3 as x",
         {4.9e-324, 1.7976931348623157e308, 1}},
        {"select cast(? as int8) + 1 as v, cast(? as text) as t", {qlonglong(5000000000LL), 42}},
        {"select cast(? as int4) as v", {1.5}}, // a number the server rounds: through the driver
        {"select cast(? as int4) as v", {qlonglong(5000000000LL)}}, // out of range: through the driver
        {"select cast(? as boolean) as v, cast(? as date) as d", {true, QDate(2024, 2, 29)}},
        {"select cast(? as text) as v", {QString()}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        SCOPED_TRACE(c.sql);
        QString named;
        SqlParams byName;
        int n = 0;
        for (QChar ch : sql) {
            if (ch != u'?') {
                named += ch;
                continue;
            }
            const QString name = QStringLiteral(":p%1").arg(n);
            named += name;
            byName.bind(name, c.values[n++]);
        }
        RowSet direct, driver;
        std::string directError, driverError;
        try {
            direct = banco().Select(sql, SqlParams(c.values));
        } catch (const EDatabaseError& e) {
            directError = e.message().toStdString();
        }
        try {
            driver = banco().Select(named, byName);
        } catch (const EDatabaseError& e) {
            driverError = e.message().toStdString();
        }
        EXPECT_EQ(directError, driverError);
        expectSameRead(direct, driver);
    }
    // They ran on libpq: prepared there under names of their own.
    EXPECT_GT(
        banco()
            .SelectValue(QStringLiteral("select count(*) from pg_prepared_statements where name like 'qv_stmt_%'"))
            .toLongLong(),
        0);
}

// On PostgreSQL, a read without values (a report's one big select) runs on
// libpq too and reads what the driver reads; a text of several statements
// stays with the driver, inside a transaction as well.
TEST_P(DataLayer, PostgresReadsWithoutValuesReadAsThroughTheDriver)
{
    if (!isPostgres())
        GTEST_SKIP() << "PostgreSQL's own interface";
    banco().Exec(QStringLiteral("insert into cli (codigo, nome, obs, ativo, limite, fator, nascimento, hora, cadastro) "
                                "values (1, 'O''Brien', 'ação', true, 0.1, 1e20, '2024-02-29', '10:20:30.25', "
                                "'2024-02-29 10:20:30'), (2, null, '', false, null, null, null, null, null)"));
    for (const char* text :
         {"select * from cli order by codigo", "select count(*), sum(limite), max(nome), max(nascimento) from cli;",
          "select codigo, cast(limite as numeric(15,4)) v, hora from cli where nome like 'O''B%'"}) {
        SCOPED_TRACE(text);
        const QString sql = QString::fromUtf8(text);
        const RowSet direct = banco().Select(sql);
        // The same text through the driver: a named value it does not use.
        QString named = sql;
        named.remove(u';');
        const RowSet driver = banco().Select(QStringLiteral("select * from (%1) t where 1=:um").arg(named),
                                             SqlParams().bind(QStringLiteral(":um"), 1));
        expectSameRead(direct, driver);
        EXPECT_EQ(
            banco()
                .SelectValue(QStringLiteral("select count(*) from pg_prepared_statements where statement=?"), {sql})
                .toLongLong(),
            1);
    }
    Transaction tx(banco());
    EXPECT_NO_THROW(banco().Select(QStringLiteral("select 1 as a; select codigo from cli order by codigo")));
    banco().Exec(QStringLiteral("insert into cli (codigo) values (3)"));
    tx.commit();
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from cli")).toInt(), 3);
}

// What fails on libpq reads as Qt's driver reports it.
TEST_P(DataLayer, PostgresFailuresReadAsTheDriverReportsThem)
{
    if (!isPostgres())
        GTEST_SKIP() << "PostgreSQL's own interface";
    banco().Exec(QStringLiteral("insert into cli (codigo) values (1)"));
    const struct {
        const char* sql;
        QVariantList values;
    } cases[] = {
        {"insert into cli (codigo) values (?)", {1}},
        {"insert into cli (codigo) values (?)", {QVariant()}},
        {"select 1 / ? from cli", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        expectFailsAsThroughTheDriver(QString::fromLatin1(c.sql), c.values);
    }
    // Inside a transaction the failure takes the transaction with it.
    {
        Transaction t(banco());
        banco().Exec(QStringLiteral("insert into cli (codigo) values (?)"), {5});
        EXPECT_THROW(banco().Exec(QStringLiteral("insert into cli (codigo) values (?)"), {1}), EDatabaseError);
    }
    EXPECT_EQ(count(QStringLiteral("codigo=5")), 0);
}

QV_INSTANTIATE_BOTH_ENGINES(DataLayer);

} // namespace

// SQLite's in-memory database is no file: opening one leaves nothing in the
// working folder.
TEST(DataLayerFiles, AnInMemoryDatabaseMakesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    {
        Database db(QStringLiteral("na_memoria"));
        db.Open(DatabaseParams::sqlite(QStringLiteral(":memory:"), false));
    }
    QDir::setCurrent(before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral(":memory:"))));
}
