// The imposto container of an item and its ICMS element: the one group
// chosen from the CST (regime-normal and single-phase fuel groups) or, for a
// Simples Nacional issuer, from the CSOSN. The groups are built from shared
// runs of rows; each group names the runs it takes, in layout order.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// The single-phase codes. GerarICMS tests this twice: first to keep such an item out of the CSOSN
// branch, then to choose GerarICMSMonofasico over GerarICMSNormal. A code added here also needs a
// case in CSTIcmsParaGrupoICMS and in GerarICMSMonofasico, or its group gets no suffix and no rows
// after the head.
bool Monofasico(TCSTIcms cst) { return cst == cst02 || cst == cst15 || cst == cst53 || cst == cst61; }

} // namespace

// The index i is zero-based and is used on Det without a range check, so the caller keeps it below
// the item count. The append order is the element order in the document, and the layout is a fixed
// sequence, so these calls cannot be rearranged freely.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarImposto(std::size_t i)
{
    const TImposto& imp = nfe_.Det[i].Imposto;
    const TIde& ide = nfe_.Ide;
    auto e = Elemento("imposto");
    e->AppendChild(Campo(L::imposto::vTotTrib, imp.vTotTrib));

    // A credit or debit note that is not a return carries only the reform taxes.
    if ((ide.finNFe != fnCredito && ide.finNFe != fnDebito) || ide.tpNFCredito == tcRetorno) {
        // A filled ISSQN situation makes the item a service in any version; a service-list code
        // alone does so only above version 3.00. A 2.00 note with only cListServ filled therefore
        // still takes the goods branch and gets ICMS.
        const bool servico =
            imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (nfe_.infNFe.Versao > 3.00 && !imp.ISSQN.cListServ.empty());
        if (servico) {
            // IPI comes before ISSQN in a service item but after ICMS in a goods item, which is
            // why each branch has its own call. Before version 3.00 a service item has no IPI at
            // all.
            if (Desde(3.00))
                e->AppendChild(GerarIPI(i));
            e->AppendChild(GerarISSQN(i));
        } else {
            e->AppendChild(GerarICMS(i));
            e->AppendChild(GerarIPI(i));
            e->AppendChild(GerarII(i));
        }
        e->AppendChild(GerarPIS(i));
        e->AppendChild(GerarPISST(i));
        e->AppendChild(GerarCOFINS(i));
        e->AppendChild(GerarCOFINSST(i));
        // The interstate share percentage alone opens this group: with pICMSInterPart at zero,
        // other values filled in ICMSUFDest are not written.
        if (Positivo(imp.ICMSUFDest.pICMSInterPart))
            e->AppendChild(GerarICMSUFDest(i));
    }
    // The reform groups stand outside the condition above, so they are requested for ordinary
    // notes as well as for credit and debit notes.
    e->AppendChild(GerarIS(imp.ISel));
    e->AppendChild(GerarIBSCBS(imp.IBSCBS));
    return e;
}

// Gives the suffix that GerarICMS appends to "ICMS" to name the group. It is not the value of the
// CST element: cst41 and cst50 both give "40" and so share ICMS40, while the CST row inside is
// written from the item's own code.
std::string TNFeXmlWriter::CSTIcmsParaGrupoICMS(TCSTIcms cst) const
{
    switch (cst) {
    case cst00: return "00";
    case cst10: return "10";
    case cst20: return "20";
    case cst30: return "30";
    case cst40:
    case cst41:
    case cst50: return "40";
    case cst51: return "51";
    case cst60: return "60";
    case cst70: return "70";
    case cst80: return "80";
    case cst81: return "81";
    case cst90: return "90";
    // Both shared-tax codes go into ICMSPart; GerarICMSNormal still tells them apart by CST,
    // treating one along with cst10 and the other along with cst90.
    case cstPart10:
    case cstPart90: return "Part";
    case cstRep41: return "ST";
    // The group name depends on the version here: a 3.10 note gets ICMS60 and a 4.00 note gets
    // ICMSST.
    case cstRep60: return Desde(4.00) ? "ST" : "60";
    case cst02: return "02";
    case cst15: return "15";
    case cst53: return "53";
    case cst61: return "61";
    default: return "";
    }
}

namespace {

// fgtNunca matches none of the three tests and so yields false. fgtSomenteProducao yields true on
// a production note and false on a homologation one.
bool ForcaNoAmbiente(TForcarGeracaoTag opcao, TQvTipoAmbiente ambiente)
{
    return opcao == fgtSempre || (opcao == fgtSomenteProducao && ambiente == taProducao)
           || (opcao == fgtSomenteHomologacao && ambiente == taHomologacao);
}

} // namespace

// When true, RunRetido writes its rows even if all its values are zero, and the substitute's tax
// becomes a required row there and in the ICMSST group.
bool TNFeXmlWriter::DeveGerarTagRejeicao938()
{
    return ForcaNoAmbiente(Opcoes().ForcarGerarTagRejeicao938, nfe_.Ide.tpAmb);
}

// Holds only for a final-consumer sale, whatever the option says. RunEfetivo then writes the
// effective-rate rows even when they are all zero.
bool TNFeXmlWriter::DeveGerarTagRejeicao906()
{
    return nfe_.Ide.indFinal == cfConsumidorFinal
           && ForcaNoAmbiente(Opcoes().ForcarGerarTagRejeicao906, nfe_.Ide.tpAmb);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMS(std::size_t i)
{
    const TICMS& icms = nfe_.Det[i].Imposto.ICMS;
    auto e = Elemento("ICMS");
    const TCRT crt = nfe_.Emit.CRT;
    // A Simples Nacional or MEI issuer is described by CSOSN and its CST is ignored, except for
    // single-phase fuel, which keeps its CST group under every tax regime.
    if (!Monofasico(icms.CST) && (crt == crtSimplesNacional || crt == crtMEI)) {
        GerarICMSSN(*e, icms);
        return e;
    }
    // The group is attached to ICMS before it is filled; the rows added through g afterwards land
    // inside the element being returned.
    TElementoEscrito g = e->AppendChild(Elemento("ICMS" + CSTIcmsParaGrupoICMS(icms.CST)));
    g->AppendChild(Campo(L::ICMS::orig, OrigemMercadoriaParaTexto(icms.orig)));
    g->AppendChild(Campo(L::ICMS::CST, CSTIcmsParaTexto(icms.CST)));
    if (Monofasico(icms.CST))
        GerarICMSMonofasico(*g, icms);
    else
        GerarICMSNormal(*g, icms);
    return e;
}

// --- shared runs -----------------------------------------------------------

void TNFeXmlWriter::RunFCP(TElementoEscrito& g, const TICMS& icms, bool ids70, std::int16_t ocorrencias)
{
    namespace F = L::ICMS;
    // One positive value is enough to write all three rows, so a rate of 2 with a zero base still
    // sends the base row. Before 4.00 nothing is written. ids70 only changes which layout rows
    // carry the same three values.
    if (!Desde(4.00) || !(Positivo(icms.vBCFCP) || Positivo(icms.pFCP) || Positivo(icms.vFCP)))
        return;
    g.AppendChild(Campo(ids70 ? F::vBCFCP70 : F::vBCFCP, icms.vBCFCP, ocorrencias));
    g.AppendChild(Campo(ids70 ? F::pFCP70 : F::pFCP, icms.pFCP, ocorrencias));
    g.AppendChild(Campo(ids70 ? F::vFCP70 : F::vFCP, icms.vFCP, ocorrencias));
}

// This run has no test of its own and passes all its rows on every call. Where substitution is
// optional, as in CST 90 and CSOSN 900, the caller must test the amounts first.
void TNFeXmlWriter::RunST(TElementoEscrito& g, const TICMS& icms, bool pMVAST90)
{
    namespace F = L::ICMS;
    g.AppendChild(Campo(F::modBCST, DeterminacaoBaseIcmsSTParaTexto(icms.modBCST)));
    g.AppendChild(Campo(pMVAST90 ? F::pMVAST90 : F::pMVAST, icms.pMVAST));
    g.AppendChild(Campo(F::pRedBCST, icms.pRedBCST));
    g.AppendChild(Campo(F::vBCST, icms.vBCST));
    g.AppendChild(Campo(F::pICMSST, icms.pICMSST));
    g.AppendChild(Campo(F::vICMSST, icms.vICMSST));
}

void TNFeXmlWriter::RunFCPST(TElementoEscrito& g, const TICMS& icms, std::int16_t ocorrencias)
{
    namespace F = L::ICMS;
    // The run decides for itself whether to appear, so callers invoke it without testing the
    // version or the amounts.
    if (!Desde(4.00) || !(Positivo(icms.vBCFCPST) || Positivo(icms.pFCPST) || Positivo(icms.vFCPST)))
        return;
    g.AppendChild(Campo(F::vBCFCPST, icms.vBCFCPST, ocorrencias));
    g.AppendChild(Campo(F::pFCPST, icms.pFCPST, ocorrencias));
    g.AppendChild(Campo(F::vFCPST, icms.vFCPST, ocorrencias));
}

void TNFeXmlWriter::RunDesoneracao(TElementoEscrito& g, const TICMS& icms, bool ids40)
{
    namespace F = L::ICMS;
    // The relieved amount decides: a reason filled in without an amount is dropped. The callers
    // check the layout version for the run as a whole; only the deduction indicator is tested
    // here, since it needs 4.00.
    if (!Positivo(icms.vICMSDeson))
        return;
    g.AppendChild(Campo(ids40 ? F::vICMSDeson40 : F::vICMSDeson, icms.vICMSDeson));
    g.AppendChild(Campo(ids40 ? F::motDesICMS40 : F::motDesICMS, MotivoDesoneracaoICMSParaTexto(icms.motDesICMS)));
    if (Desde(4.00))
        g.AppendChild(Campo(ids40 ? F::indDeduzDeson40 : F::indDeduzDeson, IndicadorExParaTexto(icms.indDeduzDeson)));
}

void TNFeXmlWriter::RunDesoneracaoST(TElementoEscrito& g, const TICMS& icms)
{
    namespace F = L::ICMS;
    // Unlike RunDesoneracao, this run checks the version itself, so its callers need no test.
    if (!Desde(4.00) || !Positivo(icms.vICMSSTDeson))
        return;
    g.AppendChild(Campo(F::vICMSSTDeson, icms.vICMSSTDeson));
    g.AppendChild(Campo(F::motDesICMSST, MotivoDesoneracaoICMSParaTexto(icms.motDesICMSST)));
}

void TNFeXmlWriter::RunPartilha(TElementoEscrito& g, const TICMS& icms, bool ehPart)
{
    namespace F = L::ICMS;
    // The run is skipped only when the state is empty, the percentage is exactly zero and the
    // group is not ICMSPart. In ICMSPart both rows are passed even when unfilled.
    if (icms.UFST.empty() && icms.pBCOp.isZero() && !ehPart)
        return;
    g.AppendChild(Campo(F::pBCOp, icms.pBCOp));
    g.AppendChild(Campo(F::UFST, icms.UFST));
}

void TNFeXmlWriter::RunRetido(TElementoEscrito& g, const TICMS& icms)
{
    namespace F = L::ICMS;
    const bool r938 = DeveGerarTagRejeicao938();
    if (!(Positivo(icms.vBCSTRet) || Positivo(icms.pST) || Positivo(icms.vICMSSubstituto) || Positivo(icms.vICMSSTRet)
          || r938))
        return;
    g.AppendChild(Campo(F::vBCSTRet, icms.vBCSTRet));
    if (Desde(4.00)) {
        g.AppendChild(Campo(F::pST, icms.pST));
        // The substitute's tax is optional unless the 938 option is in force, when it becomes
        // required and so appears even at zero.
        g.AppendChild(Campo(F::vICMSSubstituto, icms.vICMSSubstituto, r938 ? 1 : 0));
    }
    g.AppendChild(Campo(F::vICMSSTRet, icms.vICMSSTRet));
}

void TNFeXmlWriter::RunFCPRetido(TElementoEscrito& g, const TICMS& icms, bool idsSN)
{
    namespace F = L::ICMS;
    // There is no version test here: both callers make the call only from 4.00 on, and a new
    // caller must do the same.
    if (!(Positivo(icms.vBCFCPSTRet) || Positivo(icms.pFCPSTRet) || Positivo(icms.vFCPSTRet)))
        return;
    g.AppendChild(Campo(idsSN ? F::vBCFCPSTRetSN : F::vBCFCPSTRet, icms.vBCFCPSTRet));
    g.AppendChild(Campo(F::pFCPSTRet, icms.pFCPSTRet));
    g.AppendChild(Campo(F::vFCPSTRet, icms.vFCPSTRet));
}

void TNFeXmlWriter::RunEfetivo(TElementoEscrito& g, const TICMS& icms)
{
    namespace F = L::ICMS;
    if (!(Positivo(icms.pRedBCEfet) || Positivo(icms.vBCEfet) || Positivo(icms.pICMSEfet) || Positivo(icms.vICMSEfet)
          || DeveGerarTagRejeicao906()))
        return;
    g.AppendChild(Campo(F::pRedBCEfet, icms.pRedBCEfet));
    g.AppendChild(Campo(F::vBCEfet, icms.vBCEfet));
    g.AppendChild(Campo(F::pICMSEfet, icms.pICMSEfet));
    g.AppendChild(Campo(F::vICMSEfet, icms.vICMSEfet));
}

// Both rows are passed without a test. CSOSN 101 and 201 need them in every case; CSOSN 900 checks
// the rate before calling.
void TNFeXmlWriter::RunCredito(TElementoEscrito& g, const TICMS& icms)
{
    g.AppendChild(Campo(L::ICMSSN::pCredSN, icms.pCredSN));
    g.AppendChild(Campo(L::ICMSSN::vCredICMSSN, icms.vCredICMSSN));
}

// --- regime-normal groups --------------------------------------------------

void TNFeXmlWriter::GerarICMSNormal(TElementoEscrito& g, const TICMS& icms)
{
    namespace F = L::ICMS;
    auto modBC = [&](std::int16_t oc = 1) {
        g.AppendChild(Campo(F::modBC, DeterminacaoBaseIcmsParaTexto(icms.modBC), oc));
    };
    switch (icms.CST) {
    case cst00:
        modBC();
        g.AppendChild(Campo(F::vBC, icms.vBC));
        g.AppendChild(Campo(F::pICMS, icms.pICMS));
        g.AppendChild(Campo(F::vICMS, icms.vICMS));
        // RunFCP is not used because this group has no FCP base row. A filled vBCFCP therefore
        // neither opens the pair nor gets written.
        if (Desde(4.00) && (Positivo(icms.pFCP) || Positivo(icms.vFCP))) {
            g.AppendChild(Campo(F::pFCP, icms.pFCP));
            g.AppendChild(Campo(F::vFCP, icms.vFCP));
        }
        break;
    case cst10:
    case cstPart10: {
        const bool ehPart = icms.CST == cstPart10;
        // This is the same test RunPartilha makes, repeated because the base reduction comes
        // earlier in the sequence. The two must stay equal: a cst10 item with a filled UFST gets
        // the reduction here and the share rows later, and a plain one gets neither.
        const bool partilha = !icms.UFST.empty() || !icms.pBCOp.isZero() || ehPart;
        modBC();
        g.AppendChild(Campo(F::vBC, icms.vBC));
        if (partilha)
            g.AppendChild(Campo(F::pRedBC10, icms.pRedBC));
        g.AppendChild(Campo(F::pICMS, icms.pICMS));
        g.AppendChild(Campo(F::vICMS, icms.vICMS));
        RunFCP(g, icms);
        RunST(g, icms);
        RunFCPST(g, icms);
        RunPartilha(g, icms, ehPart);
        RunDesoneracaoST(g, icms);
        break;
    }
    case cst20:
        modBC();
        g.AppendChild(Campo(F::pRedBC, icms.pRedBC));
        g.AppendChild(Campo(F::vBC, icms.vBC));
        g.AppendChild(Campo(F::pICMS, icms.pICMS));
        g.AppendChild(Campo(F::vICMS, icms.vICMS));
        RunFCP(g, icms);
        if (Desde(3.10))
            RunDesoneracao(g, icms);
        break;
    case cst30:
        RunST(g, icms);
        RunFCPST(g, icms);
        if (Desde(3.10))
            RunDesoneracao(g, icms);
        break;
    case cst40:
    case cst41:
    case cst50:
        // From 3.10 on, the relieved amount has its own field, vICMSDeson. Earlier layouts carry
        // it in vICMS, with the reason sent only when that amount is positive.
        if (Desde(3.10)) {
            RunDesoneracao(g, icms, true);
        } else {
            g.AppendChild(Campo(F::vICMS40, icms.vICMS));
            if (Positivo(icms.vICMS))
                g.AppendChild(Campo(F::motDesICMS40Antigo, MotivoDesoneracaoICMSParaTexto(icms.motDesICMS)));
        }
        break;
    case cst51: {
        namespace D = L::ICMS51;
        // Required in the states 33 and 41 only.
        const std::int16_t uf = nfe_.Ide.cUF == 33 || nfe_.Ide.cUF == 41 ? 1 : 0;
        // With no base method chosen the row is left out even in the two states that require the
        // rest. The rows below are optional elsewhere, since a deferred operation may be sent
        // without its calculation.
        if (icms.modBC != dbiNenhum)
            g.AppendChild(Campo(D::modBC, DeterminacaoBaseIcmsParaTexto(icms.modBC), uf));
        g.AppendChild(Campo(D::pRedBC, icms.pRedBC, uf));
        g.AppendChild(Campo(D::cBenefRBC, icms.cBenefRBC));
        g.AppendChild(Campo(D::vBC, icms.vBC, uf));
        g.AppendChild(Campo(D::pICMS, icms.pICMS, uf));
        g.AppendChild(Campo(D::vICMSOp, icms.vICMSOp, uf));
        g.AppendChild(Campo(D::pDif, icms.pDif, uf));
        g.AppendChild(Campo(D::vICMSDif, icms.vICMSDif, uf));
        g.AppendChild(Campo(D::vICMS, icms.vICMS, uf));
        RunFCP(g, icms);
        if (Desde(4.00) && (Positivo(icms.pFCPDif) || Positivo(icms.vFCPDif) || Positivo(icms.vFCPEfet))) {
            g.AppendChild(Campo(D::pFCPDif, icms.pFCPDif));
            g.AppendChild(Campo(D::vFCPDif, icms.vFCPDif));
            g.AppendChild(Campo(D::vFCPEfet, icms.vFCPEfet));
        }
        break;
    }
    case cst60:
        if (Desde(2.00)) {
            RunRetido(g, icms);
            if (Desde(4.00)) {
                RunFCPRetido(g, icms, false);
                RunEfetivo(g, icms);
            }
        } else {
            g.AppendChild(Campo(F::vBCST, icms.vBCST));
            g.AppendChild(Campo(F::vICMSST, icms.vICMSST));
        }
        break;
    case cst70:
        modBC();
        g.AppendChild(Campo(F::pRedBC, icms.pRedBC));
        g.AppendChild(Campo(F::vBC, icms.vBC));
        g.AppendChild(Campo(F::pICMS, icms.pICMS));
        g.AppendChild(Campo(F::vICMS, icms.vICMS));
        RunFCP(g, icms, true);
        RunST(g, icms);
        RunFCPST(g, icms);
        if (Desde(3.00))
            RunDesoneracao(g, icms);
        RunDesoneracaoST(g, icms);
        break;
    case cst90:
    case cstPart90: {
        const bool cst90Proprio = icms.CST == cst90;
        // The issuer's own tax appears only with a positive base or amount; a rate alone does not
        // open it. The substitution block further down also accepts a rate alone.
        if (Positivo(icms.vBC) || Positivo(icms.vICMS)) {
            modBC();
            g.AppendChild(Campo(F::vBC, icms.vBC));
            g.AppendChild(Campo(F::pRedBC, icms.pRedBC, 0));
            g.AppendChild(Campo(F::pICMS, icms.pICMS));
            g.AppendChild(Campo(F::vICMS, icms.vICMS));
        }
        // Zero occurrences make the FCP rows optional, so unlike in the other groups, an empty one
        // among them is not demanded.
        if (cst90Proprio)
            RunFCP(g, icms, false, 0);
        if (Positivo(icms.vBCST) || Positivo(icms.vICMSST) || Positivo(icms.pICMSST))
            RunST(g, icms, true);
        if (cst90Proprio) {
            RunFCPST(g, icms, 0);
            if (Desde(3.10))
                RunDesoneracao(g, icms);
        }
        // For cstPart90 the flag is true and forces the share rows; plain cst90 gets them only
        // when the state or the percentage is filled.
        RunPartilha(g, icms, !cst90Proprio);
        if (cst90Proprio)
            RunDesoneracaoST(g, icms);
        break;
    }
    case cstRep41:
    case cstRep60: {
        namespace S = L::ICMSST;
        // The retained values have no gate here, unlike in RunRetido. The option only decides
        // whether pST and vICMSSubstituto are required.
        const std::int16_t r938 = DeveGerarTagRejeicao938() ? 1 : 0;
        g.AppendChild(Campo(S::vBCSTRet, icms.vBCSTRet));
        if (Desde(4.00)) {
            g.AppendChild(Campo(S::pST, icms.pST, r938));
            g.AppendChild(Campo(S::vICMSSubstituto, icms.vICMSSubstituto, r938));
        }
        g.AppendChild(Campo(S::vICMSSTRet, icms.vICMSSTRet));
        if (Positivo(icms.vBCFCPSTRet) || Positivo(icms.pFCPSTRet) || Positivo(icms.vFCPSTRet)) {
            g.AppendChild(Campo(S::vBCFCPSTRet, icms.vBCFCPSTRet));
            g.AppendChild(Campo(S::pFCPSTRet, icms.pFCPSTRet));
            g.AppendChild(Campo(S::vFCPSTRet, icms.vFCPSTRet));
        }
        g.AppendChild(Campo(S::vBCSTDest, icms.vBCSTDest));
        g.AppendChild(Campo(S::vICMSSTDest, icms.vICMSSTDest));
        RunEfetivo(g, icms);
        break;
    }
    default:
        // ICMS80, ICMS81 and the CSTs without a group of their own: the head only.
        break;
    }
}

void TNFeXmlWriter::GerarICMSMonofasico(TElementoEscrito& g, const TICMS& icms)
{
    namespace F = L::ICMSMono;
    switch (icms.CST) {
    case cst02:
        g.AppendChild(Campo(F::qBCMono, icms.qBCMono));
        g.AppendChild(Campo(F::adRemICMS, icms.adRemICMS));
        g.AppendChild(Campo(F::vICMSMono, icms.vICMSMono));
        break;
    case cst15:
        g.AppendChild(Campo(F::qBCMono, icms.qBCMono));
        g.AppendChild(Campo(F::adRemICMS, icms.adRemICMS));
        g.AppendChild(Campo(F::vICMSMono, icms.vICMSMono));
        g.AppendChild(Campo(F::qBCMonoReten, icms.qBCMonoReten));
        g.AppendChild(Campo(F::adRemICMSReten, icms.adRemICMSReten));
        g.AppendChild(Campo(F::vICMSMonoReten, icms.vICMSMonoReten));
        // The reduction rows depend on the quantity taxed directly, not on the retained one: an
        // item with only qBCMonoReten filled gets neither.
        if (!icms.qBCMono.isZero()) {
            g.AppendChild(Campo(F::pRedAdRem, icms.pRedAdRem));
            g.AppendChild(Campo(F::motRedAdRem, MotRedAdRemParaTexto(icms.motRedAdRem)));
        }
        break;
    case cst53:
        g.AppendChild(Campo(F::qBCMono, icms.qBCMono));
        g.AppendChild(Campo(F::adRemICMS53, icms.adRemICMS));
        g.AppendChild(Campo(F::vICMSMonoOp, icms.vICMSMonoOp));
        // A full deferral (100) is written with two places.
        FormatoAliq4ou2 = icms.pDif == Currency::fromInt(100) ? tcDe2 : tcDe4;
        // The format has to be set before this row is written: a deferral of 100 selects tcDe2 and
        // one of 50 selects tcDe4. It is a member of the writer, so it keeps that value after the
        // item.
        g.AppendChild(Campo(F::pDif, icms.pDif));
        g.AppendChild(Campo(F::vICMSMonoDif, icms.vICMSMonoDif));
        g.AppendChild(Campo(F::vICMSMono53, icms.vICMSMono));
        break;
    case cst61:
        g.AppendChild(Campo(F::qBCMonoRet, icms.qBCMonoRet));
        g.AppendChild(Campo(F::adRemICMSRet, icms.adRemICMSRet));
        g.AppendChild(Campo(F::vICMSMonoRet, icms.vICMSMonoRet));
        break;
    default: break;
    }
}

// --- Simples Nacional groups -----------------------------------------------

void TNFeXmlWriter::GerarICMSSN(TElementoEscrito& icmsNo, const TICMS& icms)
{
    namespace F = L::ICMS;
    namespace S = L::ICMSSN;
    const TCSOSNIcms csosn = icms.CSOSN;
    TElementoEscrito g = icmsNo.AppendChild(Elemento("ICMSSN" + CSOSNIcmsParaGrupoICMSSN(csosn)));
    // For these codes the origin is passed as optional; for the others it is required.
    const bool origOpcional =
        csosn == csosn102 || csosn == csosn103 || csosn == csosn300 || csosn == csosn400 || csosn == csosn900;
    g.AppendChild(Campo(S::orig, OrigemMercadoriaParaTexto(icms.orig), origOpcional ? 0 : 1));
    g.AppendChild(Campo(S::CSOSN, CSOSNIcmsParaTexto(csosn)));
    switch (csosn) {
    case csosn101: RunCredito(g, icms); break;
    case csosn201:
        RunST(g, icms);
        RunFCPST(g, icms);
        RunCredito(g, icms);
        break;
    case csosn202:
    case csosn203:
        RunST(g, icms);
        RunFCPST(g, icms);
        break;
    case csosn500:
        RunRetido(g, icms);
        if (Desde(4.00)) {
            RunFCPRetido(g, icms, true);
            RunEfetivo(g, icms);
        }
        break;
    case csosn900:
        // As in CST 90, a positive base or amount opens the issuer's own tax, and a rate alone
        // does not.
        if (Positivo(icms.vBC) || Positivo(icms.vICMS)) {
            g.AppendChild(Campo(F::modBC, DeterminacaoBaseIcmsParaTexto(icms.modBC)));
            g.AppendChild(Campo(F::vBC, icms.vBC));
            g.AppendChild(Campo(S::pRedBC, icms.pRedBC));
            g.AppendChild(Campo(F::pICMS, icms.pICMS));
            g.AppendChild(Campo(F::vICMS, icms.vICMS));
        }
        if (Positivo(icms.vBCST) || Positivo(icms.vICMSST))
            RunST(g, icms);
        RunFCPST(g, icms);
        // The credit rate decides: an amount in vCredICMSSN with a zero rate is not written.
        if (Positivo(icms.pCredSN))
            RunCredito(g, icms);
        break;
    default:
        // ICMSSN102 (CSOSN 102, 103, 300, 400) and the unnamed ICMSSN: the head only.
        break;
    }
}

} // namespace qvfiscal
