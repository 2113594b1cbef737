/*
 * Holds compile-time descriptors for the XML elements of an NF-e item. A field constant pairs a
 * tag with its id, value type, length range, required flag and message text; a limit constant
 * gives how often a group or element may repeat. There is no function here: the code that writes
 * the note picks a constant and supplies the value. Tags such as nLote, nSerie and nDraw occur in
 * several groups under different ids, so the enclosing namespace is part of a field's identity.
 * Where a rule depends on the layout version, the caller must choose the constant or adjust the
 * flag.
 */
#pragma once
// Layout fields of the note items (det) and of the product group (prod) with
// its import, export, traceability, vehicle, medicine, weapon and fuel
// groups. Conventions in NFeLayoutFields.h.
#include "fiscal/nfe/NFeLayoutFields.h"

namespace qvfiscal::layoutnfe {

namespace det {
// Caps a note at 990 items. The same message text serves the limits of other groups, so the tag is
// what tells them apart.
inline constexpr TLimiteLayout limite{"nItem", "H02", 990, "Numero do item"};
inline constexpr TCampoLayout infAdProd{"infAdProd", "V01", tcStr, 1, 500, 0, "Informações adicionais do Produto"};
// Shares the id V01 with infAdProd, so an id does not identify a field by itself; the tag or the
// constant does.
inline constexpr TCampoLayout vItem{"vItem", "V01", tcDe2, 1, 15, 0, "Valor total do Item"};
} // namespace det

namespace prod {
// Read the arguments as tag, id, type, minimum length, maximum length, required flag and text:
// cProd is a required string of 1 to 60 characters.
inline constexpr TCampoLayout cProd{"cProd", "I02", tcStr, 1, 60, 1, "Código do produto ou serviço"};
// Required, yet with a minimum length of 0: the range admits an empty code while the flag still
// marks the tag as mandatory. The maximum of 14 fits the longest GTIN.
inline constexpr TCampoLayout cEAN{"cEAN", "I03", tcStr, 0, 14, 1, "Código de Barra do Item"};
// Kept apart from cEAN because own or third-party codes need not have a GTIN length; hence the
// wider range of 3 to 30 and the optional flag.
inline constexpr TCampoLayout cBarra{"cBarra", "I03a", tcStr, 3, 30, 0, "Código de Barras próprio ou de terceiros"};
inline constexpr TCampoLayout xProd{"xProd", "I04", tcStr, 1, 120, 1, "Descrição do Produto ou Serviço"};
// Required from layout 2.00, optional before.
inline constexpr TCampoLayout NCM{"NCM", "I05", tcStr, 2, 8, 1, "Código NCM"};
// A string because leading zeros are part of the code: as a number, 0100100 would shrink to six
// digits and miss the fixed length of 7. CESTAntigo has the same tag, so an item gets one of the
// two constants, chosen by layout version.
inline constexpr TCampoLayout CEST{"CEST", "I05c", tcStr, 7, 7, 1, "Código Identificador da Substitução Tributária"};
inline constexpr TCampoLayout indEscala{"indEscala", "I05d", tcStr, 1, 1, 0, "Indicador de Escala de Produção"};
// Exactly 14 characters means a CNPJ without punctuation; with its dots, slash and dash it would
// take 18.
inline constexpr TCampoLayout CNPJFab{"CNPJFab", "I05e", tcStr, 14, 14, 0, "CNPJ do Fabricante da Mercadoria"};
inline constexpr TCampoLayout cBenef{
    "cBenef", "I05f", tcStr, 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item"};
// Before layout 4.00, in place of CEST, indEscala and CNPJFab.
inline constexpr TCampoLayout CESTAntigo{
    "CEST", "I05w", tcStr, 7, 7, 0, "Código Identificador da Substitução Tributária"};
// gCredPresIBSZFM in the reform header has a field with this same tag, but with id UB133 and a
// maximum of 15 instead of 1. Both headers use the namespace layoutnfe, so only the group name
// separates them.
inline constexpr TCampoLayout tpCredPresIBSZFM{
    "tpCredPresIBSZFM",
    "I06",
    tcStr,
    1,
    1,
    0,
    "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM"};
inline constexpr TCampoLayout EXTIPI{"EXTIPI", "I06", tcStr, 2, 3, 0, "EX_TIPI"};
// Typed tcEsp, as are chNFe and CODIF below. The range is fixed at four characters: 5102 fits, 512
// does not.
inline constexpr TCampoLayout CFOP{"CFOP", "I08", tcEsp, 4, 4, 1, "CFOP"};
inline constexpr TCampoLayout uCom{"uCom", "I09", tcStr, 1, 6, 1, "Unidade Comercial"};
inline constexpr TCampoLayout qCom{"qCom", "I10", tcDe4, 0, 15, 1, "Quantidade Comercial"};
// The extra decimals matter for large quantities: 1500 units at 0.3333333333 round to 500.00,
// while 1500 at 0.3333 give 499.95 and no longer match vProd. The trailing format argument is set
// only here and in vUnTrib, so change the two prices together.
inline constexpr TCampoLayout vUnCom{
    "vUnCom", "I10a", tcDe10, 0, 21, 1, "Valor Unitário de Comercialização", TFormatoLayout::Valor10ou4};
inline constexpr TCampoLayout vProd{"vProd", "I11", tcDe2, 0, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
// The tags for the taxable unit repeat those for the commercial unit with the same types and
// lengths, because goods may be sold in one unit and taxed in another. Two boxes at 60.00 can be
// taxed as 24 pieces at 5.00; both give 120.00.
inline constexpr TCampoLayout cEANTrib{"cEANTrib", "I12", tcStr, 0, 14, 1, "Código de Barra do Item Tributação"};
inline constexpr TCampoLayout cBarraTrib{
    "cBarraTrib", "I12a", tcStr, 3, 30, 0, "Código de Barras próprio ou de terceiros (Tributação)"};
inline constexpr TCampoLayout uTrib{"uTrib", "I13", tcStr, 1, 6, 1, "Unidade Tributável"};
inline constexpr TCampoLayout qTrib{"qTrib", "I14", tcDe4, 0, 15, 1, "Quantidade Tributável"};
inline constexpr TCampoLayout vUnTrib{
    "vUnTrib", "I14a", tcDe10, 0, 21, 1, "Valor unitário de Tributação", TFormatoLayout::Valor10ou4};
// Freight, insurance, discount and other expenses carry the flag 0, so an item without them can
// leave the tags out.
inline constexpr TCampoLayout vFrete{"vFrete", "I15", tcDe2, 0, 15, 0, "Valor Total do Frete"};
inline constexpr TCampoLayout vSeg{"vSeg", "I16", tcDe2, 0, 15, 0, "Valor Total do Seguro"};
inline constexpr TCampoLayout vDesc{"vDesc", "I17", tcDe2, 0, 15, 0, "Valor do desconto"};
inline constexpr TCampoLayout vOutro{"vOutro", "I17a", tcDe2, 0, 15, 0, "Outras Despesas Acessórias"};
// Decides whether the vProd of this item counts towards the total of the note, so the totals must
// be computed with the same value that is written here.
inline constexpr TCampoLayout indTot{"indTot", "I17b", tcStr, 1, 1, 1, "Indicador de soma no total da NFe"};
inline constexpr TCampoLayout indBemMovelUsado{
    "indBemMovelUsado", "I17c", tcStr, 1, 1, 1, "Indicador de fornecimento de bem móvel usado"};
inline constexpr TCampoLayout xPed{"xPed", "I30", tcStr, 1, 15, 0, "Pedido"};
inline constexpr TCampoLayout nItemPed{"nItemPed", "I31", tcStr, 1, 6, 0, "Item do Pedido de Compra da DI – adição"};
// A GUID in text form: 32 hexadecimal digits and 4 hyphens make 36 characters. With surrounding
// braces it would be 38 and fall outside the range.
inline constexpr TCampoLayout nFCI{"nFCI", "I70", tcStr, 36, 36, 0, "Número de Controle da FCI"};
// Its id belongs to the L series of the specific product groups, but the element is a direct child
// of prod, hence its place in this namespace.
inline constexpr TCampoLayout nRECOPI{"nRECOPI", "L109", tcStr, 20, 20, 0, "Número do RECOPI"};
} // namespace prod

namespace NVE {
// NVE is a repeated plain element and not a group with children, so the field and its limit use
// the same tag and id: up to 8 values of 6 characters each. Code refers to it as NVE::NVE.
inline constexpr TCampoLayout NVE{"NVE", "I05a", tcStr, 6, 6, 0, "Nomenclatura de Valor Aduaneiro e Estatística"};
inline constexpr TLimiteLayout limite{"NVE", "I05a", 8, "Numero do item"};
} // namespace NVE

namespace DI {
// The limit applies per item, and the adi limit below applies inside one DI, so a count of adi
// entries must restart with each DI.
inline constexpr TLimiteLayout limite{"DI", "I18", 100, "Numero do item"};
inline constexpr TCampoLayout nDI{"nDI", "I19", tcStr, 1, 15, 1, "Numero do Documento de Importação DI/DSI/DA"};
// Ten characters is the length of an XML date without time or zone, such as 2024-03-09.
inline constexpr TCampoLayout dDI{"dDI", "I20", tcDat, 10, 10, 1, "Data de registro da DI/DSI/DA"};
inline constexpr TCampoLayout xLocDesemb{"xLocDesemb", "I21", tcStr, 1, 60, 1, "Local de Desembaraço"};
inline constexpr TCampoLayout UFDesemb{
    "UFDesemb", "I22", tcStr, 2, 2, 1, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro"};
inline constexpr TCampoLayout dDesemb{"dDesemb", "I23", tcDat, 10, 10, 1, "Data do Desembaraço Aduaneiro"};
inline constexpr TCampoLayout tpViaTransp{"tpViaTransp", "I23a", tcStr, 2, 2, 1, "Via de Transporte Internacional"};
// Required for sea transport, optional otherwise.
inline constexpr TCampoLayout vAFRMM{"vAFRMM", "I23b", tcDe2, 0, 15, 0, "Valor da AFRMM"};
inline constexpr TCampoLayout tpIntermedio{"tpIntermedio", "I23c", tcStr, 1, 1, 1, "Forma de Importação"};
// Only ids are given, one for each alternative, because the party is identified by either a CNPJ
// or a CPF; tag and length are not part of this constant.
inline constexpr TIdsCNPJCPF CNPJCPF{"I23d", "I23d1"};
inline constexpr TCampoLayout UFTerceiro{"UFTerceiro", "I23e", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout cExportador{"cExportador", "I24", tcStr, 1, 60, 1, "Código do exportador"};
} // namespace DI

namespace adi {
// 999 is also the highest number that the three digits of nSeqAdic can express.
inline constexpr TLimiteLayout limite{"adi", "I25", 999, "Numero do item"};
inline constexpr TCampoLayout nAdicao{"nAdicao", "I26", tcInt, 1, 3, 0, "Numero da Adição"};
inline constexpr TCampoLayout nSeqAdic{"nSeqAdic", "I27", tcInt, 1, 3, 1, "Numero seqüencial do item dentro da adição"};
inline constexpr TCampoLayout cFabricante{"cFabricante", "I28", tcStr, 1, 60, 1, "Fabricante"};
inline constexpr TCampoLayout vDescDI{"vDescDI", "I29", tcDe2, 0, 15, 0, "Valor do desconto do item da DI – adição"};
inline constexpr TCampoLayout nDraw{"nDraw", "I29a", tcStr, 9, 20, 0, "Número do Drawback"};
} // namespace adi

namespace detExport {
inline constexpr TLimiteLayout limite{"detExport", "I50", 500, "Numero do item"};
// Same tag and range as adi::nDraw, but id I51 instead of I29a. Use the constant of the group
// being written, or a message will point to the wrong place.
inline constexpr TCampoLayout nDraw{"nDraw", "I51", tcStr, 9, 20, 0, "Número do Drawback"};
// nRE, chNFe and qExport belong to the nested group for indirect export, exportInd. Their required
// flag therefore counts only when that group is written.
inline constexpr TCampoLayout nRE{"nRE", "I53", tcStr, 12, 12, 1, "Número do Registro de Exportação"};
inline constexpr TCampoLayout chNFe{"chNFe", "I54", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout qExport{"qExport", "I55", tcDe4, 0, 15, 1, "Qtde Exportada"};
} // namespace detExport

namespace rastro {
// nLote, qLote, dFab and dVal have the same tags, types and lengths as in med, under ids I81 to
// I84 instead of K02 to K05. When a range changes in one group, check the other.
inline constexpr TLimiteLayout limite{"rastro", "I80", 500, "Numero do item"};
inline constexpr TCampoLayout nLote{"nLote", "I81", tcStr, 1, 20, 1, "Número do Lote do medicamento"};
inline constexpr TCampoLayout qLote{"qLote", "I82", tcDe3, 0, 11, 1, "Quantidade de produto no Lote do medicamento"};
inline constexpr TCampoLayout dFab{"dFab", "I83", tcDat, 10, 10, 1, "Data de fabricação"};
inline constexpr TCampoLayout dVal{"dVal", "I84", tcDat, 10, 10, 1, "Data de validade"};
inline constexpr TCampoLayout cAgreg{"cAgreg", "I85", tcStr, 1, 20, 0, "Código de Agregação"};
} // namespace rastro

namespace veicProd {
// Every field of this group carries the required flag, so a vehicle cannot be described in part.
inline constexpr TCampoLayout tpOp{"tpOp", "J02", tcStr, 1, 1, 1, "Tipo da operação"};
inline constexpr TCampoLayout chassi{"chassi", "J03", tcStr, 17, 17, 1, "Número do chassi"};
inline constexpr TCampoLayout cCor{"cCor", "J04", tcStr, 1, 4, 1, "Cor do Veículo"};
inline constexpr TCampoLayout xCor{"xCor", "J05", tcStr, 1, 40, 1, "Descrição da Cor"};
inline constexpr TCampoLayout pot{"pot", "J06", tcStr, 1, 4, 1, "Potência Motor"};
// cilin and CM3 are two tags for the one field J07, with equal length, flag and text; CMT and CMKG
// are the same for J13. Write one tag of each pair, not both.
inline constexpr TCampoLayout cilin{"cilin", "J07", tcStr, 4, 4, 1, "Cilindradas"};
inline constexpr TCampoLayout CM3{"CM3", "J07", tcStr, 4, 4, 1, "Cilindradas"};
// The weights are typed as strings and not as decimals, so the descriptor says nothing about
// decimal places and the caller has to supply the formatted text.
inline constexpr TCampoLayout pesoL{"pesoL", "J08", tcStr, 0, 9, 1, "Peso Líquido (em kg)"};
inline constexpr TCampoLayout pesoB{"pesoB", "J09", tcStr, 0, 9, 1, "Peso Bruto (em kg)"};
inline constexpr TCampoLayout nSerie{"nSerie", "J10", tcStr, 0, 9, 1, "Número de série"};
inline constexpr TCampoLayout tpComb{"tpComb", "J11", tcStr, 1, 2, 1, "Tipo de combustível"};
inline constexpr TCampoLayout nMotor{"nMotor", "J12", tcStr, 0, 21, 1, "Número de Motor"};
inline constexpr TCampoLayout CMT{"CMT", "J13", tcStr, 9, 9, 1, "Capacidade Máxima de Tração"};
inline constexpr TCampoLayout CMKG{"CMKG", "J13", tcStr, 9, 9, 1, "Capacidade Máxima de Tração"};
inline constexpr TCampoLayout dist{"dist", "J14", tcStr, 0, 4, 1, "Distância entre os eixos"};
inline constexpr TCampoLayout anoMod{"anoMod", "J16", tcInt, 0, 4, 1, "Ano do Modelo de Fabricação"};
inline constexpr TCampoLayout anoFab{"anoFab", "J17", tcInt, 0, 4, 1, "Ano de Fabricação"};
inline constexpr TCampoLayout tpPint{"tpPint", "J18", tcStr, 0, 1, 1, "Tipo de Pintura"};
inline constexpr TCampoLayout tpVeic{"tpVeic", "J19", tcInt, 0, 2, 1, "Tipo de Veículo"};
inline constexpr TCampoLayout espVeic{"espVeic", "J20", tcInt, 0, 1, 1, "Espécie de veículo"};
// A one-character condition code; the 17-character identification number itself goes in chassi.
inline constexpr TCampoLayout VIN{"VIN", "J21", tcStr, 0, 1, 1, "Condição do VIN"};
inline constexpr TCampoLayout condVeic{"condVeic", "J22", tcStr, 0, 1, 1, "Condições do Veículo"};
inline constexpr TCampoLayout cMod{"cMod", "J23", tcStr, 0, 6, 1, "Modelo do Veículo"};
inline constexpr TCampoLayout cCorDENATRAN{"cCorDENATRAN", "J24", tcStr, 0, 2, 1, "Código da Cor DENATRAN"};
inline constexpr TCampoLayout lota{"lota", "J25", tcInt, 1, 3, 1, "Indicador de lotação"};
inline constexpr TCampoLayout tpRest{"tpRest", "J26", tcInt, 1, 1, 1, "Restrição"};
} // namespace veicProd

namespace med {
// One entry from layout 4.00, 500 before.
inline constexpr TLimiteLayout limite{"med", "K01", 1, "Numero do item"};
// Choose between the two limits before counting: three med entries are within this one but exceed
// the limit of 1.
inline constexpr TLimiteLayout limiteAntigo{"med", "K01", 500, "Numero do item"};
inline constexpr TCampoLayout cProdANVISA{"cProdANVISA", "K01a", tcStr, 6, 13, 1, "Código de Produto da ANVISA"};
inline constexpr TCampoLayout xMotivoIsencao{"xMotivoIsencao", "K01b", tcStr, 1, 255, 0, "Código de Produto da ANVISA"};
// The lot fields K02 to K05 go with the older layouts; in layout 4.00 lot data is carried by
// rastro.
inline constexpr TCampoLayout nLote{"nLote", "K02", tcStr, 1, 20, 1, "Número do Lote do medicamento"};
inline constexpr TCampoLayout qLote{"qLote", "K03", tcDe3, 0, 11, 1, "Quantidade de produto no Lote do medicamento"};
inline constexpr TCampoLayout dFab{"dFab", "K04", tcDat, 10, 10, 1, "Data de fabricação"};
inline constexpr TCampoLayout dVal{"dVal", "K05", tcDat, 10, 10, 1, "Data de validade"};
inline constexpr TCampoLayout vPMC{"vPMC", "K06", tcDe2, 0, 15, 1, "Preço Máximo ao Consumidor"};
} // namespace med

namespace arma {
inline constexpr TLimiteLayout limite{"arma", "L01", 500, "Numero do item"};
inline constexpr TCampoLayout tpArma{"tpArma", "L02", tcStr, 1, 1, 1, "Indicador do tipo de arma de fogo"};
// Not interchangeable with veicProd::nSerie, which has the same tag but allows 0 to 9 characters
// instead of 1 to 15.
inline constexpr TCampoLayout nSerie{"nSerie", "L03", tcStr, 1, 15, 1, "Número de série"};
inline constexpr TCampoLayout nCano{"nCano", "L04", tcStr, 1, 15, 1, "Numero de série do cano"};
inline constexpr TCampoLayout descr{"descr", "L05", tcStr, 1, 256, 1, "Descrição completa"};
} // namespace arma

namespace comb {
// Nine digits fit a 32-bit int, whose maximum is 2147483647, so the code can be compared directly
// with cProdANPGLP.
inline constexpr TCampoLayout cProdANP{"cProdANP", "L102", tcInt, 9, 9, 1, "Código do produto ANP"};
inline constexpr TCampoLayout descANP{"descANP", "LA03", tcStr, 2, 95, 1, "Descrição do produto conforme ANP"};
// The LPG shares: tcDe4 and required, or tcDe2 and optional when exactly 100.
inline constexpr TCampoLayout pGLP{
    "pGLP", "LA03a", tcDe4, 1, 7, 1, "Percentual do GLP derivado do petróleo no produto GLP"};
// pGLP, pGNn and pGNi are shares of one mixture, for example 60.0000, 25.0000 and 15.0000, which
// add up to 100. The value 100.0000 has seven digits, the maximum length here.
inline constexpr TCampoLayout pGNn{
    "pGNn", "LA03b", tcDe4, 1, 7, 1, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP"};
inline constexpr TCampoLayout pGNi{
    "pGNi", "LA03c", tcDe4, 1, 7, 1, "Percentual de Gás Natural Importado – GLGNi para o produto GLP"};
inline constexpr TCampoLayout vPart{"vPart", "LA03d", tcDe2, 1, 15, 0, "Valor de partida"};
inline constexpr TCampoLayout pMixGN{"pMixGN", "L102a", tcDe4, 0, 6, 0, "Percentual de Gás Natural"};
inline constexpr TCampoLayout CODIF{"CODIF", "L103", tcEsp, 0, 21, 1, "Código de autorização / registro do CODIF"};
inline constexpr TCampoLayout qTemp{
    "qTemp", "L104", tcDe4, 1, 16, 1, "Quantidade de combustível faturada à temperatura ambiente."};
// Same tag, id and length as ICMSCons::UFCons; this one is a direct child of comb, the other sits
// inside the ICMSCons group.
inline constexpr TCampoLayout UFCons{"UFCons", "L120", tcStr, 2, 2, 1, "Sigla da UF de consumo"};
inline constexpr TCampoLayout pBio{"pBio", "LA17", tcDe4, 1, 7, 0, "Percentual do índice de mistura do Biodiesel"};
// LPG product code of the ANP.
inline constexpr int cProdANPGLP = 210203001;
} // namespace comb

namespace CIDE {
// CIDE is charged by quantity, so vAliqProd is an amount in reais per unit and not a percentage:
// 1000.0000 units at 0.1000 give a vCIDE of 100.00.
inline constexpr TCampoLayout qBCProd{"qBCProd", "L106", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"vAliqProd", "L107", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vCIDE{"vCIDE", "L108", tcDe2, 1, 15, 1, "Valor da CIDE"};
} // namespace CIDE

namespace encerrante {
inline constexpr TCampoLayout nBico{"nBico", "LA12", tcInt, 1, 3, 1, "Número de identificação do bico"};
inline constexpr TCampoLayout nBomba{"nBomba", "LA13", tcInt, 1, 3, 0, "Número de identificação da bomba"};
inline constexpr TCampoLayout nTanque{"nTanque", "LA14", tcInt, 1, 3, 1, "Número de identificação do tanque"};
inline constexpr TCampoLayout vEncIni{
    "vEncIni", "LA15", tcDe3, 1, 15, 1, "Valor do Encerrante no início do abastecimento"};
inline constexpr TCampoLayout vEncFin{
    "vEncFin", "LA16", tcDe3, 1, 15, 1, "Valor do Encerrante no final do abastecimento"};
} // namespace encerrante

namespace origComb {
inline constexpr TLimiteLayout limite{"origComb", "LA18", 30, ""};
inline constexpr TCampoLayout indImport{"indImport", "LA19", tcStr, 1, 1, 1, ""};
// The state is given by its two-digit numeric code, such as 35, and not by letters as in UFCons.
inline constexpr TCampoLayout cUFOrig{"cUFOrig", "LA20", tcInt, 2, 2, 1, ""};
inline constexpr TCampoLayout pOrig{"pOrig", "LA21", tcDe4, 1, 7, 1, ""};
} // namespace origComb

namespace ICMSComb {
// ICMSComb, ICMSInter and ICMSCons divide the fuel ICMS by state. The suffixes Dest and Cons in
// the later groups mark the destination and consumption states, so the amounts keep distinct tags.
inline constexpr TCampoLayout vBCICMS{"vBCICMS", "L110", tcDe2, 1, 15, 1, "BC do ICMS"};
inline constexpr TCampoLayout vICMS{"vICMS", "L111", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vBCICMSST{"vBCICMSST", "L112", tcDe2, 1, 15, 1, "BC do ICMS ST retido"};
inline constexpr TCampoLayout vICMSST{"vICMSST", "L113", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria"};
} // namespace ICMSComb

namespace ICMSInter {
inline constexpr TCampoLayout vBCICMSSTDest{"vBCICMSSTDest", "L115", tcDe2, 1, 15, 1, "BC do ICMS ST da UF de destino"};
inline constexpr TCampoLayout vICMSSTDest{
    "vICMSSTDest", "L116", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Destino"};
} // namespace ICMSInter

namespace ICMSCons {
inline constexpr TCampoLayout vBCICMSSTCons{
    "vBCICMSSTCons", "L118", tcDe2, 1, 15, 1, "Valor do ICMS ST da UF de consumo"};
inline constexpr TCampoLayout vICMSSTCons{
    "vICMSSTCons", "L119", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Consumo"};
inline constexpr TCampoLayout UFCons{"UFCons", "L120", tcStr, 2, 2, 1, "Sigla da UF de consumo"};
} // namespace ICMSCons

} // namespace qvfiscal::layoutnfe
