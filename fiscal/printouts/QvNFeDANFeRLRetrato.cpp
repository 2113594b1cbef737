/*
 * Builds the portrait DANFE report and fills it from one NF-e. MontarRelatorio creates the bands
 * in print order and then calls PrepararRelatorio, which sets fonts and visibility, copies the
 * note into the items and finally settles positions that depend on the data. Items are found by
 * band name and item name, so a renamed item breaks the method that fills it. The methods share
 * the report RLNFe, the settings and the note, and several of them adjust sizes relative to the
 * layout as built, so the preparation belongs to a freshly built layout. Later steps rely on
 * visibility set by earlier ones, which makes the order of calls part of the logic.
 */
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/DescricaoNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/BlocosDANFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"
#include "fiscal/services/HoraDaNota.h"
#include "platform/report/TextMeasure.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

namespace qvfiscal {

using namespace relatorio;
using danfe::DivisoresIguais;
using danfe::NomesDoImposto1;
using danfe::NomesDoImposto2;
using qvreport::Band;
using qvreport::BandKind;

namespace {

using formularios::CodigoCentrado;
using formularios::Pontos;
using formularios::RuaENumero;

// Money amounts of the invoice, bills, payments, taxes and stub summary go through this one
// function so that they print alike; weights call TextoValorBr with their own mask.
std::string Valor(Currency v) { return TextoValorBr(v.toDouble()); }

// Band of the issuer block. It also holds the note number, series, access key, status reason and
// protocol items, so the methods that fill those look here too.
const QString kEmitenteRetrato = QStringLiteral("rlbEmitente");

} // namespace

// Looks first in the report's own bands and then in those of its sub-details.
// PreencherIdentificacao asks it before calling Banda, since a layout may have no stub band of a
// given name.
bool TfrlDANFeRLRetrato::TemBanda(const QString& nome) const
{
    for (const Band& b : RLNFe.bands)
        if (b.name == nome)
            return true;
    for (const qvreport::SubDetail& s : RLNFe.subDetails)
        for (const Band& b : s.bands)
            if (b.name == nome)
                return true;
    return false;
}

// Replaces the whole text of the item and leaves its font, place and visibility alone, so an item
// hidden earlier stays hidden after it is filled.
void TfrlDANFeRLRetrato::Definir(const QString& banda, const QString& nome, const std::string& texto)
{
    Item(banda, nome).text = Q(texto);
}

// The order of the calls is the order in which the bands are created. The stub therefore comes
// first or last depending on PosCanhoto; its band kind and the place of its cut line are settled
// later in PosicionarCanhoto.
void TfrlDANFeRLRetrato::MontarRelatorio()
{
    RLNFe.needsPageCount = true;
    const bool canhotoNoRodape = fpDANFe->PosCanhoto == prRodape;
    if (!canhotoNoRodape)
        CriarCanhotos();
    CriarEmitente();
    CriarDestinatario();
    CriarLocal(QStringLiteral("rlbRetirada"), QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"), 0);
    CriarLocal(QStringLiteral("rlbEntrega"), QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"), 1);
    CriarFatura();
    CriarGrade(QStringLiteral("rlbFatura"), QStringLiteral("DUPLICATAS"), false);
    CriarGrade(QStringLiteral("rlbPagamentoReal"), QStringLiteral("PAGAMENTO"), true);
    CriarImposto();
    CriarTransporte();
    CriarAvisos();
    CriarCabecalhoItens();
    CriarItens();
    CriarContinuacao();
    CriarISSQN();
    CriarDadosAdicionais();
    if (canhotoNoRodape)
        CriarCanhotos();
    // Must come last, because the preparation looks bands and items up by name and they have to
    // exist by then.
    PrepararRelatorio();
}

// Takes the layout from empty to printable. Visibility and fonts are settled first, then the
// note's data, then the changes that depend on both, so moving a call can undo the work of
// another.
void TfrlDANFeRLRetrato::PrepararRelatorio()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    danferl::AjustarMargem(*this, d);
    // Hidden up front because PreencherStatus only ever turns this band on, for a cancelled or
    // denied note.
    Banda(QStringLiteral("rlbCanceladaDenegada")).visible = false;

    // The logo; without one the address takes the name's width.
    qvreport::ReportItem& logo = Item(kEmitenteRetrato, QStringLiteral("rliLogo"));
    if (!TDFeReportFortes::CarregarLogo(logo, d.Logo)) {
        qvreport::ReportItem& endereco = Item(kEmitenteRetrato, QStringLiteral("rlmEndereco"));
        // The rectangle is copied, since only its left edge and width are passed on; the address
        // keeps its own top and height.
        const QRectF nome = Item(kEmitenteRetrato, QStringLiteral("rlmEmitente")).rect;
        endereco.rect.setLeft(nome.left());
        endereco.rect.setWidth(nome.width());
    }
    const std::string marca = Trim(d.MarcadAgua);
    // The watermark is loaded only when the trimmed path names an existing file; a blank or
    // missing path leaves FMarcaDagua as it was.
    if (!marca.empty() && QFileInfo(Q(marca)).isFile())
        FMarcaDagua.load(Q(marca));

    // Fonts come before the data because PreencherIdentificacao measures the access key in its
    // final font when it decides whether to shrink it.
    AplicarFontes();
    PreencherRodape();
    PreencherStatus();
    AjustarColunaDesconto();
    if (d.FormularioContinuo())
        EsconderPreImpresso();
    // Enlarging applies only while both logo sizes are zero; a logo with a size of its own is laid
    // out by PreencherEmitente instead.
    if (d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0 && d.ExpandeLogoMarca)
        ExpandirLogo();

    CarregarDadosAdicionais();
    PreencherIdentificacao();
    PreencherEmitente();
    PreencherDestinatario();
    PreencherImpostos();
    PreencherISSQN();
    PreencherTransporte();
    PreencherLocalEntrega();
    PreencherLocalRetirada();
    PreencherFatura();
    ExibirDuplicatas();
    ExibirPagamentos();
    AjustarCabecalhoCST();
    DividirDadosAdicionais();
    // Runs after EsconderPreImpresso and sets the visibility of the summary again, which is why it
    // tests the continuous form for itself.
    PosicionarCanhoto();

    fpQuantItens = fpNFe->Det.Count();
    AplicarExpandirDadosAdicionais();

    // These fixed rectangles have to follow PreencherEmitente, which in the same zero-size case
    // moves the address under the name and recalculates its height.
    if (d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0 && d.LogoemCima) {
        logo.rect = QRectF(8, 16, 258, 42);
        Item(kEmitenteRetrato, QStringLiteral("rlmEmitente")).rect = QRectF(8, 58, 255, 28);
        Item(kEmitenteRetrato, QStringLiteral("rlmEndereco")).rect = QRectF(8, 80, 255, 25);
    }
    // Evaluated each time the band is about to print, so the issuer block can differ between the
    // first page and the following ones. The lambda keeps a pointer to this form, which must
    // outlive the printing.
    Banda(kEmitenteRetrato).beforePrint = [this](Band&, bool&) { AjustarPaginaSeguinte(RLNFe.pageNumber() == 1); };
}

// Applies the configured font by item tag: 703 marks value fields and 20 the complementary
// information. It walks RLNFe.bands only, so the bands of sub-details are not touched. Some sizes
// and widths are reduced from their current value, so a second run would shrink them again.
void TfrlDANFeRLRetrato::AplicarFontes()
{
    const TFonte& f = fpDANFe->Fonte();
    Item(kEmitenteRetrato, QStringLiteral("rlmEmitente")).font.pixelSize = Pontos(f.TamanhoFonteRazaoSocial);
    const bool courier = f.Nome == nfCourierNew;
    const QString familia = formularios::NomeDaFamilia(f.Nome);
    for (Band& b : RLNFe.bands) {
        for (qvreport::ReportItem& i : b.items) {
            // Images, lines and other kinds carry no text font to set and are passed over.
            if (i.kind != qvreport::ItemKind::Label && i.kind != qvreport::ItemKind::Memo)
                continue;
            if (i.tag == 703) {
                i.font.bold = f.Negrito;
                i.font.pixelSize = Pontos(f.TamanhoFonteDemaisCampos);
            } else if (i.tag == 20) {
                i.font.pixelSize = Pontos(f.TamanhoFonteInformacoesComplementares);
            }
            if (courier) {
                i.font.family = familia;
                // Courier New is wider than the proportional fonts, so these three tags lose one
                // point. For tag 703 the cut comes after the configured size has been set: a
                // setting of 10 prints at 9.
                if (i.tag == 0 || i.tag == 703 || i.tag == 704)
                    i.font.pixelSize -= Pontos(1);
            } else if (i.tag != 20) {
                // Outside Courier New, the complementary information keeps the family it was
                // designed with; with Courier New it changes like the rest.
                i.font.family = familia;
            }
            // Value fields print 10 px narrower in a PDF.
            if (i.tag == 703 && (i.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
                i.rect.setWidth(i.rect.width() - fpAuxDiferencaPDF);
        }
    }
    // The note number and the access key sit in tight places, so they get a further reduction on
    // top of whatever the loop did to them.
    if (courier) {
        qvreport::ReportItem& numero = Item(kEmitenteRetrato, QStringLiteral("rllNumNF1"));
        numero.font.pixelSize -= Pontos(3);
        numero.rect.translate(0, 1);
        Item(kEmitenteRetrato, QStringLiteral("rllChave")).font.pixelSize -= Pontos(1);
    }
    // Set after the loop so that this size wins over any reduction made there. A configured size
    // of zero or less falls back to 7 points.
    Item(kEmitenteRetrato, QStringLiteral("rlmEndereco")).font.pixelSize =
        Pontos(f.TamanhoFonteEndereco > 0 ? f.TamanhoFonteEndereco : 7);
}

// Chooses the status text from the cancelled flag, the cStat of the protocol and the emission
// type. The branches are ordered: the flag wins over any cStat, and a cStat of zero or less means
// that no answer is recorded. It may hide the protocol items, and PreencherIdentificacao later
// writes to them without showing them again.
void TfrlDANFeRLRetrato::PreencherStatus()
{
    Band& rodape = Banda(QStringLiteral("rlbDadosAdicionais"));
    qvreport::ReportItem& homologacao = rodape.item(QStringLiteral("rllHomologacao"));
    homologacao.visible = fpNFe->Ide.tpAmb == taHomologacao;
    homologacao.text = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");

    qvreport::ReportItem& motivo = Item(kEmitenteRetrato, QStringLiteral("rllXmotivo"));
    Band& faixa = Banda(QStringLiteral("rlbCanceladaDenegada"));
    // Puts the same text in the issuer block and in the wide band, and turns that band on.
    const auto mostrarFaixa = [&](const QString& texto) {
        motivo.text = texto;
        faixa.visible = true;
        faixa.item(QStringLiteral("RLLCanceladaDenegada")).text = texto;
    };
    // Caption and value are hidden together, so no protocol heading is left standing over an empty
    // field.
    const auto esconderProtocolo = [&] {
        Item(kEmitenteRetrato, QStringLiteral("rllDadosVariaveis3_Descricao")).visible = false;
        Item(kEmitenteRetrato, QStringLiteral("rllDadosVariaveis3")).visible = false;
    };
    const int cStat = fpNFe->procNFe.cStat;
    const TQvTipoEmissao tpEmis = fpNFe->Ide.tpEmis;
    if (fpDANFe->Cancelada()) {
        mostrarFaixa(QStringLiteral("NF-e CANCELADA"));
    } else if (cStat <= 0 && (tpEmis == teNormal || tpEmis == teSCAN)) {
        // Only normal and SCAN emission count as unsent here. With the same cStat, a note issued
        // in another mode reaches a later branch and gets no reason text, as it may be printed
        // before it is authorised.
        motivo.text = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
        esconderProtocolo();
        // Reuses the homologation line for this message, so it becomes visible even when the note
        // belongs to the production environment.
        if (NaoEnviadaNaLinhaDeHomologacao()) {
            homologacao.visible = true;
            homologacao.text = QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL");
        }
    } else if (cStat <= 0) {
        motivo.text.clear();
    } else if (Autorizada(cStat)) {
        // An authorised note needs no reason: the protocol items stay visible and tell it.
        motivo.visible = false;
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        // The layout decides through FaixaDeCancelamento whether the cancellation gets the wide
        // band or only the line in the issuer block. The cancelled flag above does not ask and
        // uses the band.
        if (FaixaDeCancelamento())
            mostrarFaixa(QStringLiteral("NF-e CANCELADA"));
        else
            motivo.text = QStringLiteral("NF-e CANCELADA");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        mostrarFaixa(QStringLiteral("NF-e DENEGADA"));
    } else {
        // Any other answer, such as a rejection, prints the reason given by the service, and the
        // protocol is hidden because the note has no authorisation to show.
        motivo.text = Q(fpNFe->procNFe.xMotivo);
        esconderProtocolo();
    }
    TDFeReportFortes::DiminuirFonteSeNecessario(motivo, 8);
}

// Fills key, number, series, dates and the protocol area. What the protocol area shows depends on
// the emission type: it is first set to a common state and the switch then changes only what
// differs.
void TfrlDANFeRLRetrato::PreencherIdentificacao()
{
    const TNFe& n = *fpNFe;
    // The Id of an NF-e has letters before the key, so only its digits are kept for the printed
    // blocks and the barcodes.
    const std::string chave = SoNumerais(n.infNFe.ID);
    qvreport::ReportItem& rotuloChave = Item(kEmitenteRetrato, QStringLiteral("rllChave"));
    rotuloChave.text = Q(ChaveEmBlocos(chave));
    // Shrinks while the centred key would end within 10 px of the frame.
    const qreal centro = rotuloChave.rect.center().x();
    // The text is centred, so half its width is measured from the centre. With the centre at 400
    // and the frame ending at 560, a text of 300 px fits, as 400 + 150 + 10 is not beyond 560,
    // while 302 px shrinks by a point. The lower bound of 2 ends the loop for a key that never
    // fits.
    const qreal direita = Item(kEmitenteRetrato, QStringLiteral("rliChave")).rect.right();
    while (rotuloChave.font.pixelSize > 2
           && centro + qvreport::textWidth(qvreport::reportFont(rotuloChave.font), rotuloChave.text) / 2 + 10 > direita)
        rotuloChave.font.pixelSize -= Pontos(1);
    CodigoCentrado(Item(kEmitenteRetrato, QStringLiteral("rlbCodigoBarras")), chave);

    const std::string numero = "Nº " + NumeroDaNota();
    std::string serie = std::to_string(n.Ide.serie);
    // Pads the series to three digits: 1 becomes 001 and 12 becomes 012. The size is tested first
    // because it is unsigned: for a series of four digits, 3 - 4 would wrap to a huge count
    // instead of giving none.
    serie = "SÉRIE " + std::string(serie.size() < 3 ? 3 - serie.size() : 0, '0') + serie;
    Definir(kEmitenteRetrato, QStringLiteral("rllNumNF1"), numero);
    Definir(kEmitenteRetrato, QStringLiteral("rllSERIE1"), serie);
    for (const QString& canhoto : {QStringLiteral("rlbReciboHeader"), QStringLiteral("rlbReciboHeaderBarra")}) {
        if (!TemBanda(canhoto))
            continue; // a layout whose stub is no band
        Band& b = Banda(canhoto);
        // The two stubs hold the same data under different item names, and the suffix of the band
        // name tells which set to use.
        const bool barra = canhoto.endsWith(QLatin1String("Barra"));
        b.item(barra ? QStringLiteral("rllNumNFBarra") : QStringLiteral("rllNumNF0")).text = Q(numero);
        b.item(barra ? QStringLiteral("rllSerieBarra") : QStringLiteral("rllSERIE0")).text = Q(serie);
    }
    if (TemBanda(QStringLiteral("rlbReciboHeaderBarra")))
        Banda(QStringLiteral("rlbReciboHeaderBarra")).item(QStringLiteral("rlbCodigoBarrasCanhoto")).image =
            qvreport::code128(Q(chave));
    Definir(kEmitenteRetrato, QStringLiteral("rllNatOperacao"), n.Ide.natOp);
    Definir(kEmitenteRetrato, QStringLiteral("rllEntradaSaida"), TipoNFParaTexto(n.Ide.tpNF));

    const QString dest = QStringLiteral("rlbDestinatario");
    TQvNFe* componente = fpDANFe ? fpDANFe->QvNFe() : nullptr;
    // The field name goes along with the value so that the time can be shown as that element of
    // the note states it, rather than in the local zone of the machine.
    Definir(dest, QStringLiteral("rllEmissao"), TextoDataBr(HoraComoNaNota(componente, n, n.Ide.dEmi, "dhEmi")));
    // From layout 3.10 the exit is one element with its offset, printed as
    // the note names it.
    const TDateTime saida = HoraComoNaNota(componente, n, n.Ide.dSaiEnt, "dhSaiEnt");
    // An exit date of zero means it was not informed and prints blank. The test uses the field of
    // the note, not the converted value.
    Definir(dest, QStringLiteral("rllSaida"), n.Ide.dSaiEnt == 0 ? std::string() : TextoDataBr(saida));
    // Versao is a floating-point number, so it is compared with a small tolerance.
    const bool versao2 = std::abs(n.infNFe.Versao - 2.0) < 1e-9;
    // Version 2.0 of the layout carries the exit time in a field of its own; the other versions
    // take it from the exit date and time.
    const TDateTime hora = versao2 ? n.Ide.hSaiEnt : saida;
    // The whole part of a TDateTime counts days and the fraction is the time of day, so 45000.75
    // prints 18:00:00. A zero fraction is taken as no time given, so an exit at exactly midnight
    // prints blank too.
    const double fracao = hora - std::floor(hora);
    Definir(dest, QStringLiteral("rllHoraSaida"), fracao == 0 ? std::string() : TextoDataHoraBr(hora, "hh:nn:ss"));

    qvreport::ReportItem& legenda = Item(kEmitenteRetrato, QStringLiteral("rllDadosVariaveis3_Descricao"));
    qvreport::ReportItem& dados = Item(kEmitenteRetrato, QStringLiteral("rllDadosVariaveis3"));
    legenda.text = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    qvreport::ReportItem& fs = Item(kEmitenteRetrato, QStringLiteral("rlbCodigoBarrasFS"));
    // The second barcode is shown for the same two emission types whose case below fills it.
    fs.visible = n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA;
    Band& aviso = Banda(QStringLiteral("rlbAvisoContingencia"));
    // Shown for every type but normal; the DPEC case takes it back once the note has a protocol.
    aviso.visible = n.Ide.tpEmis != teNormal;
    aviso.item(QStringLiteral("rllAvisoContingencia")).text =
        QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
    const QString portal[] = {QStringLiteral("rllDadosVariaveis1a"), QStringLiteral("rllDadosVariaveis1b"),
                              QStringLiteral("rllDadosVariaveis1c")};
    // All three portal lines start hidden, so a case that does not mention them, such as the
    // contingency forms or offline emission, prints none.
    for (const QString& p : portal)
        Item(kEmitenteRetrato, p).visible = false;
    // Number and time of receipt on one line; without a time of receipt only the number and the
    // separating space remain.
    const std::string protocolo =
        n.procNFe.nProt + " "
        + (n.procNFe.dhRecbto == 0 ? std::string()
                                   : TextoDataHoraBr(HoraComoNaNota(componente, n, n.procNFe.dhRecbto, "dhRecbto")));
    switch (n.Ide.tpEmis) {
    case teContingencia:
    case teFSDA: {
        legenda.text = QStringLiteral("DADOS DA NF-E");
        // These notes are printed before any authorisation, so a key generated from the note takes
        // the place of the protocol, both as a barcode and in readable blocks.
        const std::string contingencia = TQvNFe::GerarChaveContingencia(n);
        CodigoCentrado(fs, contingencia);
        dados.text = Q(ChaveEmBlocos(contingencia));
        break;
    }
    case teDPEC:
        Item(kEmitenteRetrato, portal[0]).visible = true;
        Item(kEmitenteRetrato, portal[1]).visible = true;
        // Without a protocol the note still rests on its prior registration, so the registration
        // number is asked for. Once it has one, it prints like an authorised note and the warning
        // goes away.
        if (n.procNFe.nProt.empty()) {
            aviso.item(QStringLiteral("rllAvisoContingencia")).text =
                QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do "
                               "Brasil");
            legenda.text = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            // When no registration number was supplied, the item keeps the text it already had.
            if (!fpDANFe->Protocolo.empty())
                dados.text = Q(fpDANFe->Protocolo);
        } else {
            aviso.visible = false;
            dados.text = Q(protocolo);
        }
        break;
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
        for (const QString& p : portal)
            Item(kEmitenteRetrato, p).visible = n.procNFe.cStat > 0;
        // A protocol text set on the DANFE object takes precedence over the one built from the
        // note.
        dados.text = Q(fpDANFe->Protocolo.empty() ? protocolo : fpDANFe->Protocolo);
        break;
    // Keeps the common state set above: the authorisation caption, no portal lines and the
    // contingency warning.
    case teOffLine: break;
    }
    // Both the time and the reason are needed for the sentence; if either is lacking, the item is
    // left as designed.
    if (n.Ide.dhCont > 0 && !n.Ide.xJust.empty())
        aviso.item(QStringLiteral("rllContingencia")).text =
            Q("Data / Hora da entrada em contingência: "
              + TextoDataHoraBr(HoraComoNaNota(componente, n, n.Ide.dhCont, "dhCont"))
              + " Motivo contingência: " + n.Ide.xJust);
}

// Has two layouts. While both logo sizes are zero, it keeps the designed places and returns early;
// otherwise the logo takes its configured size and name and address are arranged around it.
void TfrlDANFeRLRetrato::PreencherEmitente()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    const TEmit& e = fpNFe->Emit;
    const TenderEmit& end = e.EnderEmit;
    qvreport::ReportItem& nome = Item(kEmitenteRetrato, QStringLiteral("rlmEmitente"));
    qvreport::ReportItem& endereco = Item(kEmitenteRetrato, QStringLiteral("rlmEndereco"));
    qvreport::ReportItem& logo = Item(kEmitenteRetrato, QStringLiteral("rliLogo"));
    const QRectF quadro = Item(kEmitenteRetrato, QStringLiteral("rliEmitente")).rect;

    // The stub sentence, formatted from its template every time.
    for (const QString& banda : {QStringLiteral("rlbReciboHeader"), QStringLiteral("rlbReciboHeaderBarra")}) {
        const bool barra = banda.endsWith(QLatin1String("Barra"));
        qvreport::ReportItem& frase =
            Item(banda, barra ? QStringLiteral("rlmRecebemosDe") : QStringLiteral("rllRecebemosDe"));
        // The template is read from the layout once, before the first assignment replaces its %s.
        // Read later, it would already hold a company name and there would be nothing left to
        // substitute, also for the second stub.
        if (FRecebemoDe.empty())
            FRecebemoDe = Item(QStringLiteral("rlbReciboHeader"), QStringLiteral("rllRecebemosDe")).text.toStdString();
        frase.text = Q(ReplaceAll(FRecebemoDe, "%s", e.xNome));
    }
    Definir(kEmitenteRetrato, QStringLiteral("rllInscricaoEstadual"), e.IE);
    Definir(kEmitenteRetrato, QStringLiteral("rllInscrEstSubst"), e.IEST);

    // One non-zero dimension is enough to leave this branch and use the layout for a sized logo.
    if (d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0) {
        Definir(kEmitenteRetrato, QStringLiteral("rllCNPJ"), TextoCNPJouCPF(e.CNPJCPF));
        nome.text = Q(d.ManterNomeImpresso(e.xNome, e.xFant));
        QStringList linhas;
        linhas << Q(RuaENumero(Trim(end.xLgr), end.nro) + " " + Trim(end.xCpl) + " - " + Trim(end.xBairro)
                    + " - CEP:" + TextoCEP(end.CEP) + " - " + end.xMun + " - " + end.UF);
        linhas << Q("TEL: " + TextoTelefone(end.fone));
        if (!d.Site.empty())
            linhas << Q(d.Site);
        if (!d.Email.empty())
            linhas << Q(d.Email);
        endereco.text = linhas.join(QStringLiteral("\r\n"));
        // The address begins where the name ends and takes the rest of the frame less 15 px. With
        // a frame 120 px high and the name ending at 50, it gets 120 - 50 - 15 = 55 px.
        endereco.rect.moveTop(nome.rect.bottom());
        endereco.rect.setHeight(quadro.height() - endereco.rect.top() - 15);
        return;
    }
    // A logo of its own size: name and address placed around it.
    Definir(kEmitenteRetrato, QStringLiteral("rllCNPJ"), TextoCNPJ(e.CNPJCPF));
    nome.text = Q(Trim(e.xNome));
    endereco.autoGrow = true;
    endereco.text =
        Q(RuaENumero(end.xLgr, end.nro) + " " + end.xCpl + " - " + end.xBairro + " - " + end.xMun + " - " + end.UF
          + " - " + TextoCEP(end.CEP) + " - " + TextoTelefone(end.fone) + " " + d.Site + " " + d.Email);
    logo.rect = QRectF(4, 3, d.TamanhoLogoWidth, d.TamanhoLogoHeight);
    nome.rect = QRectF(logo.rect.right() + 2, 3, quadro.width() - d.TamanhoLogoWidth - 8, nome.rect.height());
    endereco.rect.moveLeft(3);
    endereco.font.pixelSize = Pontos(d.Fonte().TamanhoFonteEndereco);
    endereco.rect.moveTop(d.TamanhoLogoWidth == 0 ? nome.rect.bottom() + 1 : logo.rect.bottom() + 1);
    logo.center = false;
    // Stretching makes the image fill exactly the configured width and height, even if that
    // changes its proportions.
    logo.fit = qvreport::ImageFit::Stretch;
    // Both branches give name and address their final rectangles. From the placement above, the
    // size of the logo and the heights of name and address are carried over.
    if (d.LogoemCima) {
        // Centres the logo in the width of the frame on whole pixels: a frame of 270 and a logo of
        // 101 give 135 - 50 = 85.
        logo.rect.moveLeft(std::trunc(quadro.width() / 2) - std::trunc(logo.rect.width() / 2));
        logo.rect.translate(0, d.RecuoLogo);
        nome.autoGrow = true;
        nome.rect = QRectF(quadro.left() + 2, logo.rect.bottom() + 3, quadro.width() - 4, nome.rect.height());
        endereco.alignment = Qt::AlignHCenter | Qt::AlignTop;
        endereco.rect = QRectF(nome.rect.left(), nome.rect.bottom() + 5, nome.rect.width(), endereco.rect.height());
    } else {
        nome.rect.moveTo(4, 12);
        logo.rect.moveTo(4, nome.rect.bottom() + d.RecuoLogo + 5);
        nome.rect.setWidth(quadro.width() - 4);
        nome.rect.translate(0, d.RecuoEmpresa);
        // The address stands beside the logo and uses the width left in the frame, less 4 px at
        // the right.
        const qreal esquerda = logo.rect.right() + 5;
        endereco.rect = QRectF(esquerda, nome.rect.bottom() + 5, quadro.width() - esquerda - 4, endereco.rect.height());
    }
    if (d.RecuoEmpresa != 0)
        nome.rect.translate(0, d.RecuoEmpresa);
    if (d.RecuoEndereco != 0)
        endereco.rect.translate(0, d.RecuoEndereco);
}

void TfrlDANFeRLRetrato::PreencherDestinatario()
{
    const TDest& dest = fpNFe->Dest;
    const TEnderDest& e = dest.EnderDest;
    const QString b = QStringLiteral("rlbDestinatario");
    Definir(b, QStringLiteral("rllDestNome"), dest.xNome);
    // A foreign recipient has an identification of its own instead of a CNPJ or CPF, and it is
    // printed without a mask.
    Definir(b, QStringLiteral("rllDestCNPJ"),
            dest.idEstrangeiro.empty() ? TextoCNPJouCPF(dest.CNPJCPF) : dest.idEstrangeiro);
    Definir(b, QStringLiteral("rllDestEndereco"),
            RuaENumero(e.xLgr, e.nro) + (e.xCpl.empty() ? std::string() : " " + e.xCpl));
    Definir(b, QStringLiteral("rllDestBairro"), e.xBairro);
    Definir(b, QStringLiteral("rllDestCEP"), TextoCEP(e.CEP));
    Definir(b, QStringLiteral("rllDestCidade"), e.xMun);
    Definir(b, QStringLiteral("rllDestFone"), TextoTelefone(e.fone));
    Definir(b, QStringLiteral("rllDestUF"), e.UF);
    Definir(b, QStringLiteral("rllDestIE"), dest.IE);
}

namespace {

// Serves pickup and delivery alike, as both types have the same fields. Item names are the band
// name plus a suffix, so the name in rlbEntrega is rlbEntregaNome; renaming the band means
// renaming its items.
template <class Local> void PreencherLocal(TfrlDANFeRLRetrato& form, qvreport::Band& b, const Local& l)
{
    (void)form;
    // The street decides whether the place was informed. The texts are filled in either case, but
    // a hidden band does not print them.
    b.visible = !l.xLgr.empty();
    const auto definir = [&](const char* nome, const std::string& texto) {
        b.item(b.name + QLatin1String(nome)).text = Q(texto);
    };
    definir("Nome", l.xNome);
    definir("CNPJ", TextoCNPJouCPF(l.CNPJCPF));
    definir("IE", l.IE);
    definir("Endereco", RuaENumero(l.xLgr, l.nro) + (l.xCpl.empty() ? std::string() : " - " + l.xCpl));
    definir("Bairro", l.xBairro);
    definir("CEP", TextoCEP(l.CEP));
    definir("Cidade", l.xMun);
    definir("UF", l.UF);
    definir("Fone", TextoTelefone(l.fone));
}

} // namespace

void TfrlDANFeRLRetrato::PreencherLocalRetirada()
{
    PreencherLocal(*this, Banda(QStringLiteral("rlbRetirada")), fpNFe->Retirada);
}

void TfrlDANFeRLRetrato::PreencherLocalEntrega()
{
    PreencherLocal(*this, Banda(QStringLiteral("rlbEntrega")), fpNFe->Entrega);
}

// Fills the heading cell 0 and the four cells of number, original value, discount and net value.
// An empty invoice number counts as having no invoice.
void TfrlDANFeRLRetrato::PreencherFatura()
{
    Band& b = Banda(QStringLiteral("rlbFaturaReal"));
    const TFat& fat = fpNFe->Cobr.Fat;
    const bool temFatura = !fat.nFat.empty();
    const auto legenda = [&](int i) -> qvreport::ReportItem& {
        return b.item(QStringLiteral("rllFaturaLegenda%1").arg(i));
    };
    const auto valor = [&](int i) -> qvreport::ReportItem& {
        return b.item(QStringLiteral("rllFaturaValor%1").arg(i));
    };
    // The tolerance lets a version stored slightly below 4.0 still count. From version 4 on, the
    // heading no longer depends on indPag and the band needs an invoice; before that, the heading
    // states the payment condition.
    if (fpNFe->infNFe.Versao >= 4.0 - 1e-9) {
        legenda(0).text.clear();
        valor(0).text = QStringLiteral("DADOS DA FATURA");
        b.visible = temFatura && fpDANFe->ExibeCampoFatura;
    } else {
        switch (fpNFe->Ide.indPag) {
        case ipVista: valor(0).text = TextoAVista(); break;
        case ipPrazo: valor(0).text = QStringLiteral("PAGAMENTO A PRAZO"); break;
        default: valor(0).text = QStringLiteral("OUTROS"); break;
        }
        // A payment at sight or in instalments is worth printing even without an invoice, while
        // the remaining value needs one.
        b.visible = fpDANFe->ExibeCampoFatura && (fpNFe->Ide.indPag != ipOutras || temFatura);
    }
    const QStringList legendas{QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"),
                               QStringLiteral("VALOR DESCONTO"), QStringLiteral("VALOR LÍQUIDO")};
    // Holds the left edges of the four cells and the right edge of the last, so PosicoesDaFatura
    // must return at least five values: the loop reads xs[i + 1].
    const std::vector<qreal> xs = PosicoesDaFatura();
    const std::string valores[] = {fat.nFat, Valor(fat.vOrig), Valor(fat.vDesc), Valor(fat.vLiq)};
    for (int i = 0; i < 4; ++i) {
        qvreport::ReportItem& l = legenda(i + 1);
        qvreport::ReportItem& v = valor(i + 1);
        // The band may still be visible for its payment condition, so captions and values are
        // emptied to leave just the heading.
        if (!temFatura) {
            l.text.clear();
            v.text.clear();
            continue;
        }
        l.text = legendas[i];
        l.rect.moveLeft(xs[i]);
        v.text = Q(valores[i]);
        // The value keeps 4 px clear on both sides: a cell from 100 to 240 gives a left edge of
        // 104 and a width of 132.
        v.rect = QRectF(xs[i] + 4, v.rect.top(), xs[i + 1] - xs[i] - 8, v.rect.height());
    }
}

namespace {

// Rows used by n cells of 4 columns and the frame that holds them.
qreal AlturaDaGrade(int usadas)
{
    // Rounds up to whole rows. Four cells need one row and 27 px, five need two and 40 px, nine
    // need three and 53 px. No cells at all still give the height of one row.
    const int linhas = usadas / 4 + (usadas % 4 ? 1 : 0);
    return linhas <= 1 ? 27 : 27 + 13 * (linhas - 1);
}

} // namespace

// Shrinks or extends the frame, the three dividers and the band to the rows in use. For five cells
// the frame is 40 px high, the dividers end at 52 and the band measures 57. The items are found by
// the band name plus Quadro or Divisor.
void TfrlDANFeRLRetrato::AjustarGrade(qvreport::Band& b, int usadas)
{
    const qreal altura = AlturaDaGrade(usadas);
    b.item(b.name + QStringLiteral("Quadro")).rect.setHeight(altura);
    for (int i = 0; i < 3; ++i) {
        qvreport::ReportItem& d = b.item(b.name + QStringLiteral("Divisor%1").arg(i));
        d.line.setP2(QPointF(d.line.x1(), 12 + altura));
    }
    b.height = altura + 17;
}

void TfrlDANFeRLRetrato::ExibirDuplicatas()
{
    Band& b = Banda(QStringLiteral("rlbFatura"));
    const auto& dups = fpNFe->Cobr.Dup;
    b.visible = dups.Count() > 0 && fpDANFe->ExibeCampoDuplicata;
    const int celulas = CelulasDeDuplicatas();
    // Every cell is emptied first, so those beyond the last bill do not keep text from the layout.
    for (int n = 1; n <= celulas; ++n)
        for (const char* c : {"rllFatNum%1", "rllFatData%1", "rllFatValor%1"})
            b.item(QString::fromLatin1(c).arg(n)).text.clear();
    // Limits the loop to the cells that exist, since each index becomes an item name to look up.
    // Bill cells are numbered from 1, payment cells from 0.
    const int usadas = std::min(dups.Count(), celulas);
    for (int i = 0; i < usadas; ++i) {
        b.item(QStringLiteral("rllFatNum%1").arg(i + 1)).text = Q(dups[i].nDup);
        b.item(QStringLiteral("rllFatData%1").arg(i + 1)).text = Q(TextoDataBr(dups[i].dVenc));
        b.item(QStringLiteral("rllFatValor%1").arg(i + 1)).text = Q(Valor(dups[i].vDup));
    }
    AjustarGrade(b, usadas);
}

void TfrlDANFeRLRetrato::ExibirPagamentos()
{
    Band& b = Banda(QStringLiteral("rlbPagamentoReal"));
    const auto& pag = fpNFe->pag;
    // The payment box is one of several ways to show payments, so the band needs that setting as
    // well as at least one payment.
    b.visible = fpDANFe->ExibeCampoDePagamento == eipQuadro && pag.Count() > 0;
    const int celulas = CelulasDePagamentos();
    for (int n = 0; n < celulas; ++n) {
        b.item(QStringLiteral("RLPagDescricao%1").arg(n)).text.clear();
        b.item(QStringLiteral("RLPagValor%1").arg(n)).text.clear();
    }
    const int usadas = std::min(pag.Count(), celulas);
    for (int i = 0; i < usadas; ++i) {
        b.item(QStringLiteral("RLPagDescricao%1").arg(i)).text =
            Q(FormaPagamentoParaDescricao(pag[i].tPag, pag[i].xPag));
        b.item(QStringLiteral("RLPagValor%1").arg(i)).text = Q(Valor(pag[i].vPag));
    }
    AjustarGrade(b, usadas);
}

// Returns the left edge of each cell plus the closing edge at 573, one value more than there are
// cells, which LinhaDeImpostos relies on. Rows of four and five cells use fixed edges; the other
// counts are divided by DivisoresIguais.
std::vector<qreal> TfrlDANFeRLRetrato::DivisoresDosImpostos(int celulas) const
{
    if (celulas == 5)
        return {0, 112, 228, 344, 460, 573};
    if (celulas == 4)
        return {0, 141, 285, 429, 573};
    return DivisoresIguais(0, 573, celulas);
}

namespace {

// One cell of a tax row: its name (NomesDoImposto1/2), value, whether the
// note shows it, and its caption where more cells than designed share the row.
struct CelulaDoImposto {
    QString nome;
    Currency valor;
    bool mostra;
    const char* legendaCurta;
};

// Lays one tax row out: the cells the note shows side by side between the
// dividers for their number, the others hidden; where more cells than
// designed share the row, their captions take their short form.
void LinhaDeImpostos(Band& b, const std::vector<CelulaDoImposto>& celulas, int projetadas,
                     const std::function<std::vector<qreal>(int)>& divisoresPara)
{
    // Points into the caller's vector, which stays unchanged for the whole function.
    std::vector<const CelulaDoImposto*> mostradas;
    for (const CelulaDoImposto& c : celulas)
        if (c.mostra)
            mostradas.push_back(&c);
    const int n = static_cast<int>(mostradas.size());
    const std::vector<qreal> divisores = divisoresPara(n);
    // The designed captions fit up to the designed number of cells, so only a fuller row switches
    // to the short ones.
    const bool apertada = n > projetadas;
    for (const CelulaDoImposto& c : celulas) {
        qvreport::ReportItem& legenda = b.item(QStringLiteral("rllLeg") + c.nome);
        qvreport::ReportItem& valor = b.item(QStringLiteral("rll") + c.nome);
        // The first cell has no divider item, as the frame closes it on the left. The first cell
        // should therefore be one that is shown: the divider of the first shown cell is not moved
        // below.
        qvreport::ReportItem* divisor = &c == &celulas.front() ? nullptr : &b.item(QStringLiteral("rliDiv") + c.nome);
        legenda.visible = valor.visible = c.mostra;
        if (divisor)
            divisor->visible = c.mostra;
    }
    for (int i = 0; i < n; ++i) {
        const CelulaDoImposto& c = *mostradas[static_cast<size_t>(i)];
        const qreal x = divisores[static_cast<size_t>(i)], proximo = divisores[static_cast<size_t>(i) + 1];
        qvreport::ReportItem& legenda = b.item(QStringLiteral("rllLeg") + c.nome);
        qvreport::ReportItem& valor = b.item(QStringLiteral("rll") + c.nome);
        legenda.rect.moveLeft(x + 3);
        if (apertada) {
            legenda.text = QString::fromUtf8(c.legendaCurta);
            legenda.rect.setWidth(proximo - x - 4);
        }
        // The value starts 7 px inside the cell and ends 3 px before the next edge. In a cell from
        // 0 to 112 that is a left edge of 7 and a width of 102, ending at 109.
        valor.rect = QRectF(x + 7, valor.rect.top(), proximo - x - 10, valor.rect.height());
        valor.text = Q(Valor(c.valor));
        if (i > 0) {
            qvreport::ReportItem& d = b.item(QStringLiteral("rliDiv") + c.nome);
            // Only the horizontal place changes; the divider keeps its designed top and bottom.
            d.line = QLineF(x, d.line.y1(), x, d.line.y2());
        }
    }
}

} // namespace

// Spreads the totals over two rows whose number of cells depends on the note. A plain note has
// four cells in the first row and five in the second, and a substitution fund alone makes the
// first row five, still with the designed captions.
void TfrlDANFeRLRetrato::PreencherImpostos()
{
    const TICMSTot& t = fpNFe->Total.ICMSTot;
    Band& b = Banda(QStringLiteral("rlbImposto"));
    const bool tributos = t.vTotTrib.raw() > 0 && fpDANFe->ImprimeTributos == trbNormal;
    // Every tax the note charges is printed: the fund with the substitution,
    // and the destination's share of a sale to a consumer of another state
    // with its fund and the remittent's part.
    const bool difal = t.vICMSUFDest.raw() > 0 || t.vFCPUFDest.raw() > 0 || t.vICMSUFRemet.raw() > 0;
    const auto divisores = [this](int celulas) { return DivisoresDosImpostos(celulas); };
    const QStringList nomes = NomesDoImposto1();
    LinhaDeImpostos(b,
                    {{nomes[0], t.vBC, true, "BASE CÁLC. ICMS"},
                     {nomes[1], t.vICMS, true, "VALOR DO ICMS"},
                     {nomes[2], t.vBCST, true, "BASE CÁLC. ST"},
                     {nomes[3], t.vST, true, "VALOR DO ICMS ST"},
                     {nomes[4], t.vFCPST, t.vFCPST.raw() > 0, "VALOR DO FCP ST"},
                     {nomes[5], t.vICMSUFRemet, difal, "V. ICMS UF REMET."},
                     {nomes[6], t.vFCPUFDest, difal, "V. FCP UF DEST."},
                     {nomes[7], t.vTotTrib, tributos, "V. APROX. TRIB."}},
                    5, divisores);
    const QStringList nomes2 = NomesDoImposto2();
    LinhaDeImpostos(b,
                    {{nomes2[0], t.vFrete, true, "VALOR DO FRETE"},
                     {nomes2[1], t.vSeg, true, "VALOR DO SEGURO"},
                     {nomes2[2], t.vDesc, true, "DESCONTO"},
                     {nomes2[3], t.vOutro, true, "OUTRAS DESP."},
                     {nomes2[4], t.vIPI, true, "VALOR DO IPI"},
                     {nomes2[5], t.vICMSUFDest, difal, "V. ICMS UF DEST."}},
                    5, divisores);
    Definir(QStringLiteral("rlbImposto"), QStringLiteral("rllTotalProdutos"), Valor(t.vProd));
    Definir(QStringLiteral("rlbImposto"), QStringLiteral("rllTotalNF"), Valor(t.vNF));
}

void TfrlDANFeRLRetrato::PreencherTransporte()
{
    const TTransp& t = fpNFe->Transp;
    const QString b = QStringLiteral("rlbTransp");
    Definir(b, QStringLiteral("rllTransNome"), t.Transporta.xNome);
    bool versaoConhecida = false;
    const TVersaoDF versao = NumeroParaVersaoDF(versaoConhecida, fpNFe->infNFe.Versao);
    // A version that is not recognised falls back to the wording of layout 4.00.
    Definir(b, QStringLiteral("rllTransModFrete"),
            ModalidadeFreteParaDescricao(t.modFrete, versaoConhecida ? versao : ve400));
    Definir(b, QStringLiteral("rllTransCodigoANTT"), t.veicTransp.RNTC);
    Definir(b, QStringLiteral("rllTransPlaca"), t.veicTransp.placa);
    Definir(b, QStringLiteral("rllTransUFPlaca"), t.veicTransp.UF);
    Definir(b, QStringLiteral("rllTransCNPJ"), TextoCNPJouCPF(t.Transporta.CNPJCPF));
    Definir(b, QStringLiteral("rllTransEndereco"), t.Transporta.xEnder);
    Definir(b, QStringLiteral("rllTransCidade"), t.Transporta.xMun);
    Definir(b, QStringLiteral("rllTransUF"), t.Transporta.UF);
    Definir(b, QStringLiteral("rllTransIE"), t.Transporta.IE);

    // The order must match the strings built by textos, because the two are paired by index.
    const QString linha[] = {QStringLiteral("rllTransQTDE"),      QStringLiteral("rllTransEspecie"),
                             QStringLiteral("rllTransMarca"),     QStringLiteral("rllTransNumeracao"),
                             QStringLiteral("rllTransPesoBruto"), QStringLiteral("rllTransPesoLiq")};
    const auto textos = [](const TVolCollectionItem& v) {
        // Weights print with three decimals, and a weight of zero is left blank, like a quantity
        // of zero.
        const auto peso = [](Currency p) { return p.raw() > 0 ? TextoValorBr(p.toDouble(), ",0.000") : std::string(); };
        return std::vector<std::string>{
            v.qVol > 0 ? std::to_string(v.qVol) : std::string(), v.esp, v.marca, v.nVol, peso(v.pesoB), peso(v.pesoL)};
    };
    Band& banda = Banda(b);
    // Without volumes the labels are emptied and the band keeps its designed height.
    if (t.Vol.Count() == 0) {
        for (const QString& nome : linha)
            banda.item(nome).text.clear();
        return;
    }
    const std::vector<std::string> primeira = textos(t.Vol[0]);
    for (int c = 0; c < 6; ++c)
        banda.item(linha[c]).text = Q(primeira[c]);
    // One more row of the same labels for each further volume.
    const qreal altura = banda.item(linha[0]).rect.height();
    for (int k = 1; k < t.Vol.Count(); ++k) {
        const std::vector<std::string> v = textos(t.Vol[k]);
        for (int c = 0; c < 6; ++c) {
            // Works on a copy, so that the first row keeps its own name, place and text. The copy
            // for the second volume of rllTransQTDE is named rllTransQTDE1 and lies one row lower.
            qvreport::ReportItem copia = banda.item(linha[c]);
            copia.name = linha[c] + QString::number(k);
            copia.rect.translate(0, k * altura);
            copia.text = Q(v[c]);
            banda.add(copia);
        }
    }
    // The first volume uses the designed row, so only the further ones add height: three volumes
    // in rows of 10 px add 20. Frame, vertical lines and band all grow by this amount, and since
    // it is added to their current size, a second run would enlarge them again.
    const qreal cresce = (t.Vol.Count() - 1) * altura;
    banda.item(QStringLiteral("rliTransp"))
        .rect.setHeight(banda.item(QStringLiteral("rliTransp")).rect.height() + cresce);
    for (qvreport::ReportItem& i : banda.items)
        if (i.name == QLatin1String("rliTransp614") || i.name.startsWith(QLatin1String("rliTranspVol")))
            i.line.setP2(i.line.p2() + QPointF(0, cresce));
    banda.height += cresce;
}

// Prepares both the standard and the bar stub and shows the one chosen by PosCanhotoLayout. A
// summary moves the lines and captions down to make room for it.
void TfrlDANFeRLRetrato::PosicionarCanhoto()
{
    TQvNFeDANFeRL& d = *fpDANFe;
    const bool barra = d.PosCanhotoLayout == prlBarra;
    const bool resumo = d.ExibeResumoCanhoto;
    const TNFe& n = *fpNFe;
    // A text given in the settings replaces the summary built from issue date, recipient and total
    // of the note.
    const std::string textoResumo =
        !d.TextoResumoCanhoto.empty()
            ? d.TextoResumoCanhoto
            : "EMISSÃO: " + TextoDataBr(HoraComoNaNota((fpDANFe ? fpDANFe->QvNFe() : nullptr), n, n.Ide.dEmi, "dhEmi"))
                  + "  -  " + "DEST. / REM.: " + n.Dest.xNome + "  -  " + "VALOR TOTAL: R$ "
                  + Valor(n.Total.ICMSTot.vNF);
    Band& p = Banda(QStringLiteral("rlbReciboHeader"));
    Band& b = Banda(QStringLiteral("rlbReciboHeaderBarra"));
    p.visible = !barra;
    b.visible = barra;

    // Standard: the line and the captions follow the summary.
    qvreport::ReportItem& r = p.item(QStringLiteral("rllResumo"));
    // EsconderPreImpresso has already hidden the summary of both stubs on continuous forms;
    // without this condition the assignments below would show it again.
    const bool preImpresso = d.FormularioContinuo();
    r.visible = resumo && !preImpresso;
    r.text = Q(textoResumo);
    const qreal y = resumo ? 25 : 15;
    p.item(QStringLiteral("rliCanhoto1")).line = QLineF(0, y, 603, y);
    p.item(QStringLiteral("rliCanhoto2")).line = QLineF(102, y, 102, 57);
    p.item(QStringLiteral("rllDataRecebimento")).rect.moveTop(y + 3);
    p.item(QStringLiteral("rllIdentificacao")).rect.moveTop(y + 3);

    // Bar.
    const qreal altura = 65 + (resumo ? 20 : 0);
    const qreal linha = resumo ? 36 : 20;
    const qreal direita = resumo ? 13 : 1;
    b.height = altura;
    b.item(QStringLiteral("rliCanhotoBarra")).rect.setHeight(altura);
    qvreport::ReportItem& rb = b.item(QStringLiteral("rlmResumo"));
    rb.visible = resumo && !preImpresso;
    rb.text = Q(textoResumo);
    b.item(QStringLiteral("rliCanhotoBarra1")).line = QLineF(0, linha, 740, linha);
    b.item(QStringLiteral("rliCanhotoBarra2")).line = QLineF(102, linha, 102, altura);
    b.item(QStringLiteral("rliCanhotoBarra3")).line = QLineF(447, 0, 447, altura);
    b.item(QStringLiteral("rllDataRecebimentoBarra")).rect.moveTop(linha + 1);
    b.item(QStringLiteral("rllIdentificacaoBarra")).rect.moveTop(linha + 1);
    for (const QString& nome :
         {QStringLiteral("rllNFeBarra"), QStringLiteral("rllNumNFBarra"), QStringLiteral("rllSerieBarra")})
        b.item(nome).rect.moveTop(direita);
    b.item(QStringLiteral("rlbCodigoBarrasCanhoto")).rect.moveTop(linha + 3);

    // On top (header) or at the foot of page 1 (footer, after the
    // additional data: the cut line first, then the stub); page 1 only.
    const BandKind tipo = d.PosCanhoto == prRodape ? BandKind::PageFooter : BandKind::PageHeader;
    Band& corte = Banda(QStringLiteral("rlbDivisaoRecibo"));
    for (Band* canhoto : {&p, &b, &corte}) {
        canhoto->kind = tipo;
        // Decided for each page at print time. It leaves the visible flags alone, so the stub
        // layout that was not chosen does not print on page 1 either.
        canhoto->beforePrint = [this](Band&, bool& imprime) { imprime = RLNFe.pageNumber() == 1; };
    }
    if (tipo == BandKind::PageFooter) {
        auto it = std::find_if(RLNFe.bands.begin(), RLNFe.bands.end(), [&](const Band& x) { return &x == &corte; });
        auto primeiro = std::find_if(RLNFe.bands.begin(), RLNFe.bands.end(), [&](const Band& x) { return &x == &p; });
        // Relinks the cut line just before the standard stub inside the same list, so no band is
        // copied and references to bands stay valid. As a header no move is needed.
        RLNFe.bands.splice(primeiro, RLNFe.bands, it);
    }
}

// On a continuous form the paper carries the frames, captions and issuer data, so these are hidden
// while the values of the note, such as the number and series, still print. The filling methods
// that run later change texts and places but do not show these items again.
void TfrlDANFeRLRetrato::EsconderPreImpresso()
{
    for (const char* nome : {"rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rllRecebemosDe", "rllResumo",
                             "rllDataRecebimento", "rllIdentificacao", "rllNFe"})
        Item(QStringLiteral("rlbReciboHeader"), QString::fromLatin1(nome)).visible = false;
    for (const char* nome :
         {"rliCanhotoBarra", "rliCanhotoBarra1", "rliCanhotoBarra2", "rliCanhotoBarra3", "rlmRecebemosDe", "rlmResumo",
          "rllDataRecebimentoBarra", "rllIdentificacaoBarra", "rllNFeBarra"})
        Item(QStringLiteral("rlbReciboHeaderBarra"), QString::fromLatin1(nome)).visible = false;
    Banda(QStringLiteral("rlbDivisaoRecibo")).visible = false;
    for (const char* nome : {"rliDANFE", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida",
                             "rliEntradaSaida", "rllEmitente", "rliEmitente", "rliLogo", "rlmEmitente", "rlmEndereco",
                             "rllChaveAcesso", "rliChave", "rliChave1", "rliChave2"})
        Item(kEmitenteRetrato, QString::fromLatin1(nome)).visible = false;
}

// Gives the whole issuer area to the logo. Name and address are hidden rather than emptied, so
// PreencherEmitente can still fill them afterwards without printing them.
void TfrlDANFeRLRetrato::ExpandirLogo()
{
    Item(kEmitenteRetrato, QStringLiteral("rlmEmitente")).visible = false;
    Item(kEmitenteRetrato, QStringLiteral("rlmEndereco")).visible = false;
    qvreport::ReportItem& logo = Item(kEmitenteRetrato, QStringLiteral("rliLogo"));
    logo.rect = QRectF(2, 14, 268, 101);
    TDFeReportFortes::AjustarLogo(logo, fpDANFe->ExpandeLogoMarcaConfig());
}

} // namespace qvfiscal
