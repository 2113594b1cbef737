// The landscape and simplified DANFE layouts: status, series, duplicates,
// item columns and the pages after the first in the page model of the
// landscape sheet; items, messages, label variant and taxes of the strip;
// then their PDFs read back with poppler and zbar.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFeRLPaisagem.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/printouts/QvNFeDANFeRLSimplificado.h"
#include "fiscal/services/QvNFe.h"
#include "tests/fiscal/printouts/NotaDANFe.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <filesystem>
#include <functional>
#include <utility>

using namespace qvfiscal;
using qvtest::Achar;
using qvtest::kChaveDANFe;
using qvtest::TextoDe;

namespace {

// Replaces the note's duplicates, so a test can call it again with another count without piling
// them up. The first is worth 10,00 and each next one 1,00 more: the 15th is worth 24,00, which
// the strip's test computes as 10 + 15 - 1.
void Duplicatas(TNFe& nota, int quantas)
{
    nota.Cobr.Dup.Clear();
    for (int i = 0; i < quantas; ++i) {
        auto& d = nota.Cobr.Dup.New();
        // The prefix is fixed, not padding to a width: the 7th is "007" and the 15th is "0015".
        // The expected texts below are built the same way.
        d.nDup = "00" + std::to_string(i + 1);
        // The month runs from April to November and starts over, so a large count still gives a
        // valid date: i = 7 is November and i = 8 is April again.
        d.dVenc = EncodeDate(2025, 4 + i % 8, 10);
        d.vDup = Currency::fromDouble(10 + i);
    }
}

// Holds the note and the print options that the forms work on by pointer. GoogleTest builds a new
// fixture for every test, so changes stay within one test; inside a test they do last from one
// loop case to the next, and several tests below rely on that or undo it.
class DANFeLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::NotaDeTeste(nota);
        // The model tests compare pixel positions between pages and boxes. The PDF test sets
        // margins of its own.
        danfe.MargemSuperior = danfe.MargemInferior = danfe.MargemEsquerda = danfe.MargemDireita = 0;
    }
    // Builds a new form for every call and lends it the fixture's note and options, which must be
    // set before the form prepares its pages. The pages are returned by value and outlive the
    // form. The form can write to the options: the discount test finds ImprimeTotalLiquido
    // switched off afterwards.
    template <class Form> qvreport::PageDocument Preparar()
    {
        Form form;
        form.fpDANFe = &danfe;
        form.fpNFe = &nota;
        return form.Preparar();
    }
    qvreport::PageDocument Paisagem() { return Preparar<TfrlDANFeRLPaisagem>(); }
    qvreport::PageDocument Simplificado() { return Preparar<TfrlDANFeRLSimplificado>(); }
    // Prints to a file the way the component does, through the form registered under the name that
    // the options give. The layout is therefore the one last chosen with SetTipoDANFE, and a test
    // must choose it before calling this.
    QString Pdf(const char* nome)
    {
        // The registration has to come before the lookup by name, whose result is used at once.
        InstalarFormulariosDANFe();
        const QString arquivo = QString::fromStdString((pasta / nome).string());
        RegistroFormulariosDANFe::Formulario(danfe.NomeFormularioDANFe())
            ->SalvarPDF(danfe, nota, arquivo.toStdString());
        qvtest::GuardarPdf(arquivo, QString::fromLatin1(nome));
        return arquivo;
    }

    qvtest::TestProgramFolder pasta;
    TNFe nota;
    TQvNFeDANFeRL danfe;
};

} // namespace

// Runs the note through four statuses and checks the status text, the protocol cell and the banner
// separately, since they don't go together: 101 has a text and a protocol but no banner, while 110
// has all three.
TEST_F(DANFeLayoutsTest, PaisagemStatusSerieETitulosGirados)
{
    struct Caso {
        int cStat;
        QString motivo; // empty: no status text
        // protocolo tells whether rllDadosVariaveis3 is on the page, and faixa whether
        // RLLCanceladaDenegada is.
        bool protocolo, faixa;
    };
    // The same reason stays on the note for all cases, which shows where the text comes from:
    // status 150 prints this reason, 101 and 110 print fixed texts in its place, and 100 prints
    // none.
    nota.procNFe.xMotivo = "Autorizado o uso da NF-e, autorizacao fora de prazo";
    for (const Caso& c :
         {Caso{100, QString(), true, false},
          Caso{150, QStringLiteral("Autorizado o uso da NF-e, autorizacao fora de prazo"), false, false},
          Caso{101, QStringLiteral("NF-e CANCELADA"), true, false},
          Caso{110, QStringLiteral("NF-e DENEGADA"), true, true}}) {
        SCOPED_TRACE(c.cStat);
        nota.procNFe.cStat = c.cStat;
        const auto doc = Paisagem();
        const qvreport::Page& p = doc.pages.front();
        // A4 on its side at 96 dots per inch is about 1122.5 × 793.7 pixels; toSize rounds both to
        // the nearest whole number.
        EXPECT_EQ(p.sizePx.toSize(), QSize(1123, 794));
        // A null QString equals an empty one in Qt, so the case without a status text goes through
        // the same comparison.
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllXmotivo")), c.motivo);
        if (!c.motivo.isEmpty()) {
            EXPECT_EQ(Achar(p, QStringLiteral("rllXmotivo"))->color, QColor(Qt::red));
        }
        EXPECT_EQ(Achar(p, QStringLiteral("rllDadosVariaveis3")) != nullptr, c.protocolo);
        EXPECT_EQ(Achar(p, QStringLiteral("RLLCanceladaDenegada")) != nullptr, c.faixa);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllSERIE1")), QStringLiteral("SÉRIE 1"));
    }
    // The note still has status 110 from the last case, so the titles are checked on a page that
    // also carries the banner.
    const auto doc = Paisagem();
    const qvreport::Page& p = doc.pages.front();
    for (const char* nome :
         {"rllDestinatario", "rllImposto", "rllTransp", "rllDadosAdicionais", "rllRecebemosDe", "rllNumNF0"}) {
        SCOPED_TRACE(nome);
        const qvreport::PageItem* i = Achar(p, QLatin1String(nome));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->angle, 90);
        EXPECT_GT(i->rect.height(), i->rect.width()); // a vertical box
    }
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllDadosVariaveis1b")),
              QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"));
    EXPECT_EQ(Achar(p, QStringLiteral("rllDadosVariaveis1c")), nullptr);
}

// The frame is 27 high for one row of five and gains 12 for each further row: 3 duplicates need
// one row (27), 7 need two (39), and 20 would need four but stop at three (51), because 15 is the
// most that is printed.
TEST_F(DANFeLayoutsTest, PaisagemDuplicatasEmLinhasDeCinco)
{
    struct Caso {
        int duplicatas;
        qreal quadro;
        // The one-row frame is expected to carry the shortened title, and the taller frames the
        // whole word.
        QString titulo;
    };
    for (const Caso& c : {Caso{3, 27, QStringLiteral("DUPL")}, Caso{7, 39, QStringLiteral("DUPLICATA")},
                          Caso{20, 51, QStringLiteral("DUPLICATA")}}) {
        SCOPED_TRACE(c.duplicatas);
        Duplicatas(nota, c.duplicatas);
        const auto doc = Paisagem();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(Achar(p, QStringLiteral("rlbFaturaQuadro"))->rect.height(), c.quadro);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllFatura")), c.titulo);
        // The last printed cell is the one worth checking: with 20 duplicates it is cell 15,
        // reading "0015", and the other five are left out.
        const int impressas = std::min(c.duplicatas, 15);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllFatNum%1").arg(impressas)), QStringLiteral("00%1").arg(impressas));
        // The last row's cells end inside the frame.
        EXPECT_LE(Achar(p, QStringLiteral("rllFatValor%1").arg(impressas))->rect.bottom(),
                  Achar(p, QStringLiteral("rlbFaturaQuadro"))->rect.bottom());
    }
}

// Checks the two ways of showing an item's discount on a line of 11,00 with 1,10 off: first as a
// percentage beside the gross total, then as amounts with the net value.
TEST_F(DANFeLayoutsTest, PaisagemDescontoPercentualEColunaEAN)
{
    nota.Det[0].Prod.vDesc = Currency::fromDouble(1.1); // 10% of 2 × 5,50
    nota.Det[0].Prod.cEAN = "7891234567895";
    nota.Total.ICMSTot.vDesc = Currency::fromDouble(1.1);
    // Both options are asked for together on purpose, to show that the percentage wins over the
    // net total.
    danfe.ImprimeDescPorPercentual = true;
    danfe.ImprimeTotalLiquido = true;
    danfe.SetTipoDANFE(tiPaisagem);
    danfe.SetExibeEAN(true);
    const auto doc = Paisagem();
    const qvreport::Page& p = doc.pages.front();
    EXPECT_EQ(TextoDe(p, QStringLiteral("sup_txtValorDesconto")), QStringLiteral("PERC.(%)"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("txtValorDesconto")), QStringLiteral("10,00"));
    // The total stays gross here, 2 × 5,50, because the swap with the net value did not take
    // place.
    EXPECT_EQ(TextoDe(p, QStringLiteral("txtValorTotal")), QStringLiteral("11,00"));
    // Preparing the page switched the option off in the fixture's own danfe, so the second half
    // has to switch it on again.
    EXPECT_FALSE(danfe.ImprimeTotalLiquido);
    // The EAN column and the item's own code, unchanged.
    EXPECT_EQ(TextoDe(p, QStringLiteral("txtEAN")), QStringLiteral("7891234567895"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("txtCodigo")), QStringLiteral("1000"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("txtCST")), QStringLiteral("000"));
    EXPECT_LT(Achar(p, QStringLiteral("txtEAN"))->rect.right(), Achar(p, QStringLiteral("rlmDescricao"))->rect.left());

    // Without the percentage the swap shows the discount under the total.
    danfe.ImprimeDescPorPercentual = false;
    danfe.ImprimeTotalLiquido = true;
    const auto liquido = Paisagem();
    // The two cells trade their meaning: the total's cell shows the discount of 1,10, and the
    // discount's cell shows 11,00 - 1,10 = 9,90 under the legend for the net value.
    EXPECT_EQ(TextoDe(liquido.pages.front(), QStringLiteral("txtValorTotal")), QStringLiteral("1,10"));
    EXPECT_EQ(TextoDe(liquido.pages.front(), QStringLiteral("txtValorDesconto")), QStringLiteral("9,90"));
    EXPECT_EQ(TextoDe(liquido.pages.front(), QStringLiteral("inf_txtValorDesconto")), QStringLiteral("LÍQUIDO"));
}

// The stub belongs to page 1 alone. Its 73 pixels are given to the bands of page 2, and the test
// follows on which side they are gained for either position of the stub.
TEST_F(DANFeLayoutsTest, PaisagemSegundaPaginaSemCanhotoComOsQuadrosMaisLargos)
{
    // SetUp has already filled this note, so it is emptied first; 90 items are enough to reach a
    // second page.
    nota = TNFe();
    qvtest::NotaDeTeste(nota, 90);
    for (const bool esquerda : {true, false}) {
        SCOPED_TRACE(esquerda ? "canhoto à esquerda" : "canhoto à direita");
        // On the sheet lying on its side the header position puts the stub at the left and the
        // footer position at the right, as the comparisons with rliEmitente and rliChave below
        // confirm.
        danfe.PosCanhoto = esquerda ? prCabecalho : prRodape;
        const auto doc = Paisagem();
        // Stops the test here, since pages[1] is read next.
        ASSERT_GE(doc.pages.size(), 2u);
        const qvreport::Page& p1 = doc.pages[0];
        const qvreport::Page& p2 = doc.pages[1];
        ASSERT_NE(Achar(p1, QStringLiteral("rliCanhoto")), nullptr);
        EXPECT_EQ(Achar(p2, QStringLiteral("rliCanhoto")), nullptr);
        EXPECT_EQ(Achar(p2, QStringLiteral("rliDivisao")), nullptr);
        const QRectF emitente1 = Achar(p1, QStringLiteral("rliEmitente"))->rect;
        const QRectF emitente2 = Achar(p2, QStringLiteral("rliEmitente"))->rect;
        const QRectF chave1 = Achar(p1, QStringLiteral("rliChave"))->rect;
        const QRectF chave2 = Achar(p2, QStringLiteral("rliChave"))->rect;
        // The key's box takes the whole gain on either side. With the stub at the left it reaches
        // 73 further left and keeps its right edge; with the stub at the right it keeps its left
        // edge.
        EXPECT_EQ(chave2.width(), chave1.width() + 73);
        if (esquerda) {
            // The stub stood left of the bands; they now start there.
            EXPECT_EQ(emitente2.left(), emitente1.left() - 73);
            EXPECT_EQ(chave2.right(), chave1.right());
            EXPECT_LT(Achar(p1, QStringLiteral("rliCanhoto"))->rect.right(), emitente1.left());
        } else {
            EXPECT_EQ(emitente2.left(), emitente1.left());
            EXPECT_GT(Achar(p1, QStringLiteral("rliCanhoto"))->rect.left(), chave1.right());
        }
        // The item columns of the second panel follow the header.
        EXPECT_EQ(Achar(p2, QStringLiteral("txtNCM"))->rect.left() - Achar(p1, QStringLiteral("txtNCM"))->rect.left(),
                  esquerda ? 0 : 73);
        EXPECT_EQ(TextoDe(p2, QStringLiteral("rllPageNumber")), QStringLiteral("FL. 2"));
        EXPECT_TRUE(p2.texts().contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")));
        // Page 1 alone carries the additional data.
        EXPECT_NE(Achar(p1, QStringLiteral("rlmDadosAdicionais")), nullptr);
        EXPECT_EQ(Achar(p2, QStringLiteral("rlmDadosAdicionais")), nullptr);
    }
}

// Twenty items must come out on one page, because the strip grows with its content instead of
// breaking into sheets.
TEST_F(DANFeLayoutsTest, SimplificadoItensTotaisETributos)
{
    nota = TNFe();
    qvtest::NotaDeTeste(nota, 20);
    // A total of 100 makes the percentage easy to check: 31,45 of taxes is 31,45% of it. The same
    // total is the last line of the payment values.
    nota.Total.ICMSTot.vNF = Currency::fromDouble(100);
    nota.Total.ICMSTot.vTotTrib = Currency::fromDouble(31.45);
    // Index 3 is the 4th item, whose description is picked by the same index further down.
    nota.Det[3].infAdProd = "LOTE 123";
    danfe.ExibeInforAdicProduto = infDescricao;
    const auto doc = Simplificado();
    ASSERT_EQ(doc.pages.size(), 1u);
    const qvreport::Page& p = doc.pages.front();
    QStringList numeros;
    // The number cells come back in the order of the items, so the first and last show that
    // numbering starts at 001, is padded to three digits and misses none.
    for (const qvreport::PageItem* i : p.find(QStringLiteral("rlmProdutoItem")))
        numeros << i->text();
    ASSERT_EQ(numeros.size(), 20);
    EXPECT_EQ(numeros.front(), QStringLiteral("001"));
    EXPECT_EQ(numeros.back(), QStringLiteral("020"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllTributos")),
              QStringLiteral("Valor aprox. dos tributos: 31,45(31,45%)(Fonte: IBPT)"));
    // One cell with three lines: the number of items, then 0,00, then the note's total.
    EXPECT_EQ(TextoDe(p, QStringLiteral("rlmPagValor")), QStringLiteral("20\n0,00\n100,00"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("rlCST")), QStringLiteral("Cst"));
    // A blank line, then " InfAd: " and the item's additional information
    // (which starts with the details' separator, a line break).
    const QStringList descricao = p.find(QStringLiteral("rlmProdutoDescricao"))[3]->lines;
    // With a regular expression QStringList::indexOf has to match a whole line, hence the ".*" at
    // the end. The leading space is optional because wrapping may drop it.
    const int infAd = descricao.indexOf(QRegularExpression(QStringLiteral(" ?InfAd:.*")));
    // An index of at least 2 leaves room for one line of description and the blank one. It also
    // stops the test when nothing was found, before infAd - 1 is used as an index.
    ASSERT_GT(infAd, 1) << descricao.join('|').toStdString();
    EXPECT_TRUE(descricao[infAd - 1].isEmpty());
    // The rest of the lines is joined first, since the cell is narrow and the information may
    // stand on a later line than its label.
    EXPECT_TRUE(descricao.mid(infAd).join(' ').contains(QStringLiteral("LOTE 123")));
    // The total in this item belongs to the label variant, which the messages' test checks.
    EXPECT_EQ(Achar(p, QStringLiteral("rllValorTotalNotaFiscal")), nullptr);
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllTitulo")), QStringLiteral("DANFE Simplificado da NF-e"));
}

// A product code is printed whole: the code cell takes the note's widest
// code, and the description starts beside it.
TEST_F(DANFeLayoutsTest, SimplificadoMostraOCodigoInteiro)
{
    // Codes of 9 and of 14 characters; the second pass overwrites the first, so the column has to
    // be measured again for each page model.
    for (const char* codigo : {"123456789", "78912345678901"}) {
        SCOPED_TRACE(codigo);
        nota.Det[1].Prod.cProd = codigo;
        const auto doc = Simplificado();
        const qvreport::Page& p = doc.pages.front();
        const auto codigos = p.find(QStringLiteral("rlmProdutoCodigo"));
        ASSERT_EQ(codigos.size(), 3u);
        EXPECT_EQ(codigos[1]->text(), QString::fromLatin1(codigo));
        const auto descricoes = p.find(QStringLiteral("rlmProdutoDescricao"));
        ASSERT_EQ(descricoes.size(), 3u);
        EXPECT_GE(descricoes[1]->rect.left(), codigos[1]->rect.right());
        // A wider code leaves less width for the description, which may then wrap. Joining its
        // lines checks that no word is lost, wherever it breaks.
        EXPECT_EQ(descricoes[1]->lines.join(u' '), QStringLiteral("PRODUTO DE TESTE NUMERO 2"));
    }
}

// First the message and the emission text for three combinations of environment and emission, then
// the label variant, which keeps the total and drops the items, taxes, payment and duplicates.
TEST_F(DANFeLayoutsTest, SimplificadoMensagensEEtiqueta)
{
    struct Caso {
        const char* nome;
        TQvTipoAmbiente ambiente;
        TQvTipoEmissao emissao;
        QString mensagem;
    };
    // The FS-DA case is also in the test environment, which shows that the contingency message
    // takes the place of the one about fiscal value. Normal emission in production leaves the
    // message empty.
    for (const Caso& c :
         {Caso{"homologação", taHomologacao, teNormal, QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL")},
          Caso{"FS-DA", taHomologacao, teFSDA,
               QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos")},
          Caso{"produção", taProducao, teNormal, QString()}}) {
        SCOPED_TRACE(c.nome);
        nota.Ide.tpAmb = c.ambiente;
        nota.Ide.tpEmis = c.emissao;
        const auto doc = Simplificado();
        // simplified() turns line breaks and runs of blanks into single spaces, so the comparison
        // doesn't depend on where the message wraps.
        EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rllMsgTipoEmissao")).simplified(), c.mensagem);
        EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rllTipoEmissao")),
                  c.emissao == teFSDA ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"));
    }
    // Set again although the last case leaves the same values, so that the label's part doesn't
    // depend on the order of the cases.
    nota.Ide.tpAmb = taProducao;
    nota.Ide.tpEmis = teNormal;
    // The label has to leave these out: without an invoice and duplicates on the note, the missing
    // rllFatNum1 would prove nothing.
    nota.Cobr.Fat.nFat = "1001";
    Duplicatas(nota, 2);
    danfe.Etiqueta = true;
    const auto etiqueta = Simplificado();
    const qvreport::Page& p = etiqueta.pages.front();
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllTitulo")), QStringLiteral("DANFE Simplificado - Etiqueta"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorTotalNotaFiscal")), QStringLiteral("33,00"));
    for (const char* ausente :
         {"rlmProdutoItem", "rllItem", "rllTributos", "RlbDadoPagamento", "rllFatNum1", "rlmPagDesc"})
        EXPECT_EQ(Achar(p, QLatin1String(ausente)), nullptr) << ausente;
}

// Looks at the last value cell for one duplicate, a pair and fifteen, because the last cell is the
// first to be lost or overlapped when the band is too low.
TEST_F(DANFeLayoutsTest, SimplificadoDuplicatasMostramTodasAsCelulas)
{
    for (const int quantas : {1, 2, 15}) {
        SCOPED_TRACE(quantas);
        Duplicatas(nota, quantas);
        const auto doc = Simplificado();
        const qvreport::Page& p = doc.pages.front();
        const qvreport::PageItem* valor = Achar(p, QStringLiteral("rllFatValor%1").arg(quantas));
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(valor->text(), QStringLiteral("%1,00").arg(10 + quantas - 1));
        // The band after the duplicates starts below the last row.
        EXPECT_GE(Achar(p, QStringLiteral("rllTributos"))->rect.top(), valor->rect.bottom());
    }
}

// Every tax the note charges is printed in the tax block of both A4 layouts:
// the fund that goes with the substitution (part of the note's total), and
// the destination's share of a sale to a consumer of another state with its
// fund and the remittent's part (not part of it). The parts printed add up
// to the total printed, and the cells stand side by side in their row.
TEST_F(DANFeLayoutsTest, TodoImpostoCobradoImpressoESomandoOTotal)
{
    // The cells are filled with different amounts, so a value printed in the wrong cell is
    // noticed. It is a reference: the changes go straight into the note that the forms read.
    TICMSTot& t = nota.Total.ICMSTot;
    const auto m = [](double v) { return Currency::fromDouble(v); };
    t.vBC = m(1155);
    t.vICMS = m(138.6);
    t.vBCST = m(331.17);
    t.vST = m(31.22);
    t.vFCPST = m(6.62);
    t.vFCPUFDest = m(23.1);
    t.vICMSUFDest = m(69.3);
    t.vTotTrib = m(4.5);
    t.vProd = m(1033);
    t.vFrete = m(50);
    t.vDesc = m(12.45);
    t.vIPI = m(105);
    // 1.033,00 - 12,45 + 50,00 + 105,00 + 31,22 + 6,62.
    t.vNF = m(1213.39);
    // Reads a printed amount back as a number. The thousands' points must go before the comma
    // becomes a point: "1.213,39" turns into "1213,39" and then "1213.39". The other order would
    // remove the decimal point too. It edits a copy, and a text that is no number counts as 0.
    const auto numero = [](const QString& texto) {
        return QString(texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    // The two forms are different types; wrapping their calls in std::function lets one loop run
    // the same checks on both.
    const std::pair<const char*, std::function<qvreport::PageDocument()>> formas[] = {
        {"retrato", [this] { return Preparar<TfrlDANFeRLRetrato>(); }}, {"paisagem", [this] { return Paisagem(); }}};
    for (const auto& [nome, preparar] : formas) {
        SCOPED_TRACE(nome);
        const qvreport::PageDocument doc = preparar();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorFCPST")), QStringLiteral("6,62"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorFCPUFDest")), QStringLiteral("23,10"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorICMSUFDest")), QStringLiteral("69,30"));
        // This cell is printed even at zero, because it goes with the destination's share that the
        // note does charge.
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorICMSUFRemet")), QStringLiteral("0,00"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllValorTributos")), QStringLiteral("4,50"));
        // Adds up what is printed, not what was put into the note, so a charge without a cell
        // shows up as a difference from the total.
        double partes = numero(TextoDe(p, QStringLiteral("rllTotalProdutos")));
        for (const char* parte :
             {"rllValorFrete", "rllValorSeguro", "rllAcessorias", "rllValorIPI", "rllValorICMSST", "rllValorFCPST"})
            partes += numero(TextoDe(p, QLatin1String(parte)));
        // The discount is printed as a positive amount and is the one part that is taken off.
        partes -= numero(TextoDe(p, QStringLiteral("rllDescontos")));
        EXPECT_NEAR(partes, numero(TextoDe(p, QStringLiteral("rllTotalNF"))), 0.001);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllTotalNF")), QStringLiteral("1.213,39"));
        // Each row's cells in order, none over the next, all left of the
        // products' and the note's totals.
        const qreal totais = Achar(p, QStringLiteral("rllTotalProdutos"))->rect.left();
        for (const QStringList& linha :
             {QStringList{"ValorICMSST", "ValorFCPST", "ValorICMSUFRemet", "ValorFCPUFDest", "ValorTributos"},
              QStringList{"ValorFrete", "ValorSeguro", "Descontos", "Acessorias", "ValorIPI", "ValorICMSUFDest"}}) {
            // The names are completed with "rllLeg" for the caption and "rll" for the value. Both
            // must end before the caption of the next cell starts; the last cell of a row has just
            // the totals' column as its limit.
            for (int i = 0; i < linha.size(); ++i) {
                const qvreport::PageItem* legenda = Achar(p, QStringLiteral("rllLeg") + linha[i]);
                const qvreport::PageItem* valor = Achar(p, QStringLiteral("rll") + linha[i]);
                ASSERT_TRUE(legenda && valor) << linha[i].toStdString();
                EXPECT_LE(valor->rect.right(), totais) << linha[i].toStdString();
                if (i + 1 < linha.size()) {
                    const qvreport::PageItem* proximo = Achar(p, QStringLiteral("rllLeg") + linha[i + 1]);
                    EXPECT_LE(legenda->rect.right(), proximo->rect.left()) << linha[i].toStdString();
                    EXPECT_LE(valor->rect.right(), proximo->rect.left()) << linha[i].toStdString();
                }
            }
        }
    }

    // The PDF kept for the pictures when asked for.
    if (qEnvironmentVariableIsSet("QV_DANFE_PDF_DIR")) {
        Pdf("danfe-retrato-impostos.pdf");
        // Pdf() takes the form from this type, so it changes before the second file and goes back
        // to portrait after it.
        danfe.SetTipoDANFE(tiPaisagem);
        Pdf("danfe-paisagem-impostos.pdf");
        danfe.SetTipoDANFE(tiRetrato);
    }

    // A note without them prints the designed cells only.
    t.vFCPST = t.vFCPUFDest = t.vICMSUFDest = Currency{};
    // The page is copied: the document is a temporary that ends with this statement, and a
    // reference to its first page would be left dangling.
    const qvreport::Page p = Preparar<TfrlDANFeRLRetrato>().pages.front();
    for (const char* c : {"rllValorFCPST", "rllValorFCPUFDest", "rllValorICMSUFDest", "rllValorICMSUFRemet"})
        EXPECT_FALSE(Achar(p, QLatin1String(c))) << c;
    EXPECT_EQ(Achar(p, QStringLiteral("rllLegValorTributos"))->rect.left(), 463);
}

// Prints one note in three forms, landscape, strip and label, and reads text, page size and bar
// codes back from the files, which also covers the drawing that the page model can't show.
TEST_F(DANFeLayoutsTest, PdfsDaPaisagemEDoSimplificado)
{
    QV_REQUIRE_PDF_TOOLS();
    danfe.MargemSuperior = danfe.MargemInferior = 5;
    danfe.MargemEsquerda = danfe.MargemDireita = 7;
    nota = TNFe();
    qvtest::NotaDeTeste(nota, 50);
    Duplicatas(nota, 7);
    nota.InfAdic.infCpl = "Pedido 4521 - entregar no periodo da tarde";
    danfe.SetTipoDANFE(tiPaisagem);
    const QString paisagem = Pdf("danfe-paisagem.pdf");
    EXPECT_EQ(qvtest::pdfPageSizePt(paisagem), QSizeF(842, 595));
    EXPECT_EQ(qvtest::pdfInfo(paisagem, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString textoPaisagem = qvtest::pdfText(paisagem);
    // The 50th product is the last one, so finding it shows that the items went on to page 2
    // without loss.
    for (const QString& t : {QStringLiteral("NATUREZA DE OPERAÇÃO"), QStringLiteral("MARIA DA SILVA"),
                             QStringLiteral("PRODUTO DE TESTE NUMERO 50"), QStringLiteral("Pedido 4521")})
        EXPECT_TRUE(textoPaisagem.contains(t)) << t.toStdString();
    // The access key must be readable on both pages, as page 2 repeats the header with its bar
    // code.
    for (int pagina : {1, 2})
        EXPECT_TRUE(qvtest::pdfBarcodes(paisagem, pagina)
                        .contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChaveDANFe)))
            << pagina;

    danfe.SetTipoDANFE(tiSimplificado);
    danfe.MargemEsquerda = danfe.MargemDireita = 5;
    const QString simplificado = Pdf("danfe-simplificado.pdf");
    const QSizeF tamanho = qvtest::pdfPageSizePt(simplificado);
    // 90 mm are 90 / 25.4 × 72 = 255.1 points, the width of the strip.
    EXPECT_NEAR(tamanho.width(), 255.1, 0.5);
    EXPECT_GT(tamanho.height(), 1000); // 50 entries of two lines
    EXPECT_EQ(qvtest::pdfInfo(simplificado, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString textoSimplificado = qvtest::pdfText(simplificado);
    for (const QString& t :
         {QStringLiteral("DANFE Simplificado da NF-e"), QStringLiteral("DESTINATÁRIO"), QStringLiteral("050"),
          QStringLiteral("Valor aprox. dos tributos"), QStringLiteral("Pedido 4521")})
        EXPECT_TRUE(textoSimplificado.contains(t)) << t.toStdString();
    EXPECT_TRUE(
        qvtest::pdfBarcodes(simplificado).contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChaveDANFe)));

    danfe.Etiqueta = true;
    const QString etiqueta = Pdf("danfe-simplificado-etiqueta.pdf");
    // The same 50 items are still on the note; the label stays short because it doesn't print
    // them.
    EXPECT_LT(qvtest::pdfPageSizePt(etiqueta).height(), 500);
    EXPECT_TRUE(qvtest::pdfText(etiqueta).contains(QStringLiteral("VALOR TOTAL DA NOTA FISCAL:")));
}

// Goes through the component's note collection instead of a form, to show that ImprimirPDF follows
// the type set in the options at the time of each call.
TEST(DANFeLayoutsComponente, NotasFiscaisImprimirPDFNoLayoutEscolhido)
{
    QV_REQUIRE_PDF_TOOLS();
    InstalarFormulariosDANFe();
    qvtest::TestProgramFolder pasta;
    TQvNFe nfe;
    TQvNFeDANFeRL danfe;
    nfe.SetDANFE(&danfe);
    danfe.MostraPreview = false;
    danfe.SetPathPDF(pasta.str());
    qvtest::NotaDeTeste(nfe.NotasFiscais().Add().NFe());
    // The component makes the file's name from the access key and puts it in the folder given to
    // SetPathPDF.
    const QString pdf = QString::fromStdString((pasta / (kChaveDANFe + "-nfe.pdf")).string());
    struct Caso {
        TQvTipoImpressao tipo;
        qreal largura;
    };
    for (const Caso c : {Caso{tiPaisagem, 842}, Caso{tiSimplificado, 255.1}}) {
        SCOPED_TRACE(c.largura);
        // Both cases write to the same name. Without the removal, the first case's file would
        // satisfy the check for existence in the second. In the first pass there is nothing to
        // remove, and that is no error.
        std::filesystem::remove(pdf.toStdString());
        danfe.SetTipoDANFE(c.tipo);
        nfe.NotasFiscais().ImprimirPDF();
        ASSERT_TRUE(std::filesystem::exists(pdf.toStdString()));
        // The width is enough to tell the layouts apart: 842 points for A4 on its side and 255.1
        // for the strip.
        EXPECT_NEAR(qvtest::pdfPageSizePt(pdf).width(), c.largura, 0.5);
    }
}
