// Item rules, and the sums and note-wide flags the total rules need.
#include "fiscal/nfe/RegrasNFe.h"

#include "fiscal/base/CodeTable.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"

#include <string>
#include <string_view>

namespace qvfiscal::regras {

namespace {

using TDet = TDetCollectionItem;
using TRegraItem = TRegra<TDet>;

// Shared by rules 854, 461 and 855. The last two split on it: a product with this code must have
// its gas percentages add up to 100, and one with another code must have none of them.
constexpr int kANPGLP = 210203001;

// Decides how an item is treated in two places: kNCM exempts services from the NCM length check,
// and AcumulaItem sends their PIS and COFINS to separate sums. Either sign is enough, so an item
// with NCM "00" and no cListServ is a service, and so is one with a full NCM and a cListServ.
bool ItemServico(const TDet& item)
{
    return IgualSemCaixa(Trim(item.Prod.NCM), "00") || !VazioAparado(item.Imposto.ISSQN.cListServ);
}

// The CFOP must be a whole entry of the list: a truncated code such as "510"
// or "5" is no CFOP of it ("XXXX" is a placeholder no CFOP matches).
bool CFOPPermitidoNFCe(const std::string& cfop)
{
    // The comparison runs on what OnlyNumber leaves of the CFOP, not on the raw field.
    const std::string digitos = OnlyNumber(cfop);
    constexpr std::string_view lista = "XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933,5949";
    std::size_t inicio = 0;
    // Walks the list entry by entry, from `inicio` up to the next comma. "5102" is compared with
    // "XXXX", then "5101", and matches on the third pass, at positions 10 to 13.
    while (inicio <= lista.size()) {
        std::size_t fim = lista.find(',', inicio);
        // The last entry has no comma after it, so its end is the end of the list. Without this,
        // 5949 would be cut wrongly and `inicio` would wrap round to 0.
        if (fim == std::string_view::npos)
            fim = lista.size();
        // Whole entries are compared, never a search in the text, so part of an entry or two
        // neighbours joined by the comma cannot match. An empty CFOP is refused.
        if (!digitos.empty() && lista.substr(inicio, fim - inicio) == digitos)
            return true;
        // Past the last entry this gives 55, one more than the list's 54 characters, which ends
        // the loop.
        inicio = fim + 1;
    }
    return false;
}

// Looks at the first character only: "3102" is an import, "5102" is not, and neither is an empty
// CFOP. Rule 743 and the `importacao` flag both depend on it.
bool CFOPImportacao(const TDet& item) { return item.Prod.CFOP.starts_with('3'); }

// Has the shape of a rule's condition, so it takes the note's data although it needs the item
// alone.
bool NaoServico(const TDadosRegra&, const TDet& item) { return !ItemServico(item); }

// The test function of a rule returns true when the item breaks it, here and in the tables below.
// Only the length of the trimmed NCM is measured: "0101" has 4 characters and is rejected, as is
// an empty NCM on an item that is no service.
constexpr TRegraItem kNCM[] = {
    {777, "Validar: 777-NCM info [nItem: ", NaoServico,
     [](const TDadosRegra&, const TDet& i) { return Utf8Length(Trim(i.Prod.NCM)) < 8; },
     "777-Rejeição: Obrigatória a informação do NCM completo [nItem: "},
};

// Run for model 65 notes only, so none of these limits touches a model 55 item. One item can fall
// under several rules: CST 51, for example, meets the tests of both 766 and 740.
constexpr TRegraItem kItemNFCe[] = {
    {383, "Validar: 383-NFCe Item com CSOSN indevido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         // Only the listed codes are refused; an item whose CSOSN is any other value passes.
         return Um(i.Imposto.ICMS.CSOSN, {csosn101, csosn201, csosn202, csosn203});
     },
     "383-Rejeição: NFC-e Item com CSOSN indevido [nItem: "},
    {766, "Validar: 766-NFCe Item com CST indevido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         return Um(i.Imposto.ICMS.CST, {cst10, cst30, cst50, cst51, cst70});
     },
     "766-Rejeição: NFC-e Item com CST indevido [nItem: "},
    {725, "Validar: 725-NFCe CFOP invalido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return !CFOPPermitidoNFCe(i.Prod.CFOP); },
     "725-Rejeição: NFC-e com CFOP inválido [nItem: "},
    {774, "Validar: 774-NFCe indicador Total [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return i.Prod.IndTot == itNaoSomaTotalNFe; },
     "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: "},
    {736, "Validar: 736-NFCe Grupo veiculos novos [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return !i.Prod.veicProd.chassi.empty(); },
     "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: "},
    {738, "Validar: 738-NFCe grupo Armamentos [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return !i.Prod.arma.Vazia(); },
     "738-Rejeição: NFC-e com grupo de Armamentos [nItem: "},
    {348, "Validar: 348-NFCe grupo RECOPI [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return !i.Prod.nRECOPI.empty(); },
     "348-Rejeição: NFC-e com grupo RECOPI [nItem: "},
    {740, "Validar: 740-NFCe CST 51 [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return i.Imposto.ICMS.CST == cst51; },
     "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: "},
    {741, "Validar: 741-NFCe partilha ICMS [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         return Um(i.Imposto.ICMS.CST, {cstPart10, cstPart90});
     },
     "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: "},
    {742, "Validar: 742-NFCe grupo IPI [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TIPI& ipi = i.Imposto.IPI;
         // A value other than zero counts here, even a negative one, whereas the II, PIS-ST and
         // COFINS-ST rules below ask for positive values.
         for (Currency v : {ipi.vBC, ipi.qUnid, ipi.vUnid, ipi.pIPI, ipi.vIPI})
             if (!Igual(v, Currency()))
                 return true;
         // With all five amounts at zero, a filled cEnq alone still means that the item carries
         // the IPI group.
         return !ipi.cEnq.empty();
     },
     "742-Rejeição: NFC-e com grupo do IPI [nItem: "},
    {743, "Validar: 743-NFCe grupo II [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TII& ii = i.Imposto.II;
         // An import CFOP is enough by itself: an item with CFOP "3102" breaks the rule even when
         // its four II amounts are zero.
         return Positivo(ii.vBc) || Positivo(ii.vDespAdu) || Positivo(ii.vII) || Positivo(ii.vIOF) || CFOPImportacao(i);
     },
     "743-Rejeição: NFC-e com grupo do II [nItem: "},
    {746, "Validar: 746-NFCe grupo PIS-ST [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TPISST& p = i.Imposto.PISST;
         // One positive field is enough to count as the group being present, so a rate given
         // without any value is caught too.
         return Positivo(p.vBc) || Positivo(p.pPis) || Positivo(p.qBCProd) || Positivo(p.vAliqProd) || Positivo(p.vPIS);
     },
     "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: "},
    {749, "Validar: 749-NFCe grupo COFINS-ST [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TCOFINSST& c = i.Imposto.COFINSST;
         return Positivo(c.vBC) || Positivo(c.pCOFINS) || Positivo(c.qBCProd) || Positivo(c.vAliqProd)
                || Positivo(c.vCOFINS);
     },
     "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: "},
};

// These rules run for both models and every layout, unlike the tables around them. Those that read
// `d.nfe` check the item against data of the whole note, such as its purpose, the recipient or the
// issuer.
constexpr TRegraItem kItemImpostos[] = {
    {528, "Validar: 528-ICMS BC e Aliq [nItem: ", nullptr,
     [](const TDadosRegra& d, const TDet& i) {
         const TICMS& icms = i.Imposto.ICMS;
         // Applies to notes of normal purpose and to these four CSTs. The product is worked out in
         // double with a tolerance of 0.01: a base of 200.00 at 18% gives 36.00, so a vICMS of
         // 36.00 passes and 36.50 is rejected.
         return Um(icms.CST, {cst00, cst10, cst20, cst70}) && d.nfe.Ide.finNFe == fnNormal
                && !Igual(icms.vICMS.toDouble(), icms.vBC.toDouble() * icms.pICMS.toDouble() / 100, 0.01);
     },
     "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: "},
    {625, "Validar: 625-Insc.SUFRAMA [nItem: ", nullptr,
     [](const TDadosRegra& d, const TDet& i) {
         // The item gives the reason for the exemption and the note's recipient must have the
         // registration, so each item with this reason is reported while ISUF is empty.
         return i.Imposto.ICMS.motDesICMS == mdiSuframa && d.nfe.Dest.ISUF.empty();
     },
     "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: "},
    {530, "Validar: 530-ISSQN e IM [nItem: ", nullptr,
     [](const TDadosRegra& d, const TDet& i) {
         const TISSQN& iss = i.Imposto.ISSQN;
         // With a municipal registration the rule never fires. Without one, any single trace of
         // ISSQN on the item is enough, be it an amount, a municipality or a service code.
         return d.nfe.Emit.IM.empty()
                && (Positivo(iss.vBC) || Positivo(iss.vAliq) || Positivo(iss.vISSQN) || iss.cMunFG > 0
                    || !iss.cListServ.empty());
     },
     "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: "},
    {287, "Validar: 287-Cod.Município FG [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) {
         // A cMunFG of zero means that no municipality was given and passes; only a positive code
         // has its validity checked.
         return i.Imposto.ISSQN.cMunFG > 0 && !CodigoMunicipioValido(i.Imposto.ISSQN.cMunFG);
     },
     "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: "},
};

// The GTIN rules look at a code only when one is given ("SEM GTIN" says
// there is none).
bool TemGTIN(const TDet& i) { return !VazioAparado(i.Prod.cEAN) && !IgualSemCaixa(i.Prod.cEAN, "SEM GTIN"); }

bool TemGTINTrib(const TDet& i) { return !VazioAparado(i.Prod.cEANTrib) && i.Prod.cEANTrib != "SEM GTIN"; }

// Gives the "no code" side of rules 885 and 886. Between them they ask that the two codes come
// together: a cEAN without a cEANTrib breaks 885, and a cEANTrib without a cEAN breaks 886.
bool SemGTIN(const std::string& codigo)
{
    const std::string aparado = Trim(codigo);
    return aparado.empty() || aparado == "SEM GTIN";
}

// Run for layout 4.00 only. Rule 889 refuses just a blank cEAN, so a product without a code must
// say "SEM GTIN", which also keeps it out of 611, 882 and 885.
constexpr TRegraItem kItemProduto[] = {
    {611, "Validar: 611-GTIN (cEAN) inválido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTIN(i) && !GTINValido(i.Prod.cEAN); },
     "611-Rejeição: GTIN (cEAN) inválido [nItem: "},
    {882, "Validar: 882-GTIN (cEAN) com prefixo inválido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTIN(i) && !PrefixoGTINValido(i.Prod.cEAN); },
     "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: "},
    {885, "Validar: 885-GTIN informado, mas não informado o GTIN da unidade tributável [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTIN(i) && SemGTIN(i.Prod.cEANTrib); },
     "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: "},
    {612, "Validar: 612-GTIN da unidade tributável (cEANTrib) inválido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTINTrib(i) && !GTINValido(i.Prod.cEANTrib); },
     "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: "},
    {884, "Validar: 884-GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTINTrib(i) && !PrefixoGTINValido(i.Prod.cEANTrib); },
     "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: "},
    {886, "Validar: 886-GTIN da unidade tributável informado, mas não informado o GTIN [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return TemGTINTrib(i) && SemGTIN(i.Prod.cEAN); },
     "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: "},
    {889, "Validação: 889-Obrigatória a informação do GTIN para o produto [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return VazioAparado(i.Prod.cEAN); },
     "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: "},
    {879,
     "Validar: 879-Se informado indEscala=N- não relevante (id: I05d), deve ser informado CNPJ do Fabricante "
     "da Mercadoria (id: I05e) [nItem: ",
     nullptr,
     [](const TDadosRegra&, const TDet& i) { return i.Prod.indEscala == ieNaoRelevante && i.Prod.CNPJFab.empty(); },
     "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: "},
    {489, "Validar: 489-Se informado CNPJFab (id: I05e) - CNPJ inválido (DV, zeros) [nItem: ", nullptr,
     [](const TDadosRegra&, const TDet& i) { return !i.Prod.CNPJFab.empty() && !CNPJValido(i.Prod.CNPJFab); },
     "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: "},
    {854,
     "Validar: 854-Informado campo cProdANP (id: LA02) = 210203001 (GLP) e campo uTrib (id: I13) <> “kg” "
     "(ignorar a diferenciação entre maiúsculas e minúsculas) [nItem: ",
     nullptr,
     [](const TDadosRegra&, const TDet& i) {
         // The case of the unit is ignored, so "kg", "Kg" and "KG" all pass for this product.
         return i.Prod.comb.cProdANP == kANPGLP && !IgualSemCaixa(i.Prod.uTrib, "KG");
     },
     "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: "},
};

// Run once for each batch in the item's `rastro`, so an item with three batches is checked three
// times under the same item suffix. The manufacturing date is held against the note's dEmi. Equal
// dates pass in both rules.
constexpr TRegra<TDet, TRastroCollectionItem> kRastro[] = {
    {877, "Validar: 877-Data de Fabricação dFab (id:I83) maior que a data de processamento [nItem: ", nullptr,
     [](const TDadosRegra& d, const TDet&, const TRastroCollectionItem& r) { return r.dFab > d.nfe.Ide.dEmi; },
     "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: "},
    {870,
     "Validar: 870-Informada data de validade dVal(id: I84) menor que Data de Fabricação dFab (id: I83) "
     "[nItem: ",
     nullptr, [](const TDadosRegra&, const TDet&, const TRastroCollectionItem& r) { return r.dVal < r.dFab; },
     "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: "},
};

// Run once for each entry of the item's `med`; an item without entries is never tested.
constexpr TRegra<TDet, TMedCollectionItem> kMedicamento[] = {
    {873,
     "Validar: 873-Se informado Grupo de Medicamentos (tag:med) obrigatório preenchimento do grupo rastro (id: "
     "I80) [nItem: ",
     nullptr,
     [](const TDadosRegra& d, const TDet& i, const TMedCollectionItem& med) {
         const TIde& ide = d.nfe.Ide;
         // Every condition must hold for a rejection, so each `Um` list is a set of exemptions. An
         // outgoing normal note with CFOP "5102", an ANVISA code and no batch breaks the rule if
         // it was not sold by internet or telephone; the same item with CFOP "5922" passes. The
         // CFOP is compared as written, without trimming.
         return !med.cProdANVISA.empty() && i.Prod.rastro.Vazia()
                && !Um(ide.finNFe, {fnComplementar, fnAjuste, fnDevolucao})
                && !Um(ide.indPres, {pcInternet, pcTeleatendimento})
                && !Um(i.Prod.CFOP, {"5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"})
                && ide.tpNF == tnSaida;
     },
     "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: "},
};

// The two rules exclude each other through cProdANP, so an item can break at most one of them.
constexpr TRegraItem kItemCombustivel[] = {
    {461,
     "Validar: 461-Informado percentual do GLP (id: LA03a) ou percentual de Gás Natural Nacional (id: LA03b) "
     "ou percentual de Gás Natural Importado (id: LA03c) para produto diferente de \"210203001 – GLP\" "
     "(tag:cProdANP) [nItem: ",
     nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TComb& c = i.Prod.comb;
         return c.cProdANP != kANPGLP && (Positivo(c.pGLP) || Positivo(c.pGNn) || Positivo(c.pGNi));
     },
     "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP "
     "[nItem: "},
    {855,
     "Validar: 855-Informado percentual do GLP (id: LA03a) ou percentual de Gás Natural Nacional (id: LA03b) "
     "ou percentual de Gás Natural Importado (id: LA03c) para produto diferente de \"210203001 – GLP\" "
     "(tag:cProdANP) [nItem: ",
     nullptr,
     [](const TDadosRegra&, const TDet& i) {
         const TComb& c = i.Prod.comb;
         // The sum must be exactly 100, with no tolerance: 60 + 25 + 15 passes and 60 + 25 + 10 is
         // rejected. Leaving all three at zero is rejected too, since 0 is not 100.
         return c.cProdANP == kANPGLP && c.pGLP + c.pGNn + c.pGNi != Currency::fromInt(100);
     },
     "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: "},
};

// Adds one item to the sums that the total rules later compare with the note's own totals. A
// change in what is added here moves the result of those rules, and of TotalEsperado, for the
// whole note.
void AcumulaItem(const TDadosRegra& d, const TDet& item, TSomasItens& s)
{
    const TProd& p = item.Prod;
    const TImposto& imp = item.Imposto;
    // Keeps PIS and COFINS of services apart, because rules 608 and 609 compare them with ISSQNtot
    // and rules 602 and 603 compare the others with ICMSTot.
    const bool servico = ItemServico(item);
    // Only items marked as part of the total add their ICMS amounts, ST contributions and product
    // value. An item left out, with vProd 50.00 and vFrete 5.00, still adds the 5.00 further down.
    if (p.IndTot == itSomaTotalNFe) {
        s.vBC += imp.ICMS.vBC;
        s.vICMS += imp.ICMS.vICMS;
        s.vBCST += imp.ICMS.vBCST;
        s.vICMSST += imp.ICMS.vICMSST;
        s.vFCP += imp.ICMS.vFCP;
        s.vFCPST += imp.ICMS.vFCPST;
        s.vFCPSTRet += imp.ICMS.vFCPSTRet;
        s.vICMSMonoReten += imp.ICMS.vICMSMonoReten;
        // PIS-ST, like COFINS-ST below, enters the sum only when the item says that it is part of
        // the note's value; TotalEsperado adds both sums.
        if (imp.PISST.indSomaPISST == ispPISSTCompoe)
            s.vPISST += imp.PISST.vPIS;
        if (imp.COFINSST.indSomaCOFINSST == iscCOFINSSTCompoe)
            s.vCOFINSST += imp.COFINSST.vCOFINS;
        // The value of a service stays out of vProd because TotalEsperado takes services from
        // ISSQNtot.vServ, and adding it here would count it twice. Adjustment notes are the
        // exception and add it.
        if (!servico || d.nfe.Ide.finNFe == fnAjuste)
            s.vProd += p.vProd;
    }
    (servico ? s.vPISServ : s.vPIS) += imp.PIS.vPIS;
    (servico ? s.vCOFINSServ : s.vCOFINS) += imp.COFINS.vCOFINS;
    // These amounts are added whatever IndTot says, for goods and services alike.
    s.vFrete += p.vFrete;
    s.vSeg += p.vSeg;
    s.vDesc += p.vDesc;
    s.vOutro += p.vOutro;
    s.vII += imp.II.vII;
    s.vIPI += imp.IPI.vIPI;
    s.vIPIDevol += item.vIPIDevol;
    s.vICMSDeson += imp.ICMS.vICMSDeson;
    s.vTotTrib += imp.vTotTrib;

    // The three flags are only ever set, so one item is enough to mark the whole note, whatever
    // the order of the items. This one turns off rule 772 when fuel is consumed in a state other
    // than the issuer's; a blank UFcons does not count.
    if (Layout400(d) && !p.comb.UFcons.empty() && !IgualSemCaixa(p.comb.UFcons, d.nfe.Emit.EnderEmit.UF))
        s.combustivelOutraUF = true;
    // A single import item makes TotalNFDifere accept the note's total without comparing it.
    if (CFOPImportacao(item))
        s.importacao = true;
    // Makes TotalEsperado leave out ICMS-ST, FCP-ST, vICMSMonoReten and vIPIDevol.
    if (p.veicProd.tpOP == toFaturamentoDireto)
        s.faturamentoDireto = true;
}

} // namespace

// Must run before ValidarRegrasTotais, which takes the sums returned here. Findings go to `saida`,
// item by item in the order of the note.
TSomasItens ValidarRegrasItens(const TDadosRegra& d, TSaidaRegras& saida)
{
    TSomasItens somas;
    for (const TDet& item : d.nfe.Det) {
        // Built once per item and handed to every table, whose texts end in an open "[nItem: ".
        const std::string sufixo = SufixoItem(item);
        Executa(kNCM, d, saida, sufixo, item);
        if (Modelo65(d))
            Executa(kItemNFCe, d, saida, sufixo, item);
        Executa(kItemImpostos, d, saida, sufixo, item);
        // Products, batches, medicines and fuels are checked from layout 4.00 data only; older
        // notes skip all four tables.
        if (Layout400(d)) {
            Executa(kItemProduto, d, saida, sufixo, item);
            for (const TRastroCollectionItem& rastro : item.Prod.rastro)
                Executa(kRastro, d, saida, sufixo, item, rastro);
            for (const TMedCollectionItem& med : item.Prod.med)
                Executa(kMedicamento, d, saida, sufixo, item, med);
            Executa(kItemCombustivel, d, saida, sufixo, item);
        }
        // Stands outside the layout and model tests and does not depend on the rules' outcome, so
        // an item that broke a rule still counts in the sums.
        AcumulaItem(d, item, somas);
    }
    return somas;
}

} // namespace qvfiscal::regras
