// Document-level rules: the common ones, the NF-e and NFC-e blocks, the key,
// emission and contingency rules and the party rules.
#include "fiscal/nfe/RegrasNFe.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/CodeTable.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"

#include <string>

namespace qvfiscal::regras {

namespace {

using TRegraNota = TRegra<>;

// TDateTime counts in days, so one minute is 1/1440 of a day. Rules 703 and 704 multiply this to
// express their tolerances; a bare 5 there would mean five days.
constexpr double kMinuto = 1.0 / (24 * 60);

// A. Common rules.

bool ValidarUFEmitente(const TDadosRegra& d)
{
    // The first two digits of a municipality code are its state code, so 3550308 gives "35" and
    // matches codigoUF 35. An unset cMun of 0 gives "0", matches no state and breaks the rule.
    return !IgualSemCaixa(std::to_string(d.nfe.Emit.EnderEmit.cMun).substr(0, 2), std::to_string(d.codigoUF));
}

// The difference is in days with a time fraction: exactly 30 days passes, 30 days and one minute
// does not. An unset dEmi of 0 lies far in the past and also breaks the rule.
bool ValidarDataEmissaoAtrasada(const TDadosRegra& d) { return d.agora - d.nfe.Ide.dEmi > 30; }

// Because this never signals a violation, row 512 can carry an empty message. Making it return
// true would require giving that row a text first.
bool ValidarChaveAcesso(const TDadosRegra&) { return false; } // the log line only

// The comparison is strict, so a Versao equal to the literal passes and only lower layouts are
// rejected.
bool ValidarVersao(const TDadosRegra& d) { return d.nfe.infNFe.Versao < 3.10; }

// Five minutes of clock difference are tolerated. With agora at 12:00, an emission stamped 12:04
// passes and one stamped 12:06 is rejected.
bool ValidarDataHoraFutura(const TDadosRegra& d) { return d.nfe.Ide.dEmi > d.agora + 5 * kMinuto; }

// This has no row in kComuns. ValidarRegrasComuns calls it directly, because its log line includes
// the document number and a constexpr row holds only fixed text.
bool ValidarCodigoNumerico(const TDadosRegra& d) { return !CodigoNumericoAceito(d.nfe.Ide.cNF, d.nfe.Ide.nNF, 8); }

// A row holds the code, the log text, an optional extra predicate, the predicate that returns true
// when the rule is broken, and the rejection message. The tables are constexpr, so predicates must
// be plain functions or lambdas without captures.
constexpr TRegraNota kComuns[] = {
    {226, "Validar 226-UF", nullptr, ValidarUFEmitente,
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {228, "Validar: 228-Data Emissão", nullptr, ValidarDataEmissaoAtrasada,
     "228-Rejeição: Data de Emissão muito atrasada"},
    {512, "Validar 512-Chave de acesso", nullptr, ValidarChaveAcesso, ""},
    {701, "Validar: 701-versão", nullptr, ValidarVersao, "701-Rejeição: Versão inválida"},
    {703, "Validar: 703-Data hora", nullptr, ValidarDataHoraFutura,
     "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
};

// B. NF-e rules.

bool NenhumItemReferenciaDFe(const TDadosRegra& d)
{
    // One item with a referenced key is enough to answer false, so the loop stops at the first one
    // found.
    for (const TDetCollectionItem& item : d.nfe.Det)
        if (!item.DFeReferenciado.chaveAcesso.empty())
            return false;
    // A document without items also ends here and counts as having no item reference.
    return true;
}

// Looks only at the document-level reference list. References carried by the items are the
// business of NenhumItemReferenciaDFe, which row 321 names beside this predicate.
bool ValidarDevolucaoReferenciada(const TDadosRegra& d)
{
    return d.nfe.Ide.finNFe == fnDevolucao && d.nfe.Ide.NFref.Vazia();
}

// Shared by rules 254, 255, 269 and 678, so a change in what counts as complementary reaches all
// four.
bool Complementar(const TDadosRegra& d) { return d.nfe.Ide.finNFe == fnComplementar; }

// No reference is reported by 254 and several by 255. Limiting 269 and 678 to exactly one keeps
// them from adding a second error for the same cause, and makes NFref[0] the only candidate.
bool ComplementarComUmaReferencia(const TDadosRegra& d) { return Complementar(d) && d.nfe.Ide.NFref.Count() == 1; }

bool CNPJReferenciadaDifere(const TDadosRegra& d)
{
    // This guard has to come before NFref[0] is read, since the list may be empty.
    if (!ComplementarComUmaReferencia(d))
        return false;
    const TNFrefCollectionItem& ref = d.nfe.Ide.NFref[0];
    const std::string& emitente = d.nfe.Emit.CNPJCPF;
    // An empty number means that kind of reference was not used and is skipped, so a reference
    // made only by access key passes. The numbers are compared as text without stripping
    // punctuation, so both sides need the same formatting.
    return (!ref.RefNF.CNPJ.empty() && !IgualSemCaixa(ref.RefNF.CNPJ, emitente))
           || (!ref.RefNFP.CNPJCPF.empty() && ref.RefNFP.CNPJCPF != emitente);
}

bool UFReferenciadaDifere(const TDadosRegra& d)
{
    // As in rule 269, the count must be known to be one before the first reference is read.
    if (!ComplementarComUmaReferencia(d))
        return false;
    const TNFrefCollectionItem& ref = d.nfe.Ide.NFref[0];
    const int uf = CodigoDaUF(d.nfe.Emit.EnderEmit.UF);
    // A positive nNF marks the group as filled in. Without that test the default cUF of an unused
    // group would be compared and would raise 678. If uf is 35, a RefNF with number 120 and cUF 33
    // breaks the rule, while one with number 0 is ignored.
    return (ref.RefNF.nNF > 0 && ref.RefNF.cUF != uf) || (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != uf);
}

bool CPFDestinatarioInvalido(const TDadosRegra& d)
{
    // Counting digits only lets a punctuated number be classified correctly: 000.000.000-00 has 14
    // characters but 11 digits.
    const std::string digitos = DigitosDe(d.nfe.Dest.CNPJCPF);
    // Up to 11 digits are judged as a CPF, so a truncated one is checked too. No digits at all
    // passes here, as the recipient may have no Brazilian document. A 14-digit number is left to
    // rule 208 in kParticipantes.
    return !digitos.empty() && digitos.size() < 12 && !CPFValido(d.nfe.Dest.CNPJCPF);
}

// A dSaiEnt of 0 means no date was given. Rules 505 and 506 must exclude it, because 0 is earlier
// than any real date; 504 needs no such test, since 0 minus agora is negative. Rules 769 and 768
// split on Layout400: the payment group is required from that layout on and refused before it.
constexpr TRegraNota kNFe[] = {
    {321, "Validar: 321-NFe devolução sem referenciada", NenhumItemReferenciaDFe, ValidarDevolucaoReferenciada,
     "321-Rejeição: NF-e devolução não possui NF referenciada"},
    {504, "Validar: 504-Saida > 30", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.dSaiEnt - d.agora > 30; },
     "504-Rejeição: Data de Entrada/Saída posterior ao permitido"},
    {505, "Validar: 505-Saida < 30", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.dSaiEnt != 0 && d.agora - d.nfe.Ide.dSaiEnt > 30; },
     "505-Rejeição: Data de Entrada/Saída anterior ao permitido"},
    {506, "Validar: 506-Saida < Emissao", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.dSaiEnt != 0 && d.nfe.Ide.dSaiEnt < d.nfe.Ide.dEmi; },
     "506-Rejeição: Data de Saída menor que a Data de Emissão"},
    {710, "Validar: 710-Formato DANFE", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.tpImp == tiNFCe || d.nfe.Ide.tpImp == tiMsgEletronica; },
     "710-Rejeição: NF-e com formato de DANFE inválido"},
    {711, "Validar: 711-NFe off-line", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.tpEmis == teOffLine; },
     "711-Rejeição: NF-e com contingência off-line"},
    {254, "Validar: 254-NFe complementar sem referenciada", nullptr,
     [](const TDadosRegra& d) { return Complementar(d) && d.nfe.Ide.NFref.Vazia(); },
     "254-Rejeição: NF-e complementar não possui NF referenciada"},
    {255, "Validar: 255-NFe complementar e muitas referenciada", nullptr,
     [](const TDadosRegra& d) { return Complementar(d) && d.nfe.Ide.NFref.Count() > 1; },
     "255-Rejeição: NF-e complementar possui mais de uma NF referenciada"},
    {269, "Validar: 269-CNPJ Emitente NFe complementar", nullptr, CNPJReferenciadaDifere,
     "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"},
    {678, "Validar: 678-UF NFe referenciada e complementar", nullptr, UFReferenciadaDifere,
     "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"},
    {794, "Validar: 794-NFe e domicício NFCe", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.indPres == pcEntregaDomicilio; },
     "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"},
    {237, "Validar: 237-CPF destinatário ", nullptr, CPFDestinatarioInvalido,
     "237-Rejeição: CPF do destinatário inválido"},
    {721, "Validar: 721-Op.Interstadual sem CPF/CNPJ", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.idDest == doInterestadual && VazioAparado(d.nfe.Dest.CNPJCPF); },
     "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"},
    {723, "Validar: 723-Op.interna com idEstrangeiro", nullptr,
     [](const TDadosRegra& d) {
         // All three conditions must hold, so a foreign identification in an internal operation is
         // accepted as soon as the document is marked for a final consumer.
         return d.nfe.Ide.idDest == doInterna && !VazioAparado(d.nfe.Dest.idEstrangeiro)
                && d.nfe.Ide.indFinal != cfConsumidorFinal;
     },
     "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"},
    {724, "Validar: 724-Nome destinatário", nullptr,
     [](const TDadosRegra& d) { return VazioAparado(d.nfe.Dest.xNome); },
     "724-Rejeição: NF-e sem o nome do destinatário"},
    {726, "Validar: 726-Sem Endereço destinatário", nullptr,
     [](const TDadosRegra& d) { return VazioAparado(d.nfe.Dest.EnderDest.xLgr); },
     "726-Rejeição: NF-e sem a informação de endereço do destinatário"},
    {509, "Validar: 509-EX e município", nullptr,
     [](const TDadosRegra& d) {
         // 9999999 is the municipality code reserved for places abroad, so any real municipality
         // combined with UF EX is a contradiction.
         return IgualSemCaixa(d.nfe.Dest.EnderDest.UF, "EX") && d.nfe.Dest.EnderDest.cMun != 9999999;
     },
     "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"},
    {727, "Validar: 727-Op exterior e UF", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.idDest == doExterior && d.nfe.Dest.EnderDest.UF != "EX"; },
     "727-Rejeição: Operação com Exterior e UF diferente de EX"},
    {771, "Validar: 771-Op.Interstadual e UF EX", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.idDest == doInterestadual && d.nfe.Dest.EnderDest.UF == "EX"; },
     "771-Rejeição: Operação Interestadual e UF de destino com EX"},
    {773, "Validar: 773-Op.Interna e UF diferente", nullptr,
     [](const TDadosRegra& d) {
         // A customer from another state may buy in person and the operation is still internal,
         // hence the exemption for pcPresencial. An issuer in PR and a recipient in SC pass at the
         // counter but are rejected for any other presence type.
         return d.nfe.Ide.idDest == doInterna && d.nfe.Dest.EnderDest.UF != d.nfe.Emit.EnderEmit.UF
                && d.nfe.Ide.indPres != pcPresencial;
     },
     "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"},
    {790, "Validar: 790-Op.Exterior e Destinatário ICMS", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.idDest == doExterior && d.nfe.Dest.indIEDest != inNaoContribuinte; },
     "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"},
    {769, "Validar: 769-NFe >= 4.0 sem formas pagamento", nullptr,
     [](const TDadosRegra& d) { return Layout400(d) && d.nfe.pag.Vazia(); },
     "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"},
    {768, "Validar: 768-NFe < 4.0 com formas de pagamento", nullptr,
     [](const TDadosRegra& d) { return !Layout400(d) && !d.nfe.pag.Vazia(); },
     "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"},
};

// Kept apart from kNFe because ValidarRegrasNFe runs these rows only when Layout400 holds. A rule
// for every layout belongs in kNFe instead.
constexpr TRegraNota kNFe400[] = {
    {864, "Validar: 864-Operação presencial, fora do estabelecimento e não informada campos refNFe", nullptr,
     [](const TDadosRegra& d) {
         // An empty reference list matters only with this presence indicator; rules 254 and 321
         // cover the cases where the document's purpose demands a reference.
         return d.nfe.Ide.indPres == pcPresencialForaEstabelecimento && d.nfe.Ide.NFref.Vazia();
     },
     "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
     "referenciada"},
    {868,
     "Validar: 868-Se operação interestadual(idDest=2), não informar os Grupos Veiculo Transporte (id:X18; "
     "veicTransp) e Grupo Reboque (id: X22)",
     nullptr,
     [](const TDadosRegra& d) {
         const TveicTransp& v = d.nfe.Transp.veicTransp;
         // Any one filled vehicle field or a single trailer is enough to break the rule. Fields
         // holding only blanks count as absent.
         return d.nfe.Ide.idDest == doInterestadual
                && (!VazioAparado(v.placa) || !VazioAparado(v.UF) || !VazioAparado(v.RNTC)
                    || !d.nfe.Transp.Reboque.Vazia());
     },
     "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"},
};

// Runs only for normal and complementary documents. No row tests whether an invoice was given:
// with all amounts left at zero, 902 simply compares 0 with 0.
constexpr TRegraNota kFatura[] = {
    {895, "Validar: 895-Valor do Desconto (vDesc, id:Y05) maior que o Valor Original da Fatura (vOrig, id:Y04)",
     nullptr, [](const TDadosRegra& d) { return Acima(d.nfe.Cobr.Fat.vDesc, d.nfe.Cobr.Fat.vOrig); },
     "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"},
    {902,
     "Validar: 902-Valor Líquido da Fatura (vLiq, id:Y06) difere do Valor Original da Fatura (vOrig; id:Y04) – "
     "Valor do Desconto (vDesc, id:Y05)",
     nullptr,
     [](const TDadosRegra& d) {
         const TFat& f = d.nfe.Cobr.Fat;
         // The net value must be given whenever the original is. With vOrig 100 and vDesc 10, vLiq
         // must be 90; leaving it at 0 breaks the rule.
         return !Igual(f.vLiq, f.vOrig - f.vDesc);
     },
     "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"},
};

// One duplicate with the due date it must not precede.
struct TParcela {
    // Held by reference, so the collection item must outlive this object. ValidarRegrasNFe builds
    // one per call and does not keep it.
    const TDupCollectionItem& dup;
    // For the first instalment this is the issue date without its time, as there is no earlier due
    // date.
    TDateTime vencimentoAnterior;
};

// These predicates take the instalment as a second argument. A due date left at 0 is earlier than
// any issue date, which is how 894 and 867 also catch a missing one. DateOf drops the time, so an
// instalment due on the day of issue passes even if the document was issued that afternoon. For
// the first instalment both rules compare with the same date and so fire together.
constexpr TRegra<TParcela> kParcela[] = {
    {857,
     "Validar: 857-Se informado o Grupo Parcelas de cobrança (tag:dup, Id:Y07), Número da parcela (nDup, "
     "id:Y08) não informado ou inválido.",
     nullptr, [](const TDadosRegra&, const TParcela& p) { return p.dup.nDup.empty(); },
     "857-Rejeição: Número da parcela inválido ou não informado"},
    {894,
     "Validar: 894-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e Data de vencimento "
     "(dVenc, id:Y09) não informada ou menor que a Data de Emissão (id:B09)",
     nullptr, [](const TDadosRegra& d, const TParcela& p) { return p.dup.dVenc < DateOf(d.nfe.Ide.dEmi); },
     "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"},
    {867,
     "Validar: 867-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e Data de vencimento "
     "(dVenc, id:Y09) não informada ou menor que a Data de vencimento da parcela anterior (dVenc, id:Y09)",
     nullptr, [](const TDadosRegra&, const TParcela& p) { return p.dup.dVenc < p.vencimentoAnterior; },
     "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
     "anterior"},
};

// A sum of the duplicates above the expected value passes.
bool SomaParcelasAbaixo(const TDadosRegra& d)
{
    const TCobr& cobr = d.nfe.Cobr;
    // Without instalments there is nothing to add up; a sum of zero would otherwise fall below any
    // positive invoice value.
    if (cobr.Dup.Vazia())
        return false;
    Currency soma;
    for (const TDupCollectionItem& dup : cobr.Dup)
        soma += dup.vDup;
    // The stated net value takes precedence when it is positive.
    if (Positivo(cobr.Fat.vLiq))
        return Abaixo(soma, cobr.Fat.vLiq);
    // Without a net value the target is worked out. With vOrig 300 and vDesc 30 the instalments
    // must reach 270: three of 90 pass, three of 80 make 240 and are rejected.
    return Abaixo(soma, cobr.Fat.vOrig - cobr.Fat.vDesc);
}

// A table of its own because the sum concerns the whole list, so it runs once, after the loop that
// checks the instalments one by one.
constexpr TRegraNota kSomaParcelas[] = {
    {851,
     "Validar: 851-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e a soma do valor das "
     "parcelas (vDup, id: Y10) difere do Valor Líquido da Fatura (vLiq, id:Y06).",
     nullptr, SomaParcelasAbaixo, "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"},
};

// C. NFC-e rules.

// States that do not allow home delivery of an NFC-e; none so far.
bool UFSemEntregaDomicilio(const std::string& uf) { return uf == "XX"; }

// Any value other than inNaoContribuinte breaks the rule, including the one for exempt taxpayers.
bool ValidarNFCeDestinatario(const TDadosRegra& d) { return d.nfe.Dest.indIEDest != inNaoContribuinte; }

// Home delivery changes the outcome of six rules. It lifts the bans of 717, 753 and 754, and
// switches on the demands of 785, 786 and 787.
bool EntregaDomicilio(const TDadosRegra& d) { return d.nfe.Ide.indPres == pcEntregaDomicilio; }

// Several rows mirror kNFe: 709 accepts exactly the two DANFE formats that 710 refuses there. Rule
// 769 has no layout condition here, so the payment group is required in every version.
constexpr TRegraNota kNFCe[] = {
    {789, "Validar: 789-NFCe e destinatário", nullptr, ValidarNFCeDestinatario,
     "789-Rejeição: NFC-e para destinatário contribuinte de ICMS"},
    {704, "Validar: 704-NFCe Data atrasada", nullptr,
     [](const TDadosRegra& d) {
         // Only the listed emission types must arrive within ten minutes. Documents issued
         // off-line are sent later by nature, so teOffLine is absent from the list. With teNormal,
         // eleven minutes is late and nine is not.
         return d.nfe.Ide.dEmi < d.agora - 10 * kMinuto && Um(d.nfe.Ide.tpEmis, {teNormal, teSCAN, teSVCAN, teSVCRS});
     },
     "704-Rejeição: NFC-e com Data-Hora de emissão atrasada"},
    {705, "Validar: 705-NFCe Data de entrada/saida", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.dSaiEnt != 0; }, "705-Rejeição: NFC-e com data de entrada/saída"},
    {706, "Validar: 706-NFCe operação entrada", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.tpNF == tnEntrada; }, "706-Rejeição: NFC-e para operação de entrada"},
    {707, "Validar: 707-NFCe operação interestadual", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.idDest != doInterna; },
     "707-NFC-e para operação interestadual ou com o exterior"},
    {709, "Validar: 709-NFCe formato DANFE", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.tpImp != tiNFCe && d.nfe.Ide.tpImp != tiMsgEletronica; },
     "709-Rejeição: NFC-e com formato de DANFE inválido"},
    {782, "Validar: 782-NFCe e SCAN", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.tpEmis == teSCAN; },
     "782-Rejeição: NFC-e não é autorizada pelo SCAN"},
    {783, "Validar: 783-NFCe e SVC", nullptr,
     [](const TDadosRegra& d) {
         // SCAN is left out because rule 782 reports it with its own message.
         return Um(d.nfe.Ide.tpEmis, {teSVCAN, teSVCRS});
     },
     "783-Rejeição: NFC-e não é autorizada pela SVC"},
    {715, "Validar: 715-NFCe finalidade", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.finNFe != fnNormal; },
     "715-Rejeição: Rejeição: NFC-e com finalidade inválida"},
    {716, "Validar: 716-NFCe operação", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.indFinal == cfNao; },
     "716-Rejeição: NFC-e em operação não destinada a consumidor final"},
    {717, "Validar: 717-NFCe entrega", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.indPres != pcPresencial && !EntregaDomicilio(d); },
     "717-Rejeição: NFC-e em operação não presencial"},
    {785, "Validar: 785-NFCe entrega e UF", nullptr,
     [](const TDadosRegra& d) { return EntregaDomicilio(d) && UFSemEntregaDomicilio(d.nfe.Emit.EnderEmit.UF); },
     "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"},
    {708, "Validar: 708-NFCe referenciada", nullptr, [](const TDadosRegra& d) { return !d.nfe.Ide.NFref.Vazia(); },
     "708-Rejeição: NFC-e não pode referenciar documento fiscal"},
    {718, "Validar: 718-NFCe e IE de ST", nullptr, [](const TDadosRegra& d) { return !VazioAparado(d.nfe.Emit.IEST); },
     "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"},
    {787, "Validar: 787-NFCe entrega e Identificação", nullptr,
     [](const TDadosRegra& d) {
         // Either address will do: the delivery place or the recipient's own. The street stands
         // for the whole address in both.
         return EntregaDomicilio(d) && VazioAparado(d.nfe.Entrega.xLgr) && VazioAparado(d.nfe.Dest.EnderDest.xLgr);
     },
     "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"},
    {729, "Validar: 729-NFCe IE destinatário", nullptr,
     [](const TDadosRegra& d) { return !VazioAparado(d.nfe.Dest.IE); },
     "729-Rejeição: NFC-e com informação da IE do destinatário"},
    {730, "Validar: 730-NFCe e SUFRAMA", nullptr, [](const TDadosRegra& d) { return !VazioAparado(d.nfe.Dest.ISUF); },
     "730-Rejeição: NFC-e com Inscrição Suframa"},
    {753, "Validar: 753-NFCe e Frete", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Transp.modFrete != mfSemFrete && !EntregaDomicilio(d); },
     "753-Rejeição: NFC-e com Frete"},
    {754, "Validar: 754-NFCe e dados Transporte", nullptr,
     [](const TDadosRegra& d) {
         const TTransporta& t = d.nfe.Transp.Transporta;
         // One filled field is enough to break the rule. With home delivery the carrier is
         // expected, and rule 786 takes over.
         return !EntregaDomicilio(d)
                && (!VazioAparado(t.CNPJCPF) || !VazioAparado(t.xNome) || !VazioAparado(t.IE) || !VazioAparado(t.xEnder)
                    || !VazioAparado(t.xMun) || !VazioAparado(t.UF));
     },
     "754-Rejeição: NFC-e com dados do Transportador"},
    {786, "Validar: 786-NFCe entrega domicilio e dados Transporte", nullptr,
     [](const TDadosRegra& d) {
         const TTransporta& t = d.nfe.Transp.Transporta;
         // The counterpart of 754: for home delivery both the document and the name of the carrier
         // are needed, so one without the other is rejected.
         return EntregaDomicilio(d) && (VazioAparado(t.CNPJCPF) || VazioAparado(t.xNome));
     },
     "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"},
    {755, "Validar: 755-NFCe retenção ICMS Transporte", nullptr,
     [](const TDadosRegra& d) {
         const TretTransp& r = d.nfe.Transp.retTransp;
         // The retention group counts as present if any single amount, the municipality or the
         // CFOP is filled in.
         return Positivo(r.vServ) || Positivo(r.vBCRet) || Positivo(r.pICMSRet) || Positivo(r.vICMSRet) || r.cMunFG > 0
                || !VazioAparado(r.CFOP);
     },
     "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"},
    {756, "Validar: 756-NFCe dados veiculo Transporte", nullptr,
     [](const TDadosRegra& d) {
         const TveicTransp& v = d.nfe.Transp.veicTransp;
         return !VazioAparado(v.placa) || !VazioAparado(v.UF) || !VazioAparado(v.RNTC);
     },
     "756-Rejeição: NFC-e com dados do veículo de Transporte"},
    {757, "Validar: 757-NFCe dados reboque Transporte", nullptr,
     [](const TDadosRegra& d) { return !d.nfe.Transp.Reboque.Vazia(); },
     "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"},
    {758, "Validar: 758-NFCe dados vagão Transporte", nullptr,
     [](const TDadosRegra& d) { return !VazioAparado(d.nfe.Transp.vagao); },
     "758-Rejeição: NFC-e com dados do Vagão de Transporte"},
    {759, "Validar: 759-NFCe dados Balsa Transporte", nullptr,
     [](const TDadosRegra& d) { return !VazioAparado(d.nfe.Transp.balsa); },
     "759-Rejeição: NFC-e com dados da Balsa de Transporte"},
    {760, "Validar: 760-NFCe entrega dados cobrança", nullptr,
     [](const TDadosRegra& d) {
         const TFat& f = d.nfe.Cobr.Fat;
         // Any invoice field or a single instalment counts as billing data. Zero amounts do not,
         // so an untouched group passes.
         return !VazioAparado(f.nFat) || Positivo(f.vOrig) || Positivo(f.vDesc) || Positivo(f.vLiq)
                || !d.nfe.Cobr.Dup.Vazia();
     },
     "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"},
    {769, "Validar: 769-NFCe formas pagamento", nullptr, [](const TDadosRegra& d) { return d.nfe.pag.Vazia(); },
     "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"},
    {762, "Validar: 762-NFCe dados de compra", nullptr,
     [](const TDadosRegra& d) {
         const TCompra& c = d.nfe.compra;
         // Each part is trimmed before joining, so the result is empty only when all three are
         // blank.
         return !(Trim(c.xNEmp) + Trim(c.xPed) + Trim(c.xCont)).empty();
     },
     "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"},
    {763, "Validar: 763-NFCe dados cana", nullptr,
     [](const TDadosRegra& d) {
         const Tcana& c = d.nfe.cana;
         // The two text fields and the two lists are tested separately, since any one of them
         // shows that the group was used.
         return !VazioAparado(c.safra) || !VazioAparado(c.ref) || !c.fordia.Vazia() || !c.deduc.Vazia();
     },
     "763-Rejeição: NFC-e com dados de aquisição de Cana"},
};

// D. Key, emission type and contingency.

constexpr TRegraNota kEmissao[] = {
    {253, "Validar: 253-Digito Chave", nullptr,
     [](const TDadosRegra& d) { return !ChaveAcessoValida(d.nfe.infNFe.ID); },
     "253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
    {270, "Validar: 270-Digito Municipio Fato Gerador", nullptr,
     [](const TDadosRegra& d) { return !CodigoMunicipioValido(d.nfe.Ide.cMunFG); },
     "270-Rejeição: Código Município do Fato Gerador: dígito inválido"},
    {271, "Validar: 271-Municipio Fato Gerador diferente", nullptr,
     [](const TDadosRegra& d) { return EstadoDoMunicipio(d.nfe.Ide.cMunFG) != CodigoDaUF(d.nfe.Emit.EnderEmit.UF); },
     "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"},
    {570, "Validar: 570-Tipo de Emissão SCAN/SVC", nullptr,
     [](const TDadosRegra& d) {
         // Two emission types meet here: the one written in the document and the number d.tpEmis
         // given with the validation data. This row rejects a contingency document when d.tpEmis
         // is 1; 571 and 713 test the opposite direction, for 3 and for 6 or 7.
         return Um(d.nfe.Ide.tpEmis, {teSCAN, teSVCAN, teSVCRS}) && d.tpEmis == 1;
     },
     "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"},
    {571, "Validar: 571-Tipo de Emissão SCAN", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.tpEmis != teSCAN && d.tpEmis == 3; },
     "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"},
    {713, "Validar: 713-Tipo de Emissão SCAN/SVCRS", nullptr,
     [](const TDadosRegra& d) {
         // Either SVC type is accepted for either number, so a teSVCAN document passes with
         // d.tpEmis 7 as well as 6.
         return (d.tpEmis == 6 || d.tpEmis == 7) && !Um(d.nfe.Ide.tpEmis, {teSVCAN, teSVCRS});
     },
     "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
    {252, "Validar: 252-Ambiente", nullptr, [](const TDadosRegra& d) { return d.nfe.Ide.tpAmb != d.ambiente; },
     "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
     "ambiente do Web Service)"},
    {370, "Validar: 370-Tipo de Emissão", nullptr,
     [](const TDadosRegra& d) {
         // Both kinds of avulsa document must have the normal emission type; the other values of
         // procEmi are not restricted here.
         return (d.nfe.Ide.procEmi == peAvulsaFisco || d.nfe.Ide.procEmi == peAvulsaContribuinte)
                && d.nfe.Ide.tpEmis != teNormal;
     },
     "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"},
    {556, "Validar: 556-Justificativa Entrada", nullptr,
     [](const TDadosRegra& d) {
         // The reason or the date alone is enough to break the rule. The text is not trimmed, so a
         // reason made only of blanks counts as given.
         return d.nfe.Ide.tpEmis == teNormal && (!d.nfe.Ide.xJust.empty() || d.nfe.Ide.dhCont != 0);
     },
     "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"},
    {557, "Validar: 557-Justificativa Entrada", nullptr,
     [](const TDadosRegra& d) {
         // The other half of 556: these three types must state a reason. SCAN and SVC are not in
         // the list, so this row asks nothing of them.
         return Um(d.nfe.Ide.tpEmis, {teContingencia, teFSDA, teOffLine}) && d.nfe.Ide.xJust.empty();
     },
     "557-A Justificativa de entrada em contingência deve ser informada"},
    {558, "Validar: 558-Data de Entrada", nullptr,
     [](const TDadosRegra& d) { return DateOf(d.nfe.Ide.dhCont) > DateOf(d.agora); },
     "558-Rejeição: Data de entrada em contingência posterior a data de recebimento"},
    {569, "Validar: 569-Data Entrada contingência", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Ide.dhCont > 0 && d.agora - d.nfe.Ide.dhCont > 30; },
     "569-Rejeição: Data de entrada em contingência muito atrasada"},
};

// E. Parties.

// Rules 277 and 279: a place abroad must carry a municipality of state 99.
template <class Local> bool MunicipioForaDaUF(const Local& local)
{
    // The place is optional, so a missing state or municipality ends the check without an error.
    if (local.UF.empty() || local.cMun <= 0)
        return false;
    // EX has no state code of its own. It is mapped to 99, the first two digits of 9999999, so the
    // code that rules 513 and 515 require for places abroad passes here too.
    const int esperado = local.UF == "EX" ? 99 : CodigoDaUF(local.UF);
    return EstadoDoMunicipio(local.cMun) != esperado;
}

template <class Local> bool DigitoMunicipioLocal(const Local& local)
{
    // An empty municipality name means the place was not given. EX is left out because rules 513
    // and 515 already fix its code to one value. Local may be any type with UF, xMun and cMun,
    // which lets rules 276 and 278 share the test.
    return local.UF != "EX" && !local.xMun.empty() && !CodigoMunicipioValido(local.cMun);
}

// Covers the issuer, recipient, pickup and delivery places and the carrier. The
// authorised-download list is not here, because its log lines carry an index and are built in
// ValidarRegrasParticipantes.
constexpr TRegraNota kParticipantes[] = {
    {207, "Validar: 207-CNPJ emitente", nullptr,
     [](const TDadosRegra& d) { return !CNPJouCPFValido(d.nfe.Emit.CNPJCPF); },
     "207-Rejeição: CNPJ do emitente inválido"},
    {272, "Validar: 272-Código Município", nullptr,
     [](const TDadosRegra& d) { return !CodigoMunicipioValido(d.nfe.Emit.EnderEmit.cMun); },
     "272-Rejeição: Código Município do Emitente: dígito inválido"},
    {273, "Validar: 273-Código Município difere da UF", nullptr,
     [](const TDadosRegra& d) {
         // Checks the issuer's address against itself. Rule 226 compares the same municipality
         // with the authorising state instead, so one wrong code can raise both.
         return EstadoDoMunicipio(d.nfe.Emit.EnderEmit.cMun) != CodigoDaUF(d.nfe.Emit.EnderEmit.UF);
     },
     "273-Rejeição: Código Município do Emitente: difere da UF do emitente"},
    {229, "Validar: 229-IE não informada", nullptr, [](const TDadosRegra& d) { return d.nfe.Emit.IE.empty(); },
     "229-Rejeição: IE do emitente não informada"},
    {209, "Validar: 209-IE inválida", nullptr,
     [](const TDadosRegra& d) { return !InscricaoEstadualValida(d.nfe.Emit.IE, d.nfe.Emit.EnderEmit.UF); },
     "209-Rejeição: IE do emitente inválida "},
    {208, "Validar: 208-CNPJ destinatário", nullptr,
     [](const TDadosRegra& d) { return DigitosDe(d.nfe.Dest.CNPJCPF).size() > 13 && !CNPJValido(d.nfe.Dest.CNPJCPF); },
     "208-Rejeição: CNPJ do destinatário inválido"},
    {513, "Validar: 513-EX", nullptr,
     [](const TDadosRegra& d) { return IgualSemCaixa(d.nfe.Retirada.UF, "EX") && d.nfe.Retirada.cMun != 9999999; },
     "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\""},
    {276, "Validar: 276-Cod Município Retirada inválido", nullptr,
     [](const TDadosRegra& d) { return DigitoMunicipioLocal(d.nfe.Retirada); },
     "276-Rejeição: Código Município do Local de Retirada: dígito inválido"},
    {277, "Validar: 277-Cod Município Retirada diferente UF", nullptr,
     [](const TDadosRegra& d) { return MunicipioForaDaUF(d.nfe.Retirada); },
     "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"},
    {515, "Validar: 515-Cod Município Entrega EX", nullptr,
     [](const TDadosRegra& d) { return d.nfe.Entrega.UF == "EX" && d.nfe.Entrega.cMun != 9999999; },
     "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\""},
    {278, "Validar: 278-Cod Município Entrega inválido", nullptr,
     [](const TDadosRegra& d) { return DigitoMunicipioLocal(d.nfe.Entrega); },
     "278-Rejeição: Código Município do Local de Entrega: dígito inválido"},
    {279, "Validar: 279-Cod Município Entrega diferente UF", nullptr,
     [](const TDadosRegra& d) { return MunicipioForaDaUF(d.nfe.Entrega); },
     "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"},
    {542, "Validar: 542-CNPJ Transportador", nullptr,
     [](const TDadosRegra& d) {
         const std::string& doc = d.nfe.Transp.Transporta.CNPJCPF;
         // Only numbers with 14 digits or more are judged as a CNPJ; short ones go to rule 543, so
         // one document is not tested both ways.
         return !VazioAparado(doc) && DigitosDe(doc).size() > 13 && !CNPJValido(doc);
     },
     "542-Rejeição: CNPJ do Transportador inválido"},
    {543, "Validar: 543-CPF Transportador", nullptr,
     [](const TDadosRegra& d) {
         const std::string& doc = d.nfe.Transp.Transporta.CNPJCPF;
         // The blank test matters here: a missing document has zero digits, which is below 12, and
         // would otherwise be checked as a CPF although the carrier is optional.
         return !VazioAparado(doc) && DigitosDe(doc).size() < 12 && !CPFValido(doc);
     },
     "543-Rejeição: CPF do Transportador inválido"},
    {559, "Validar: 559-UF do Transportador", nullptr,
     [](const TDadosRegra& d) {
         // A state registration can only be checked against the format of its state, so the state
         // is required once IE is filled in. Rule 544 uses both values together.
         return !VazioAparado(d.nfe.Transp.Transporta.IE) && VazioAparado(d.nfe.Transp.Transporta.UF);
     },
     "559-Rejeição: UF do Transportador não informada"},
    {544, "Validar: 544-IE do Transportador", nullptr,
     [](const TDadosRegra& d) {
         const TTransporta& t = d.nfe.Transp.Transporta;
         // A carrier without IE is accepted; only a registration that was given is checked.
         return !VazioAparado(t.IE) && !InscricaoEstadualValida(t.IE, t.UF);
     },
     "544-Rejeição: IE do Transportador inválida"},
};

} // namespace

void ValidarRegrasComuns(const TDadosRegra& d, TSaidaRegras& saida)
{
    Executa(kComuns, d, saida, {});
    // Written whether or not the rule fires, so the log shows which document was examined even
    // when no error follows.
    saida.RegistraLog("Validar: 897-Código do documento: " + std::to_string(d.nfe.Ide.nNF));
    if (ValidarCodigoNumerico(d))
        saida.AdicionaErro("897-Rejeição: Código numérico em formato inválido ");
}

void ValidarRegrasNFe(const TDadosRegra& d, TSaidaRegras& saida)
{
    Executa(kNFe, d, saida, {});
    // Earlier layouts stop here, so neither the 4.00 rows nor the invoice and instalment checks
    // apply to them.
    if (!Layout400(d))
        return;
    Executa(kNFe400, d, saida, {});
    // Only normal and complementary documents have their billing data checked; a return, for
    // example, leaves before kFatura.
    if (d.nfe.Ide.finNFe != fnNormal && d.nfe.Ide.finNFe != fnComplementar)
        return;
    Executa(kFatura, d, saida, {});
    // Starts at the issue date without its time, so a first instalment due on that same day is not
    // taken as earlier.
    TDateTime anterior = DateOf(d.nfe.Ide.dEmi);
    for (const TDupCollectionItem& dup : d.nfe.Cobr.Dup) {
        // The temporary TParcela lives until the call ends, which is enough for the reference it
        // holds to the current item.
        Executa(kParcela, d, saida, {}, TParcela{dup, anterior});
        // Must come after the checks, or each instalment would be compared with itself. The date
        // moves on even after an error: with due days 10, 5 and 7, the second is rejected under
        // 867 but the third passes, as 7 is compared with 5.
        anterior = dup.dVenc;
    }
    Executa(kSomaParcelas, d, saida, {});
}

void ValidarRegrasNFCe(const TDadosRegra& d, TSaidaRegras& saida) { Executa(kNFCe, d, saida, {}); }

// The result depends on d.tpEmis, d.ambiente and d.agora as well as on the document, so the same
// document can pass in one run and fail in another.
void ValidarRegrasEmissao(const TDadosRegra& d, TSaidaRegras& saida) { Executa(kEmissao, d, saida, {}); }

void ValidarRegrasParticipantes(const TDadosRegra& d, TSaidaRegras& saida)
{
    Executa(kParticipantes, d, saida, {});
    const TautXMLCollection& aut = d.nfe.autXML;
    // The index goes into the log lines and starts at 0, so the first entry appears as 325-0 and
    // 323-0. The error messages do not carry it; the log shows which entry they belong to.
    for (int i = 0; i < aut.Count(); ++i) {
        const std::string& doc = aut[i].CNPJCPF;
        // The number of digits decides which check applies: up to 11 means CPF, more means CNPJ,
        // so an entry can raise at most one of the two errors.
        const std::size_t digitos = DigitosDe(doc).size();
        saida.RegistraLog("Validar: 325-" + std::to_string(i) + "-CPF download");
        // Unlike the carrier's document in 543, a blank entry is not exempt: it has zero digits
        // and is passed to the CPF check.
        if (digitos <= 11 && !CPFValido(doc))
            saida.AdicionaErro("325-Rejeição: CPF autorizado para download inválido");
        saida.RegistraLog("Validar: 323-" + std::to_string(i) + "-CNPJ download");
        if (digitos > 11 && !CNPJValido(doc))
            saida.AdicionaErro("323-Rejeição: CNPJ autorizado para download inválido");
    }
}

} // namespace qvfiscal::regras
