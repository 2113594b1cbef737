/*
 * Builds the portrait print-out of one event of an electronic invoice (correction, cancellation,
 * recipient's statement and others) as named bands of a report. MontarRelatorio first creates the
 * bands with fixed pixel positions and placeholder texts, then RLEventoBeforePrint decides by
 * event type which bands show and fills their items by name. The two halves share only those band
 * and item names, so a rename must be made on both sides. Two things wait for later callbacks: the
 * correction band is measured in its beforePrint hook, and the watermark goes onto the finished
 * pages in AjustarPaginas. The event must be linked before the report is built, while the note
 * itself may be absent.
 */
#include "fiscal/printouts/QvNFeDANFeEventoRL.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/DANFCeTextos.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/EventoClass.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/TextMeasure.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;

namespace {

using danfce::ComQuebras;

const QString kCabecalhoEvento = QStringLiteral("rlbCabecalho");
const QString kNFe = QStringLiteral("rlbNFe");
const QString kEvento = QStringLiteral("rlbEvento");
const QString kJustificativa = QStringLiteral("rlbJustificativa");
// The two participant names also serve as prefixes of the item names inside their bands, such as
// rlbEmitenteNome, so changing one changes the names of its cells too.
const QString kEmitenteEvento = QStringLiteral("rlbEmitente");
const QString kDestinatarioEvento = QStringLiteral("rlbDestinatario");
const QString kCondUso = QStringLiteral("rlbCondUso");
const QString kCorrecao = QStringLiteral("rlbCorrecao");
const QString kUsuario = QStringLiteral("rlbUsuario");
// Marks the items that hold data rather than captions; AplicarLayoutEvento finds them by this tag
// to apply the configured bold setting.
constexpr int kTagValor = 70;

// A caption (8 px) and its value (12 px bold, tag 70) 10 px below it and
// `recuo` px to the right, as wide as the cell allows.
void Celula(Band& b, const QString& nome, qreal x, qreal y, qreal direita, const QString& legenda, qreal recuo = 4)
{
    // The caption takes the name with a Legenda suffix, leaving the plain name to the value that
    // is looked up later. With x 3, direita 106 and recuo 4 the value starts at 7 and is 106 - 3 -
    // 4 - 3 = 96 wide, so it ends at 103, short of the dividing line at 106.
    b.add(Texto(nome + QStringLiteral("Legenda"), QRectF(x, y, direita - x - 2, 10), legenda, 8));
    b.add(Texto(nome, QRectF(x + recuo, y + 10, direita - x - recuo - 3, 15), QString(), 12, true,
                Qt::AlignLeft | Qt::AlignTop, kTagValor));
}

void Divisor(Band& b, qreal x, qreal de, qreal ate) { b.add(Linha(x, de, x, ate)); }

} // namespace

TfrlDANFeEventoRL::TfrlDANFeEventoRL()
{
    // Default title, which stays in use when the event is printed without its note;
    // AjustarTituloDaPrevia replaces it otherwise.
    RLNFe.title = QStringLiteral("Danfe Retrato ");
    RLNFe.previewCaption = QStringLiteral("Evento");
}

void TfrlDANFeEventoRL::AjustarTituloDaPrevia()
{
    if (fpNFe)
        RLNFe.title = Q(danferl::NumeraisDaChave(*fpNFe));
}

void TfrlDANFeEventoRL::DefinirInfoPDF()
{
    TfrlDANFeRL::DefinirInfoPDF("Evento - Nota fiscal nº ", NumeroDaNota(), true);
}

// Gives the top of the watermark relative to the top margin, which AjustarPaginas adds. The
// figures are constants of the layout: a correction gives 464 less half the image height, a
// cancellation 317 less half of it. Hiding a band or growing the correction therefore doesn't move
// the image, and moving bands in the layout means updating these numbers by hand.
int TfrlDANFeEventoRLRetrato::TopoMarcaDagua(TQvTipoEvento tipo)
{
    // (band top + band height) div 2 − image height div 2, with the laid-out
    // tops and heights of the correction (857, 71) and recipient (507, 127)
    // bands.
    switch (tipo) {
    case teCCe:
    case teEPECNFe: return (857 + 71) / 2 - kAlturaMarcaDagua / 2;
    case teCancelamento:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return (507 + 127) / 2 - kAlturaMarcaDagua / 2;
    default: return 300;
    }
}

// Bands of the same kind are added in the order they should appear down the page.
// RLEventoBeforePrint has to come last because it looks up bands and items by name, and they must
// exist by then.
void TfrlDANFeEventoRLRetrato::MontarRelatorio()
{
    CriarCabecalho();
    CriarNFe();
    CriarEvento();
    CriarJustificativa();
    CriarParticipante(kEmitenteEvento, QStringLiteral("EMITENTE"));
    CriarParticipante(kDestinatarioEvento, QStringLiteral("DESTINATÁRIO / REMETENTE"));
    CriarCondicoes();
    CriarCorrecao();
    CriarRodape();
    RLEventoBeforePrint();
}

void TfrlDANFeEventoRLRetrato::CriarCabecalho()
{
    // The frame is 81 high in a band of 98, which leaves 17 px of space before the next band.
    Band& b = RLNFe.addBand(BandKind::PageHeader, 98, kCabecalhoEvento);
    b.add(Quadro(QRectF(0, 0, 740, 81)));
    b.add(Imagem(QStringLiteral("rliLogo"), QRectF(8, 8, 100, 66)));
    // The left edge and width of the three texts are provisional: PreencherEvento sets both again
    // once it knows whether there is a logo. The title text is a placeholder that stays for event
    // types PreencherTextos doesn't name.
    b.add(Texto(QStringLiteral("rllTitulo"), QRectF(112, 10, 626, 19), QStringLiteral("NOME DO EVENTO"), 16, true,
                Qt::AlignHCenter | Qt::AlignTop));
    b.add(Texto(QStringLiteral("rllLinha1"), QRectF(112, 34, 626, 16),
                QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));
    b.add(Texto(QStringLiteral("rllLinha2"), QRectF(112, 54, 626, 16),
                QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));
}

void TfrlDANFeEventoRLRetrato::CriarNFe()
{
    Band& b = RLNFe.addBand(BandKind::Title, 98, kNFe);
    b.add(Texto(QStringLiteral("rllTituloNFe"), QRectF(0, 1, 400, 16), QStringLiteral("NOTA FISCAL ELETRÔNICA"), 13,
                true));
    b.add(Quadro(QRectF(0, 20, 740, 61)));
    // The horizontal rule stops at the divider at 430, so the cell to its right keeps the full
    // height of the frame for the bar code.
    b.add(Linha(0, 50, 431, 50));
    for (qreal x : {98, 170, 300})
        Divisor(b, x, 20, 51);
    Divisor(b, 430, 20, 81);
    Celula(b, QStringLiteral("rllModelo"), 3, 23, 98, QStringLiteral("MODELO"), 0);
    Celula(b, QStringLiteral("rllSerie"), 101, 23, 170, QStringLiteral("SÉRIE"), 0);
    Celula(b, QStringLiteral("rllNumNF"), 173, 23, 300, QStringLiteral("NÚMERO"), 0);
    Celula(b, QStringLiteral("rllEmissao"), 303, 23, 430, QStringLiteral("MÊS / ANO DA EMISSÃO"), 0);
    Celula(b, QStringLiteral("rllChave"), 3, 53, 430, QStringLiteral("CHAVE DE ACESSO"), 0);
    // Created empty and given the key in PreencherEvento. Its centre, 519 + 66 = 585, is the
    // middle of the cell between 430 and 740, and the code is widened about that point.
    b.add(CodigoBarras(QStringLiteral("rliBarCode"), QRectF(519, 29, 132, 44), std::string()));
}

void TfrlDANFeEventoRLRetrato::CriarEvento()
{
    Band& b = RLNFe.addBand(BandKind::Title, 111, kEvento);
    b.add(Texto(QStringLiteral("rllNomeEvento"), QRectF(0, 1, 740, 16), QStringLiteral("NOME DO EVENTO"), 13, true));
    // Three rows of 30 px start at 20, 50 and 80, and cells begin 3 px below their row's rule. The
    // frame ends exactly at the band's height, 20 + 91 = 111, so the justification band can
    // continue it without a gap.
    b.add(Quadro(QRectF(0, 20, 740, 91)));
    b.add(Linha(0, 50, 740, 50));
    b.add(Linha(0, 80, 740, 80));
    for (qreal x : {106, 550})
        Divisor(b, x, 20, 50);
    for (qreal x : {130, 470, 622})
        Divisor(b, x, 50, 80);
    for (qreal x : {380, 550})
        Divisor(b, x, 80, 111);
    Celula(b, QStringLiteral("rllOrgao"), 3, 23, 106, QStringLiteral("ORGAO"));
    Celula(b, QStringLiteral("rllTipoAmbiente"), 109, 23, 550, QStringLiteral("AMBIENTE"));
    Celula(b, QStringLiteral("rllEmissaoEvento"), 553, 23, 740, QStringLiteral("DATA / HORA DO EVENTO"));
    Celula(b, QStringLiteral("rllTipoEvento"), 3, 53, 130, QStringLiteral("EVENTO"));
    Celula(b, QStringLiteral("rllDescricaoEvento"), 133, 53, 470, QStringLiteral("DESCRIÇÃO DO EVENTO"));
    Celula(b, QStringLiteral("rllSequenciaEvento"), 473, 53, 622, QStringLiteral("SEQUÊNCIA DO EVENTO"));
    Celula(b, QStringLiteral("rllVersaoEvento"), 626, 53, 740, QStringLiteral("VERSÃO DO EVENTO"));
    Celula(b, QStringLiteral("rllStatus"), 3, 83, 380, QStringLiteral("STATUS"));
    Celula(b, QStringLiteral("rllProtocolo"), 383, 83, 550, QStringLiteral("PROTOCOLO"));
    Celula(b, QStringLiteral("rllDataHoraRegistro"), 553, 83, 740, QStringLiteral("DATA / HORA DO REGISTRO"));
}

void TfrlDANFeEventoRLRetrato::CriarJustificativa()
{
    Band& b = RLNFe.addBand(BandKind::Title, 47, kJustificativa);
    // Only the sides and the bottom are drawn; the lower edge of the event frame directly above
    // serves as the top. A band inserted between the two would leave this box open.
    b.add(Linha(0, 0, 0, 47));
    b.add(Linha(739, 0, 739, 47));
    b.add(Linha(0, 45, 740, 45));
    b.add(Texto(QStringLiteral("rllTituloJustificativa"), QRectF(3, 3, 300, 10), QStringLiteral("JUSTIFICATIVA"), 8));
    b.add(Memo(QStringLiteral("rlmJustificativa"), QRectF(7, 13, 722, 30), QString(), 12, true,
               Qt::AlignLeft | Qt::AlignTop, kTagValor));
}

// Builds the same grid for issuer and recipient. Prefixing item names with the band name keeps the
// two sets apart and lets PreencherParticipante fill either one with the same code.
void TfrlDANFeEventoRLRetrato::CriarParticipante(const QString& banda, const QString& titulo)
{
    Band& b = RLNFe.addBand(BandKind::Title, 127, banda);
    b.add(Texto(banda + QStringLiteral("Titulo"), QRectF(0, 17, 400, 16), titulo, 13, true));
    b.add(Quadro(QRectF(0, 36, 740, 91)));
    b.add(Linha(0, 66, 740, 66));
    b.add(Linha(0, 96, 740, 96));
    Divisor(b, 594, 36, 66);
    for (qreal x : {450, 646})
        Divisor(b, x, 66, 96);
    for (qreal x : {380, 545, 594})
        Divisor(b, x, 96, 127);
    Celula(b, banda + QStringLiteral("Nome"), 3, 39, 594, QStringLiteral("NOME / RAZÃO SOCIAL"));
    Celula(b, banda + QStringLiteral("CNPJ"), 597, 39, 740, QStringLiteral("CNPJ / CPF"));
    Celula(b, banda + QStringLiteral("Endereco"), 3, 69, 450, QStringLiteral("ENDEREÇO"));
    Celula(b, banda + QStringLiteral("Bairro"), 453, 69, 646, QStringLiteral("BAIRRO / DISTRITO"));
    Celula(b, banda + QStringLiteral("CEP"), 649, 69, 740, QStringLiteral("CEP"));
    Celula(b, banda + QStringLiteral("Municipio"), 3, 99, 380, QStringLiteral("MUNICÍPIO"));
    Celula(b, banda + QStringLiteral("Fone"), 383, 99, 545, QStringLiteral("FONE / FAX"));
    Celula(b, banda + QStringLiteral("UF"), 548, 99, 594, QStringLiteral("UF"));
    Celula(b, banda + QStringLiteral("IE"), 597, 99, 740, QStringLiteral("INSCRIÇÃO ESTADUAL"));
}

void TfrlDANFeEventoRLRetrato::CriarCondicoes()
{
    Band& b = RLNFe.addBand(BandKind::Title, 223, kCondUso);
    b.add(Texto(QStringLiteral("RLLabel21"), QRectF(0, 16, 600, 16), QStringLiteral("CONDIÇÕES DE USO"), 13, true));
    b.add(Quadro(QRectF(0, 35, 740, 154), QStringLiteral("RLDraw50")));
    b.add(Memo(QStringLiteral("rlmCondUso"), QRectF(8, 42, 721, 139), QString(), 12, true, Qt::AlignLeft | Qt::AlignTop,
               kTagValor));
    // This heading belongs to the correction band that follows, but sits at the foot of the
    // conditions band. Hiding the conditions hides it as well; an event that shows the conditions
    // without a correction must hide it separately.
    b.add(Texto(QStringLiteral("RLLabel6"), QRectF(0, 207, 400, 16), QStringLiteral("CORREÇÃO"), 13, true));
}

void TfrlDANFeEventoRLRetrato::CriarCorrecao()
{
    Band& b = RLNFe.addBand(BandKind::Summary, 71, kCorrecao);
    b.autoGrow = false; // AjustarCorrecao sizes the band, its frame and memo
    b.add(Quadro(QRectF(0, 0, 740, 71), QStringLiteral("rliCorrecao")));
    b.add(Memo(QStringLiteral("rlmCorrecao"), QRectF(8, 16, 721, 42), QString(), 12, true, Qt::AlignLeft | Qt::AlignTop,
               kTagValor));
}

void TfrlDANFeEventoRLRetrato::CriarRodape()
{
    Band& b = RLNFe.addBand(BandKind::PageFooter, 12, kUsuario);
    b.add(Texto(QStringLiteral("rllUsuario"), QRectF(0, 1, 530, 10), QString(), 7));
    b.add(Texto(QStringLiteral("rllSistema"), QRectF(540, 1, 198, 10), QString(), 8, false,
                Qt::AlignRight | Qt::AlignTop));
}

// Needs fpDANFe and fpEventoNFe set, as both steps read through them; fpNFe may be null. The first
// step settles margins, fonts and visibility, the second the contents.
void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint()
{
    AplicarLayoutEvento();
    PreencherEvento();
}

void TfrlDANFeEventoRLRetrato::AplicarLayoutEvento()
{
    danferl::AjustarMargem(*this, *fpDANFe);
    const TFonte& fonte = fpDANFe->Fonte();
    formularios::AplicarFamilia(RLNFe, fonte.Nome);
    // Value items are created bold, and this loop replaces that with the user's setting. Captions
    // and headings don't carry the tag and keep their own weight.
    for (Band& b : RLNFe.bands)
        for (qvreport::ReportItem& i : b.items)
            if (i.tag == kTagValor)
                i.font.bold = fonte.Negrito;

    // The participants' data comes only from the note, since the event carries just its key.
    // Without a note both bands are left out instead of printing empty grids.
    RLNFe.band(kEmitenteEvento).visible = fpNFe != nullptr;
    RLNFe.band(kDestinatarioEvento).visible = fpNFe != nullptr;

    Band& justificativa = RLNFe.band(kJustificativa);
    Band& condicoes = RLNFe.band(kCondUso);
    Band& correcao = RLNFe.band(kCorrecao);
    qvreport::ReportItem& legendaCorrecao = condicoes.item(QStringLiteral("RLLabel6"));
    // Chooses among the justification, conditions and correction bands. A correction letter drops
    // the first, a cancellation or recipient's statement keeps only the first, and EPEC keeps only
    // the conditions, reused as a description. Types not listed keep all three, so a new type
    // whose text needs fewer bands must be added here as well as in PreencherTextos.
    switch (fpEventoNFe->InfEvento.tpEvento) {
    case teCCe: justificativa.visible = false; break;
    case teCancelamento:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        condicoes.visible = false;
        correcao.visible = false;
        break;
    case teEPECNFe:
        justificativa.visible = false;
        legendaCorrecao.visible = false;
        correcao.visible = false;
        break;
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
    case teConcFinanceira:
    case teCancConcFinanceira:
        // The conditions band stays as blank space.
        for (qvreport::ReportItem& i : condicoes.items)
            i.visible = false;
        correcao.visible = false;
        break;
    default: break;
    }
}

void TfrlDANFeEventoRLRetrato::PreencherEvento()
{
    const TInfEvento& ev = fpEventoNFe->InfEvento;
    const TRetInfEvento& ret = fpEventoNFe->RetInfEvento;

    // Logo and watermark.
    Band& cabecalho = RLNFe.band(kCabecalhoEvento);
    const bool comLogo = TDFeReportFortes::CarregarLogo(cabecalho.item(QStringLiteral("rliLogo")), fpDANFe->Logo);
    for (const QString& nome :
         {QStringLiteral("rllTitulo"), QStringLiteral("rllLinha1"), QStringLiteral("rllLinha2")}) {
        qvreport::ReportItem& i = cabecalho.item(nome);
        // Without a logo the texts take over its space and are centred across nearly the whole
        // frame. The right edge is the same either way: 88 + 650 and 8 + 730 both give 738.
        i.rect = QRectF(comLogo ? 88 : 8, i.rect.top(), comLogo ? 650 : 730, i.rect.height());
    }
    // A blank setting or a path that isn't a file loads nothing, and AjustarPaginas adds no
    // watermark while the image is null.
    const std::string marca = Trim(fpDANFe->MarcadAgua);
    if (!marca.empty() && QFileInfo(Q(marca)).isFile())
        FMarcaDagua.load(Q(marca));

    // The note, from its key.
    const std::string chave = ev.chNFe;
    // Cuts a piece of the key by 1-based, inclusive positions, so parte(26, 28) becomes substr(25,
    // 3). The size check matters because substr throws when the start lies beyond the end; a short
    // key gives shorter or empty pieces instead.
    const auto parte = [&](std::size_t de, std::size_t ate) {
        return de <= chave.size() ? chave.substr(de - 1, ate - de + 1) : std::string();
    };
    Band& nfe = RLNFe.band(kNFe);
    nfe.item(QStringLiteral("rllModelo")).text = Q(parte(21, 22));
    nfe.item(QStringLiteral("rllSerie")).text = Q(parte(23, 25));
    // The nine digits are grouped in threes and keep their leading zeros: 000001234 prints as
    // 000.001.234.
    nfe.item(QStringLiteral("rllNumNF")).text = Q(parte(26, 28) + "." + parte(29, 31) + "." + parte(32, 34));
    // The key holds the year before the month, so the pieces are swapped: 2403 at positions 3 to 6
    // prints as 03/24.
    nfe.item(QStringLiteral("rllEmissao")).text = Q(parte(5, 6) + "/" + parte(3, 4));
    nfe.item(QStringLiteral("rllChave")).text = Q(ChaveEmBlocos(chave));
    // A whole pixel per module: the designed 132 px would be too dense for
    // a reader, so the code widens about the same centre inside the cell.
    formularios::CodigoCentrado(nfe.item(QStringLiteral("rliBarCode")), chave, true);

    // The event and its answer.
    Band& e = RLNFe.band(kEvento);
    const auto definir = [&](const char* nome, const std::string& texto) {
        e.item(QLatin1String(nome)).text = Q(texto);
    };
    definir("rllOrgao", std::to_string(ev.cOrgao()));
    definir("rllTipoAmbiente", ev.tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    // A zero moment means none was given, and the cell stays blank instead of showing a date
    // derived from zero.
    definir("rllEmissaoEvento", ev.dhEvento == 0
                                    ? std::string()
                                    : TextoDataHoraBr(HoraComoNoEvento(*fpEventoNFe, ev.dhEvento, "dhEvento")));
    definir("rllTipoEvento", ev.TipoEvento());
    definir("rllDescricaoEvento", ev.DescEvento());
    definir("rllSequenciaEvento", std::to_string(ev.nSeqEvento));
    definir("rllVersaoEvento", ev.versaoEvento);
    // A status code of zero leaves the cell blank; otherwise code and reason are joined, so 135
    // with the reason X prints as 135 - X.
    definir("rllStatus", ret.cStat != 0 ? std::to_string(ret.cStat) + " - " + ret.xMotivo : std::string());
    definir("rllProtocolo", ret.nProt);
    // Before 01/01/1900 the moment is unset.
    definir("rllDataHoraRegistro", ret.dhRegEvento >= EncodeDate(1900, 1, 1)
                                       ? TextoDataHoraBr(HoraComoNoEvento(*fpEventoNFe, ret.dhRegEvento, "dhRegEvento"))
                                       : std::string());

    // Same condition as the visibility of the two participant bands in AplicarLayoutEvento, so the
    // two should change together.
    if (fpNFe) {
        const TEmit& emitente = fpNFe->Emit;
        const TenderEmit& ee = emitente.EnderEmit;
        // The complement follows the number after a space, and only when present: Rua A, 10 and
        // Sala 2 give Rua A, 10 Sala 2.
        PreencherParticipante(kEmitenteEvento, emitente.xNome, emitente.CNPJCPF,
                              ee.xLgr + ", " + ee.nro + (ee.xCpl.empty() ? std::string() : " " + ee.xCpl), ee.xBairro,
                              ee.CEP, ee.xMun, ee.fone, ee.UF, emitente.IE);
        const TDest& dest = fpNFe->Dest;
        const TEnderDest& ed = dest.EnderDest;
        PreencherParticipante(kDestinatarioEvento, dest.xNome, dest.CNPJCPF,
                              ed.xLgr + ", " + ed.nro + (ed.xCpl.empty() ? std::string() : " " + ed.xCpl), ed.xBairro,
                              ed.CEP, ed.xMun, ed.fone, ed.UF, dest.IE);
    }
    PreencherTextos();

    Band& rodape = RLNFe.band(kUsuario);
    qvreport::ReportItem& sistema = rodape.item(QStringLiteral("rllSistema"));
    sistema.text = Q(fpDANFe->Sistema);
    sistema.visible = !fpDANFe->Sistema.empty();
    qvreport::ReportItem& usuario = rodape.item(QStringLiteral("rllUsuario"));
    usuario.text = QStringLiteral("DATA / HORA DA IMPRESSÃO: ")
                   + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                   + QStringLiteral(" - ") + Q(fpDANFe->Usuario);
    // The print time is part of this item, so an empty user name removes the time from the footer
    // too.
    usuario.visible = !fpDANFe->Usuario.empty();

    // Sizing is left to the moment the band is about to print, when its text and font are final.
    // The hook keeps a pointer to this form, which must still be alive when the report is laid
    // out.
    RLNFe.band(kCorrecao).beforePrint = [this](Band&, bool&) { AjustarCorrecao(); };
}

// The field names passed to definir must match the suffixes used in CriarParticipante, because
// each item is found by band name plus suffix.
void TfrlDANFeEventoRLRetrato::PreencherParticipante(const QString& banda, const std::string& nome,
                                                     const std::string& cnpjcpf, const std::string& endereco,
                                                     const std::string& bairro, long long cep,
                                                     const std::string& municipio, const std::string& fone,
                                                     const std::string& uf, const std::string& ie)
{
    Band& b = RLNFe.band(banda);
    const auto definir = [&](const char* campo, const std::string& texto) {
        b.item(banda + QLatin1String(campo)).text = Q(texto);
    };
    definir("Nome", nome);
    definir("CNPJ", TextoCNPJouCPF(cnpjcpf));
    definir("Endereco", endereco);
    definir("Bairro", bairro);
    definir("CEP", TextoCEP(cep));
    definir("Municipio", municipio);
    definir("Fone", TextoTelefone(fone));
    definir("UF", uf);
    definir("IE", ie);
}

// Writes the title and the texts of the event type. It doesn't touch visibility: a text put into a
// band that AplicarLayoutEvento has hidden won't print, so both switches have to agree on a type.
void TfrlDANFeEventoRLRetrato::PreencherTextos()
{
    const TInfEvento& ev = fpEventoNFe->InfEvento;
    const TDetEvento& det = ev.detEvento;
    const std::string quebra = fpDANFe->CaractereQuebraDeLinha();
    qvreport::ReportItem& titulo = Item(kCabecalhoEvento, QStringLiteral("rllTitulo"));
    qvreport::ReportItem& tituloCondicoes = Item(kCondUso, QStringLiteral("RLLabel21"));
    qvreport::ReportItem& condicoes = Item(kCondUso, QStringLiteral("rlmCondUso"));
    qvreport::ReportItem& correcao = Item(kCorrecao, QStringLiteral("rlmCorrecao"));
    qvreport::ReportItem& justificativa = Item(kJustificativa, QStringLiteral("rlmJustificativa"));
    const auto valor = [](Currency v) { return TextoValorBr(v.toDouble(), "#,###,###,###,##0.00"); };

    switch (ev.tpEvento) {
    case teCCe: {
        titulo.text = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
        tituloCondicoes.text = QStringLiteral("CONDIÇÕES DE USO");
        // Item I of the legal text starts a line.
        QString texto = ComQuebras(det.xCondUso, quebra);
        // Only the first match is replaced and the space is dropped, so "seguir: I - a" becomes
        // "seguir:" with "I - a" on the next line. A text without the match passes unchanged.
        const int i = texto.indexOf(QStringLiteral(": I"));
        if (i >= 0)
            texto.replace(i, 3, QStringLiteral(":\nI"));
        condicoes.text = texto;
        correcao.text = ComQuebras(det.xCorrecao, quebra);
        break;
    }
    case teCancelamento:
        titulo.text = QStringLiteral("CANCELAMENTO DE NF-E");
        justificativa.text = Q(det.xJust);
        break;
    case teManifDestConfirmacao: titulo.text = QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"); break;
    case teManifDestCiencia: titulo.text = QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"); break;
    case teManifDestDesconhecimento: titulo.text = QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"); break;
    case teManifDestOperNaoRealizada:
        titulo.text = QStringLiteral("OPERAÇÃO NÃO REALIZADA");
        justificativa.text = Q(det.xJust);
        break;
    case teEPECNFe:
        titulo.text = QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
        // EPEC has no conditions of use, so the band gets another heading and lists the recipient
        // and the amounts, one per line.
        tituloCondicoes.text = QStringLiteral("DESCRIÇÃO");
        condicoes.text = Q("Destinatário    : " + det.dest.CNPJCPF + "\nValor da Nota   : " + valor(det.vNF)
                           + "\nValor do ICMS   : " + valor(det.vICMS) + "\nValor do ICMS ST: " + valor(det.vST));
        break;
    case tePedProrrog1:
    case tePedProrrog2: titulo.text = QStringLiteral("EVENTO DE PEDIDO DE PRORROGAÇÃO"); break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        titulo.text = QStringLiteral("EVENTO DE CANCELAMENTO DO PEDIDO DE PRORROGAÇÃO");
        tituloCondicoes.text = QStringLiteral("Identificação do Pedido Cancelado");
        condicoes.text = Q(det.idPedidoCancelado);
        break;
    case teCancSubst:
        titulo.text = QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO");
        // The key of the referenced note goes on a second line under the justification, in the
        // same memo.
        justificativa.text = Q(det.xJust + "\n" + det.chNFeRef);
        break;
    case teComprEntregaNFe:
        titulo.text = QStringLiteral("EVENTO DE COMPROVANTE DE ENTREGA");
        tituloCondicoes.text = QStringLiteral("DESCRIÇÃO");
        condicoes.text = Q("Destinatário: " + det.xNome + "\nData/Hora   : "
                           + TextoDataHoraBr(det.dhEntrega, "YYYY-MM-DDThh:nn:ss") + "\nNum. Doc.   : " + det.nDoc);
        break;
    case teCancComprEntregaNFe: titulo.text = QStringLiteral("EVENTO DE CANCELAMENTO DO COMPROVANTE DE ENTREGA"); break;
    case teAtorInteressadoNFe: {
        titulo.text = QStringLiteral("EVENTO DE ATOR INTERESSADO");
        tituloCondicoes.text = QStringLiteral("ATOR");
        QStringList linhas;
        // One line per authorised party; an empty list leaves the memo empty under its heading.
        for (const TautXMLCollectionItem& a : det.autXML)
            linhas << Q("CNPJ/CPF: " + a.CNPJCPF);
        condicoes.text = linhas.join(QLatin1Char('\n'));
        break;
    }
    case teInsucessoEntregaNFe:
        titulo.text = QStringLiteral("INSUCESSO DE ENTREGA DE NFE");
        justificativa.text = Q(det.xJustMotivo);
        break;
    case teCancInsucessoEntregaNFe:
        titulo.text = QStringLiteral("CANCELAMENTO DE INSUCESSO DE ENTREGA DE NFE");
        justificativa.text = Q(det.xJustMotivo);
        break;
    case teConcFinanceira: titulo.text = QStringLiteral("ECONF"); break;
    case teCancConcFinanceira: titulo.text = QStringLiteral("CANCELAMENTO DE ECONF"); break;
    default: break;
    }
    // Placed after the switch so that it covers each case: the event band repeats the page title,
    // including the placeholder when the type isn't named above.
    Item(kEvento, QStringLiteral("rllNomeEvento")).text = titulo.text;
}

// The correction frame grows with its text (whole lines, at least the
// laid-out 42 px of the memo).
void TfrlDANFeEventoRLRetrato::AjustarCorrecao()
{
    // Heights are computed from the laid-out 42 and 71, not from the current ones, so running this
    // again gives the same result. Four lines of 15 px need 60, so cresce is 18, the memo becomes
    // 60 and frame and band 89. Two lines need 30, cresce is 0 and the layout stays as designed.
    Band& b = RLNFe.band(kCorrecao);
    qvreport::ReportItem& memo = b.item(QStringLiteral("rlmCorrecao"));
    // The text is wrapped with the memo's own font and width, so family and weight must already be
    // set; AplicarLayoutEvento has done that by now.
    const QFont fonte = qvreport::reportFont(memo.font);
    const qreal altura = qvreport::wrapText(fonte, memo.text, memo.rect.width()).size() * qvreport::lineHeight(fonte);
    const qreal cresce = std::max<qreal>(0, altura - 42);
    memo.rect.setHeight(42 + cresce);
    b.item(QStringLiteral("rliCorrecao")).rect.setHeight(71 + cresce);
    b.height = 71 + cresce;
}

void TfrlDANFeEventoRLRetrato::AjustarPaginas(qvreport::PageDocument& paginas)
{
    // Nothing is added without a loaded image, and the event is needed because its type decides
    // the height of the image on the page.
    if (FMarcaDagua.isNull() || !fpEventoNFe)
        return;
    // Whole pixels: the box's left edge as the page lays it out.
    const int esquerda = static_cast<int>(qvreport::mmToPx(210)) / 2 - kLarguraMarcaDagua / 2;
    const QRectF caixa(esquerda, qvreport::mmToPx(RLNFe.marginTopMm) + TopoMarcaDagua(fpEventoNFe->InfEvento.tpEvento),
                       kLarguraMarcaDagua, kAlturaMarcaDagua);
    // The same box is used on each page, including continuation pages, since it depends on the
    // event type and not on what a page holds.
    for (qvreport::Page& pagina : paginas.pages) {
        // Behind everything.
        pagina.items.insert(pagina.items.begin(),
                            formularios::MarcaDagua(FMarcaDagua, caixa, QStringLiteral("rliMarcaDagua")));
    }
}

} // namespace qvfiscal
