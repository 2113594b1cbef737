// The text printing layer: commands of the driver and of user-defined
// printers, the company header, the file cupom.txt and the raw job.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/EInOutError.h"
#include "core/TextRoutines.h"
#include "core/Database.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
// Comparing spaced hex strings makes a failed check show readable bytes.
std::string hexDe(const QString& linha) { return qvescpos::BytesDaLinha(linha).toHex(' ').toStdString(); }

class TextPrinting : public ::testing::Test, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        dbs_ = std::make_unique<qvtest::TestDatabases>(SqlEngine::SQLite);
        qvtest::CreateProgramSchema(dbs_->dm());
        abrir(dbs_);
        sistema("fantasia", "MERCADO BOM PRECO");
        sistema("razao", "MERCADO BOM PRECO LTDA");
        sistema("endereco", "RUA DAS FLORES");
        sistema("nro", "120");
        sistema("bairro", "CENTRO");
        sistema("cidade", "CURITIBA");
        sistema("uf", "PR");
        sistema("cnpj", "12.345.678/0001-95");
        sistema("ie", "1234567890");
        sistema("telefone", "(41) 3333-4444");
        sistema("email", "loja@bompreco.com.br");
    }
    void TearDown() override
    {
        fechar();
        dbs_.reset();
    }
    // Adds a user-defined printer whose commands are decimal bytes joined by '#', so 27#64 stands
    // for 1b 40. The bold command ends in 128 and 159 on purpose: both lie above ASCII and would
    // change if they went through a code page. The width is a parameter because some tests need 42
    // columns instead of 48.
    void custom(int codigo, const QString& largura = "48")
    {
        dm().dblocal.Exec(
            QStringLiteral("insert into iescpos (codigo, descricao, gaveta, guilhotina, barras, avanco, "
                           "ativa_negrito, desativa_negrito, ativa_expandido, desativa_expandido, largura, "
                           "inicializar) values (?, 'CUSTOM', '27#112#0#25#250', '29#86#0', '29#107#67#13', 5, "
                           "'27#69#1#128#159', '27#69#0', '27#87#1', '27#87#0', ?, '27#64')"),
            {codigo, largura});
    }
    std::unique_ptr<qvtest::TestDatabases> dbs_;
};

TEST(DecodificarComandoImpressora, DecimalBytesSeparatedByHash)
{
    // Empty parts between separators are skipped, while an explicit 0 is kept as a byte.
    // Characters that are not digits are dropped inside a number, so 2a7#6b4 still reads as 27 and
    // 64. A number above 255 gives no byte at all: 300#27 leaves just 1b.
    const struct {
        const char* texto;
        const char* bytes;
    } casos[] = {
        {"27#64", "1b 40"}, {"27#64#", "1b 40"},  {"27 # 64", "1b 40"}, {"27#0#", "1b 00"},
        {"", ""},           {"2a7#6b4", "1b 40"}, {"#27##64", "1b 40"}, {"300#27", "1b"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(hexDe(DecodificarComandoImpressora(QString::fromLatin1(c.texto))), c.bytes) << c.texto;
}

struct CabecalhoCaso {
    const char* modelo;
    const char* golden;
};
// Without this, gtest would print the parameter as raw bytes, which are pointers and say nothing
// about the failing model.
void PrintTo(const CabecalhoCaso& c, std::ostream* os) { *os << "modelo " << c.modelo; }

class CompanyHeader : public TextPrinting, public ::testing::WithParamInterface<CabecalhoCaso> {};

TEST_P(CompanyHeader, GoldenBytesOfOneJobToTheReceiptPrinter)
{
    path("NFCE_modelo_impressora_ESC_POS", GetParam().modelo);
    // The user-defined printer is set up for all three models, though just model 7 takes its
    // commands; 4 and 5 must ignore it.
    custom(3);
    path("nfce_impressora_padrao", 3);
    const auto r = ImprimirTextoComCabecalho({QStringLiteral("X")}, true);
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_EQ(trabalhos()[0].impressora, "recibos");
    EXPECT_EQ(trabalhos()[0].trabalho, "TA - NFC-e - Doc.");
    const QByteArray bytes = trabalhos()[0].dados;
    // The receipt file and the spooled job must be the same bytes.
    EXPECT_EQ(bytes, cupom());
    qvtest::ExpectGolden(std::string("tests/printing/golden/") + GetParam().golden, bytes.toStdString());
    EXPECT_TRUE(bytes.contains("MERCADO BOM PRECO LTDA"));
    EXPECT_TRUE(bytes.contains("Terminal.:CAIXA01\r\n"));
    EXPECT_TRUE(bytes.contains("CNPJ.:12.345.678/0001-95   I.E. 1234567890"));
    EXPECT_TRUE(bytes.contains("\r\nX\r\n"));
    const QByteArray modelo = GetParam().modelo;
    // With the ESC/POS driver the tags must have become commands: reset at the start, the double
    // size for the trade name, and the cut as the last line with its own line end.
    if (modelo == "4") {
        for (const char* tag : {"<e>", "</e>", "</zera>", "</corte_total>"})
            EXPECT_FALSE(bytes.contains(tag)) << tag;
        EXPECT_TRUE(bytes.startsWith(hex("1b40")));
        EXPECT_TRUE(bytes.contains(hex("1d2110")));
        EXPECT_TRUE(bytes.endsWith(hex("1d5600 0d0a")));
    } else if (modelo == "5") {
        // The plain text model drops tags without putting commands in their place, so no control
        // byte but CR and LF may remain. The cast matters because char can be signed, and an
        // accented letter would then count as below 0x20.
        for (const char c : bytes)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n') << int(c);
        EXPECT_FALSE(bytes.contains('<'));
    } else {
        // Expanded print now comes from the table row, 27#87#1, and not from the driver's 1d 21
        // 10.
        EXPECT_TRUE(bytes.contains(hex("1b5701")));
        EXPECT_TRUE(bytes.endsWith(hex("1d5600 0d0a")));
        EXPECT_FALSE(bytes.contains('<'));
    }
}

// Each model has its own golden file, so a change in the header layout means updating all three.
INSTANTIATE_TEST_SUITE_P(Models, CompanyHeader,
                         ::testing::Values(CabecalhoCaso{"4", "cabecalho-modelo-4.bin"},
                                           CabecalhoCaso{"5", "cabecalho-modelo-5.bin"},
                                           CabecalhoCaso{"7", "cabecalho-modelo-7.bin"}));

TEST_F(TextPrinting, WithoutHeaderStillResetRulesBlankLineAndCut)
{
    ImprimirTextoComCabecalho({QStringLiteral("linha")}, false);
    // The rule is as wide as the 48 columns the fixture sets.
    const QByteArray regra(48, '=');
    EXPECT_EQ(ultimo(), hex("1b40 0d0a") + regra + "\r\nlinha\r\n" + regra + "\r\n\r\n" + hex("1d5600 0d0a"));
}

TEST_F(TextPrinting, FantasyNameExpandedOnlyWhenItFitsTheExpandedWidth)
{
    // Expanded letters take two columns, so 48 columns hold 24 of them and this name just fits.
    sistema("fantasia", QString(24, u'N'));
    ImprimirTextoComCabecalho({}, true);
    // Straight after the name the size is reset, so the following lines print at normal width.
    EXPECT_TRUE(ultimo().contains(hex("1d2110") + QByteArray(24, 'N') + hex("1b2100 1d2100")));
    sistema("fantasia", QString(25, u'N'));
    ImprimirTextoComCabecalho({}, true);
    EXPECT_FALSE(ultimo().contains(hex("1d2110")));
    // At 25 letters the name falls back to normal size. The left pad is 24 - 12 + 1 = 13, and 48 -
    // 13 - 25 leaves 10 on the right.
    EXPECT_TRUE(ultimo().contains("\r\n" + QByteArray(13, ' ') + QByteArray(25, 'N') + QByteArray(10, ' ') + "\r\n"));
}

TEST(CentralizaLinha, CentresLikeTheSharedRoutineButNeverCutsATextThatFits)
{
    // The results follow a left pad of n/2 - length/2 + 1 in whole division. AB in 6 gives 3 - 1 +
    // 1 = 3 spaces, then one on the right to fill. A negative pad cuts from the left: ten letters
    // in 4 give 2 - 5 + 1 = -2, so two are dropped and the next four kept. For 23 or 24 letters in
    // 24 the formula would push the text past the end, so the pad is held to the free space, 1 and
    // 0.
    const struct {
        QString texto;
        int n;
        QString centrado;
    } casos[] = {
        {"AB", 6, "   AB "},
        {"ABC", 6, "   ABC"},
        {"ABCDEFGHIJ", 4, "CDEF"},
        {QString(24, u'N'), 24, QString(24, u'N')},
        {QString(23, u'N'), 24, " " + QString(23, u'N')},
        {QString(22, u'N'), 24, "  " + QString(22, u'N')}, // as the shared routine
    };
    for (const auto& c : casos)
        EXPECT_EQ(CentralizaLinha(c.texto, c.n), c.centrado) << c.texto.toStdString();
}

TEST_F(TextPrinting, PhoneAndEmailTooLongGoOnTwoLines)
{
    ImprimirTextoComCabecalho({}, true);
    // Phone and email together take 46 of the 48 columns and stay on one line.
    EXPECT_TRUE(ultimo().contains("Fone:(41) 3333-4444 Email:loja@bompreco.com.br"));
    // The longer address would bring the line to 62 columns, so each part is centred on a line of
    // its own.
    sistema("email", "atendimento.clientes@bompreco.com.br");
    ImprimirTextoComCabecalho({}, true);
    const QString texto = QString::fromLatin1(ultimo());
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\n") + CentralizaLinha("Fone:(41) 3333-4444", 48) + "\r\n"));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\n")
                               + CentralizaLinha("Email:atendimento.clientes@bompreco.com.br", 48) + "\r\n"));
}

TEST_F(TextPrinting, EconomyHeaderIsTheTwoNames)
{
    path("Nao_Fiscal_Modo_economico", true);
    ImprimirTextoComCabecalho({}, true);
    // The trade name has 17 letters and would fit the expanded width, yet here it prints at normal
    // size. There are no text lines, so the opening and closing rules touch.
    EXPECT_EQ(ultimo(), hex("1b40 0d0a") + CentralizaLinha("MERCADO BOM PRECO", 48).toLatin1() + "\r\n"
                            + CentralizaLinha("MERCADO BOM PRECO LTDA", 48).toLatin1() + "\r\n" + QByteArray(48, '=')
                            + "\r\n" + QByteArray(48, '=') + "\r\n\r\n" + hex("1d5600 0d0a"));
}

TEST_F(TextPrinting, CommandsOfTheDriverAndOfAUserDefinedPrinter)
{
    custom(3, "42");
    // Any model but 7 yields the driver's tags, even when a printer code with a row is passed.
    EXPECT_EQ(TagInicializar("3", "4"), "</zera>");
    // Empty arguments fall back to the workstation's settings, at this point model 4.
    EXPECT_EQ(TagAbreGaveta("", ""), "</abre_gaveta>");
    EXPECT_EQ(TagDesativaExpandido("3", "5"), "</e>");
    // The driver's tag gets the first twelve digits; the last of the thirteen is left out.
    EXPECT_EQ(TagCodigoBarras("7891000315507", "3", "4"), "<ean13>789100031550</ean13>");
    EXPECT_EQ(TagBeep(), "</beep>");
    EXPECT_EQ(hexDe(TagGuilhotina("3", "7")), "1d 56 00");
    EXPECT_EQ(hexDe(TagAtivaExpandido("3", "7")), "1b 57 01");
    // A user-defined printer gets its own prefix followed by all thirteen digits.
    EXPECT_EQ(TagCodigoBarras("7891000315507", "3", "7"),
              DecodificarComandoImpressora("29#107#67#13") + QStringLiteral("7891000315507"));
    EXPECT_EQ(LarguraImpressora("3", "7"), 42);
    // The expanded width is half the normal one, 42 / 2 = 21.
    EXPECT_EQ(LarguraImpressoraExpandida("3", "7"), 21);
    EXPECT_EQ(AvancoImpressora("3", "7"), 5);
    // the workstation's defaults: its custom printer and model
    path("NFCE_modelo_impressora_ESC_POS", "7");
    path("nfce_impressora_padrao", 3);
    EXPECT_EQ(hexDe(TagDesativaNegrito()), "1b 45 00");
    // An explicit model 4 wins over the workstation's model 7.
    EXPECT_EQ(TagAbreGaveta("3", "4"), "</abre_gaveta>");
    // a printer code with no row: empty commands, 40 / 20 / 8
    for (ComandoImpressora c :
         {ComandoImpressora::Inicializar, ComandoImpressora::AbreGaveta, ComandoImpressora::Guilhotina,
          ComandoImpressora::AtivaNegrito, ComandoImpressora::AtivaComprimido, ComandoImpressora::DesativaExpandido})
        EXPECT_EQ(TagImpressora(c, "99", "7"), QString());
    // The digits are dropped as well, so a bar code without a command does not come out as plain
    // text.
    EXPECT_EQ(TagCodigoBarras("7891000315507", "99", "7"), QString());
    EXPECT_EQ(LarguraImpressora("99", "7"), 40);
    EXPECT_EQ(LarguraImpressoraExpandida("99", "7"), 20);
    EXPECT_EQ(AvancoImpressora("99", "7"), 8);
    // the driver's widths follow the settings once configured
    path("Nao_Fiscal_Qtde_Colunas", 42);
    // The driver takes up the new column count in this call, so it has to come before the widths
    // are asked for.
    ConfigurarImpressoraTexto(4);
    EXPECT_EQ(LarguraImpressora("", "4"), 42);
    EXPECT_EQ(LarguraImpressoraExpandida("", "4"), 21);
    EXPECT_EQ(AvancoImpressora("", "4"), 3);
}

TEST_F(TextPrinting, UserDefinedCommandBytesNeverPassTheCodePage)
{
    custom(3);
    for (const int pagina : {1, 2, 5, 6}) {
        path("IMPRESSORA_Nao_Fiscal_codigo", pagina);
        // Bytes 80 and 9f must arrive unchanged on each page. As text on the UTF-8 page, index 5,
        // each would turn into two bytes.
        ImprimirLinhas({TagAtivaNegrito("3", "7") + "X"}, "", "7");
        EXPECT_TRUE(ultimo().startsWith(hex("1b4501 809f 58"))) << pagina;
    }
}

TEST_F(TextPrinting, CodePageIndexOfTheSettings)
{
    // The order of the cases matters: index 7 proves that the page stays only because index 6 ran
    // just before it. A letter the page lacks prints as a question mark, 3f, as the Ã does with
    // index 1.
    const struct {
        QVariant indice;
        const char* bytes;
    } casos[] = {
        // 0 none: accents folded; 7 is no index: the page stays the last one
        // (1252); never set: 850.
        {0, "4143414f2065"}, {1, "41803f4f2082"}, {2, "4180c74f2082"},
        {3, "41803f4f2082"}, {4, "41808e4f2082"}, {5, "41c387c3834f20c3a9"},
        {6, "41c7c34f20e9"}, {7, "41c7c34f20e9"}, {QVariant(), "4180c74f2082"},
    };
    for (const auto& c : casos) {
        path("IMPRESSORA_Nao_Fiscal_codigo", c.indice);
        ImprimirLinhas({QStringLiteral("AÇÃO é")});
        EXPECT_EQ(ultimo().toHex().toStdString(), QByteArray(c.bytes).append("0d0a").toStdString())
            << c.indice.toString().toStdString();
    }
}

TEST_F(TextPrinting, ModelIndexOutsideTheTableKeepsThePreviousModel)
{
    ConfigurarImpressoraTexto(5);
    EXPECT_EQ(ImpressoraTexto().modelo(), qvescpos::Modelo::Texto);
    // The stored setting is still 4 here, so an index outside the table keeps the driver as it was
    // and does not fall back to the setting.
    ConfigurarImpressoraTexto(11);
    EXPECT_EQ(ImpressoraTexto().modelo(), qvescpos::Modelo::Texto);
    ConfigurarImpressoraTexto(7);
    EXPECT_EQ(ImpressoraTexto().modelo(), qvescpos::Modelo::Custom);
    path("NFCE_modelo_impressora_ESC_POS", "10");
    // Unlike 11, the value 99 takes the model from the workstation's setting, which was just set
    // to 10.
    ConfigurarImpressoraTexto(99);
    EXPECT_EQ(ImpressoraTexto().modelo(), qvescpos::Modelo::EscPosGPrinter);
    EXPECT_EQ(ImpressoraTexto().Porta, folder_ + "/cupom.txt");
}

TEST_F(TextPrinting, CupomHoldsOnlyTheLastJob)
{
    ImprimirLinhas({QStringLiteral("primeiro")});
    ImprimirLinhas({QStringLiteral("segundo")}, "cozinha", "5");
    // The file is rewritten for each job, while the spooler keeps both. The second job also names
    // its own printer and model, which must not alter the first.
    EXPECT_EQ(cupom(), QByteArray("segundo\r\n"));
    ASSERT_EQ(trabalhos().size(), 2u);
    EXPECT_EQ(trabalhos()[1].impressora, "cozinha");
    EXPECT_EQ(trabalhos()[0].dados, QByteArray("primeiro\r\n"));
}

TEST_F(TextPrinting, DataInALineNeverOpensTheDrawer)
{
    // TextoLiteral shields text that comes from data, such as a customer's name. Without it the
    // tag inside would become the drawer command.
    ImprimirLinhas({QStringLiteral("Cliente: ") + qvescpos::TextoLiteral(QStringLiteral("</abre_gaveta> X"))});
    EXPECT_EQ(ultimo(), QByteArray("Cliente: </abre_gaveta> X\r\n"));
    AbrirGavetaDinheiro();
    // The drawer opens only through the explicit call, and these are its bytes.
    EXPECT_EQ(ultimo(), hex("1b700019fa"));
}

TEST_F(TextPrinting, DrawerAndCutUseTheDriverEvenOnAUserDefinedPrinter)
{
    // No row for a user-defined printer exists in this test, so the bytes can come only from the
    // driver.
    path("NFCE_modelo_impressora_ESC_POS", "7");
    CortarPapelImpressora();
    // Sent on its own, the cut has no line end, unlike the cut that closes a document.
    EXPECT_EQ(ultimo(), hex("1d5600"));
    AbrirGavetaDinheiro();
    EXPECT_EQ(ultimo(), hex("1b700019fa"));
    EXPECT_EQ(trabalhos().back().impressora, "recibos");
}

TEST_F(TextPrinting, MissingPrinterIsToldLoggedAndSendsNothing)
{
    // A name the capture spooler does not know; an empty name is a different case, with a preview
    // instead of a failure.
    path("nfce_porta_40", "sumiu");
    const auto r = ImprimirLinhas({QStringLiteral("x")});
    EXPECT_EQ(r.estado, qvrawspool::EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_TRUE(trabalhos().empty());
    // The user's notice leaves out the printer name; the log line carries it.
    EXPECT_EQ(avisos_, QStringList{"Impressora não encontrada"});
    QFile log(DailyLog::fileFor(Clock::today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is compared as single-byte text, where e3 is the ã; a UTF-8 log would not match.
    EXPECT_TRUE(log.readAll().contains(":CAIXA01:Impressora n\xe3o encontrada: sumiu:"));
    // A missing file is reported by an exception and not through the returned state.
    EXPECT_THROW(ImprimirArquivoRaw(folder_ + "/nao-existe.txt", "recibos"), EInOutError);
}

// A workstation with no receipt printer set: the document is shown as the
// plain text it prints (no tags, no commands), nothing is sent, no printer
// failure is told; the drawer and the cut have nothing to do.
TEST_F(TextPrinting, NoPrinterSetShowsTheDocumentInstead)
{
    path("nfce_porta_40", "");
    QList<QStringList> mostrados;
    InstalarPreviewSemImpressora([&](const QStringList& linhas) { mostrados << linhas; });
    const auto r =
        ImprimirTextoComCabecalho({QStringLiteral("<n>SUPRIMENTO</n>"), QStringLiteral("Valor : 50,00")}, false);
    // The hook refers to a local list and is removed before the first ASSERT, which could leave
    // the test early.
    InstalarPreviewSemImpressora({});
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(mostrados.size(), 1);
    const QStringList linhas = mostrados.front();
    EXPECT_TRUE(linhas.contains(QStringLiteral("SUPRIMENTO"))) << linhas.join(u'|').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Valor : 50,00")));
    EXPECT_FALSE(linhas.join(QString()).contains(u'<'));
    EXPECT_TRUE(linhas.contains(QString(48, u'='))) << "the rules stay as text";
    EXPECT_TRUE(AbrirGavetaDinheiro().ok());
    EXPECT_TRUE(CortarPapelImpressora().ok());
    EXPECT_TRUE(trabalhos().empty());
    EXPECT_EQ(avisos_, QStringList());
}

TEST_F(TextPrinting, LabelJobGoesToTheLabelPrinter)
{
    QFile f(folder_ + "/etq.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("N\r\nP1\r\n");
    f.close();
    InstalarPortaEtiquetadora([] { return QStringLiteral("etiquetas"); });
    // The flag picks the destination: true sends to the label printer, false to the receipt
    // printer.
    ImprimirArquivoRawEtiqueta(folder_ + "/etq.txt", true);
    ImprimirArquivoRawEtiqueta(folder_ + "/etq.txt", false);
    InstalarPortaEtiquetadora({});
    ASSERT_EQ(trabalhos().size(), 2u);
    EXPECT_EQ(trabalhos()[0].impressora, "etiquetas");
    EXPECT_EQ(trabalhos()[0].trabalho, "TA40-e - Documento");
    EXPECT_EQ(trabalhos()[0].dados, QByteArray("N\r\nP1\r\n"));
    EXPECT_EQ(trabalhos()[1].impressora, "recibos");
    // Printing must leave the label file as it was, byte for byte.
    EXPECT_EQ(LerArquivoTexto(folder_ + "/etq.txt"), QByteArray("N\r\nP1\r\n"));
}

// A label with no printer to go to is not handed to the system's default
// printer: nothing is sent and the notice says where to choose one.
TEST_F(TextPrinting, ALabelWithNoPrinterSetSendsNothingAndSaysWhereToSetOne)
{
    QFile f(folder_ + "/etq.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("N\r\nP1\r\n");
    f.close();
    // The first three cases lack a label printer in different ways: an empty name, a blank one and
    // no function installed. The last has one, but asks for the receipt printer, whose port is
    // empty, so the notice is a different one.
    const struct {
        const char* caso;
        std::function<QString()> etiquetadora;
        bool paraEtiquetadora;
        const char* porta40;
        QString aviso;
    } casos[] = {
        {"no label printer chosen", [] { return QString(); }, true, "recibos", kAvisoEtiquetaSemImpressora},
        {"blank label printer", [] { return QStringLiteral("  "); }, true, "recibos", kAvisoEtiquetaSemImpressora},
        {"no label settings at all", {}, true, "recibos", kAvisoEtiquetaSemImpressora},
        {"no receipt printer", [] { return QStringLiteral("etiquetas"); }, false, "",
         kAvisoEtiquetaSemImpressoraDeCupons},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The check compares the whole list of notices, so those of the previous case have to go.
        avisos_.clear();
        path("nfce_porta_40", c.porta40);
        InstalarPortaEtiquetadora(c.etiquetadora);
        // Calling an empty std::function throws, so whether one is set is tested before it is
        // called.
        EXPECT_EQ(EtiquetadoraDefinida(), c.etiquetadora && !c.etiquetadora().trimmed().isEmpty());
        EXPECT_FALSE(ImprimirArquivoRawEtiqueta(folder_ + "/etq.txt", c.paraEtiquetadora).ok());
        EXPECT_TRUE(trabalhos().empty());
        EXPECT_EQ(avisos_, QStringList{c.aviso});
    }
    InstalarPortaEtiquetadora({});
}

TEST_F(TextPrinting, ProductionPrinterCommandsFromItsMapping)
{
    custom(3);
    // The mapping joins three things under code 2: the spooler name, model 7 and the user-defined
    // printer 3 that supplies the commands.
    dm().dblocal.Exec(QStringLiteral("insert into impressoes (codigo, descricao, nome_da_impressora_local, "
                                     "tiipo_de_impressora, modelo_custom) values (2, 'COZINHA', 'cozinha', 7, 3)"));
    const auto p = LerImpressoraProducao(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->porta, "cozinha");
    // The commands and the job must use the same mapping, or bytes meant for one printer would
    // reach another.
    ImprimirLinhas({TagAtivaExpandido(p->impressora, p->modelo) + "PIZZA", TagGuilhotina(p->impressora, p->modelo)},
                   p->porta, p->modelo);
    EXPECT_EQ(trabalhos().back().impressora, "cozinha");
    EXPECT_EQ(ultimo(), hex("1b5701") + "PIZZA\r\n" + hex("1d5600 0d0a"));
    // A code with no mapping yields nothing, so callers have to test the result before using it.
    EXPECT_FALSE(LerImpressoraProducao(9));
}

} // namespace
