/*
 * Constant rows that describe the taxes of an invoice item: a field row carries the XML tag, the
 * id, the value type, the smallest and largest size, the occurrence and the Portuguese
 * description. Nothing runs here; code that writes a tax group picks a row and handles whatever
 * depends on layout, state or option. The namespaces keep the rows of the groups apart, so one tag
 * may have several rows that differ in id, occurrence or decimals. PIS, COFINS and the
 * observations use structs instead, which give several groups one shape with their own tags and
 * ids.
 */
#pragma once
// Layout fields of the item taxes: the imposto container, the ICMS groups
// (regime-normal, single-phase fuel and Simples Nacional, built from shared
// runs of rows), IPI, II, PIS, COFINS and their ST groups, ISSQN, the
// interstate share ICMSUFDest, the returned-tax group, the item observations
// and the presumed-credit groups of the product. Rates marked Valor4ou2 have
// the maximum 7 from layout 3.10 and 5 before. Conventions in
// NFeLayoutFields.h.
#include "fiscal/nfe/NFeLayoutFields.h"

namespace qvfiscal::layoutnfe {

namespace imposto {
// Occurrence 0 marks an optional field and 1 a required one; the two numbers before it are the
// smallest and largest size. An item may therefore leave out its approximate tax total.
inline constexpr TCampoLayout vTotTrib{"vTotTrib", "M02", tcDe2, 1, 15, 0, "Valor Aproximado Total de Tributos"};
} // namespace imposto

namespace ICMS {
// The rows store only the newer maximum, so this marker has to stay on a rate whose size depends
// on the layout. The step from 5 to 7 is the two extra decimals: 7 - 4 and 5 - 2 both leave 3 for
// the rest of the number.
constexpr TFormatoLayout V42 = TFormatoLayout::Valor4ou2;

// Head of the regime-normal and single-phase groups.
inline constexpr TCampoLayout orig{"orig", "N11", tcStr, 1, 1, 1, "Origem da mercadoria"};
// Kept as text because the code has a leading zero in cases such as 00; as a number it would
// shrink to 0 and miss the fixed size of 2.
inline constexpr TCampoLayout CST{"CST", "N12", tcStr, 2, 2, 1, "Código da situação tributária "};

// Own operation.
inline constexpr TCampoLayout modBC{"modBC", "N13", tcStr, 1, 1, 1, "Modalidade de determinação da BC do ICMS"};
// Required reduction of the own base. The optional forms are separate rows: pRedBC10 with fixed
// decimals, and those of ICMS51 and ICMSSN with the layout marker. Swapping one for another
// changes when a missing value is accepted.
inline constexpr TCampoLayout pRedBC{"pRedBC", "N14", tcDe4, 1, 7, 1, "Percentual da Redução de BC", V42};
// ICMS10 / ICMSPart of CST 10: two places whatever the layout, optional.
inline constexpr TCampoLayout pRedBC10{"pRedBC", "N14", tcDe2, 1, 5, 0, "Percentual da Redução de BC"};
// The amounts of this namespace have two decimals and a size of 1 to 15 with no layout marker, so
// unlike the rates their format is the same in old and new layouts.
inline constexpr TCampoLayout vBC{"vBC", "N15", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
// Percentage, not a factor: a base of 1000.00 at 18.0000 gives a vICMS of 180.00. The rows hold no
// formula, so the three values must already agree when they are written.
inline constexpr TCampoLayout pICMS{"pICMS", "N16", tcDe4, 1, 7, 1, "Alíquota do imposto", V42};
// Required here; groups that may leave the amount out have rows of their own, vICMS40 below and
// ICMS51::vICMS.
inline constexpr TCampoLayout vICMS{"vICMS", "N17", tcDe2, 1, 15, 1, "Valor do ICMS"};

// Poverty fund (FCP); ICMS70 writes the same rows under the ST ids.
inline constexpr TCampoLayout vBCFCP{"vBCFCP", "N17a", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do FCP"};
// Percentage over vBCFCP, apart from pICMS: a fund base of 1000.00 at 2.0000 gives a vFCP of
// 20.00.
inline constexpr TCampoLayout pFCP{
    "pFCP", "N17b", tcDe4, 1, 7, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", V42};
// The letters of the ids do not follow one pattern: this run ends in N17c, while the ST runs go
// from N23b to N23d. Copy ids as they stand rather than working them out from a neighbour.
inline constexpr TCampoLayout vFCP{
    "vFCP", "N17c", tcDe2, 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
// Same tag, type and sizes as vBCFCP, so the XML element comes out alike; the separate row exists
// for the id alone.
inline constexpr TCampoLayout vBCFCP70{"vBCFCP", "N23a", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do FCP"};
inline constexpr TCampoLayout pFCP70{
    "pFCP", "N23b", tcDe4, 1, 7, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", V42};
inline constexpr TCampoLayout vFCP70{
    "vFCP", "N23d", tcDe2, 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};

// Substitution (ST).
inline constexpr TCampoLayout modBCST{"modBCST", "N18", tcStr, 1, 1, 1, "Modalidade de determinação da BC do ICMS ST"};
// Optional because a substitution base can also come from a price list or a fixed value, and then
// there is no added margin to state.
inline constexpr TCampoLayout pMVAST{
    "pMVAST", "N19", tcDe4, 1, 7, 0, "Percentual da margem de valor Adicionado do ICMS ST", V42};
// ICMS90 / ICMSPart of CST 90.
inline constexpr TCampoLayout pMVAST90{
    "pMVAST", "N19", tcDe2, 1, 5, 0, "Percentual da margem de valor Adicionado do ICMS ST"};
// Optional, unlike the reduction of the own base in pRedBC, since a substitution group is complete
// without a reduced base.
inline constexpr TCampoLayout pRedBCST{"pRedBCST", "N20", tcDe4, 1, 7, 0, "Percentual da Redução de BC do ICMS ST",
                                       V42};
// Base, rate and amount of the substitution are all required, while the margin and the reduction
// that lead to the base may be absent. A writer that opens the ST run needs these three values
// even when both optional ones are left out.
inline constexpr TCampoLayout vBCST{"vBCST", "N21", tcDe2, 1, 15, 1, "Valor da BC do ICMS ST"};
inline constexpr TCampoLayout pICMSST{"pICMSST", "N22", tcDe4, 1, 7, 1, "Alíquota do imposto do ICMS ST", V42};
inline constexpr TCampoLayout vICMSST{"vICMSST", "N23", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria"};

// Poverty fund of the substitution (FCPST).
inline constexpr TCampoLayout vBCFCPST{
    "vBCFCPST", "N23a", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do FCP por Substituição Tributária"};
// Percentage over vBCFCPST, so a base of 1500.00 at 2.0000 gives a vFCPST of 30.00.
inline constexpr TCampoLayout pFCPST{
    "pFCPST", "N23b", tcDe4, 1, 7, 1, "Percentual do FCP retido por Substituição Tributária", V42};
// The ids N23a, N23b and N23d are also those of the ICMS70 rows for vBCFCP, pFCP and vFCP. An id
// alone does not identify a field; tag and id together do.
inline constexpr TCampoLayout vFCPST{
    "vFCPST", "N23d", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};

// Exemption (desoneração); ICMS40 writes it under the ids N13a..N13c.
inline constexpr TCampoLayout vICMSDeson{"vICMSDeson", "N27a", tcDe2, 1, 15, 1, "Valor do ICMS Desoneração"};
// Sizes 1 to 2 because the reason codes are not padded: both 9 and 90 fit as they are.
inline constexpr TCampoLayout motDesICMS{"motDesICMS", "N28", tcStr, 1, 2, 1, "Motivo da desoneração do ICMS"};
// Optional beside two required rows: an exemption is complete with amount and reason alone.
inline constexpr TCampoLayout indDeduzDeson{"indDeduzDeson", "N28b", tcStr, 1, 1, 0, ""};
// The ICMS40 run repeats the tags, sizes and occurrences of the three rows above; only the ids
// change. A change to a size in one run usually has to be made in the other as well.
inline constexpr TCampoLayout vICMSDeson40{"vICMSDeson", "N13a", tcDe2, 1, 15, 1, "Valor do ICMS Desoneração"};
inline constexpr TCampoLayout motDesICMS40{"motDesICMS", "N13b", tcStr, 1, 2, 1, "Motivo da desoneração do ICMS"};
inline constexpr TCampoLayout indDeduzDeson40{"indDeduzDeson", "N13c", tcStr, 1, 1, 0, ""};
// ICMS40 before layout 3.10.
inline constexpr TCampoLayout vICMS40{"vICMS", "N17", tcDe2, 1, 15, 0, "Valor do ICMS"};
// Stricter in size and looser in occurrence than motDesICMS40: a single character, and it may be
// absent. A reason of 9 fits, while 90 is one character too long for these layouts.
inline constexpr TCampoLayout motDesICMS40Antigo{"motDesICMS", "N28", tcStr, 1, 1, 0, "Motivo da desoneração do ICMS"};

// Exemption of the substitution.
inline constexpr TCampoLayout vICMSSTDeson{"vICMSSTDeson", "N33a", tcDe2, 1, 15, 1, "Valor do ICMS- ST desonerado"};
// Both rows of this pair are required, so amount and reason go together: a writer with no exempted
// substitution has to skip the pair as a whole.
inline constexpr TCampoLayout motDesICMSST{"motDesICMSST", "N33b", tcStr, 1, 2, 1, "Motivo da desoneração do ICMS- ST"};

// Own-operation share (ICMSPart).
inline constexpr TCampoLayout pBCOp{"pBCOp", "N25", tcDe4, 1, 7, 1, "Percentual da BC operação própria", V42};
// In the schema's ICMSPart group UFST comes after pBCOp although its id is the lower one. The ids
// do not give the writing order, so do not sort elements by them.
inline constexpr TCampoLayout UFST{"UFST", "N24", tcStr, 2, 2, 1, "UF para qual é devido o ICMS ST"};

// Retained before (ICMS60, ICMSSN500); vICMSSubstituto's occurrence follows
// the rejection-938 option.
inline constexpr TCampoLayout vBCSTRet{"vBCSTRet", "N26", tcDe2, 1, 15, 1, "Valor da BC do ICMS ST Retido"};
// ICMSST has its own row for this tag under the id N26a, so the two are not interchangeable in
// messages.
inline constexpr TCampoLayout pST{"pST", "N26.1", tcDe4, 1, 7, 1, "Alíquota suportada pelo Consumidor Final", V42};
// The stored 1 is only the starting value. The row is a constant, so the option can act on an
// argument or a copy but never on the row itself.
inline constexpr TCampoLayout vICMSSubstituto{"vICMSSubstituto", "N26b", tcDe2, 1, 15, 1, "Valor do ICMS Substituto"};
inline constexpr TCampoLayout vICMSSTRet{
    "vICMSSTRet", "N27", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido"};

// Poverty fund retained before: vBCFCPSTRet is N23a in ICMS60, N27a in ICMSSN500.
inline constexpr TCampoLayout vBCFCPSTRet{
    "vBCFCPSTRet", "N23a", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do FCP por Substituição Tributária"};
// Only the base has a second row for its id; the rate and the amount below have a single row each
// in this namespace.
inline constexpr TCampoLayout vBCFCPSTRetSN{
    "vBCFCPSTRet", "N27a", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do FCP por Substituição Tributária"};
inline constexpr TCampoLayout pFCPSTRet{
    "pFCPSTRet", "N27b", tcDe4, 1, 7, 1, "Percentual do FCP retido anteriormente por Substituição Tributária", V42};
// Ends in N27d and is required, whereas ICMSST::vFCPSTRet ends in N27c and is optional.
inline constexpr TCampoLayout vFCPSTRet{
    "vFCPSTRet", "N27d", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};

// Effective values (ICMS60, ICMSST, ICMSSN500).
inline constexpr TCampoLayout pRedBCEfet{
    "pRedBCEfet", "N34", tcDe4, 1, 7, 1, "Percentual de redução da base de cálculo efetiva", V42};
// Reduction, base, rate and amount are all required, so the effective values are written as a
// complete set of four or not at all.
inline constexpr TCampoLayout vBCEfet{"vBCEfet", "N35", tcDe2, 1, 15, 1, "Valor da base de cálculo efetiva"};
inline constexpr TCampoLayout pICMSEfet{"pICMSEfet", "N36", tcDe4, 1, 7, 1, "Alíquota do ICMS efetiva", V42};
inline constexpr TCampoLayout vICMSEfet{"vICMSEfet", "N37", tcDe2, 1, 15, 1, "Valor do ICMS efetivo"};
} // namespace ICMS

// ICMS51 (deferral). The rows marked by state are required for the states
// 33 and 41 only; the writer passes that occurrence.
namespace ICMS51 {
// Declared again because the constant inside ICMS is not found by plain lookup from a sibling
// namespace. The same holds for ICMSST, ICMSSN and ICMSUFDest.
constexpr TFormatoLayout V42 = TFormatoLayout::Valor4ou2;
// The tags repeat those of ICMS but with occurrence 0. Using ICMS::modBC here would turn an
// optional field into a required one for every state.
inline constexpr TCampoLayout modBC{"modBC", "N13", tcStr, 1, 1, 0, "Modalidade de determinação da BC do ICMS"};
inline constexpr TCampoLayout pRedBC{"pRedBC", "N14", tcDe4, 1, 7, 0, "Percentual da Redução de BC", V42};
// A code of 8 to 10 characters; one of 7 is already too short. It is optional because it applies
// only when the base is reduced.
inline constexpr TCampoLayout cBenefRBC{
    "cBenefRBC", "N14a", tcStr, 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC."};
inline constexpr TCampoLayout vBC{"vBC", "N15", tcDe2, 1, 15, 0, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pICMS{"pICMS", "N16", tcDe4, 1, 7, 0, "Alíquota do imposto", V42};
// Tax of the operation before deferral, from which the next rows follow. With vICMSOp 180.00 and
// pDif 33.3333, vICMSDif is 60.00 and the vICMS still due is 120.00. No row checks that the three
// amounts agree.
inline constexpr TCampoLayout vICMSOp{"vICMSOp", "N16a", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout pDif{"pDif", "N16b", tcDe4, 1, 7, 0, "Percentual do diferimento", V42};
inline constexpr TCampoLayout vICMSDif{"vICMSDif", "N16c", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vICMS{"vICMS", "N17", tcDe2, 1, 15, 0, "Valor do ICMS"};
// Required, although the matching pDif of the tax is optional: once the deferral of the fund is
// written, its percentage and its deferred amount must both be there.
inline constexpr TCampoLayout pFCPDif{
    "pFCPDif", "N17d", tcDe4, 1, 7, 1, "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
    V42};
inline constexpr TCampoLayout vFCPDif{
    "vFCPDif", "N17e", tcDe2, 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"};
// What remains of the fund after deferral. It may be left out even when the two rows above are
// present.
inline constexpr TCampoLayout vFCPEfet{
    "vFCPEfet", "N17f", tcDe2, 1, 15, 0, "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
} // namespace ICMS51

// ICMSST (repassed ST, CST 41 and 60). pST and vICMSSubstituto follow the
// rejection-938 option.
namespace ICMSST {
constexpr TFormatoLayout V42 = TFormatoLayout::Valor4ou2;
// Equal to ICMS::vBCSTRet except for the description, so a message for this group is worded
// differently.
inline constexpr TCampoLayout vBCSTRet{"vBCSTRet", "N26", tcDe2, 1, 15, 1, "BC do ICMS ST retido"};
inline constexpr TCampoLayout pST{"pST", "N26a", tcDe4, 1, 7, 1, "Alíquota suportada pelo Consumidor Final", V42};
inline constexpr TCampoLayout vICMSSubstituto{"vICMSSubstituto", "N26b", tcDe2, 1, 15, 1, "Valor do ICMS Substituto"};
inline constexpr TCampoLayout vICMSSTRet{
    "vICMSSTRet", "N27", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido"};
// Base, rate and amount of the retained fund are optional in this group. The rows of the same tags
// in ICMS are required, so they cannot stand in for these.
inline constexpr TCampoLayout vBCFCPSTRet{"vBCFCPSTRet", "N27a", tcDe2, 1, 15, 0, "Valor da Base de Cálculo do FCP"};
inline constexpr TCampoLayout pFCPSTRet{
    "pFCPSTRet", "N27b", tcDe4, 1, 7, 0, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", V42};
inline constexpr TCampoLayout vFCPSTRet{
    "vFCPSTRet", "N27c", tcDe2, 1, 15, 0, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
// The retained amounts above concern the state of origin, and this pair the state of destination.
// Both rows are required, so a repass with nothing due there still needs its values.
inline constexpr TCampoLayout vBCSTDest{"vBCSTDest", "N31", tcDe2, 1, 15, 1, "BC do ICMS ST da UF de destino"};
inline constexpr TCampoLayout vICMSSTDest{"vICMSSTDest", "N32", tcDe2, 1, 15, 1, "BC do ICMS ST da UF de destino"};
} // namespace ICMSST

// Single-phase fuel groups (ICMS02, ICMS15, ICMS53, ICMS61).
namespace ICMSMono {
inline constexpr TCampoLayout qBCMono{"qBCMono", "N15", tcDe4, 1, 15, 1, "Quantidade tributada"};
// An amount of money per unit. It carries no layout marker, so the maximum stays 5 with four
// decimals.
inline constexpr TCampoLayout adRemICMS{"adRemICMS", "N15", tcDe4, 1, 5, 1, "Alíquota ad rem do imposto"};
inline constexpr TCampoLayout vICMSMono{"vICMSMono", "N17", tcDe2, 1, 15, 1, "Valor do ICMS próprio"};
inline constexpr TCampoLayout qBCMonoReten{
    "qBCMonoReten", "N15", tcDe4, 1, 15, 1, "Quantidade tributada sujeita a retenção"};
// Same shape as adRemICMS, but applied to qBCMonoReten. The own and the retained run must not be
// mixed, since each amount follows from the quantity of its own run.
inline constexpr TCampoLayout adRemICMSReten{
    "adRemICMSReten", "N15", tcDe4, 1, 5, 1, "Alíquota ad rem do imposto com retenção "};
inline constexpr TCampoLayout vICMSMonoReten{"vICMSMonoReten", "N17", tcDe2, 1, 15, 1, "Valor do ICMS com retenção"};
// Two decimals at any layout. Together with the reason below it is required, so a writer without a
// reduction has to skip both.
inline constexpr TCampoLayout pRedAdRem{
    "pRedAdRem", "N15", tcDe2, 1, 5, 1, "Percentual de redução do valor da alíquota adrem do ICMS"};
inline constexpr TCampoLayout motRedAdRem{"motRedAdRem", "N33b", tcStr, 1, 1, 1, "Motivo da redução do adrem"};
// ICMS53: everything after the quantity is optional.
inline constexpr TCampoLayout adRemICMS53{"adRemICMS", "N15", tcDe4, 1, 5, 0, "Alíquota ad rem do imposto"};
inline constexpr TCampoLayout vICMSMonoOp{"vICMSMonoOp", "N15", tcDe2, 1, 15, 0, "Valor do ICMS da operação"};
// Not the same as ICMS51::pDif: the maximum is 5 instead of 7, and the format constant is a
// different one.
inline constexpr TCampoLayout pDif{
    "pDif", "N15", tcDe4, 1, 5, 0, "Percentual do diferimento", TFormatoLayout::Aliq4ou2};
inline constexpr TCampoLayout vICMSMonoDif{"vICMSMonoDif", "N43", tcDe2, 1, 15, 0, "Valor do ICMS diferido"};
// The same tag as vICMSMono, but optional and under another id. Taking the required row for ICMS53
// would demand an amount even when the tax is wholly deferred.
inline constexpr TCampoLayout vICMSMono53{"vICMSMono", "N39", tcDe2, 1, 15, 0, "Valor do ICMS próprio"};
// The optional ICMS53 run ends above; from here the rows are required again. In the schema ICMS61
// consists of the origin, the CST and these three values retained earlier.
inline constexpr TCampoLayout qBCMonoRet{
    "qBCMonoRet", "N15", tcDe4, 1, 15, 1, "Quantidade tributada retida anteriormente"};
inline constexpr TCampoLayout adRemICMSRet{
    "adRemICMSRet", "N15", tcDe4, 1, 5, 1, "Alíquota ad rem do imposto retido anteriormente"};
inline constexpr TCampoLayout vICMSMonoRet{
    "vICMSMonoRet", "N17", tcDe2, 1, 15, 1, "Valor do ICMS retido anteriormente"};
} // namespace ICMSMono

// Simples Nacional groups (the other rows are the runs of ICMS).
namespace ICMSSN {
constexpr TFormatoLayout V42 = TFormatoLayout::Valor4ou2;
// Optional for CSOSN 102, 103, 300, 400 and 900.
inline constexpr TCampoLayout orig{"orig", "N11", tcStr, 1, 1, 1, "Origem da mercadoria"};
// Simples Nacional has this three-character code where the regime-normal groups have a
// two-character CST. The fixed size makes 00 or 60 too short here.
inline constexpr TCampoLayout CSOSN{
    "CSOSN", "N12a", tcStr, 3, 3, 1, "Código de Situação da Operação – Simples Nacional"};
inline constexpr TCampoLayout pCredSN{
    "pCredSN", "N29", tcDe4, 1, 7, 1, "Alíquota aplicável de cálculo do crédito (Simples Nacional).", V42};
// The credit the buyer may take: a base of 1000.00 at a pCredSN of 1.2500 gives 12.50. Rate and
// amount are both required, so they are written together.
inline constexpr TCampoLayout vCredICMSSN{
    "vCredICMSSN",
    "N30",
    tcDe2,
    1,
    15,
    1,
    "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"};
// A row of its own because ICMS::pRedBC is required, while a Simples Nacional group may have no
// reduction.
inline constexpr TCampoLayout pRedBC{"pRedBC", "N14", tcDe4, 1, 7, 0, "Percentual da Redução de BC", V42};
} // namespace ICMSSN

namespace IPI {
inline constexpr TCampoLayout clEnq{
    "clEnq", "O02", tcStr, 1, 5, 0, "Classe de enquadramento do IPI para Cigarros e Bebidas"};
// Exactly 14 characters, so the number goes in without punctuation; in its printed form it has 18.
// As text it also keeps its leading zeros.
inline constexpr TCampoLayout CNPJProd{
    "CNPJProd", "O03", tcStr, 14, 14, 0, "CNPJ do produtor da mercadoria, quando diferente do emitente"};
inline constexpr TCampoLayout cSelo{"cSelo", "O04", tcStr, 1, 60, 0, "Código do selo"};
inline constexpr TCampoLayout qSelo{"qSelo", "O05", tcInt, 1, 12, 0, "Quantidade de selo de controle"};
// Required, with exactly three characters, in contrast to the optional class, producer and seal
// rows above.
inline constexpr TCampoLayout cEnq{"cEnq", "O06", tcStr, 3, 3, 1, "Código de Enquadramento Legal do IPI"};
inline constexpr TCampoLayout CST{"CST", "O09", tcStr, 2, 2, 1, "Código da situação tributária "};
inline constexpr TCampoLayout vBC{"vBC", "O10", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout qUnid{
    "qUnid",
    "O11",
    tcDe4,
    1,
    16,
    1,
    "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"};
inline constexpr TCampoLayout vUnid{"vUnid", "O12", tcDe4, 1, 15, 1, "Valor por Unidade Tributável"};
inline constexpr TCampoLayout pIPI{"pIPI", "O13", tcDe4, 1, 7, 1, "Alíquota do IPI", TFormatoLayout::Valor4ou2};
inline constexpr TCampoLayout vIPI{"vIPI", "O14", tcDe2, 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"};
// Base with rate and quantity with unit value together.
inline constexpr const char* idConflito = "O07";
// Tag, id, message and description of the conflict are plain strings because the alert concerns
// the whole group, not one field row.
inline constexpr const char* tagConflito = "IPITrib";
// The tag names are spelled out in the text, so a renamed tag in the rows above has to be changed
// here too.
inline constexpr const char* msgConflito =
    "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>";
inline constexpr const char* descConflito = "IPI Tributável";
// Has exactly the three characters cEnq demands; a shorter value would break its minimum size.
inline constexpr const char* cEnqPadrao = "999";
} // namespace IPI

namespace II {
// All four rows are required, so an import with no IOF still needs vIOF, as a zero amount.
inline constexpr TCampoLayout vBC{"vBC", "P02", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vDespAdu{"vDespAdu", "P03", tcDe2, 1, 15, 1, "Valor das despesas aduaneiras"};
inline constexpr TCampoLayout vII{"vII", "P04", tcDe2, 1, 15, 1, "Valor do Imposto de Importação"};
inline constexpr TCampoLayout vIOF{"vIOF", "P04", tcDe2, 1, 15, 1, "Valor do Imposto sobre operações Financeiras"};
} // namespace II

// PIS and COFINS share one shape (and so do their ST groups).
struct TGrupoPISCOFINS {
    const char* tag; // PIS / COFINS
    const char* tagAliq; // PISAliq ...
    // In the schema exactly one of the four children is used, chosen by the CST: 01 and 02 take
    // the rate child, 03 the quantity child, 04 to 09 the untaxed one and the remaining codes the
    // last.
    const char* tagQtde;
    const char* tagNT;
    const char* tagOutr;
    // p and v are the rate and the amount, whose tags differ between the taxes. The instances fill
    // the members by position, and these share one type: two swapped rows would still compile and
    // put the wrong tag on a value.
    TCampoLayout CST, vBC, p, qBCProd, vAliqProd, v;
    // The conflict is vBC with p given together with qBCProd with vAliqProd. The id is that of the
    // group, not of one of the four fields.
    const char* idConflito;
    const char* msgConflito;
    const char* descConflito;
};

// No CST and no child tags: the ST groups hold their values directly. The last row, indSoma,
// exists only in this shape.
struct TGrupoPISCOFINSST {
    const char* tag;
    TCampoLayout vBC, p, qBCProd, vAliqProd, v, indSoma;
    const char* idConflito;
    const char* msgConflito;
    const char* descConflito;
};

// By value, 1000.00 at 1.6500 gives 16.50; by quantity, 200.0000 at 0.0825 gives the same. The ids
// follow the layout and not the member order: vPIS is Q09 although it stands after Q10 and Q11.
inline constexpr TGrupoPISCOFINS PIS{
    "PIS",
    "PISAliq",
    "PISQtde",
    "PISNT",
    "PISOutr",
    {"CST", "Q06", tcStr, 2, 2, 1, "Código da situação tributária "},
    {"vBC", "Q07", tcDe2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pPIS", "Q08", tcDe4, 1, 7, 1, "Alíquota do PIS (em percentual)", TFormatoLayout::Valor4ou2},
    {"qBCProd", "Q10", tcDe4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "Q11", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vPIS", "Q09", tcDe2, 1, 15, 1, "Valor do PIS"},
    "Q05",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações"};

// The ids cannot be had from PIS by changing the letter: here the amount comes last as S11 and the
// quantity pair is S09 and S10, while PIS has Q09 for the amount.
inline constexpr TGrupoPISCOFINS COFINS{
    "COFINS",
    "COFINSAliq",
    "COFINSQtde",
    "COFINSNT",
    "COFINSOutr",
    {"CST", "S06", tcStr, 2, 2, 1, "Código da situação tributária "},
    {"vBC", "S07", tcDe2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pCOFINS", "S08", tcDe4, 1, 7, 1, "Alíquota da COFINS (em percentual)", TFormatoLayout::Valor4ou2},
    {"qBCProd", "S09", tcDe4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "S10", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vCOFINS", "S11", tcDe2, 1, 15, 1, "Valor do COFINS"},
    "S05",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações"};

// The inner tags are those of the ordinary group, so only the wrapper and the ids tell them apart.
// indSomaPISST is 1 when the amount counts in the invoice total and 0 when it does not.
inline constexpr TGrupoPISCOFINSST PISST{
    "PISST",
    {"vBC", "R02", tcDe2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pPIS", "R03", tcDe4, 1, 7, 1, "Alíquota do PIS (em percentual)", TFormatoLayout::Valor4ou2},
    {"qBCProd", "R04", tcDe4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "R05", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vPIS", "R06", tcDe2, 1, 15, 1, "Valor do PIS"},
    {"indSomaPISST", "R07", tcStr, 1, 1, 1, "Indica se o valor do PIS ST compõe o valor total da NF-e"},
    "R01",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações"};

// Same order as PISST with T ids. The indicator carries the tax in its tag, which is why it is a
// row of the struct and not one shared constant.
inline constexpr TGrupoPISCOFINSST COFINSST{
    "COFINSST",
    {"vBC", "T02", tcDe2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pCOFINS", "T03", tcDe4, 1, 7, 1, "Alíquota da COFINS (em percentual)", TFormatoLayout::Valor4ou2},
    {"qBCProd", "T04", tcDe4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "T05", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vCOFINS", "T06", tcDe2, 1, 15, 1, "Valor do COFINS"},
    {"indSomaCOFINSST", "T07", tcStr, 1, 1, 1, "Indica se o valor da COFINS ST compõe o valor total da NF-e"},
    "T01",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo de COFINS Substituição Tributária"};

namespace ISSQN {
// Base, rate and amount are required together: 1000.00 at 5.0000 gives a vISSQN of 50.00.
inline constexpr TCampoLayout vBC{"vBC", "U02", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do ISSQN"};
inline constexpr TCampoLayout vAliq{"vAliq", "U03", tcDe4, 1, 7, 1, "Alíquota", TFormatoLayout::Valor4ou2};
inline constexpr TCampoLayout vISSQN{
    "vISSQN", "U04", tcDe2, 1, 15, 1, "Valor do Imposto sobre Serviço de Qualquer Natureza"};
// Exactly seven digits, the size of an IBGE municipality code. cMun below is optional and accepts
// shorter numbers, so it is no substitute.
inline constexpr TCampoLayout cMunFG{"cMunFG", "U05", tcInt, 7, 7, 1, "Código do Município FG"};
// 5-5 from layout 3.10 ("14.01"), 3-4 before.
inline constexpr TCampoLayout cListServ{"cListServ", "U06", tcStr, 5, 5, 1, "Lista Prestação de Serviços"};
// The older form has no dot: item 14.01 is written 1401 and item 1.01 is written 101, hence 3 to 4
// characters.
inline constexpr TCampoLayout cListServAntigo{"cListServ", "U06", tcStr, 3, 4, 1, "Lista Prestação de Serviços"};
inline constexpr TCampoLayout cSitTrib{"cSitTrib", "U07", tcStr, 1, 1, 1, "Código de Tributação do ISSQN"};
// The deductions, discounts and retention from here to vISSRet are optional, so a plain service
// needs none of them.
inline constexpr TCampoLayout vDeducao{"vDeducao", "U07", tcDe2, 1, 15, 0, "Valor da Dedução"};
inline constexpr TCampoLayout vOutro{"vOutro", "U08", tcDe2, 1, 15, 0, "Valor Outras Deduções"};
inline constexpr TCampoLayout vDescIncond{"vDescIncond", "U09", tcDe2, 1, 15, 0, "Valor Desconto Incondicionado"};
inline constexpr TCampoLayout vDescCond{"vDescCond", "U10", tcDe2, 1, 15, 0, "Valor Desconto Condicionado"};
inline constexpr TCampoLayout vISSRet{"vISSRet", "U12", tcDe2, 1, 15, 0, "Valor Retenção ISS"};
// Required, and so is indIncentivo at the end of the group, while the service, place and process
// rows between them may be absent.
inline constexpr TCampoLayout indISS{"indISS", "U13", tcStr, 1, 1, 1, "Indicador da Exigibilidade do ISS"};
inline constexpr TCampoLayout cServico{"cServico", "U14", tcStr, 1, 20, 0, "Código do Serviço"};
inline constexpr TCampoLayout cMun{"cMun", "U15", tcInt, 1, 7, 0, "Código IBGE do município"};
inline constexpr TCampoLayout cPais{"cPais", "U16", tcInt, 1, 4, 0, "Código do País"};
inline constexpr TCampoLayout nProcesso{"nProcesso", "U17", tcStr, 1, 30, 0, "Número do Processo"};
inline constexpr TCampoLayout indIncentivo{"indIncentivo", "U18", tcStr, 1, 1, 1, "Indicador de Incentivo Fiscal"};
} // namespace ISSQN

namespace ICMSUFDest {
constexpr TFormatoLayout V42 = TFormatoLayout::Valor4ou2;
inline constexpr TCampoLayout vBCUFDest{
    "vBCUFDest", "NA03", tcDe2, 1, 15, 1, "Valor da BC do ICMS na UF do destinatário"};
inline constexpr TCampoLayout vBCFCPUFDest{
    "vBCFCPUFDest", "NA04", tcDe2, 1, 15, 1, "Valor da BC do ICMS na UF do destinatário"};
inline constexpr TCampoLayout pFCPUFDest{
    "pFCPUFDest", "NA05", tcDe4, 1, 7, 1, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza", V42};
inline constexpr TCampoLayout pICMSUFDest{
    "pICMSUFDest", "NA07", tcDe4, 1, 7, 1, "Alíquota interna da UF do destinatário", V42};
// Two decimals at any layout, as the interstate rates are whole percentages: 12.00 has five
// characters.
inline constexpr TCampoLayout pICMSInter{
    "pICMSInter", "NA09", tcDe2, 1, 5, 1, "Alíquota interestadual das UF envolvidas"};
// Share of the rate difference that goes to the state of destination; 100.0000 leaves nothing to
// the sender's state.
inline constexpr TCampoLayout pICMSInterPart{
    "pICMSInterPart", "NA11", tcDe4, 1, 7, 1, "Percentual provisório de partilha entre os Estados", V42};
inline constexpr TCampoLayout vFCPUFDest{
    "vFCPUFDest", "NA13", tcDe2, 1, 15, 1, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"};
inline constexpr TCampoLayout vICMSUFDest{
    "vICMSUFDest", "NA15", tcDe2, 1, 15, 1, "Valor do ICMS de partilha para a UF do destinatário"};
inline constexpr TCampoLayout vICMSUFRemet{
    "vICMSUFRemet", "NA17", tcDe2, 1, 15, 1, "Valor do ICMS de partilha para a UF do remetente"};
} // namespace ICMSUFDest

namespace impostoDevol {
// Share of the goods that comes back, with two decimals at any layout. Both rows of the group are
// required.
inline constexpr TCampoLayout pDevol{"pDevol", "U51", tcDe2, 1, 5, 1, "Percentual da Mercadoria Devolvida"};
inline constexpr TCampoLayout vIPIDevol{"vIPIDevol", "U61", tcDe2, 1, 15, 1, "Valor do IPI Devolvido"};
} // namespace impostoDevol

// obsCont / obsFisco of the item and of the note share this shape.
struct TGrupoObs {
    const char* tag;
    const char* idXCampo; // the id of the xCampo attribute's alerts
    // Only the element text has a field row. The xCampo attribute is not an element, so its id
    // sits in the struct and its description and size in the constants below.
    TCampoLayout xTexto;
};
inline constexpr const char* descXCampo = "Identificação do Campo";
// Shared by the observations of the item and of the note: a name of 21 characters is too long in
// either.
inline constexpr int maxXCampo = 20;

namespace obsItem {
// Two ids for one observation: VA03 for the name in the attribute, VA04 for the text in the
// element.
inline constexpr TGrupoObs obsCont{"obsCont", "VA03", {"xTexto", "VA04", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
inline constexpr TGrupoObs obsFisco{"obsFisco", "VA06", {"xTexto", "VA07", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
} // namespace obsItem

namespace gCred {
// A limit row carries a tag, an id, a largest count and a description. The count concerns
// repetitions of the group, so a fifth gCred in one product is too many.
inline constexpr TLimiteLayout limite{"gCred", "I05g", 4, "Quantidade de Documento Fiscal"};
inline constexpr TCampoLayout cCredPresumido{"cCredPresumido",
                                             "I05h",
                                             tcStr,
                                             8,
                                             10,
                                             1,
                                             "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item"};
// Code, rate and amount are all required in each gCred: a base of 1000.00 at 3.0000 gives a
// vCredPresumido of 30.00.
inline constexpr TCampoLayout pCredPresumido{
    "pCredPresumido", "I05i", tcDe4, 1, 7, 1, "Percentual do Crédito Presumido", TFormatoLayout::Valor4ou2};
inline constexpr TCampoLayout vCredPresumido{"vCredPresumido", "I05j", tcDe2, 1, 15, 1, "Valor do Crédito Presumido"};
} // namespace gCred

} // namespace qvfiscal::layoutnfe
