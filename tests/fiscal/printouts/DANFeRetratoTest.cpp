// The portrait DANFE: geometry and texts in the page model, the status
// table, the item cells, the split of the additional data and the pages
// after the first, then printed PDFs read back with poppler and zbar and the
// component's print calls.
#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/services/QvNFe.h"
#include "platform/report/PrintJob.h"
#include "platform/report/TextMeasure.h"
#include "tests/fiscal/printouts/NotaDANFe.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <functional>
#include <sstream>

using namespace qvfiscal;

namespace {

using qvtest::NotaDeTeste;
// Another name for the shared key, not a copy: the bar codes read back from the PDFs are compared
// with the key that the test note carries.
const std::string& kChave = qvtest::kChaveDANFe;

// Pairs a filled note with the options and builds the portrait form from them on demand. Tests
// change nota or danfe and call Preparar() again. Those changes stay in force until the test ends,
// so the order of the steps inside a test matters.
class DANFeRetratoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NotaDeTeste(nota);
        // No margins and the stub on top: page positions are band positions.
        danfe.MargemSuperior = danfe.MargemInferior = danfe.MargemEsquerda = danfe.MargemDireita = 0;
        danfe.PosCanhoto = prCabecalho;
    }

    // Replaces the form of the previous call and returns its pages by value, so a document kept
    // from before stays readable. auxPDF is passed on to the form; the fonts' test shows that 10
    // makes a field 10 narrower.
    qvreport::PageDocument Preparar(int auxPDF = 0)
    {
        form = std::make_unique<TfrlDANFeRLRetrato>();
        form->fpNFe = &nota;
        form->fpDANFe = &danfe;
        form->fpAuxDiferencaPDF = auxPDF;
        return form->Preparar();
    }
    // The item of that name on a page (it must be printed there once).
    static const qvreport::PageItem& Em(const qvreport::Page& p, const QString& nome)
    {
        // find() returns pointers into the page, and so does this function in effect: the page has
        // to live as long as the reference that is returned.
        const auto achados = p.find(nome);
        // Throwing makes a missing item fail the running test with its name in the message, where
        // reading the first of an empty list would be undefined.
        if (achados.empty())
            throw std::runtime_error("não impresso: " + nome.toStdString());
        return *achados.front();
    }
    // For items that may rightly be absent, where Em() would throw.
    static bool Impresso(const qvreport::Page& p, const QString& nome) { return !p.find(nome).empty(); }

    TNFe nota;
    TQvNFeDANFeRL danfe;
    std::unique_ptr<TfrlDANFeRLRetrato> form;
};

} // namespace

// The grid has four duplicates to a row. One row is 27 high and each further row adds 13: 5
// duplicates need two rows (40), and 61 are cut to 60, which fill 15 rows: 27 + 13 × 14 = 209.
TEST_F(DANFeRetratoTest, GradeDeDuplicatasCresceDe13Em13AteSessentaCelulas)
{
    struct Caso {
        int duplicatas;
        qreal quadro;
    };
    for (const Caso c : {Caso{1, 27}, Caso{4, 27}, Caso{5, 40}, Caso{8, 40}, Caso{61, 27 + 13 * 14}}) {
        SCOPED_TRACE(c.duplicatas);
        // The note is the same in all the cases, so the duplicates of the previous one must go
        // first.
        nota.Cobr.Dup.Clear();
        for (int i = 0; i < c.duplicatas; ++i) {
            auto& d = nota.Cobr.Dup.New();
            d.nDup = std::to_string(i + 1);
            d.dVenc = EncodeDate(2025, 4, 10);
            d.vDup = Currency::fromDouble(10);
        }
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(Em(p, QStringLiteral("rlbFaturaQuadro")).rect.height(), c.quadro);
        const int impressas = std::min(c.duplicatas, 60);
        EXPECT_EQ(Em(p, QStringLiteral("rllFatNum%1").arg(impressas)).text(), QString::number(impressas));
        // An unused cell is still in the page model with an empty text, even where it would start
        // another row: with 4 duplicates cell 5 is found and is blank. After cell 60 there is none
        // to look for.
        if (impressas < 60) {
            EXPECT_EQ(Em(p, QStringLiteral("rllFatNum%1").arg(impressas + 1)).text(), QString());
        }
        // The column dividers follow the frame.
        EXPECT_EQ(Em(p, QStringLiteral("rlbFaturaDivisor0")).rect.height(), c.quadro);
    }
    // The note still has the 61 duplicates of the last case: number 60 is printed on the page and
    // 61 is nowhere on it.
    EXPECT_TRUE(Preparar().pages.front().texts().contains(QStringLiteral("60")));
    EXPECT_FALSE(Preparar().pages.front().texts().contains(QStringLiteral("61")));
}

// The summary line pushes the rest of the stub down by 10 pixels: the rules go from 15 to 25 and
// the captions from 18 to 28, keeping the 3 pixels between them.
TEST_F(DANFeRetratoTest, CanhotoComESemResumo)
{
    struct Caso {
        bool resumo;
        qreal linha, legendas;
    };
    for (const Caso c : {Caso{false, 15, 18}, Caso{true, 25, 28}}) {
        danfe.ExibeResumoCanhoto = c.resumo;
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(Em(p, QStringLiteral("rliCanhoto1")).line.y1(), c.linha);
        EXPECT_EQ(Em(p, QStringLiteral("rliCanhoto2")).line.y1(), c.linha);
        EXPECT_EQ(Em(p, QStringLiteral("rllDataRecebimento")).rect.top(), c.legendas);
        EXPECT_EQ(Impresso(p, QStringLiteral("rllResumo")), c.resumo);
    }
    // The summary is still switched on from the last case. The document is a temporary, which
    // lasts until the end of the statement, long enough for its text to be read.
    EXPECT_EQ(Em(Preparar().pages.front(), QStringLiteral("rllResumo")).text(),
              QStringLiteral("EMISSÃO: 10/03/2025  -  DEST. / REM.: MARIA DA SILVA  -  VALOR TOTAL: R$ 33,00"));
    // A text of the user's own replaces the summary that is built from date, recipient and total;
    // the receipt sentence stays as it is.
    danfe.TextoResumoCanhoto = "RESUMO PROPRIO";
    const auto doc = Preparar();
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllResumo")).text(), QStringLiteral("RESUMO PROPRIO"));
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllRecebemosDe")).text(),
              QStringLiteral("RECEBEMOS DE MERCEARIA MODELO LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL "
                             "INDICADO AO LADO"));
}

TEST_F(DANFeRetratoTest, CanhotoNoRodapeSoNaPrimeiraPaginaAbaixoDosDadosAdicionais)
{
    // The assignment yields the note itself, so it is emptied of SetUp's items and filled with 120
    // new ones in one statement.
    NotaDeTeste(nota = TNFe(), 120);
    danfe.PosCanhoto = prRodape;
    const auto doc = Preparar();
    ASSERT_GE(doc.pages.size(), 2u);
    const qvreport::Page& p1 = doc.pages.front();
    // From top to bottom the first page must have the additional data, the cut line and the stub.
    // The stub ends exactly at the page's edge because the margins are zero, and the header moves
    // up to the top.
    const qreal dados = Em(p1, QStringLiteral("rllDadosAdicionais")).rect.top();
    const qreal corte = Em(p1, QStringLiteral("rliDivisao")).line.y1();
    const qreal canhoto = Em(p1, QStringLiteral("rliCanhoto")).rect.top();
    EXPECT_LT(dados, corte);
    EXPECT_LT(corte, canhoto);
    EXPECT_EQ(Em(p1, QStringLiteral("rliCanhoto")).rect.bottom(), p1.sizePx.height());
    EXPECT_LT(Em(p1, QStringLiteral("rliEmitente")).rect.top(), 1);
    for (size_t i = 1; i < doc.pages.size(); ++i) {
        EXPECT_FALSE(Impresso(doc.pages[i], QStringLiteral("rliCanhoto")));
        EXPECT_FALSE(Impresso(doc.pages[i], QStringLiteral("rliDivisao")));
    }
}

// Without the discount column its neighbours become wider, quantity from 45 to 60 and total from
// 52 to 66, and have room for their full legends. With it they use the short ones.
TEST_F(DANFeRetratoTest, ColunaDeDescontoMudaAsLargurasEAsLegendas)
{
    struct Caso {
        TImprimeDescAcrescItem opcao;
        qreal quantidade;
        QString legendaQuantidade;
        qreal total;
        QString legendaTotal;
        bool desconto;
    };
    // On this note idaiComValor gives the same page as idaiNunca.
    const Caso casos[] = {
        {idaiSempre, 45, QStringLiteral("QUANT."), 52, QStringLiteral("TOTAL"), true},
        {idaiNunca, 60, QStringLiteral("QUANTIDADE"), 66, QStringLiteral("VALOR TOTAL"), false},
        {idaiComValor, 60, QStringLiteral("QUANTIDADE"), 66, QStringLiteral("VALOR TOTAL"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legendaQuantidade.toStdString());
        danfe.ImprimeDescAcrescItem = c.opcao;
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(Em(p, QStringLiteral("txtQuantidade")).rect.width(), c.quantidade);
        EXPECT_EQ(Em(p, QStringLiteral("inf_txtQuantidade")).text(), c.legendaQuantidade);
        EXPECT_EQ(Em(p, QStringLiteral("txtValorTotal")).rect.width(), c.total);
        EXPECT_EQ(Em(p, QStringLiteral("inf_txtValorTotal")).text(), c.legendaTotal);
        EXPECT_EQ(Impresso(p, QStringLiteral("txtValorDesconto")), c.desconto);
        EXPECT_EQ(Impresso(p, QStringLiteral("div_txtValorDesconto")), c.desconto);
    }
    // The total column still ends where the discount column ended.
    const auto doc = Preparar();
    // The options still hold the last case, without the discount column, so this is the right edge
    // after the widening.
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("txtValorTotal")).rect.right(), 553);
}

// The first volume uses the cells without a suffix; the second and third get copies of them ending
// in 1 and 2, one line lower each, and the frame grows by the same height.
TEST_F(DANFeRetratoTest, CadaVolumeAMaisAcrescentaUmaLinhaAoTransporte)
{
    // Appends to the fixture's note, so the volumes add up over the calls. Weights are printed
    // with three decimals: 10,5 becomes "10,500".
    const auto volume = [&](int q) {
        auto& v = nota.Transp.Vol.New();
        v.qVol = q;
        v.esp = "CAIXA";
        v.pesoB = Currency::fromDouble(10.5);
    };
    volume(1);
    auto doc = Preparar();
    // Both rectangles are copied, because doc is assigned again below and references into its old
    // pages would no longer be valid.
    const QRectF umVolume = Em(doc.pages.front(), QStringLiteral("rliTransp")).rect;
    const QRectF linha = Em(doc.pages.front(), QStringLiteral("rllTransQTDE")).rect;
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllTransPesoBruto")).text(), QStringLiteral("10,500"));
    volume(2);
    volume(3);
    doc = Preparar();
    const qvreport::Page& p = doc.pages.front();
    // Three volumes are two more than in the first page model, so the frame must be two lines
    // higher.
    EXPECT_EQ(Em(p, QStringLiteral("rliTransp")).rect.height(), umVolume.height() + 2 * linha.height());
    EXPECT_EQ(Em(p, QStringLiteral("rllTransQTDE1")).text(), QStringLiteral("2"));
    EXPECT_EQ(Em(p, QStringLiteral("rllTransQTDE2")).rect.top(), linha.top() + 2 * linha.height());
    EXPECT_EQ(Em(p, QStringLiteral("rllTransQTDE2")).text(), QStringLiteral("3"));
    EXPECT_FALSE(Impresso(p, QStringLiteral("rllTransQTDE3")));
}

// AltLinhaComun sets the height of one row. A block has one pixel between its rows: for h = 30 two
// rows take 61 and three take 92, and for h = 24 they take 49 and 74.
TEST_F(DANFeRetratoTest, AlturaDasLinhasDosBlocos)
{
    for (int h : {30, 24}) {
        danfe.AltLinhaComun = h;
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        // The stub stands above the header, so positions are measured from the issuer's box and
        // not from the page's top.
        const qreal topo = Em(p, QStringLiteral("rliEmitente")).rect.top();
        EXPECT_EQ(Em(p, QStringLiteral("rliNatOpe")).rect.height(), 2 * h + 1);
        EXPECT_EQ(Em(p, QStringLiteral("rliNatOpe")).rect.top(), topo + 116);
        EXPECT_EQ(Em(p, QStringLiteral("rliDestinatario")).rect.height(), 3 * h + 2);
        EXPECT_EQ(Em(p, QStringLiteral("rliImposto")).rect.height(), 2 * h + 1);
        // Values sit on the bottom line of their row.
        EXPECT_EQ(Em(p, QStringLiteral("rllNatOperacao")).rect.bottom(), topo + 116 + h - 1);
        // The recipient block follows the header band (2h + 120 high).
        EXPECT_EQ(Em(p, QStringLiteral("rllDestinatario")).rect.top(), topo + 2 * h + 120);
    }
}

// Runs one page per state of the note and compares the red status text, the banner, the protocol
// cell and the notice about fiscal value with what the table expects, including what must not be
// there.
TEST_F(DANFeRetratoTest, TabelaDeStatus)
{
    struct Caso {
        const char* nome;
        // Changes the note or the options from the authorised state that the loop restores, so a
        // row of the table names just its own difference.
        std::function<void(TNFe&, TQvNFeDANFeRL&)> prepara;
        QString motivo; // empty: not printed
        QString faixa; // empty: no banner
        bool protocolo;
        QString homologacao;
    };
    const QString semSefaz = QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL");
    // Cancellation can come from the option or from status 101, and both must give the same page.
    // A rejected note prints the reason it was given, while denied and cancelled ones print fixed
    // texts.
    const std::vector<Caso> casos = {
        {"autorizada", [](TNFe&, TQvNFeDANFeRL&) {}, {}, {}, true, {}},
        {"nao enviada",
         [](TNFe& n, TQvNFeDANFeRL&) { n.procNFe = TProcNFe(); },
         QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ"),
         {},
         false,
         semSefaz},
        {"cancelada pela opcao",
         [](TNFe&, TQvNFeDANFeRL& d) { d.SetCancelada(true); },
         QStringLiteral("NF-e CANCELADA"),
         QStringLiteral("NF-e CANCELADA"),
         true,
         {}},
        {"cancelada 101",
         [](TNFe& n, TQvNFeDANFeRL&) { n.procNFe.cStat = 101; },
         QStringLiteral("NF-e CANCELADA"),
         QStringLiteral("NF-e CANCELADA"),
         true,
         {}},
        {"denegada",
         [](TNFe& n, TQvNFeDANFeRL&) { n.procNFe.cStat = 110; },
         QStringLiteral("NF-e DENEGADA"),
         QStringLiteral("NF-e DENEGADA"),
         true,
         {}},
        {"rejeitada",
         [](TNFe& n, TQvNFeDANFeRL&) {
             n.procNFe.cStat = 539;
             n.procNFe.xMotivo = "Rejeicao: Duplicidade";
         },
         QStringLiteral("Rejeicao: Duplicidade"),
         {},
         false,
         {}},
        {"homologacao",
         [](TNFe& n, TQvNFeDANFeRL&) { n.Ide.tpAmb = taHomologacao; },
         {},
         {},
         true,
         QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Note and cancel flag go back to their start before the case's own change; otherwise a
        // cancelled or rejected case would carry over into the next one.
        NotaDeTeste(nota = TNFe());
        danfe.SetCancelada(false);
        c.prepara(nota, danfe);
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        if (c.motivo.isEmpty()) {
            EXPECT_FALSE(Impresso(p, QStringLiteral("rllXmotivo")));
        } else {
            EXPECT_EQ(Em(p, QStringLiteral("rllXmotivo")).text(), c.motivo);
            EXPECT_EQ(Em(p, QStringLiteral("rllXmotivo")).color, QColor(Qt::red));
        }
        if (c.faixa.isEmpty())
            EXPECT_FALSE(Impresso(p, QStringLiteral("RLLCanceladaDenegada")));
        else
            EXPECT_EQ(Em(p, QStringLiteral("RLLCanceladaDenegada")).text(), c.faixa);
        EXPECT_EQ(Impresso(p, QStringLiteral("rllDadosVariaveis3")), c.protocolo);
        // The texts are read just where the cell is expected, because Em() throws for an item that
        // isn't printed.
        if (c.protocolo) {
            EXPECT_EQ(Em(p, QStringLiteral("rllDadosVariaveis3_Descricao")).text(),
                      QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
            EXPECT_EQ(Em(p, QStringLiteral("rllDadosVariaveis3")).text(),
                      QStringLiteral("135250000012345 10/03/2025 10:00:05"));
            EXPECT_TRUE(Impresso(p, QStringLiteral("rllDadosVariaveis1b")));
        }
        if (c.homologacao.isEmpty())
            EXPECT_FALSE(Impresso(p, QStringLiteral("rllHomologacao")));
        else
            EXPECT_EQ(Em(p, QStringLiteral("rllHomologacao")).text(), c.homologacao);
    }
}

// The protocol cell has three sources: the text given in the options, the note's own protocol,
// and, in FS-DA contingency, the second key with its own caption and bar code.
TEST_F(DANFeRetratoTest, ProtocoloDaOpcaoEContingenciaFSDA)
{
    danfe.Protocolo = "PROTOCOLO INFORMADO";
    auto doc = Preparar();
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllDadosVariaveis3")).text(),
              QStringLiteral("PROTOCOLO INFORMADO"));
    EXPECT_FALSE(Impresso(doc.pages.front(), QStringLiteral("rlbCodigoBarrasFS")));
    EXPECT_FALSE(Impresso(doc.pages.front(), QStringLiteral("rllAvisoContingencia")));

    // Emptied so that the given text no longer fills the cell and the contingency key can be seen
    // there.
    danfe.Protocolo.clear();
    nota.Ide.tpEmis = teFSDA;
    nota.Ide.dhCont = EncodeDate(2025, 3, 10) + EncodeTime(9, 0, 0);
    nota.Ide.xJust = "SEFAZ FORA DO AR POR MAIS DE UMA HORA";
    doc = Preparar();
    const qvreport::Page& p = doc.pages.front();
    EXPECT_EQ(Em(p, QStringLiteral("rllDadosVariaveis3_Descricao")).text(), QStringLiteral("DADOS DA NF-E"));
    // The expected key is computed from the same note, so it must come after the emission type and
    // the contingency data are set. The form prints its 36 digits in blocks.
    const std::string contingencia = TQvNFe::GerarChaveContingencia(nota);
    ASSERT_EQ(contingencia.size(), 36u);
    EXPECT_EQ(Em(p, QStringLiteral("rllDadosVariaveis3")).text(), QString::fromStdString(ChaveEmBlocos(contingencia)));
    EXPECT_FALSE(Em(p, QStringLiteral("rlbCodigoBarrasFS")).image.isNull());
    EXPECT_EQ(Em(p, QStringLiteral("rllAvisoContingencia")).text(),
              QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
    EXPECT_EQ(Em(p, QStringLiteral("rllContingencia")).text(),
              QStringLiteral("Data / Hora da entrada em contingência: 10/03/2025 09:00:00 Motivo contingência: SEFAZ "
                             "FORA DO AR POR MAIS DE UMA HORA"));
    EXPECT_FALSE(Impresso(p, QStringLiteral("rllDadosVariaveis1a")));
}

// Checks the formatted numbers and addresses first, then a foreign recipient with formatting
// switched off.
TEST_F(DANFeRetratoTest, IdentificacaoEnderecosEDestinatarioEstrangeiro)
{
    nota.Retirada.xLgr = "Rua da Retirada";
    // A number of "0" stands for no number and is left out of the printed address, which is why
    // the street alone is expected below.
    nota.Retirada.nro = "0";
    nota.Retirada.xNome = "DEPOSITO CENTRAL";
    auto doc = Preparar();
    const qvreport::Page& p = doc.pages.front();
    // 1001 is padded to nine digits and split in threes. With FormatarNumeroDocumento off, the end
    // of the test expects the bare 1001.
    EXPECT_EQ(Em(p, QStringLiteral("rllNumNF1")).text(), QStringLiteral("Nº 000.001.001"));
    EXPECT_EQ(Em(p, QStringLiteral("rllSERIE1")).text(), QStringLiteral("SÉRIE 001"));
    EXPECT_EQ(Em(p, QStringLiteral("rllChave")).text(),
              QStringLiteral("3525 0311 2223 3300 0181 5500 1000 0010 0112 7182 8180"));
    EXPECT_EQ(Em(p, QStringLiteral("rllEntradaSaida")).text(), QStringLiteral("1"));
    EXPECT_EQ(Em(p, QStringLiteral("rllDestEndereco")).text(), QStringLiteral("Rua Dois"));
    EXPECT_EQ(Em(p, QStringLiteral("rllDestCNPJ")).text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(Em(p, QStringLiteral("rllSaida")).text(), QStringLiteral("11/03/2025"));
    EXPECT_EQ(Em(p, QStringLiteral("rllHoraSaida")).text(), QStringLiteral("08:30:00"));
    EXPECT_EQ(Em(p, QStringLiteral("rlbRetiradaEndereco")).text(), QStringLiteral("Rua da Retirada"));
    // The delivery address was not filled in, so its block must be missing, while the pick-up
    // block is there.
    EXPECT_FALSE(Impresso(p, QStringLiteral("rlbEntregaEndereco")));
    EXPECT_TRUE(Em(p, QStringLiteral("rlmEndereco")).text().startsWith(QStringLiteral("Rua Um, 100  - Centro - CEP:")));
    // The pick-up block comes between the recipient and the taxes.
    EXPECT_LT(Em(p, QStringLiteral("rllDestinatario")).rect.top(),
              Em(p, QStringLiteral("rlbRetiradaTitulo")).rect.top());
    EXPECT_LT(Em(p, QStringLiteral("rlbRetiradaTitulo")).rect.top(), Em(p, QStringLiteral("rllImposto")).rect.top());

    // The foreign identification takes the place of the recipient's CPF and is printed as it
    // stands, without a mask.
    nota.Dest.idEstrangeiro = "PASS12345";
    danfe.FormatarNumeroDocumento = false;
    // Assigning doc replaces the pages that p refers to, so from here on the items are looked up
    // through doc.
    doc = Preparar();
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllDestCNPJ")).text(), QStringLiteral("PASS12345"));
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllNumNF1")).text(), QStringLiteral("Nº 1001"));
}

// The approximate taxes take a cell in the row of the substitution tax, and the payments fill a
// grid of their own.
TEST_F(DANFeRetratoTest, ImpostosComTributosAproximadosEPagamentos)
{
    nota.Total.ICMSTot.vTotTrib = Currency::fromDouble(4.5);
    danfe.ExibeCampoDePagamento = eipQuadro;
    // The values run from 1,00 to 17,00, so a cell's text tells which payment it shows. The cells
    // count from 0: cell 15 is the 16th payment, 16,00.
    for (int i = 0; i < 17; ++i) {
        auto& pg = nota.pag.New();
        pg.tPag = fpDinheiro;
        pg.vPag = Currency::fromDouble(1 + i);
    }
    auto doc = Preparar();
    const qvreport::Page& p = doc.pages.front();
    EXPECT_EQ(Em(p, QStringLiteral("rllValorTributos")).text(), QStringLiteral("4,50"));
    EXPECT_EQ(Em(p, QStringLiteral("rllLegValorICMSST")).rect.left(), 347);
    EXPECT_EQ(Em(p, QStringLiteral("RLPagDescricao15")).text(), QStringLiteral("Dinheiro"));
    EXPECT_EQ(Em(p, QStringLiteral("RLPagValor15")).text(), QStringLiteral("16,00"));
    // The grid grows by 13 per row: 17 payments at five to a row take four rows, 27 + 39 = 66.
    EXPECT_EQ(Em(p, QStringLiteral("rlbPagamentoRealQuadro")).rect.height(), 27 + 13 * 3);

    // The taxes' cell goes away although the note still has the amount, and the value of the
    // substitution tax gets its own, wider place.
    danfe.ImprimeTributos = trbSeparadamente;
    doc = Preparar();
    EXPECT_FALSE(Impresso(doc.pages.front(), QStringLiteral("rllValorTributos")));
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllValorICMSST")).rect.left(), 436);
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllValorICMSST")).rect.width(), 134);
}

// Gives the three items a different feature each, a CSOSN, a service, and a second unit with
// additional information, so that the cells can be compared between rows of one page.
TEST_F(DANFeRetratoTest, CelulasDosItens)
{
    nota.Emit.CRT = crtSimplesNacional;
    nota.Det[0].Imposto.ICMS.orig = oeNacional;
    nota.Det[0].Imposto.ICMS.CSOSN = csosn102;
    // A service item has no CST to print: the cell is there for the second item, but empty.
    nota.Det[1].Imposto.ISSQN.cListServ = "14.01";
    // A tributary unit that differs from the commercial one makes the unit, quantity and unit
    // value cells two lines high; the first item, with the same unit in both, keeps one line.
    nota.Det[2].Prod.uTrib = "CX";
    nota.Det[2].Prod.qTrib = Currency::fromDouble(1);
    nota.Det[2].Prod.vUnTrib = 11;
    // The bar separates lines: the memo below must show two lines and no bar.
    nota.Det[2].infAdProd = "primeira parte|segunda parte";
    danfe.ImprimeValor = iuComercialETributavel;
    danfe.ExibeInforAdicProduto = infSeparadamente;
    auto doc = Preparar();
    const qvreport::Page& p = doc.pages.front();
    EXPECT_EQ(Em(p, QStringLiteral("sup_txtCST")).text(), QStringLiteral("CSOSN"));
    EXPECT_EQ(Em(p, QStringLiteral("inf_txtCST")).text(), QStringLiteral("/ CST"));
    const auto cst = p.find(QStringLiteral("txtCST"));
    ASSERT_EQ(cst.size(), 3u);
    // The cell joins the origin and the CSOSN: 0 and 102 give "0102".
    EXPECT_EQ(cst[0]->text(), QStringLiteral("0102"));
    EXPECT_EQ(cst[1]->text(), QString());
    const auto unidades = p.find(QStringLiteral("txtUnidade"));
    EXPECT_EQ(unidades[0]->lines, QStringList{QStringLiteral("UN")});
    EXPECT_EQ(unidades[2]->lines, (QStringList{QStringLiteral("UN"), QStringLiteral("CX")}));
    EXPECT_EQ(p.find(QStringLiteral("txtQuantidade"))[2]->lines.size(), 2);
    EXPECT_EQ(p.find(QStringLiteral("txtValorUnitario"))[2]->lines.size(), 2);
    // The row grew for its two-line cells, and its lines with it.
    const auto linhas = p.find(QStringLiteral("lin_base"));
    ASSERT_GE(linhas.size(), 3u);
    const auto infAd = p.find(QStringLiteral("RLMemoInfAd"));
    // Just the third item has additional information, so there is one memo on the page. In this
    // mode the text must not appear in the description as well.
    ASSERT_EQ(infAd.size(), 1u);
    EXPECT_EQ(infAd[0]->lines, (QStringList{QStringLiteral("primeira parte"), QStringLiteral("segunda parte")}));
    EXPECT_FALSE(p.find(QStringLiteral("rlmDescricao"))[2]->text().contains(QStringLiteral("primeira")));
    EXPECT_EQ(Em(p, QStringLiteral("sup_txtValorDesconto")).text(), QStringLiteral("DESCONTO"));

    danfe.ExibeInforAdicProduto = infDescricao;
    nota.Emit.CRT = crtRegimeNormal;
    // The pointers and references taken above belong to the old pages and must not be read after
    // this; the remaining checks use q.
    doc = Preparar();
    const qvreport::Page& q = doc.pages.front();
    EXPECT_TRUE(q.find(QStringLiteral("RLMemoInfAd")).empty());
    EXPECT_TRUE(q.find(QStringLiteral("rlmDescricao"))[2]->text().contains(QStringLiteral("primeira parte")));
    EXPECT_EQ(Em(q, QStringLiteral("sup_txtCST")).text(), QStringLiteral("CST"));
    EXPECT_EQ(Em(q, QStringLiteral("inf_txtCST")).text(), QString());
}

// With three items the second alone gets a background, which also makes it the place to measure
// the row's height.
TEST_F(DANFeRetratoTest, LinhasAlternadasEAlturaMinimaDaLinha)
{
    danfe.AlternaCoresProdutos = true;
    auto doc = Preparar();
    auto fundos = doc.pages.front().find(QStringLiteral("FundoItem"));
    ASSERT_EQ(fundos.size(), 1u); // the 2nd item only
    EXPECT_EQ(fundos[0]->rect.height(), 12);
    // The background starts one pixel above the text of its row.
    EXPECT_EQ(fundos[0]->rect.top(), doc.pages.front().find(QStringLiteral("txtCodigo"))[1]->rect.top() - 1);
    danfe.EspacoEntreProdutos = 16;
    doc = Preparar();
    // EspacoEntreProdutos is a minimum height: the one-line row grows from 12 to 16.
    EXPECT_EQ(doc.pages.front().find(QStringLiteral("FundoItem"))[0]->rect.height(), 16);
}

// Dividir is static and needs just the text, the font and the space, 458 wide and 120 high, so the
// split is tested without a note. Words go into the footer while they fit and the rest goes into
// the continuation.
TEST(DANFeRetratoDadosAdicionais, DivideNoUltimoBrancoQueCabe)
{
    qvreport::FontSpec fonte;
    fonte.family = QStringLiteral("Times New Roman");
    fonte.pixelSize = 10.67;
    QString longo;
    for (int i = 0; i < 400; ++i)
        longo += QStringLiteral("palavra%1 ").arg(i);
    // The blank after the last word is removed, or the two parts joined again would not equal the
    // text.
    longo = longo.trimmed();
    const auto partes = TfrlDANFeRLRetrato::Dividir(longo, fonte, 458, 120);
    ASSERT_FALSE(partes.rodape.isEmpty());
    // The blank at which the text is split belongs to neither part, so it is put back for the
    // comparison.
    EXPECT_EQ(partes.rodape + QLatin1Char(' ') + partes.continuacao, longo);
    // Measured with the report's own font and wrapping helpers, so the limit that is checked is
    // the one that counts on the page.
    const QFont f = qvreport::reportFont(fonte);
    const qreal linha = qvreport::lineHeight(f);
    EXPECT_LE(qvreport::wrapText(f, partes.rodape, 458).size() * linha, 120);
    // One more word would not fit.
    const QString maisUma = partes.rodape + QLatin1Char(' ') + partes.continuacao.section(QLatin1Char(' '), 0, 0);
    EXPECT_GT(qvreport::wrapText(f, maisUma, 458).size() * linha, 120);

    // Line breaks are delimiters too; the footer ends before the break.
    const QString linhas = QStringLiteral("linha\r\n").repeated(30) + QStringLiteral("fim");
    const auto porLinha = TfrlDANFeRLRetrato::Dividir(linhas, fonte, 458, 120);
    // The break is two characters, and the footer must not keep the first one. Counting the 30
    // lines over both parts shows that none is lost at the split.
    EXPECT_FALSE(porLinha.rodape.endsWith(QLatin1Char('\r')));
    EXPECT_TRUE(porLinha.continuacao.endsWith(QStringLiteral("fim")));
    EXPECT_EQ(porLinha.rodape.count(QStringLiteral("linha")) + porLinha.continuacao.count(QStringLiteral("linha")), 30);

    // Without a blank or a break there is no place to split, so the footer stays empty and the
    // whole text moves to the continuation.
    const QString semDelimitador = QStringLiteral("x").repeated(5000);
    const auto inteiro = TfrlDANFeRLRetrato::Dividir(semDelimitador, fonte, 458, 120);
    EXPECT_TRUE(inteiro.rodape.isEmpty());
    EXPECT_EQ(inteiro.continuacao, semDelimitador);

    EXPECT_EQ(TfrlDANFeRLRetrato::Dividir(QStringLiteral("curto"), fonte, 458, 120).rodape, QStringLiteral("curto"));
}

// Follows one long text through three settings: continued on page 2, continued on page 1, and a
// footer that grows to hold all of it.
TEST_F(DANFeRetratoTest, ContinuacaoDosDadosAdicionaisNaPaginaDoisOuNaUm)
{
    std::string infCpl;
    // The words are numbered, so the start of the footer and the end of the continuation show that
    // the text begins and ends where it should.
    for (int i = 0; i < 150; ++i)
        infCpl += (i ? " informacao" : "informacao") + std::to_string(i);
    nota.InfAdic.infCpl = infCpl;
    auto doc = Preparar();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_FALSE(Impresso(doc.pages[0], QStringLiteral("rlmContinuacaoDadosAdicionais")));
    const auto& resto = Em(doc.pages[1], QStringLiteral("rlmContinuacaoDadosAdicionais"));
    // The footer's text is copied, while resto refers into doc; both are read before doc is
    // assigned again.
    const QString rodape = Em(doc.pages[0], QStringLiteral("rlmDadosAdicionais")).text();
    EXPECT_TRUE(rodape.startsWith(QStringLiteral("informacao0 ")));
    EXPECT_TRUE(resto.text().endsWith(QStringLiteral("informacao149")));
    EXPECT_FALSE(Impresso(doc.pages[1], QStringLiteral("rlmDadosAdicionais")));
    // Page 2 carries the header block, the continuation title and no footers.
    EXPECT_TRUE(Impresso(doc.pages[1], QStringLiteral("rlbCodigoBarras")));
    EXPECT_EQ(Em(doc.pages[1], QStringLiteral("lblDadosDoProduto")).text(),
              QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
    // The page number and the number of pages are two items; together they read "fl. 2/2".
    EXPECT_EQ(Em(doc.pages[1], QStringLiteral("rllPageNumber")).text(), QStringLiteral("fl. 2"));
    EXPECT_EQ(Em(doc.pages[1], QStringLiteral("rllLastPage")).text(), QStringLiteral("/2"));

    // Three items leave enough room under them on the first page, so the second page is no longer
    // needed.
    danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
    doc = Preparar();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(Impresso(doc.pages[0], QStringLiteral("rlmContinuacaoDadosAdicionais")));

    // Grown instead of continued.
    danfe.ExpandirDadosAdicionaisAuto = true;
    doc = Preparar();
    EXPECT_FALSE(Impresso(doc.pages[0], QStringLiteral("rlmContinuacaoDadosAdicionais")));
    const auto& memo = Em(doc.pages[0], QStringLiteral("rlmDadosAdicionais"));
    EXPECT_GT(memo.rect.height(), 120);
    EXPECT_TRUE(memo.text().endsWith(QStringLiteral("informacao149")));
    // The frame grows with the memo and closes 7 pixels below it.
    EXPECT_EQ(Em(doc.pages[0], QStringLiteral("rliDadosAdicionais")).rect.bottom(), memo.rect.bottom() + 7);
}

TEST_F(DANFeRetratoTest, NotaSemItensEMarcaDagua)
{
    // The watermark is given as a file name, so a real picture has to be written to disk first.
    qvtest::TestProgramFolder pasta;
    QImage marca(100, 50, QImage::Format_RGB32);
    marca.fill(Qt::lightGray);
    const QString arquivo = QString::fromStdString(pasta.str() + "/marca.png");
    ASSERT_TRUE(marca.save(arquivo));
    danfe.MarcadAgua = arquivo.toStdString();
    // Even without items the product panel must be printed; its top and the footer's title are
    // what the watermark is centred between.
    nota.Det.Clear();
    auto doc = Preparar();
    ASSERT_EQ(doc.pages.size(), 1u);
    const qvreport::Page& p = doc.pages.front();
    EXPECT_TRUE(Impresso(p, QStringLiteral("lblDadosDoProduto")));
    const auto& m = Em(p, QStringLiteral("rliMarcaDagua1"));
    // Being first in the page's list puts it before the texts and frames that share its space.
    EXPECT_EQ(p.items.front().name, QStringLiteral("rliMarcaDagua1"));
    const qreal de = Em(p, QStringLiteral("lblDadosDoProduto")).rect.top();
    const qreal ate = Em(p, QStringLiteral("rllDadosAdicionais")).rect.top() - 8;
    // The two 117 cancel out, which leaves the middle between the limits. The half is cut to a
    // whole pixel: from 400 to 701 it is 400 + 150 = 550. The tolerance of 1 takes up the
    // rounding.
    EXPECT_NEAR(m.rect.center().y(), de + std::trunc((ate - de) / 2) - 117 + 117, 1);
    EXPECT_EQ(m.rect.width(), 327);
}

// The fonts asked for are replaced by the Liberation families. The chosen font and its bold style
// apply to the field values, while the product rows keep the sans-serif one.
TEST_F(DANFeRetratoTest, FontesDasOpcoes)
{
    auto doc = Preparar();
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllNatOperacao")).font.family(),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("txtCodigo")).font.family(), QStringLiteral("Liberation Sans"));
    // The width is copied as a number before doc is replaced, to be compared with the form
    // prepared with a difference of 10.
    const qreal largura = Em(doc.pages.front(), QStringLiteral("rllNatOperacao")).rect.width();
    doc = Preparar(10);
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rllNatOperacao")).rect.width(), largura - 10);
    danfe.Fonte().Nome = nfCourierNew;
    danfe.Fonte().Negrito = true;
    doc = Preparar();
    const auto& valor = Em(doc.pages.front(), QStringLiteral("rllNatOperacao"));
    EXPECT_EQ(valor.font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(valor.font.bold());
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("txtCodigo")).font.family(), QStringLiteral("Liberation Sans"));
}

namespace {

// A note of three pages written as PDF by the form; with QV_DANFE_PDF_DIR
// set the file is also kept there (for the screenshots of the layout).
QString PdfDaNota(const qvtest::TestProgramFolder& pasta, TQvNFeDANFeRL& danfe, const TNFe& nota, const QString& nome)
{
    // The form has to be registered before the component can print with it.
    InstalarFormulariosDANFe();
    const QString arquivo = QString::fromStdString(pasta.str()) + QLatin1Char('/') + nome;
    // The full path is the output's name, so it has to be set before printing; the caller gets it
    // back to read the file.
    danfe.SetNomeDocumento(arquivo.toStdString());
    danfe.ImprimirDANFEPDF(&nota);
    qvtest::GuardarPdf(arquivo, nome);
    return arquivo;
}

} // namespace

// Fills nearly every block of the layout at once and reads the printed file back: 110 items and a
// long complementary text must give three pages, each with its number and a readable key.
TEST_F(DANFeRetratoTest, PdfDeTresPaginasLidoPeloPopplerEPeloZbar)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    NotaDeTeste(nota = TNFe(), 110);
    nota.Emit.xFant = "MERCEARIA MODELO";
    nota.Dest.EnderDest.xCpl = "APTO 12";
    nota.Cobr.Fat.nFat = "1001";
    // The invoice's 825,00 matches the three duplicates of 275,00 below.
    nota.Cobr.Fat.vOrig = nota.Cobr.Fat.vLiq = Currency::fromDouble(825);
    for (int i = 0; i < 3; ++i) {
        auto& d = nota.Cobr.Dup.New();
        d.nDup = "00" + std::to_string(i + 1);
        d.dVenc = EncodeDate(2025, 4 + i, 10);
        d.vDup = Currency::fromDouble(275);
    }
    auto& vol = nota.Transp.Vol.New();
    vol.qVol = 3;
    vol.esp = "CAIXA";
    vol.pesoB = Currency::fromDouble(12.5);
    vol.pesoL = Currency::fromDouble(12);
    nota.Transp.modFrete = mfContaDestinatario;
    nota.Transp.Transporta.xNome = "TRANSPORTES RAPIDOS LTDA";
    nota.Transp.Transporta.CNPJCPF = "11444777000161";
    std::string infCpl;
    // 140 numbered words are more than the footer holds, so the end of the text has to turn up on
    // the last page.
    for (int i = 0; i < 140; ++i)
        infCpl += (i ? " observacao" : "observacao") + std::to_string(i);
    nota.InfAdic.infCpl = infCpl;
    nota.InfAdic.infAdFisco = "Documento emitido por ME ou EPP optante pelo Simples Nacional";
    danfe.MargemSuperior = danfe.MargemInferior = 5;
    danfe.MargemEsquerda = danfe.MargemDireita = 7.5;
    danfe.ExibeCampoFatura = true;
    danfe.Sistema = "Impresso por Quorvel";
    danfe.Usuario = "CAIXA 01";
    const QString pdf = PdfDaNota(pasta, danfe, nota, QStringLiteral("danfe-retrato.pdf"));

    EXPECT_EQ(qvtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(qvtest::pdfPageSizePt(pdf), QSizeF(595, 842));
    // The text tool ends every page with a form feed, so the split gives one string per page and
    // possibly an empty one after the last; that is why at least three are asked for.
    const QStringList paginas = qvtest::pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& t = paginas[i];
        EXPECT_TRUE(t.contains(QStringLiteral("fl. %1/3").arg(i + 1))) << t.toStdString();
        // The product title changes on pages 2 and 3, while the additional data and the recipient
        // belong to the first page. The rest of the additional data comes under a different title,
        // so this check also holds on page 3.
        EXPECT_EQ(t.contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")), i > 0);
        EXPECT_EQ(t.contains(QStringLiteral("DADOS ADICIONAIS")), i == 0);
        EXPECT_EQ(t.contains(QStringLiteral("DESTINATÁRIO / REMETENTE")), i == 0);
        EXPECT_TRUE(
            qvtest::pdfBarcodes(pdf, i + 1).contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChave)));
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Rua Dois APTO 12")));
    // The recipient's number is 0 and must be left out, with the complement following the street
    // directly.
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Rua Dois, 0")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("observacao0")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("observacao139")));
}

// In contingency the sheet carries two bar codes, the access key and the contingency key, and both
// must be readable from the printed file.
TEST_F(DANFeRetratoTest, PdfEmContingenciaFSDAComASegundaChave)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    nota.Ide.tpEmis = teFSDA;
    nota.Ide.dhCont = EncodeDate(2025, 3, 10) + EncodeTime(9, 0, 0);
    nota.Ide.xJust = "SEFAZ FORA DO AR POR MAIS DE UMA HORA";
    // An empty protocol puts the note in the state it has in contingency, not yet answered by the
    // authority.
    nota.procNFe = TProcNFe();
    nota.Dest.idEstrangeiro = "PASS12345";
    danfe.MargemSuperior = danfe.MargemInferior = 5;
    danfe.MargemEsquerda = danfe.MargemDireita = 7.5;
    const QString pdf = PdfDaNota(pasta, danfe, nota, QStringLiteral("danfe-retrato-fsda.pdf"));
    const QStringList codigos = qvtest::pdfBarcodes(pdf, 1, 600);
    EXPECT_TRUE(codigos.contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChave)))
        << codigos.join(' ').toStdString();
    EXPECT_TRUE(
        codigos.contains(QStringLiteral("CODE-128:") + QString::fromStdString(TQvNFe::GerarChaveContingencia(nota))))
        << codigos.join(' ').toStdString();
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("DADOS DA NF-E")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PASS12345")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DANFE em Contingência")));
}

// Three variants in one test: the stub as a bar, pre-printed paper and a logo that fills the
// issuer's box. Each builds on the options left by the one before, except where they are switched
// back.
TEST_F(DANFeRetratoTest, CanhotoDeBarraFormularioContinuoELogoExpandido)
{
    struct Caso {
        bool resumo;
        // altura is the height of the stub, linha the position of its rule, and direita the top of
        // the note's number.
        qreal altura, linha, direita;
    };
    danfe.PosCanhotoLayout = prlBarra;
    for (const Caso c : {Caso{true, 85, 36, 13}, Caso{false, 65, 20, 1}}) {
        danfe.ExibeResumoCanhoto = c.resumo;
        const auto doc = Preparar();
        const qvreport::Page& p = doc.pages.front();
        EXPECT_FALSE(Impresso(p, QStringLiteral("rliCanhoto")));
        EXPECT_EQ(Em(p, QStringLiteral("rliCanhotoBarra")).rect.height(), c.altura);
        EXPECT_EQ(Em(p, QStringLiteral("rliCanhotoBarra1")).line.y1(), c.linha);
        EXPECT_EQ(Em(p, QStringLiteral("rllNumNFBarra")).rect.top(), c.direita);
        // The bar code follows the rule at 3 pixels, so it starts at 39 with the summary and at 23
        // without it.
        EXPECT_EQ(Em(p, QStringLiteral("rlbCodigoBarrasCanhoto")).rect.top(), c.linha + 3);
        // The header block follows the stub and its cut line.
        EXPECT_EQ(Em(p, QStringLiteral("rliEmitente")).rect.top(), c.altura + 16);
    }

    // Pre-printed paper: only the variable data prints.
    danfe.SetFormularioContinuo(true);
    auto doc = Preparar();
    for (const char* nome : {"rliCanhotoBarra1", "rliDivisao", "rllDANFE", "rliEmitente", "rlmEmitente", "rliChave"})
        EXPECT_FALSE(Impresso(doc.pages.front(), QString::fromLatin1(nome))) << nome;
    EXPECT_TRUE(Impresso(doc.pages.front(), QStringLiteral("rllNumNF1")));
    EXPECT_TRUE(Impresso(doc.pages.front(), QStringLiteral("rlbCodigoBarras")));

    // An expanded logo takes the issuer box alone.
    danfe.SetFormularioContinuo(false);
    danfe.ExpandeLogoMarca = true;
    QImage logo(50, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    // Unlike the watermark, the logo is given as the bytes of a picture file, so the image is
    // encoded as PNG in memory.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    danfe.Logo = png.toStdString();
    doc = Preparar();
    EXPECT_FALSE(Impresso(doc.pages.front(), QStringLiteral("rlmEmitente")));
    const qreal topo = Em(doc.pages.front(), QStringLiteral("rliEmitente")).rect.top();
    // The rectangle is the space reserved for the logo inside the box, not the picture's own size
    // of 50 × 20.
    EXPECT_EQ(Em(doc.pages.front(), QStringLiteral("rliLogo")).rect, QRectF(2, topo + 14, 268, 101));
}
