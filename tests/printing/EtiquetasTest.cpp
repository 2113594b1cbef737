// The label engine: script-mode bytes, values by format, the driver's
// languages and the field catalogue, on both engines, with the label job on
// the capture spooler.
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "fiscal/base/QvException.h"
#include "printing/AjustaEtiqueta.h"
#include "printing/Etiquetas.h"
#include "printing/TextPrinting.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Prints label layout 1 for product 5 and client 7 and compares the bytes that reach the spooler.
// The layout lives in two tables: etiquetas holds the settings of the whole label and etiq1 its
// elements, which each test inserts itself. An element takes its value from a literal or through
// the field catalogue etiq2, so the catalogue has to be seeded before a field can be printed.
class LabelEngine : public qvtest::ProgramSchemaEngines, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return;
        abrir(dbs_);
        // Names the printer that receives label jobs; ScriptModeBytesAndJob expects this name on
        // its job.
        InstalarPortaEtiquetadora([] { return QStringLiteral("etiquetas"); });
        CriarCamposEtiqueta();
        exec("insert into produtos (codigo, descricao, venda, codigo_balanca, balanca) values "
             "(5, 'PICANHA', 59.9, '123', true)");
        exec("insert into cliente (codigo, nome, datacadastro) values (7, 'MARIA', '2026-03-05')");
        // Script mode is the default here; the driver test switches it off. The temperature 10 is
        // what appears as H10 in the expected bytes.
        exec("insert into etiquetas (codigo, descricao, ETQ_Unidade, ETQ_Temperatura, ETQ_Impressao_por_Script, "
             "ETQ_Modelo) values (1, 'GONDOLA', 0, 10, true, 1)");
    }
    void TearDown() override
    {
        // Removes the port source, so it doesn't stay installed for later tests.
        InstalarPortaEtiquetadora({});
        if (dbs_)
            fechar();
        ProgramSchemaEngines::TearDown();
    }
    void exec(const QString& sql) { banco().Exec(sql); }
    // A text element of layout 1: literal (campo 0) or a catalogue field.
    void texto(const QString& literal, int fonte = 0, int campo = 0, const QString& extra = {},
               const QString& valores = {})
    {
        // extra names additional columns and valores gives their values; both begin with a comma
        // and must be passed together. Each arg call fills the lowest marker left, so the calls
        // have to follow the order of the markers.
        exec(QStringLiteral("insert into etiq1 (numero, operacao, Orientacao, fonte, MultiplicadorH, MultiplicadorV, "
                            "SubFonte, Vertical, Horizontal, dado_fonte, dado_campo, dado_literal%1) values "
                            "(1, 0, 0, '2', 1, 1, 0, 10, 20, %2, %3, '%4'%5)")
                 .arg(extra)
                 .arg(fonte)
                 .arg(campo)
                 .arg(literal)
                 .arg(valores));
    }
    // Prints the label and returns its bytes. One job is expected for any number of copies,
    // because the copy count travels inside the bytes.
    QByteArray imprimir(int copias = 1)
    {
        const size_t antes = trabalhos().size();
        ImprimirEtiqueta(1, FontesEtiqueta{5, 7, std::nullopt}, copias);
        EXPECT_EQ(trabalhos().size(), antes + 1);
        // The work file must be gone once the job has been handed over.
        EXPECT_FALSE(QFile::exists(ProgramFolder::file("etq.txt")));
        return ultimo();
    }
    // The element lines of a script-mode job (between "D11" and STX j).
    QByteArray elementos(int copias = 1)
    {
        const QByteArray b = imprimir(copias);
        // The start is moved by 5, the length of the D11 line with its line end, so the result
        // begins at the first element.
        const int i = b.indexOf("D11\r\n") + 5, f = b.indexOf("\x02j");
        return b.mid(i, f - i);
    }
};

TEST_P(LabelEngine, ScriptModeBytesAndJob)
{
    texto("ABC");
    // The element line reads 1 for orientation 0, 2 for the font, 1 and 1 for the multipliers, 000
    // for the subfont, 0010 for the row, 0020 for the column and then the text. The literal is
    // split after some \x02 escapes because a hex escape would swallow following hex digits, such
    // as those of f220.
    const QByteArray esperado("\x02L\r\r\n"
                              "\x02m\r\r\n"
                              "H10\r\n"
                              "D11\r\n"
                              "121100000100020ABC\r\r\n"
                              "\x02j\r\r\n"
                              "Q0012\r\r\n"
                              "E\r\r\n"
                              "\x02"
                              "f220\r\r\n"
                              "\x02Q\r\r\n");
    // Twelve copies become the four-digit Q0012.
    EXPECT_EQ(imprimir(12), esperado);
    EXPECT_EQ(trabalhos().back().impressora, "etiquetas");
    EXPECT_EQ(trabalhos().back().trabalho, "TA40-e - Documento");

    // A layout without elements still sends the complete frame, with D11 followed directly by STX
    // j.
    exec("delete from etiq1");
    EXPECT_EQ(imprimir(12), QByteArray("\x02L\r\r\n\x02m\r\r\nH10\r\nD11\r\n\x02j\r\r\nQ0012\r\r\nE\r\r\n"
                                       "\x02"
                                       "f220\r\r\n\x02Q\r\r\n"));
}

TEST_P(LabelEngine, ScriptModeLinesByUnitAndElement)
{
    // Unit 2 gives STX n, unit 3 gives STX m and unit 7 no unit line, so H10 follows STX L at
    // once. Numbers too long for their field keep the last digits: row 10000 becomes 0000, column
    // 12345 becomes 2345 and height 1000 becomes 000. A bar code with no height gets 090.
    // Operation 4 adds no line at all.
    const struct {
        const char* sql;
        QByteArray trecho;
    } casos[] = {
        {"update etiquetas set ETQ_Unidade=2", "\x02n\r\r\nH10"},
        {"update etiquetas set ETQ_Unidade=3", "\x02m\r\r\nH10"},
        {"update etiquetas set ETQ_Unidade=7", "\x02L\r\r\nH10"},
        {"insert into etiq1 (numero, operacao, Orientacao, Vertical, Horizontal, TipoBarras, AlturaCodBarras, "
         "dado_fonte, dado_literal) values (1, 1, 1, 10000, 12345, 1, 1000, 0, '12345670')",
         "2"
         "55"
         "000"
         "0000"
         "2345"
         "12345670\r\r\n"},
        {"insert into etiq1 (numero, operacao, Vertical, Horizontal, TipoBarras, dado_fonte, dado_literal) values "
         "(1, 1, 1, 2, 0, 0, '789')",
         "1F55090"
         "0001"
         "0002"
         "789\r\r\n"},
        {"insert into etiq1 (numero, operacao, Vertical, Horizontal) values (1, 2, 3, 4)",
         "1X1100000030004B00100010003003\r\r\n"},
        {"insert into etiq1 (numero, operacao, Vertical, Horizontal, Largura, EspessuraHorizontal) values "
         "(1, 3, 3, 4, 50, 2)",
         "1X1100000030004L0050002\r\r\n"},
        {"insert into etiq1 (numero, operacao, Vertical, Horizontal, dado_fonte, dado_literal) values "
         "(1, 4, 3, 4, 0, 'QR')",
         "D11\r\n\x02j"},
    };
    for (const auto& c : casos) {
        // Elements and unit are both reset, since a case changes only one of them and would
        // otherwise inherit from the case before.
        exec("delete from etiq1");
        exec("update etiquetas set ETQ_Unidade=0");
        exec(QString::fromLatin1(c.sql));
        EXPECT_TRUE(imprimir().contains(c.trecho)) << c.sql << "\n" << ultimo().toStdString();
    }
}

TEST_P(LabelEngine, ValuesByFormatWindowAndControlCharacters)
{
    // Code 60 lies beyond the 47 seeded rows, so it adds a field without replacing one. Its
    // DataType 3 makes the stored true print as True.
    exec("insert into etiq2 (codigo, dado_fonte, descricao, dado, DataType) values (60, 1, 'Balança', 'balanca', 3)");
    // Start 1 and end 5 turn PICANHA into PICA, so the character at the end position is not
    // included. Masks shape the value: 59.9 becomes 59,90 and 123 becomes 00123. Line breaks
    // inside a literal are removed.
    const struct {
        int fonte, campo;
        const char* extra;
        const char* valores;
        const char* literal;
        QByteArray valor;
    } casos[] = {
        {1, 2, ", dado_pinicio, dado_pfim", ", 1, 5", "", "PICA"},
        {1, 2, "", "", "", "PICANHA"},
        {1, 4, "", "", "", ""}, // marca is NULL
        {1, 8, ", dado_mascara", ", ',0.00'", "", "59,90"},
        {1, 11, ", dado_mascara", ", '00000'", "", "00123"},
        {2, 29, ", dado_mascara", ", 'DD/MM/YYYY'", "", "05/03/2026"},
        {1, 60, "", "", "", "True"},
        {1, 99, "", "", "", ""}, // no catalogue row
        {0, 0, "", "", "A\r\nB", "AB"},
    };
    for (const auto& c : casos) {
        exec("delete from etiq1");
        texto(QString::fromLatin1(c.literal), c.fonte, c.campo, QString::fromLatin1(c.extra),
              QString::fromLatin1(c.valores));
        // The whole element section is compared. A NULL field or an unknown catalogue code
        // therefore still sends its line, just with no text after the position.
        EXPECT_EQ(elementos(), "121100000100020" + c.valor + "\r\r\n") << c.campo;
    }
}

TEST_P(LabelEngine, DriverModeFontPerLanguageAndRefusedLanguage)
{
    // Outside script mode the model selects the printer language: 3 gives commands with a caret
    // and 1 the numeric lines seen in script mode, here ending in a single \r\n.
    exec("update etiquetas set ETQ_Impressao_por_Script=false, ETQ_Modelo=3");
    exec("insert into etiq1 (numero, operacao, fonte, Vertical, Horizontal, dado_fonte, dado_literal) values "
         "(1, 0, 'A', 1, 2, 0, 'X')");
    EXPECT_TRUE(imprimir(2).contains("^AAN,10,10^FH^FDX^FS")) << ultimo().toStdString();
    EXPECT_TRUE(ultimo().contains("^PQ2\r\n^XZ"));
    exec("update etiquetas set ETQ_Modelo=1");
    // The same element in the other language: font A comes out as 1, row 1 as 0001 and column 2 as
    // 0002. The copies change from ^PQ2 to Q0002.
    EXPECT_TRUE(imprimir(2).contains("111100000010002X\r\n")) << ultimo().toStdString();
    EXPECT_TRUE(ultimo().contains("Q0002\r\nE\r\n"));

    exec("update etiquetas set ETQ_Modelo=5");
    const size_t antes = trabalhos().size();
    try {
        // Called directly because imprimir() expects a new job, and here the language must be
        // refused before one exists.
        ImprimirEtiqueta(1, {}, 1);
        ADD_FAILURE();
    } catch (const qvfiscal::EQvException& e) {
        EXPECT_STREQ(e.what(), "Linguagem de etiquetadora não suportada: EscLabel");
    }
    // The refusal must leave nothing behind, neither a job nor the work file.
    EXPECT_EQ(trabalhos().size(), antes);
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("etq.txt")));
}

TEST_P(LabelEngine, CatalogueSeededOnceWithoutTouchingPresentRows)
{
    // SetUp has already seeded the catalogue once, so this counts the result of a single run.
    EXPECT_EQ(banco().SelectValue("select count(*) from etiq2").toInt(), 47);
    const RowSet r = banco().Select("select codigo, dado_fonte, descricao, dado, DataType from etiq2 where codigo in "
                                    "(1, 47) order by codigo");
    ASSERT_EQ(r.rows.size(), 2u);
    const auto linha = [](const Row& row) {
        QStringList out;
        for (const QVariant& v : row)
            out << v.toString();
        return out.join('|');
    };
    EXPECT_EQ(linha(r.rows[0]), "1|1|Referência|ref|0");
    EXPECT_EQ(linha(r.rows[1]), "47|3|CNPJ Aut.XML|autXML_CNPJCPF|0");
    // One row is changed and another deleted before two more runs. The count returns to 47, so the
    // missing row came back once, and the changed description survives.
    exec("update etiq2 set descricao='MINHA' where codigo=2");
    exec("delete from etiq2 where codigo=3");
    CriarCamposEtiqueta();
    CriarCamposEtiqueta();
    EXPECT_EQ(banco().SelectValue("select count(*) from etiq2").toInt(), 47);
    EXPECT_EQ(banco().SelectValue("select descricao from etiq2 where codigo=2").toString(), "MINHA");
}

QV_INSTANTIATE_BOTH_ENGINES(LabelEngine);

} // namespace

namespace {

TEST(SheetLabelGeometry, ElementsScaleWithTheLabel)
{
    // The first three cases use a label of 344 by 142, the third with an offset of 10 and 20. The
    // last doubles both sides, so its position, size and font must come out for the larger label.
    const struct {
        double w, h, x, y;
        const char* nome;
        ElementoEtiquetaFolha esperado;
    } casos[] = {
        {344, 142, 0, 0, "fantasia", {"fantasia", 7, 4, 329, 17, 10}},
        {344, 142, 0, 0, "barras", {"barras", 40, 58, 270, 53, 0}},
        {344, 142, 10, 20, "preco", {"preco", 243, 137, 108, 20, 12}},
        {688, 284, 0, 0, "un", {"un", 632, 44, 40, 34, 16}},
    };
    for (const auto& c : casos) {
        // Without this flag a name missing from the result would skip every comparison and the
        // case would pass.
        bool achou = false;
        for (const ElementoEtiquetaFolha& e : ajustaetq(c.w, c.h, c.x, c.y)) {
            if (e.nome != c.nome)
                continue;
            achou = true;
            EXPECT_EQ(e.esquerda, c.esperado.esquerda) << c.nome << " " << c.w;
            EXPECT_EQ(e.topo, c.esperado.topo) << c.nome;
            EXPECT_EQ(e.largura, c.esperado.largura) << c.nome;
            EXPECT_EQ(e.altura, c.esperado.altura) << c.nome;
            EXPECT_EQ(e.fonte, c.esperado.fonte) << c.nome;
        }
        EXPECT_TRUE(achou) << c.nome;
    }
    // Position can be left out, and the number of elements doesn't depend on the label size.
    EXPECT_EQ(ajustaetq(100, 100).size(), 9u);
}

} // namespace
