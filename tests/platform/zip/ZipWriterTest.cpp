/*
 * Checks ZipWriter by reading its archives back with libzip, and by the errors it throws. Each
 * test builds a temporary folder, adds files to a writer and calls close, which is the step that
 * puts the archive on disk, so reading comes after it. The readback goes through readArchive,
 * which returns the decompressed bytes and the compression method by entry name.
 */
#include "platform/zip/ZipWriter.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <random>

namespace fs = std::filesystem;
using qvzip::ZipWriter;

namespace {

struct Entry {
    std::string bytes;
    bool deflated = false;
};

// What an archive holds, read back with libzip.
std::map<std::string, Entry> readArchive(const fs::path& file)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse an
    // inconsistent file, so opening it is already a check.
    zip_t* za = zip_open(file.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(za, nullptr) << "zip error " << error;
    std::map<std::string, Entry> out;
    // EXPECT does not end the function, so a failed open returns an empty map and the caller's
    // size check stops the test.
    if (!za)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        out[st.name] = {bytes, st.comp_method == ZIP_CM_DEFLATE};
    }
    zip_close(za);
    return out;
}

// The fixed seed gives the same bytes on every run, and deflate cannot shrink them.
std::string randomBytes(size_t n)
{
    std::mt19937 gen(42);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen());
    return s;
}

} // namespace

TEST(ZipWriter, EachFileIsDeflatedOrStoredWhicheverIsSmallerUnderItsRelativeName)
{
    qvtest::TestProgramFolder folder;
    const std::string text(20000, 'A');
    const std::string noise = randomBytes(20000);
    qvtest::writeFile(folder / "base/texto.xml", text);
    qvtest::writeFile(folder / "base/ruido.bin", noise);
    // An empty file is 0 bytes stored, while even an empty deflate stream takes some, so it must
    // be stored.
    qvtest::writeFile(folder / "base/vazio.txt", "");
    qvtest::writeFile(folder / "fora.txt", "fora da base");

    ZipWriter zip(folder / "saida.zip", folder / "base");
    zip.add(folder / "base/texto.xml");
    zip.add(folder / "base/./ruido.bin");
    zip.add(folder / "base/vazio.txt");
    zip.add(folder / "fora.txt");
    zip.close();

    const auto entries = readArchive(folder / "saida.zip");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("texto.xml").bytes, text);
    EXPECT_TRUE(entries.at("texto.xml").deflated);
    EXPECT_EQ(entries.at("ruido.bin").bytes, noise);
    EXPECT_FALSE(entries.at("ruido.bin").deflated);
    EXPECT_EQ(entries.at("vazio.txt").bytes, "");
    EXPECT_FALSE(entries.at("vazio.txt").deflated);
    // A file outside the base folder goes in under its bare name.
    EXPECT_EQ(entries.at("fora.txt").bytes, "fora da base");
}

TEST(ZipWriter, EntryNamesAndRefusals)
{
    EXPECT_EQ(ZipWriter::entryName("/dados/xml/nfe/a.xml", "/dados/xml/nfe"), "a.xml");
    EXPECT_EQ(ZipWriter::entryName("/dados/xml/nfe/sub/a.xml", "/dados/xml/nfe/"), "sub/a.xml");
    EXPECT_EQ(ZipWriter::entryName("/outro/a.xml", "/dados"), "a.xml");

    qvtest::TestProgramFolder folder;
    qvtest::writeFile(folder / "a.txt", "a");
    // The link points to a regular file inside the base folder, so the refusal comes from the link
    // itself and not from its target.
    fs::create_symlink(folder / "a.txt", folder / "link.txt");
    ZipWriter zip(folder / "x.zip", folder.path());
    EXPECT_THROW(zip.add(folder / "link.txt"), qvzip::ZipError);
    EXPECT_THROW(zip.add(folder / "nao-existe.txt"), qvzip::ZipError);
    EXPECT_THROW(zip.add(folder.path()), qvzip::ZipError);
    // The missing parent folder goes unnoticed by the constructor and by add; close is the call
    // that throws.
    ZipWriter semPasta(folder / "sem-pasta/x.zip", folder.path());
    semPasta.add(folder / "a.txt");
    EXPECT_THROW(semPasta.close(), qvzip::ZipError);
}

TEST(ZipWriter, AnArchiveIsOnlyWrittenByClose)
{
    qvtest::TestProgramFolder folder;
    qvtest::writeFile(folder / "a.txt", "a");
    {
        ZipWriter zip(folder / "abandonado.zip", folder.path());
        zip.add(folder / "a.txt");
    }
    EXPECT_FALSE(fs::exists(folder / "abandonado.zip"));
}
