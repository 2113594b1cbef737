// The receipt-printer driver: the bytes of tags, text and code pages, and
// its file port.
#include "platform/escpos/PosPrinter.h"
#include "platform/escpos/RawText.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvescpos;

namespace {

// Spaces in the expected strings only group the bytes for the reader: fromHex skips whatever is
// not a hex digit.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Each call builds a fresh printer, so no setting or open tag carries over from one case to the
// next. The expected bytes depend on the two numbers below: 8 columns make a ruled line eight
// characters long, and 2 lines between receipts give the two line ends that come before a cut.
QByteArray render(const QString& texto, Modelo m = Modelo::EscPosEpson, PaginaCodigo p = PaginaCodigo::Nenhuma)
{
    PosPrinter pp;
    pp.setModelo(m);
    pp.setPaginaCodigo(p);
    pp.setColunas(8);
    pp.LinhasEntreCupons = 2;
    return pp.Converter(texto);
}

// Both byte fields are hex. In Pc850 the sample reads 41 80 c7 4f 20 82, one byte per character.
// Pages 437, 852 and 860 differ in what they can hold: where Ã does not exist, the expected byte
// is 3f, a question mark, not a folded A.
struct PaginaCaso {
    PaginaCodigo pagina;
    const char* texto; // "AÇÃO é"
    const char* comando; // what </zera> sends after ESC @
};

class CodePages : public ::testing::TestWithParam<PaginaCaso> {};

TEST_P(CodePages, TextInThePageAndItsCommandInTheReset)
{
    const PaginaCaso& c = GetParam();
    // Comparing hex text instead of raw arrays makes a mismatch readable in the test output.
    EXPECT_EQ(render(QStringLiteral("AÇÃO é"), Modelo::EscPosEpson, c.pagina).toHex(' ').toStdString(),
              hex(c.texto).toHex(' ').toStdString());
    // An empty command leaves the reset as the bare 1b40, which is what UTF-8 and no page expect.
    EXPECT_EQ(render(QStringLiteral("</zera>"), Modelo::EscPosEpson, c.pagina).toHex(' ').toStdString(),
              (hex("1b40") + hex(c.comando)).toHex(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePages,
                         ::testing::Values(PaginaCaso{PaginaCodigo::Pc437, "41803f4f2082", "1b7400"},
                                           PaginaCaso{PaginaCodigo::Pc850, "4180c74f2082", "1b7402"},
                                           PaginaCaso{PaginaCodigo::Pc852, "41803f4f2082", "1b7412"},
                                           PaginaCaso{PaginaCodigo::Pc860, "41808e4f2082", "1b7403"},
                                           PaginaCaso{PaginaCodigo::Pc1252, "41c7c34f20e9", "1b7410"},
                                           PaginaCaso{PaginaCodigo::Utf8, "41c387c3834f20c3a9", ""},
                                           // no page: accents folded, no command
                                           PaginaCaso{PaginaCodigo::Nenhuma, "4143414f2065", ""}));

// Ordinal signs fold to their letters, while a character with no plain counterpart, such as the
// long dash or the euro sign, becomes a single question mark, so the text keeps its length in
// columns.
TEST(CodePages, NoPageFoldsAccentsIntoPlainText)
{
    const struct {
        const char* texto;
        const char* ascii;
    } casos[] = {
        {"Não há troca sem NFC-e nº 12 — 1ª via", "Nao ha troca sem NFC-e no 12 ? 1a via"},
        {"ÇÃÕÉÍÓÚÂÊÔÀÜ çãõéíóúâêôàü", "CAOEIOUAEOAU caoeiouaeoau"},
        {"R$ 5,00 €", "R$ 5,00 ?"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(render(QString::fromUtf8(c.texto)), QByteArray(c.ascii)) << c.texto;
}

struct TagCaso {
    const char* texto;
    const char* bytes;
};
// googletest finds this through the argument's namespace, so it has to stay beside TagCaso;
// without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const TagCaso& c, std::ostream* os) { *os << c.texto; }

class EscPosTags : public ::testing::TestWithParam<TagCaso> {};

TEST_P(EscPosTags, BecomeTheirCommands)
{
    EXPECT_EQ(render(QString::fromUtf8(GetParam().texto)).toHex(' ').toStdString(),
              hex(GetParam().bytes).toHex(' ').toStdString());
}

// Two-byte numbers go out low byte first: in the page-mode case 270 is 0x010e and is sent as 0e01.
// The area command carries left, top, width, height, so 325 (4501) precedes 300 (2c01) although
// the tags name the height first. In the QR store command the length 0500 counts three fixed bytes
// plus the two of AB. An EAN-13 holding letters falls back to plain text, and </corte> feeds two
// lines before cutting where </corte_total> cuts at once.
INSTANTIATE_TEST_SUITE_P(
    Tags, EscPosTags,
    ::testing::Values(TagCaso{"<n>A</n>", "1b450141 1b4500"}, TagCaso{"</ce>X</ae>", "1b610158 1b6100"},
                      TagCaso{"<e>W</e>", "1b2100 1d2110 57 1b2100 1d2100"},
                      TagCaso{"<c>x</c>", "1b2101 1d2100 78 1b2100 1d2100"}, TagCaso{"</corte_total>", "1d5600"},
                      TagCaso{"</corte_parcial>", "1d5601"}, TagCaso{"</corte>", "0d0a0d0a 1d5600"},
                      TagCaso{"</pular_linhas>", "0d0a0d0a"}, TagCaso{"</abre_gaveta>", "1b700019fa"},
                      TagCaso{"</beep>", "1b420302"}, TagCaso{"</linha_simples>", "2d2d2d2d2d2d2d2d 0d0a"},
                      TagCaso{"</logo>", "1c700100"},
                      // the check digit is the driver's: 12 figures given, 13 sent
                      TagCaso{"<ean13>7891000315507</ean13>", "1d4802 1d6b430d 37383931303030333135353037"},
                      TagCaso{"<ean13>12AB</ean13>", "31324142"},
                      TagCaso{"<qrcode_largura>6</qrcode_largura><qrcode>AB</qrcode>",
                              "1d286b0400314132 00 1d286b0300314306 1d286b0300314530 1d286b0500315030 4142 "
                              "1d286b0300315130"},
                      TagCaso{"<mp><mp_direcao>0</mp_direcao><mp_esquerda>270</mp_esquerda><mp_topo>0</mp_topo>"
                              "<mp_altura>300</mp_altura><mp_largura>325</mp_largura><mp_espaco>30</mp_espaco>"
                              "</mp_configurar>T</mp>",
                              "1b4c 1b5400 1b57 0e01 0000 4501 2c01 1b331e 54 0c"},
                      // not a tag of the driver, or a tag left open: text
                      TagCaso{"<x>a", "3c783e61"}, TagCaso{"<qrcode>AB", "3c7172636f64653e4142"},
                      TagCaso{"1 < 2", "31203c2032"}));

TEST(PosPrinter, PlainTextDropsEveryTagAndKeepsOnlyLineEnds)
{
    // The text inside <n> and <e> stays, but the X of the QR code goes with its tags. What follows
    // ABC is the eight-column double line with its line end, then the two line ends of </corte>,
    // whose cut itself is dropped.
    const QByteArray out = render(QStringLiteral("</zera><n>A</n><e>B</e></ce><qrcode>X</qrcode>C</corte_total>"
                                                 "</linha_dupla></corte></abre_gaveta>"),
                                  Modelo::Texto);
    EXPECT_EQ(out, QByteArray("ABC========\r\n\r\n\r\n"));
    PosPrinter p;
    p.setModelo(Modelo::Texto);
    EXPECT_TRUE(p.TagsNaoSuportadas().contains("<e>"));
    EXPECT_TRUE(p.TagsNaoSuportadas().contains("<qrcode>"));
    EXPECT_FALSE(p.TagsNaoSuportadas().contains("</linha_simples>"));
    // The list follows the model set at the moment of asking, so the same object answers
    // differently after the change.
    p.setModelo(Modelo::EscPosDaruma);
    EXPECT_TRUE(p.TagsNaoSuportadas().isEmpty());
}

TEST(PosPrinter, DataGivenLiterallyNeverWorksThePrinter)
{
    // The escape and the zero byte are removed, but 0x70 is also the letter p and survives as
    // text. The customer's own <n> is printed, while the one added around it below still switches
    // bold.
    const QString cliente = TextoLiteral(QStringLiteral("</abre_gaveta> X\x1b\x70\x00<n>"));
    const QByteArray out = render(QStringLiteral("<n>") + cliente + QStringLiteral("</n>"));
    EXPECT_EQ(out, hex("1b4501") + QByteArray("</abre_gaveta> Xp<n>") + hex("1b4500"));
    EXPECT_FALSE(out.contains(hex("1b70")));
}

TEST(PosPrinter, CommandBytesPassUnchangedWhateverThePage)
{
    // The bytes above 7f and the zero are the ones a code page conversion or a string end would
    // damage.
    const QByteArray comando = hex("1b57018090 9fff00");
    for (const PaginaCodigo p : {PaginaCodigo::Pc437, PaginaCodigo::Utf8, PaginaCodigo::Pc1252}) {
        // Only the front of the output is compared, because the é after it is encoded differently
        // in each page.
        EXPECT_EQ(render(BytesCrus(comando) + QStringLiteral("é"), Modelo::Custom, p).left(comando.size()), comando);
    }
    // From a mixed line only the raw bytes are returned and the letter is left out; the plain text
    // model does the opposite.
    EXPECT_EQ(BytesDaLinha(QStringLiteral("a") + BytesCrus(comando)), comando);
    EXPECT_EQ(render(BytesCrus(comando) + "a", Modelo::Texto), QByteArray("a"));
}

TEST(PosPrinter, ColumnsPerModel)
{
    PosPrinter p;
    EXPECT_EQ(p.ColunasFonteNormal(), 48); // not set
    p.setColunas(48);
    // Condensed is four thirds of the normal width (48 gives 64, 42 gives 56) and expanded is
    // half; the plain text model has one width for all three.
    EXPECT_EQ(p.ColunasFonteCondensada(), 64);
    EXPECT_EQ(p.ColunasFonteExpandida(), 24);
    p.setColunas(42);
    EXPECT_EQ(p.ColunasFonteCondensada(), 56);
    EXPECT_EQ(p.ColunasFonteExpandida(), 21);
    p.setModelo(Modelo::Texto);
    EXPECT_EQ(p.ColunasFonteCondensada(), 42);
    EXPECT_EQ(p.ColunasFonteExpandida(), 42);
}

TEST(PosPrinter, FilePortHoldsOnlyTheLastJob)
{
    qvtest::TestProgramFolder folder;
    PosPrinter p;
    p.Porta = QString::fromStdString((folder.path() / "cupom.txt").string());
    // Printing before Ativar raises instead of losing the text silently.
    EXPECT_THROW(p.Imprimir("x"), std::runtime_error);
    p.Ativar();
    p.ImprimirLinha("primeiro");
    p.Desativar();
    p.Ativar();
    p.Buffer << "a"
             << "b";
    // With an empty text the buffered lines are what gets printed, and the 2 makes them come out
    // twice.
    p.Imprimir(QString(), false, true, true, 2);
    p.AbrirGaveta();
    p.CortarPapel();
    p.Desativar();
    EXPECT_TRUE(p.Buffer.isEmpty());
    QFile f(p.Porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first job's line is gone because the second Ativar starts the file anew; drawer and cut
    // follow the text in the order they were called.
    EXPECT_EQ(f.readAll(), QByteArray("a\r\nb\r\na\r\nb\r\n") + hex("1b700019fa 1d5600"));
}

TEST(PosPrinter, PageModeMeasures)
{
    PosPrinter p;
    EXPECT_EQ(p.CalcularAlturaTexto(3), 3 * 62);
    p.EspacoEntreLinhas = 30;
    // At a spacing of 30 each line counts 32 dots.
    EXPECT_EQ(p.CalcularAlturaTexto(3), 3 * 32);
    EXPECT_EQ(VersaoQRCodeAlfaNumM(20), 1);
    EXPECT_EQ(VersaoQRCodeAlfaNumM(21), 2);
    EXPECT_EQ(VersaoQRCodeAlfaNumM(3391), 40);
    // Zero means that no version holds that many characters; the height calculation below turns
    // that case into an exception.
    EXPECT_EQ(VersaoQRCodeAlfaNumM(3392), 0);
    p.QRCode.LarguraModulo = 4;
    // A hundred characters need version 5, which is 17 + 4 * 5 = 37 modules a side, or 148 dots at
    // 4 dots a module.
    EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM(QString(100, u'A')), (17 + 4 * 5) * 4);
    EXPECT_THROW(p.CalcularAlturaQRCodeAlfaNumM(QString(4000, u'A')), std::runtime_error);
    EXPECT_EQ(p.ConfigurarRegiaoModoPagina(1, 2, 3, 4),
              "<mp_direcao>0</mp_direcao><mp_esquerda>1</mp_esquerda><mp_topo>2</mp_topo><mp_altura>3</mp_altura>"
              "<mp_largura>4</mp_largura><mp_espaco>30</mp_espaco></mp_configurar>");
}

// A 10 x 2 monochrome BMP, bottom-up: the top row all black, the bottom row
// with only its first dot black.
QByteArray bmp10x2(bool umEhPreto)
{
    QByteArray d("BM");
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](quint16 v) { d += static_cast<char>(v & 0xFF), d += static_cast<char>(v >> 8); };
    // The pixels start at 62: 14 bytes of file header, 40 of info header and 8 of palette. They
    // take 8 bytes, two rows of 4.
    u32(62 + 8), u32(0), u32(62), u32(40), u32(10), u32(2), u16(1), u16(1), u32(0), u32(8), u32(0), u32(0), u32(2),
        u32(0);
    // The explicit length is needed because the entries contain zero bytes, at which a plain C
    // string would end.
    const QByteArray branco("\xff\xff\xff\x00", 4), preto("\x00\x00\x00\x00", 4);
    d += umEhPreto ? branco + preto : preto + branco;
    const auto linha = [&](unsigned char a, unsigned char b) {
        // With the palette swapped the bits are inverted too, so both variants show the same
        // picture.
        if (!umEhPreto)
            a = static_cast<unsigned char>(~a), b = static_cast<unsigned char>(~b);
        // Ten dots fill two bytes, and BMP rows are padded to a multiple of four.
        d += static_cast<char>(a), d += static_cast<char>(b), d += QByteArray(2, '\0');
    };
    linha(0x80, 0x00); // bottom
    linha(0xFF, 0xC0); // top
    return d;
}

TEST(PosPrinter, MonochromeBitmapAsRaster)
{
    qvtest::TestProgramFolder folder;
    // Both palettes must give identical raster bytes, which fails if bits are copied without
    // looking at the palette.
    for (const bool umEhPreto : {true, false}) {
        const QString nome = QString::fromStdString((folder.path() / "logo.bmp").string());
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bmp10x2(umEhPreto));
        // Closing flushes the file before the printer opens it by name.
        f.close();
        PosPrinter p;
        EXPECT_TRUE(p.ValidaLogoBmp(nome));
        // The header gives 2 bytes a row and 2 rows. The top row ffc0 comes first, the reverse of
        // the order in the file.
        EXPECT_EQ(p.Converter("<bmp>" + nome + "</bmp>").toHex(' ').toStdString(),
                  hex("1d763000 0200 0200 ffc0 8000").toHex(' ').toStdString());
    }
    PosPrinter p;
    EXPECT_FALSE(p.ValidaLogoBmp(QStringLiteral("/nao/existe.bmp")));
    // A missing picture adds nothing to the receipt: no exception, and no path printed as text.
    EXPECT_EQ(p.Converter("<bmp>/nao/existe.bmp</bmp>"), QByteArray());
}

} // namespace
