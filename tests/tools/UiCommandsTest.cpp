// qvtool-ui and the hand-off: every verb qvtool hands over has its routine in
// qvtool-ui, and qvtool itself loads no GUI library.
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "platform/escpos/PosPrinter.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/DistributedDocuments.h"
#include "tests/support/PdfTools.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/AlertCommands.h"
#include "tools/qvtool/ColourCommands.h"
#include "tools/qvtool/CommandRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>

using namespace qvtool;

namespace {

struct Output {
    int code;
    std::string out;
};

// Runs a shell command line and keeps what it printed on standard output.
Output shell(const std::string& command)
{
    // The code starts at -1, which no normal exit gives, so a command that could not be started is
    // told apart from one that failed.
    Output r{-1, {}};
    // popen captures standard output alone. A test that needs the error stream has to add 2>&1 to
    // its command, and one that wants it silent has to redirect it.
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buffer;
    // Appends by length until fread returns 0, so output longer than the buffer or containing zero
    // bytes is kept whole.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), p))
        r.out.append(buffer.data(), n);
    const int status = ::pclose(p);
    // pclose returns a wait status, not the exit code. A program ended by a signal has no exit
    // code and is reported as -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The build supplies this path. It is placed in the command lines without quotes, so it must not
// contain blanks.
const std::string kQvtool = QVTOOL_PROGRAM;

} // namespace

TEST(UiCommands, EveryHandedOverVerbHasItsRoutineInQvtoolUi)
{
    CommandRegistry ui;
    registerAllUiCommands(ui);
    // The equal sizes together with the search below work in both directions: no listed verb lacks
    // a routine, and no routine is registered without being listed.
    EXPECT_EQ(ui.all().size(), uiVerbs().size());
    for (const VerbDescription& v : uiVerbs())
        EXPECT_NE(ui.find(v.name), nullptr) << v.name;
    CommandRegistry r;
    // Registering a routine that uiVerbs() does not list throws at once, so a verb that qvtool
    // could never hand over is noticed at registration.
    EXPECT_THROW(addUiCommand(r, "NaoListado", {}), std::logic_error);
}

TEST(UiCommands, MostraAlertaAnswersTheAlertWithTheKey)
{
    struct C {
        Args argv;
        int code;
        const char* out;
    };
    // With type 1 the key decides the answer: ENTER gives true and ESC false. With type 0 the
    // alert is a mere notice and answers false even to ENTER. An unknown key or a type that is not
    // a number exits with 2 and prints nothing.
    const C cases[] = {
        {{"MostraAlerta", "Confirma a venda?", "1", "ENTER"}, 0, "true\n"},
        {{"MostraAlerta", "Confirma a venda?", "1", "ESC"}, 0, "false\n"},
        {{"MostraAlerta", "Produto não encontrado", "0", "ENTER"}, 0, "false\n"},
        {{"MostraAlerta", "x", "1", "F2"}, 2, ""},
        {{"MostraAlerta", "x", "um", "ENTER"}, 2, ""},
    };
    for (const C& c : cases) {
        const qvtest::CommandOutput r = qvtest::RunCommand(registerAlertCommands, c.argv);
        EXPECT_EQ(r.codigo, c.code) << c.argv[1] << ' ' << c.argv[3];
        EXPECT_EQ(r.out, c.out) << c.argv[1] << ' ' << c.argv[3];
    }
}

TEST(UiCommands, CorTextoPrintsTheColourAndItsText)
{
    // The number holds red in its lowest byte and blue in the third: $001080FF gives red FF, green
    // 80 and blue 10, printed as 255 128 16. A value that has a name is printed with it, so
    // decimal 255 comes back as clRed; one without a name keeps the hexadecimal form.
    const struct {
        const char* texto;
        int code;
        const char* out;
    } cases[] = {
        {"clRed", 0, "255 0 0 clRed\n"},
        {"$0000FF00", 0, "0 255 0 clLime\n"},
        {"255", 0, "255 0 0 clRed\n"},
        {"$001080FF", 0, "255 128 16 $001080FF\n"},
        {"vermelho", 1, ""},
    };
    for (const auto& c : cases) {
        const qvtest::CommandOutput r = qvtest::RunCommand(registerColourCommands, {"CorTexto", c.texto});
        EXPECT_EQ(r.codigo, c.code) << c.texto;
        EXPECT_EQ(r.out, c.out) << c.texto;
    }
}

TEST(UiCommands, QvtoolHandsUiVerbsToQvtoolUiWithTheSameArguments)
{
    // Runs the real programs, not a registry. The offscreen platform lets the alert work without a
    // display, and the variable reaches qvtool-ui through the environment. The quotes keep the
    // question a single argument for the shell.
    const Output confirmed = shell("QT_QPA_PLATFORM=offscreen " + kQvtool + " MostraAlerta 'Confirma?' 1 ENTER");
    EXPECT_EQ(confirmed.code, 0);
    EXPECT_EQ(confirmed.out, "true\n");
    // The key is missing. The exit code 2 has to come back through qvtool, and the error text is
    // dropped to keep the test's output quiet.
    const Output wrong = shell(kQvtool + " MostraAlerta 'Confirma?' 1 2>/dev/null");
    EXPECT_EQ(wrong.code, 2);

    // A network verb is handed over the same way.
    const Output tag = shell(kQvtool + " LerTag a '<x><a>1</a></x>'");
    EXPECT_EQ(tag.code, 0);
    EXPECT_EQ(tag.out, "1\n");

    const Output help = shell(kQvtool + " --help");
    EXPECT_EQ(help.code, 0);
    // The listing describes the verb with its arguments even though its routine lives in
    // qvtool-ui.
    EXPECT_NE(help.out.find("MostraAlerta <texto> <tipo> <ENTER|ESC>"), std::string::npos);
}

// qvtool reads and writes through the process's standard streams: the help
// listing (exit 0 when asked for, 2 when no routine is named), a file read
// from standard input ("-"), and the messages of the error stream.
TEST(UiCommands, QvtoolSpeaksThroughTheProcessStreams)
{
    const Output help = shell(kQvtool + " --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: qvtool <routine> [arguments...]\n", 0), 0u) << help.out.substr(0, 200);
    EXPECT_NE(help.out.find("the process list and the shell history.\n"), std::string::npos);
    const Output none = shell(kQvtool);
    EXPECT_EQ(none.code, 2);
    // Without a routine the same listing is printed on standard output; just the exit code tells
    // the two calls apart.
    EXPECT_EQ(none.out, help.out);

    qvtest::TestProgramFolder pasta;
    const std::string nota = pasta.str() + "/nota.xml";
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // program started next reads it complete.
    std::ofstream(nota) << qvtest::sampleNoteXml(2);
    const Output fromFile = shell(kQvtool + " LerNFe " + nota);
    ASSERT_EQ(fromFile.code, 0);
    EXPECT_NE(fromFile.out.find("Det.Count="), std::string::npos) << fromFile.out.substr(0, 300);
    // The shell's "<" supplies the same file on standard input, so the result must equal that of
    // the call with the path.
    const Output fromInput = shell(kQvtool + " LerNFe - < " + nota);
    EXPECT_EQ(fromInput.code, 0);
    EXPECT_EQ(fromInput.out, fromFile.out);

    // The message goes to the error stream, so it is joined to standard output to be seen here.
    const Output unknown = shell(kQvtool + " NadaDisso 2>&1");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "qvtool: unknown routine \"NadaDisso\" (qvtool --help lists them)\n");
}

// No GUI library nor Qt Network (its verbs are qvtool-ui's); libcurl, libpq,
// libcups, libsqlite3 and libzip are opened on first use.
TEST(UiCommands, QvtoolLinksNoGuiLibraryNorTheLibrariesItOpensOnDemand)
{
    // ldd also lists libraries pulled in by other libraries, so an indirect link would show up as
    // well.
    const Output libraries = shell("ldd " + kQvtool);
    // This check and the next one guard the loop: if ldd failed or printed nothing, each search
    // for an absent library would pass without proving anything.
    ASSERT_EQ(libraries.code, 0);
    EXPECT_NE(libraries.out.find("libQt6Core"), std::string::npos);
    for (const char* absent :
         {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libcurl", "libpq", "libcups", "libsqlite3", "libzip"})
        EXPECT_EQ(libraries.out.find(absent), std::string::npos) << absent << "\n" << libraries.out;
}

TEST(UiCommands, DANFEWritesThePortraitPdfOfANoteFile)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    const std::string nota = pasta.str() + "/nota.xml";
    std::ofstream(nota) << qvtest::sampleNoteXml(3);
    const std::string pdf = pasta.str() + "/nota.pdf";
    // These calls run inside the test process, with the whole set of UI routines registered.
    const auto padrao = qvtest::RunCommand(registerAllUiCommands, {"DANFE", nota, pdf});
    ASSERT_EQ(padrao.codigo, 0) << padrao.err;
    // On success the routine prints the path it wrote, which a script can pick up.
    EXPECT_EQ(padrao.out, pdf + "\n");
    const QString texto = qvtest::pdfText(QString::fromStdString(pdf));
    EXPECT_TRUE(texto.contains(QStringLiteral("DANFE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("fl. 1/1")));
    // "retrato" names the default layout explicitly; an unknown name must be refused and not fall
    // back to it.
    EXPECT_EQ(qvtest::RunCommand(registerAllUiCommands, {"DANFE", nota, pdf, "retrato"}).codigo, 0);
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFE", nota, pdf, "deitado"}).codigo, 0);
    struct Layout {
        const char* nome;
        qreal largura; // points
    };
    // Widths are in points, 72 to the inch: 842 is the long side of A4, and 255.1 is 90 mm. The
    // same file is overwritten each time, so it is measured right after each call.
    for (const Layout l :
         {Layout{"paisagem", 842}, Layout{"simplificado", 255.1}, Layout{"simplificado-etiqueta", 255.1}}) {
        // Adds the layout's name to any failure reported inside the loop.
        SCOPED_TRACE(l.nome);
        ASSERT_EQ(qvtest::RunCommand(registerAllUiCommands, {"DANFE", nota, pdf, l.nome}).codigo, 0);
        EXPECT_NEAR(qvtest::pdfPageSizePt(QString::fromStdString(pdf)).width(), l.largura, 0.5);
    }
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFE", pasta.str() + "/nada.xml", pdf}).codigo, 0);
}

TEST(UiCommands, DANFELabelEventAndVoidingPrintOuts)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    const std::string nota = pasta.str() + "/nota.xml";
    // The note and the event below are made with the same access key, so the event belongs to this
    // note.
    std::ofstream(nota) << qvtest::sampleNfeProc(qvtest::kDistKey2);
    const std::string evento = pasta.str() + "/evento.xml";
    std::ofstream(evento) << qvtest::sampleProcEventoNFe(qvtest::kDistKey2);
    const std::string inutilizacao = pasta.str() + "/inut.xml";
    // A voiding of the numbers 10 to 12 in the test environment (tpAmb 2). The print-out must show
    // both facts, as "10 a 12" and as the notice that it has no fiscal value.
    std::ofstream(inutilizacao)
        << "<ProcInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe versao=\"4.00\">"
           "<infInut Id=\"ID35241122233300018155001000000010000000012\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
           "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni>"
           "<nNFFin>12</nNFFin><xJust>Numeracao pulada por falha</xJust></infInut></inutNFe><retInutNFe "
           "versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Inutilizacao "
           "de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1"
           "</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-05-06T10:11:12-03:00</dhRecbto><nProt>"
           "135240000012345</nProt></infInut></retInutNFe></ProcInutNFe>";
    const std::string pdf = pasta.str() + "/saida.pdf";
    // Reads the file again at each call. Every command below writes to the same path, so a stored
    // text would belong to an earlier print-out.
    const auto texto = [&] { return qvtest::pdfText(QString::fromStdString(pdf)); };

    ASSERT_EQ(qvtest::RunCommand(registerAllUiCommands, {"DANFE", nota, pdf, "etiqueta"}).codigo, 0);
    EXPECT_TRUE(texto().contains(QStringLiteral("DANFE Etiqueta")));
    // 311.8 points are 110 mm, the width of the label.
    EXPECT_NEAR(qvtest::pdfPageSizePt(QString::fromStdString(pdf)).width(), 311.8, 0.5);

    // With the note its issuer prints; without it the event alone.
    const auto comNota = qvtest::RunCommand(registerAllUiCommands, {"ImprimirEvento", evento, nota, pdf});
    ASSERT_EQ(comNota.codigo, 0) << comNota.err;
    EXPECT_TRUE(texto().contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
    EXPECT_TRUE(texto().contains(QStringLiteral("EMITENTE")));
    // The note is an optional argument in the middle: with two file names the second is already
    // the PDF, not the note.
    ASSERT_EQ(qvtest::RunCommand(registerAllUiCommands, {"ImprimirEvento", evento, pdf}).codigo, 0);
    EXPECT_TRUE(texto().contains(QStringLiteral("Peso bruto correto")));
    // The issuer's block must be gone, which also shows that the PDF of the call before was
    // replaced.
    EXPECT_FALSE(texto().contains(QStringLiteral("EMITENTE")));

    ASSERT_EQ(qvtest::RunCommand(registerAllUiCommands, {"ImprimirInutilizacao", inutilizacao, pdf}).codigo, 0);
    EXPECT_TRUE(texto().contains(QStringLiteral("10 a 12")));
    EXPECT_TRUE(texto().contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));

    // Each routine refuses the other kinds of document: a note is not an event, and an event is
    // not a voiding.
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"ImprimirEvento", nota, pdf}).codigo, 0);
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"ImprimirInutilizacao", evento, pdf}).codigo, 0);
}

namespace {

// An NFC-e with its QR code written by the writer into the folder; its path.
std::string NotaNFCe(const qvtest::TestProgramFolder& pasta)
{
    const std::string nota = pasta.str() + "/nota.xml";
    qvfiscal::TQvNFe escritor;
    // The reference points to the note held by the component, so the changes below are what
    // GerarXML writes out.
    qvfiscal::TNFe& n = escritor.NotasFiscais().Add().NFe();
    qvtest::NotaDANFCe(n);
    // A fixed product name, which the receipt test looks for to tell a full print-out from a
    // summary.
    n.Det[0].Prod.xProd = "PRODUTO DE TESTE";
    // The file is closed when this statement ends, before the path is returned to a caller that
    // reads it.
    std::ofstream(nota) << escritor.NotasFiscais().Items(0).GerarXML();
    return nota;
}

} // namespace

TEST(UiCommands, DANFCeWritesTheRollOrA4PdfOfANoteFile)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    // The print-out is linked to the component as in the program, so the
    // note carries the QR code it prints.
    const std::string nota = NotaNFCe(pasta);
    const std::string pdf = pasta.str() + "/nota.pdf";
    // The extra arguments follow the note and the PDF in a fixed order: paper, width, content, and
    // the place of the QR code.
    struct Caso {
        std::vector<std::string> extra;
        qreal largura; // points
        const char* texto;
    };
    // An empty width leaves the default in place. No extras and a width of 302 both give 226.8
    // points, 80 mm; 280 gives the narrower 209.8. On A4 the page is 595.3 points wide and the
    // heading is worded differently.
    const Caso casos[] = {
        {{}, 226.8, "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR"},
        {{"80mm", "280"}, 209.8, "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR"},
        {{"80mm", "302", "cancelado"}, 226.8, "DOCUMENTO CANCELADO"},
        {{"a4", "", "resumido"}, 595.3, "DANFE NFC-e - Documento Auxiliar"},
        {{"80mm", "", "normal", "qrlateral"}, 226.8, "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{"DANFCe", nota, pdf};
        // Appended after the three fixed arguments, so the empty first case runs the routine with
        // its defaults.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = qvtest::RunCommand(registerAllUiCommands, args);
        ASSERT_EQ(r.codigo, 0) << r.err;
        EXPECT_NEAR(qvtest::pdfPageSizePt(QString::fromStdString(pdf)).width(), c.largura, 0.5);
        EXPECT_TRUE(qvtest::pdfText(QString::fromStdString(pdf)).contains(QString::fromUtf8(c.texto))) << c.texto;
    }
    // An unknown paper, an unknown width and an unknown content are refused. The last call shows
    // that the side QR code, accepted on the roll above, is refused on A4.
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFCe", nota, pdf, "58mm"}).codigo, 0);
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFCe", nota, pdf, "80mm", "largo"}).codigo, 0);
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFCe", nota, pdf, "80mm", "302", "duas"}).codigo, 0);
    EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, {"DANFCe", nota, pdf, "a4", "", "normal", "qrlateral"}).codigo,
              0);
}

// The receipt-printer DANFCe of a note file: the same bytes as the program's
// print-out and driver write for that note, on standard output or in a file;
// a summary without items; bad arguments refused.
TEST(UiCommands, DANFCeESCPOSWritesTheDriversBytesOfANoteFile)
{
    qvtest::TestProgramFolder pasta;
    const std::string nota = NotaNFCe(pasta);

    // From here to the closing of the port the note is printed directly through the component. The
    // bytes it leaves in the file are the reference for the command.
    qvfiscal::TQvNFe nfe;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(nota));
    // The print-outs must be installed first: the printer and the registered "danfece_ESC_POS"
    // used below come from there.
    qvfiscal::InstalarImpressosFiscais();
    qvescpos::PosPrinter& impressora = *qvfiscal::ImpressoraDANFCe();
    // The port is a plain file, so the bytes can be read back without a printer.
    impressora.Porta = QString::fromStdString(pasta.str() + "/danfce.txt");
    // The Epson model and 48 columns have to match the command's defaults, because the first call
    // below gives neither; the second passes them as "4" and "48".
    impressora.setModelo(qvescpos::Modelo::EscPosEpson);
    impressora.setColunas(48);
    nfe.SetDANFE(qvfiscal::RegistroImpressosFiscais::Impresso("danfece_ESC_POS"));
    // The port is opened before printing and closed after it. The file is read once the printer
    // has been deactivated.
    impressora.Ativar();
    nfe.NotasFiscais().Imprimir();
    impressora.Desativar();
    // Detaches the shared print-out from this component before the command runs with a component
    // of its own.
    nfe.SetDANFE(nullptr);
    // Binary mode, because the content is printer bytes and not text.
    std::ifstream porta(pasta.str() + "/danfce.txt", std::ios::binary);
    const std::string esperado((std::istreambuf_iterator<char>(porta)), std::istreambuf_iterator<char>());
    // Makes sure the reference really holds the item; two empty outputs would otherwise compare as
    // equal.
    ASSERT_NE(esperado.find("PRODUTO DE TESTE"), std::string::npos);

    const auto saida = qvtest::RunCommand(registerAllUiCommands, {"DANFCeESCPOS", nota, "-"});
    ASSERT_EQ(saida.codigo, 0) << saida.err;
    EXPECT_EQ(saida.out, esperado);
    // The same note with model and columns spelled out, written to a file this time: neither the
    // target nor the explicit defaults may change a byte.
    const std::string arquivo = pasta.str() + "/saida.bin";
    ASSERT_EQ(qvtest::RunCommand(registerAllUiCommands, {"DANFCeESCPOS", nota, arquivo, "4", "48"}).codigo, 0);
    std::ifstream f(arquivo, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()), esperado);
    // Model 5 with an empty column count, which leaves the default. The summary must drop the
    // item.
    const auto resumo = qvtest::RunCommand(registerAllUiCommands, {"DANFCeESCPOS", nota, "-", "5", "", "resumido"});
    ASSERT_EQ(resumo.codigo, 0) << resumo.err;
    EXPECT_EQ(resumo.out.find("PRODUTO DE TESTE"), std::string::npos);
    // One expression checks both cases: the product's name must be absent, and the document's
    // title must be present.
    for (const std::string c : {"PRODUTO DE TESTE", "Documento Auxiliar"})
        EXPECT_EQ(c == "PRODUTO DE TESTE", resumo.out.find(c) == std::string::npos) << c;
    // One bad value in each position: model 11, a width of 10 columns and an unknown content. The
    // last argument is the faulty one, so it is what a failure prints.
    for (const qvtool::Args& ruim :
         {qvtool::Args{"DANFCeESCPOS", nota, "-", "11"}, qvtool::Args{"DANFCeESCPOS", nota, "-", "4", "10"},
          qvtool::Args{"DANFCeESCPOS", nota, "-", "4", "48", "tudo"}})
        EXPECT_NE(qvtest::RunCommand(registerAllUiCommands, ruim).codigo, 0) << ruim.back();
}
