// CSV and spreadsheet exports of what a grid shows.
#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/EInOutError.h"
#include "core/ui/GridExport.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/RecordingSound.h"
#include "tests/support/TestProgramFolder.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A grid over an in-memory data set: code, description, price (shown as money).
class GridExportTest : public ::testing::Test {
protected:
    // The fields are declared before CreateTable, and the model and grid are attached after it, so
    // the view sees four finished columns. Captions come from DisplayLabel; "interno" gets none,
    // as it is hidden below.
    void SetUp() override
    {
        ds.AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
        ds.AddFieldDef(QStringLiteral("descricao"), FieldType::String, 40);
        ds.AddFieldDef(QStringLiteral("venda"), FieldType::Float);
        ds.AddFieldDef(QStringLiteral("interno"), FieldType::String, 10);
        ds.CreateTable();
        ds.FieldByName(QStringLiteral("codigo")).DisplayLabel = QStringLiteral("Código");
        ds.FieldByName(QStringLiteral("descricao")).DisplayLabel = QStringLiteral("Descrição");
        ds.FieldByName(QStringLiteral("venda")).DisplayLabel = QStringLiteral("Preço");
        // Exports should carry the display text, not the raw number: with this formatter 1234.0
        // reads "1.234,00" and 12.5 reads "12,50".
        ds.FieldByName(QStringLiteral("venda")).OnGetText = [](const Field& f) {
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(f.AsFloat(), 'f', 2);
        };
        model = std::make_unique<DataSetModel>(&ds);
        grid.setModel(model.get());
        // Each row holds "oculto" in this column, yet no expected output contains that word, so an
        // export that ignored hidden columns would fail the exact comparisons.
        grid.setColumnHidden(3, true);
    }

    // Appends and posts one record; "interno" is filled too, to give the hidden column something
    // that could leak.
    void row(int codigo, const QString& descricao, double venda)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("codigo")).SetAsInteger(codigo);
        ds.FieldByName(QStringLiteral("descricao")).SetAsString(descricao);
        ds.FieldByName(QStringLiteral("venda")).SetAsFloat(venda);
        ds.FieldByName(QStringLiteral("interno")).SetAsString(QStringLiteral("oculto"));
        ds.Post();
    }

    // Runs an export with the save dialog answered by `name`; the notices seen.
    QStringList exportWith(void (*exporta)(QTableView&), const QString& name)
    {
        // The responder is in force only while this scope lives. An empty name becomes an invalid
        // QVariant, which stands for the dialog being cancelled; other dialogs keep their default
        // answer.
        DialogResponderScope scope([&](DialogRequest& r) {
            if (r.name == QLatin1String("SalvaArquivo"))
                r.answer = name.isEmpty() ? QVariant() : QVariant(name);
        });
        exporta(grid);
        QStringList notices;
        // The save dialog is itself recorded in seen(), so it is skipped here, leaving the first
        // text of each message that the export showed.
        for (const auto& seen : scope.seen())
            if (seen.name != QLatin1String("SalvaArquivo"))
                notices << seen.texts.value(0);
        return notices;
    }

    QString file(const std::string& name) const { return QString::fromStdString((folder / name).string()); }

    // Members are destroyed in reverse order: the grid goes before the model it shows, and the
    // model before the data set it points to. Reordering them would leave dangling pointers during
    // teardown.
    qvtest::TestProgramFolder folder;
    DataSet ds;
    std::unique_ptr<DataSetModel> model;
    QTableView grid;
};

} // namespace

TEST_F(GridExportTest, CsvHasTheCaptionsThenQuotedDisplayTextsInTheWindowsCodePage)
{
    row(1, QStringLiteral("PÃO FRANCÊS"), 12.5);
    // Holds the field separator and, in its price, a thousands separator.
    row(2, QStringLiteral("CAFÉ; 500G"), 1234.0);
    row(3, QStringLiteral("ÁGUA"), 2);
    // Starts like a formula and contains both quotes and a line break, the hardest text for a CSV
    // reader.
    row(4, QStringLiteral("=SOMA(A1) \"OFERTA\"\nLEVE 2"), 3);
    // Starts from record 1, so the RecNo check at the end shows that the export itself moved the
    // cursor.
    ds.First();
    grid.horizontalHeader()->moveSection(2, 0); // the grid's column order counts

    const QStringList notices = exportWith(ExportaCSV, file("produtos.csv"));

    // The extension is appended even to a name that already ends in it, giving "produtos.csv.csv".
    const QString written = file("produtos.csv") + QStringLiteral(".csv");
    EXPECT_EQ(notices, QStringList{QStringLiteral("Os dados foram exportados para ") + written});
    // Captions are bare, each field ends with a semicolon, including the last, and lines end in
    // CRLF. The literal is split after \xf3 because the "d" that follows is a hex digit and would
    // be read as part of the escape.
    EXPECT_EQ(qvtest::readFile(written.toStdString()), "Pre\xe7o;C\xf3"
                                                       "digo;Descri\xe7\xe3o;\r\n"
                                                       "'12,50';'1';'P\xc3O FRANC\xcaS';\r\n"
                                                       // A value with the separator, quotes or a line break is quoted
                                                       // whole, its quotes doubled; the leading apostrophe stays.
                                                       "'1.234,00';'2';\"'CAF\xc9; 500G'\";\r\n"
                                                       "'2,00';'3';'\xc1GUA';\r\n"
                                                       "'3,00';'4';\"'=SOMA(A1) \"\"OFERTA\"\"\nLEVE 2'\";\r\n");
    EXPECT_EQ(ds.RecNo(), 4); // left on the last row
}

TEST_F(GridExportTest, CsvOfAnEmptyGridHasTheCaptionsOnly)
{
    // Given without an extension, the name becomes "vazio.csv"; the columns keep their original
    // order, as no section was moved.
    exportWith(ExportaCSV, file("vazio"));
    EXPECT_EQ(qvtest::readFile(folder / "vazio.csv"), "C\xf3"
                                                      "digo;Descri\xe7\xe3o;Pre\xe7o;\r\n");
}

TEST_F(GridExportTest, CancellingTheDialogWritesNothing)
{
    EXPECT_TRUE(exportWith(ExportaCSV, QString()).isEmpty());
    EXPECT_TRUE(exportWith(ExportaExcel, QString()).isEmpty());
    // Checks the whole folder, so a stray file under another name would be noticed as well.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(GridExportTest, CsvThatCannotBeWrittenRaises)
{
    // The folder "sem-pasta" is not created, so the file cannot be opened. The CSV export reports
    // this by an exception, unlike the spreadsheet export, which shows a notice.
    DialogResponderScope scope([&](DialogRequest& r) { r.answer = file("sem-pasta/x"); });
    EXPECT_THROW(ExportaCSV(grid), EInOutError);
}

TEST_F(GridExportTest, SpreadsheetIsWellFormedXmlWithTheCaptionsAndTexts)
{
    // The angle brackets and ampersand must be escaped in the file, or parsing it below would
    // fail.
    row(1, QStringLiteral("PÃO <FRANCÊS> & CIA"), 12.5);
    RecordingSound sound;
    // The installed pointer refers to a local object, so it has to be reset before the test
    // returns.
    installSound(&sound);
    const QStringList notices = exportWith(ExportaExcel, file("planilha"));
    installSound(nullptr);

    EXPECT_EQ(notices, QStringList{QStringLiteral("Os dados foram exportados para ") + file("planilha.xls")});
    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep"});
    const std::string bytes = qvtest::readFile(folder / "planilha.xls");
    QDomDocument doc;
    // The second argument turns on namespace processing, which localName and elementsByTagNameNS
    // depend on.
    ASSERT_TRUE(doc.setContent(QByteArray::fromStdString(bytes), true));
    EXPECT_EQ(doc.documentElement().localName(), QStringLiteral("Workbook"));
    const QDomNodeList data =
        doc.elementsByTagNameNS(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QStringLiteral("Data"));
    QStringList texts;
    for (int i = 0; i < data.size(); ++i)
        texts << data.at(i).toElement().text();
    // Document order is the three captions, then the row. The price is the display text "12,50",
    // and the hidden column adds nothing.
    EXPECT_EQ(texts, (QStringList{"Código", "Descrição", "Preço", "1", "PÃO <FRANCÊS> & CIA", "12,50"}));
}

TEST_F(GridExportTest, ASpreadsheetThatCannotBeWrittenSaysSoWithoutRaising)
{
    RecordingSound sound;
    installSound(&sound);
    QStringList notices;
    // The assignment sits inside the macro so that the notices are kept while any exception is
    // still caught.
    EXPECT_NO_THROW(notices = exportWith(ExportaExcel, file("sem-pasta/planilha")));
    installSound(nullptr);
    EXPECT_EQ(notices,
              QStringList{QStringLiteral(" Não foi possível gerar o arquivo. Verifique se o EXCEL está instalado !")});
    // The beep sounds on failure just as it does on success.
    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep"});
}

TEST_F(GridExportTest, ExportsAreReadableByTheirOwnerOnly)
{
    // The shop's data, also where an export replaces a file anyone could read.
    row(1, QStringLiteral("PÃO"), 1);
    // Replacing a file can keep its old mode, so this one starts out readable by everyone, with
    // contents that must disappear.
    qvtest::writeFile(folder / "existente.xls", "antigo");
    ::chmod((folder / "existente.xls").c_str(), 0644);
    // With umask 022 a file created as 0666 would end up 0644, so a result of 0600 has to come
    // from the export itself. The umask belongs to the whole process and is restored afterwards.
    const mode_t oldUmask = ::umask(022);
    RecordingSound sound;
    installSound(&sound);
    exportWith(ExportaCSV, file("nova"));
    exportWith(ExportaExcel, file("existente"));
    installSound(nullptr);
    ::umask(oldUmask);
    for (const char* f : {"nova.csv", "existente.xls"}) {
        struct stat st {};
        ASSERT_EQ(::stat((folder / f).c_str(), &st), 0) << f;
        // The mask strips the file type bits and leaves the permissions alone.
        EXPECT_EQ(st.st_mode & 0777, 0600) << f;
    }
    // Shows that the old file really was rewritten, and that its text is stored as UTF-8 rather
    // than in the CSV's code page.
    EXPECT_NE(qvtest::readFile(folder / "existente.xls").find("PÃO"), std::string::npos);
}
