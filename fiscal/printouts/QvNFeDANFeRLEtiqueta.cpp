/*
 * Builds and fills the label print-out. MontarRelatorio creates the named bands and items, sets
 * their typeface and then calls RLNFeBeforePrint, which looks the items up again by name and
 * writes the data of fpNFe and the settings of fpDANFe into them. The two halves meet only in
 * those names, so a name changed on one side must change on the other. The values are written
 * before layout starts; only the key band's page test waits until printing. Both fpNFe and fpDANFe
 * must be set before MontarRelatorio runs.
 */
#include "fiscal/printouts/QvNFeDANFeRLEtiqueta.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/TextoImpressao.h"

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;

namespace {

const QString kEmitenteEtiqueta = QStringLiteral("rlb02_Emitente");
const QString kChaveEtiqueta = QStringLiteral("rlb01_Chave");
const QString kDestinatarioEtiqueta = QStringLiteral("rlb04_Destinatario");
const QString kDadosAdicionaisEtiqueta = QStringLiteral("RLBand1");
// In pixels. The 110 mm paper is about 416 px wide at 96 dpi, so strips of this width leave some
// 76 px for the margins.
constexpr qreal kLarguraEtiqueta = 340;
constexpr qreal kSemLogo = 98; // the title block's foot

// A section title: white letters on a black strip.
void TituloInvertido(Band& b, const QString& nome, QRectF caixa, const QString& texto)
{
    // The strip is added first so that the letters lie over it. Its name takes the suffix Fundo,
    // which leaves the plain name to the caption, the item AjustarTituloEtiqueta looks up.
    b.add(Fundo(caixa, Qt::black, nome + QStringLiteral("Fundo")));
    qvreport::ReportItem t = Texto(nome, caixa, texto, 16, true, Qt::AlignCenter);
    t.color = Qt::white;
    b.add(t);
}

} // namespace

TfrlDANFeRLEtiqueta::TfrlDANFeRLEtiqueta()
{
    RLNFe.paperMm = QSizeF(110, 0); // as long as its content
    // Only a starting value: MontarRelatorio puts Times New Roman on each band item afterwards.
    RLNFe.defaultFont.family = QStringLiteral("Courier New");
    RLNFe.defaultFont.pixelSize = 8;
}

void TfrlDANFeRLEtiqueta::MontarRelatorio()
{
    Band& e = RLNFe.addBand(BandKind::Title, 162, kEmitenteEtiqueta);
    e.add(Linha(0, 0, kLarguraEtiqueta, 0));
    // Has no size until RLb02_EmitenteBeforePrint gives it the configured logo width and height.
    e.add(Imagem(QStringLiteral("RLiLogo"), QRectF(5, 3, 0, 0)));
    e.add(Memo(QStringLiteral("rlmEmitente"), QRectF(5, 98, 332, 61), QString(), 11));
    TituloInvertido(e, QStringLiteral("rllTitulo"), QRectF(152, 4, 190, 21), QStringLiteral("DANFE Simplificada"));
    e.add(Texto(QStringLiteral("rllTipoEmissao"), QRectF(174, 25, 146, 19), QStringLiteral("EMISSÃO NORMAL"), 16, false,
                Qt::AlignHCenter | Qt::AlignTop));
    // The frame leaves 4 px to the left and right of the digit: 181 + 4 + 14 + 4 = 203.
    e.add(Quadro(QRectF(181, 43, 22, 22), QStringLiteral("rliEntradaSaida")));
    e.add(Texto(QStringLiteral("rllEntradaSaida"), QRectF(185, 47, 14, 15), QString(), 11, true,
                Qt::AlignHCenter | Qt::AlignTop));
    e.add(Texto(QStringLiteral("rllTipoNF"), QRectF(209, 47, 130, 12), QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), 9));
    e.add(Texto(QStringLiteral("rllNumero"), QRectF(152, 66, 186, 16), QString(), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));
    e.add(Texto(QStringLiteral("rllEmissao"), QRectF(152, 81, 186, 16), QString(), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));

    // The height follows the last line: rllProtocolo starts at 100 and is 16 high, hence 116.
    Band& c = RLNFe.addBand(BandKind::Title, 116, kChaveEtiqueta);
    TituloInvertido(c, QStringLiteral("rllTituloChave"), QRectF(0, 0, kLarguraEtiqueta, 20),
                    QStringLiteral("Chave de Acesso para Consulta"));
    c.add(Texto(QStringLiteral("rllChave"), QRectF(3, 21, 339, 16), QString(), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));
    c.add(CodigoBarras(QStringLiteral("rliBarCode"), QRectF(4, 42, 334, 36), std::string()));
    c.add(Texto(QStringLiteral("rllDescricao"), QRectF(45, 81, 256, 16), QStringLiteral("Protocolo de Autorização:"),
                13, false, Qt::AlignHCenter | Qt::AlignTop));
    c.add(Texto(QStringLiteral("rllProtocolo"), QRectF(45, 100, 256, 16), QString(), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));

    Band& d = RLNFe.addBand(BandKind::Detail, 50, kDestinatarioEtiqueta);
    d.add(Linha(0, 0, kLarguraEtiqueta, 0));
    TituloInvertido(d, QStringLiteral("rllTituloDestinatario"), QRectF(0, 1, kLarguraEtiqueta, 20),
                    QStringLiteral("Destinatário"));
    d.add(Texto(QStringLiteral("rllMsgTipoEmissao"), QRectF(0, 21, kLarguraEtiqueta, 15), QString(), 13));
    qvreport::ReportItem& dest =
        d.add(Memo(QStringLiteral("rlmDestinatario"), QRectF(0, 36, kLarguraEtiqueta, 14), QString(), 11));
    // The memo is designed one line high and is the lowest item of its band, so it can grow
    // downwards without running into another.
    dest.autoGrow = true;

    Band& a = RLNFe.addBand(BandKind::Detail, 51, kDadosAdicionaisEtiqueta);
    a.add(Linha(0, 0, kLarguraEtiqueta, 0));
    TituloInvertido(a, QStringLiteral("rllTituloDadosAdicionais"), QRectF(0, 1, kLarguraEtiqueta, 20),
                    QStringLiteral("Dados Adicionais"));
    qvreport::ReportItem& memo =
        a.add(Memo(QStringLiteral("rlmDadosAdicionais"), QRectF(0, 21, kLarguraEtiqueta, 15), QString(), 13));
    memo.autoGrow = true;
    a.add(Texto(QStringLiteral("rllPonto"), QRectF(0, 36, kLarguraEtiqueta, 15), QStringLiteral("."), 13));

    Band& rodape = RLNFe.addBand(BandKind::PageFooter, 1, QStringLiteral("rlb05c_Lin_Itens"));
    rodape.add(Linha(0, 0, 378, 0));

    // Comes after the last addBand, so that no item is missed, and before RLNFeBeforePrint,
    // because shrinking the number and date lines depends on the font they print in.
    for (Band& b : RLNFe.bands)
        for (qvreport::ReportItem& i : b.items)
            i.font.family = QStringLiteral("Times New Roman");
    RLNFeBeforePrint();
}

// Runs once, from the end of MontarRelatorio, and not for each page. The lookups below need the
// bands to exist already. AjustarTituloEtiqueta and RLb02_EmitenteBeforePrint both work on the
// issuer band but touch different items.
void TfrlDANFeRLEtiqueta::RLNFeBeforePrint()
{
    RLNFe.title = Q(Titulo());
    danferl::AjustarMargem(*this, *fpDANFe);
    AjustarTituloEtiqueta();
    RLb02_EmitenteBeforePrint();
    rlb01_ChaveBeforePrint();
    RLb04_DestinatarioBeforePrint();
    RLBand1BeforePrint();
}

void TfrlDANFeRLEtiqueta::AjustarTituloEtiqueta()
{
    if (fpDANFe->Etiqueta)
        RLNFe.band(kEmitenteEtiqueta).item(QStringLiteral("rllTitulo")).text = QStringLiteral("DANFE Etiqueta");
}

void TfrlDANFeRLEtiqueta::RLb02_EmitenteBeforePrint()
{
    const TQvNFeDANFeRL& d = *fpDANFe;
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kEmitenteEtiqueta);
    qvreport::ReportItem& logo = b.item(QStringLiteral("RLiLogo"));
    qvreport::ReportItem& memo = b.item(QStringLiteral("rlmEmitente"));
    logo.rect = QRectF(5, 3, d.TamanhoLogoWidth, d.TamanhoLogoHeight);
    TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    logo.fit = qvreport::ImageFit::Stretch;
    logo.center = true;
    if (!TDFeReportFortes::CarregarLogo(logo, d.Logo)) {
        // Without a logo the memo takes the logo's place, in the column left
        // of the title block, and the band ends below that block (the
        // designed 80 px would cut through the number and date lines).
        b.height = kSemLogo;
        // The memo ends at 5 + 145 = 150, 2 px short of the title strip at 152, and at 3 + 94 =
        // 97, just inside the band.
        memo.rect = QRectF(5, 3, 145, kSemLogo - 4);
        memo.autoGrow = true;
    }
    memo.text = formularios::MemoDoEmitente(n, *fpDANFe);

    if (n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA)
        b.item(QStringLiteral("rllTipoEmissao")).text = QStringLiteral("CONTINGENCIA FS-DA");
    b.item(QStringLiteral("rllEntradaSaida")).text = Q(TipoNFParaTexto(n.Ide.tpNF));
    // The series is padded to three digits, so series 1 prints as 001.
    b.item(QStringLiteral("rllNumero")).text =
        Q("Número: " + NumeroDaNota() + " - Série: " + ZerosAEsquerda(n.Ide.serie, 3));
    b.item(QStringLiteral("rllEmissao")).text =
        Q("Emissão: " + TextoDataHoraBr(HoraComoNaNota(fpDANFe->QvNFe(), n, n.Ide.dEmi, "dhEmi")));
    // Long numbers and dates shrink to their 186 px rather than be cut.
    for (const QString& nome : {QStringLiteral("rllNumero"), QStringLiteral("rllEmissao")})
        TDFeReportFortes::DiminuirFonteSeNecessario(b.item(nome), 9);
}

void TfrlDANFeRLEtiqueta::rlb01_ChaveBeforePrint()
{
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kChaveEtiqueta);
    // One digit string feeds both forms of the key: split into blocks for the eye, and unspaced
    // for the bar code.
    const std::string chave = danferl::NumeraisDaChave(n);
    b.item(QStringLiteral("rllChave")).text = Q(ChaveEmBlocos(chave));
    formularios::CodigoCentrado(b.item(QStringLiteral("rliBarCode")), chave);
    qvreport::ReportItem& descricao = b.item(QStringLiteral("rllDescricao"));
    // The designed caption is itself an argument, so it has to be read before this assignment
    // replaces it.
    descricao.text = formularios::LegendaDoProtocolo(n, descricao.text);
    b.item(QStringLiteral("rllProtocolo")).text =
        formularios::TextoDoProtocolo(fpDANFe->QvNFe(), n, fpDANFe->Protocolo);
    // The test sits in a callback because the page number is known only during layout. The
    // callback keeps a pointer to this form, which must therefore live until the report has been
    // laid out.
    b.beforePrint = [this](Band&, bool& imprime) { imprime = RLNFe.pageNumber() == 1; };
}

void TfrlDANFeRLEtiqueta::RLb04_DestinatarioBeforePrint()
{
    const TNFe& n = *fpNFe;
    Band& b = RLNFe.band(kDestinatarioEtiqueta);
    qvreport::ReportItem& mensagem = b.item(QStringLiteral("rllMsgTipoEmissao"));
    mensagem.text = formularios::MensagemDoDestinatario(n, fpDANFe->Cancelada());
    // Recipients without a message get no line here; the memo below keeps its place at 36.
    mensagem.visible = !mensagem.text.isEmpty();
    b.item(QStringLiteral("rlmDestinatario")).text = formularios::MemoDoDestinatario(n);
}

void TfrlDANFeRLEtiqueta::RLBand1BeforePrint()
{
    // The heading and its line break are written even when infCpl is empty, so the text outgrows
    // the memo's 15 px and relies on autoGrow.
    RLNFe.band(kDadosAdicionaisEtiqueta).item(QStringLiteral("rlmDadosAdicionais")).text =
        QStringLiteral("Informações Adicionais:\n") + Q(fpNFe->InfAdic.infCpl);
}

} // namespace qvfiscal
