// The DANFCe composed for the receipt-printer driver: the tagged entries it
// puts into the driver's buffer (golden files, one per fixture note), the
// lines the rules fix exactly, the event, voiding and green-receipt
// print-outs and their failures, and the bytes the driver writes.
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/QvException.h"
#include "fiscal/printouts/QvNFeDANFeESCPOS.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/escpos/PosPrinter.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <stdexcept>

using namespace qvfiscal;

namespace {

// Keeps the buffer the driver is asked to print.
class ESCPOSCapturado : public TQvNFeDANFeESCPOS {
public:
    QStringList buffer;
    int copias = 0;

protected:
    // The copy is taken before the base call, so it holds the entries as composed, whatever
    // printing does to the driver's buffer afterwards. It is also there when the base call throws.
    void ImprimirBuffer(int c, bool pulaLinha) override
    {
        buffer = PosPrinter()->Buffer;
        copias = c;
        TQvNFeDANFeESCPOS::ImprimirBuffer(c, pulaLinha);
    }
};

// The buffer as text: one entry a line, the lines inside an entry indented.
std::string Texto(const QStringList& buffer)
{
    std::string out;
    // A CRLF inside an entry becomes a line feed and two blanks, so an entry "A", CRLF, "B" gives
    // "| A" and then "  B". The bar marks where an entry starts, which keeps the golden files from
    // mixing up one entry of two lines with two entries.
    for (const QString& e : buffer)
        out += "| " + QString(e).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")).toStdString() + "\n";
    return out;
}

// A print-out linked to a real driver, whose port is a file in a temporary folder, and to a real
// component. Tests change nota, turn it into a loaded note with Carregada and print through
// Imprimir, which returns the captured entries. GoogleTest builds a new fixture for each test, so
// settings leak only between the steps of one test.
class DANFCeESCPOSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        impressora.Porta = QString::fromStdString(pasta.str() + "/danfce.txt");
        impressora.setColunas(36); // 48 condensed columns
        impressora.CortaPapel = false;
        danfce.SetPosPrinter(&impressora);
        danfce.SetQvNFe(&nfe);
        danfce.ImprimeDescAcrescItem = false;
        qvtest::NotaDANFCe(nota);
        nota.Ide.cNF = 27182818; // the same key at every writing
        // Item 1: quantity 2, UN, 3.5, total 7.
        nota.Det[0].Prod.vUnCom = 3.5;
        nota.Det[0].Prod.vProd = Currency::fromDouble(7);
        // The totals are set by hand to go with the item value above. A test that changes an item
        // and checks the totals has to change both.
        nota.Total.ICMSTot.vProd = Currency::fromDouble(29);
        nota.Total.ICMSTot.vNF = Currency::fromDouble(29);
    }
    // The note written by the writer and read back into the component, as
    // the program prints stored notes.
    const TNFe& Carregada()
    {
        // Emptied first so that the note added next is the one at index 0.
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().Add().NFe().Assign(nota);
        const std::string xml = nfe.NotasFiscais().Items(0).GerarXML();
        // The XML is already held in its own string, so the source note can go. Without this
        // second clearing Items(0) would still be the source note and not the one read back. The
        // reference returned below points into the collection, so the next call of Carregada ends
        // its use.
        nfe.NotasFiscais().Clear();
        EXPECT_TRUE(nfe.NotasFiscais().LoadFromString(xml));
        return nfe.NotasFiscais().Items(0).NFe();
    }
    QStringList Imprimir(const std::function<void(TQvNFeDANFeESCPOS&)>& imprimir)
    {
        // Cleared so that a call that ends before ImprimirBuffer returns an empty list and not the
        // entries of the print before it. The number of copies is left as it was.
        danfce.buffer.clear();
        imprimir(danfce);
        return danfce.buffer;
    }
    // Finds text anywhere inside the entries. QStringList::contains, used directly in other
    // checks, matches only a whole entry, tags and padding included.
    static bool Contem(const QStringList& b, const QString& t) { return b.join(QLatin1Char('\n')).contains(t); }

    // Declared first and so destroyed last: the driver's port file lies in this folder.
    qvtest::TestProgramFolder pasta;
    qvescpos::PosPrinter impressora;
    TQvNFe nfe;
    // Holds pointers to impressora and nfe, so it is declared after them and destroyed before
    // them.
    ESCPOSCapturado danfce;
    TNFe nota;
};

} // namespace

TEST_F(DANFCeESCPOSTest, DANFCeDasNotasDeTesteComoOsArquivosGuardados)
{
    struct Caso {
        const char* golden;
        // Receives the note, the print-out and the driver, since a case may need to change any of
        // the three before printing.
        std::function<void(TNFe&, ESCPOSCapturado&, qvescpos::PosPrinter&)> ajuste;
        bool resumido;
    };
    const Caso casos[] = {
        {"duas-linhas", [](TNFe&, ESCPOSCapturado&, qvescpos::PosPrinter&) {}, false},
        {"uma-linha",
         [](TNFe& n, ESCPOSCapturado& d, qvescpos::PosPrinter&) {
             d.SetImprimeEmUmaLinha(true);
             n.Det[1].infAdProd = "LOTE 12|VALIDADE 03/2026";
         },
         false},
        {"desconto-frete",
         [](TNFe& n, ESCPOSCapturado& d, qvescpos::PosPrinter&) {
             d.ImprimeDescAcrescItem = true;
             n.Det[0].Prod.vDesc = Currency::fromDouble(1);
             n.Det[0].Prod.vFrete = Currency::fromDouble(2);
             n.Total.ICMSTot.vDesc = Currency::fromDouble(1);
             n.Total.ICMSTot.vFrete = Currency::fromDouble(2);
             // Kept in step with the two values above: 29 - 1 + 2 = 30.
             n.Total.ICMSTot.vNF = Currency::fromDouble(30);
         },
         false},
        {"contingencia",
         [](TNFe& n, ESCPOSCapturado& d, qvescpos::PosPrinter&) {
             n.Ide.tpEmis = teOffLine;
             // An empty record takes the place of the protocol data, so the off-line note is
             // printed as one not yet authorized.
             n.procNFe = TProcNFe{};
             d.ViaConsumidor = true;
         },
         false},
        {"homologacao", [](TNFe& n, ESCPOSCapturado&, qvescpos::PosPrinter&) { n.Ide.tpAmb = taHomologacao; }, false},
        {"qr-lateral-48",
         [](TNFe& n, ESCPOSCapturado& d, qvescpos::PosPrinter& p) {
             // The QR code goes beside the texts at 48 normal columns but not at 42, so the
             // fixture's 36 would not show this layout.
             p.setColunas(48);
             d.ImprimeQRCodeLateral = true;
             n.Dest.CNPJCPF = "12345678909";
             n.Dest.xNome = "MARIA DA SILVA";
         },
         false},
        {"resumido", [](TNFe&, ESCPOSCapturado&, qvescpos::PosPrinter&) {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        // The adjustments change nota in place; this copy brings it back for the next case.
        TNFe original;
        original.Assign(nota);
        // Has to run before Carregada: the printed note is built from the XML of nota, and a later
        // change to nota would not reach it.
        c.ajuste(nota, danfce, impressora);
        const TNFe& carregada = Carregada();
        const QStringList b = Imprimir([&](TQvNFeDANFeESCPOS& d) {
            if (c.resumido)
                d.ImprimirDANFEResumido(&carregada);
            else
                d.ImprimirDANFE(&carregada);
        });
        qvtest::ExpectGolden(std::string("tests/fiscal/printouts/golden/danfce-escpos-") + c.golden + ".txt", Texto(b));
        nota.Assign(original);
        // The flags and the width are put back by hand, as the cases share one fixture. A new case
        // that sets another property must reset it here too, or the golden files after it will
        // depend on the order of the cases.
        danfce.SetImprimeEmUmaLinha(false);
        danfce.ImprimeDescAcrescItem = false;
        danfce.ViaConsumidor = false;
        danfce.ImprimeQRCodeLateral = false;
        impressora.setColunas(36);
    }
}

TEST_F(DANFCeESCPOSTest, LinhasQueAsRegrasFixam)
{
    // Two-line form at 48 condensed columns: quantity 15, unit 6, " X ", unit
    // value 13, the total at the right edge. On a printer of 48 normal
    // columns (64 condensed) the item header spans the whole line.
    QStringList b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&Carregada()); });
    EXPECT_TRUE(b.contains(QStringLiteral("</ae><c>2               UN     X 3,50               7,00")))
        << b.join(QLatin1Char('\n')).toStdString();
    impressora.setColunas(48);
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&Carregada()); });
    const QString prefixo = QStringLiteral("</ae><c>");
    // The item header is recognized as the first entry with "#" right after the tags. The iterator
    // points into b, so it is good only until b is assigned again.
    const auto cabecalho =
        std::find_if(b.begin(), b.end(), [&](const QString& e) { return e.startsWith(prefixo + u'#'); });
    ASSERT_NE(cabecalho, b.end());
    // The tags are part of the entry but take no room on paper, so their 8 characters are left out
    // of the width.
    EXPECT_EQ(cabecalho->size() - prefixo.size(), 64);
    EXPECT_TRUE(cabecalho->endsWith(QStringLiteral("Valor total")));
    // The part up to the unit value takes 29 columns, so 29 + 31 + 4 = 64. On 48 condensed columns
    // the same line has 15 blanks before the total.
    EXPECT_TRUE(b.contains(prefixo + QStringLiteral("2               UN     X 3,50") + QString(31, u' ')
                           + QStringLiteral("7,00")));
    // Back to 48 condensed columns, which the widths expected further down count on. The list b
    // still holds the print made on the wide printer, and the two totals checks below read that
    // one.
    impressora.setColunas(36);

    // Totals without adjustments: expanded, no amount to pay; the note's
    // change, else the component's, else none.
    EXPECT_TRUE(Contem(b, QStringLiteral("<e>Valor total R$")));
    EXPECT_FALSE(Contem(b, QStringLiteral("Valor a Pagar R$")));
    struct Troco {
        double daNota, doComponente;
        const char* linha;
    };
    // The change comes from the note, then from the component, then from neither; a null text
    // means that no change line may appear.
    for (const Troco t : {Troco{5, 0, "Troco R$"}, Troco{0, 3, "Troco R$"}, Troco{0, 0, nullptr}}) {
        // The note's value reaches the print through the XML written by Carregada, while the
        // component's is read straight from the print-out object.
        nota.pag.vTroco = Currency::fromDouble(t.daNota);
        danfce.vTroco = Currency::fromDouble(t.doComponente);
        b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&Carregada()); });
        const auto troco = std::find_if(b.begin(), b.end(), [](const QString& e) { return e.contains("Troco R$"); });
        if (!t.linha) {
            EXPECT_EQ(troco, b.end());
            continue;
        }
        ASSERT_NE(troco, b.end());
        EXPECT_TRUE(troco->endsWith(QString::fromStdString(TextoValorBr(t.daNota > 0 ? t.daNota : t.doComponente))));
    }

    // Discount 1 and freight 2: the discount line has no net value, the
    // freight line closes with it.
    danfce.ImprimeDescAcrescItem = true;
    nota.Det[0].Prod.vDesc = Currency::fromDouble(1);
    nota.Det[0].Prod.vFrete = Currency::fromDouble(2);
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&Carregada()); });
    const QString desconto = QStringLiteral("Desconto ") + QString(10, u' ') + QStringLiteral("-1,00");
    // Label, 10 blanks and value take 9 + 10 + 5 = 24 columns; the other 24 stay blank, which
    // shows that no net value is printed here.
    EXPECT_TRUE(b.contains(prefixo + desconto.leftJustified(48))) << b.join(QLatin1Char('\n')).toStdString();
    const QString frete = QStringLiteral("Frete ") + QString(10, u' ') + QStringLiteral("+2,00");
    // The text is padded to 44 columns and the net value fills the last 4. That value is 7 - 1 + 2
    // = 8.
    EXPECT_TRUE(b.contains(prefixo + frete.leftJustified(44) + QStringLiteral("8,00")));

    // QR beside the texts only where page mode is: at 42 normal columns
    // below, at 48 in the two regions.
    danfce.ImprimeQRCodeLateral = true;
    for (const int colunas : {42, 48}) {
        SCOPED_TRACE(colunas);
        impressora.setColunas(colunas);
        b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&Carregada()); });
        const bool lateral = colunas == 48;
        EXPECT_EQ(Contem(b, QStringLiteral("<mp><mp_direcao>")), lateral);
        EXPECT_EQ(Contem(b, QStringLiteral("<mp_esquerda>270</mp_esquerda>")), lateral);
    }
}

// The summary is printed with the item switch turned off for a while. The switch has to be back on
// after a good print and after one that throws, or the next full print would lose its items.
TEST_F(DANFCeESCPOSTest, ResumidoRestauraImprimeItensMesmoAoFalhar)
{
    const QStringList b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFEResumido(&Carregada()); });
    EXPECT_FALSE(Contem(b, QStringLiteral("ARROZ")));
    EXPECT_TRUE(danfce.ImprimeItens);
    // The driver is closed before its port changes, so the next print has to open the new path.
    // That path lies in a folder that does not exist, and opening it fails.
    impressora.Desativar();
    impressora.Porta = QString::fromStdString(pasta.str() + "/nao/existe/danfce.txt");
    EXPECT_THROW(danfce.ImprimirDANFEResumido(&nota), std::runtime_error);
    EXPECT_TRUE(danfce.ImprimeItens);
    // Entries left over from the failed print would come out at the head of the next one.
    EXPECT_TRUE(impressora.Buffer.isEmpty());
}

TEST_F(DANFCeESCPOSTest, EventosInutilizacaoECupomVerde)
{
    // The reference stays good for the whole test: only the event list is cleared below, not the
    // notes.
    const TNFe& n = Carregada();
    auto evento = [&](const std::string& just, const std::string& correcao) {
        TInfEventoCollectionItem& e = nfe.EventoNFe().Evento.New();
        // An empty justification makes a correction letter, any other text a cancellation.
        e.InfEvento.tpEvento = just.empty() ? teCCe : teCancelamento;
        e.InfEvento.chNFe = qvtest::kChaveDANFCe;
        e.InfEvento.dhEvento = EncodeDate(2025, 3, 10) + EncodeTime(11, 0, 0);
        e.InfEvento.nSeqEvento = 1;
        e.InfEvento.versaoEvento = "1.00";
        e.InfEvento.detEvento.xJust = just;
        e.InfEvento.detEvento.xCorrecao = correcao;
        e.RetInfEvento.tpAmb = taHomologacao;
        e.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
        e.RetInfEvento.nProt = "135250000099999";
        e.RetInfEvento.dhRegEvento = EncodeDate(2025, 3, 10) + EncodeTime(11, 0, 2);
    };
    evento("Cancelamento por erro de digitacao", "");
    evento("", "Corrigido o endereco");
    QStringList b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirEVENTO(&n); });
    qvtest::ExpectGolden("tests/fiscal/printouts/golden/danfce-escpos-cancelamento.txt", Texto(b));
    EXPECT_FALSE(Contem(b, QStringLiteral("Corrigido"))); // only the first event
    // Only the first event is printed, so the cancellation has to go before the correction can be
    // seen.
    nfe.EventoNFe().Evento.Clear();
    evento("", "Corrigido o endereco");
    // The cancelled-note print also takes its text from the component's event list, which is why a
    // correction letter comes out of it.
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFECancelado(&n); });
    EXPECT_TRUE(b.contains(QStringLiteral("</fn></ce><n>CORREÇÃO</n>")));
    EXPECT_TRUE(b.contains(QStringLiteral("</fn></ae>Corrigido o endereco")));

    TRetInutNFe& r = nfe.InutNFe().RetInutNFe;
    r.tpAmb = taHomologacao;
    r.cUF = 35;
    r.ano = 25;
    r.Modelo = 65;
    r.Serie = 1;
    r.nNFIni = 10;
    r.nNFFin = 12;
    r.cStat = 102;
    r.xMotivo = "Inutilização de número homologado";
    r.nProt = "135250000077777";
    r.dhRecbto = EncodeDate(2025, 3, 11) + EncodeTime(8, 0, 0);
    r.xJust = "Falha no sistema de emissao";
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirINUTILIZACAO(&n); });
    qvtest::ExpectGolden("tests/fiscal/printouts/golden/danfce-escpos-inutilizacao.txt", Texto(b));
    EXPECT_TRUE(b.contains(QStringLiteral("NUM. INUTILIZADA: 10 a 12")));
    EXPECT_TRUE(Contem(b, QStringLiteral("MERCEARIA MODELO")));
    TQvNFe vazio;
    // This component has the voiding data but no note, and the call below passes none either.
    vazio.InutNFe().RetInutNFe = r;
    danfce.SetQvNFe(&vazio);
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirINUTILIZACAO(); });
    EXPECT_TRUE(b.contains(QStringLiteral("NUM. INUTILIZADA: 10 a 12")));
    EXPECT_FALSE(Contem(b, QStringLiteral("MERCEARIA"))); // no note: no issuer header
    // The local component is destroyed at the end of this test, before the fixture's print-out,
    // which must not keep pointing to it.
    danfce.SetQvNFe(&nfe);

    danfce.SetNumCopias(3);
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirCupomVerde("https://qr.exemplo/1", "Obrigado!", &n); });
    // The green receipt goes out once even with three copies set; the ordinary print below shows
    // that the setting itself is still in force.
    EXPECT_EQ(danfce.copias, 1);
    qvtest::ExpectGolden("tests/fiscal/printouts/golden/danfce-escpos-cupom-verde.txt", Texto(b));
    b = Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&n); });
    EXPECT_EQ(danfce.copias, 3);
}

TEST_F(DANFCeESCPOSTest, FalhasAntesDeImprimir)
{
    TQvNFe semNotas;
    struct Caso {
        const char* nome;
        // Breaks one link or leaves all in place; the call that follows must then fail with
        // exactly the message given.
        std::function<void(ESCPOSCapturado&)> preparo;
        std::function<void(ESCPOSCapturado&)> chamada;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no driver", [](ESCPOSCapturado& d) { d.SetPosPrinter(nullptr); },
         [this](ESCPOSCapturado& d) { d.ImprimirDANFE(&nota); }, "Componente PosPrinter não associado"},
        {"no component", [](ESCPOSCapturado& d) { d.SetQvNFe(nullptr); }, [](ESCPOSCapturado& d) { d.ImprimirDANFE(); },
         "Componente QvNFe não atribuído"},
        {"event without notes", [&semNotas](ESCPOSCapturado& d) { d.SetQvNFe(&semNotas); },
         [](ESCPOSCapturado& d) { d.ImprimirEVENTO(); }, "XML da NFe não informado, obrigatório para o modelo ESCPOS"},
        {"no event", [](ESCPOSCapturado&) {}, [this](ESCPOSCapturado& d) { d.ImprimirEVENTO(&nota); },
         "Arquivo de Evento não informado!"},
        {"voiding without component", [](ESCPOSCapturado& d) { d.SetQvNFe(nullptr); },
         [this](ESCPOSCapturado& d) { d.ImprimirINUTILIZACAO(&nota); }, "Objeto de inutilização não atribuído."},
        {"PDF", [](ESCPOSCapturado&) {}, [this](ESCPOSCapturado& d) { d.ImprimirDANFEPDF(&nota); },
         "ImprimirDANFEPDF não implementado em: TQvNFeDANFeESCPOS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both links are set again for each case, since the one before may have removed them. The
        // last case therefore also leaves no pointer to semNotas behind.
        danfce.SetPosPrinter(&impressora);
        danfce.SetQvNFe(&nfe);
        c.preparo(danfce);
        try {
            c.chamada(danfce);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        EXPECT_TRUE(impressora.Buffer.isEmpty());
    }
}

// Data of a note never works the printer: a product "</corte> X", a consumer
// "<qrcode>" and notes with tags print as text; the only cut is the
// composer's own.
TEST_F(DANFCeESCPOSTest, DadosDaNotaNuncaViramComandos)
{
    // Each text has the form of a driver tag and sits in a different field. Carregada takes them
    // through the XML, so the composer receives the angle brackets as plain characters again.
    nota.Det[0].Prod.xProd = "</corte> X";
    nota.Dest.CNPJCPF = "12345678909";
    nota.Dest.xNome = "<qrcode>ABC</qrcode>";
    nota.InfAdic.infCpl = "</abre_gaveta>obs";
    const TNFe& n = Carregada();
    for (const bool corta : {false, true}) {
        SCOPED_TRACE(corta);
        impressora.CortaPapel = corta;
        impressora.setModelo(qvescpos::Modelo::EscPosEpson);
        Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&n); });
        // Closing the driver completes the file before it is read. The counts below are the same
        // for a first and a second pass because each print after a closing starts the file over.
        impressora.Desativar();
        QFile f(impressora.Porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // 1D 56 is the ESC/POS cut command. With the cut off, even one would have come from the
        // note's data.
        EXPECT_EQ(bytes.count(QByteArray("\x1d\x56", 2)), corta ? 1 : 0);
        // One QR code is sent as five commands with this start, so a second code would raise the
        // count to 10.
        EXPECT_EQ(bytes.count(QByteArray("\x1d\x28\x6b", 3)), 5); // one QR code only
        EXPECT_FALSE(bytes.contains(QByteArray("\x1b\x70", 2))); // no drawer
        EXPECT_TRUE(bytes.contains("</corte> X"));
        EXPECT_TRUE(bytes.contains("<qrcode>ABC</qrcode>"));
    }
}

// The file written for the ESC/POS model holds the code page, the QR command
// whose payload is exactly the note's qrCode and the final cut; the plain
// text model writes no control byte but line ends.
TEST_F(DANFCeESCPOSTest, BytesDoArquivoDaImpressora)
{
    const TNFe& n = Carregada();
    impressora.CortaPapel = true;
    impressora.setModelo(qvescpos::Modelo::EscPosEpson);
    impressora.setPaginaCodigo(qvescpos::PaginaCodigo::Pc850);
    Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&n); });
    impressora.Desativar();
    QFile f(impressora.Porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // 1B 40 resets the printer and 1B 74 02 selects code page 850. The reset has to come first,
    // since it would undo the selection.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x40\x1b\x74\x02", 5))) << bytes.left(8).toHex().toStdString();
    const QByteArray qr = QByteArray::fromStdString(qvtest::kQRCodeDANFCe);
    // The length sent counts the three bytes 31 50 30 as well as the text. It goes low byte first:
    // a text of 300 bytes gives 303, sent as 2F 01.
    const int tam = qr.size() + 3;
    const QByteArray comando = QByteArray("\x1d\x28\x6b", 3) + char(tam & 0xff) + char(tam >> 8) + "\x31\x50\x30" + qr;
    EXPECT_TRUE(bytes.contains(comando));
    // The cut after the last line (the entry's own line end follows it).
    EXPECT_EQ(bytes.indexOf(QByteArray("\x1d\x56\x00", 3)), bytes.size() - 5) << bytes.right(6).toHex().toStdString();

    // The paper cut is still switched on here, so the check below also shows that the text model
    // writes no cut command.
    impressora.setModelo(qvescpos::Modelo::Texto);
    Imprimir([&](TQvNFeDANFeESCPOS& d) { d.ImprimirDANFE(&n); });
    impressora.Desativar();
    // The same QFile is opened again, which works only because it was closed after the first
    // reading.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.contains("Documento Auxiliar da Nota Fiscal"));
    // The cast matters where char is signed: accented letters have codes above 7F, would compare
    // as negative and be taken for control bytes.
    for (const char c : texto)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n') << int(c);
}
