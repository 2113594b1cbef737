/*
 * Constant rows for what follows the items of an invoice: totals, freight, billing, payment and
 * the closing groups. Field rows give tag, id, type, sizes, occurrence and description, while
 * limit rows give the largest number of repetitions of a group. It builds on the tax header, whose
 * TGrupoObs is reused for the observations of the note. Many tags also exist on the item under
 * another id or with other decimals, so the rows of one group must not be replaced by those of
 * another. Where the occurrence depends on the layout, the row holds one case and the writer
 * supplies the other.
 */
#pragma once
// Layout fields of the groups after the items: totals, transport, billing,
// payment, intermediary, additional information, export, purchase, sugar
// cane and the responsible technician. Conventions in NFeLayoutFields.h.
#include "fiscal/nfe/NFeLayoutTaxFields.h"

namespace qvfiscal::layoutnfe {

namespace total {
// Stands outside ICMSTot because in the schema it is a direct child of the total group. It is
// optional, whereas ICMSTot::vNF is required.
inline constexpr TCampoLayout vNFTot{
    "vNFTot", "W60", tcDe2, 1, 15, 0, "Valor Total da NF considerando os impostos por fora IBS, CBS e IS"};
} // namespace total

namespace ICMSTot {
// Required totals are present even with nothing to add up: an invoice without ICMS has 0.00 here
// instead of a missing element.
inline constexpr TCampoLayout vBC{"vBC", "W03", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vICMS{"vICMS", "W04", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSDeson{"vICMSDeson", "W04a", tcDe2, 1, 15, 1, "Valor do ICMS Desoneração"};
// The three interstate totals are optional, in contrast to vFCP below, since they matter only when
// an item has the ICMSUFDest share.
inline constexpr TCampoLayout vFCPUFDest{"vFCPUFDest", "W04c", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSUFDest{"vICMSUFDest", "W04e", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSUFRemet{"vICMSUFRemet", "W04g", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vFCP{
    "vFCP", "W04h", tcDe2, 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
inline constexpr TCampoLayout vBCST{"vBCST", "W05", tcDe2, 1, 15, 1, "Valor da BC do ICMS ST"};
inline constexpr TCampoLayout vST{"vST", "W06", tcDe2, 1, 15, 1, "Valor TOTAL Icms substituição Tributária"};
inline constexpr TCampoLayout vFCPST{
    "vFCPST", "W06a", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};
inline constexpr TCampoLayout vFCPSTRet{
    "vFCPSTRet", "W06b", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};
inline constexpr TCampoLayout qBCMono{"qBCMono", "W06b1", tcDe2, 1, 15, 0, "Quantidade tributada"};
inline constexpr TCampoLayout vICMSMono{"vICMSMono", "W06c", tcDe2, 1, 15, 0, "Valor do ICMS próprio"};
inline constexpr TCampoLayout qBCMonoReten{
    "qBCMonoReten", "W06c1", tcDe2, 1, 15, 0, "Quantidade tributada sujeita a retenção"};
inline constexpr TCampoLayout vICMSMonoReten{"vICMSMonoReten", "W06d", tcDe2, 1, 15, 0, "Valor do ICMS com retenção"};
inline constexpr TCampoLayout qBCMonoRet{
    "qBCMonoRet", "W06d1", tcDe2, 1, 15, 0, "Quantidade tributada retida anteriormente"};
// The six single-phase totals from qBCMono to this row are optional, so an invoice without such
// fuel can leave them out.
inline constexpr TCampoLayout vICMSMonoRet{
    "vICMSMonoRet", "W06e", tcDe2, 1, 15, 0, "Valor do ICMS retido anteriormente"};
inline constexpr TCampoLayout vProd{"vProd", "W07", tcDe2, 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
inline constexpr TCampoLayout vFrete{"vFrete", "W08", tcDe2, 1, 15, 1, "Valor Total do Frete"};
inline constexpr TCampoLayout vSeg{"vSeg", "W09", tcDe2, 1, 15, 1, "Valor Total do Seguro"};
inline constexpr TCampoLayout vDesc{"vDesc", "W10", tcDe2, 1, 15, 1, "Valor do desconto"};
inline constexpr TCampoLayout vII{"vII", "W11", tcDe2, 1, 15, 1, "Valor do Imposto de Importação"};
inline constexpr TCampoLayout vIPI{"vIPI", "W12", tcDe2, 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"};
// Separate from vIPI: the tax returned with goods is not the tax charged by this invoice, and both
// totals are required.
inline constexpr TCampoLayout vIPIDevol{"vIPIDevol", "W12a", tcDe2, 1, 15, 1, "Valor do IPI Devolvido"};
inline constexpr TCampoLayout vPIS{"vPIS", "W13", tcDe2, 1, 15, 1, "Valor do PIS"};
inline constexpr TCampoLayout vCOFINS{"vCOFINS", "W14", tcDe2, 1, 15, 1, "Valor do COFINS"};
inline constexpr TCampoLayout vOutro{"vOutro", "W15", tcDe2, 1, 15, 1, "Outras Despesas Acessórias"};
inline constexpr TCampoLayout vNF{"vNF", "W16", tcDe2, 1, 15, 1, "Valor Total do DF-e"};
// The only optional row after the product total; it adds up the optional vTotTrib of the items.
inline constexpr TCampoLayout vTotTrib{"vTotTrib", "W16a", tcDe2, 1, 15, 0, "Valor Aproximado Total de Tributos"};
} // namespace ICMSTot

namespace ISSQNtot {
inline constexpr TCampoLayout vServ{
    "vServ",
    "W18",
    tcDe2,
    1,
    15,
    0,
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"};
inline constexpr TCampoLayout vBC{"vBC", "W19", tcDe2, 1, 15, 0, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vISS{"vISS", "W20", tcDe2, 1, 15, 0, "Valor do Imposto sobre Serviço"};
inline constexpr TCampoLayout vPIS{"vPIS", "W21", tcDe2, 1, 15, 0, "Valor do PIS"};
inline constexpr TCampoLayout vCOFINS{"vCOFINS", "W22", tcDe2, 1, 15, 0, "Valor do COFINS"};
// The one required row of the group: the other service totals may be left out, the date may not.
// Its fixed size of 10 is the form AAAA-MM-DD.
inline constexpr TCampoLayout dCompet{"dCompet", "W22a", tcDat, 10, 10, 1, "Data da Prestação do Serviço"};
inline constexpr TCampoLayout vDeducao{"vDeducao", "W22b", tcDe2, 1, 15, 0, "Valor da Dedução"};
inline constexpr TCampoLayout vOutro{"vOutro", "W22c", tcDe2, 1, 15, 0, "Valor Outras Deduções"};
inline constexpr TCampoLayout vDescIncond{"vDescIncond", "W22d", tcDe2, 1, 15, 0, "Valor Desconto Incondicionado"};
inline constexpr TCampoLayout vDescCond{"vDescCond", "W22e", tcDe2, 1, 15, 0, "Valor Desconto Condicionado"};
inline constexpr TCampoLayout vISSRet{"vISSRet", "W22f", tcDe2, 1, 15, 0, "Valor Retenção ISS"};
inline constexpr TCampoLayout cRegTrib{"cRegTrib", "W22g", tcStr, 1, 1, 0, "Código do Regime Especial de Tributação"};
} // namespace ISSQNtot

namespace retTrib {
// Every row of this group is optional, so an invoice states only the taxes actually retained.
// Whether the group is opened at all has to be decided by the writer, as no row forces it.
inline constexpr TCampoLayout vRetPIS{"vRetPIS", "W24", tcDe2, 1, 15, 0, "Valor Retido do PIS"};
inline constexpr TCampoLayout vRetCOFINS{"vRetCOFINS", "W25", tcDe2, 1, 15, 0, "Valor Retido do COFINS"};
inline constexpr TCampoLayout vRetCSLL{
    "vRetCSLL", "W26", tcDe2, 1, 15, 0, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"};
inline constexpr TCampoLayout vBCIRRF{"vBCIRRF", "W27", tcDe2, 1, 15, 0, "Base de Cálculo do IRRF"};
inline constexpr TCampoLayout vIRRF{"vIRRF", "W28", tcDe2, 1, 15, 0, "Valor do Imposto de Renda Retido na Fonte"};
inline constexpr TCampoLayout vBCRetPrev{
    "vBCRetPrev", "W29", tcDe2, 1, 15, 0, "Base de Cálculo da Retenção da Previdência Social"};
inline constexpr TCampoLayout vRetPrev{"vRetPrev", "W30", tcDe2, 1, 15, 0, "Valor da Retenção da Previdência Social"};
} // namespace retTrib

// fat: all four required from layout 4.00 when CamposFatObrigatorios is set,
// optional otherwise.
namespace fat {
// The rows store the optional case, so the writer has to raise the occurrence to 1 when the option
// applies.
inline constexpr TCampoLayout nFat{"nFat", "Y03", tcStr, 1, 60, 0, "Número da fatura"};
inline constexpr TCampoLayout vOrig{"vOrig", "Y04", tcDe2, 1, 15, 0, "Valor Original da Fatura"};
inline constexpr TCampoLayout vDesc{"vDesc", "Y05", tcDe2, 1, 15, 0, "Valor do desconto"};
// What remains after the discount: vOrig 100.00 and vDesc 10.00 give 90.00. The row itself does
// not compare the values.
inline constexpr TCampoLayout vLiq{"vLiq", "Y06", tcDe2, 1, 15, 0, "Valor Líquido da Fatura"};
} // namespace fat

// dup: nDup and dVenc required from layout 4.00, optional before.
namespace dup {
// Largest number of instalments in one invoice; the 121st goes over it.
inline constexpr TLimiteLayout limite{"dup", "Y07", 120, "Grupo Duplicata"};
// Stored as required, the reverse of fat: here it is the older layouts that need the occurrence
// lowered to 0.
inline constexpr TCampoLayout nDup{"nDup", "Y08", tcStr, 1, 60, 1, "Número da duplicata"};
inline constexpr TCampoLayout dVenc{"dVenc", "Y09", tcDat, 10, 10, 1, "Data de vencimento"};
inline constexpr TCampoLayout vDup{"vDup", "Y10", tcDe2, 1, 15, 1, "Valor da duplicata"};
} // namespace dup

// One payment entry: detPag from layout 4.00, a pag of its own before.
namespace detPag {
// Counts payment entries, so an invoice paid in 100 parts is still within the limit. The tag is
// pag even where the entries are written as detPag.
inline constexpr TLimiteLayout limite{"pag", "YA01", 100, ""};
inline constexpr TCampoLayout indPag{"indPag", "YA01b", tcStr, 1, 1, 0, "Indicador da forma de pagamento"};
// Text of exactly two characters, so a code such as 01 must keep its zero.
inline constexpr TCampoLayout tPag{"tPag", "YA02", tcStr, 2, 2, 1, "Forma de Pagamento"};
// Optional, but when it is given one character is not enough: the minimum is 2.
inline constexpr TCampoLayout xPag{"xPag", "YA02a", tcStr, 2, 60, 0, "Descrição da forma de Pagamento"};
inline constexpr TCampoLayout vPag{"vPag", "YA03", tcDe2, 1, 15, 1, "Valor do Pagamento"};
inline constexpr TCampoLayout dPag{"dPag", "YA03a", tcDat, 10, 10, 0, "Data de pagamento do Documento de Arrecadação"};
// Required together with UFPag, though the schema lets the pair as a whole be absent. A writer
// with no CNPJ must skip both, not just one.
inline constexpr TCampoLayout CNPJPag{"CNPJPag", "YA03c", tcStr, 14, 14, 1, "CNPJ Transacional do Pagamento"};
inline constexpr TCampoLayout UFPag{
    "UFPag",
    "YA03d",
    tcStr,
    2,
    2,
    1,
    "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"};
// In the 4.00 schema the change closes the pag group once, after the last entry; it does not
// belong to each payment.
inline constexpr TCampoLayout vTroco{"vTroco", "YA09", tcDe2, 1, 15, 0, "Valor do Pagamento"};
} // namespace detPag

namespace card {
// The only required row of the card group: a payment not integrated with the till may have just
// this indicator.
inline constexpr TCampoLayout tpIntegra{"tpIntegra", "YA04a", tcStr, 1, 1, 1, "Tipo de Integração para pagamento"};
inline constexpr TCampoLayout CNPJ{"CNPJ", "YA05", tcStr, 14, 14, 0, "CNPJ(MF)"};
inline constexpr TCampoLayout tBand{"tBand", "YA06", tcStr, 2, 2, 0, "Bandeira da Operadora de Cartão"};
// Allows 128 characters, far more than its neighbours, so do not size a shared buffer or column by
// the other card fields.
inline constexpr TCampoLayout cAut{"cAut", "YA07", tcStr, 1, 128, 0, "Número da Autorização"};
inline constexpr TCampoLayout CNPJReceb{"CNPJReceb", "YA07a", tcStr, 14, 14, 0, "CNPJ do beneficiário do pagamento"};
// The minimum is 0, unlike the other rows of the group, so a given but empty identifier does not
// fall below its size.
inline constexpr TCampoLayout idTermPag{
    "idTermPag", "YA07b", tcStr, 0, 40, 0, "Identificador do terminal de pagamento"};
} // namespace card

namespace transp {
// Required even when nothing is carried, as one of its codes stands for no freight. The wagon and
// ferry rows below are optional.
inline constexpr TCampoLayout modFrete{"modFrete", "X02", tcStr, 1, 1, 1, "Modalidade do Frete"};
inline constexpr TCampoLayout vagao{"vagao", "X25a", tcStr, 1, 20, 0, "Identificação do vagão"};
inline constexpr TCampoLayout balsa{"balsa", "X25b", tcStr, 1, 20, 0, "Identificação da balsa"};
} // namespace transp

namespace transporta {
// Two ids for one document: the first for a CNPJ, the second for a CPF. The order counts, because
// swapped ids would compile and name the wrong field.
inline constexpr TIdsCNPJCPF CNPJCPF{"X04", "X05"};
inline constexpr TCampoLayout xNome{"xNome", "X06", tcStr, 1, 60, 0, "Razão social ou Nome"};
inline constexpr TCampoLayout IE{"IE", "X07", tcStr, 2, 14, 0, "Inscrição Estadual"};
inline constexpr TCampoLayout xEnder{"xEnder", "X08", tcStr, 1, 60, 0, "Endereço Completo"};
inline constexpr TCampoLayout xMun{"xMun", "X09", tcStr, 1, 60, 0, "Nome do município"};
// Accepts 1 to 2 characters, whereas the vehicle and trailer rows demand exactly 2; the rows are
// not equivalent.
inline constexpr TCampoLayout UF{"UF", "X10", tcStr, 1, 2, 0, "Sigla da UF"};
} // namespace transporta

namespace retTransp {
// Every row of this group is required, so a retention is written complete or not at all.
inline constexpr TCampoLayout vServ{
    "vServ",
    "X12",
    tcDe2,
    1,
    15,
    1,
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"};
inline constexpr TCampoLayout vBCRet{"vBCRet", "X13", tcDe2, 1, 15, 1, "BC da Retenção do ICMS"};
inline constexpr TCampoLayout pICMSRet{"pICMSRet", "X14", tcDe2, 1, 5, 1, "Alíquota da Retenção"};
inline constexpr TCampoLayout vICMSRet{"vICMSRet", "X15", tcDe2, 1, 15, 1, "Valor do ICMS Retido"};
inline constexpr TCampoLayout CFOP{"CFOP", "X16", tcEsp, 4, 4, 1, "CFOP"};
// Text here, while ISSQN::cMunFG is an integer row with the same tag and size. The value handed
// over has to match the row in use.
inline constexpr TCampoLayout cMunFG{"cMunFG", "X17", tcStr, 7, 7, 1, "Código do Município FG"};
} // namespace retTransp

namespace veicTransp {
// Sizes 6 to 7 leave no room for a hyphen: a plate printed as ABC-1234 goes in as ABC1234.
inline constexpr TCampoLayout placa{"placa", "X19", tcStr, 6, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout UF{"UF", "X20", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout RNTC{
    "RNTC", "X21", tcStr, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"};
} // namespace veicTransp

namespace reboque {
// Up to five trailers per invoice. The three rows below repeat those of veicTransp under ids of
// their own.
inline constexpr TLimiteLayout limite{"reboque", "X22", 5, "Reboque"};
inline constexpr TCampoLayout placa{"placa", "X23", tcStr, 6, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout UF{"UF", "X24", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout RNTC{
    "RNTC", "X25", tcStr, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"};
} // namespace reboque

namespace vol {
// The only required row of the volume itself; kind, brand, numbering and weights are optional.
inline constexpr TCampoLayout qVol{"qVol", "X27", tcInt, 1, 15, 1, "Quantidade de volumes transportados"};
inline constexpr TCampoLayout esp{"esp", "X28", tcStr, 1, 60, 0, "Espécie dos volumes transportados"};
inline constexpr TCampoLayout marca{"marca", "X29", tcStr, 1, 60, 0, "Marca dos volumes transportados"};
inline constexpr TCampoLayout nVol{"nVol", "X30", tcStr, 1, 60, 0, "Numeração dos volumes transportados"};
// Weights have three decimals, so 12.5 kg is 12.500 and the last place is one gram.
inline constexpr TCampoLayout pesoL{"pesoL", "X31", tcDe3, 1, 15, 0, "Peso Líquido (em kg)"};
inline constexpr TCampoLayout pesoB{"pesoB", "X32", tcDe3, 1, 15, 0, "Peso Bruto (em kg)"};
// Required within a seal entry, not within the volume: a volume without seals has no such entry.
inline constexpr TCampoLayout nLacre{"nLacre", "X34", tcStr, 1, 60, 1, "Número dos Lacres"};
} // namespace vol

namespace infIntermed {
// Both rows are required: a sale through an intermediary needs the company as well as the seller's
// identification there.
inline constexpr TCampoLayout CNPJ{"CNPJ", "YB02", tcStr, 14, 14, 1, "CNPJ do Intermediador da Transação"};
inline constexpr TCampoLayout idCadIntTran{
    "idCadIntTran",
    "YB03",
    tcStr,
    2,
    60,
    1,
    "Nome do usuário ou identificação do perfil do vendedor no site do intermediador"};
} // namespace infIntermed

namespace infAdic {
inline constexpr TCampoLayout infAdFisco{
    "infAdFisco", "Z02", tcStr, 1, 2000, 0, "Informações adicionais de interesse do Fisco"};
// Room for 5000 characters against 2000 in infAdFisco, so text moved from this field to the other
// may no longer fit.
inline constexpr TCampoLayout infCpl{
    "infCpl", "Z03", tcStr, 1, 5000, 0, "Informações complementares de interesse do Contribuinte"};
// The xCampo ids are "ZO5" and "ZO8", with the letter O.
inline constexpr TGrupoObs obsCont{"obsCont", "ZO5", {"xTexto", "Z06", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
inline constexpr TGrupoObs obsFisco{"obsFisco", "ZO8", {"xTexto", "Z09", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
// Limits for the whole note. Three ids belong to one kind of observation: Z04 for the group, ZO5
// for the attribute and Z06 for the text.
inline constexpr TLimiteLayout limiteObsCont{"obsCont", "Z04", 10, "Observações de interesse do Contribuite"};
inline constexpr TLimiteLayout limiteObsFisco{"obsFisco", "Z07", 10, "Observações de interesse do Fisco"};
} // namespace infAdic

namespace procRef {
// Largest number of referenced processes; within each one the number and the origin are required.
inline constexpr TLimiteLayout limite{"procRef", "Z10", 100, "Grupo Processo referenciado"};
inline constexpr TCampoLayout nProc{"nProc", "Z11", tcStr, 1, 60, 1, "Identificador do processo ou ato concessório"};
inline constexpr TCampoLayout indProc{"indProc", "Z12", tcStr, 1, 1, 1, "Indicador da origem do processo"};
// Optional, and when present exactly two characters, so a code such as 08 keeps its zero.
inline constexpr TCampoLayout tpAto{"tpAto", "Z13", tcStr, 2, 2, 0, "Tipo do Ato Concessório"};
} // namespace procRef

namespace exporta {
inline constexpr TCampoLayout UFSaidaPais{
    "UFSaidaPais", "ZA02", tcStr, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
inline constexpr TCampoLayout xLocExporta{
    "xLocExporta", "ZA03", tcStr, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
// Optional, and without a counterpart among the rows of the older layouts below.
inline constexpr TCampoLayout xLocDespacho{"xLocDespacho", "ZA04", tcStr, 1, 60, 0, "Local de Despacho"};
// Before layout 3.10.
inline constexpr TCampoLayout UFEmbarq{
    "UFEmbarq", "ZA02", tcStr, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
// The older pair has the ids and sizes of UFSaidaPais and xLocExporta; only the tags differ. An id
// of ZA02 or ZA03 therefore does not tell which layout was written.
inline constexpr TCampoLayout xLocEmbarq{
    "xLocEmbarq", "ZA03", tcStr, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
} // namespace exporta

namespace compra {
// Limited to 22 characters, while order and contract take 60. All three are optional, so the group
// may hold any one of them.
inline constexpr TCampoLayout xNEmp{"xNEmp", "ZB02", tcStr, 1, 22, 0, "Nota de Empenho"};
inline constexpr TCampoLayout xPed{"xPed", "ZB03", tcStr, 1, 60, 0, "Pedido"};
inline constexpr TCampoLayout xCont{"xCont", "ZB04", tcStr, 1, 60, 0, "Contrato"};
} // namespace compra

namespace cana {
// Sizes 4 to 9 cover a single year, AAAA, and a harvest over two years, AAAA/AAAA, which has 4 + 1
// + 4 characters.
inline constexpr TCampoLayout safra{"safra", "ZC02", tcStr, 4, 9, 0, "Identificação da safra"};
inline constexpr TCampoLayout ref{"ref", "ZC03", tcStr, 4, 9, 0, "Mês e ano de referência"};
// One entry per day of supply, so the longest month sets the limit of 31.
inline constexpr TLimiteLayout limiteForDia{"forDia", "ZC04", 31, "Grupo de Fornecimento diário de cana"};
// Ten decimals, and a minimum of 11 that leaves at least one character beside them. The totals
// below have the same decimals but a minimum of 1, so this row does not suit them.
inline constexpr TCampoLayout qtde{"qtde", "ZC06", tcDe10, 11, 21, 1, "Quantidade"};
inline constexpr TCampoLayout qTotMes{"qTotMes", "ZC07", tcDe10, 1, 21, 1, "Quantidade Total do Mês"};
inline constexpr TCampoLayout qTotAnt{"qTotAnt", "ZC08", tcDe10, 1, 21, 1, "Quantidade Total Anterior"};
// Month plus earlier months: a qTotMes of 1500 and a qTotAnt of 3000 give 4500. All three totals
// are required, even when the earlier one is zero.
inline constexpr TCampoLayout qTotGer{"qTotGer", "ZC09", tcDe10, 1, 21, 1, "Quantidade Total Geral"};
// At most ten deductions, each with a required description and amount.
inline constexpr TLimiteLayout limiteDeduc{"deduc", "ZC10", 10, "Grupo de Deduções – Taxas e Contribuições"};
inline constexpr TCampoLayout xDed{"xDed", "ZC11", tcStr, 1, 60, 1, "Descrição da Dedução"};
inline constexpr TCampoLayout vDed{"vDed", "ZC12", tcDe2, 1, 15, 1, "Valor da Dedução"};
inline constexpr TCampoLayout vFor{"vFor", "ZC13", tcDe2, 1, 15, 1, "Valor dos Fornecimentos"};
inline constexpr TCampoLayout vTotDed{"vTotDed", "ZC14", tcDe2, 1, 15, 1, "Valor Total da Dedução"};
// Supplies less deductions: a vFor of 1000.00 with deductions of 100.00 and 50.00 has a vTotDed of
// 150.00 and leaves 850.00 here.
inline constexpr TCampoLayout vLiqFor{"vLiqFor", "ZC15", tcDe2, 1, 15, 1, "Valor Líquido dos Fornecimentos"};
} // namespace cana

namespace infRespTec {
// Only the id is kept for the CNPJ of the technician; unlike the fields below it has no row with
// sizes and occurrence here.
inline constexpr const char* idCNPJ = "#82";
inline constexpr TCampoLayout xContato{"xContato", "#083", tcStr, 2, 60, 1, "Nome da pessoa a ser contatada"};
inline constexpr TCampoLayout email{"email", "#084", tcStr, 6, 60, 1, "Endereço de E-mail"};
// Between 7 and 12 characters, which leaves no room for a fully punctuated number with its area
// code.
inline constexpr TCampoLayout fone{"fone", "#085", tcStr, 7, 12, 1, "Telefone"};
// An integer row with a fixed size of 2: the identifier 1 has to come out as 01 to reach the
// minimum.
inline constexpr TCampoLayout idCSRT{
    "idCSRT", "#086", tcInt, 2, 2, 1, "Identificador do código de segurança do responsável técnico"};
// The size of a Base64 text over a SHA-1 result: 20 bytes make 7 blocks of 4 characters, 28 in
// all. The same hash in hexadecimal has 40 characters and does not fit.
inline constexpr TCampoLayout hashCSRT{
    "hashCSRT", "#087", tcStr, 28, 28, 1, "Hash do token do código de segurança do responsável técnico"};
} // namespace infRespTec

} // namespace qvfiscal::layoutnfe
