/*
 * Checks the file helpers against real files in a temporary program folder: listing by mask,
 * reading and writing text, and the Windows-1252 conversion beneath them. Text is written in that
 * code page and read back with every line ended by CR LF, so a round trip can add a final line
 * end. Relative names are resolved only after ProgramFolder::set().
 */
#include "core/EInOutError.h"
#include "core/FileRoutines.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

} // namespace

TEST(FileRoutines, ListsMatchingFilesSortedRegardlessOfCase)
{
    qvtest::TestProgramFolder folder;
    for (const char* name : {"b.txt", "A.TXT", "c.Txt", "a2.txt", "notes.csv", ".hidden.txt", "README"})
        qvtest::writeFile(folder / name, "x");
    // A directory whose name fits the mask, to show that only files are listed.
    QDir(q(folder.path())).mkdir("sub.txt");

    struct C {
        const char* mask;
        QStringList expected;
    };
    // Letter case counts neither in the match nor in the order. "*.*" also takes README, which has
    // no dot, but the hidden file never appears. A backslash works as a separator.
    const C cases[] = {
        {"/*.txt", {"A.TXT", "a2.txt", "b.txt", "c.Txt"}},
        {"/*.TXT", {"A.TXT", "a2.txt", "b.txt", "c.Txt"}},
        {"/?.txt", {"A.TXT", "b.txt", "c.Txt"}},
        {"/*.*", {"A.TXT", "a2.txt", "b.txt", "c.Txt", "notes.csv", "README"}},
        {"\\readme", {"README"}},
        {"/*.pdf", {}},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(ListaArquivos(q(folder.path()) + QString::fromUtf8(c.mask)), c.expected);
    }
    EXPECT_TRUE(ListaArquivos(q(folder.path()) + "/missing/*.txt").isEmpty());
}

TEST(FileRoutines, WritesInTheWindowsCodePageAndReadsLinesBack)
{
    qvtest::TestProgramFolder folder;
    const QString file = q(folder / "saida.txt");
    // Longer than the new text, so leftovers would show if the file were not emptied first.
    qvtest::writeFile(folder / "saida.txt", "old content that is longer");
    EXPECT_TRUE(GravaArquivoTexto(QString::fromUtf8("Ação €\r\nfim"), file));
    EXPECT_EQ(qvtest::readFile(folder / "saida.txt"), "A\xE7\xE3o \x80\r\nfim"); // no line end added
    EXPECT_EQ(LeArquivoTexto(file), QString::fromUtf8("Ação €\r\nfim\r\n"));

    struct C {
        const char* bytes;
        const char* text;
    };
    // LF, CR and CR LF each end a line, and a missing last line end is added, but an empty file
    // stays empty. The last three rows give the same text from three encodings: the byte E3 alone
    // is not valid UTF-8, so it is read as Windows-1252.
    const C cases[] = {
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"", ""},
        {"\xEF\xBB\xBFp\xC3\xA3o", "pão\r\n"}, // UTF-8 with its mark
        {"p\xC3\xA3o", "pão\r\n"}, // valid UTF-8
        {"p\xE3o", "pão\r\n"}, // Windows-1252
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.bytes);
        qvtest::writeFile(folder / "in.txt", c.bytes);
        EXPECT_EQ(LeArquivoTexto(q(folder / "in.txt")).toStdString(), c.text);
    }
    // Reading a missing file gives an empty string, while writing into a missing folder throws.
    EXPECT_EQ(LeArquivoTexto(q(folder / "none.txt")), "");
    EXPECT_THROW(GravaArquivoTexto("x", q(folder / "no" / "such" / "dir.txt")), EInOutError);
}

TEST(FileRoutines, Windows1252RoundTripAndProgramVersion)
{
    const QString text = QString::fromUtf8("Olá “aspas” – 100€ ŠŽ");
    EXPECT_EQ(decodeWindows1252(encodeWindows1252(text)), text);
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("中")), "?");
    // The literal is split after C7 because the A that follows is also a hex digit and would be
    // taken into the escape.
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("LANÇAMENTO ÁÉÍÓÚ ãõ ÿ")),
              "LAN\xC7"
              "AMENTO \xC1\xC9\xCD\xD3\xDA \xE3\xF5 \xFF");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(VersaoDoPrograma()).hasMatch())
        << VersaoDoPrograma().toStdString();
}

TEST(FileRoutines, RelativeNamesBelongToTheProgramFolder)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(q(folder.path()));
    QDir(q(folder.path())).mkdir("temp");
    EXPECT_TRUE(GravaArquivoTexto("a", "temp\\script.txt"));
    EXPECT_EQ(qvtest::readFile(folder / "temp" / "script.txt"), "a");
    EXPECT_EQ(ListaArquivos("temp\\*.TXT"), QStringList{"script.txt"});
    EXPECT_EQ(LeArquivoTexto("temp/script.txt"), "a\r\n");
}
