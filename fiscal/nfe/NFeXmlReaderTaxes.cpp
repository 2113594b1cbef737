// The item taxes of the NF-e reader (imposto with ICMS, ICMSUFDest, IPI, II,
// PIS, PISST, COFINS, COFINSST, ISSQN) and obsItem, the note's totals and the
// closing groups of infNFe (transp, cobr, the payments, infIntermed, infAdic,
// exporta, compra, cana, infRespTec).
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace {

// The ICMS groups read, in the order in which a later one overwrites an
// earlier one. ICMS80, ICMS81 and the unnamed inner ICMS are not read.
constexpr const char* GruposICMS[] = {
    "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30", "ICMS40", "ICMS51", "ICMS53",
    "ICMS60", "ICMS61", "ICMS70", "ICMS90", "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202",
    "ICMSSN500", "ICMSSN900", "ICMSPart", "ICMSST",
};

} // namespace

void TNFeXmlReader::LerImposto(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TImposto& imp = item.Imposto;
    imp.vTotTrib = Moeda(no, "vTotTrib");

    if (const TQvXmlNode* icms = FilhoNFe(no, "ICMS")) {
        for (const char* grupo : GruposICMS)
            LerICMS(item, icms, grupo);
        // The groups carry the plain CST; the member tells the partition and
        // the retained-ST cases apart.
        TCSTIcms& cst = imp.ICMS.CST;
        if (icms->Childrens().FindAnyNs("ICMSPart")) {
            if (cst == cst10)
                cst = cstPart10;
            else if (cst == cst90)
                cst = cstPart90;
        } else if (icms->Childrens().FindAnyNs("ICMSST")) {
            if (cst == cst41)
                cst = cstRep41;
            else if (cst == cst60)
                cst = cstRep60;
        }
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "ICMSUFDest")) {
        TICMSUFDest& u = imp.ICMSUFDest;
        u.vBCUFDest = Moeda(g, "vBCUFDest");
        u.vBCFCPUFDest = Moeda(g, "vBCFCPUFDest");
        u.pFCPUFDest = Moeda(g, "pFCPUFDest");
        u.pICMSUFDest = Moeda(g, "pICMSUFDest");
        u.pICMSInter = Moeda(g, "pICMSInter");
        u.pICMSInterPart = Moeda(g, "pICMSInterPart");
        u.vFCPUFDest = Moeda(g, "vFCPUFDest");
        u.vICMSUFDest = Moeda(g, "vICMSUFDest");
        u.vICMSUFRemet = Moeda(g, "vICMSUFRemet");
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "IPI")) {
        TIPI& ipi = imp.IPI;
        ipi.clEnq = Texto(g, "clEnq");
        ipi.CNPJProd = Texto(g, "CNPJProd");
        ipi.cSelo = Texto(g, "cSelo");
        ipi.qSelo = Inteiro(g, "qSelo");
        ipi.cEnq = Texto(g, "cEnq");
        // A group without IPITrib or IPINT: the usual non-taxed CST of the
        // direction of the note.
        ipi.CST = NFe->Ide.tpNF == tnEntrada ? ipi03 : ipi53;
        if (const TQvXmlNode* trib = FilhoNFe(g, "IPITrib")) {
            ipi.CST = Codigo(trib, "CST", TextoParaCstIpi);
            ipi.vBC = Moeda(trib, "vBC");
            ipi.qUnid = Moeda(trib, "qUnid", tcDe4);
            ipi.vUnid = Moeda(trib, "vUnid", tcDe4);
            ipi.pIPI = Moeda(trib, "pIPI");
            ipi.vIPI = Moeda(trib, "vIPI");
        }
        if (const TQvXmlNode* nt = FilhoNFe(g, "IPINT"))
            ipi.CST = Codigo(nt, "CST", TextoParaCstIpi);
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "II")) {
        imp.II.vBc = Moeda(g, "vBC");
        imp.II.vDespAdu = Moeda(g, "vDespAdu");
        imp.II.vII = Moeda(g, "vII");
        imp.II.vIOF = Moeda(g, "vIOF");
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "PIS")) {
        TPIS& pis = imp.PIS;
        if (const TQvXmlNode* s = FilhoNFe(g, "PISAliq")) {
            pis.CST = Codigo(s, "CST", legTextoParaCSTPis);
            pis.vBC = Moeda(s, "vBC");
            pis.pPIS = Moeda(s, "pPIS");
            pis.vPIS = Moeda(s, "vPIS");
        }
        if (const TQvXmlNode* s = FilhoNFe(g, "PISQtde")) {
            pis.CST = Codigo(s, "CST", legTextoParaCSTPis);
            pis.qBCProd = Moeda(s, "qBCProd", tcDe4);
            pis.vAliqProd = Moeda(s, "vAliqProd", tcDe4);
            pis.vPIS = Moeda(s, "vPIS");
        }
        if (const TQvXmlNode* s = FilhoNFe(g, "PISNT"))
            pis.CST = Codigo(s, "CST", legTextoParaCSTPis);
        if (const TQvXmlNode* s = FilhoNFe(g, "PISOutr")) {
            pis.CST = Codigo(s, "CST", legTextoParaCSTPis);
            pis.vBC = Moeda(s, "vBC");
            pis.pPIS = Moeda(s, "pPIS");
            pis.qBCProd = Moeda(s, "qBCProd", tcDe4);
            pis.vAliqProd = Moeda(s, "vAliqProd", tcDe4);
            pis.vPIS = Moeda(s, "vPIS");
        }
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "PISST")) {
        TPISST& st = imp.PISST;
        st.vBc = Moeda(g, "vBC");
        st.pPis = Moeda(g, "pPIS");
        st.qBCProd = Moeda(g, "qBCProd", tcDe4);
        st.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
        st.vPIS = Moeda(g, "vPIS");
        st.indSomaPISST = Codigo(g, "indSomaPISST", TextoParaIndSomaPISST);
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "COFINS")) {
        TCOFINS& cof = imp.COFINS;
        if (const TQvXmlNode* s = FilhoNFe(g, "COFINSAliq")) {
            cof.CST = Codigo(s, "CST", legTextoParaCSTCofins);
            cof.vBC = Moeda(s, "vBC");
            cof.pCOFINS = Moeda(s, "pCOFINS");
            cof.vCOFINS = Moeda(s, "vCOFINS");
        }
        if (const TQvXmlNode* s = FilhoNFe(g, "COFINSQtde")) {
            cof.CST = Codigo(s, "CST", legTextoParaCSTCofins);
            cof.qBCProd = Moeda(s, "qBCProd", tcDe4);
            cof.vAliqProd = Moeda(s, "vAliqProd", tcDe4);
            cof.vCOFINS = Moeda(s, "vCOFINS");
        }
        if (const TQvXmlNode* s = FilhoNFe(g, "COFINSNT"))
            cof.CST = Codigo(s, "CST", legTextoParaCSTCofins);
        if (const TQvXmlNode* s = FilhoNFe(g, "COFINSOutr")) {
            cof.CST = Codigo(s, "CST", legTextoParaCSTCofins);
            cof.vBC = Moeda(s, "vBC");
            cof.pCOFINS = Moeda(s, "pCOFINS");
            cof.qBCProd = Moeda(s, "qBCProd", tcDe4);
            cof.vAliqProd = Moeda(s, "vAliqProd", tcDe4);
            cof.vCOFINS = Moeda(s, "vCOFINS");
        }
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "COFINSST")) {
        TCOFINSST& st = imp.COFINSST;
        st.vBC = Moeda(g, "vBC");
        st.pCOFINS = Moeda(g, "pCOFINS");
        st.qBCProd = Moeda(g, "qBCProd", tcDe4);
        st.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
        st.vCOFINS = Moeda(g, "vCOFINS");
        st.indSomaCOFINSST = Codigo(g, "indSomaCOFINSST", TextoParaIndSomaCOFINSST);
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "ISSQN")) {
        TISSQN& iss = imp.ISSQN;
        iss.vBC = Moeda(g, "vBC");
        iss.vAliq = Moeda(g, "vAliq");
        iss.vISSQN = Moeda(g, "vISSQN");
        iss.cMunFG = Inteiro(g, "cMunFG");
        iss.cListServ = Texto(g, "cListServ");
        iss.cSitTrib = Codigo(g, "cSitTrib", TextoParaISSQNcSitTrib);
        iss.vDeducao = Moeda(g, "vDeducao");
        iss.vOutro = Moeda(g, "vOutro");
        iss.vDescIncond = Moeda(g, "vDescIncond");
        iss.vDescCond = Moeda(g, "vDescCond");
        iss.vISSRet = Moeda(g, "vISSRet");
        iss.indISS = Codigo(g, "indISS", TextoParaIndISS);
        iss.cServico = Texto(g, "cServico");
        iss.cMun = Inteiro(g, "cMun");
        iss.cPais = Inteiro(g, "cPais");
        iss.nProcesso = Texto(g, "nProcesso");
        iss.indIncentivo = Codigo(g, "indIncentivo", legTextoParaIndIncentivo);
    }

    LerIS(imp.ISel, FilhoNFe(no, "IS"));
    LerIBSCBS(imp.IBSCBS, FilhoNFe(no, "IBSCBS"));
}

void TNFeXmlReader::LerICMS(TDetCollectionItem& item, const TQvXmlNode* icms, const char* grupo)
{
    const TQvXmlNode* g = FilhoNFe(icms, grupo);
    if (!g)
        return;
    // A present group assigns every field, the ones it lacks included: the
    // groups of a document are never merged field by field.
    TICMS& i = item.Imposto.ICMS;
    i.orig = Codigo(g, "orig", legTextoParaOrigem);
    i.CST = Codigo(g, "CST", legTextoParaCSTIcms);
    i.CSOSN = Codigo(g, "CSOSN", legTextoParaCSOSNIcms);
    i.modBC = Codigo(g, "modBC", TextoParaDeterminacaoBaseIcms);
    i.pRedBC = Moeda(g, "pRedBC");
    i.vBC = Moeda(g, "vBC");
    i.pICMS = Moeda(g, "pICMS");
    i.vICMSOp = Moeda(g, "vICMSOp");
    i.pDif = Moeda(g, "pDif", tcDe4);
    i.vICMSDif = Moeda(g, "vICMSDif");
    i.vICMS = Moeda(g, "vICMS");
    i.vBCFCP = Moeda(g, "vBCFCP");
    i.pFCP = Moeda(g, "pFCP");
    i.vFCP = Moeda(g, "vFCP");
    i.modBCST = Codigo(g, "modBCST", TextoParaDeterminacaoBaseIcmsST);
    i.pMVAST = Moeda(g, "pMVAST");
    i.pRedBCST = Moeda(g, "pRedBCST");
    i.vBCST = Moeda(g, "vBCST");
    i.pICMSST = Moeda(g, "pICMSST");
    i.vICMSST = Moeda(g, "vICMSST");
    i.vBCFCPST = Moeda(g, "vBCFCPST");
    i.pFCPST = Moeda(g, "pFCPST");
    i.vFCPST = Moeda(g, "vFCPST");
    i.UFST = Texto(g, "UFST");
    i.pBCOp = Moeda(g, "pBCOp");
    i.vBCSTRet = Moeda(g, "vBCSTRet");
    i.vICMSSTRet = Moeda(g, "vICMSSTRet");
    i.vICMSDeson = Moeda(g, "vICMSDeson");
    i.vBCFCPSTRet = Moeda(g, "vBCFCPSTRet");
    i.pFCPSTRet = Moeda(g, "pFCPSTRet");
    i.vFCPSTRet = Moeda(g, "vFCPSTRet");
    i.pST = Moeda(g, "pST", tcDe4);
    i.motDesICMS = Codigo(g, "motDesICMS", TextoParaMotivoDesoneracaoICMS);
    i.pCredSN = Moeda(g, "pCredSN");
    i.vCredICMSSN = Moeda(g, "vCredICMSSN");
    i.vBCSTDest = Moeda(g, "vBCSTDest");
    i.vICMSSTDest = Moeda(g, "vICMSSTDest");
    i.pRedBCEfet = Moeda(g, "pRedBCEfet");
    i.vBCEfet = Moeda(g, "vBCEfet");
    i.pICMSEfet = Moeda(g, "pICMSEfet");
    i.vICMSEfet = Moeda(g, "vICMSEfet");
    i.vICMSSubstituto = Moeda(g, "vICMSSubstituto");
    i.vICMSSTDeson = Moeda(g, "vICMSSTDeson");
    i.motDesICMSST = Codigo(g, "motDesICMSST", TextoParaMotivoDesoneracaoICMS);
    i.pFCPDif = Moeda(g, "pFCPDif", tcDe4);
    i.vFCPDif = Moeda(g, "vFCPDif");
    i.vFCPEfet = Moeda(g, "vFCPEfet");
    i.adRemICMS = Moeda(g, "adRemICMS", tcDe4);
    i.vICMSMono = Moeda(g, "vICMSMono");
    i.adRemICMSReten = Moeda(g, "adRemICMSReten", tcDe4);
    i.vICMSMonoReten = Moeda(g, "vICMSMonoReten");
    i.vICMSMonoDif = Moeda(g, "vICMSMonoDif");
    i.adRemICMSRet = Moeda(g, "adRemICMSRet", tcDe4);
    i.vICMSMonoRet = Moeda(g, "vICMSMonoRet");
    i.qBCMono = Moeda(g, "qBCMono");
    i.qBCMonoReten = Moeda(g, "qBCMonoReten");
    i.pRedAdRem = Moeda(g, "pRedAdRem");
    if (!i.pRedAdRem.isZero())
        i.motRedAdRem = Codigo(g, "motRedAdRem", TextoParaMotRedAdRem);
    i.qBCMonoRet = Moeda(g, "qBCMonoRet");
    i.vICMSMonoOp = Moeda(g, "vICMSMonoOp");
    const std::string deduz = Texto(g, "indDeduzDeson");
    i.indDeduzDeson = deduz == "1" ? tieSim : deduz == "0" ? tieNao : tieNenhum;
    if (!deduz.empty() && i.indDeduzDeson == tieNenhum)
        Aviso("indDeduzDeson", deduz, NomeMembro(tieNenhum));
    i.cBenefRBC = Texto(g, "cBenefRBC");
}

void TNFeXmlReader::LerObsItem(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    const auto le = [this](const TQvXmlNode* g, TobsItem& obs) {
        if (!g)
            return;
        if (const TQvXmlAttribute* campo = g->Attributes().ItemPorNome("xCampo"))
            obs.xCampo = campo->Content();
        obs.xTexto = Texto(g, "xTexto");
    };
    le(FilhoNFe(no, "obsCont"), item.obsCont);
    le(FilhoNFe(no, "obsFisco"), item.obsFisco);
}

void TNFeXmlReader::LerTotal(const TQvXmlNode* no)
{
    if (!no)
        return;
    TTotal& t = NFe->Total;
    if (const TQvXmlNode* g = FilhoNFe(no, "ICMSTot")) {
        TICMSTot& i = t.ICMSTot;
        i.vBC = Moeda(g, "vBC");
        i.vICMS = Moeda(g, "vICMS");
        i.vICMSDeson = Moeda(g, "vICMSDeson");
        i.vFCPUFDest = Moeda(g, "vFCPUFDest");
        i.vICMSUFDest = Moeda(g, "vICMSUFDest");
        i.vICMSUFRemet = Moeda(g, "vICMSUFRemet");
        i.vFCP = Moeda(g, "vFCP");
        i.vBCST = Moeda(g, "vBCST");
        i.vST = Moeda(g, "vST");
        i.vFCPST = Moeda(g, "vFCPST");
        i.vFCPSTRet = Moeda(g, "vFCPSTRet");
        i.qBCMono = Moeda(g, "qBCMono");
        i.vICMSMono = Moeda(g, "vICMSMono");
        i.qBCMonoReten = Moeda(g, "qBCMonoReten");
        i.vICMSMonoReten = Moeda(g, "vICMSMonoReten");
        i.qBCMonoRet = Moeda(g, "qBCMonoRet");
        i.vICMSMonoRet = Moeda(g, "vICMSMonoRet");
        i.vProd = Moeda(g, "vProd");
        i.vFrete = Moeda(g, "vFrete");
        i.vSeg = Moeda(g, "vSeg");
        i.vDesc = Moeda(g, "vDesc");
        i.vII = Moeda(g, "vII");
        i.vIPI = Moeda(g, "vIPI");
        i.vIPIDevol = Moeda(g, "vIPIDevol");
        i.vPIS = Moeda(g, "vPIS");
        i.vCOFINS = Moeda(g, "vCOFINS");
        i.vOutro = Moeda(g, "vOutro");
        i.vNF = Moeda(g, "vNF");
        i.vTotTrib = Moeda(g, "vTotTrib");
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "ISSQNtot")) {
        TISSQNtot& i = t.ISSQNtot;
        i.vServ = Moeda(g, "vServ");
        i.vBC = Moeda(g, "vBC");
        i.vISS = Moeda(g, "vISS");
        i.vPIS = Moeda(g, "vPIS");
        i.vCOFINS = Moeda(g, "vCOFINS");
        if (Desde300()) {
            i.dCompet = Data(g, "dCompet");
            i.vDeducao = Moeda(g, "vDeducao");
            i.vOutro = Moeda(g, "vOutro");
            i.vDescIncond = Moeda(g, "vDescIncond");
            i.vDescCond = Moeda(g, "vDescCond");
            i.vISSRet = Moeda(g, "vISSRet");
            // No cRegTrib is the code 0: no special regime.
            const std::string escrito = Texto(g, "cRegTrib");
            const std::string codigo = escrito.empty() ? std::string("0") : escrito;
            bool ok = true;
            i.cRegTrib = legTextoParaRegTribISSQN(ok, codigo);
            if (!ok)
                Aviso("cRegTrib", codigo, NomeMembro(i.cRegTrib));
        }
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "retTrib")) {
        TretTrib& r = t.retTrib;
        r.vRetPIS = Moeda(g, "vRetPIS");
        r.vRetCOFINS = Moeda(g, "vRetCOFINS");
        r.vRetCSLL = Moeda(g, "vRetCSLL");
        r.vBCIRRF = Moeda(g, "vBCIRRF");
        r.vIRRF = Moeda(g, "vIRRF");
        r.vBCRetPrev = Moeda(g, "vBCRetPrev");
        r.vRetPrev = Moeda(g, "vRetPrev");
    }
    LerISTot(t.ISTot, FilhoNFe(no, "ISTot"));
    LerIBSCBSTot(t.IBSCBSTot, FilhoNFe(no, "IBSCBSTot"));
    t.vNFTot = Real(no, "vNFTot");
}

void TNFeXmlReader::LerTransp(const TQvXmlNode* no)
{
    if (!no)
        return;
    TTransp& t = NFe->Transp;
    t.modFrete = Codigo(no, "modFrete", TextoParaModalidadeFrete);
    t.vagao = Texto(no, "vagao");
    t.balsa = Texto(no, "balsa");
    if (const TQvXmlNode* g = FilhoNFe(no, "transporta")) {
        t.Transporta.CNPJCPF = ObterCNPJCPF(g);
        t.Transporta.xNome = Texto(g, "xNome");
        t.Transporta.IE = Texto(g, "IE");
        t.Transporta.xEnder = Texto(g, "xEnder");
        t.Transporta.xMun = Texto(g, "xMun");
        t.Transporta.UF = Texto(g, "UF");
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "retTransp")) {
        t.retTransp.vServ = Moeda(g, "vServ");
        t.retTransp.vBCRet = Moeda(g, "vBCRet");
        t.retTransp.pICMSRet = Moeda(g, "pICMSRet");
        t.retTransp.vICMSRet = Moeda(g, "vICMSRet");
        t.retTransp.CFOP = ObterConteudo(FilhoNFe(g, "CFOP"), tcEsp).AsString();
        t.retTransp.cMunFG = Inteiro(g, "cMunFG");
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "veicTransp")) {
        t.veicTransp.placa = Texto(g, "placa");
        t.veicTransp.UF = Texto(g, "UF");
        t.veicTransp.RNTC = Texto(g, "RNTC");
    }
    t.Reboque.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "reboque")) {
        TReboqueCollectionItem& r = t.Reboque.New();
        r.placa = Texto(g, "placa");
        r.UF = Texto(g, "UF");
        r.RNTC = Texto(g, "RNTC");
    }
    t.Vol.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "vol"))
        LerVol(g);
}

void TNFeXmlReader::LerVol(const TQvXmlNode* no)
{
    if (!no)
        return;
    TVolCollectionItem& v = NFe->Transp.Vol.New();
    v.qVol = Inteiro(no, "qVol");
    v.esp = Texto(no, "esp");
    v.marca = Texto(no, "marca");
    v.nVol = Texto(no, "nVol");
    v.pesoL = Moeda(no, "pesoL", tcDe3);
    v.pesoB = Moeda(no, "pesoB", tcDe3);
    v.Lacres.Clear();
    for (const TQvXmlNode* l : FilhosNFe(no, "lacres"))
        v.Lacres.New().nLacre = Texto(l, "nLacre");
}

void TNFeXmlReader::LerCobrPag(const TQvXmlNode* infNFe)
{
    if (!infNFe)
        return;
    if (const TQvXmlNode* cobr = infNFe->Childrens().FindAnyNs("cobr")) {
        if (const TQvXmlNode* fat = cobr->Childrens().FindAnyNs("fat")) {
            TFat& f = NFe->Cobr.Fat;
            f.nFat = Texto(fat, "nFat");
            f.vOrig = Moeda(fat, "vOrig");
            f.vDesc = Moeda(fat, "vDesc");
            f.vLiq = Moeda(fat, "vLiq");
        }
        NFe->Cobr.Dup.Clear();
        for (const TQvXmlNode* g : FilhosNFe(cobr, "dup")) {
            TDupCollectionItem& d = NFe->Cobr.Dup.New();
            d.nDup = Texto(g, "nDup");
            d.dVenc = Data(g, "dVenc");
            d.vDup = Moeda(g, "vDup");
        }
    }

    // Payments: none before 3.00 (left as they were), one pag per payment up
    // to 4.00, detPag entries of a single pag from 4.00.
    if (!Desde300())
        return;
    TpagCollection& pag = NFe->pag;
    pag.Clear();
    TQvXmlNodeArray pagamentos;
    if (!Desde400()) {
        pagamentos = infNFe->Childrens().FindAllAnyNs("pag");
    } else if (const TQvXmlNode* g = infNFe->Childrens().FindAnyNs("pag")) {
        pag.vTroco = Moeda(g, "vTroco");
        pagamentos = g->Childrens().FindAllAnyNs("detPag");
    }
    for (const TQvXmlNode* g : pagamentos) {
        TpagCollectionItem& p = pag.New();
        p.indPag = CodigoExato(g, "indPag", TextoParaIndicadorPagamento);
        p.tPag = Codigo(g, "tPag", TextoParaFormaPagamento);
        p.xPag = Texto(g, "xPag");
        p.vPag = Moeda(g, "vPag");
        p.dPag = Data(g, "dPag");
        p.CNPJPag = Texto(g, "CNPJPag");
        p.UFPag = Texto(g, "UFPag");
        if (const TQvXmlNode* card = FilhoNFe(g, "card")) {
            p.tpIntegra = Codigo(card, "tpIntegra", legTextoParaTpIntegra);
            p.CNPJ = Texto(card, "CNPJ");
            p.tBand = Codigo(card, "tBand", TextoParaBandeiraCartao);
            p.cAut = Texto(card, "cAut");
            p.CNPJReceb = Texto(card, "CNPJReceb");
            p.idTermPag = Texto(card, "idTermPag");
        }
    }
}

void TNFeXmlReader::LerInfIntermed(const TQvXmlNode* no)
{
    if (!no)
        return;
    NFe->infIntermed.CNPJ = Texto(no, "CNPJ");
    NFe->infIntermed.idCadIntTran = Texto(no, "idCadIntTran");
}

namespace {

// obsCont and obsFisco of infAdic: the attribute as written, the text trimmed.
template <class Lista, class Leitor>
void LeObservacoes(Lista& lista, const TQvXmlNode* infAdic, const char* tag, const Leitor& texto)
{
    lista.Clear();
    for (const TQvXmlNode* g : FilhosNFe(infAdic, tag)) {
        auto& obs = lista.New();
        if (const TQvXmlAttribute* campo = g->Attributes().ItemPorNome("xCampo"))
            obs.xCampo = campo->Content();
        obs.xTexto = texto(g);
    }
}

} // namespace

void TNFeXmlReader::LerInfAdic(const TQvXmlNode* no)
{
    if (!no)
        return;
    TInfAdic& a = NFe->InfAdic;
    a.infAdFisco = Texto(no, "infAdFisco");
    a.infCpl = Texto(no, "infCpl");
    const auto xTexto = [this](const TQvXmlNode* g) { return Texto(g, "xTexto"); };
    LeObservacoes(a.obsCont, no, "obsCont", xTexto);
    LeObservacoes(a.obsFisco, no, "obsFisco", xTexto);
    a.procRef.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "procRef")) {
        TprocRefCollectionItem& p = a.procRef.New();
        p.nProc = Texto(g, "nProc");
        p.indProc = Codigo(g, "indProc", TextoParaIndicadorProcesso);
        p.tpAto = Codigo(g, "tpAto", TextoParaTpAto);
    }
}

void TNFeXmlReader::LerExporta(const TQvXmlNode* no)
{
    if (!no)
        return;
    TExporta& e = NFe->exporta;
    e.UFembarq = Texto(no, "UFEmbarq");
    e.xLocEmbarq = Texto(no, "xLocEmbarq");
    e.UFSaidaPais = Texto(no, "UFSaidaPais");
    e.xLocExporta = Texto(no, "xLocExporta");
    e.xLocDespacho = Texto(no, "xLocDespacho");
}

void TNFeXmlReader::LerCompra(const TQvXmlNode* no)
{
    if (!no)
        return;
    NFe->compra.xNEmp = Texto(no, "xNEmp");
    NFe->compra.xPed = Texto(no, "xPed");
    NFe->compra.xCont = Texto(no, "xCont");
}

void TNFeXmlReader::LerCana(const TQvXmlNode* no)
{
    if (!no)
        return;
    Tcana& c = NFe->cana;
    c.safra = Texto(no, "safra");
    c.ref = Texto(no, "ref");
    c.qTotMes = Real(no, "qTotMes", tcDe10);
    c.qTotAnt = Real(no, "qTotAnt", tcDe10);
    c.qTotGer = Real(no, "qTotGer", tcDe10);
    c.vFor = Moeda(no, "vFor");
    c.vTotDed = Moeda(no, "vTotDed");
    c.vLiqFor = Moeda(no, "vLiqFor");
    c.fordia.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "forDia")) {
        TForDiaCollectionItem& d = c.fordia.New();
        // The layout requires the day; a group without it keeps day 0.
        if (const TQvXmlAttribute* dia = g->Attributes().ItemPorNome("dia"))
            d.dia = StrToInt(Trim(dia->Content()));
        d.qtde = Moeda(g, "qtde", tcDe10);
    }
    c.deduc.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "deduc")) {
        TDeducCollectionItem& d = c.deduc.New();
        d.xDed = Texto(g, "xDed");
        d.vDed = Moeda(g, "vDed");
    }
}

void TNFeXmlReader::LerInfRespTec(const TQvXmlNode* no)
{
    if (!no)
        return;
    TinfRespTec& r = NFe->infRespTec;
    r.CNPJ = Texto(no, "CNPJ");
    r.xContato = Texto(no, "xContato");
    r.email = Texto(no, "email");
    r.fone = Texto(no, "fone");
    r.idCSRT = Inteiro(no, "idCSRT");
    r.hashCSRT = Texto(no, "hashCSRT");
}

} // namespace qvfiscal
