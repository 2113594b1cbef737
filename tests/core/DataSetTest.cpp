// Data sets on both engines: tables with order, filter, navigation, editing,
// master-detail and display columns; queries; in-memory tables; item model.
#include "core/DataSetModel.h"
#include "core/TableVersion.h"
#include "tests/support/TestDatabases.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using qvtest::CreateTable;

// Runs data sets against small stock-and-sales tables, once per database engine, and checks both
// what they show and what the tables then hold. SetUp builds the tables and rows anew for a test.
// The test gets its data sets through table(), drives them, and compares whole columns read back
// with column(); statements sent straight to banco() play another writer or check what was stored.
// Where the number of reads matters, a statement observer listens to the SQL sent. In-memory
// tables are tested apart, without this fixture or a database.
class DataSets : public qvtest::BothEngines {
protected:
    void SetUp() override
    {
        qvtest::BothEngines::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here. Without the check the tables would be created on an engine that is
        // not available.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Keyed by codigo and with an index named after its column, descricao, so a test can
        // choose the key's order or the named one. Descriptions are cut at 20 characters, which
        // the editing test relies on.
        CreateTable(banco(), QStringLiteral("prod"),
                    {{QStringLiteral("codigo"), ColumnType::Integer},
                     {QStringLiteral("descricao"), ColumnType::String, 20},
                     {QStringLiteral("venda"), ColumnType::Float},
                     {QStringLiteral("ativo"), ColumnType::Boolean}},
                    QStringLiteral("codigo"), {{QStringLiteral("descricao"), {QStringLiteral("descricao")}}});
        CreateTable(
            banco(), QStringLiteral("venda"),
            {{QStringLiteral("numero"), ColumnType::Integer}, {QStringLiteral("cliente"), ColumnType::String, 20}},
            QStringLiteral("numero"));
        // No key is given here, only an index over numero and item. Tests on this table therefore
        // show how rows are told apart and kept in place without a key.
        CreateTable(banco(), QStringLiteral("venda1"),
                    {{QStringLiteral("numero"), ColumnType::Integer},
                     {QStringLiteral("item"), ColumnType::LargeInt},
                     {QStringLiteral("codigo"), ColumnType::Integer},
                     {QStringLiteral("qtde"), ColumnType::Float}},
                    {}, {{QStringLiteral("numero"), {QStringLiteral("numero"), QStringLiteral("item")}}});
        // The rows are picked so that orders and matches differ. Descriptions do not sort as the
        // codes do, product 2 has a null ativo, and product 4 is never sold. Sale 57 is a prefix
        // of sale 571, and item 5712 occurs under both, so matching by leading text or by item
        // alone would mix the two sales.
        banco().ExecScript(QStringLiteral("insert into prod values (1,'COCA',5.5,true);"
                                          "insert into prod values (2,'AGUA',2,null);"
                                          "insert into prod values (3,'BALA',0.1,false);"
                                          "insert into prod values (4,'PAO',0.75,true);"
                                          "insert into venda values (57,'ANA');"
                                          "insert into venda values (571,'BIA');"
                                          "insert into venda1 (numero,item,codigo,qtde) values (57,5712,1,1);"
                                          "insert into venda1 (numero,item,codigo,qtde) values (57,571,2,2);"
                                          "insert into venda1 (numero,item,codigo,qtde) values (571,5712,3,3);"));
    }

    // The name identifies the data set: asking again with the same name gives the same one, still
    // open and on its row. Two names on one table give two independent data sets.
    DataSet& table(const QString& name, const QString& table) { return dm().Tabela(name, banco(), table); }

    // Gives one field of the rows in view, in the current order, as AsString writes it: a decimal
    // comma, True or False, and an empty string for null. It really walks the data set, so it
    // returns to the bookmarked row at the end, and callers go on with the row they were on.
    static QStringList column(DataSet& ds, const QString& field)
    {
        QStringList out;
        ds.DisableControls();
        const auto mark = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(field).AsString();
        // The row is restored before the controls are enabled again, so the walk is over and
        // undone by the time they are.
        ds.GotoBookmark(mark);
        ds.EnableControls();
        return out;
    }
};

TEST_P(DataSets, NavigatesInIndexOrder)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(t.Bof());
    // With no index chosen, the rows come in the order of the key.
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"1", "2", "3", "4"}));
    t.SetIndexName(QStringLiteral("descricao"));
    EXPECT_EQ(column(t, QStringLiteral("descricao")), (QStringList{"AGUA", "BALA", "COCA", "PAO"}));
    t.SetIndexFieldNames(QStringLiteral("Ativo;Venda"));
    // Null sorts before false and false before true, then venda decides: 2 (null), 3 (false), 4
    // (true, 0.75), 1 (true, 5.5). The field names are given in another case than the table's, and
    // still match. PostgreSQL by itself puts nulls last, so the order here cannot be left to the
    // engine's default.
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"2", "3", "4", "1"}));
    t.SetIndexName(QStringLiteral("Descricao"));
    t.Last();
    // Last already reports Eof while standing on the final row, so RecNo is 4 and a single Prior
    // lands on row 3, COCA.
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 4);
    t.Prior();
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("COCA"));
    // From row 3, five steps back would pass the start. The move stops at row 1 and reports Bof.
    t.MoveBy(-5);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);
    // FindKey takes its values for the fields of the current index, here descricao. When it finds
    // nothing, the current row stays, as the next two checks show with XXX.
    EXPECT_TRUE(t.FindKey({QStringLiteral("BALA")}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 3);
    EXPECT_FALSE(t.FindKey({QStringLiteral("XXX")}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 3);
}

TEST_P(DataSets, FiltersInTheOldSyntax)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.Open();
    struct Case {
        const char* filter;
        QStringList codes;
    };
    // A null ativo counts as not true: product 2 matches both ativo<>true and ativo=false, though
    // plain SQL comparison would drop it. It does not match ativo=true, which leaves only product
    // 1 of the two priced at 1 or more. A star ending a quoted value after the equals sign stands
    // for any ending, so BA* finds BALA.
    const Case cases[] = {
        {"ativo<>true", {"2", "3"}}, {"ativo=false", {"2", "3"}}, {"venda>=1 and ativo=true", {"1"}},
        {"descricao='BA*'", {"3"}},  {"codigo=-999", {}},         {"descricao like '%A%'", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        t.SetFilter(QString::fromUtf8(c.filter));
        // The filter's text acts only while Filtered is on. Switching it off at the end of each
        // turn makes the next case start from the whole table.
        t.SetFiltered(true);
        EXPECT_EQ(column(t, QStringLiteral("codigo")), c.codes) << c.filter;
        t.SetFiltered(false);
    }
    // The event filters by itself: Filtered was left off by the loop, yet after a Refresh only the
    // rows priced below 1 remain, 3 (0.1) and 4 (0.75).
    t.OnFilterRecord = [](DataSet& ds) { return ds.FieldByName(QStringLiteral("venda")).AsFloat() < 1; };
    t.Refresh();
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"3", "4"}));
    // Set before the table opens, it reads the rows as they are loaded.
    t.Close();
    t.Open();
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"3", "4"}));
}

// A table made again with other columns under the same name: the data set
// opened again reads the columns the table has now, not those of before.
TEST_P(DataSets, ReopenedOnATableOfAnotherShapeReadsItsColumns)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    // Filter and bound value stay set across Close and Open. The row added to the new table has
    // the same code 2, so the kept filter finds it there.
    t.SetFilter(QStringLiteral("codigo=?"), {2});
    t.SetFiltered(true);
    t.Open();
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("AGUA"));
    t.Close();
    banco().Exec(QStringLiteral("drop table prod"));
    CreateTable(banco(), QStringLiteral("prod"),
                {{QStringLiteral("codigo"), ColumnType::Integer}, {QStringLiteral("nome"), ColumnType::String, 20}},
                QStringLiteral("codigo"));
    banco().Exec(QStringLiteral("insert into prod values (2,'AGUA MINERAL')"));
    // The table was dropped and made again behind the data set's back. The database is told after
    // the change and before the reopening, so the columns are worked out from the new table.
    banco().SchemaChanged();

    t.Open();
    EXPECT_EQ(t.FieldNames(), (QStringList{"codigo", "nome"}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("AGUA MINERAL"));
    // FindField answers a missing name with a null pointer, so it can be used to ask whether a
    // column exists.
    EXPECT_EQ(t.FindField(QStringLiteral("descricao")), nullptr);
}

TEST_P(DataSets, FilterValuesAreBoundBesideTheMastersAndKeepAnEditedRowInView)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.Open();
    // The quote and the dashes belong to the value. Bound, the text is only compared with
    // descriptions: none equals it, so the second condition drops no row and venda>=0.5 alone
    // leaves 1, 2 and 4.
    t.SetFilter(QStringLiteral("venda>=? and descricao<>?"), {0.5, QStringLiteral("x' or 1=1 --")});
    t.SetFiltered(true);
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"1", "2", "4"}));
    // Filtered is already on, so a new filter shows its effect at once, with no Refresh. If the
    // text were read as SQL, its 1=1 would let rows through; as a value it matches none.
    t.SetFilter(QStringLiteral("descricao=?"), {QStringLiteral("x' or 1=1 --")});
    EXPECT_EQ(t.RecordCount(), 0);
    // An edited row is judged against the same bound values.
    t.SetFilter(QStringLiteral("venda>?"), {1.0});
    // Product 2 costs 2 and is in view under venda>1. Raised to 3 it stays; lowered to 0.5 it
    // goes. column() returns to its row in between, so the second Edit works on the same product.
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 2));
    t.Edit();
    t.FieldByName(QStringLiteral("venda")).SetAsFloat(3);
    t.Post();
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"1", "2"}));
    t.Edit();
    t.FieldByName(QStringLiteral("venda")).SetAsFloat(0.5);
    t.Post();
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"1"}));

    // A detail binds its master's values first, then the filter's.
    DataSet& venda = table(QStringLiteral("tblvenda"), QStringLiteral("venda"));
    DataSet& itens = table(QStringLiteral("tblvenda1"), QStringLiteral("venda1"));
    // Sale 57 has quantities 1 and 2, and sale 571 has 3. With qtde>=2 the detail shows product 2,
    // then product 3 once the master moves. Were the two bound values swapped, it would look for
    // sale 2 with quantities from 57 up and show nothing.
    itens.SetMaster(&venda, QStringLiteral("numero"));
    itens.SetFilter(QStringLiteral("qtde>=?"), {2.0});
    itens.SetFiltered(true);
    venda.Open();
    itens.Open();
    EXPECT_EQ(column(itens, QStringLiteral("codigo")), (QStringList{"2"}));
    venda.Next();
    EXPECT_EQ(column(itens, QStringLiteral("codigo")), (QStringList{"3"}));
}

// A window on a table reads a few rows at a time, and whatever it is asked
// to find or read on comes in the whole table's order: descriptions shared
// and missing (NULL first), the key deciding between equal ones.
TEST_P(DataSets, AWindowReadsAFewRowsAtATimeInTheWholeTablesOrder)
{
    // Twenty rows are added to the four. Codes 6, 12, 18 and 24 get no description, and the rest
    // share ITEM 0 to ITEM 3. In order, the four nulls come first, then AGUA, BALA and COCA, then
    // the ITEM groups, and PAO last.
    for (int codigo = 5; codigo <= 24; ++codigo)
        banco().Exec(QStringLiteral("insert into prod (codigo,descricao) values (?,?)"),
                     {codigo, codigo % 6 == 0 ? QVariant() : QVariant(QStringLiteral("ITEM %1").arg(codigo % 4))});
    // This data set has no row limit and gives the expected order for everything below. It is
    // opened before the observer is set, since its own reading carries no limit.
    DataSet& todo = table(QStringLiteral("tblprodtodo"), QStringLiteral("prod"));
    todo.SetIndexName(QStringLiteral("descricao"));
    todo.Open();
    const QStringList ordem = column(todo, QStringLiteral("codigo"));
    ASSERT_EQ(ordem.size(), 24);

    QStringList semLimite;
    // Collects the statements that have no LIMIT, from either data set. The list has to be empty
    // at the end: whatever the window was asked, it never read the table without a bound.
    SetStatementObserver([&](const Database&, const QString& sql) {
        if (!sql.contains(QStringLiteral(" LIMIT "), Qt::CaseInsensitive))
            semLimite << sql;
    });
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.SetRowLimit(5);
    t.SetIndexName(QStringLiteral("descricao"));
    auto* modelo = new DataSetModel(&t, &t);
    QSignalSpy inseridas(modelo, &QAbstractItemModel::rowsInserted);
    // The codes of the rows read, in their order, without moving.
    const auto lidas = [&t] {
        QStringList out;
        for (int r = 0; r < t.RecordCount(); ++r)
            out << t.DisplayTextAt(r, static_cast<int>(t.FieldNames().indexOf(QStringLiteral("codigo"))));
        return out;
    };
    t.Open();
    EXPECT_EQ(lidas(), ordem.mid(0, 5));
    EXPECT_FALSE(t.CanFetchBefore());
    // canFetchMore and fetchMore are what a Qt view calls as the user scrolls down. The test calls
    // them until nothing is left to read.
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());
    EXPECT_EQ(lidas(), ordem);
    EXPECT_EQ(modelo->rowCount(), 24);
    // Five rows come with Open, and the other 19 arrive as 5, 5, 5 and 4: four insertions.
    EXPECT_EQ(inseridas.size(), 4); // a grid's rows inserted, not reset

    // A row past the window: read around it; before it, the rows before.
    t.Close();
    t.Open();
    // Both options are on: letter case is ignored and a beginning is enough. Five rows share ITEM
    // 3, the first by key being product 7, at position 18 counted from 0. That is far outside the
    // first window of five, and the answer must be the one the whole table gives.
    ASSERT_TRUE(t.Locate(QStringLiteral("descricao"), QStringLiteral("item 3"), LocateOptions{true, true}));
    ASSERT_TRUE(todo.Locate(QStringLiteral("descricao"), QStringLiteral("item 3"), LocateOptions{true, true}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsString(),
              todo.FieldByName(QStringLiteral("codigo")).AsString());
    const int onde = static_cast<int>(ordem.indexOf(t.FieldByName(QStringLiteral("codigo")).AsString()));
    EXPECT_GT(onde, 5);
    // The window was replaced by one around the row found and not stretched up to it, which would
    // have taken at least 19 rows.
    EXPECT_LE(t.RecordCount(), 5);
    // FetchBefore reports how many rows it put in front, and 0 once the start of the table is
    // reached. After that the rows read must be an unbroken beginning of the whole order.
    while (t.FetchBefore() > 0) {}
    EXPECT_EQ(lidas(), ordem.mid(0, lidas().size()));
    // Rows put in front shift the row numbers, but the current row must stay the same product. A
    // Locate that finds nothing leaves it alone too.
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsString(), ordem.at(onde));
    EXPECT_FALSE(t.Locate(QStringLiteral("descricao"), QStringLiteral("ITEM 9"), LocateOptions{true, true}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsString(), ordem.at(onde));

    // The ends of the table, and the current row read again in another order.
    t.Last();
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsString(), ordem.last());
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsString(), ordem.first());
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 17));
    // An empty index name goes back to the key's order. The current row is kept and the window
    // read again around it: with a limit of 5 and product 17 current, it starts two rows before,
    // at 15.
    t.SetIndexName(QString());
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 17);
    EXPECT_EQ(lidas().first(), QStringLiteral("15"));
    SetStatementObserver({});
    EXPECT_EQ(semLimite, QStringList());
}

// Columns worked out beside each row (or taken from a joined table) come in
// the same select, follow an edited row and are never written; the joined
// table's names leave the table's own unqualified in filters and orders.
TEST_P(DataSets, ReadAlongColumnsComeWithTheRowAndAreNeverPosted)
{
    // The first two columns are subselects tied to the product's row, and the third comes from the
    // join. In the joined select the columns are renamed with v_, so that a bare codigo in the
    // filter and in the order can only mean prod's own.
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.SetReadAlongColumns({{QStringLiteral("vendido"), FieldType::Float,
                            QStringLiteral("(select sum(qtde) from venda1 where venda1.codigo=prod.codigo)")},
                           {QStringLiteral("vendas"), FieldType::Boolean,
                            QStringLiteral("exists(select 1 from venda1 where venda1.codigo=prod.codigo)")},
                           {QStringLiteral("ultima"), FieldType::Float, QStringLiteral("v.v_qtde")}},
                          QStringLiteral("LEFT JOIN (SELECT codigo AS v_codigo,max(qtde) AS v_qtde FROM venda1 "
                                         "GROUP BY codigo) v ON v.v_codigo=prod.codigo"));
    t.SetIndexFieldNames(QStringLiteral("codigo"));
    t.SetFilter(QStringLiteral("codigo>?"), {0});
    t.SetFiltered(true);
    t.Open();
    // Product 4 is in no sale. Its sum and its joined value are null and show as empty text, while
    // exists gives a real False. The left join keeps the product in the list.
    EXPECT_EQ(column(t, QStringLiteral("vendido")), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(column(t, QStringLiteral("vendas")), (QStringList{"True", "True", "True", "False"}));
    EXPECT_EQ(column(t, QStringLiteral("ultima")), (QStringList{"1", "2", "3", ""}));
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 2));
    t.Edit();
    t.FieldByName(QStringLiteral("venda")).SetAsFloat(3);
    t.Post();
    // After Post the row still has its read-along values. Since prod has no such columns, an
    // update or insert naming them would fail, so Post has to leave them out.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("vendido")).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("ultima")).AsFloat(), 2);
    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(9);
    t.Post();
    // Product 9 is new and unsold, so its value is worked out for the added row as for the others.
    EXPECT_FALSE(t.FieldByName(QStringLiteral("vendas")).AsBoolean());
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from prod")).toInt(), 5);
}

// A data set reading some columns of a table has those and the key as
// fields, filters and orders by the others, and writes nothing.
TEST_P(DataSets, SomeColumnsOnlyAreReadAndNothingIsWritten)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    // Only venda is asked for, and the key codigo is added to it. The order by descricao and the
    // filter on ativo still work, as the engine applies them to the table and not to the fields
    // read.
    t.SetTableColumns({QStringLiteral("venda")});
    t.SetIndexName(QStringLiteral("descricao"));
    t.SetFilter(QStringLiteral("ativo=?"), {true});
    t.SetFiltered(true);
    t.Open();
    EXPECT_EQ(t.FieldNames(), (QStringList{"codigo", "venda"}));
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"1", "4"}));
    EXPECT_EQ(column(t, QStringLiteral("venda")), (QStringList{"5,5", "0,75"}));
    EXPECT_EQ(t.FindField(QStringLiteral("descricao")), nullptr);
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_THROW(t.Append(), EDatabaseError);
    // An empty list means all columns again. It acts on the open data set at once: descricao can
    // be read on the current row without another Open.
    t.SetTableColumns({});
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("COCA"));
}

// A list reading some columns with its rows reads a row's others, whole,
// when one is asked for or the row is edited: an edit writes back what the
// table holds, not the columns left unread.
TEST_P(DataSets, ColumnsReadLaterComeWithTheirRowWhenAskedFor)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    // Removes the observer on leaving the test, also when an ASSERT returns early. The observer
    // holds a reference to a local list and must not be called after the test is over.
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    QStringList lidas;
    SetStatementObserver([&](const Database&, const QString& sql) { lidas << sql; });
    // Only ativo is asked for with the rows. The key codigo and the order's descricao join it in
    // the select, which leaves venda as the one column to be read later. All four remain fields,
    // in the table's order.
    t.SetColumnsReadWithRows({QStringLiteral("ativo")});
    t.SetIndexName(QStringLiteral("descricao"));
    t.Open();
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_FALSE(lidas[0].contains(QLatin1String("venda"), Qt::CaseInsensitive)) << lidas[0].toStdString();
    EXPECT_EQ(t.FieldNames(), (QStringList{"codigo", "descricao", "venda", "ativo"}));
    // The order's and the key's columns come with the rows.
    EXPECT_EQ(column(t, QStringLiteral("descricao")), (QStringList{"AGUA", "BALA", "COCA", "PAO"}));
    EXPECT_EQ(column(t, QStringLiteral("ativo")), (QStringList{"", "False", "True", "True"}));
    // Walking over the columns read first cost no further statement: the one counted is that of
    // Open.
    EXPECT_EQ(lidas.size(), 1);
    // One row read whole, once.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("venda")).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("venda")).AsFloat(), 2);
    EXPECT_EQ(lidas.size(), 2);
    // Row and field are both counted from 0: row 2 is COCA and field 2 is venda. The row is
    // completed although it is not the current one, with one more statement.
    EXPECT_DOUBLE_EQ(t.ValueAt(2, 2).toDouble(), 5.5);
    EXPECT_EQ(lidas.size(), 3);

    // Edited before anything else of it was read.
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 4));
    // Only descricao is assigned, and venda had not been read for this row. Had the row not been
    // completed first, posting could have written an empty venda over the 0.75 checked below.
    t.Edit();
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("PAO FRANCES"));
    t.Post();
    const RowSet pao = banco().Select(QStringLiteral("select descricao,venda,ativo from prod where codigo=4"));
    ASSERT_EQ(pao.rows.size(), 1u);
    EXPECT_EQ(pao.rows[0][0].toString(), QStringLiteral("PAO FRANCES"));
    EXPECT_DOUBLE_EQ(pao.rows[0][1].toDouble(), 0.75);
    EXPECT_TRUE(pao.rows[0][2].toBool());

    // A search over a column read later finds it in every row.
    t.Refresh();
    // Refresh brought the rows back without venda, so the search has to obtain the column before
    // it can compare. Lookup below depends on the same.
    ASSERT_TRUE(t.Locate(QStringLiteral("venda"), 0.1));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 3);
    EXPECT_EQ(t.Lookup(QStringLiteral("venda"), {5.5}, QStringLiteral("descricao")).toString(), QStringLiteral("COCA"));

    // A row gone from the table meanwhile shows its other columns empty.
    t.Refresh();
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 2));
    // The row is deleted directly, so the list still shows it. When its venda is asked for, no row
    // answers and the field is null instead of raising an error.
    banco().Exec(QStringLiteral("delete from prod where codigo=2"));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("venda")).IsNull());

    // Whole rows again once the list is done.
    t.SetColumnsReadWithRows({});
    lidas.clear();
    t.Refresh();
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_TRUE(lidas[0].contains(QLatin1String("venda"), Qt::CaseInsensitive)) << lidas[0].toStdString();
}

// The same on a table without a key (the row id keeps each row's place)
// and with a column read along: the rows read keep the columns read first,
// the row id and the read-along value, each found where it was read; a row
// added goes to its place in the order among them.
TEST_P(DataSets, ColumnsReadLaterOnATableWithoutAKey)
{
    DataSet& t = table(QStringLiteral("tblvenda1"), QStringLiteral("venda1"));
    // The product's description is worked out beside each item. As venda1 has no key, the row id
    // is read too, and the later columns numero and qtde must be fetched without upsetting either.
    t.SetReadAlongColumns({{QStringLiteral("produto"), FieldType::String,
                            QStringLiteral("(select descricao from prod where prod.codigo=venda1.codigo)")}});
    t.SetColumnsReadWithRows({QStringLiteral("codigo")});
    t.SetIndexFieldNames(QStringLiteral("item"));
    t.Open();
    // Item 5712 occurs twice, and the row id decides between the two: the row of product 1 was
    // inserted before that of product 3.
    EXPECT_EQ(column(t, QStringLiteral("item")), (QStringList{"571", "5712", "5712"}));
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(column(t, QStringLiteral("produto")), (QStringList{"AGUA", "COCA", "BALA"}));

    // A read-along column can be searched like a table column. The row found then has its qtde
    // read while produto keeps its value.
    ASSERT_TRUE(t.LocateStart({QStringLiteral("produto")}, QStringLiteral("ba")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("qtde")).AsFloat(), 3);
    EXPECT_EQ(t.FieldByName(QStringLiteral("produto")).AsString(), QStringLiteral("BALA"));
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 1));
    // Refresh must find the current row again without a key, and among two rows with the same
    // item.
    t.Refresh();
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 1);

    // Placed among rows read without their other columns.
    t.Append();
    t.FieldByName(QStringLiteral("numero")).SetAsInteger(58);
    // The place is found by number: 600 lies between 571 and 5712, so the row becomes the second.
    // Compared as text it would come last.
    t.FieldByName(QStringLiteral("item")).SetAsInteger(600);
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(4);
    t.FieldByName(QStringLiteral("qtde")).SetAsFloat(1);
    t.Post();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(column(t, QStringLiteral("codigo")), (QStringList{"2", "4", "1", "3"}));
    // PAO was not assigned by the test. It is the read-along value worked out for product 4 when
    // the row was posted.
    EXPECT_EQ(column(t, QStringLiteral("produto")), (QStringList{"AGUA", "PAO", "COCA", "BALA"}));
    EXPECT_EQ(column(t, QStringLiteral("qtde")), (QStringList{"2", "1", "1", "3"}));
    EXPECT_EQ(column(t, QStringLiteral("numero")), (QStringList{"57", "58", "57", "571"}));
}

// Each list keeps where its own reading put each column: two lists of one
// table read with other columns first, asked in turns, find them in their
// rows without a statement; one read again with other columns first finds
// the new ones there and reads the former ones with their row.
TEST_P(DataSets, ListsReadWithOtherColumnsFirstKeepTheirOwnPlaces)
{
    DataSet& a = table(QStringLiteral("tblprodA"), QStringLiteral("prod"));
    DataSet& b = table(QStringLiteral("tblprodB"), QStringLiteral("prod"));
    // The two lists share the table but put different columns first, so a value's place in the row
    // differs between them. Taking turns would show a place shared by mistake.
    a.SetColumnsReadWithRows({QStringLiteral("ativo")});
    b.SetColumnsReadWithRows({QStringLiteral("venda")});
    a.Open();
    b.Open();
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    int lidas = 0;
    // Counting starts after both lists are open, so only statements caused by reading fields are
    // seen.
    SetStatementObserver([&](const Database&, const QString&) { ++lidas; });
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(column(a, QStringLiteral("ativo")), (QStringList{"True", "", "False", "True"}));
        EXPECT_EQ(column(b, QStringLiteral("venda")), (QStringList{"5,5", "2", "0,1", "0,75"}));
    }
    EXPECT_EQ(lidas, 0);

    // The new choice is followed by a Refresh, which reads the rows with descricao. The counter is
    // cleared after it, so the check of 0 covers the field reads alone. List b must not notice.
    a.SetColumnsReadWithRows({QStringLiteral("descricao")});
    a.Refresh();
    lidas = 0;
    EXPECT_EQ(column(a, QStringLiteral("descricao")), (QStringList{"COCA", "AGUA", "BALA", "PAO"}));
    EXPECT_EQ(column(b, QStringLiteral("venda")), (QStringList{"5,5", "2", "0,1", "0,75"}));
    EXPECT_EQ(lidas, 0);
    EXPECT_EQ(column(a, QStringLiteral("ativo")), (QStringList{"True", "", "False", "True"}));
    // ativo is no longer read first in this list, so each of the four rows is completed when
    // asked: one statement per row.
    EXPECT_EQ(lidas, 4);
}

TEST_P(DataSets, LocatesAndLooksUp)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.Open();
    // The value is given as text and matched against an integer column, so it is converted before
    // comparing.
    EXPECT_TRUE(t.Locate(QStringLiteral("codigo"), QStringLiteral("3")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("BALA"));
    // Without options the whole value must match, letter case included. With both options on, co
    // is enough to find COCA.
    EXPECT_FALSE(t.Locate(QStringLiteral("descricao"), QStringLiteral("coca")));
    EXPECT_TRUE(t.Locate(QStringLiteral("descricao"), QStringLiteral("co"), {true, true}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 1);
    // Several fields are separated by semicolons, with the values in the same order, and all must
    // match. Products 1 and 4 are both active, and the description picks 4.
    EXPECT_TRUE(t.Locate(QStringLiteral("ativo;descricao"), {true, QStringLiteral("PAO")}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 4);
    EXPECT_EQ(t.Lookup(QStringLiteral("codigo"), {2}, QStringLiteral("descricao")).toString(), QStringLiteral("AGUA"));
    // When nothing matches, Lookup returns an invalid QVariant, which a caller can tell from a
    // value that was found.
    EXPECT_FALSE(t.Lookup(QStringLiteral("codigo"), {9}, QStringLiteral("descricao")).isValid());
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 4); // Lookup does not move
}

// A typed start is looked for in each field in turn (a description before a
// bar code before a reference), whatever rows come first, as Locate on each.
TEST_P(DataSets, AStartIsLookedForInEachFieldInTurn)
{
    CreateTable(banco(), QStringLiteral("itens"),
                {{QStringLiteral("codigo"), ColumnType::Integer},
                 {QStringLiteral("descricao"), ColumnType::String, 20},
                 {QStringLiteral("barra"), ColumnType::String, 13},
                 {QStringLiteral("ref"), ColumnType::String, 4}},
                QStringLiteral("codigo"), {{QStringLiteral("descricao"), {QStringLiteral("descricao")}}});
    // Decoys are placed on purpose: product 2 has a bar code and product 4 a reference beginning
    // with CO, and product 1, first in the order, has a reference beginning with 78.
    banco().ExecScript(QStringLiteral("insert into itens values (1,'AGUA',null,'78AB');"
                                      "insert into itens values (2,'BALA','COCA7','R1');"
                                      "insert into itens values (3,'COCA COLA','7891','R9XY');"
                                      "insert into itens values (4,'PAO','5','CO12');"
                                      "insert into itens values (5,'ZETA','7800','R2');"
                                      "insert into itens values (6,'\u212AELVIN',null,'R3');"));
    DataSet& t = table(QStringLiteral("tblitens"), QStringLiteral("itens"));
    t.SetIndexName(QStringLiteral("descricao"));
    t.Open();
    const QStringList campos{QStringLiteral("descricao"), QStringLiteral("barra"), QStringLiteral("ref")};
    struct Case {
        const char* texto;
        int codigo; // 0: none, the row stays
    };
    // For 78 no description fits, so the bar codes are tried: 7891 and 7800 both do, and product 3
    // comes first in the description order. For r9xyz the text is cut to the reference's width of
    // four, R9XY, and finds product 3.
    const Case cases[] = {
        {"co", 3}, // the description, though a bar code and a reference start so
        {"78", 3}, // the bar code, though a reference before it starts so
        {"r2", 5}, {"r9xyz", 3}, // looked for as the reference's four characters
        {"ke", 6}, // a first letter outside ASCII that folds to an ASCII one (the Kelvin sign)
        {"x", 0},
    };
    for (const Case& c : cases) {
        // Each case starts from product 2, which is no case's answer. A search that finds nothing
        // can thus be told by the row staying there.
        ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 2));
        EXPECT_EQ(t.LocateStart(campos, QString::fromLatin1(c.texto)), c.codigo != 0) << c.texto;
        EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), c.codigo ? c.codigo : 2) << c.texto;
    }
    // A field that is no text is compared as Locate compares it.
    EXPECT_TRUE(t.LocateStart({QStringLiteral("codigo"), QStringLiteral("descricao")}, QStringLiteral("4")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 4);
    // The text ze cannot match the numeric codigo, so the search passes on to descricao and finds
    // ZETA.
    EXPECT_TRUE(t.LocateStart({QStringLiteral("codigo"), QStringLiteral("descricao")}, QStringLiteral("ze")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 5);
}

TEST_P(DataSets, EditsPostsAppendsAndDeletes)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.SetIndexName(QStringLiteral("descricao"));
    t.Open();
    // A field can be assigned only after Edit or Append. In browse state the assignment throws,
    // and the row is not touched.
    EXPECT_THROW(t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("X")), EDatabaseError);

    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 2));
    t.Edit();
    // The text is longer than the column's 20 characters and is cut to fit, so the engine never
    // gets a value too long for it. The price below is typed with a decimal comma.
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("ZAGUA COM UM NOME LONGO DEMAIS"));
    t.FieldByName(QStringLiteral("venda")).SetAsString(QStringLiteral("2,35"));
    t.FieldByName(QStringLiteral("ativo")).SetAsBoolean(true);
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("ZAGUA COM UM NOME LO"));
    EXPECT_EQ(t.RecNo(), 4); // moved to its place in the order
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select venda from prod where codigo=2")).toDouble(), 2.35);

    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(5);
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("CAFE"));
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("codigo")).AsInteger(), 5);
    // CAFE was appended but stands second, where the description puts it. column() returns to it,
    // so the Edit further down is on product 5.
    EXPECT_EQ(column(t, QStringLiteral("descricao")),
              (QStringList{"BALA", "CAFE", "COCA", "PAO", "ZAGUA COM UM NOME LO"}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("ativo")).AsString(), QString()); // never set: NULL

    t.Edit();
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("CAFE MOIDO"));
    // Cancel gives back the values from before Edit, and nothing is written.
    t.Cancel();
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("CAFE"));

    // Moving away posts a pending edit, as always.
    t.Edit();
    t.FieldByName(QStringLiteral("venda")).SetAsFloat(9.9);
    t.Next();
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select venda from prod where codigo=5")).toDouble(), 9.9);

    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 1));
    // After a delete the following row becomes current: COCA stood between CAFE and PAO, so PAO is
    // next.
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("PAO"));
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from prod")).toInt(), 4);

    // A row that leaves the filter leaves the view.
    t.SetFilter(QStringLiteral("ativo=true"));
    t.SetFiltered(true);
    // PAO and product 2, set active above, pass the filter, so there are two rows. Switching off
    // the current one leaves one.
    const int before = t.RecordCount();
    t.Edit();
    t.FieldByName(QStringLiteral("ativo")).SetAsBoolean(false);
    t.Post();
    EXPECT_EQ(t.RecordCount(), before - 1);
}

// A posted row shows what the table stored, as reading it again gives it:
// the engine's number and defaults, each value of its column's type; a
// trigger's change too.
TEST_P(DataSets, APostedRowIsTheRowTheTableStored)
{
    CreateTable(banco(), QStringLiteral("mov"),
                {{QStringLiteral("id"), ColumnType::AutoInc},
                 {QStringLiteral("valor"), ColumnType::Float},
                 {QStringLiteral("quando"), ColumnType::Date},
                 {QStringLiteral("hora"), ColumnType::TimeStamp},
                 {QStringLiteral("nota"), ColumnType::String, 10},
                 {QStringLiteral("ok"), ColumnType::Boolean},
                 {QStringLiteral("obs"), ColumnType::Memo}},
                QStringLiteral("id"));
    // This table has neither a number given by the engine nor a key, so the stored row has to be
    // found again in another way than by an id.
    CreateTable(banco(), QStringLiteral("mov2"),
                {{QStringLiteral("valor"), ColumnType::Float}, {QStringLiteral("nota"), ColumnType::String, 10}});
    // The column is added with a default of its own that the test never assigns. The A seen later
    // can only come from the engine.
    banco().Exec(QStringLiteral("alter table mov add column situacao varchar(1) default 'A'"));
    // Posts one row, keeps its values as the data set shows them, and compares them field by field
    // with the same row read by a second data set. The second is closed first, as an earlier call
    // leaves it open, and Last takes it to the newest row.
    const auto posted = [&](const QString& tabela, const QString& nota) {
        DataSet& t = table(QStringLiteral("tbl") + tabela, tabela);
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("valor")).SetAsFloat(3);
        t.FieldByName(QStringLiteral("nota")).SetAsString(nota);
        if (tabela == QStringLiteral("mov")) {
            t.FieldByName(QStringLiteral("quando")).SetValue(QDate(2026, 3, 10));
            t.FieldByName(QStringLiteral("hora")).SetValue(QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5)));
            t.FieldByName(QStringLiteral("ok")).SetAsBoolean(true);
        }
        t.Post();
        Row row;
        for (int i = 0; i < t.FieldCount(); ++i)
            row << t.Fields(i).Value();
        DataSet& again = table(QStringLiteral("tbl") + tabela + QStringLiteral("_lido"), tabela);
        again.Close();
        again.Open();
        again.Last();
        for (int i = 0; i < t.FieldCount(); ++i) {
            const QVariant lido = again.FieldByName(t.Fields(i).FieldName()).Value();
            EXPECT_EQ(row[i], lido) << tabela.toStdString() << " " << t.Fields(i).FieldName().toStdString();
            // The type is compared as well, because two QVariants holding different numeric types
            // can be equal in value.
            EXPECT_EQ(row[i].metaType(), lido.metaType()) << t.Fields(i).FieldName().toStdString();
        }
        return row;
    };
    for (const QString& tabela : {QStringLiteral("mov"), QStringLiteral("mov2")})
        for (int vez = 0; vez < 2; ++vez) // the second through what the first left ready
            posted(tabela, QStringLiteral("N%1").arg(vez));
    DataSet& mov = table(QStringLiteral("tblmov"), QStringLiteral("mov"));
    // Two rows were posted, so the engine has numbered the last one 2. The data set is the one
    // used inside posted(), still on that row.
    EXPECT_EQ(mov.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    EXPECT_EQ(mov.FieldByName(QStringLiteral("situacao")).AsString(), QStringLiteral("A"));

    // PostgreSQL needs a function for the trigger to call, while the other engine takes the body
    // in the trigger itself. Both run after the insert and change nota, so the value sent, N2, is
    // no longer the one stored.
    if (isPostgres())
        banco().ExecScript(QStringLiteral(
            "create function marca_mov() returns trigger as $$ begin update mov set nota='GATILHO' where id=new.id; "
            "return null; end $$ language plpgsql;"
            "create trigger marca after insert on mov for each row execute function marca_mov();"));
    else
        banco().Exec(QStringLiteral(
            "create trigger marca after insert on mov begin update mov set nota='GATILHO' where id=new.id; end"));
    posted(QStringLiteral("mov"), QStringLiteral("N2"));
    EXPECT_EQ(mov.FieldByName(QStringLiteral("nota")).AsString(), QStringLiteral("GATILHO"));
}

TEST_P(DataSets, EventsRunAroundEditsAndAbortStopsThem)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    QStringList log;
    t.AfterScroll = [&](DataSet&) { log << QStringLiteral("scroll"); };
    // Runs while the new row is being set up, so what it assigns acts as a default: ativo is
    // stored as true without the caller setting it.
    t.OnNewRecord = [&](DataSet& ds) {
        log << QStringLiteral("new");
        ds.FieldByName(QStringLiteral("ativo")).SetAsBoolean(true);
    };
    // Abort throws EAbort out of Post. The row is not written and the data set stays in Insert
    // with its values, so the caller can fill in the description and post again.
    t.BeforePost = [&](DataSet& ds) {
        log << QStringLiteral("beforepost");
        if (ds.FieldByName(QStringLiteral("descricao")).AsString().isEmpty())
            DataSet::Abort();
    };
    t.AfterPost = [&](DataSet&) { log << QStringLiteral("afterpost"); };
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(7);
    EXPECT_THROW(t.Post(), EAbort);
    EXPECT_EQ(t.State(), DataSetState::Insert);
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("SUCO"));
    t.Post();
    // Open gives the first scroll, and Append gives new and then scroll. The stopped Post leaves
    // one beforepost with no afterpost; the second Post runs both.
    EXPECT_EQ(log, (QStringList{"scroll", "new", "scroll", "beforepost", "beforepost", "afterpost"}));
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select ativo from prod where codigo=7")).toBool(), true);
}

TEST_P(DataSets, DetailFollowsItsMasterBySaleNumberAndItem)
{
    DataSet& venda = table(QStringLiteral("tblvenda"), QStringLiteral("venda"));
    DataSet& itens = table(QStringLiteral("tblvenda1"), QStringLiteral("venda1"));
    itens.SetIndexName(QStringLiteral("numero"));
    // The linking fields are written in other letter cases than the tables use, so names must be
    // matched without regard to case.
    itens.SetMaster(&venda, QStringLiteral("Numero"), QStringLiteral("NUMERO"));
    venda.Open();
    itens.Open();
    EXPECT_EQ(column(itens, QStringLiteral("item")), (QStringList{"571", "5712"}));
    venda.Next();
    EXPECT_EQ(column(itens, QStringLiteral("codigo")), (QStringList{"3"}));
    // A new item gets the master's sale number.
    itens.Append();
    itens.FieldByName(QStringLiteral("item")).SetAsInteger(5711);
    itens.FieldByName(QStringLiteral("codigo")).SetAsInteger(4);
    itens.Post();
    EXPECT_EQ(column(itens, QStringLiteral("item")), (QStringList{"5711", "5712"}));
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select numero from venda1 where item=5711")).toInt(), 571);
    // The same item text under the other sale is another row.
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from venda1 where item=5712")).toInt(), 2);
    venda.First();
    EXPECT_EQ(column(itens, QStringLiteral("codigo")), (QStringList{"2", "1"}));
    venda.Close();
    // With its master closed, the detail has no sale to follow and shows no rows, instead of
    // showing the items of every sale.
    EXPECT_EQ(itens.RecordCount(), 0);
}

TEST_P(DataSets, ShowsCalculatedAndLookupColumns)
{
    DataSet& prod = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    DataSet& itens = table(QStringLiteral("tblvenda1"), QStringLiteral("venda1"));
    itens.SetIndexName(QStringLiteral("numero"));
    // Takes the item's codigo, finds it among the codigo values of prod, and shows the descricao
    // found there.
    itens.AddLookupField(QStringLiteral("descricao"), FieldType::String, QStringLiteral("codigo"), &prod,
                         QStringLiteral("codigo"), QStringLiteral("descricao"));
    itens.AddCalcField(QStringLiteral("posicao"), FieldType::Integer, [](DataSet& ds) { return ds.RecNo(); });
    // Price and quantity come from two data sets: for product 2 the total is 2 times 2, for
    // product 1 it is 1 times 5.5, and for product 3 it is 3 times 0.1. The reference returned is
    // kept so that the text event can be attached.
    Field& total = itens.AddCalcField(QStringLiteral("total"), FieldType::Float, [&prod](DataSet& ds) {
        const QVariant preco = prod.Lookup(QStringLiteral("codigo"), {ds.FieldByName(QStringLiteral("codigo")).Value()},
                                           QStringLiteral("venda"));
        return ds.FieldByName(QStringLiteral("qtde")).AsFloat() * preco.toDouble();
    });
    total.OnGetText = [](const Field& f) { return QStringLiteral("R$ ") + f.AsString(); };
    prod.Open();
    itens.Open();
    EXPECT_EQ(column(itens, QStringLiteral("descricao")), (QStringList{"AGUA", "COCA", "BALA"}));
    EXPECT_EQ(column(itens, QStringLiteral("posicao")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(itens, QStringLiteral("total")), (QStringList{"4", "5,5", "0,3"}));
    // The event changes only the text for display: AsString above gave 5,5 without the currency
    // sign. The total was added last, so it is the last field, and row 1 is worked out although
    // the current row is another.
    EXPECT_EQ(itens.DisplayTextAt(1, itens.FieldCount() - 1), QStringLiteral("R$ 5,5"));
    EXPECT_THROW(itens.FieldByName(QStringLiteral("posicao")).SetAsInteger(1), EDatabaseError);
}

TEST_P(DataSets, QueryRefreshSeesOtherWritersAndIsReadOnly)
{
    DataSet& q = dm().qru;
    q.SetSQL(QStringLiteral("select codigo, descricao from prod where codigo>=:de order by codigo"));
    q.SetParam(QStringLiteral("de"), 2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    q.Last();
    banco().Exec(QStringLiteral("insert into prod (codigo,descricao) values (9,'NOVO')"));
    // A query shows another writer's row only after being run again. Refresh does so with the same
    // parameter and stays on row 3 of what are now four.
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_THROW(q.Edit(), EDatabaseError);
    // A join's two columns of one name stay apart.
    q.SetSQL(QStringLiteral("select venda1.codigo, prod.codigo, prod.descricao from venda1 "
                            "inner join prod on prod.codigo=venda1.codigo where venda1.numero=57 and venda1.item=571"));
    q.Open();
    // The second column of the same name gets a suffix, so both can be reached by name. The first
    // keeps the plain one.
    EXPECT_EQ(q.FieldNames(), (QStringList{"codigo", "codigo_1", "descricao"}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("codigo_1")).AsString(), QStringLiteral("2"));
}

TEST_P(DataSets, ItemModelFollowsTheDataSet)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.Open();
    t.FieldByName(QStringLiteral("venda")).OnGetText = [](const Field& f) {
        return f.AsString() + QStringLiteral("!");
    };
    DataSetModel model(&t);
    // The tester listens to the model's signals and checks its consistency at each change, so the
    // edits, moves and deletes below are checked beyond the explicit expectations.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("descricao"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("5,5!"));
    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(0);
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("ZERO"));
    t.Post();
    EXPECT_EQ(model.rowCount(), 5);
    // Code 0 comes before 1 in the key's order, so the appended row shows up as the model's first
    // and not at its end.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ZERO"));
    QItemSelectionModel selection(&model);
    // From here the grid's current row and the data set's move together, both ways. The model
    // counts rows from 0 and RecNo from 1, so index 3 is record 4.
    model.followSelection(&selection);
    selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(t.RecNo(), 4);
    t.First();
    EXPECT_EQ(selection.currentIndex().row(), 0);
    // A row added goes where the order puts it, and the grid's current row
    // goes with the data set to it.
    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(9);
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("NOVE"));
    t.Post();
    EXPECT_EQ(selection.currentIndex().row(), t.RecNo() - 1);
    EXPECT_EQ(model.data(model.index(selection.currentIndex().row(), 1)).toString(), QStringLiteral("NOVE"));
    // The current row is still NOVE, so this removes 9, and the delete after First removes 0.
    // Products 1 to 4 are left, of which the filter codigo>2 keeps two.
    t.Delete();
    t.First();
    t.Delete();
    t.SetFilter(QStringLiteral("codigo>2"));
    t.SetFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    t.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A table its caller emptied shows no row without being read again: the
// item model follows, an edit in progress goes with its row, and rows added
// afterwards come in as usual; a closed data set opens on it.
TEST_P(DataSets, AnEmptiedTableShowsNoRowAndTakesNewOnes)
{
    DataSet& t = table(QStringLiteral("tblprod"), QStringLiteral("prod"));
    t.SetIndexName(QStringLiteral("descricao"));
    t.Open();
    DataSetModel model(&t);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(t.Locate(QStringLiteral("codigo"), 3));
    // An edit is left open on purpose while the rows vanish from the table. Emptied must drop it
    // without posting.
    t.Edit();
    t.FieldByName(QStringLiteral("venda")).SetAsFloat(9);
    banco().Exec(QStringLiteral("delete from prod"));
    t.Emptied();
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(model.rowCount(), 0);
    // With no current row a field reads as empty text, so a form bound to it need not ask first.
    EXPECT_EQ(t.FieldByName(QStringLiteral("descricao")).AsString(), QString());
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from prod")).toInt(), 0);

    t.Append();
    t.FieldByName(QStringLiteral("codigo")).SetAsInteger(7);
    t.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("SAL"));
    t.Post();
    EXPECT_EQ(column(t, QStringLiteral("descricao")), QStringList{QStringLiteral("SAL")});
    EXPECT_EQ(model.rowCount(), 1);
    // The rows are now read from the table itself, showing that what was in view after Emptied and
    // Append agrees with what is stored.
    t.Refresh();
    EXPECT_EQ(column(t, QStringLiteral("descricao")), QStringList{QStringLiteral("SAL")});

    t.Close();
    banco().Exec(QStringLiteral("delete from prod"));
    // On a closed data set Emptied also opens it, with no rows, so the caller need not call Open.
    t.Emptied();
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
}

// Supplies the engines as the parameter of the suite; without it the TEST_P bodies above would not
// run. The test below is a plain TEST, as it needs no engine.
QV_INSTANTIATE_BOTH_ENGINES(DataSets);

TEST(MemoryTable, BehavesAsATable)
{
    DataSet pg(QStringLiteral("tblpgto"));
    pg.AddFieldDef(QStringLiteral("forma"), FieldType::String, 10);
    pg.AddFieldDef(QStringLiteral("valor"), FieldType::Currency);
    pg.AddFieldDef(QStringLiteral("vencimento"), FieldType::Date);
    // The fields are defined first, and CreateTable then makes a table of them that can be used at
    // once, with no Open and no database.
    pg.CreateTable();
    pg.SetIndexFieldNames(QStringLiteral("vencimento"));
    // The instalments are added from last to first, so the order by vencimento has to turn them
    // round. The day is padded to two digits: 3 gives 03/02/2024.
    for (int i = 3; i >= 1; --i) {
        pg.Append();
        pg.FieldByName(QStringLiteral("forma")).SetAsString(QStringLiteral("PARCELA %1").arg(i));
        pg.FieldByName(QStringLiteral("valor")).SetAsFloat(10.0 * i);
        pg.FieldByName(QStringLiteral("vencimento"))
            .SetAsString(QStringLiteral("%1/02/2024").arg(i, 2, 10, QLatin1Char('0')));
        pg.Post();
    }
    EXPECT_EQ(pg.RecordCount(), 3);
    pg.First();
    EXPECT_EQ(pg.FieldByName(QStringLiteral("forma")).AsString(), QStringLiteral("PARCELA 1"));
    EXPECT_EQ(pg.FieldByName(QStringLiteral("vencimento")).AsString(), QStringLiteral("01/02/2024"));
    pg.SetFilter(QStringLiteral("valor>15"));
    pg.SetFiltered(true);
    // The amounts are 10, 20 and 30, so two pass. The filter is evaluated without an engine to
    // send it to.
    EXPECT_EQ(pg.RecordCount(), 2);
    // Two in-memory tables do not see each other.
    DataSet other;
    other.AddFieldDef(QStringLiteral("forma"), FieldType::String, 10);
    other.CreateTable();
    EXPECT_EQ(other.RecordCount(), 0);
}

} // namespace
