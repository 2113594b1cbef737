// The event, voiding and label print-outs: areas, texts and geometry in the
// page model over tables of fixture documents, then their PDFs read back
// with poppler and zbar.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDAInutRL.h"
#include "fiscal/printouts/QvNFeDANFeEventoRL.h"
#include "fiscal/printouts/QvNFeDANFeRLEtiqueta.h"
#include "fiscal/services/EventoClass.h"
#include "fiscal/services/InutNFe.h"
#include "tests/fiscal/printouts/NotaDANFe.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <optional>

using namespace qvfiscal;
using qvtest::Achar;
using qvtest::kChaveDANFe;
using qvtest::TextoDe;

namespace {

using qvtest::EventoDeTeste;

// The helpers build each form directly and return its page model, without the form registry or a
// PDF. Every call makes a new form, so state passes between calls only through the component and
// the note, which tests change as they go. GoogleTest creates a new fixture for each test, so
// those changes end with it.
class ImpressosDeNotaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::NotaDeTeste(nota);
        // With zero margins the item positions equal those of the layout, so the tests can compare
        // them with fixed pixel values.
        danfe.MargemSuperior = danfe.MargemInferior = danfe.MargemEsquerda = danfe.MargemDireita = 0;
    }

    // The event is bound and the note set before Preparar, which builds the pages from both. A
    // null note is a valid input and stands for an event whose note is not loaded.
    qvreport::PageDocument Evento(const TInfEventoCollectionItem& ev, const TNFe* n)
    {
        TfrlDANFeEventoRLRetrato form;
        form.fpDANFe = &danfe;
        form.Vincular(ev);
        form.fpNFe = n;
        return form.Preparar();
    }
    // Only the answer to the voiding request feeds this form. No note is given, as the voided
    // numbers never belonged to one.
    qvreport::PageDocument Inutilizacao(const TinutNFe& inut)
    {
        TfrmNFeDAInutRLRetrato form;
        form.fpDANFe = &danfe;
        form.Vincular(inut);
        return form.Preparar();
    }
    // The label has nothing to bind: it reads the fixture's note and component as they are at the
    // time of the call, so a test changes those first and then calls this.
    qvreport::PageDocument Etiqueta()
    {
        TfrlDANFeRLEtiqueta form;
        form.fpDANFe = &danfe;
        form.fpNFe = &nota;
        return form.Preparar();
    }
    // A 200 × 100 picture saved in the test folder.
    std::string Imagem(const char* nome)
    {
        QImage imagem(200, 100, QImage::Format_RGB32);
        imagem.fill(Qt::darkBlue);
        const std::string arquivo = (pasta / nome).string();
        // QImage picks the file format from the suffix of the name, so callers must pass one it
        // knows, such as .png.
        imagem.save(QString::fromStdString(arquivo));
        return arquivo;
    }

    qvtest::TestProgramFolder pasta;
    TNFe nota;
    TQvNFeDANFeRL danfe;
};

} // namespace

TEST_F(ImpressosDeNotaTest, AreasDoEventoPorTipo)
{
    // The watermark is set once for all cases, because its position is what shows how the areas
    // above and around it were laid out for each event type.
    danfe.MarcadAgua = Imagem("marca.png");
    struct Caso {
        TQvTipoEvento tipo;
        bool comNota;
        QString titulo;
        // These four say which areas must be on the page. The conditions flag covers two items at
        // once, the frame RLDraw50 and the text rlmCondUso, which must appear or vanish together.
        bool justificativa, condicoes, legendaCorrecao, correcao;
        // Top of the watermark's box in pixels. It varies with the event type, with 195, 300 and
        // 342 as the expected values.
        int topoMarca;
    };
    const Caso casos[] = {
        {teCancelamento, false, QStringLiteral("CANCELAMENTO DE NF-E"), true, false, false, false, 195},
        {teManifDestCiencia, true, QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"), true, false, false, false, 195},
        {teCCe, true, QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), false, true, true, true, 342},
        {teEPECNFe, false, QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"), false, true, false, false,
         342},
        // ECONF keeps the conditions band as blank space.
        {teConcFinanceira, true, QStringLiteral("ECONF"), true, false, false, false, 300},
        // A type the print-out does not know keeps the laid-out title and
        // every area.
        {teRegistroPassagem, true, QStringLiteral("NOME DO EVENTO"), true, true, true, true, 300},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        const TInfEventoCollectionItem ev = EventoDeTeste(c.tipo);
        // Passing null for the note must remove the issuer and recipient blocks checked below,
        // whatever the event type.
        const auto doc = Evento(ev, c.comNota ? &nota : nullptr);
        ASSERT_EQ(doc.pages.size(), 1u);
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllTitulo")), c.titulo);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllNomeEvento")), c.titulo);
        // An area that is switched off leaves no item on the page, so its absence shows as a null
        // result and not as an empty text.
        EXPECT_EQ(Achar(p, QStringLiteral("rlmJustificativa")) != nullptr, c.justificativa);
        EXPECT_EQ(Achar(p, QStringLiteral("RLDraw50")) != nullptr, c.condicoes);
        EXPECT_EQ(Achar(p, QStringLiteral("rlmCondUso")) != nullptr, c.condicoes);
        EXPECT_EQ(Achar(p, QStringLiteral("RLLabel6")) != nullptr, c.legendaCorrecao);
        EXPECT_EQ(Achar(p, QStringLiteral("rliCorrecao")) != nullptr, c.correcao);
        EXPECT_EQ(Achar(p, QStringLiteral("rlbEmitenteNome")) != nullptr, c.comNota);
        EXPECT_EQ(Achar(p, QStringLiteral("rlbDestinatarioNome")) != nullptr, c.comNota);
        // The note block always comes from the key.
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllModelo")), QStringLiteral("55"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllSerie")), QStringLiteral("001"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllNumNF")), QStringLiteral("000.001.001"));
        // The key holds only the year and month of issue, 2503, so the print-out can give 03/25
        // but no day. These checks also run for the cases without a note, where the key is the
        // only source.
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllEmissao")), QStringLiteral("03/25"));
        const qvreport::PageItem* marca = Achar(p, QStringLiteral("rliMarcaDagua"));
        ASSERT_NE(marca, nullptr);
        // 353 × 245 box centred on the page; the 2:1 picture is scaled into it.
        EXPECT_NEAR(marca->rect.center().x(), 221 + 353 / 2.0, 1);
        // The centre is compared because the picture does not fill the box: at 2:1 it is 353 wide
        // and 176.5 high. With the top at 195 the centre is 195 + 122.5 = 317.5, with 342 it is
        // 464.5.
        EXPECT_NEAR(marca->rect.center().y(), c.topoMarca + 245 / 2.0, 1);
        if (c.tipo == teCancelamento) {
            EXPECT_EQ(TextoDe(p, QStringLiteral("rlmJustificativa")),
                      QStringLiteral("Venda cancelada a pedido do cliente"));
        }
    }
}

TEST_F(ImpressosDeNotaTest, CartaDeCorrecaoQuebraAntesDoItemIECresceComACorrecao)
{
    TInfEventoCollectionItem ev = EventoDeTeste(teCCe);
    const auto curta = Evento(ev, &nota);
    const qvreport::Page& p = curta.pages.front();
    const QStringList condicoes = Achar(p, QStringLiteral("rlmCondUso"))->lines;
    ASSERT_FALSE(condicoes.isEmpty());
    // The clause has to begin a line. Looking for it anywhere in the joined text would also pass
    // if the break before it were lost.
    EXPECT_TRUE(std::any_of(condicoes.begin(), condicoes.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("I - as variaveis"));
    })) << condicoes.join('|').toStdString();
    // 71 px is the height of the frame with a short correction, and the base for the growth
    // checked further down.
    EXPECT_EQ(Achar(p, QStringLiteral("rliCorrecao"))->rect.height(), 71);

    std::string longa;
    // Sixty pieces of 31 or 32 characters make 1910 in all, far more than the frame holds at its
    // base height.
    for (int i = 0; i < 60; ++i)
        longa += "correcao" + std::to_string(i) + " do campo de endereco ";
    // The bar becomes a line break in the memo, so the closing words must stand alone on the last
    // line. That also shows that nothing was cut from the end.
    ev.InfEvento.detEvento.xCorrecao = longa + "|fim da correcao";
    const auto comprida = Evento(ev, &nota);
    const qvreport::Page& q = comprida.pages.front();
    const qvreport::PageItem* quadro = Achar(q, QStringLiteral("rliCorrecao"));
    const qvreport::PageItem* memo = Achar(q, QStringLiteral("rlmCorrecao"));
    EXPECT_GT(quadro->rect.height(), 71);
    EXPECT_EQ(memo->lines.last(), QStringLiteral("fim da correcao"));
    // Frame and text are separate items, so growing one is not enough: the text must still end
    // inside the frame.
    EXPECT_LE(memo->rect.bottom(), quadro->rect.bottom());
}

TEST_F(ImpressosDeNotaTest, RespostaSemStatusEFonteCourier)
{
    TInfEventoCollectionItem ev = EventoDeTeste(teCancelamento);
    const auto comStatus = Evento(ev, &nota);
    EXPECT_EQ(TextoDe(comStatus.pages.front(), QStringLiteral("rllStatus")),
              QStringLiteral("135 - Evento registrado e vinculado a NF-e"));
    EXPECT_EQ(TextoDe(comStatus.pages.front(), QStringLiteral("rllDataHoraRegistro")),
              QStringLiteral("12/03/2025 14:30:05"));

    // Only the code and the date are cleared while the rest of the answer stays, so a code of 0
    // alone must blank the whole status line, not print as "0 - " and a reason.
    ev.RetInfEvento.cStat = 0;
    // A zero date means no answer yet and must print as nothing, not as the first day of the
    // calendar in use.
    ev.RetInfEvento.dhRegEvento = 0;
    const auto semResposta = Evento(ev, &nota);
    EXPECT_EQ(TextoDe(semResposta.pages.front(), QStringLiteral("rllStatus")), QString());
    EXPECT_EQ(TextoDe(semResposta.pages.front(), QStringLiteral("rllDataHoraRegistro")), QString());

    // Courier New: every text one point (4/3 px) smaller than laid out.
    ev = EventoDeTeste(teCCe);
    // This page is prepared before the font changes. The component is shared, so with the order
    // reversed both pages would be in Courier and the comparison would be empty.
    const auto times = Evento(ev, &nota);
    danfe.Fonte().Nome = nfCourierNew;
    const auto courier = Evento(ev, &nota);
    int comparados = 0;
    for (const qvreport::PageItem& t : times.pages.front().items) {
        // Items are paired between the two pages by name, so lines, pictures and unnamed texts
        // cannot take part.
        if (t.kind != qvreport::PageItemKind::Text || t.name.isEmpty())
            continue;
        const qvreport::PageItem* c = Achar(courier.pages.front(), t.name);
        ASSERT_NE(c, nullptr) << t.name.toStdString();
        SCOPED_TRACE(t.name.toStdString());
        // Liberation Mono is the free family with the same metrics as Courier New, so line breaks
        // stay the same where the latter is not installed.
        EXPECT_EQ(c->font.family(), QStringLiteral("Liberation Mono"));
        // Pixel sizes are whole numbers in QFont, so the 4/3 px of one point shows up as a
        // difference of exactly 1.
        EXPECT_EQ(c->font.pixelSize(), t.font.pixelSize() - 1);
        ++comparados;
    }
    // Guards against a loop that compared nothing, for example if the items lost their names.
    EXPECT_GT(comparados, 40);
}

TEST_F(ImpressosDeNotaTest, TextosPorTipoDeEvento)
{
    TInfEventoCollectionItem ev = EventoDeTeste(teEPECNFe);
    TDetEvento& d = ev.InfEvento.detEvento;
    // No note is passed for this event, so recipient and totals can come only from the event's own
    // detail.
    d.dest.CNPJCPF = "11444777000161";
    // The value has one decimal and seven integer digits, so 1234567.8 must print as 1.234.567,80,
    // with two thousands points and a filled second decimal.
    d.vNF = Currency::fromDouble(1234567.8);
    d.vICMS = Currency::fromDouble(222.22);
    // A zero amount still keeps its line and prints as 0,00, so the block has four lines in every
    // case checked here.
    d.vST = Currency::fromDouble(0);
    auto doc = Evento(ev, nullptr);
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("RLLabel21")), QStringLiteral("DESCRIÇÃO"));
    EXPECT_EQ(Achar(doc.pages.front(), QStringLiteral("rlmCondUso"))->lines,
              (QStringList{QStringLiteral("Destinatário    : 11444777000161"),
                           QStringLiteral("Valor da Nota   : 1.234.567,80"), QStringLiteral("Valor do ICMS   : 222,22"),
                           QStringLiteral("Valor do ICMS ST: 0,00")}));

    ev = EventoDeTeste(teCancSubst);
    // The key of the note that replaces the cancelled one is printed as a second line under the
    // justification, in plain digits.
    ev.InfEvento.detEvento.chNFeRef = "35250311222333000181550010000010021271828185";
    doc = Evento(ev, &nota);
    EXPECT_EQ(Achar(doc.pages.front(), QStringLiteral("rlmJustificativa"))->lines,
              (QStringList{QStringLiteral("Venda cancelada a pedido do cliente"),
                           QStringLiteral("35250311222333000181550010000010021271828185")}));
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rllTitulo")),
              QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"));

    ev = EventoDeTeste(teAtorInteressadoNFe);
    // Each authorised party gives one line, a CNPJ of 14 digits and a CPF of 11 alike. They print
    // unformatted here, unlike the issuer and recipient below.
    ev.InfEvento.detEvento.autXML.New().CNPJCPF = "11444777000161";
    ev.InfEvento.detEvento.autXML.New().CNPJCPF = "11144477735";
    doc = Evento(ev, &nota);
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rlmCondUso")),
              QStringLiteral("CNPJ/CPF: 11444777000161\nCNPJ/CPF: 11144477735"));

    // Issuer and recipient of the note: CNPJ and CPF in their forms.
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rlbEmitenteCNPJ")), QStringLiteral("11.222.333/0001-81"));
    // The mask follows the number of digits: 11 give the CPF form and 14 the CNPJ form, though the
    // item's name speaks of CNPJ in both.
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rlbDestinatarioCNPJ")), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(TextoDe(doc.pages.front(), QStringLiteral("rlbEmitenteCEP")), QStringLiteral("01001-000"));
}

TEST_F(ImpressosDeNotaTest, Inutilizacao)
{
    struct Caso {
        int inicio, fim;
        TQvTipoAmbiente ambiente;
        // System and user make up the credit line. With both empty the fixed credit is printed,
        // with one filled it stands alone, and with both they are joined by " - ". Blanks around
        // the system name are trimmed, as the third row shows.
        std::string sistema, usuario;
        QString numeracao, textoAmbiente, credito;
    };
    // The first row has the same start and end, and a single number still prints as a range, "15 a
    // 15".
    const Caso casos[] = {
        {15, 15, taHomologacao, "", "", QStringLiteral("15 a 15"), QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"),
         QString::fromUtf8(TfrmNFeDAInutRL::kCreditoFixo)},
        {15, 20, taProducao, "", "CAIXA 01", QStringLiteral("15 a 20"), QStringLiteral("PRODUÇÃO"),
         QStringLiteral("CAIXA 01")},
        {1, 2, taProducao, " Quorvel ", "CAIXA 01", QStringLiteral("1 a 2"), QStringLiteral("PRODUÇÃO"),
         QStringLiteral("Quorvel - CAIXA 01")},
        {1, 2, taProducao, "Quorvel", "", QStringLiteral("1 a 2"), QStringLiteral("PRODUÇÃO"),
         QStringLiteral("Quorvel")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.credito.toStdString());
        TinutNFe inut;
        TRetInutNFe& r = inut.RetInutNFe;
        r.tpAmb = c.ambiente;
        r.cUF = 35;
        r.ano = 25;
        r.Modelo = 55;
        r.Serie = 1;
        r.nNFIni = c.inicio;
        r.nNFFin = c.fim;
        r.cStat = 102;
        r.xMotivo = "Inutilizacao de numero homologado";
        r.nProt = "135250000077777";
        // Date and time add up to one value, whole days plus a fraction of a day, where 8 hours
        // are a third. It prints after the protocol number as 12/03/2025 08:00:00.
        r.dhRecbto = EncodeDate(2025, 3, 12) + EncodeTime(8, 0, 0);
        // As in the correction letter, the bar splits the text into two lines.
        r.xJust = "Falha no sistema|numeros pulados";
        // The component lives through all the rounds, so both texts are set each time, empty ones
        // too. Otherwise a row would print the credit of the row before it.
        danfe.Sistema = c.sistema;
        danfe.Usuario = c.usuario;
        const auto doc = Inutilizacao(inut);
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllNumeracao")), c.numeracao);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllTipoAmbiente")), c.textoAmbiente);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllSistema")), c.credito);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllProtocolo")), QStringLiteral("135250000077777 12/03/2025 08:00:00"));
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllStatus")), QStringLiteral("102 - Inutilizacao de numero homologado"));
        EXPECT_EQ(Achar(p, QStringLiteral("rlmJustificativa"))->lines,
                  (QStringList{QStringLiteral("Falha no sistema"), QStringLiteral("numeros pulados")}));
        // Only the fixed start is compared, since the rest is the moment of printing.
        EXPECT_TRUE(TextoDe(p, QStringLiteral("rllDataHoraImpressao"))
                        .startsWith(QStringLiteral("DATA E HORA DA IMPRESSÃO: ")));
    }
}

TEST_F(ImpressosDeNotaTest, EtiquetaMensagensProtocoloEEnderecos)
{
    // Turns the component to the label layout before any label is prepared in this test.
    danfe.Etiqueta = true;
    struct Caso {
        const char* nome;
        int cStat;
        TQvTipoEmissao tpEmis;
        // Status, emission type and environment decide message and caption together. The rejected
        // row prints the authority's own reason as its message and keeps the plain caption with a
        // colon.
        TQvTipoAmbiente ambiente;
        QString mensagem, legenda;
    };
    const QString contingencia =
        QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    // Codes 100, 101 and 110 stand for authorised, cancelled and denied; 217 is an answer with no
    // caption of its own. The last row combines denied, test environment and FS-DA, and only the
    // contingency message may remain.
    const Caso casos[] = {
        {"autorizada", 100, teNormal, taProducao, QString(), QStringLiteral("Protocolo de Autorização")},
        {"homologação", 100, teNormal, taHomologacao, QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL"),
         QStringLiteral("Protocolo de Autorização")},
        {"denegada", 110, teNormal, taProducao, QStringLiteral("NF-e DENEGADA"),
         QStringLiteral("Protocolo de Denegação de Uso")},
        {"cancelada", 101, teNormal, taProducao, QStringLiteral("NF-e CANCELADA"),
         QStringLiteral("Protocolo de Homologação de Cancelamento")},
        {"rejeitada", 217, teNormal, taProducao, QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ"),
         QStringLiteral("Protocolo de Autorização:")},
        // The contingency rule runs last, whatever the answer.
        {"FS-DA denegada", 110, teFSDA, taHomologacao, contingencia, QStringLiteral("Protocolo de Autorização:")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One note serves all rounds, so every field that a case depends on is set again each
        // time.
        nota.procNFe.cStat = c.cStat;
        // The reason is the same in all rounds but may appear only for status 217, which shows
        // that the other messages do not come from it.
        nota.procNFe.xMotivo = "Rejeicao: NF-e nao consta na base de dados da SEFAZ";
        nota.Ide.tpEmis = c.tpEmis;
        nota.Ide.tpAmb = c.ambiente;
        const auto doc = Etiqueta();
        ASSERT_EQ(doc.pages.size(), 1u);
        const qvreport::Page& p = doc.pages.front();
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllMsgTipoEmissao")), c.mensagem);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllDescricao")), c.legenda);
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllTipoEmissao")),
                  c.tpEmis == teFSDA ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"));
        // The protocol number and date print the same for every status; only the caption above
        // them changes.
        EXPECT_EQ(TextoDe(p, QStringLiteral("rllProtocolo")), QStringLiteral("135250000012345 10/03/2025 10:00:05"));
    }
    // The note still carries the values of the last case. The texts checked from here on do not
    // depend on status or emission type.
    const auto doc = Etiqueta();
    const qvreport::Page& p = doc.pages.front();
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllTitulo")), QStringLiteral("DANFE Etiqueta"));
    EXPECT_EQ(TextoDe(p, QStringLiteral("rllNumero")), QStringLiteral("Número: 000.001.001 - Série: 001"));
    EXPECT_EQ(Achar(p, QStringLiteral("rllTitulo"))->color, QColor(Qt::white));
    // The recipient's number "0" is left out of the address.
    const auto corrido = [&](const char* nome) { return TextoDe(p, QLatin1String(nome)).replace('\n', ' '); };
    // The line breaks of the memo are replaced with spaces before the search, so the match does
    // not depend on where the address wraps.
    EXPECT_TRUE(corrido("rlmDestinatario").contains(QStringLiteral("Rua Dois, Jardins, Sao Paulo/ SP")));
    EXPECT_TRUE(corrido("rlmEmitente").contains(QStringLiteral("Rua Um, 100, Centro, Sao Paulo/ SP")));
    EXPECT_TRUE(corrido("rlmEmitente").contains(QStringLiteral("CNPJ: 11.222.333/0001-81 IE: 110042490114")));
    EXPECT_EQ(doc.title, QStringLiteral("NF-e: 000.001.001"));
    // Switching this off affects the number alone: 000.001.001 becomes 1001, while the series
    // keeps its three digits.
    danfe.FormatarNumeroDocumento = false;
    EXPECT_EQ(TextoDe(Etiqueta().pages.front(), QStringLiteral("rllNumero")),
              QStringLiteral("Número: 1001 - Série: 001"));
    // The component's protocol text wins.
    danfe.Protocolo = "123 de 10/03/2025";
    // The protocol text set in the component replaces both number and date taken from the note,
    // and is printed without change.
    EXPECT_EQ(TextoDe(Etiqueta().pages.front(), QStringLiteral("rllProtocolo")), QStringLiteral("123 de 10/03/2025"));
}

TEST_F(ImpressosDeNotaTest, EtiquetaAlturaDoEmitentePeloLogo)
{
    danfe.Etiqueta = true;
    struct Caso {
        bool logo;
        int largura, altura;
        // Where the issuer band must end, in pixels from the top of the page: 98 without a logo
        // and 162 with one.
        qreal banda;
    };
    // Without a logo the band ends below the title block (98 px).
    for (const Caso c : {Caso{false, 0, 0, 98}, Caso{true, 0, 0, 162}, Caso{true, 140, 90, 162}}) {
        SCOPED_TRACE(c.banda);
        // An empty path means no logo. The second case names a picture but gives it a size of 0 by
        // 0: the band grows to 162 all the same, though no picture is drawn.
        danfe.Logo = c.logo ? Imagem("logo.png") : std::string();
        danfe.TamanhoLogoWidth = c.largura;
        danfe.TamanhoLogoHeight = c.altura;
        const auto doc = Etiqueta();
        const qvreport::Page& p = doc.pages.front();
        // The key band's title starts where the issuer band ends.
        EXPECT_EQ(Achar(p, QStringLiteral("rllTituloChave"))->rect.top(), c.banda);
        const qvreport::PageItem* memo = Achar(p, QStringLiteral("rlmEmitente"));
        // With a logo the issuer's text moves below the title block, which ends at 98. Without one
        // it sits beside the block, near the top of the band.
        EXPECT_EQ(memo->rect.top(), c.logo ? 98 : 3);
        // Nothing of the issuer memo runs under the title block or out of
        // the band; the emission line stays inside it too.
        if (!c.logo) {
            EXPECT_LE(memo->rect.right(), Achar(p, QStringLiteral("rllTitulo"))->rect.left());
        }
        EXPECT_LE(memo->rect.bottom(), c.banda);
        EXPECT_LE(Achar(p, QStringLiteral("rllEmissao"))->rect.bottom(), c.banda);
        const qvreport::PageItem* logo = Achar(p, QStringLiteral("RLiLogo"));
        // A logo may be missing from the page or be there with an empty rectangle, and both count
        // as not drawn.
        EXPECT_EQ(logo != nullptr && !logo->rect.isEmpty(), c.logo && c.largura > 0);
    }
}

TEST_F(ImpressosDeNotaTest, PdfsDoEventoDaInutilizacaoEDaEtiqueta)
{
    QV_REQUIRE_PDF_TOOLS();
    // The registry lookups below find their forms by name, so registration has to come first. The
    // tests above create the forms themselves and do not need it.
    InstalarFormulariosDANFe();
    // Replaces the zero margins of the fixture, so the files are made with margins as on paper.
    danfe.MargemSuperior = danfe.MargemInferior = danfe.MargemEsquerda = danfe.MargemDireita = 7;
    danfe.Sistema = "Quorvel";
    danfe.Usuario = "CAIXA 01";
    const auto caminho = [&](const char* nome) { return (pasta / nome).string(); };

    const auto evento = RegistroFormulariosDANFe::FormularioEvento("TfrlDANFeEventoRLRetrato");
    ASSERT_TRUE(evento);
    struct CasoEvento {
        TQvTipoEvento tipo;
        const char* arquivo;
        QString texto;
    };
    for (const CasoEvento& c :
         {CasoEvento{teCancelamento, "evento-cancelamento.pdf", QStringLiteral("Venda cancelada")},
          CasoEvento{teCCe, "evento-cce.pdf", QStringLiteral("Onde se le rua um")}}) {
        SCOPED_TRACE(c.arquivo);
        const TInfEventoCollectionItem ev = EventoDeTeste(c.tipo);
        // The registered form takes the component, the event and the note in one call and writes
        // the file, so no state has to be set on the form beforehand.
        evento->SalvarPDF(danfe, ev, &nota, caminho(c.arquivo));
        const QString pdf = QString::fromStdString(caminho(c.arquivo));
        qvtest::GuardarPdf(pdf, QString::fromLatin1(c.arquivo));
        // A4 in points, 210 × 297 mm, rounded to whole numbers.
        EXPECT_EQ(qvtest::pdfPageSizePt(pdf), QSizeF(595, 842));
        EXPECT_EQ(qvtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Evento - Nota fiscal nº 000.001.001"));
        const QString texto = qvtest::pdfText(pdf);
        EXPECT_TRUE(texto.contains(c.texto)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("MERCEARIA MODELO LTDA")));
        EXPECT_TRUE(texto.contains(QStringLiteral("135250000099999")));
        const QStringList codigos = qvtest::pdfBarcodes(pdf);
        // The bars are read back from the finished page, and the reader puts the symbology before
        // the digits. This fails if the code is too narrow or blurred to scan, which the page
        // model cannot show.
        EXPECT_TRUE(codigos.contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChaveDANFe)))
            << codigos.join(' ').toStdString();
    }
    // Without a note: the laid-out title and no keywords.
    const TInfEventoCollectionItem cancelamento = EventoDeTeste(teCancelamento);
    evento->SalvarPDF(danfe, cancelamento, nullptr, caminho("sem-nota.pdf"));
    EXPECT_EQ(qvtest::pdfInfo(QString::fromStdString(caminho("sem-nota.pdf")), QStringLiteral("Title")).trimmed(),
              QStringLiteral("Danfe Retrato"));

    TinutNFe inut;
    inut.RetInutNFe.tpAmb = taProducao;
    inut.RetInutNFe.cUF = 35;
    inut.RetInutNFe.ano = 25;
    inut.RetInutNFe.Modelo = 55;
    inut.RetInutNFe.Serie = 1;
    inut.RetInutNFe.nNFIni = 1002;
    inut.RetInutNFe.nNFFin = 1010;
    inut.RetInutNFe.cStat = 102;
    inut.RetInutNFe.xMotivo = "Inutilizacao de numero homologado";
    inut.RetInutNFe.nProt = "135250000077777";
    inut.RetInutNFe.dhRecbto = EncodeDate(2025, 3, 12) + EncodeTime(8, 0, 0);
    inut.RetInutNFe.xJust = "Numeracao pulada por falha no sistema";
    const QString pdfInut = QString::fromStdString(caminho("inutilizacao.pdf"));
    // The note passed here only supplies the number for the document title. The title therefore
    // shows 000.001.001 while the printed range runs from 1002 to 1010.
    RegistroFormulariosDANFe::FormularioInutilizacao("TfrmNFeDAInutRLRetrato")
        ->SalvarPDF(danfe, inut, &nota, pdfInut.toStdString());
    qvtest::GuardarPdf(pdfInut, QStringLiteral("inutilizacao.pdf"));
    EXPECT_EQ(qvtest::pdfPageSizePt(pdfInut), QSizeF(595, 842));
    EXPECT_EQ(qvtest::pdfInfo(pdfInut, QStringLiteral("Title")),
              QStringLiteral("Inutilização - Nota fiscal nº 000.001.001"));
    const QString textoInut = qvtest::pdfText(pdfInut);
    EXPECT_TRUE(textoInut.contains(QStringLiteral("NÚMERAÇÃO INUTILIZADA")));
    EXPECT_TRUE(textoInut.contains(QStringLiteral("1002 a 1010")));
    EXPECT_TRUE(textoInut.contains(QStringLiteral("Quorvel - CAIXA 01")));

    // With this set, NomeFormularioDANFe names the label form, so the same registry call as for an
    // ordinary DANFE produces the label.
    danfe.Etiqueta = true;
    danfe.MargemEsquerda = danfe.MargemDireita = 7.5;
    // Text that the fixture does not have, so finding it in the PDF proves that the additional
    // information reaches the label.
    nota.InfAdic.infCpl = "Pedido 4521 - entregar no periodo da tarde";
    const QString pdfEtiqueta = QString::fromStdString(caminho("danfe-etiqueta.pdf"));
    RegistroFormulariosDANFe::Formulario(danfe.NomeFormularioDANFe())
        ->SalvarPDF(danfe, nota, pdfEtiqueta.toStdString());
    qvtest::GuardarPdf(pdfEtiqueta, QStringLiteral("danfe-etiqueta.pdf"));
    const QSizeF tamanho = qvtest::pdfPageSizePt(pdfEtiqueta);
    // 311.8 points are 110 mm, the width of the label.
    EXPECT_NEAR(tamanho.width(), 311.8, 0.5);
    // The height is only held between about 88 and 141 mm, so small changes in the text do not
    // break the test.
    EXPECT_GT(tamanho.height(), 250);
    EXPECT_LT(tamanho.height(), 400);
    EXPECT_EQ(qvtest::pdfInfo(pdfEtiqueta, QStringLiteral("Title")), QStringLiteral("NF-e: 000.001.001"));
    const QString textoEtiqueta = qvtest::pdfText(pdfEtiqueta);
    for (const QString& t :
         {QStringLiteral("DANFE Etiqueta"), QStringLiteral("Chave de Acesso para Consulta"),
          QStringLiteral("Protocolo de Autorização"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("Pedido 4521")})
        EXPECT_TRUE(textoEtiqueta.contains(t)) << t.toStdString();
    EXPECT_TRUE(
        qvtest::pdfBarcodes(pdfEtiqueta).contains(QStringLiteral("CODE-128:") + QString::fromStdString(kChaveDANFe)));
}
