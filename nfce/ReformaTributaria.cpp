/*
 * Works out the consumption-tax groups of each item and the totals of a note. A product's stored
 * rates are read into a TributacaoReforma, the item groups are filled from them and from the
 * item's gross value, discount, PIS, COFINS and ICMS, and the totals come from one pass over the
 * items in Somas. The order matters: item taxes come before the reform groups, the groups before
 * the totals, and ICMSTot.vNF before vNFTot, which adds the reform taxes to it.
 */
#include "nfce/ReformaTributaria.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/QvNFe.h"
#include "payments/udmfiscal.h"

using namespace qvfiscal;

namespace {

// Named apart from the note builder's helper: the two files may share a unity batch.
double Arredondado(double x, int casas) { return ArredondaABNT(x, casas); }
Currency Arredondado(Currency x, int casas) { return Currency::fromDouble(ArredondaABNT(x.toDouble(), casas)); }
// A reform value (a double in the model) rounded as it is summed, as an
// exact amount, so that the totals are exact sums.
Currency Somado(double x, int casas) { return Currency::fromDouble(ArredondaABNT(x, casas)); }

// Sums of the items, each value rounded as it is added.
struct Somas {
    Currency vBC, vICMS, vPIS, vCOFINS, vProd, vDesc, vOutro, vFrete, vTotTrib, vFCP;
    Currency vIBS, vIS, vBCIBSCBS;
    Currency difUF, devUF, vIBSUF;
    Currency difMun, devMun, vIBSMun;
    Currency difCBS, devCBS, vCBS;

    // The number of places belongs to each total: discount, other charges and freight keep 3, so a
    // discount of 1.005 enters the sum whole, while the product value and the taxes beside it go
    // in with 2.
    void Item(const TDetCollectionItem& d, bool reforma)
    {
        const TICMS& icms = d.Imposto.ICMS;
        vBC += Arredondado(icms.vBC, 2);
        vICMS += Arredondado(icms.vICMS, 2);
        vPIS += Arredondado(d.Imposto.PIS.vPIS, 2);
        vCOFINS += Arredondado(d.Imposto.COFINS.vCOFINS, 2);
        vProd += Arredondado(d.Prod.vProd, 2);
        vDesc += Arredondado(d.Prod.vDesc, 3);
        vOutro += Arredondado(d.Prod.vOutro, 3);
        vFrete += Arredondado(d.Prod.vFrete, 3);
        vTotTrib += Arredondado(d.Imposto.vTotTrib, 2);
        vFCP += Arredondado(icms.vFCP, 2);
        // Without the reform the item's groups are not read and the reform sums stay at zero.
        if (!reforma)
            return;
        const TgIBSCBS& g = d.Imposto.IBSCBS.gIBSCBS;
        // State and municipal IBS are added together before rounding: an item with 0.07 and 0.0346
        // adds 0.105 here.
        vIBS += Somado(g.gIBSUF.vIBSUF + g.gIBSMun.vIBSMun, 3);
        vIS += Somado(d.Imposto.ISel.vIS, 3);
        vBCIBSCBS += Somado(g.vBC, 2);
        difUF += Somado(g.gIBSUF.gDif.vDif, 3);
        devUF += Somado(g.gIBSUF.gDevTrib.vDevTrib, 3);
        vIBSUF += Somado(g.gIBSUF.vIBSUF, 2);
        difMun += Somado(g.gIBSMun.gDif.vDif, 3);
        devMun += Somado(g.gIBSMun.gDevTrib.vDevTrib, 3);
        vIBSMun += Somado(g.gIBSMun.vIBSMun, 3);
        difCBS += Somado(g.gCBS.gDif.vDif, 3);
        devCBS += Somado(g.gCBS.gDevTrib.vDevTrib, 3);
        vCBS += Somado(g.gCBS.vCBS, 2);
    }
};

// The deferral, returned tax and reduction of a state IBS, municipal IBS or
// CBS group over the item's base.
template <class Grupo>
void Diferimento(Grupo& g, double base, double pDif, double vDevTrib, double pRedAliq, double pAliqEfet)
{
    g.gDif.pDif = pDif;
    g.gDif.vDif = pDif / 100 * base;
    // The returned tax comes as an amount, not a percentage, so the base plays no part in it.
    g.gDevTrib.vDevTrib = vDevTrib;
    g.gRed.pRedAliq = pRedAliq;
    g.gRed.pAliqEfet = pAliqEfet;
}

// Copies the sums to the note. They stay Currency up to here and become double only when stored,
// so no binary error builds up from item to item.
void TotaisReforma(TTotal& t, const Somas& s)
{
    TIBSCBSTot& r = t.IBSCBSTot;
    r.gIBS.vIBS = s.vIBS.toDouble();
    t.ISTot.vIS = s.vIS.toDouble();
    r.vBCIBSCBS = s.vBCIBSCBS.toDouble();
    r.gIBS.gIBSUFTot.vDif = s.difUF.toDouble();
    r.gIBS.gIBSUFTot.vDevTrib = s.devUF.toDouble();
    r.gIBS.gIBSUFTot.vIBSUF = s.vIBSUF.toDouble();
    r.gIBS.gIBSMunTot.vDif = s.difMun.toDouble();
    r.gIBS.gIBSMunTot.vDevTrib = s.devMun.toDouble();
    r.gIBS.gIBSMunTot.vIBSMun = s.vIBSMun.toDouble();
    r.gCBS.vDif = s.difCBS.toDouble();
    r.gCBS.vDevTrib = s.devCBS.toDouble();
    r.gCBS.vCBS = s.vCBS.toDouble();
    // Replaced by an empty group, so single-phase values left from an earlier total do not stay in
    // the note.
    r.gMono = TgMono{};
    // Reads ICMSTot.vNF, which must be final by now. With vNF 90.00, state IBS 0.07, CBS 0.63 and
    // no municipal IBS or IS, the result is 90.70.
    t.vNFTot = (t.ICMSTot.vNF + s.vIBSUF + s.vIBSMun + s.vCBS + s.vIS).toDouble();
}

} // namespace

bool ReformaTributariaAtiva()
{
    // The year is tested first, so the setting is not read from the database before 2026.
    return Clock::today().year() > 2025 && ConfignfSettings(dm().dbdados).get(ConfignfField::aliqfixasreformatrib2026);
}

TributacaoReforma LerTributacaoReforma(int codigo)
{
    TributacaoReforma p;
    const RowSet rs = dm().dbdados.Select(QStringLiteral("select * from prod9 where codigo=?"), {codigo});
    // The empty result is still usable: GruposReformaDaBase puts its default codes and rates in
    // place of the blanks and zeros.
    if (rs.rows.empty())
        return p;
    const Row& linha = rs.rows.front();
    // Columns are found by name, so the column order of `select *` does not matter.
    auto texto = [&](const char* c) { return linha.value(rs.fieldIndex(QLatin1String(c))).toString().trimmed(); };
    auto valor = [&](const char* c) { return linha.value(rs.fieldIndex(QLatin1String(c))).toDouble(); };
    p.cstis = texto("cstis");
    p.cclasstribis = texto("cclasstribis");
    p.cstcbs = texto("cstcbs");
    p.cclasstribcbs = texto("cclasstribcbs");
    p.aliqis = valor("aliqis");
    p.aliqisespec = valor("aliqisespec");
    p.aliqibsuf = valor("aliqibsuf");
    p.aliqdifibsuf = valor("aliqdifibsuf");
    p.vldevtribibsuf = valor("vldevtribibsuf");
    p.aliqredibsuf = valor("aliqredibsuf");
    p.aliqefetibsuf = valor("aliqefetibsuf");
    p.aliqibsmun = valor("aliqibsmun");
    p.aliqdifibsmun = valor("aliqdifibsmun");
    p.vldevtribibsmun = valor("vldevtribibsmun");
    p.aliqredibsmun = valor("aliqredibsmun");
    p.aliqefetibsmun = valor("aliqefetibsmun");
    p.aliqcbs = valor("aliqcbs");
    p.aliqdifcbs = valor("aliqdifcbs");
    p.vldevtribcbs = valor("vldevtribcbs");
    p.aliqredcbs = valor("aliqredcbs");
    p.aliqefetcbs = valor("aliqefetcbs");
    return p;
}

void GruposReforma(TDetCollectionItem& det, const TributacaoReforma& p, const LinhaReforma& l)
{
    // The factor turns sold units into taxable ones: 2 units with a factor of 6 give 12, and
    // without a factor the quantity stays 2.
    GruposReformaDaBase(det, p, {l.q * l.vBU, l.desconto, l.qtdeTrib > 0 ? l.q * l.qtdeTrib : l.q});
}

// The selective tax is worked out first because its value is part of the IBS and CBS base. Run it
// again if the item's PIS, COFINS or ICMS change, since the base is taken from them.
void GruposReformaDaBase(TDetCollectionItem& det, const TributacaoReforma& p, const BaseReforma& b)
{
    TImposto& imp = det.Imposto;
    TgIS& is = imp.ISel;
    is.CSTIS = TextoParaCSTIS(p.cstis.toStdString());
    is.cClassTribIS = p.cclasstribis.toStdString();
    is.vBCIS = b.vBruto;
    is.pIS = p.aliqis;
    is.pISEspec = p.aliqisespec;
    is.uTrib = "UNIDAD";
    is.qTrib = b.qTrib;
    is.vIS = is.pIS / 100 * is.vBCIS;

    TIBSCBS& ibscbs = imp.IBSCBS;
    // Blank codes fall back to "000" and "000001", so a product without reform data still gets a
    // filled group.
    ibscbs.CST = TextoParaCSTIBSCBS(p.cstcbs.isEmpty() ? "000" : p.cstcbs.toStdString());
    ibscbs.cClassTrib = p.cclasstribcbs.isEmpty() ? "000001" : p.cclasstribcbs.toStdString();
    TgIBSCBS& g = ibscbs.gIBSCBS;
    // ICMS values an item does not carry (the NFC-e's destination-state and
    // single-phase ICMS) take part as the zeros they are.
    g.vBC = Arredondado(b.vBruto - b.desconto - imp.PIS.vPIS.toDouble() - imp.COFINS.vCOFINS.toDouble()
                            - imp.ICMS.vICMS.toDouble() - imp.ICMSUFDest.vICMSUFDest.toDouble()
                            - imp.ICMSUFDest.vFCPUFDest.toDouble() - imp.ICMS.vFCP.toDouble()
                            - imp.ICMS.vICMSMono.toDouble() + is.vIS,
                        2);
    // Both IBS parts and the CBS use this rounded base. Gross 100.00 less discount 10.00, PIS
    // 1.00, COFINS 4.00 and ICMS 15.00, with no IS, gives 70.00.
    const double base = g.vBC;

    TgIBSUF& uf = g.gIBSUF;
    // A stored 0 counts as not set and becomes 0.1 percent: 0.07 on a base of 70.00. The CBS below
    // does the same with 0.9 percent, giving 0.63; the municipal rate has no such default and
    // stays 0.
    uf.pIBSUF = p.aliqibsuf == 0 ? 0.1 : p.aliqibsuf;
    uf.vIBSUF = Arredondado(uf.pIBSUF / 100 * base, 2);
    Diferimento(uf, base, p.aliqdifibsuf, p.vldevtribibsuf, p.aliqredibsuf, p.aliqefetibsuf);

    TgIBSMun& mun = g.gIBSMun;
    mun.pIBSMun = p.aliqibsmun;
    mun.vIBSMun = mun.pIBSMun / 100 * base;
    Diferimento(mun, base, p.aliqdifibsmun, p.vldevtribibsmun, p.aliqredibsmun, p.aliqefetibsmun);

    g.vIBS = uf.vIBSUF + mun.vIBSMun;

    TgCBS& cbs = g.gCBS;
    cbs.pCBS = p.aliqcbs == 0 ? 0.9 : p.aliqcbs;
    cbs.vCBS = Arredondado(cbs.pCBS / 100 * base, 2);
    Diferimento(cbs, base, p.aliqdifcbs, p.vldevtribcbs, p.aliqredcbs, p.aliqefetcbs);
}

// Sums the items first, then derives the note's value, and compares the payments with it last,
// because both the change and the shortfall depend on vNF.
void TotalizarNFCe(TNFe& nfe, bool reforma)
{
    Somas s;
    for (int i = 0; i < nfe.Det.Count(); ++i)
        s.Item(nfe.Det[i], reforma);
    Currency pago;
    for (int i = 0; i < nfe.pag.Count(); ++i)
        pago += nfe.pag[i].vPag;

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = s.vBC;
    t.vICMS = s.vICMS;
    t.vPIS = s.vPIS;
    t.vCOFINS = s.vCOFINS;
    t.vDesc = s.vDesc;
    t.vFCP = s.vFCP;
    t.vProd = s.vProd;
    t.vFrete = s.vFrete;
    t.vOutro = s.vOutro;
    t.vTotTrib = s.vTotTrib;
    t.vBCST = t.vST = t.vIPI = Currency{};
    // Products 50.00, discount 5.00 and freight 2.00 give 47.00. The reform taxes stay out of this
    // value and enter only vNFTot.
    t.vNF = t.vProd - t.vDesc + t.vOutro + t.vFrete;
    if (reforma)
        TotaisReforma(nfe.Total, s);

    // For a note of 47.00, payments of 50.00 give change of 3.00 and payments of 40.00 add 7.00 to
    // the first one. A note without payments is left as it is, since there is no first entry to
    // raise.
    if (pago > t.vNF)
        nfe.pag.vTroco = pago - t.vNF;
    else if (pago < t.vNF && nfe.pag.Count() > 0)
        nfe.pag[0].vPag += t.vNF - pago;
}

// Passes true whatever the setting says: the caller decides whether the reform applies. The
// payments and ICMSTot are not touched.
void TotalizarReforma(TNFe& nfe)
{
    Somas s;
    for (int i = 0; i < nfe.Det.Count(); ++i)
        s.Item(nfe.Det[i], true);
    TotaisReforma(nfe.Total, s);
}

// The component must already hold a note, as the first one is taken without a check of the count.
void TotalizarNFCe() { TotalizarNFCe(dmfiscal().nfce().NotasFiscais().Items(0).NFe(), ReformaTributariaAtiva()); }
