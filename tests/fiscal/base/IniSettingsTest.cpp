// The INI text of the settings, secrets written to it, and the time-zone setting.
#include "fiscal/base/IniFile.h"
#include "fiscal/base/IniSecret.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TimeZoneConf.h"

#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

TEST(IniFile, ReadsKeysWithoutRegardToCaseAndWritesBack)
{
    qvtest::TestProgramFolder folder;
    TIniFile ini((folder / "a.ini").string());
    // The text covers a comment line, spaces around the equals sign and after the value, and a
    // section with no keys. SetText fills the object in memory; the file is written later by
    // UpdateFile.
    ini.SetText(
        "; comentario\r\n[NFCe_SP_H]\r\nNFeAutorizacao_4.00=https://h/aut\r\nUsar = NFCe_SVRS_H \r\n[Vazia]\r\n");
    EXPECT_TRUE(ini.SectionExists("nfce_sp_h"));
    EXPECT_TRUE(ini.SectionExists("Vazia"));
    EXPECT_FALSE(ini.SectionExists("NFCe_RS_H"));
    EXPECT_EQ(ini.ReadString("NFCE_SP_H", "nfeautorizacao_4.00", ""), "https://h/aut");
    EXPECT_EQ(ini.ReadString("NFCe_SP_H", "usar", ""), "NFCe_SVRS_H");
    // Key names come back in file order and in their original spelling, although lookups ignore
    // case.
    EXPECT_EQ(ini.ReadSection("NFCe_SP_H"), (std::vector<std::string>{"NFeAutorizacao_4.00", "Usar"}));
    ini.WriteInteger("DFe", "SSLHttpLib", 3);
    ini.WriteBool("DFe", "Salvar", true);
    ini.UpdateFile();
    // A second object reads the file from disk, so the values below cannot come from the memory of
    // the first.
    TIniFile back(ini.FileName());
    back.Load();
    EXPECT_EQ(back.ReadInteger("dfe", "SSLHttpLib", 0), 3);
    EXPECT_TRUE(back.ReadBool("DFe", "Salvar", false));
    EXPECT_EQ(back.ReadInteger("DFe", "Ausente", 7), 7);
    EXPECT_EQ(back.ReadString("NFCe_SP_H", "Usar", ""), "NFCe_SVRS_H");
}

TEST(IniSecret, EncryptsOnlyWithAKeyAndReadsOlderPlainValues)
{
    // Without a key the result is empty, so the secret is not stored in readable form.
    EXPECT_EQ(CifrarSegredoIni("senha", ""), "");
    const std::string stored = CifrarSegredoIni("senha secreta", "chave do ini");
    // rfind with position 0 matches at the very start, so this tests for a prefix.
    EXPECT_EQ(stored.rfind("qvgcm1:", 0), 0u);
    EXPECT_EQ(stored.find("senha"), std::string::npos);
    EXPECT_NE(CifrarSegredoIni("senha secreta", "chave do ini"), stored); // random salt and nonce
    EXPECT_EQ(DecifrarSegredoIni(stored, "chave do ini"), "senha secreta");
    // A wrong or missing key yields an empty string and no exception; callers have to treat empty
    // as unreadable.
    EXPECT_EQ(DecifrarSegredoIni(stored, "outra chave"), "");
    EXPECT_EQ(DecifrarSegredoIni(stored, ""), "");
    // A value without the qvgcm1: mark is taken as plain Base64 and needs no key.
    EXPECT_EQ(DecifrarSegredoIni(CodificarBase64("antiga"), ""), "antiga");
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    const std::string bytes("\x00\x01\xff pfx", 7);
    EXPECT_EQ(DecodificarBase64(CodificarBase64(bytes)), bytes);
}

TEST(TimeZoneConf, ValidatesTheZoneText)
{
    struct Row {
        std::string text, error;
    };
    // Each bad row passes the checks before the one it targets: "03:000" has six characters and so
    // reaches the sign check. Empty text is accepted despite the length rule, and 14 is the
    // highest hour allowed.
    const Row rows[] = {
        {"-03:00", ""},
        {"+14:00", ""},
        {"", ""},
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"03:000", "Primeiro caractere deve ser + ou -. Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-15:00", "Hora deve estar entre 0 a 14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TQvTimeZoneConf tz;
        try {
            tz.SetTimeZone(r.text);
            // Reaching this line means that the text was accepted, so a row that expects an error
            // fails here.
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(tz.TimeZone(), r.text);
        } catch (const EQvException& e) {
            EXPECT_EQ(e.what(), r.error);
        }
    }
    // The sign covers the minutes too: -(3 * 60 + 30) is -210, not -150.
    EXPECT_EQ(TQvTimeZoneConf::MinutosDoFuso("-03:30"), -210);
    EXPECT_EQ(TQvTimeZoneConf::TimeZoneDaUF("AC"), "-05:00");
    EXPECT_EQ(TQvTimeZoneConf::TimeZoneDaUF("MT"), "-04:00");
    EXPECT_EQ(TQvTimeZoneConf::TimeZoneDaUF("SP"), "-03:00");
}
