/*
 * Defines compile-time descriptors for the elements of IBS, CBS and the selective tax, from the
 * note header through the items to the totals. A namespace stands for an XML group, and a group
 * that occurs under several parents, such as gDif or gRed, is defined once and reused. The state,
 * municipal and CBS parts of an item share one structure, so the same code can write all three.
 * The enclosing namespace is also that of the item header, so tags present in both, such as uTrib,
 * differ only by their group name.
 */
#pragma once
// Layout fields of the consumption-tax reform: the header groups gCompraGov
// and gPagAntecipado, the item groups IS (selective tax), IBSCBS (with its
// sub-groups) and DFeReferenciado, and the total groups ISTot and IBSCBSTot. Money is tcDe2 and rates
// tcDe4 whatever the layout version. Conventions in NFeLayoutFields.h.
#include "fiscal/nfe/NFeLayoutFields.h"

namespace qvfiscal::layoutnfe {

namespace gCompraGov {
inline constexpr TCampoLayout tpEnteGov{"tpEnteGov", "B32", tcStr, 1, 1, 1, "Tipo de Ente governamental"};
// Applies to the tax rates of the items although it stands in the note header: with a pRedutor of
// 10.0000, a rate of 8.8000 becomes 7.9200.
inline constexpr TCampoLayout pRedutor{
    "pRedutor", "B33", tcDe4, 1, 7, 1, "Percentual de redução de aliquota em compra governamental"};
inline constexpr TCampoLayout tpOperGov{
    "tpOperGov", "B34", tcStr, 1, 1, 1, "Tipo de Operação com o ente governamental"};
} // namespace gCompraGov

namespace gPagAntecipado {
// refNFe is a repeated plain element, so limit and field share tag and id: up to 99 access keys,
// each checked against the field below.
inline constexpr TLimiteLayout limite{"refNFe", "BB02", 99, "Chave de acesso das NF-e referenciadas"};
// Kept as text because 44 digits exceed every built-in integer type. The type is tcStr here, while
// detExport::chNFe, also an access key, uses tcEsp.
inline constexpr TCampoLayout refNFe{"refNFe", "BB02", tcStr, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
} // namespace gPagAntecipado

namespace DFeReferenciado {
inline constexpr TCampoLayout chaveAcesso{
    "chaveAcesso", "VB02", tcStr, 44, 44, 1, "Chave de acesso do DF-e referenciado"};
// Optional, since a reference may concern the whole document and not one of its items. Three
// digits are enough for the 990 items that det::limite allows.
inline constexpr TCampoLayout nItem{"nItem", "VB03", tcInt, 1, 3, 0, "Numero do item"};
} // namespace DFeReferenciado

namespace IS {
// The classification codes are strings of fixed length, so their leading zeros must survive: 000
// is a full three-character code, 0 is not.
inline constexpr TCampoLayout CSTIS{
    "CSTIS", "UB02", tcStr, 3, 3, 1, "Código da situação tributária do Imposto Seletivo"};
inline constexpr TCampoLayout cClassTribIS{
    "cClassTribIS", "UB03", tcStr, 6, 6, 1, "Código de Classificação Tributária do Imposto Seletivo"};
inline constexpr TCampoLayout vBCIS{"vBCIS", "UB04", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do Imposto Seletivo"};
inline constexpr TCampoLayout pIS{"pIS", "UB05", tcDe4, 1, 7, 1, "Alíquota do Imposto Seletivo"};
// A rate per unit of measure, which applies to qTrib, whereas pIS is a percentage of vBCIS: a base
// of 200.00 at 10.0000 gives 20.00. It is optional because not every product has a specific rate.
inline constexpr TCampoLayout pISEspec{
    "pISEspec", "UB05a", tcDe4, 1, 7, 0, "Alíquota específica por unidade de medida"};
// The selective tax has its own unit and quantity, separate from prod::uTrib and prod::qTrib. The
// quantity needs at least one character here, while the one in prod has a minimum of 0.
inline constexpr TCampoLayout uTrib{"uTrib", "UB06", tcStr, 1, 6, 1, "Unidade de medida tributável"};
inline constexpr TCampoLayout qTrib{"qTrib", "UB07", tcDe4, 1, 15, 1, "Quantidade tributável"};
inline constexpr TCampoLayout vIS{"vIS", "UB08", tcDe2, 1, 15, 1, "Valor do Imposto Seletivo"};
} // namespace IS

namespace IBSCBS {
// CST and cClassTrib come before the value groups because the situation code determines which of
// those groups the item carries, if any.
inline constexpr TCampoLayout CST{"CST", "UB12", tcStr, 3, 3, 1, "Código da situação tributária "};
// The first three digits repeat the CST, as in CST 000 with classification 000001, so the two
// codes must be changed together.
inline constexpr TCampoLayout cClassTrib{
    "cClassTrib", "UB13", tcStr, 6, 6, 1, "Código de Classificação Tributária do IBS e CBS"};
inline constexpr TCampoLayout indDoacao{"indDoacao", "#3", tcStr, 1, 1, 0, "Informar quando doação"};
} // namespace IBSCBS

namespace gIBSCBS {
// One base serves the state, municipal and CBS parts; these groups hold only their rate,
// adjustments and value.
inline constexpr TCampoLayout vBC{"vBC", "UB16", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
// Sum of vIBSUF and vIBSMun; CBS is not part of it. With 6.00 for the state and 4.00 for the
// municipality, vIBS is 10.00.
inline constexpr TCampoLayout vIBS{"vIBS", "UB35", tcDe2, 1, 15, 1, "Valor da IBS"};
} // namespace gIBSCBS

// gIBSUF, gIBSMun and gCBS of the item: a rate, the optional deferral,
// returned-tax and reduction groups, then the value.
struct TGrupoIBSCBSItem {
    // Points to a string literal in the constants below, which lives as long as the program. A new
    // constant needs text of the same lifetime, since the structure only holds the pointer.
    const char* tag;
    // Both members have the same type, so initializers in the wrong order would still compile and
    // exchange rate and value. The rate comes first.
    TCampoLayout p, v;
};
inline constexpr TGrupoIBSCBSItem gIBSUF{"gIBSUF",
                                         {"pIBSUF", "UB18", tcDe4, 1, 7, 1, "Alíquota do IBS de competência das UF"},
                                         {"vIBSUF", "UB35", tcDe2, 1, 15, 1, "Valor do IBS de competência da UF"}};
inline constexpr TGrupoIBSCBSItem gIBSMun{
    "gIBSMun",
    {"pIBSMun", "UB18", tcDe4, 1, 7, 1, "Alíquota do IBS de competência do Município"},
    {"vIBSMun", "UB35", tcDe2, 1, 15, 1, "Valor do IBS de competência do Município"}};
// CBS is federal and has no split between state and municipality, so a single group covers it.
inline constexpr TGrupoIBSCBSItem gCBS{
    "gCBS", {"pCBS", "UB61", tcDe4, 1, 7, 1, "Alíquota da CBS"}, {"vCBS", "UB83", tcDe2, 1, 15, 1, "Valor da CBS"}};

namespace gDif {
// Used unchanged under gIBSUF, gIBSMun and gCBS, so its tag and id do not tell which tax is meant;
// the parent group does. A tax of 50.00 with a pDif of 40.0000 gives a vDif of 20.00.
inline constexpr TCampoLayout pDif{"pDif", "UB22", tcDe4, 1, 7, 1, "Percentual do diferimento"};
inline constexpr TCampoLayout vDif{"vDif", "UB23", tcDe2, 1, 15, 1, "Valor do Diferimento"};
} // namespace gDif

namespace gDevTrib {
inline constexpr TCampoLayout vDevTrib{"vDevTrib", "UB25", tcDe2, 1, 15, 1, "Valor do tributo devolvido"};
} // namespace gDevTrib

namespace gRed {
inline constexpr TCampoLayout pRedAliq{"pRedAliq", "UB27", tcDe4, 1, 7, 1, "Percentual da redução de alíquota"};
// The rate left after the reduction in pRedAliq: 17.7000 reduced by 60.0000 percent is 17.7000 x
// 0.4, or 7.0800. Like the rest of gRed it serves each of the three taxes, whatever its text
// mentions.
inline constexpr TCampoLayout pAliqEfet{
    "pAliqEfet",
    "UB28",
    tcDe4,
    1,
    7,
    1,
    "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"};
} // namespace gRed

namespace gTribRegular {
// Shows the tax that would be due under the regular rules when the item's own treatment suspends
// it. State, municipality and CBS stand side by side in one flat group, so the tags carry the
// suffixes IBSUF, IBSMun and CBS instead of using TGrupoIBSCBSItem.
inline constexpr TCampoLayout CSTReg{"CSTReg", "#56", tcStr, 3, 3, 1, "Código da situação tributária "};
inline constexpr TCampoLayout cClassTribReg{
    "cClassTribReg", "#57", tcStr, 6, 6, 1, "Código de Classificação Tributária do IBS e CBS"};
inline constexpr TCampoLayout pAliqEfetRegIBSUF{"pAliqEfetRegIBSUF", "#58", tcDe4, 1, 7, 1, "Valor da alíquota"};
inline constexpr TCampoLayout vTribRegIBSUF{"vTribRegIBSUF", "#59", tcDe2, 1, 15, 1, "Valor do Tributo"};
inline constexpr TCampoLayout pAliqEfetRegIBSMun{"pAliqEfetRegIBSMun", "#60", tcDe4, 1, 7, 1, "Valor da alíquota"};
inline constexpr TCampoLayout vTribRegIBSMun{"vTribRegIBSMun", "#61", tcDe2, 1, 15, 1, "Valor do Tributo"};
inline constexpr TCampoLayout pAliqEfetRegCBS{"pAliqEfetRegCBS", "#62", tcDe4, 1, 7, 1, "Valor da alíquota"};
inline constexpr TCampoLayout vTribRegCBS{"vTribRegCBS", "#63", tcDe2, 1, 15, 1, "Valor do Tributo"};
} // namespace gTribRegular

namespace gTribCompraGov {
// The six fields of this group share the id #1, so the tag is what distinguishes them. They form
// three pairs of rate and value, in the order state, municipality, CBS.
inline constexpr TCampoLayout pAliqIBSUF{"pAliqIBSUF", "#1", tcDe4, 1, 7, 1, "Aliquota do IBS UF"};
inline constexpr TCampoLayout vTribIBSUF{"vTribIBSUF", "#1", tcDe2, 1, 15, 1, "Valor da Tributação do IBS UF"};
inline constexpr TCampoLayout pAliqIBSMun{"pAliqIBSMun", "#1", tcDe4, 1, 7, 1, "Aliquota do IBS Municipal"};
inline constexpr TCampoLayout vTribIBSMun{"vTribIBSMun", "#1", tcDe2, 1, 15, 1, "Valor da Tributação do IBS Municipal"};
inline constexpr TCampoLayout pAliqCBS{"pAliqCBS", "#1", tcDe4, 1, 7, 1, "Aliquota do CBS"};
inline constexpr TCampoLayout vTribCBS{"vTribCBS", "#1", tcDe2, 1, 15, 1, "Valor da Tributação do CBS"};
} // namespace gTribCompraGov

namespace gIBSCBSMono {
// The item totals of single-phase taxation, one for each tax. They summarize the sub-groups
// gMonoPadrao, gMonoReten, gMonoRet and gMonoDif, so they can be filled only once those amounts
// are known.
inline constexpr TCampoLayout vTotIBSMonoItem{"vTotIBSMonoItem", "UB104", tcDe2, 1, 15, 1, "Total de IBS Monofásico."};
inline constexpr TCampoLayout vTotCBSMonoItem{"vTotCBSMonoItem", "UB105", tcDe2, 1, 15, 1, "Total da CBS Monofásica"};
} // namespace gIBSCBSMono

namespace gMonoPadrao {
inline constexpr TCampoLayout qBCMono{"qBCMono", "UB85", tcDe4, 1, 15, 0, "Quantidade tributada"};
// An ad rem rate is money per unit and not a percentage: 1000.0000 units at 0.1500 give a vIBSMono
// of 150.00. The same quantity serves the CBS rate.
inline constexpr TCampoLayout adRemIBS{"adRemIBS", "UB86", tcDe4, 1, 7, 1, "Alíquota ad rem do IBS"};
inline constexpr TCampoLayout adRemCBS{"adRemCBS", "UB87", tcDe4, 1, 7, 1, "Alíqutoa ad rem da CBS"};
inline constexpr TCampoLayout vIBSMono{"vIBSMono", "UB88", tcDe2, 1, 15, 1, "Valor do IBS monofásico"};
inline constexpr TCampoLayout vCBSMono{"vCBSMono", "UB89", tcDe2, 1, 15, 1, "Valor da CBS monofásica"};
} // namespace gMonoPadrao

namespace gMonoReten {
// Mind the similar names: Reten marks tax subject to withholding in this operation, while Ret in
// the next group marks tax withheld earlier. Mixing them up would still compile, because the
// lengths and types are the same.
inline constexpr TCampoLayout qBCMonoReten{
    "qBCMonoReten", "UB91", tcDe4, 1, 15, 0, "Quantidade tributada sujeita a retenção"};
inline constexpr TCampoLayout adRemIBSReten{
    "adRemIBSReten", "UB92", tcDe4, 1, 7, 1, "Alíquota ad rem do imposto sujeito a retenção"};
inline constexpr TCampoLayout vIBSMonoReten{
    "vIBSMonoReten", "UB93", tcDe2, 1, 15, 1, "Valor do IBS monofásico sujeito a retenção"};
inline constexpr TCampoLayout adRemCBSReten{
    "adRemCBSReten", "UB92", tcDe4, 1, 7, 1, "Alíquota ad rem do imposto sujeito a retenção"};
inline constexpr TCampoLayout vCBSMonoReten{
    "vCBSMonoReten", "UB93", tcDe2, 1, 15, 1, "Valor total da CBS monofásica sujeita a retenção"};
} // namespace gMonoReten

namespace gMonoRet {
// Reports tax already withheld at an earlier stage. One quantity serves both taxes, each with its
// own rate and amount.
inline constexpr TCampoLayout qBCMonoRet{
    "qBCMonoRet", "UB91", tcDe4, 1, 15, 0, "Quantidade tributada retida anteriormente"};
inline constexpr TCampoLayout adRemIBSRet{
    "adRemIBSRet", "UB92", tcDe4, 1, 7, 1, "Alíquota ad rem do imposto retido anteriormente"};
inline constexpr TCampoLayout vIBSMonoRet{
    "vIBSMonoRet", "UB93", tcDe2, 1, 15, 1, "Valor do IBS monofásico retido anteriormente"};
inline constexpr TCampoLayout adRemCBSRet{
    "adRemCBSRet", "UB92", tcDe4, 1, 7, 1, "Alíquota ad rem do imposto retido anteriormente"};
inline constexpr TCampoLayout vCBSMonoRet{
    "vCBSMonoRet", "UB93", tcDe2, 1, 15, 1, "Valor da CBS monofásica retida anteriormente"};
} // namespace gMonoRet

namespace gMonoDif {
// Unlike gDif, which is repeated under each tax, this group occurs once and names a percentage and
// an amount separately for IBS and CBS.
inline constexpr TCampoLayout pDifIBS{
    "pDifIBS", "UB100", tcDe4, 1, 7, 1, "Percentual do diferimento do imposto monofásico"};
inline constexpr TCampoLayout vIBSMonoDif{"vIBSMonoDif", "UB101", tcDe2, 1, 15, 1, "Valor do IBS mono diferido."};
inline constexpr TCampoLayout pDifCBS{
    "pDifCBS", "UB102", tcDe4, 1, 7, 1, "Percentual do diferimento do imposto monofásico"};
inline constexpr TCampoLayout vCBSMonoDif{"vCBSMonoDif", "UB103", tcDe2, 1, 15, 1, "Valor do CBS Mono diferido."};
} // namespace gMonoDif

namespace gTransfCred {
// A credit transfer states amounts only, without base or rate. The tag vIBS also exists in
// gIBSCBS, gAjusteCompet and IBSCBSTot under other ids, so qualify it with the right group.
inline constexpr TCampoLayout vIBS{"vIBS", "UB85", tcDe2, 1, 15, 1, "Valor da IBS"};
inline constexpr TCampoLayout vCBS{"vCBS", "UB86", tcDe2, 1, 15, 1, "Valor da CBS"};
} // namespace gTransfCred

namespace gAjusteCompet {
// Seven characters hold a year and month such as 2026-03. It is a string and not tcDat because
// there is no day.
inline constexpr TCampoLayout competApur{"competApur", "UB112", tcStr, 7, 7, 1, ""};
inline constexpr TCampoLayout vIBS{"vIBS", "UB113", tcDe2, 1, 15, 1, "Valor da IBS"};
inline constexpr TCampoLayout vCBS{"vCBS", "UB114", tcDe2, 1, 15, 1, "Valor da CBS"};
} // namespace gAjusteCompet

// Of the item and of the totals; vIBSEstCred's maximum is 7, not 15.
namespace gEstornoCred {
inline constexpr TCampoLayout vIBSEstCred{"vIBSEstCred", "#1", tcDe2, 1, 7, 1, "Valor do IBS a ser estornado"};
inline constexpr TCampoLayout vCBSEstCred{"vCBSEstCred", "#1", tcDe2, 1, 15, 1, "Valor do CBS a ser estornado"};
} // namespace gEstornoCred

namespace gCredPresOper {
// Base and classification code are given once for the operation; the percentage and amount follow
// separately for IBS and CBS through gCredPres.
inline constexpr TCampoLayout vBCCredPres{
    "vBCCredPres", "#1", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do Crédito Presumido da Operação "};
inline constexpr TCampoLayout cCredPres{
    "cCredPres", "#1", tcStr, 2, 2, 1, "Código de Classificação do Crédito Presumido"};
} // namespace gCredPresOper

// gIBSCredPres and gCBSCredPres.
namespace gCredPres {
// Applied to vBCCredPres: a base of 1000.00 at 2.0000 percent gives a credit of 20.00.
inline constexpr TCampoLayout pCredPres{"pCredPres", "UB57", tcDe4, 1, 7, 1, "Percentual do Crédito Presumido"};
inline constexpr TCampoLayout vCredPres{"vCredPres", "UB58", tcDe2, 1, 15, 1, "Valor do Crédito Presumido"};
// Stands in for vCredPres when the credit still depends on a condition. A credit is in one state
// or the other, so one of the two tags is written although both carry the required flag.
inline constexpr TCampoLayout vCredPresCondSus{
    "vCredPresCondSus", "UB59", tcDe2, 1, 15, 1, "Valor do Crédito Presumido em condição suspensiva."};
} // namespace gCredPres

namespace gCredPresIBSZFM {
inline constexpr TCampoLayout competApur{"competApur", "UB132", tcStr, 7, 7, 1, ""};
inline constexpr TCampoLayout tpCredPresIBSZFM{
    "tpCredPresIBSZFM",
    "UB133",
    tcStr,
    1,
    15,
    1,
    "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM"};
// Calculated on the assessed balance of the period in competApur, so it cannot be derived from the
// base of the item.
inline constexpr TCampoLayout vCredPresIBSZFM{
    "vCredPresIBSZFM", "UB134", tcDe2, 1, 15, 1, "Valor do crédito presumido calculado sobre o saldo devedor apurado"};
} // namespace gCredPresIBSZFM

namespace ISTot {
// Sum of IS::vIS over the items; the tag is the same, only the group and id differ.
inline constexpr TCampoLayout vIS{"vIS", "W34", tcDe2, 1, 15, 1, "Valor total do Imposto Seletivo"};
} // namespace ISTot

namespace IBSCBSTot {
inline constexpr TCampoLayout vBCIBSCBS{"vBCIBSCBS", "W35", tcDe2, 1, 15, 1, "Valor total da BC do IBS e da CBS"};
// The total groups for state, municipality and CBS each contain a vDif and a vDevTrib. One
// namespace cannot hold three constants of one name, so a suffix is added to the C++ name while
// the tag that gets written stays the same.
inline constexpr TCampoLayout vDifUF{"vDif", "W38", tcDe2, 1, 15, 1, "Valor do Diferimento"};
inline constexpr TCampoLayout vDevTribUF{"vDevTrib", "W39", tcDe2, 1, 15, 1, "Valor do tributo devolvido"};
inline constexpr TCampoLayout vIBSUF{"vIBSUF", "W41", tcDe2, 1, 15, 1, "Valor do IBS de competência da UF"};
inline constexpr TCampoLayout vDifMun{"vDif", "W43", tcDe2, 1, 15, 1, "Valor do Diferimento"};
inline constexpr TCampoLayout vDevTribMun{"vDevTrib", "W44", tcDe2, 1, 15, 1, "Valor do tributo devolvido"};
inline constexpr TCampoLayout vIBSMun{"vIBSMun", "W46", tcDe2, 1, 15, 1, "Valor do IBS de competência do Município"};
// Total of vIBSUF and vIBSMun, by the same rule as in the item, so rounding has to be settled per
// item before summing.
inline constexpr TCampoLayout vIBS{"vIBS", "W48", tcDe2, 1, 15, 1, "Valor da IBS"};
// The suffixes IBS and CBS exist only in the C++ name, as with vDifUF: both constants write the
// tag vCredPres, each inside the group of its tax.
inline constexpr TCampoLayout vCredPresIBS{"vCredPres", "W48", tcDe2, 1, 15, 1, "Valor do Crédito Presumido"};
inline constexpr TCampoLayout vCredPresCondSusIBS{
    "vCredPresCondSus", "W49", tcDe2, 1, 15, 1, "Valor do Crédito Presumido em condição suspensiva."};
inline constexpr TCampoLayout vDifCBS{"vDif", "W53", tcDe2, 1, 15, 1, "Valor do Diferimento"};
inline constexpr TCampoLayout vDevTribCBS{"vDevTrib", "W54", tcDe2, 1, 15, 1, "Valor do tributo devolvido"};
inline constexpr TCampoLayout vCBS{"vCBS", "W56", tcDe2, 1, 15, 1, "Valor da CBS"};
inline constexpr TCampoLayout vCredPresCBS{"vCredPres", "W56a", tcDe2, 1, 15, 1, "Valor total do crédito presumido"};
inline constexpr TCampoLayout vCredPresCondSusCBS{
    "vCredPresCondSus", "W56b", tcDe2, 1, 15, 1, "Valor do Crédito Presumido em condição suspensiva."};
// Three pairs of single-phase totals follow, matching gMonoPadrao, gMonoReten and gMonoRet. They
// reuse the ids W58 and W59, so a message has to be read by its tag. The deferred amounts of
// gMonoDif have no total here.
inline constexpr TCampoLayout vIBSMono{"vIBSMono", "W58", tcDe2, 1, 15, 1, "Valor do IBS monofásico"};
inline constexpr TCampoLayout vCBSMono{"vCBSMono", "W59", tcDe2, 1, 15, 1, "Valor da CBS monofásica"};
inline constexpr TCampoLayout vIBSMonoReten{
    "vIBSMonoReten", "W58", tcDe2, 1, 15, 1, "Valor do IBS monofásico sujeito a retenção"};
inline constexpr TCampoLayout vCBSMonoReten{
    "vCBSMonoReten", "W59", tcDe2, 1, 15, 1, "Valor total da CBS monofásica sujeita a retenção"};
inline constexpr TCampoLayout vIBSMonoRet{
    "vIBSMonoRet", "W58", tcDe2, 1, 15, 1, "Valor do IBS monofásico retido anteriormente"};
inline constexpr TCampoLayout vCBSMonoRet{
    "vCBSMonoRet", "W59", tcDe2, 1, 15, 1, "Valor da CBS monofásica retida anteriormente"};
} // namespace IBSCBSTot

} // namespace qvfiscal::layoutnfe
