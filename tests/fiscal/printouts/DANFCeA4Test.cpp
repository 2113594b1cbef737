// The A4 DANFCe: the stub and its cutting line, items over pages under the
// column band, the summary, tax and fiscal blocks in the page model; the
// composed texts.
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qvfiscal;

namespace {

// Lays out the A4 print-out of a consumer note and checks the resulting page model by item name,
// without writing a PDF. SetUp fills nota and links it to danfce through FpNFe. A test changes the
// note or the print-out options, calls Preparar to lay everything out again, then asks Impresso
// and Texto about one page. Both read the doc of the latest Preparar, so a change made after that
// call stays invisible until the next one. Tables of cases share one fixture object, so each pass
// has to set every value it depends on.
class DANFCeA4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::NotaDANFCe(nota);
        danfce.FpNFe = &nota;
    }
    // A new form is built for every call, so no layout state carries over from an earlier case.
    // The returned reference is to the member doc, which the next call overwrites.
    const qvreport::PageDocument& Preparar(bool resumido = false)
    {
        form = std::make_unique<TfrmQvDANFCeFortesFrA4>(danfce);
        doc = form->Executar(resumido, fiPDF);
        return doc;
    }
    bool Impresso(const QString& nome, int pagina = 0) const { return !doc.pages.at(pagina).find(nome).empty(); }
    // Gives the text of the first item with that name. An item that did not print also reads as
    // empty, so expecting an empty text does not tell the two apart; Impresso does.
    QString Texto(const QString& nome, int pagina = 0) const
    {
        const auto achados = doc.pages.at(pagina).find(nome);
        return achados.empty() ? QString() : achados.front()->text();
    }

    // danfce points at nota and form is built from danfce. Members are destroyed in reverse order,
    // so the form goes first and the note last.
    TNFe nota;
    TQvNFeDANFCeFortesA4 danfce;
    std::unique_ptr<TfrmQvDANFCeFortesFrA4> form;
    qvreport::PageDocument doc;
};

} // namespace

TEST_F(DANFCeA4Test, CanhotoSoComConsumidorNomeadoNaPrimeiraPaginaEItensEmDuasPaginas)
{
    Preparar();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(Impresso(QStringLiteral("rllRecebemosDe")));
    EXPECT_FALSE(Impresso(QStringLiteral("rliDivisao")));
    // A4 at 96 pixels per inch: 210 mm / 25.4 * 96 = 793.7 and 297 mm / 25.4 * 96 = 1122.5.
    EXPECT_NEAR(doc.pages[0].sizePx.width(), 793.7, 0.1);
    EXPECT_NEAR(doc.pages[0].sizePx.height(), 1122.5, 0.1);

    // The note is replaced in place, so danfce.FpNFe still points at it. With 60 items of R$ 11,00
    // the stub must show 60 * 11 = R$ 660,00.
    nota = TNFe();
    qvtest::NotaDANFCe(nota, 60);
    nota.Dest.CNPJCPF = "11144477735";
    nota.Dest.xNome = "MARIA DA SILVA";
    Preparar();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(Texto(QStringLiteral("rllRecebemosDe")),
              QStringLiteral("RECEBEMOS DE MERCEARIA MODELO LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL "
                             "INDICADO AO LADO"));
    EXPECT_EQ(Texto(QStringLiteral("rllResumo")),
              QStringLiteral("EMISSÃO: 10/03/2025  -  DEST. / REM.: MARIA DA SILVA  -  VALOR TOTAL: R$ 660,00"));
    EXPECT_EQ(Texto(QStringLiteral("rllNumNF0")), QStringLiteral("Nº 000001001"));
    EXPECT_TRUE(Impresso(QStringLiteral("rliDivisao")));
    EXPECT_FALSE(Impresso(QStringLiteral("rllRecebemosDe"), 1));
    EXPECT_FALSE(Impresso(QStringLiteral("rliDivisao"), 1));
    // Page 2: the column band again, the rest of the items, then every
    // closing block after the last item.
    EXPECT_TRUE(Impresso(QStringLiteral("RLLabel8"), 1));
    EXPECT_FALSE(Impresso(QStringLiteral("RLLabel1"), 1));
    const auto itens2 = doc.pages[1].find(QStringLiteral("RLMemo1"));
    ASSERT_FALSE(itens2.empty());
    EXPECT_EQ(itens2.back()->text(), QStringLiteral("PRODUTO 60"));
    // The two pages together hold each of the 60 items once: a page break that dropped or repeated
    // one would change the sum.
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("RLMemo1")).size() + itens2.size(), 60u);
    const qreal ultimoItem = itens2.back()->rect.bottom();
    // RLLabel19 occurs twice on the page, and its first occurrence is the one measured against the
    // last item. The std::string makes the comparison go by content, not by pointer.
    for (const char* n : {"RLBand5Valor", "RLLabel19", "RLLabel36", "RLMemo4", "imgQRCode", "lSistema"}) {
        const auto achados = doc.pages[1].find(QString::fromLatin1(n));
        ASSERT_EQ(achados.size(), n == std::string("RLLabel19") ? 2u : 1u) << n;
        EXPECT_GT(achados.front()->rect.top(), ultimoItem) << n;
    }
    EXPECT_EQ(Texto(QStringLiteral("RLMemo4"), 1),
              QStringLiteral("CNPJ/CPF/ID Estrangeiro -111.444.777-35 MARIA DA SILVA"));
}

TEST_F(DANFCeA4Test, LinhasDeTotais)
{
    // valorAcrescimo is empty where the RLBand13 row is left out, because Texto gives an empty
    // string for an item that did not print.
    struct Caso {
        const char* nome;
        double frete, seg, outro, desc;
        bool acrescimo, linhaFrete, linhaDesconto;
        QString valorAcrescimo;
    };
    // RLBand13 adds up insurance and other charges but not freight. Freight alone still brings the
    // row out, at R$ 0,00, next to its own RLBand17 row.
    const Caso casos[] = {
        {"sem ajustes", 0, 0, 0, 0, false, false, false, {}},
        {"só frete", 2, 0, 0, 0, true, true, false, QStringLiteral("R$ 0,00")},
        {"só seguro", 0, 1.5, 0, 0, true, false, false, QStringLiteral("R$ 1,50")},
        {"desconto e outras", 0, 0, 3, 1, true, false, true, QStringLiteral("R$ 3,00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All four amounts are written on every pass, so the freight of one case cannot leak into
        // the next.
        TICMSTot& t = nota.Total.ICMSTot;
        t.vFrete = Currency::fromDouble(c.frete);
        t.vSeg = Currency::fromDouble(c.seg);
        t.vOutro = Currency::fromDouble(c.outro);
        t.vDesc = Currency::fromDouble(c.desc);
        Preparar();
        EXPECT_EQ(Impresso(QStringLiteral("RLBand13Legenda")), c.acrescimo);
        EXPECT_EQ(Texto(QStringLiteral("RLBand13Valor")), c.valorAcrescimo);
        EXPECT_EQ(Impresso(QStringLiteral("RLBand17Legenda")), c.linhaFrete);
        EXPECT_EQ(Impresso(QStringLiteral("RLBand12Legenda")), c.linhaDesconto);
        // Stays at the 3 * 11,00 of the items whatever the adjustments are.
        EXPECT_EQ(Texto(QStringLiteral("RLBand14Valor")), QStringLiteral("R$ 33,00"));
        if (c.linhaFrete) {
            EXPECT_EQ(Texto(QStringLiteral("RLBand17Legenda")), QStringLiteral("Valor Frete :"));
            EXPECT_EQ(Texto(QStringLiteral("RLBand17Valor")), QStringLiteral("R$ 2,00"));
            // The freight row has no side lines.
            EXPECT_FALSE(Impresso(QStringLiteral("RLBand17Moldura")));
        }
    }
}

TEST_F(DANFCeA4Test, TributosPorModo)
{
    // linha17 is the text of RLLabel30 and quarta that of RlTributo4; empty means that nothing is
    // printed there.
    struct Caso {
        const char* nome;
        TTributos modo;
        double fed, est, mun, totTrib;
        QString titulo; // RLBand9; empty: the band is left out
        bool detalhe;
        QString linha17;
        QString quarta;
    };
    const QString lei = QStringLiteral("Informação dos Tributos Totais (Lei Federal 12.741/2012 ) ");
    // The total in RLLabel30 has two sources. With trbNenhum it is the note's own vTotTrib, 4,50,
    // although the three shares add up to 6,00; with trbSeparadamente it is the sum of the shares,
    // 1 + 0 + 3 = 4,00 without the state one. RlTributo4 names products when there is a state
    // share, services when there is a municipal one, and both when there are both.
    const Caso casos[] = {
        {"nenhum com vTotTrib", trbNenhum, 1, 2, 3, 4.5, {}, false, lei + QStringLiteral("R$ 4,50"), {}},
        {"nenhum sem nada", trbNenhum, 0, 0, 0, 0, {}, false, {}, {}},
        {"normal, os três",
         trbNormal,
         1,
         2,
         3,
         0,
         QStringLiteral("Tributos aproxidamente R$: 1,00 Federal,  2,00 Estadual e  3,00 municipal"),
         false,
         {},
         {}},
        {"normal, federal e estadual",
         trbNormal,
         1,
         2,
         0,
         0,
         QStringLiteral("Tributos aproxidamente R$: 1,00 Federal e  2,00 Estadual"),
         false,
         {},
         {}},
        {"separadamente, os três", trbSeparadamente, 1, 2, 3, 0, QStringLiteral("Você pagou aproximadamente : "), true,
         lei + QStringLiteral("R$ 6,00"), QStringLiteral("pelos produtos/serviços :")},
        {"separadamente, sem estadual", trbSeparadamente, 1, 0, 3, 0, QStringLiteral("Você pagou aproximadamente : "),
         true, lei + QStringLiteral("R$ 4,00"), QStringLiteral("pelos serviços :")},
        {"separadamente, sem municipal", trbSeparadamente, 1, 2, 0, 0, QStringLiteral("Você pagou aproximadamente : "),
         true, lei + QStringLiteral("R$ 3,00"), QStringLiteral("pelos produtos :")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        danfce.ImprimeTributos = c.modo;
        danfce.vTribFed = Currency::fromDouble(c.fed);
        danfce.vTribEst = Currency::fromDouble(c.est);
        danfce.vTribMun = Currency::fromDouble(c.mun);
        nota.Total.ICMSTot.vTotTrib = Currency::fromDouble(c.totTrib);
        Preparar();
        EXPECT_EQ(Impresso(QStringLiteral("RLLabel29")), c.modo != trbNenhum);
        EXPECT_EQ(Texto(QStringLiteral("RLLabel29")), c.titulo);
        EXPECT_EQ(Impresso(QStringLiteral("RlTributo1")), c.detalhe);
        EXPECT_EQ(Texto(QStringLiteral("RLLabel30")), c.linha17);
        EXPECT_EQ(Texto(QStringLiteral("RlTributo4")), c.quarta);
        if (c.detalhe) {
            // What is left of the R$ 33,00 after the taxes: 33 - 6 = 27 with all three shares. The
            // cast to int loses nothing because the shares in the table are whole numbers.
            EXPECT_EQ(Texto(QStringLiteral("RlTributoValor4")),
                      QStringLiteral("R$ %1,00").arg(33 - int(c.fed + c.est + c.mun)));
        }
    }
}

TEST_F(DANFCeA4Test, AreaFiscalConsumidorEResumo)
{
    struct Caso {
        TQvTipoEmissao tpEmis;
        TQvTipoAmbiente tpAmb;
        QString titulo;
    };
    // Contingency and test environment are independent, so the four combinations each have a title
    // of their own.
    const Caso casos[] = {
        {teNormal, taProducao, QStringLiteral("ÁREA DE MENSAGEM FISCAL")},
        {teOffLine, taProducao, QStringLiteral("EMITIDA EM CONTINGÊNCIA")},
        {teNormal, taHomologacao, QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {teOffLine, taHomologacao,
         QStringLiteral("EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL")},
    };
    for (const Caso& c : casos) {
        nota.Ide.tpEmis = c.tpEmis;
        nota.Ide.tpAmb = c.tpAmb;
        Preparar();
        EXPECT_EQ(Texto(QStringLiteral("RLLabel32")), c.titulo);
    }
    // This and the next check read the layout left by the last case of the loop.
    EXPECT_EQ(Texto(QStringLiteral("RLLabel33")),
              QStringLiteral("Número 000001001 Série 001 Emissão 10/03/2025 09:59:00"));
    EXPECT_EQ(Texto(QStringLiteral("RLMemo4")), QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
    nota.Dest.CNPJCPF = "11222333000181";
    nota.Dest.xNome = "EMPRESA CLIENTE";
    danfce.SetCancelada(true);
    Preparar();
    EXPECT_EQ(Texto(QStringLiteral("RLMemo4")),
              QStringLiteral("CNPJ/CPF/ID Estrangeiro -11.222.333/0001-81 EMPRESA CLIENTE"));
    EXPECT_EQ(Texto(QStringLiteral("RLLabel37")), QStringLiteral("NF-e CANCELADA"));
    EXPECT_EQ(Texto(QStringLiteral("RLLabel41")),
              QStringLiteral("Protocolo de Autorização: 135250000012345 10/03/2025 10:00:05"));

    // The summary prints what the full print does.
    const QStringList completo = Preparar().pages.front().texts();
    // completo holds its own copy of the texts, since this second Preparar overwrites doc. Only
    // the first pages are compared.
    EXPECT_EQ(Preparar(true).pages.front().texts(), completo);
}

TEST_F(DANFCeA4Test, EnderecoDoEmitente)
{
    // The address is composed without running Executar, so the form is built by hand here and doc
    // stays empty.
    form = std::make_unique<TfrmQvDANFCeFortesFrA4>(danfce);
    EXPECT_EQ(form->MontarEnderecoEmitenteA4(),
              "Rua Um, 100 - Centro - Sao Paulo - SP - 01001-000 - TEL: (11)3333-4444");
}
