/*
 * Prints the consumer note on a receipt roll, as a sale or as a cancelled note. The component's
 * print methods store the note with DefinirNFe and then start the report. MontarPaginas creates a
 * form for each run, whose constructor copies the note pointer and builds both reports, so the
 * note must be set before that. Executar picks one report, gives it paper, margins and scale, and
 * runs the layout. The remaining methods compose the texts of the issuer, consumer and items from
 * the note and the component's options.
 */
#include "fiscal/printouts/QvNFeDANFCeFortes.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/DANFCePilha.h"
#include "fiscal/printouts/DANFCeTextos.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/TextoImpressao.h"
#include "fiscal/services/HoraDaNota.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"

#include <cmath>

namespace qvfiscal {

using namespace relatorio;

namespace {} // namespace

// ---------------------------------------------------------------- component

TQvNFeDANFCeFortes::TQvNFeDANFCeFortes()
{
    // AjustarDescricaoItem measures with this same font, so a change of font also changes how much
    // of a description fits.
    FonteLinhaItem = Fonte(9, false, false, QStringLiteral("Lucida Console")); // 7 pt
}

int TQvNFeDANFCeFortes::LarguraPapelMm() const
{
    // Rounding matters: 302 px is about 79.9 mm, which truncation would turn into 79 instead of
    // 80.
    return static_cast<int>(std::lround(LarguraBobina / qvreport::mmToPx(1)));
}

qvreport::PageDocument TQvNFeDANFCeFortes::MontarPaginas(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro)
{
    // A local form gives each run fresh reports and item and payment counters at zero. It refers
    // to this component instead of copying its options.
    TQvNFeDANFCeFortesFr form(*this);
    return form.Executar(cancelado, resumido, filtro);
}

void TQvNFeDANFCeFortes::ImprimirDANFECancelado(const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(true, true, fiNenhum, nullptr);
}

void TQvNFeDANFCeFortes::ImprimirEVENTO(const TNFe* ANFe) { ImprimirDANFECancelado(ANFe); }

void TQvNFeDANFCeFortes::ImprimirEVENTOPDF(const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    // The null stream is the only difference from the overload below, which passes the caller's
    // stream.
    ExecutarRelatorio(true, true, fiPDF, nullptr);
}

void TQvNFeDANFCeFortes::ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(true, true, fiPDF, &AStream);
}

// --------------------------------------------------------------------- form

TQvNFeDANFCeFortesFr::TQvNFeDANFCeFortesFr(TQvNFeDANFCeFortes& owner) : fQvNFeDANFCeFortes(owner) { FormCreate(); }

void TQvNFeDANFCeFortesFr::FormCreate()
{
    fNumItem = 0;
    fNumPagto = 0;
    // The pointer is taken once; a note set on the owner later is not seen by this form.
    fpNFe = fQvNFeDANFCeFortes.FpNFe;
    CriarVenda();
    CriarCancelamento();
}

qreal TQvNFeDANFCeFortesFr::LarguraBanda() const
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    // Starts from the rounded paper width, as Executar does, so bands and page agree. Paper of 80
    // mm with side margins of 5 mm leaves 70 mm.
    return Mm(c.LarguraPapelMm()) - Mm(c.MargemEsquerda) - Mm(c.MargemDireita);
}

qvreport::PageDocument TQvNFeDANFCeFortesFr::Executar(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro)
{
    const TQvNFeDANFCeFortes& c = fQvNFeDANFCeFortes;
    fFiltro = filtro;
    // Turning off ImprimeItens forces the short form even when the caller asked for the full one.
    // Filter and flag are set before the BeforePrint handlers run.
    fResumido = resumido || !c.ImprimeItens;
    qvreport::Report& r = cancelado ? rlCancelamento : rlVenda;
    // A height of 0 lets the page grow with its content.
    r.paperMm = QSizeF(c.LarguraPapelMm(), c.FormularioContinuo() ? 0 : 400);
    r.marginLeftMm = c.MargemEsquerda;
    r.marginRightMm = c.MargemDireita;
    r.marginTopMm = c.MargemSuperior;
    r.marginBottomMm = c.MargemInferior;
    r.previewCaption = QStringLiteral("DANFCe");
    r.scale = TDFeReportFortes::FatorEscala(c);
    if (cancelado) {
        fResumido = true;
        rlCancelamentoBeforePrint();
    } else {
        rlVendaBeforePrint();
    }
    return qvreport::ReportLayout::run(r);
}

// ---------------------------------------------------------------- texts

std::string TQvNFeDANFCeFortesFr::Numero() const
{
    return danfce::NumeroNota(*fpNFe, fQvNFeDANFCeFortes.FormatarNumeroDocumento);
}

std::string TQvNFeDANFCeFortesFr::Serie() const { return ZerosAEsquerda(fpNFe->Ide.serie, 3); }

std::string TQvNFeDANFCeFortesFr::Emissao() const
{
    return TextoDataHoraBr(HoraComoNaNota(fQvNFeDANFCeFortes.QvNFe(), *fpNFe, fpNFe->Ide.dEmi, "dhEmi"));
}

// A protocol made only of blanks counts as missing.
bool TQvNFeDANFCeFortesFr::SemProtocolo() const { return Trim(fpNFe->procNFe.nProt).empty(); }

std::string TQvNFeDANFCeFortesFr::TextoVia() const
{
    // The copy is named only while the note has no protocol; otherwise the text is empty.
    if (!SemProtocolo())
        return {};
    return fQvNFeDANFCeFortes.ViaConsumidor ? " Via Consumidor" : " Via Empresa";
}

std::string TQvNFeDANFCeFortesFr::IdentificacaoConsumidor() const
{
    const TDest& d = fpNFe->Dest;
    // A foreign id takes precedence over CNPJCPF.
    if (!d.idEstrangeiro.empty())
        return "CONSUMIDOR Id. Estrangeiro: " + d.idEstrangeiro;
    if (d.CNPJCPF.empty())
        return "CONSUMIDOR NÃO IDENTIFICADO";
    // The length decides the kind, which relies on digits without punctuation: a CPF has 11, a
    // CNPJ 14.
    return Trim(d.CNPJCPF).size() < 12 ? "CONSUMIDOR CPF: " + TextoCPF(d.CNPJCPF)
                                       : "CONSUMIDOR CNPJ: " + TextoCNPJ(d.CNPJCPF);
}

std::string TQvNFeDANFCeFortesFr::EnderecoConsumidor() const { return danfce::EnderecoConsumidor(fpNFe->Dest); }

std::string TQvNFeDANFCeFortesFr::CreditoSistema(bool cancelamento) const
{
    const std::string& s = fQvNFeDANFCeFortes.Sistema;
    if (!Trim(s).empty())
        return s + "        ";
    return cancelamento ? "Projeto Quorvel" : "Projeto Quorvel  ";
}

QStringList TQvNFeDANFCeFortesFr::LinhasFiscais() const
{
    // Both kinds of line can appear together, the environment warning first; the list is empty
    // when neither applies.
    QStringList l;
    if (fpNFe->Ide.tpAmb == taHomologacao)
        l << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    if (!Trim(fpNFe->procNFe.xMsg).empty())
        l << Q(fpNFe->procNFe.xMsg);
    return l;
}

std::string TQvNFeDANFCeFortesFr::MontarEnderecoEmitente() const
{
    const TenderEmit& e = fpNFe->Emit.EnderEmit;
    std::string t = e.xLgr;
    // Adds the separator only along with a value, so a missing part leaves no stray comma or dash.
    // "Rua A", "10", no complement, "Centro", "Recife" and "PE" give "Rua A, 10 Centro - Recife -
    // PE".
    auto junta = [&t](const char* sep, const std::string& v) {
        if (!v.empty())
            t += sep + v;
    };
    junta(", ", e.nro);
    junta(" ", e.xCpl);
    junta(" ", e.xBairro);
    junta(" - ", e.xMun);
    junta(" - ", e.UF);
    if (e.CEP > 0)
        t += " " + TextoCEP(static_cast<long long>(e.CEP));
    if (!e.fone.empty())
        t += " Fone: " + TextoTelefone(e.fone);
    if (!fpNFe->Emit.IE.empty())
        t += " I.E.: " + TextoIE(fpNFe->Emit.IE, e.UF);
    return t;
}

std::string TQvNFeDANFCeFortesFr::MontarDocumentosEmitente() const
{
    const TEmit& e = fpNFe->Emit;
    std::string t = "CNPJ:" + e.CNPJCPF;
    if (!e.IE.empty())
        t += " IE:" + e.IE;
    if (!e.IM.empty())
        t += " IM:" + e.IM;
    return t;
}

std::string TQvNFeDANFCeFortesFr::AjustarDescricaoItem(const std::string& linha, qreal larguraMemo) const
{
    const qreal alvo = larguraMemo - 40;
    if (alvo <= 0)
        return {};
    // The description comes from the current item fNumItem, not from a parameter. Callers that
    // pass their own item index must keep it equal to fNumItem, or the line would mix two items.
    const std::string descricao = Trim(fpNFe->Det[fNumItem].Prod.xProd);
    const QFont fonte = qvreport::reportFont(fQvNFeDANFCeFortes.FonteLinhaItem);
    std::string candidato;
    // A width no padding reaches cannot happen (every blank adds width);
    // the bound only keeps a broken font from looping.
    for (int n = 10; n < 2000; ++n) {
        // The whole line is measured, not just the description. For a memo of 265 px the target is
        // 225; at 5 px a character that is 45 characters, so with 30 fixed ones the loop stops at
        // n = 15. The search starts at 10, so the description keeps at least ten places even on a
        // crowded line.
        candidato = ReplaceAll(linha, "[DesProd]", AjustarDireita(descricao, n));
        if (qvreport::textWidth(fonte, Q(candidato)) >= alvo)
            break;
    }
    return candidato;
}

namespace {

struct PecasItem {
    // Pecas fills these by position, so the order here must match its return list.
    std::string N, C, Q, U, V, T;
};

PecasItem Pecas(TQvNFeDANFCeFortes& c, const TNFe& nfe, int item)
{
    // The component is taken by non-const reference; the const methods of the form can still pass
    // it, because their member is itself a reference.
    const TProd& p = nfe.Det[item].Prod;
    return {ZerosAEsquerda(p.nItem, 3),
            c.ManterCodigo(p.cEAN, p.cProd),
            c.FormatarQuantidade(p.qCom.toDouble(), false),
            Trim(p.uCom),
            c.FormatarValorUnitario(p.vUnCom),
            TextoValorBr(p.vProd.toDouble())};
}

} // namespace

std::string TQvNFeDANFCeFortesFr::MontarItemEmUmaLinha(int item, qreal larguraMemo) const
{
    const PecasItem p = Pecas(fQvNFeDANFCeFortes, *fpNFe, item);
    // Quantity, unit, unit value and total follow the description, so their length reduces the
    // room left for it.
    return AjustarDescricaoItem(p.N + " " + p.C + " " + "[DesProd] " + p.Q + " " + p.U + " X " + p.V + " " + p.T,
                                larguraMemo);
}

std::string TQvNFeDANFCeFortesFr::MontarItemEmDuasLinhas(int item, qreal larguraMemo) const
{
    const PecasItem p = Pecas(fQvNFeDANFCeFortes, *fpNFe, item);
    // Only number, code and description go here, which leaves the description more room than in
    // the one-line form.
    return AjustarDescricaoItem(p.N + " " + p.C + " " + "[DesProd]", larguraMemo);
}

std::string TQvNFeDANFCeFortesFr::MontarItemPadrao(int item) const
{
    const PecasItem p = Pecas(fQvNFeDANFCeFortes, *fpNFe, item);
    // The description is kept whole, without measuring, and is read from the item passed in.
    std::string t = p.N + " " + p.C + " " + Trim(fpNFe->Det[item].Prod.xProd);
    const std::string adicional = fQvNFeDANFCeFortes.ManterinfAdProd(*fpNFe, item);
    // Additional text is joined directly, with no separator added here; text of blanks alone is
    // dropped.
    if (!Trim(adicional).empty())
        t += adicional;
    return t;
}

} // namespace qvfiscal
