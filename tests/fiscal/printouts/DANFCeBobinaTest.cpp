// The roll DANFCe: which bands print and what they hold in the page model,
// band heights, the item line rules and the paper; then PDFs read back with
// poppler and zbar.
#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "fiscal/services/QvNFe.h"
#include "platform/report/Progress.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <sstream>

using namespace qvfiscal;

namespace {

// Checks the roll print-out at three depths. The fixture tests lay out one note and look up named
// items, texts and band heights in the page model, with Preparar run again after each change to
// the note or the options. The DANFCePDF test writes real files and reads back their size, text,
// fonts and QR code. The DANFCeHora test sends a note through XML from one time zone to another
// and checks the hour that both the roll and the A4 layout print. Some tests touch process-wide
// settings, the global time zone and the progress factory, and put them back before they end.
class DANFCeBobinaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::NotaDANFCe(nota);
        // With the continuous form on, the page is as long as its content; with it off, the page
        // has a fixed height of 400 mm.
        danfce.SetFormularioContinuo(true);
        danfce.FpNFe = &nota;
    }

    // The parameters come in the opposite order to those of Executar, which takes cancelado first.
    // The reference returned points into doc, so a caller that compares two layouts must copy the
    // page before calling again.
    const qvreport::Page& Preparar(bool resumido = false, bool cancelado = false)
    {
        form = std::make_unique<TQvNFeDANFCeFortesFr>(danfce);
        doc = form->Executar(cancelado, resumido, fiPDF);
        return doc.pages.front();
    }
    // Every text of the page, one per item.
    QStringList Textos() const { return doc.pages.front().texts(); }
    // Looks at the first page only, which is where Preparar and the other helpers read too.
    bool Impresso(const QString& nome) const { return !doc.pages.front().find(nome).empty(); }
    QString Texto(const QString& nome) const
    {
        const auto achados = doc.pages.front().find(nome);
        return achados.empty() ? QString() : achados.front()->text();
    }
    // A text wrapped over several lines, read as one line.
    QString Corrido(const QString& nome) const { return Texto(nome).replace(QLatin1Char('\n'), QLatin1Char(' ')); }
    // Reads the band in the form, not in the page model, so Preparar must have run. A band that
    // prints once per item keeps the height it had for the last one.
    qreal Altura(const QString& banda) { return form->rlVenda.band(banda).height; }

    // danfce holds a plain pointer to nota and form is built from danfce, so this order makes them
    // be destroyed from the form back to the note.
    TNFe nota;
    TQvNFeDANFCeFortes danfce;
    std::unique_ptr<TQvNFeDANFCeFortesFr> form;
    qvreport::PageDocument doc;
};

} // namespace

TEST_F(DANFCeBobinaTest, ResumoSemItensComTotaisChaveConsumidorEQRCode)
{
    // ajuste changes the options before the layout, while resumido goes to Preparar as an
    // argument: two separate ways to leave the items out.
    struct Caso {
        const char* nome;
        std::function<void(TQvNFeDANFCeFortes&)> ajuste;
        bool resumido;
    };
    const Caso casos[] = {
        {"completo", [](TQvNFeDANFCeFortes&) {}, false},
        {"ImprimirDANFEResumido", [](TQvNFeDANFCeFortes&) {}, true},
        {"ImprimeItens desligado", [](TQvNFeDANFCeFortes& d) { d.ImprimeItens = false; }, false},
    };
    // Gives the first item a discount, so that lDesconto has something to print in the full case.
    nota.Det[0].Prod.vDesc = Currency::fromDouble(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Switched on again before each adjustment, because danfce is shared by the cases and the
        // last one turns it off.
        danfce.ImprimeItens = true;
        c.ajuste(danfce);
        Preparar(c.resumido);
        const bool itens = std::string(c.nome) == "completo";
        for (const char* n : {"lCabItem", "mLinhaItem", "mLinhaItem2", "lDesconto"})
            EXPECT_EQ(Impresso(QString::fromLatin1(n)), itens) << n;
        for (const char* n : {"lQtdItens", "lTotal", "lTitFormaPagto", "lPagamento", "lTroco", "lURLConsulta",
                              "lChaveDeAcesso", "lConsumidor", "imgQRCode", "lSistema", "lNumeroSerie"})
            EXPECT_TRUE(Impresso(QString::fromLatin1(n))) << n;
        // The count covers the items of the note, so it is 003 even where no item line prints.
        EXPECT_EQ(Texto(QStringLiteral("lQtdItensValor")), QStringLiteral("003"));
        // The 44 digits of the key are printed as eleven groups of four.
        EXPECT_EQ(Texto(QStringLiteral("lChaveDeAcesso")),
                  QStringLiteral("3525 0311 2223 3300 0181 6500 1000 0010 0112 7182 8183"));
    }
}

TEST_F(DANFCeBobinaTest, ContingenciaHomologacaoEVia)
{
    // linhasFaixa and mensagemFiscal list the lines expected in each text; an empty list stands
    // for a text that is blank or did not print.
    struct Caso {
        const char* nome;
        TQvTipoEmissao tpEmis;
        TQvTipoAmbiente tpAmb;
        bool protocolo;
        bool viaConsumidor;
        bool faixa; // the grey banner prints
        QStringList linhasFaixa;
        QString numero;
        bool contingenciaNoConsumidor;
        QStringList mensagemFiscal;
    };
    const QString numero = QStringLiteral("NFC-e nº 000001001 Série 001 10/03/2025 09:59:00");
    const QStringList contingencia{QStringLiteral("EMITIDA EM CONTINGÊNCIA"),
                                   QStringLiteral("Pendente de Autorização")};
    const QStringList homologacao{QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"),
                                  QStringLiteral("SEM VALOR FISCAL")};
    // Being offline is not enough for the contingency texts: the protocol must be missing as well.
    // The offline note authorized later keeps the grey band, but with no lines in it, and its
    // number line names no copy although ViaConsumidor is on. The test environment puts the same
    // two lines in the band and in the fiscal message, while contingency leaves the fiscal message
    // empty.
    const Caso casos[] = {
        {"normal", teNormal, taProducao, true, false, false, {}, numero, false, {}},
        {"offline sem protocolo, via do consumidor",
         teOffLine,
         taProducao,
         false,
         true,
         true,
         contingencia,
         numero + QStringLiteral(" Via Consumidor"),
         true,
         {}},
        {"offline sem protocolo, via da empresa",
         teOffLine,
         taProducao,
         false,
         false,
         true,
         contingencia,
         numero + QStringLiteral(" Via Empresa"),
         true,
         {}},
        {"offline autorizada depois", teOffLine, taProducao, true, true, true, {}, numero, false, {}},
        {"homologação", teNormal, taHomologacao, true, false, true, homologacao, numero, false, homologacao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nota.Ide.tpEmis = c.tpEmis;
        nota.Ide.tpAmb = c.tpAmb;
        // Written in both directions on every pass, because the cases with and without a protocol
        // alternate on the same note.
        nota.procNFe.nProt = c.protocolo ? "135250000012345" : "";
        danfce.ViaConsumidor = c.viaConsumidor;
        Preparar();
        // A default QColor is not valid, so an invalid background means that the band is not
        // painted.
        EXPECT_EQ(form->rlVenda.band(QStringLiteral("rlbMsgContingencia")).background.isValid(), c.faixa);
        // Splitting an empty text would give one empty string; SkipEmptyParts turns it into an
        // empty list, which can be compared with the cases that expect no lines.
        EXPECT_EQ(Texto(QStringLiteral("mMsgContingencia")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  c.linhasFaixa);
        // Compared through Corrido because the copy name makes the line long enough to wrap on the
        // roll.
        EXPECT_EQ(Corrido(QStringLiteral("lNumeroSerie")), c.numero);
        EXPECT_EQ(Impresso(QStringLiteral("lContingencia")), c.contingenciaNoConsumidor);
        EXPECT_EQ(Impresso(QStringLiteral("lProtocolo")), c.protocolo);
        EXPECT_EQ(Texto(QStringLiteral("lMensagemFiscal")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  c.mensagemFiscal);
    }
}

TEST_F(DANFCeBobinaTest, ChaveNaoEnviadaEmVermelhoEEnderecoDeConsultaReduzido)
{
    // A cStat of zero marks the note as not sent, and the key then gives way to a warning in red.
    nota.procNFe.cStat = 0;
    nota.infNFeSupl.urlChave = "https://www.fazenda.exemplo.gov.br/nfce/consulta/endereco/muito/longo/para/a/bobina";
    Preparar();
    const auto chave = doc.pages.front().find(QStringLiteral("lChaveDeAcesso"));
    ASSERT_EQ(chave.size(), 1u);
    EXPECT_EQ(chave.front()->text(), QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"));
    EXPECT_EQ(chave.front()->color, QColor(Qt::red));
    const qvreport::PageItem& url = *doc.pages.front().find(QStringLiteral("lURLConsulta")).front();
    // The long address is kept on one line by shrinking its font below 13 pixels, but not under 7.
    EXPECT_LT(url.font.pixelSize(), 13);
    EXPECT_GE(url.font.pixelSize(), 7);
    EXPECT_EQ(url.lines.size(), 1);
}

TEST_F(DANFCeBobinaTest, IdentificacaoDoConsumidor)
{
    struct Caso {
        const char* cpf;
        const char* estrangeiro;
        QString identificacao;
        bool linhaNome;
    };
    // The order of precedence shows in the first case: a foreign id wins over a CPF that is also
    // filled in. Otherwise the length decides, 11 digits for a CPF and 14 for a CNPJ. With
    // neither, the name line is dropped even though xNome is set for all cases.
    const Caso casos[] = {
        {"11144477735", "X12345", QStringLiteral("CONSUMIDOR Id. Estrangeiro: X12345"), true},
        {"11144477735", "", QStringLiteral("CONSUMIDOR CPF: 111.444.777-35"), true},
        {"11222333000181", "", QStringLiteral("CONSUMIDOR CNPJ: 11.222.333/0001-81"), true},
        {"", "", QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"), false},
    };
    nota.Dest.xNome = "MARIA DA SILVA";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.identificacao.toStdString());
        nota.Dest.CNPJCPF = c.cpf;
        nota.Dest.idEstrangeiro = c.estrangeiro;
        Preparar();
        EXPECT_EQ(Texto(QStringLiteral("lConsumidor")), c.identificacao);
        EXPECT_EQ(Impresso(QStringLiteral("lNomeConsumidor")), c.linhaNome);
    }
}

TEST_F(DANFCeBobinaTest, DescontoEFreteDoItemValorLiquidoUmaVezSobAUltimaLinha)
{
    // One item, so that the bands keep its heights after the layout.
    nota = TNFe();
    qvtest::NotaDANFCe(nota, 1);
    // Taken after the note has been replaced, since a reference into the earlier Det would no
    // longer be valid.
    TProd& p = nota.Det[0].Prod;
    p.vDesc = Currency::fromDouble(1);
    p.vFrete = Currency::fromDouble(2.5);
    Preparar();
    EXPECT_EQ(Texto(QStringLiteral("lDescontoValor")), QStringLiteral("-1,00"));
    // The net value belongs under the last adjustment of the item. Freight follows the discount
    // here, so the discount band stays one line high (12) and the freight band takes two (24).
    EXPECT_FALSE(Impresso(QStringLiteral("lLiquidoDesc")));
    EXPECT_EQ(Altura(QStringLiteral("rlbDescItem")), 12);
    EXPECT_EQ(Texto(QStringLiteral("lFreteValor")), QStringLiteral("+2,50"));
    // 11,00 - 1,00 + 2,50 = 12,50, so the net value under the freight includes the discount too.
    EXPECT_EQ(Texto(QStringLiteral("lLiquidoFreteValor")), QStringLiteral("12,50"));
    EXPECT_EQ(Altura(QStringLiteral("rlbFreteItem")), 24);

    // Without freight the discount band carries the net value.
    p.vFrete = Currency();
    Preparar();
    // The discount is now the last adjustment, so its band grows to two lines and shows 11,00 -
    // 1,00 = 10,00.
    EXPECT_EQ(Altura(QStringLiteral("rlbDescItem")), 24);
    EXPECT_EQ(Texto(QStringLiteral("lLiquidoDescValor")), QStringLiteral("10,00"));
    EXPECT_FALSE(Impresso(QStringLiteral("lFrete")));
}

TEST_F(DANFCeBobinaTest, QRCodeAoLadoCresceComOEnderecoDoConsumidor)
{
    danfce.ImprimeQRCodeLateral = true;
    Preparar();
    // The two QR code images exclude each other: the one at the side replaces the one in its own
    // band.
    EXPECT_FALSE(Impresso(QStringLiteral("imgQRCode")));
    EXPECT_TRUE(Impresso(QStringLiteral("imgQRCodeLateral")));
    // 120 is the height with a short consumer text beside the code; a longer text can only push it
    // up.
    EXPECT_EQ(Altura(QStringLiteral("rlbQRLateral")), 120);

    nota.Dest.CNPJCPF = "11144477735";
    nota.Dest.xNome = "MARIA DA SILVA";
    nota.Dest.EnderDest.xLgr = "Avenida Professor Doutor Fulano de Tal Sobrenome Comprido da Silva";
    nota.Dest.EnderDest.nro = "1234";
    nota.Dest.EnderDest.xCpl = "Bloco B Apartamento 1203 Torre Norte";
    nota.Dest.EnderDest.xBairro = "Jardim das Flores do Campo Verde";
    nota.Dest.EnderDest.xMun = "Sao Jose dos Campos";
    // The test environment adds its fiscal message to a consumer text that is already long, and
    // the message must still print in full view of the taller band.
    nota.Ide.tpAmb = taHomologacao;
    Preparar();
    EXPECT_GT(Altura(QStringLiteral("rlbQRLateral")), 120);
    EXPECT_TRUE(Texto(QStringLiteral("lMensagemFiscal")).contains(QStringLiteral("SEM VALOR FISCAL")));
}

TEST_F(DANFCeBobinaTest, LinhaDoItemPreencheOMemoAte40PxDaBorda)
{
    // Measured with the font of the item line, the one that the fitting has to reckon with.
    const QFont fonte = qvreport::reportFont(danfce.FonteLinhaItem);
    for (const char* descricao : {"SAL", "DESCRICAO MUITO LONGA DE UM PRODUTO QUE NAO CABE NA LINHA DA BOBINA"}) {
        SCOPED_TRACE(descricao);
        nota.Det[0].Prod.xProd = descricao;
        form = std::make_unique<TQvNFeDANFCeFortesFr>(danfce);
        const qreal largura = 280;
        // The description takes the room the rest of the line leaves, up to 40 px short of the
        // width. For 280 the target is 240 px: a short name like SAL is filled out to it and a
        // long one is cut, so both lines end within one character of it.
        const std::string linha = form->AjustarDescricaoItem("001 1000 [DesProd] 2 UN X 5,50 11,00", largura);
        const qreal w = qvreport::textWidth(fonte, QString::fromStdString(linha));
        EXPECT_GE(w, largura - 40);
        // One character less would not reach it.
        EXPECT_LT(w - qvreport::textWidth(fonte, QStringLiteral(" ")), largura - 40);
        // A width of 40 leaves 40 - 40 = 0 px for the line, so the result is empty and not a
        // negative length.
        EXPECT_EQ(form->AjustarDescricaoItem("[DesProd]", 40), "");
    }
    nota.Det[0].Prod.xProd = "ARROZ TIPO 1 5KG";
    danfce.SetImprimeEmUmaLinha(true);
    Preparar();
    EXPECT_FALSE(Impresso(QStringLiteral("mLinhaItem2")));
    // Only the start of the description is expected, as its end may be cut to make room; the
    // quantity and the values must survive whole at the end of the line.
    EXPECT_TRUE(Texto(QStringLiteral("mLinhaItem")).startsWith(QStringLiteral("001 1000 ARROZ TIPO 1")))
        << Texto(QStringLiteral("mLinhaItem")).toStdString();
    EXPECT_TRUE(Texto(QStringLiteral("mLinhaItem")).endsWith(QStringLiteral("2 UN X 5,50 11,00")));
}

TEST_F(DANFCeBobinaTest, PapelRodapeECancelamento)
{
    struct Caso {
        int largura;
        qreal mm;
    };
    // The roll width is given in pixels at 96 per inch and the paper in whole millimetres: 302 /
    // 96 * 25.4 = 79.9 becomes 80, and 280 / 96 * 25.4 = 74.1 becomes 74.
    for (const Caso c : {Caso{302, 80}, Caso{280, 74}}) {
        danfce.LarguraBobina = c.largura;
        EXPECT_EQ(danfce.LarguraPapelMm(), c.mm);
        const qvreport::Page& p = Preparar();
        EXPECT_NEAR(p.sizePx.width(), qvreport::mmToPx(c.mm), 0.01);
    }
    danfce.SetFormularioContinuo(false);
    EXPECT_NEAR(Preparar().sizePx.height(), qvreport::mmToPx(400), 0.01);

    danfce.Sistema = "";
    Preparar();
    EXPECT_EQ(Texto(QStringLiteral("lSistema")), QStringLiteral("Projeto Quorvel  "));
    danfce.Sistema = "Quorvel PDV";
    // The separate mode prints the total and the three shares: 1,00 + 2,00 + 0,50 = 3,50.
    danfce.ImprimeTributos = trbSeparadamente;
    danfce.vTribFed = Currency::fromDouble(1);
    danfce.vTribEst = Currency::fromDouble(2);
    danfce.vTribMun = Currency::fromDouble(0.5);
    // The bar is a line break in the additional information, and it comes out as a newline in
    // mObsContrib.
    nota.InfAdic.infCpl = "Volte sempre|Obrigado";
    Preparar();
    EXPECT_EQ(Texto(QStringLiteral("lSistema")), QStringLiteral("Quorvel PDV        "));
    EXPECT_EQ(Corrido(QStringLiteral("lTributos")),
              QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,50 Federal R$ 1,00 Estadual "
                             "R$ 2,00 Municipal R$ 0,50"));
    EXPECT_EQ(Texto(QStringLiteral("mObsContrib")), QStringLiteral("Volte sempre\nObrigado"));

    danfce.SetCancelada(true);
    // Here the first argument is resumido and the second is cancelado, which selects the
    // cancellation print.
    Preparar(true, true);
    // All texts are joined and their newlines turned into spaces, so an expected phrase is found
    // even where the roll wraps it. It has to lie within one item or in items that follow each
    // other.
    const QString t = Textos().join(QLatin1Char('\n')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const char* esperado : {"DOCUMENTO CANCELADO", "NFC-e CANCELADA", "Número 000001001 - Série 001",
                                 "Emissão 10/03/2025 09:59:00 - Via Estabelecimento", "CHAVE DE ACESSO",
                                 "Protocolo de Autorização: 135250000012345 10/03/2025 10:00:05"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(Impresso(QStringLiteral("imgQRCode")));
    // The cancellation keeps the QR code but lists no items.
    EXPECT_FALSE(Impresso(QStringLiteral("mLinhaItem")));
}

TEST(DANFCePDF, LarguraDoRoloTextosFontesEQRCodeNosDoisLayouts)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder pasta;
    TNFe nota;
    qvtest::NotaDANFCe(nota);
    struct Caso {
        int largura;
        qreal pontos;
    };
    // The same 80 and 74 mm in points: 80 / 25.4 * 72 = 226.8 and 74 / 25.4 * 72 = 209.8.
    for (const Caso c : {Caso{302, 226.8}, Caso{280, 209.8}}) {
        SCOPED_TRACE(c.largura);
        TQvNFeDANFCeFortes danfce;
        danfce.LarguraBobina = c.largura;
        danfce.SetFormularioContinuo(true);
        danfce.SetPathPDF(pasta.str());
        danfce.Sistema = "";
        danfce.ImprimirDANFEPDF(&nota);
        const QString pdf = QString::fromStdString(danfce.ArquivoPDF());
        // With no document name set, the file takes the access key of the note plus a suffix.
        EXPECT_EQ(pdf.toStdString(), pasta.str() + "/" + qvtest::kChaveDANFCe + "-nfe.pdf");
        const QSizeF tamanho = qvtest::pdfPageSizePt(pdf);
        EXPECT_NEAR(tamanho.width(), c.pontos, 0.2);
        // As long as its content: the page model's height in points.
        TQvNFeDANFCeFortesFr form(danfce);
        // The form lays out the note that danfce points at, so the link must be in place before
        // Executar runs on the next line.
        danfce.FpNFe = &nota;
        // A pixel is 1/96 inch and a point 1/72, hence the factor 72 / 96 = 0.75.
        EXPECT_NEAR(tamanho.height(), form.Executar(false, false, fiPDF).pages.front().sizePx.height() * 0.75, 1);
        // simplified() folds line breaks and runs of blanks into single spaces, so the phrases
        // match however the columns are spaced.
        const QString texto = qvtest::pdfText(pdf).simplified();
        for (const char* t : {"DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", "ARROZ TIPO 1 5KG",
                              "QTD. TOTAL DE ITENS 003", "Troco R$ 5,00", "Consulte pela Chave de Acesso em",
                              "3525 0311 2223 3300 0181 6500 1000 0010 0112 7182 8183", "CONSUMIDOR NÃO IDENTIFICADO",
                              "Protocolo de Autorização: 135250000012345", "Projeto Quorvel"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
        EXPECT_TRUE(qvtest::pdfFonts(pdf).contains(QStringLiteral("LiberationMono")))
            << qvtest::pdfFonts(pdf).join(QLatin1Char(' ')).toStdString();
        // Comparing the whole list also proves that the page carries exactly one code.
        EXPECT_EQ(qvtest::pdfBarcodes(pdf),
                  QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(qvtest::kQRCodeDANFCe)});
    }
    // The QR code beside the consumer lines, and the A4 layout: the stored
    // code, never one computed again.
    TQvNFeDANFCeFortes lateral;
    lateral.ImprimeQRCodeLateral = true;
    lateral.SetFormularioContinuo(true);
    lateral.SetPathPDF(pasta.str());
    // A name of its own keeps this file apart from the ones above, which are named after the same
    // key in the same folder.
    lateral.SetNomeDocumento("lateral.pdf");
    lateral.ImprimirDANFEPDF(&nota);
    EXPECT_EQ(qvtest::pdfBarcodes(QString::fromStdString(lateral.ArquivoPDF())),
              QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(qvtest::kQRCodeDANFCe)});
    // Declared before a4, so the component outlives the print-out linked to it.
    TQvNFe componente;
    TQvNFeDANFCeFortesA4 a4;
    a4.SetQvNFe(&componente);
    a4.SetPathPDF(pasta.str());
    a4.ImprimirDANFEPDF(&nota);
    EXPECT_EQ(a4.ArquivoPDF(), pasta.str() + "/" + qvtest::kChaveDANFCe + "-nfe.pdf");
    EXPECT_EQ(qvtest::pdfBarcodes(QString::fromStdString(a4.ArquivoPDF())),
              QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(qvtest::kQRCodeDANFCe)});
    EXPECT_NEAR(qvtest::pdfPageSizePt(QString::fromStdString(a4.ArquivoPDF())).width(), 595.3, 0.5);
}

// A note written at -03:00 and read on a machine whose zone is UTC keeps its
// instant in the model (13:20:30 there) yet both layouts print the time the
// note names; a time that no longer names the note's instant, or a note
// outside the collection, prints as the model holds it.
TEST(DANFCeHora, EmissaoComoANotaANomeiaEmQualquerFusoDaMaquina)
{
    TNFe escrita;
    qvtest::NotaDANFCe(escrita);
    // The model holds a bare date and time with no zone; the offset appears only when the XML is
    // written.
    escrita.Ide.dEmi = EncodeDate(2025, 3, 10) + EncodeTime(10, 20, 30);
    TQvNFe emissor;
    // The zone is set by hand on this component, so the XML has -03:00 whatever the zone of the
    // machine running the test.
    emissor.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    emissor.Configuracoes().WebServices().TimeZoneConf.SetTimeZone("-03:00");
    emissor.NotasFiscais().Add().NFe().Assign(escrita);
    const std::string xml = emissor.NotasFiscais().Items(0).GerarXML();
    ASSERT_NE(xml.find("2025-03-10T10:20:30-03:00"), std::string::npos);

    // The global zone is shared by the whole process. Restaura puts it back from its destructor,
    // which also runs when a failing ASSERT leaves the test early; antes is declared first because
    // the destructor still reads it.
    TQvTimeZoneConf antes;
    antes.Assign(TimeZoneConfGlobal());
    struct Restaura {
        TQvTimeZoneConf& antes;
        ~Restaura() { TimeZoneConfGlobal().Assign(antes); }
    } restaura{antes};
    // Plays the part of a machine in UTC.
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    TimeZoneConfGlobal().SetTimeZone("+00:00");
    TQvNFe leitor;
    ASSERT_TRUE(leitor.NotasFiscais().LoadFromString(xml));
    TNFe& nota = leitor.NotasFiscais().Items(0).NFe();
    // 10:20:30 at -03:00 is 13:20:30 in UTC. This confirms that the model was converted, without
    // which the checks on the printed hour would prove nothing.
    ASSERT_EQ(FormatIsoDateTime(nota.Ide.dEmi), "2025-03-10T13:20:30");

    // The component links one print-out at a time.
    TQvNFeDANFCeFortes bobina;
    bobina.SetFormularioContinuo(true);
    bobina.SetQvNFe(&leitor);
    bobina.FpNFe = &nota;
    // The texts are copied out before a4 is linked to the same component, which would replace the
    // link to the roll.
    QStringList textos = TQvNFeDANFCeFortesFr(bobina).Executar(false, false, fiPDF).pages.front().texts();
    TQvNFeDANFCeFortesA4 a4;
    a4.SetQvNFe(&leitor);
    a4.FpNFe = &nota;
    for (const qvreport::Page& p : TfrmQvDANFCeFortesFrA4(a4).Executar(false, fiPDF).pages)
        textos += p.texts();
    const QString todos = textos.join(QLatin1Char('\n'));
    EXPECT_GE(todos.count(QStringLiteral("10/03/2025 10:20:30")), 2) << todos.toStdString();
    EXPECT_FALSE(todos.contains(QStringLiteral("13:20:30")));

    // hora is the time to print as the model has it, and esperada what HoraComoNaNota makes of it.
    struct Caso {
        const char* nome;
        TQvNFe* componente;
        const TNFe* nfe;
        TDateTime hora;
        const char* esperada;
    };
    TNFe copia;
    copia.Assign(nota);
    // Times are counted in days, so 1.0 / 24 is one hour: 13:20:30 becomes 14:20:30.
    const TDateTime outra = nota.Ide.dEmi + 1.0 / 24;
    // The hour written in the note, 10:20:30, comes back only when everything fits: a component, a
    // note in its collection, the element present, and a time that is still the same instant. Each
    // later case breaks one of these and gets its own hora back unchanged. copia has equal
    // content, so belonging goes by the object and not by its values.
    const Caso casos[] = {
        {"read note", &leitor, &nota, nota.Ide.dEmi, "2025-03-10T10:20:30"},
        {"time changed after reading", &leitor, &nota, outra, "2025-03-10T14:20:30"},
        {"note outside the collection", &leitor, &copia, copia.Ide.dEmi, "2025-03-10T13:20:30"},
        {"no component", nullptr, &nota, nota.Ide.dEmi, "2025-03-10T13:20:30"},
        {"element absent", &leitor, &nota, nota.Ide.dEmi, "2025-03-10T13:20:30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The absent element is tried by asking for dhCont, while the time passed is still the one
        // of dhEmi.
        const char* tag = std::string(c.nome) == "element absent" ? "dhCont" : "dhEmi";
        EXPECT_EQ(FormatIsoDateTime(HoraComoNaNota(c.componente, *c.nfe, c.hora, tag)), c.esperada);
    }
}

// AlterarEscalaPadrao scales the form by NovaEscala over 96 pixels per inch,
// bands filled as they print included; the paper keeps its width. MostraStatus
// opens the progress window, which follows every page of the PDF.
TEST_F(DANFCeBobinaTest, EscalaDoFormularioEJanelaDeProgresso)
{
    // A copy, not a reference, because the next Preparar overwrites the page it came from.
    const qvreport::Page normal = Preparar();
    danfce.AlterarEscalaPadrao = true;
    danfce.NovaEscala = 120;
    const qvreport::Page maior = Preparar();
    EXPECT_EQ(maior.sizePx.width(), normal.sizePx.width());
    // 120 / 96 = 1.25. The height gets 5% of slack because the paper keeps its width, so texts may
    // wrap differently at the larger scale.
    EXPECT_NEAR(maior.sizePx.height(), normal.sizePx.height() * 1.25, normal.sizePx.height() * 0.05);
    const auto qr = [](const qvreport::Page& p) { return p.find(QStringLiteral("imgQRCode")).front()->rect; };
    EXPECT_NEAR(qr(maior).width(), qr(normal).width() * 1.25, 0.5);
    danfce.AlterarEscalaPadrao = false;
    // Back to the very same size, so the scaling does not build up in danfce from one layout to
    // the next.
    EXPECT_EQ(Preparar().sizePx, normal.sizePx);

    // Writes what happens to the window into the log, in order. The destructor leaves the last
    // entry, which shows when the window is released.
    struct Janela : qvreport::ProgressWindow {
        QStringList* log;
        explicit Janela(QStringList* l) : log(l) {}
        ~Janela() override { log->push_back(QStringLiteral("fechada")); }
        void page(int n, int total) override { log->push_back(QStringLiteral("%1/%2").arg(n).arg(total)); }
    };
    QStringList log;
    // The factory receives the window title and holds a reference to the local log, so it must not
    // stay installed after this test.
    qvreport::installProgress([&log](const QString& titulo) {
        log.push_back(titulo);
        return std::make_unique<Janela>(&log);
    });
    for (const bool status : {true, false}) {
        SCOPED_TRACE(status);
        log.clear();
        danfce.MostraStatus = status;
        std::ostringstream pdf;
        // Writes to a stream, so no file is left behind. The log is read after the call returns,
        // so the window must already be closed by then.
        danfce.ImprimirDANFEPDF(pdf, &nota);
        // The title is the access key with the suffix -nfe.xml, followed by page 1 of 1 and the
        // closing. With MostraStatus off the factory is not called at all and the log stays empty.
        const QStringList esperado = status ? QStringList{QString::fromStdString(qvtest::kChaveDANFCe + "-nfe.xml"),
                                                          QStringLiteral("1/1"), QStringLiteral("fechada")}
                                            : QStringList{};
        EXPECT_EQ(log, esperado);
    }
    // Removes the factory before log goes out of scope, or a later print-out in the same process
    // would write to a dead object.
    qvreport::installProgress(nullptr);
}
