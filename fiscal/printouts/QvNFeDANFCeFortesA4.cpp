/*
 * Lays out one consumer note on A4 by building a banded report and filling it as it prints. The
 * component makes a temporary form for each print; the form's constructor copies the note pointer,
 * sets paper, margins and scale, and registers the bands with handlers that run only once Executar
 * starts the layout. Record callbacks store the current item or payment index in the form, and the
 * row handlers read it back. A typical handler clears its band, adds texts at fixed positions,
 * settles the height and draws the frame last, because the frame copies the height it finds.
 */
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/DescricaoNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/DANFCePilha.h"
#include "fiscal/printouts/DANFCeTextos.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/TextoImpressao.h"
#include "fiscal/services/HoraDaNota.h"
#include "platform/report/Barcodes.h"
#include "platform/report/ReportLayout.h"

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;
using qvreport::ReportItem;

namespace {

// Background for rows with an odd FNumItem, so the second, fourth and sixth items are shaded and
// the first stays plain.
const QColor kSombreado(0xEE, 0xEE, 0xEE);
// Side lines alone let consecutive bands read as one open box. kLadosEBase closes such a box at
// the bottom, and kTodos is for blocks that stand alone.
constexpr Qt::Edges kLados = Qt::LeftEdge | Qt::RightEdge;
constexpr Qt::Edges kLadosEBase = Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
constexpr Qt::Edges kTodos = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// "R$ ,0.00": money after the prefix; negative "R$ -1,00".
QString Reais(double v) { return Q(v < 0 ? "R$ -" + TextoValorBr(-v) : "R$ " + TextoValorBr(v)); }

// Builds the item but does not place it; the caller still has to hand the result to Band::add.
ReportItem Rotulo(const QString& nome, QRectF caixa, const QString& texto, qreal px = 13, bool negrito = false,
                  Qt::Alignment alinhamento = kEsq)
{
    return Texto(nome, caixa, texto, px, negrito, alinhamento);
}

// A label that sizes itself to its text (auto-sized labels of the design).
ReportItem RotuloLivre(const QString& nome, qreal x, qreal y, const QString& texto, qreal px = 13, bool negrito = false)
{
    // The box runs from x to 760 whatever the text, so a label at 112 gets 648 px. Nothing here
    // stops it from running under a neighbour placed further right.
    return Texto(nome, {x, y, 760 - x, 16}, texto, px, negrito);
}

// The band's frame on the given sides, at its final height.
void Moldura(Band& b, qreal largura, Qt::Edges lados)
{
    // The height is copied at this moment, so a handler must set or close the band's height before
    // calling this. The frame is an ordinary item of the band, and a second call without clearing
    // the items would add a second frame.
    ReportItem q = Quadro({0, 0, largura, b.height}, b.name + QStringLiteral("Moldura"));
    q.edges = lados;
    b.add(q);
}

} // namespace

// ---------------------------------------------------------------- component

void TQvNFeDANFCeFortesA4::ImprimirDANFEPDF(const TNFe* ANFe)
{
    // Checked before the base class does any work, because the handlers later pass QvNFe() on when
    // they convert the note's times.
    if (!QvNFe())
        throw EQvNFeException("Componente QvNFe não atribuído");
    DANFCeRelatorio::ImprimirDANFEPDF(ANFe);
}

// The form lives only for this call. Its handlers capture its address, so the layout has to finish
// inside Executar, and what comes back is the finished page document. The first flag is ignored
// here; the cancelled mark is read from Cancelada() while the fiscal band is filled.
qvreport::PageDocument TQvNFeDANFCeFortesA4::MontarPaginas(bool, bool resumido, TQvNFeDANFCeFiltro filtro)
{
    TfrmQvDANFCeFortesFrA4 form(*this);
    return form.Executar(resumido, filtro);
}

// Swaps the title's extension for .pdf by cutting as many characters from the end as
// ExtensaoDoArquivo returns. If that is ".xml", "nota.xml" loses 4 of its 8 characters and becomes
// "nota.pdf"; if it is empty, ".pdf" is simply appended.
std::string TQvNFeDANFCeFortesA4::NomePadraoPDF(bool cancelado) const
{
    const std::string titulo = TituloDoTrabalho(cancelado);
    return titulo.substr(0, titulo.size() - ExtensaoDoArquivo(titulo).size()) + ".pdf";
}

// --------------------------------------------------------------------- form

TfrmQvDANFCeFortesFrA4::TfrmQvDANFCeFortesFrA4(TQvNFeDANFCeFortesA4& owner) : FQvNFeDANFCeFortesA4(owner)
{
    // The band handlers registered here hold this form's address, so the object must stay where it
    // was constructed until the report has run.
    FormCreate();
}

// Prepares the report in a fixed order: the paper size must be known before CriarBandas, since
// RLBand6 is framed during construction and asks LarguraBanda for its width.
void TfrmQvDANFCeFortesFrA4::FormCreate()
{
    // Borrowed from the component, not owned. The handlers dereference it without a check, so a
    // note has to be set before the form is created.
    fpNFe = FQvNFeDANFCeFortesA4.FpNFe;
    rlReportA4.paperMm = QSizeF(210, 297);
    rlReportA4.defaultFont = Fonte(13);
    rlReportA4.previewCaption = QStringLiteral("DANFCe");
    TDFeReportFortes::AjustarMargem(rlReportA4, FQvNFeDANFCeFortesA4);
    rlReportA4.scale = TDFeReportFortes::FatorEscala(FQvNFeDANFCeFortesA4);
    CriarBandas();
    FRecebemoDe = "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
}

// Clears the two record indexes, then runs the layout, which calls the handlers registered in
// CriarBandas.
qvreport::PageDocument TfrmQvDANFCeFortesFrA4::Executar(bool resumido, TQvNFeDANFCeFiltro filtro)
{
    FFiltro = filtro;
    FResumido = resumido;
    FNumItem = 0;
    FNumPag = 0;
    return qvreport::ReportLayout::run(rlReportA4);
}

// Worked out from the component's margins on each call, so frames follow a margin change. The
// texts inside the bands sit at fixed x positions and do not move with it.
qreal TfrmQvDANFCeFortesFrA4::LarguraBanda() const
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    return rlReportA4.paperPx().width() - qvreport::mmToPx(c.MargemEsquerda) - qvreport::mmToPx(c.MargemDireita);
}

// Decides whether page 1 gets the receipt stub and its cutting line. A name made only of blanks
// counts as no name.
bool TfrmQvDANFCeFortesFrA4::ConsumidorNomeado() const { return !Trim(fpNFe->Dest.xNome).empty(); }

// Joins the address from the street onwards, giving each later part its separator only when it has
// content. Street "Rua A", number "10", no complement and district "Centro" give "Rua A, 10 -
// Centro", with no doubled dash where the complement is absent.
std::string TfrmQvDANFCeFortesFrA4::MontarEnderecoEmitenteA4() const
{
    const TenderEmit& e = fpNFe->Emit.EnderEmit;
    std::string t = e.xLgr;
    // Captures the text by reference, so each call appends to the string being built.
    auto junta = [&t](const char* sep, const std::string& v) {
        if (!v.empty())
            t += sep + v;
    };
    junta(", ", e.nro);
    junta(" - ", e.xCpl);
    junta(" - ", e.xBairro);
    junta(" - ", e.xMun);
    junta(" - ", e.UF);
    // The postal code is numeric and zero stands for not informed, hence the comparison instead of
    // an emptiness test.
    if (e.CEP != 0)
        t += " - " + TextoCEP(static_cast<long long>(e.CEP));
    if (!e.fone.empty())
        t += " - TEL: " + TextoTelefone(e.fone);
    return t;
}

// Builds the one-line tax text for the normal mode from the component's three amounts, not from
// the note's own total. A sum that is not above zero gives an empty string, and an amount that is
// not above zero is left out.
std::string TfrmQvDANFCeFortesFrA4::TextoTributosAproximados() const
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const double fed = c.vTribFed.toDouble();
    const double est = c.vTribEst.toDouble();
    const double mun = c.vTribMun.toDouble();
    if (!(fed + est + mun > 0))
        return {};
    // Picks the connectors. With 10 federal, 5 state and 2 municipal the federal part ends in a
    // comma and the state part in "e"; with 10 federal and 5 state only, the federal part ends in
    // "e" and the state part closes the sentence.
    const bool ambos = est > 0 && mun > 0;
    std::string t = "Tributos aproxidamente R$:";
    if (fed > 0)
        t += " " + TextoValorBr(fed) + (ambos ? " Federal, " : " Federal e ");
    if (est > 0)
        t += " " + TextoValorBr(est) + (ambos ? " Estadual e " : " Estadual");
    if (mun > 0)
        t += " " + TextoValorBr(mun) + " municipal";
    return t;
}

// Chooses the caption from which amounts are above zero: federal with municipal but no state means
// services, federal with state but no municipal means goods. Every other mix, including no tax at
// all, gets the combined caption.
std::string TfrmQvDANFCeFortesFrA4::LegendaPelosProdutos() const
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const bool fed = c.vTribFed.toDouble() > 0;
    const bool est = c.vTribEst.toDouble() > 0;
    const bool mun = c.vTribMun.toDouble() > 0;
    if (fed && mun && !est)
        return "pelos serviços :";
    if (fed && est && !mun)
        return "pelos produtos :";
    return "pelos produtos/serviços :";
}

// Registers the bands in the sequence they are meant to appear; their numbers do not follow it, as
// RLBand9 comes before RLBand15, RLBand16 and RLBand10. Most bands start empty and get their items
// from a handler at print time.
void TfrmQvDANFCeFortesFrA4::CriarBandas()
{
    qvreport::Report& r = rlReportA4;
    r.addBand(BandKind::PageHeader, 58, QStringLiteral("rlbReciboHeader")).beforePrint = [this](Band& b, bool& print) {
        rlbReciboHeaderBeforePrint(b, print);
    };
    Band& corte = r.addBand(BandKind::PageHeader, 16, QStringLiteral("rlbDivisaoRecibo"));
    corte.beforePrint = [this](Band& b, bool& print) {
        // Page headers come up on each page, so the page test limits this one to the first. The
        // condition must stay the same as in rlbReciboHeaderBeforePrint, or a cutting line could
        // appear without a stub above it.
        print = rlReportA4.pageNumber() == 1 && ConsumidorNomeado();
        b.items.clear();
        ReportItem l = Linha(0, 6, 794, 6, QStringLiteral("rliDivisao"));
        l.penStyle = Qt::DotLine;
        b.add(l);
    };
    r.addBand(BandKind::Title, 80, QStringLiteral("RLBand1")).beforePrint = [this](Band& b, bool&) {
        RLBand1BeforePrint(b);
    };
    Band& titulo = r.addBand(BandKind::Title, 36, QStringLiteral("RLBand2"));
    titulo.add(RotuloLivre(QStringLiteral("RLLabel6"), 112, 0,
                           QStringLiteral("DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"),
                           13, true));
    titulo.add(RotuloLivre(QStringLiteral("RLLabel7"), 200, 16,
                           QStringLiteral("Não permite aproveitamento de crédito de ICMS"), 13, true));
    // The two labels are added once during construction and are not rebuilt. The frame is added
    // only while the band holds exactly those two items; afterwards it holds three, so a repeated
    // call adds no second frame. Adding another fixed label means changing this number.
    titulo.beforePrint = [this](Band& b, bool&) {
        if (b.items.size() == 2)
            Moldura(b, LarguraBanda(), kLadosEBase);
    };
    r.addBand(BandKind::ColumnHeader, 18, QStringLiteral("RLBand3")).beforePrint = [this](Band& b, bool&) {
        // RLBand4 tests the same option for its discount and surcharge cells; the two must agree
        // or those columns would lose their headings.
        const bool desc = FQvNFeDANFCeFortesA4.ImprimeDescAcrescItem;
        // The column band repeats on following pages, and without clearing, its labels and frame
        // would pile up on each one.
        b.items.clear();
        b.add(Rotulo(QStringLiteral("RLLabel8"), {0, 0, 105, 16}, QStringLiteral("Produto")));
        b.add(RotuloLivre(QStringLiteral("RLLabel9"), 112, 0, QStringLiteral("Descrição do Produto")));
        b.add(Rotulo(QStringLiteral("RLLabel10"), {320, 0, 92, 16}, QStringLiteral("Quantidade"), 13, false, kDir));
        b.add(RotuloLivre(QStringLiteral("RLLabel11"), 418, 0, QStringLiteral("Vlr.Unitário")));
        if (desc) {
            b.add(RotuloLivre(QStringLiteral("RLLabel12"), 498, 0, QStringLiteral("Desconto")));
            b.add(RotuloLivre(QStringLiteral("RLLabel13"), 565, 0, QStringLiteral("Acrésc/Frete")));
        }
        b.add(RotuloLivre(QStringLiteral("RLLabel14"), 648, 0, QStringLiteral("Valor Total")));
        Moldura(b, LarguraBanda(), kLadosEBase);
    };

    qvreport::SubDetail& itens = r.addSubDetail(QStringLiteral("subItens"));
    // Stores the index for RLBand4 and reports whether that item exists. With three items, a call
    // with 3 returns false and leaves FNumItem at 3, past the last item, so code that runs after
    // the rows must not index Det with it.
    itens.onDataRecord = [this](int i) {
        FNumItem = i;
        return i < fpNFe->Det.Count();
    };
    itens.addBand(BandKind::Detail, 16, QStringLiteral("RLBand4")).beforePrint = [this](Band& b, bool&) {
        RLBand4BeforePrint(b);
    };
    // One row of the summary under the items: band name, caption and whether both texts are bold.
    // The amount is not stored here, because it is looked up from the note at print time by band
    // name.
    struct Resumo {
        const char* banda;
        const char* legenda;
        bool negrito;
    };
    // The names in this table are compared again inside the handler. A new row without its own
    // branch there would show the note's total, which is the fallback meant for RLBand14.
    for (const Resumo& s : {Resumo{"RLBand5", "Subtotal :", true}, Resumo{"RLBand12", "Valor Desconto :", false},
                            Resumo{"RLBand13", "Valor Acréscimo :", false}, Resumo{"RLBand17", "Valor Frete :", false},
                            Resumo{"RLBand14", "VALOR TOTAL :", true}}) {
        // The row is captured by copy because the handler runs long after this loop and its
        // temporary table are gone. The pointers inside it lead to string literals, which last for
        // the whole program.
        itens.addBand(BandKind::Summary, 18, QString::fromLatin1(s.banda)).beforePrint = [this, s](Band& b,
                                                                                                   bool& print) {
            const TICMSTot& t = fpNFe->Total.ICMSTot;
            const QString nome = b.name;
            double valor = 0;
            if (nome == QLatin1String("RLBand5")) {
                valor = t.vProd.toDouble();
            } else if (nome == QLatin1String("RLBand12")) {
                valor = t.vDesc.toDouble();
                print = valor > 0;
            } else if (nome == QLatin1String("RLBand13")) {
                print = (t.vFrete + t.vSeg + t.vOutro).toDouble() > 0;
                valor = (t.vSeg + t.vOutro).toDouble();
            } else if (nome == QLatin1String("RLBand17")) {
                valor = t.vFrete.toDouble();
                print = valor > 0;
            } else {
                valor = t.vNF.toDouble();
            }
            // Leaves the items alone when the row is suppressed. RLBand5 and RLBand14 never assign
            // print, so they keep whatever value the engine passed in.
            if (!print)
                return;
            b.items.clear();
            if (nome == QLatin1String("RLBand5")) {
                b.add(RotuloLivre(QStringLiteral("RLLabel15"), 0, 0, QStringLiteral("Quantidade Total de Itens:")));
                // Counts the note's item rows, not units sold: two rows of 5 units each show 2.
                // The ",0" format drops the decimals.
                b.add(RotuloLivre(QStringLiteral("RLLabel16"), 159, 0, Q(TextoValorBr(fpNFe->Det.Count(), ",0"))));
            }
            // The caption is read as UTF-8 because it can hold accents, while the band names are
            // plain ASCII.
            b.add(Rotulo(nome + QStringLiteral("Legenda"), {422, 0, 134, 16}, QString::fromUtf8(s.legenda), 13,
                         s.negrito, kDir));
            b.add(Rotulo(nome + QStringLiteral("Valor"), {560, 0, 154, 16}, Reais(valor), 13, s.negrito, kDir));
            // The freight row has no side lines.
            if (nome != QLatin1String("RLBand17"))
                Moldura(b, LarguraBanda(), kLados);
        };
    }

    // The payment heading has a sub-detail of its own so that it is not repeated for each payment.
    // It depends on nothing in the note, so its labels and frame are added right here, without a
    // handler.
    qvreport::SubDetail& tituloPagamentos = r.addSubDetail(QStringLiteral("RLSubDetail1Titulo"));
    Band& t6 = tituloPagamentos.addBand(BandKind::Detail, 19, QStringLiteral("RLBand6"));
    t6.add(
        Rotulo(QStringLiteral("RLLabel17"), {419, -1, 137, 18}, QStringLiteral("Forma de Pagamento"), 13, false, kDir));
    t6.add(Linha(419, 17, 556, 17));
    t6.add(Rotulo(QStringLiteral("RLLabel18"), {559, 1, 155, 16}, QStringLiteral("Valor Pago"), 13, false, kDir));
    t6.add(Linha(559, 17, 714, 17));
    Moldura(t6, LarguraBanda(), kLados);

    qvreport::SubDetail& pagamentos = r.addSubDetail(QStringLiteral("RLSubDetail1"));
    // Works like the item callback: FNumPag selects the payment for RLBand7 and ends up past the
    // last one.
    pagamentos.onDataRecord = [this](int i) {
        FNumPag = i;
        return i < fpNFe->pag.Count();
    };
    pagamentos.addBand(BandKind::Detail, 18, QStringLiteral("RLBand7")).beforePrint = [this](Band& b, bool&) {
        const TpagCollectionItem& p = fpNFe->pag[FNumPag];
        b.items.clear();
        b.add(Rotulo(QStringLiteral("RLLabel19"), {418, 0, 137, 16}, Q(FormaPagamentoParaDescricao(p.tPag, p.xPag)), 13,
                     false, kDir));
        b.add(Rotulo(QStringLiteral("RLLabel20"), {559, 0, 155, 16}, Reais(p.vPag.toDouble()), 13, false, kDir));
        Moldura(b, LarguraBanda(), kLados);
    };
    // The change stored in the note wins when it is not zero; otherwise the component's value is
    // used. Note 0 and component 5 print "R$ 5,00", while a negative value in the note hides the
    // row without falling back to the component.
    pagamentos.addBand(BandKind::Summary, 18, QStringLiteral("RLBand8")).beforePrint = [this](Band& b, bool& print) {
        const double troco =
            fpNFe->pag.vTroco.toDouble() != 0 ? fpNFe->pag.vTroco.toDouble() : FQvNFeDANFCeFortesA4.vTroco.toDouble();
        print = troco > 0;
        if (!print)
            return;
        b.items.clear();
        b.add(Rotulo(QStringLiteral("RLLabel21"), {508, 0, 48, 16}, QStringLiteral("Troco :"), 13, true, kDir));
        b.add(Rotulo(QStringLiteral("RLLabel22"), {559, 0, 155, 16}, Reais(troco), 13, true, kDir));
        Moldura(b, LarguraBanda(), kLados);
    };

    // The closing blocks have no record callback. The optional ones switch themselves off through
    // print, and the footer is the summary, so it comes after all of them.
    qvreport::SubDetail& fim = r.addSubDetail(QStringLiteral("RLSubDetail2"));
    fim.addBand(BandKind::Detail, 17, QStringLiteral("RLBand9")).beforePrint = [this](Band& b, bool& print) {
        RLBand9BeforePrint(b, print);
    };
    fim.addBand(BandKind::Detail, 73, QStringLiteral("RLBand15")).beforePrint = [this](Band& b, bool& print) {
        RLBand15BeforePrint(b, print);
    };
    fim.addBand(BandKind::Detail, 17, QStringLiteral("RLBand16")).beforePrint = [this](Band& b, bool&) {
        RLBand16BeforePrint(b);
    };
    fim.addBand(BandKind::Detail, 35, QStringLiteral("RLBand10")).beforePrint = [this](Band& b, bool& print) {
        RLBand10BeforePrint(b, print);
    };
    fim.addBand(BandKind::Detail, 105, QStringLiteral("RLBand11")).beforePrint = [this](Band& b, bool&) {
        RLBand11BeforePrint(b);
    };
    fim.addBand(BandKind::Detail, 44, QStringLiteral("rlbConsumidor")).beforePrint = [this](Band& b, bool&) {
        rlbConsumidorBeforePrint(b);
    };
    fim.addBand(BandKind::Summary, 173, QStringLiteral("rlbRodape")).beforePrint = [this](Band& b, bool&) {
        rlbRodapeBeforePrint(b);
    };
}

// Fills the tear-off stub, which is shown on page 1 for a named consumer only.
void TfrmQvDANFCeFortesFrA4::rlbReciboHeaderBeforePrint(Band& b, bool& print)
{
    print = rlReportA4.pageNumber() == 1 && ConsumidorNomeado();
    if (!print)
        return;
    const TNFe& n = *fpNFe;
    b.items.clear();
    // These three lines divide the stub: the horizontal one separates the sentences from the
    // fields to sign, the one at 102 parts the date from the signature, and the one at 602 sets
    // off the number and series.
    b.add(Linha(0, 25, 603, 25));
    b.add(Linha(102, 25, 102, 57));
    b.add(Linha(602, 0, 602, 57));
    // The issuer's name is put in by plain text replacement, so a percent sign in the name is
    // harmless, which it would not be in a printf format.
    b.add(Rotulo(QStringLiteral("rllRecebemosDe"), {4, 4, 596, 9}, Q(ReplaceAll(FRecebemoDe, "%s", n.Emit.xNome)), 7));
    b.add(Rotulo(QStringLiteral("rllResumo"), {60, 14, 486, 10},
                 Q("EMISSÃO: " + TextoDataBr(HoraComoNaNota(FQvNFeDANFCeFortesA4.QvNFe(), n, n.Ide.dEmi, "dhEmi"))
                   + "  -  " + "DEST. / REM.: " + n.Dest.xNome + "  -  " + "VALOR TOTAL: R$ "
                   + TextoValorBr(n.Total.ICMSTot.vNF.toDouble())),
                 8, false, kCentro));
    b.add(RotuloLivre(QStringLiteral("rllDataRecebimento"), 3, 28, QStringLiteral("DATA DE RECEBIMENTO"), 7));
    b.add(RotuloLivre(QStringLiteral("rllIdentificacao"), 105, 28,
                      QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 7));
    b.add(Rotulo(QStringLiteral("rllNFCe"), {608, 2, 106, 16}, QStringLiteral("NFC-e"), 15, false, kCentro));
    // Uses the same number formatting as RLBand11, so stub and fiscal block show the same number.
    b.add(Rotulo(QStringLiteral("rllNumNF0"), {617, 20, 94, 16},
                 Q("Nº " + danfce::NumeroNota(n, FQvNFeDANFCeFortesA4.FormatarNumeroDocumento)), 13, true, kCentro));
    // The series is padded to three digits: 1 becomes "001".
    b.add(Rotulo(QStringLiteral("rllSERIE0"), {631, 37, 68, 16}, Q(" Série " + ZerosAEsquerda(n.Ide.serie, 3)), 13,
                 false, kCentro));
    // Set again before framing, because Moldura draws to the height the band has at that moment.
    b.height = 58;
    Moldura(b, LarguraBanda(), kTodos);
}

// Fills the issuer block. The positions are fixed: without a logo the texts still start at 80, and
// without the trade name its line simply stays blank.
void TfrmQvDANFCeFortesFrA4::RLBand1BeforePrint(Band& b)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const TEmit& e = fpNFe->Emit;
    b.items.clear();
    ReportItem logo = Imagem(QStringLiteral("imgLogo"), {4, 5, 75, 70});
    logo.fit = qvreport::ImageFit::Scale;
    // The image joins the band only when it was loaded, so a missing logo leaves no item behind.
    if (TDFeReportFortes::CarregarLogo(logo, c.Logo))
        b.add(logo);
    if (c.ImprimeNomeFantasia)
        b.add(Rotulo(QStringLiteral("lNomeFantasia"), {80, 8, 629, 18}, Q(e.xFant), 15, true, kCentro));
    b.add(Rotulo(QStringLiteral("RLLabel1"), {80, 26, 629, 16}, Q(e.xNome), 13, false, kCentro));
    b.add(RotuloLivre(QStringLiteral("RLLabel2"), 80, 43, Q("CNPJ: " + TextoCNPJ(e.CNPJCPF))));
    if (!Trim(e.IM).empty())
        b.add(
            Rotulo(QStringLiteral("RLLabel4"), {255, 43, 221, 16}, Q("Inscrição Municipal: " + e.IM), 13, false, kDir));
    if (!Trim(e.IE).empty())
        b.add(
            Rotulo(QStringLiteral("RLLabel5"), {492, 43, 217, 16}, Q("Inscrição Estadual: " + e.IE), 13, false, kDir));
    b.add(Rotulo(QStringLiteral("RLMemo3"), {80, 60, 630, 16}, Q(MontarEnderecoEmitenteA4()), 13, false, kCentro));
    b.height = 80;
    Moldura(b, LarguraBanda(), kTodos);
}

// Fills one item row. The description may wrap, so the row is measured after all its cells are in
// place and the frame is added last at the measured height.
void TfrmQvDANFCeFortesFrA4::RLBand4BeforePrint(Band& b)
{
    TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const TDetCollectionItem& det = fpNFe->Det[FNumItem];
    const TProd& p = det.Prod;
    b.items.clear();
    // Switched back on for each row, since the end of this handler switches it off.
    b.autoGrow = true;
    // The engine's alternating row shading.
    b.background = FNumItem % 2 ? kSombreado : QColor();
    b.add(Rotulo(QStringLiteral("RLLabel23"), {0, 0, 106, 16}, Q(p.cProd), 11));
    std::string descricao = p.xProd;
    if (!det.infAdProd.empty())
        descricao += " - " + det.infAdProd;
    ReportItem memo = Memo(QStringLiteral("RLMemo1"), {112, 0, 202, 14},
                           danfce::ComQuebras(descricao, c.CaractereQuebraDeLinha()), 11);
    // The description is the cell that may grow; the other cells keep their fixed 16 px boxes.
    memo.autoGrow = true;
    b.add(memo);
    b.add(Rotulo(QStringLiteral("RLLabel24"), {320, 0, 91, 16},
                 Q(c.FormatarQuantidade(p.qCom.toDouble(), true) + " " + p.uCom), 11, false, kDir));
    b.add(Rotulo(QStringLiteral("RLLabel25"), {417, 0, 72, 16}, Q("R$ " + c.FormatarValorUnitario(p.vUnCom)), 11, false,
                 kDir));
    // Has to match the same test in RLBand3, which prints the headings of these two columns. The
    // second cell adds freight, insurance and other charges: 3, 1 and 2 show as 6,00.
    if (c.ImprimeDescAcrescItem) {
        b.add(Rotulo(QStringLiteral("RLLabel26"), {497, 0, 63, 16}, Q(TextoValorBr(p.vDesc.toDouble())), 11, false,
                     kDir));
        b.add(Rotulo(QStringLiteral("RLLabel27"), {569, 0, 70, 16},
                     Q(TextoValorBr((p.vFrete + p.vSeg + p.vOutro).toDouble())), 11, false, kDir));
    }
    b.add(Rotulo(QStringLiteral("RLLabel28"), {648, 0, 70, 16}, Reais(p.vProd.toDouble()), 11, false, kDir));
    // The side lines follow the row's grown height: drawn as lines that the
    // growing memo moves, from the row's top to below its last line.
    const qreal altura =
        std::max<qreal>(16, qvreport::ReportLayout::prepare(b, rlReportA4.defaultFont, LarguraBanda()).height);
    // Fixes the measured height, at least 16: a measured 28 gives a 28 px row, a measured 14 still
    // gives 16. With growth then turned off, the frame added next keeps exactly the row's height.
    b.height = altura;
    b.autoGrow = false;
    Moldura(b, LarguraBanda(), kLados);
}

// Prints unless taxes are switched off. In normal mode it carries the whole tax sentence;
// otherwise it is only the lead-in to the breakdown in RLBand15.
void TfrmQvDANFCeFortesFrA4::RLBand9BeforePrint(Band& b, bool& print)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    print = c.ImprimeTributos != trbNenhum;
    if (!print)
        return;
    b.items.clear();
    const std::string texto =
        c.ImprimeTributos == trbNormal ? TextoTributosAproximados() : "Você pagou aproximadamente : ";
    b.add(Rotulo(QStringLiteral("RLLabel29"), {312, 0, 402, 16}, Q(texto), 13, false, kDir));
    Moldura(b, LarguraBanda(), kLadosEBase);
}

// Prints the tax breakdown for the separate mode only: three tax amounts and what remains for the
// goods or services themselves.
void TfrmQvDANFCeFortesFrA4::RLBand15BeforePrint(Band& b, bool& print)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    print = c.ImprimeTributos == trbSeparadamente;
    if (!print)
        return;
    const TICMSTot& t = fpNFe->Total.ICMSTot;
    const double tributos = (c.vTribFed + c.vTribEst + c.vTribMun).toDouble();
    // Goods less discount plus other charges and freight, with the three taxes taken out. Goods
    // 100, discount 10, freight 5 and taxes 20 leave 75.
    const double liquido = (t.vProd - t.vDesc + t.vOutro + t.vFrete).toDouble() - tributos;
    b.items.clear();
    struct Linha15 {
        qreal y;
        QString legenda;
        double valor;
    };
    // The y values are placed by hand: the last row starts at 54 and ends at 70, just inside the
    // 73 px band. Another row would need a taller band.
    const Linha15 linhas[] = {
        {5, QStringLiteral("Tributos Federais :"), c.vTribFed.toDouble()},
        {20, QStringLiteral("Tributos Estaduais :"), c.vTribEst.toDouble()},
        {37, QStringLiteral("Tributos Municipais :"), c.vTribMun.toDouble()},
        {54, Q(LegendaPelosProdutos()), liquido},
    };
    // Numbers the items so that each row's caption and value have distinct names, RlTributo1 to
    // RlTributo4.
    int n = 0;
    for (const Linha15& l : linhas) {
        ++n;
        b.add(Rotulo(QStringLiteral("RlTributo%1").arg(n), {393, l.y, 165, 16}, l.legenda, 13, false, kDir));
        b.add(Rotulo(QStringLiteral("RlTributoValor%1").arg(n), {559, l.y, 155, 16}, Reais(l.valor), 13, false, kDir));
    }
    Moldura(b, LarguraBanda(), kLadosEBase);
}

// Picks the total tax text. In separate mode the component's own sum is used when above zero, so
// 3, 2 and 1 show "R$ 6,00" even if the note's total differs; in the other cases the note's total
// is used if above zero. With neither amount and no source the band still prints, framed but
// without text.
void TfrmQvDANFCeFortesFrA4::RLBand16BeforePrint(Band& b)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const double separados = (c.vTribFed + c.vTribEst + c.vTribMun).toDouble();
    const double total = fpNFe->Total.ICMSTot.vTotTrib.toDouble();
    const std::string legenda = "Informação dos Tributos Totais (Lei Federal 12.741/2012 ) ";
    std::string texto;
    if (c.ImprimeTributos == trbSeparadamente && separados > 0)
        texto = legenda + Reais(separados).toStdString();
    else if (total > 0)
        texto = legenda + Reais(total).toStdString();
    // The source key is printed only together with a source name; a key alone is left out.
    if (!Trim(c.FonteTributos).empty())
        texto += "Fonte : " + c.FonteTributos + "  " + c.ChaveTributos + " ";
    b.items.clear();
    b.add(Rotulo(QStringLiteral("RLLabel30"), {0, 0, 714, 16}, Q(texto), 13, false, kDir));
    Moldura(b, LarguraBanda(), kLadosEBase);
}

// The taxpayer message band depends on infCpl alone and is dropped when that holds only blanks.
// The lines themselves come from LinhasObservacoes.
void TfrmQvDANFCeFortesFrA4::RLBand10BeforePrint(Band& b, bool& print)
{
    print = !Trim(fpNFe->InfAdic.infCpl).empty();
    if (!print)
        return;
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    Pilha p(b, 1, 716);
    p.Linha(QStringLiteral("RLLabel31"), QStringLiteral("ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"),
            Fonte(9, true));
    // Puts the message at a fixed distance from the band's top, independent of the height the
    // heading took.
    p.y = 16;
    p.Linha(QStringLiteral("RLMemo2"),
            danfce::LinhasObservacoes(*fpNFe, c.ImprimeInfContr, c.CaractereQuebraDeLinha()).join(QLatin1Char('\n')),
            Fonte(13), kEsq);
    // Closing the stack settles the band's height, so it has to come before the frame.
    p.Fechar(35);
    Moldura(b, LarguraBanda(), kLadosEBase);
}

// Stacks the fiscal block: environment and emission heading, number, consultation address, access
// key, cancellation and tax office message.
void TfrmQvDANFCeFortesFrA4::RLBand11BeforePrint(Band& b)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const TNFe& n = *fpNFe;
    const bool homologacao = n.Ide.tpAmb == taHomologacao;
    const bool contingencia = n.Ide.tpEmis != teNormal;
    QString titulo = QStringLiteral("ÁREA DE MENSAGEM FISCAL");
    // The combined case must be tested first; after either single test it could never be reached.
    if (homologacao && contingencia)
        titulo = QStringLiteral("EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL");
    else if (homologacao)
        titulo = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    else if (contingencia)
        titulo = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
    Pilha p(b, 1, 716);
    p.Linha(QStringLiteral("RLLabel32"), titulo, Fonte(9, true));
    p.Linha(QStringLiteral("RLLabel33"),
            Q("Número " + danfce::NumeroNota(n, c.FormatarNumeroDocumento) + " Série " + ZerosAEsquerda(n.Ide.serie, 3)
              + " Emissão " + TextoDataHoraBr(HoraComoNaNota(FQvNFeDANFCeFortesA4.QvNFe(), n, n.Ide.dEmi, "dhEmi"))),
            Fonte(13));
    p.Linha(QStringLiteral("RLLabel34"), Q("Consulte pela Chave de Acesso em " + c.URLConsulta(n)), Fonte(13));
    p.Linha(QStringLiteral("RLLabel35"), QStringLiteral("CHAVE DE ACESSO"), Fonte(9, true));
    // Only a note of normal emission with status 0 gets the red warning in place of its key. A
    // note issued in contingency shows its key even with status 0, because such a note is handed
    // over before it is authorized.
    if (n.Ide.tpEmis == teNormal && n.procNFe.cStat == 0)
        p.Linha(QStringLiteral("RLLabel36"), QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), Fonte(13), kCentro,
                Qt::red);
    else
        p.Linha(QStringLiteral("RLLabel36"), Q(ChaveEmBlocos(SoNumerais(n.infNFe.ID))), Fonte(13));
    // A single space instead of no line keeps this row's place, so the rows around it sit at the
    // same height whether or not the note is cancelled. The message row below does the same.
    p.Linha(QStringLiteral("RLLabel37"), c.Cancelada() ? QStringLiteral("NF-e CANCELADA") : QStringLiteral(" "),
            Fonte(13));
    p.Linha(QStringLiteral("RLLabel38"), n.procNFe.xMsg.empty() ? QStringLiteral(" ") : Q(n.procNFe.xMsg), Fonte(13));
    p.Fechar(105);
    Moldura(b, LarguraBanda(), kLadosEBase);
}

void TfrmQvDANFCeFortesFrA4::rlbConsumidorBeforePrint(Band& b)
{
    const TDest& d = fpNFe->Dest;
    // A foreign id takes precedence over CNPJCPF. The length test counts characters and so expects
    // bare digits: 11 select the CPF format, 14 the CNPJ format.
    std::string id;
    if (d.idEstrangeiro.empty() && d.CNPJCPF.empty())
        id = "CONSUMIDOR NÃO IDENTIFICADO";
    else if (!d.idEstrangeiro.empty())
        id = "CNPJ/CPF/ID Estrangeiro -" + d.idEstrangeiro + " " + d.xNome;
    else
        id = "CNPJ/CPF/ID Estrangeiro -" + (Trim(d.CNPJCPF).size() < 12 ? TextoCPF(d.CNPJCPF) : TextoCNPJ(d.CNPJCPF))
             + " " + d.xNome;
    Pilha p(b, 1, 716);
    p.Linha(QStringLiteral("RLLabel39"), QStringLiteral("CONSUMIDOR"), Fonte(9, true));
    p.Linha(QStringLiteral("RLMemo4"), Q(id), Fonte(13));
    const std::string endereco = danfce::EnderecoConsumidor(d);
    if (!endereco.empty())
        p.Linha(QStringLiteral("RLMemo5"), Q(endereco), Fonte(13));
    p.Fechar(44);
    Moldura(b, LarguraBanda(), kLadosEBase);
}

// Stacks the footer by hand: the QR code fills 12 to 145, the protocol follows at 145 and the
// credit at 155, ending at 165 inside the 173 px band. Changing the code's height means moving
// both texts.
void TfrmQvDANFCeFortesFrA4::rlbRodapeBeforePrint(Band& b)
{
    const TQvNFeDANFCeFortesA4& c = FQvNFeDANFCeFortesA4;
    const TNFe& n = *fpNFe;
    b.items.clear();
    b.add(Rotulo(QStringLiteral("RLLabel40"), {1, 0, 716, 12}, QStringLiteral("Consulta via leitor de QR Code"), 9,
                 false, kCentro));
    b.add(ImagemQRCode(QStringLiteral("imgQRCode"), {1, 12, 716, 133}, c.ConteudoQRCode(n)));
    std::string protocolo = "Protocolo de Autorização: " + n.procNFe.nProt;
    // Zero means no receipt time, so the protocol line then ends after its number.
    if (n.procNFe.dhRecbto != 0)
        protocolo +=
            " " + TextoDataHoraBr(HoraComoNaNota(FQvNFeDANFCeFortesA4.QvNFe(), n, n.procNFe.dhRecbto, "dhRecbto"));
    b.add(Rotulo(QStringLiteral("RLLabel41"), {1, 145, 716, 10}, Q(protocolo), 8, true, kCentro));
    ReportItem credito =
        Rotulo(QStringLiteral("lSistema"), {0, 155, 716, 10},
               Trim(c.Sistema).empty() ? QStringLiteral("Projeto Quorvel") : Q(c.Sistema), 8, true, kDir);
    credito.font.italic = true;
    b.add(credito);
    b.height = 173;
    Moldura(b, LarguraBanda(), kLadosEBase);
}

} // namespace qvfiscal
