/*
 * Checks the daily event log, the journal files in the temp folder and the names given to
 * journals. Log lines take their time from the clock, their user from a replaceable source and
 * their path from the program folder, all process-wide state, so a test sets what it relies on
 * before it writes. The writing tests work in a folder of their own and compare the raw bytes of
 * the files, which pins the encoding and the line ends as well as the text. Layout, file and
 * journal names are checked with fixed times and no writing.
 */
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/EInOutError.h"
#include "core/JournalNames.h"
#include "core/ProgramFolder.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(DailyLog, LinesAreWrittenInTheWindowsCodePageWithCrLfToTheFileOfTheDay)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    fs::create_directories(folder / "qvd_log");
    DailyLog::setUserNameSource([] { return QStringLiteral("JOSÉ"); });
    {
        // The override lasts for its block only. The two blocks stand two seconds apart across
        // midnight, so their lines must land in two different files.
        ClockOverride clock(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
        GravaLogDiario("ENTRA NO SISTEMA");
        GravaLogDiario("SANGRIA - R$ 10,00: GAVETA");
    }
    {
        ClockOverride clock(QDateTime(QDate(2024, 2, 1), QTime(0, 0, 1)));
        GravaLogDiario("ENCERRAMENTO DO PROGRAMA");
        // A list gives one complete line per entry, each with its own stamp, computer and user.
        GravaLogDiario(QStringList{"FINALIZADA A VENDA NRo 7 R$ 1,50", "FECHAMENTO: ÚLTIMA"});
    }
    // The source outlives the test, so it is cleared here lest JOSÉ turn up in lines written by
    // later tests.
    DailyLog::setUserNameSource({});

    const std::string computer = NomeDoComputador().toStdString();
    EXPECT_EQ(qvtest::readFile(folder / "qvd_log/log_20240131.txt"),
              "31-01-2024 23:59:59:" + computer
                  + ":ENTRA NO SISTEMA:JOS\xC9\r\n" // É in Windows-1252
                    "31-01-2024 23:59:59:"
                  + computer + ":SANGRIA - R$ 10,00: GAVETA:JOS\xC9\r\n");
    // Ú is the single byte DA in Windows-1252. The hex escape ends there because the L after it is
    // no hex digit.
    EXPECT_EQ(qvtest::readFile(folder / "qvd_log/log_20240201.txt"),
              "01-02-2024 00:00:01:" + computer + ":ENCERRAMENTO DO PROGRAMA:JOS\xC9\r\n"
                  + "01-02-2024 00:00:01:" + computer + ":FINALIZADA A VENDA NRo 7 R$ 1,50:JOS\xC9\r\n"
                  + "01-02-2024 00:00:01:" + computer + ":FECHAMENTO: \xDALTIMA:JOS\xC9\r\n");
}

TEST(DailyLog, LineLayoutAndFileOfTheDay)
{
    const QDateTime t(QDate(2024, 1, 31), QTime(23, 59, 59));
    struct Case {
        const char* name;
        QString texto;
        QString user;
        QString expected;
    };
    // The text is never escaped, so its own colons stay. A run of line breaks of whatever kind
    // becomes one " | ": the two breaks before the caret give a single bar, and the two spaces
    // after them are kept, hence three spaces after the bar. An empty user still leaves the
    // closing colon.
    const Case cases[] = {
        {"plain", "ENTRA NO SISTEMA", "MARIA", "31-01-2024 23:59:59:CAIXA01:ENTRA NO SISTEMA:MARIA"},
        {"no authorization yet: ends with ':'", "ENCERRAMENTO DO PROGRAMA", "",
         "31-01-2024 23:59:59:CAIXA01:ENCERRAMENTO DO PROGRAMA:"},
        {"text with colons keeps the stamp at 19 characters", "A: B: C", "X", "31-01-2024 23:59:59:CAIXA01:A: B: C:X"},
        {"a database error of several lines stays one event line", "ERRO: relation \"x\"\r\nLINE 1: select\n\n  ^", "",
         "31-01-2024 23:59:59:CAIXA01:ERRO: relation \"x\" | LINE 1: select |   ^:"},
        {"a lone carriage return too", "A\rB", "X", "31-01-2024 23:59:59:CAIXA01:A | B:X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString l = DailyLog::line(t, "CAIXA01", c.texto, c.user);
        EXPECT_EQ(l, c.expected);
        // The stamp has a fixed width, 10 characters of date, a space and 8 of time, so a reader
        // can cut it off by position.
        EXPECT_EQ(l.left(19), "31-01-2024 23:59:59");
    }
    // Day, month and hour of one digit are padded with zeros, without which the stamp would lose
    // its fixed width.
    const QDateTime morning(QDate(2024, 7, 5), QTime(9, 3, 4));
    EXPECT_EQ(DailyLog::line(morning, "PC", "X", "").left(20), "05-07-2024 09:03:04:");

    ProgramFolder::set("/tmp/qvprog");
    EXPECT_EQ(DailyLog::fileFor(QDate(2024, 1, 31)), "/tmp/qvprog/qvd_log/log_20240131.txt");
    // One second after 23:59:59 on 31 January is already 1 February, so the name moves to the next
    // day's file.
    EXPECT_EQ(DailyLog::fileFor(t.addSecs(1).date()), "/tmp/qvprog/qvd_log/log_20240201.txt");
}

TEST(DailyLog, AppendingFailsLoudlyWhenTheFolderIsMissing)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    EXPECT_THROW(GravaLogDiario("X"), EInOutError); // qvd_log is made at start-up, not here
    // Journal lines go to the temp folder, which is missing at this point too.
    EXPECT_THROW(GravaLinhaTemp("delete from cupom;", "cupom_1.txt"), EInOutError);

    fs::create_directories(folder / "temp");
    // The first append creates the file. Each line gets its CRLF here, and the doubled quote
    // passes through as it is.
    GravaLinhaTemp("insert into t values ('D''AGUA');", "j.txt");
    GravaLinhaTemp("update t set a=1;", "j.txt");
    EXPECT_EQ(qvtest::readFile(folder / "temp/j.txt"), "insert into t values ('D''AGUA');\r\nupdate t set a=1;\r\n");
}

// A journal of many pieces: ASCII throughout, or with characters of the
// code page and outside it past the first piece; each append adds to what
// is there, the first write of a journal replaces what a file of its name
// held, and a file either makes is the owner's only.
TEST(DailyLog, AppendsKeepTheCodePageBytesAndMakePrivateFiles)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    fs::create_directories(folder / "temp");
    const QString ascii = QString(40000, u'x');
    const QString mixed = QString(40000, u'y') + QString::fromUtf8("AÇÃO € 中;");
    GravaTextoTemp(ascii, "j.txt");
    GravaTextoTemp(mixed, "j.txt");
    // An empty append is accepted and adds no byte; this function writes no line end of its own.
    GravaTextoTemp(QString(), "j.txt");
    // Ç, Ã and € become the single bytes C7, C3 and 80 of the code page, while 中 has no place in
    // it and turns into a question mark.
    EXPECT_EQ(qvtest::readFile(folder / "temp/j.txt"),
              std::string(40000, 'x') + std::string(40000, 'y') + "A\xC7\xC3O \x80 ?;");
    EXPECT_EQ(fs::status(folder / "temp/j.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Replaces the 80009 bytes written so far; the append after it adds three, leaving 40012.
    IniciaTextoTemp(mixed, "j.txt");
    GravaTextoTemp(ascii.left(3), "j.txt");
    EXPECT_EQ(qvtest::readFile(folder / "temp/j.txt"), std::string(40000, 'y') + "A\xC7\xC3O \x80 ?;xxx");
    // Starting a journal also works where no file of that name exists, and the new file gets the
    // same owner-only permissions.
    IniciaTextoTemp("z", "k.txt");
    EXPECT_EQ(qvtest::readFile(folder / "temp/k.txt"), "z");
    EXPECT_EQ(fs::status(folder / "temp/k.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The temp folder exists but its subfolder does not, and it is not created on the way. The
    // error has to carry the full path and the system's reason.
    try {
        GravaTextoTemp("x", "missing/j.txt");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "Erro de E/S ao gravar o arquivo "
                                                        + ProgramFolder::file("temp/missing/j.txt")
                                                        + ": No such file or directory");
    }
}

TEST(JournalNames, NamesOfEveryProducer)
{
    // 42 milliseconds must come out as 042, so that names of the same kind keep one width.
    const QDateTime t(QDate(2024, 3, 9), QTime(7, 5, 3, 42));
    struct Case {
        QString got;
        const char* expected;
    };
    // Separators differ from one producer to the next. In inventa_adit the number runs straight
    // into the stamp: 77 and 20240309070503042 give 7720240309070503042.
    const Case cases[] = {
        {JournalNames::cupom(123, t), "cupom_123_2024-03-09-07-05-03-042.txt"},
        {JournalNames::cancCupom(123, t), "canc_cupom123_2024-03-09-07-05-03-042.txt"},
        {JournalNames::pre(t), "pre_20240309-070503042.txt"},
        {JournalNames::inventaAdit(77, t), "inventa_adit_7720240309070503042.txt"},
        {JournalNames::nfce(t), "NFCe_20240309070503042.txt"},
        {JournalNames::comanda(t), "comanda_2024-03-09-07-05-03-042.txt"},
        {JournalNames::prevenda(t), "prevenda_2024-03-09-07-05-03-042.txt"},
        {JournalNames::edicaoPre(15, t), "edicao_pre15_2024-03-09-07-05-03-042.txt"},
        {JournalNames::insercaoNovaPre(15, t), "insercao_nova_pre15_2024-03-09-07-05-03-042.txt"},
        {JournalNames::perda(t), "perda_2024-03-09-07-05-03-042.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(JournalNames::cupom(9, QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59, 999))),
              "cupom_9_2031-12-31-23-59-59-999.txt");
    // The milliseconds keep two journals of the same order apart when both start within one
    // second.
    EXPECT_NE(JournalNames::cupom(1, t), JournalNames::cupom(1, t.addMSecs(1)));
}
