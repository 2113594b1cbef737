/*
 * Turns the stored item rows of a document into the note's item groups, in row order. For each row
 * a short-lived mapper looks up the product's tax data, fills the product group, then the fuel,
 * ICMS, IPI and PIS/COFINS groups and, when the reform is on, its groups too. The product step has
 * to come first, because later steps read the values it leaves on the item. ICMS amounts are read
 * from the row, save for the deferral and the effective ICMS, which are worked out here. The value
 * of items flagged as not charged is summed along the way and returned, so that the caller can
 * bill without it.
 */
#include "nfe55/ItensNFe.h"

#include "core/AbntRounding.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvException.h"
#include "nfce/ReformaTributaria.h"
#include "nfe55/ItemTax.h"
#include "nfe55/LeituraNFe.h"

using namespace qvfiscal;

namespace {

double R(double x, int casas) { return ArredondaABNT(x, casas); }
// A rate or a quantity, as stored.
Currency T(double x) { return Currency::fromDouble(x); }
using leituranfe::S;
using leituranfe::Verdadeiro;

using leituranfe::Inteiro;

// The integer of a text read strictly: a text that is not a number raises
// the conversion error.
int InteiroEstrito(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // An empty text fails here as well, where `Inteiro` would quietly give 0; surrounding blanks
    // are accepted.
    if (!ok)
        throw EQvException(S(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto)));
    return n;
}

// The product's tax data the items use.
struct DadosProduto {
    // Empty means the taxed unit is the unit of sale.
    QString unTrib;
    // How many taxed units make one unit sold; 0 or less means no conversion.
    double fator = 0;
    bool gas = false;
    QString anp;
};

// A code that finds no product gives the defaults, so the item is still mapped, with its own unit,
// no conversion and no gas data.
DadosProduto LerProduto(const QString& codigo)
{
    DadosProduto d;
    if (!LocalizaProdutoPorCodigo(codigo))
        return d;
    const Leitura prod6 =
        Ler(QStringLiteral("select UN_Trib,Qtde_Trib,anp_tipo,ANP from prod6 where codigo=?"), {CodigoDoTexto(codigo)});
    const LinhaLida p = prod6.primeira();
    d.unTrib = p.texto("UN_Trib").trimmed();
    d.fator = p.numero("Qtde_Trib");
    d.gas = p.texto("anp_tipo").trimmed() == u"1";
    d.anp = p.texto("ANP");
    return d;
}

// The product's CEST (the items' lookup column), whether or not it is deleted.
QString CestDoProduto(const QString& codigo)
{
    return Ler(QStringLiteral("select CEST from produtos where codigo=?"), {CodigoDoTexto(codigo)})
        .primeira()
        .texto("CEST")
        .trimmed();
}

// Maps one row into one item group. It keeps references to the item, the row and the context, so
// it must not outlive them; `MapearItensNFe` uses it as a temporary inside a single statement.
class MapeamentoItem {
public:
    MapeamentoItem(TDetCollectionItem& det, const LinhaLida& item, const ContextoItensNFe& c, int numero)
        : det_(det), i_(item), c_(c), numero_(numero)
    {}

    // The item's value not charged (its vProd when flagged `naocobrar`).
    Currency Mapear();

private:
    // The column as stored, unrounded: for rates, quantities and the inputs of a calculation.
    // Amounts copied straight to the note go through `M` instead.
    double V(const char* coluna) const { return i_.numero(coluna); }
    // A money column of the item: in cents, so the totals add up as shown.
    Currency M(const char* coluna) const { return i_.centavos(coluna); }
    QString X(const char* coluna) const { return i_.texto(coluna); }
    // The net value with the item's freight and expense shares: the base of
    // IPI, PIS and COFINS (ItemTax.h).
    Currency OperacaoComRateio() const;
    // Where the item's fund goes (ItemTax.h).
    DestinoFCP DestinoDoFundo(int codigo) const { return DestinoDoFCP(codigo, c_.simples, c_.consumidorOutraUF); }
    void Produto(const DadosProduto& p);
    void Combustivel(const DadosProduto& p);
    void Icms();
    void IcmsPorCodigo(int codigo);
    void Interestadual();
    void Ipi();
    void PisCofins();
    void Reforma();

    TDetCollectionItem& det_;
    const LinhaLida& i_;
    const ContextoItensNFe& c_;
    // The item's place in the note, from 1. It also picks the item that carries the whole freight
    // when nothing is shared out.
    int numero_;
};

// `Produto` must run before the other steps: it stores `vProd`, which is both the result for an
// uncharged item and the base of the effective ICMS, and `vUnTrib`, from which the fuel's `vPart`
// is derived.
Currency MapeamentoItem::Mapear()
{
    const DadosProduto p = LerProduto(X("codigo"));
    Produto(p);
    // An uncharged item is still written in full, with its taxes; its value is merely reported
    // back, to be left out of the billing.
    const Currency naoCobrado = Verdadeiro(i_.valor("naocobrar")) ? det_.Prod.vProd : Currency{};
    // The row's own ANP code decides whether there is a fuel group; the product only adds the
    // description and the gas flag.
    if (!X("codigo_anp").trimmed().isEmpty())
        Combustivel(p);
    det_.Imposto.vTotTrib = c_.tributosTransparencia ? M("IBPT_Vl_Tributos") : Currency{};
    Icms();
    Ipi();
    PisCofins();
    if (c_.reforma)
        Reforma();
    return naoCobrado;
}

void MapeamentoItem::Produto(const DadosProduto& p)
{
    TProd& prod = det_.Prod;
    prod.nItem = numero_;
    prod.cProd = S(X("ref"));
    const QString barra = X("barra").trimmed();
    // A barcode that fails the check is replaced by the fixed text the NF-e layout expects for
    // goods without a GTIN.
    prod.cEAN = prod.cEANTrib = CodigoBarrasValido(barra) ? S(barra) : "SEM GTIN";
    prod.xProd = S(X("descricao"));
    const QString ncm = SomenteNumeros(X("ncm"));
    prod.NCM = S(ncm);
    prod.CFOP = S(c_.prefixoCFOP + X("cfop").trimmed());
    if (c_.reforma)
        prod.indBemMovelUsado = tieNenhum;
    const QString cest = CestDoProduto(X("codigo"));
    prod.CEST = S(cest.isEmpty() ? ncm.left(7) : cest);
    const QString un = X("un");
    prod.uCom = S(un);
    const double qtde = V("qtde");
    prod.qCom = T(qtde);
    prod.vUnCom = R(V("valor"), 5);
    prod.uTrib = S(p.unTrib.isEmpty() ? un : p.unTrib);
    // The factor multiplies the quantity and divides the unit value, so their product stays the
    // same: 2 boxes at 24.00 with a factor of 12 become 24 units at 2.00.
    prod.qTrib = T(p.fator > 0 ? qtde * p.fator : qtde);
    prod.vUnTrib = p.fator > 0 ? prod.vUnCom / p.fator : prod.vUnCom;
    // Uses the quantity and the unit value already stored on the item, so the total agrees with
    // what the XML shows: 10000 at 1.234567 is shown as 1.23457 and gives 12345.70, not 12345.67.
    prod.vProd = Centavos(prod.qCom.toDouble() * prod.vUnCom);
    // Either the item takes the shares stored on its row, or item 1 takes the note's whole freight
    // and expenses and the later items are left without. `TotalizarNFe` adds up the items, so
    // setting the amounts on more than one item here would multiply them in the total.
    if (!c_.naoDistribuirDespFrete) {
        prod.vFrete = M("VL_Frete_Distribuido");
        prod.vOutro = M("VL_Despesas_Distribuido");
    } else if (numero_ == 1) {
        prod.vFrete = c_.vFreteNota;
        prod.vOutro = c_.vOutroNota;
    }
    prod.vDesc = ValorDescontoTotalItemNFe(qtde, V("valor"), V("desconto"));
    prod.cBenef = S(X("cBenef"));
    prod.nFCI = S(X("nFCI"));
    prod.nItemPed = S(X("nItemPed"));
    prod.xPed = S(X("xPed"));
    det_.infAdProd = S(X("informacoes"));
}

void MapeamentoItem::Combustivel(const DadosProduto& p)
{
    TComb& comb = det_.Prod.comb;
    comb.cProdANP = Inteiro(X("codigo_anp"));
    comb.descANP = S(DescricaoANP(p.anp));
    comb.UFcons = S(c_.ufNota);
    // The composition shares and `vPart` belong to gas products; other fuels end with the code,
    // the description and the state.
    if (!p.gas)
        return;
    comb.pGLP = T(c_.pGLP);
    comb.pGNn = T(c_.pGNn);
    comb.pGNi = T(c_.pGNi);
    comb.pMixGN = Currency{};
    const double vUnTrib = det_.Prod.vUnTrib;
    // The taxed unit value less its ICMS: 5.00 at 18% gives 5.00 - 0.90 = 4.10.
    comb.vPart = Centavos(vUnTrib - V("ICMS_ALIQ") / 100 * vUnTrib);
}

void MapeamentoItem::Icms()
{
    TICMS& icms = det_.Imposto.ICMS;
    // One column holds the code of either regime: a CSOSN under "Simples", a CST otherwise. The
    // regime, not the code's length, picks the table it is looked up in.
    const QString csosn = X("csosn").trimmed();
    if (c_.simples)
        icms.CSOSN = TextoParaCSOSNIcms(S(csosn));
    else
        icms.CST = TextoParaCSTIcms(S(csosn));
    icms.orig = TextoParaOrigemMercadoria(S(QString::number(CodigoNFe(i_.valor("origem")))));
    const int modalidade = Inteiro(X("modalidade"));
    bool ok = false;
    // A number outside 0 to 3 falls back to the value of the operation. A text that is not a
    // number reads as 0 and so passes as the table's code 0.
    icms.modBC = modalidade < 0 || modalidade > 3 ? dbiValorOperacao
                                                  : TextoParaDeterminacaoBaseIcms(ok, S(QString::number(modalidade)));
    // The number drops leading zeros, so "00" reaches the switch as 0.
    IcmsPorCodigo(Inteiro(csosn));
    if (c_.consumidorOutraUF)
        Interestadual();
}

// The shares come from the row and not from the item's `vFrete` and `vOutro`, since those hold the
// whole note's amounts on item 1 when nothing is shared out.
Currency MapeamentoItem::OperacaoComRateio() const
{
    return ValorLiquidoTotalItemNFe(V("qtde"), V("valor"), V("desconto"))
           + Centavos(V("VL_Frete_Distribuido") + V("VL_Despesas_Distribuido"));
}

// Fills the ICMS group from the code's number. One switch serves both regimes because their codes
// do not overlap: CSTs have two figures and CSOSNs three. The lambdas are the parts that several
// groups share, and a case calls those its group needs.
void MapeamentoItem::IcmsPorCodigo(int codigo)
{
    TICMS& icms = det_.Imposto.ICMS;
    bool ok = false;
    const auto modoST = [&] {
        icms.modBCST = TextoParaDeterminacaoBaseIcmsST(ok, S(QString::number(Inteiro(X("modalidade_ST")))));
    };
    const auto colunas = [&] {
        icms.vBC = M("ICMS_VBC");
        icms.pICMS = T(V("ICMS_ALIQ"));
        icms.vICMS = M("ICMS_VL");
    };
    const auto substituicao = [&] {
        icms.pMVAST = T(V("pMVAST"));
        icms.pRedBCST = T(V("pRedBCST"));
        icms.vBCST = M("VL_BC_ICMS_ST");
        icms.pICMSST = T(V("pICMSST"));
        icms.vICMSST = M("VL_ICMS_ST");
        // The fund goes with the substitution, on its base, to any buyer.
        if (DestinoDoFundo(codigo) == DestinoFCP::Substituicao && V("FCP_Aliq") > 0) {
            icms.vBCFCPST = M("VL_BC_ICMS_ST");
            icms.pFCPST = T(V("FCP_Aliq"));
            icms.vFCPST = M("FCP_Vl");
        }
    };
    const auto credito = [&] {
        icms.pCredSN = T(V("pCredSN"));
        icms.vCredICMSSN = M("vCredICMSSN");
    };
    // Each code sets only what its group writes, so the note's totals are
    // the sums of what the items show.
    switch (codigo) {
    case 0:
        colunas();
        icms.modBCST = dbisListaNeutra;
        break;
    case 101:
        credito();
        icms.modBCST = dbisListaNeutra;
        break;
    case 10:
        colunas();
        modoST();
        substituicao();
        break;
    case 201:
        modoST();
        substituicao();
        credito();
        break;
    case 20:
        colunas();
        modoST();
        icms.pRedBC = T(V("pRedBC"));
        break;
    case 30:
    case 202:
    case 203:
        modoST();
        substituicao();
        break;
    case 60:
    case 500: {
        icms.modBCST = dbisListaNeutra;
        ICMSEfetivo efetivo;
        // The effective values are worked out now, from the product's current tax row over the
        // item's `vProd`, whereas the withheld values below were stored with the item. `vProd`
        // must already be set.
        CalcularICMSItem(X("codigo"), efetivo, det_.Prod.vProd.toDouble());
        icms.pRedBCEfet = T(efetivo.pRedBCEfet);
        icms.vBCEfet = T(efetivo.vBCEfet);
        icms.pICMSEfet = T(efetivo.pICMSEfet);
        icms.vICMSEfet = T(efetivo.vICMSEfet);
        if (!c_.simples)
            icms.CST = cstRep60;
        icms.vBCSTRet = M("vBCSTRet");
        icms.vICMSSTRet = M("vICMSSTRet");
        icms.pST = T(V("pST"));
        icms.vICMSSubstituto = M("vICMSSTRet");
        break;
    }
    case 70:
        colunas();
        modoST();
        substituicao();
        icms.pRedBC = T(V("pRedBC"));
        break;
    case 90:
    case 900:
    case 51: {
        icms.vBC = M("ICMS_VBC");
        icms.pICMS = T(V("ICMS_ALIQ"));
        // The ICMS is recomputed from the base and the rate instead of being read from `ICMS_VL`,
        // so the three amounts agree: a base of 1000.00 at 18% gives 180.00, a deferral of 50%
        // takes off 90.00 and leaves 90.00. Without a deferral the whole 180.00 stays.
        icms.vICMSOp = Percentual(icms.vBC, icms.pICMS.toDouble());
        icms.pDif = T(R(V("pdif"), 2));
        icms.vICMSDif = Percentual(icms.vICMSOp, icms.pDif.toDouble());
        icms.vICMS = icms.vICMSOp - icms.vICMSDif;
        modoST();
        substituicao();
        icms.pRedBC = T(V("pRedBC"));
        break;
    }
    // Codes without amounts of their own, such as 40, 41 or 102, end here with just the
    // substitution's base mode.
    default: modoST(); break;
    }
}

// A sale to a consumer of another state: the destination state's share with
// its fund for an item with ICMS of its own (the normal regime only); the
// fund of an item with substitution went with its ST (IcmsPorCodigo).
void MapeamentoItem::Interestadual()
{
    // Read strictly, because a text taken as 0 would pass for CST 00, an item with ICMS of its
    // own.
    const int codigo = InteiroEstrito(X("csosn"));
    // The last argument is fixed at true because `Icms` calls this method just for a consumer of
    // another state.
    if (!ItemComDifal(codigo, c_.simples, true))
        return;
    TICMSUFDest& d = det_.Imposto.ICMSUFDest;
    d.vBCUFDest = M("ICMS_VBC");
    // The fund is written here or with the substitution, according to its destination. The totals
    // keep a separate sum for each place, so the same amount must not appear in both.
    if (DestinoDoFundo(codigo) == DestinoFCP::UFDestino) {
        d.vBCFCPUFDest = d.vBCUFDest;
        d.pFCPUFDest = T(V("FCP_Aliq"));
        d.vFCPUFDest = M("FCP_Vl");
    }
    d.pICMSUFDest = T(V("ICMS_Destinatario_aliq"));
    d.pICMSInter = T(V("ICMS_ALIQ"));
    d.pICMSInterPart = T(PartilhaDestinoDoItem(V("PARTILHA_Perc_Destino")));
    d.vICMSUFDest = M("vICMSUFDest");
    d.vICMSUFRemet = M("vICMSUFRemet");
}

void MapeamentoItem::Ipi()
{
    TIPI& ipi = det_.Imposto.IPI;
    bool ok = false;
    ipi.CST = TextoParaCstIpi(ok, S(X("cstipi").trimmed()));
    // The codes of the taxed IPI group carry the base, the rate and the
    // value; the others (not taxed, exempt, suspended) none.
    if (!CstIpiTributado(X("cstipi")))
        return;
    // The base the value was computed on (ItemTax.h): the net value with
    // the freight and other expenses the buyer pays.
    const double aliquota = V("IPI_Aliquota");
    // A taxed code with a zero rate shows a zero base, rather than a base that no rate was applied
    // to.
    ipi.vBC = aliquota > 0 ? OperacaoComRateio() : Currency{};
    ipi.pIPI = T(aliquota);
    ipi.vIPI = M("VL_IPI");
}

void MapeamentoItem::PisCofins()
{
    const QString cst = X("cst_pis_cofins").trimmed();
    TPIS& pis = det_.Imposto.PIS;
    TCOFINS& cofins = det_.Imposto.COFINS;
    // A single stored code serves both taxes, so they are always taxed or untaxed together;
    // further down, each one's base still falls to zero on its own rate.
    pis.CST = TextoParaCSTPis(S(cst));
    cofins.CST = TextoParaCSTCofins(S(cst));
    if (!CstPisCofinsTributado(cst))
        return;
    // The base the values were computed on (ItemTax.h).
    const Currency base = OperacaoComRateio();
    const double pPIS = V("PIS_Aliquota");
    pis.vBC = pPIS > 0 ? base : Currency{};
    pis.pPIS = T(pPIS);
    pis.vPIS = M("VL_PIS");
    const double pCOFINS = V("COFINS_Aliquota");
    cofins.vBC = pCOFINS > 0 ? base : Currency{};
    cofins.pCOFINS = T(pCOFINS);
    cofins.vCOFINS = M("VL_COFINS");
}

// Hands the row's codes and rates to the calculation shared with the NFC-e, which fills the groups
// on the item.
void MapeamentoItem::Reforma()
{
    TributacaoReforma r;
    r.cstis = X("cstis").trimmed();
    r.cclasstribis = X("cclasstribis").trimmed();
    r.cstcbs = X("cstcbs").trimmed();
    r.cclasstribcbs = X("cclasstribcbs").trimmed();
    r.aliqis = V("aliqis");
    r.aliqisespec = V("aliqisespec");
    r.aliqibsuf = V("aliqibsuf");
    r.aliqdifibsuf = V("aliqdifibsuf");
    r.vldevtribibsuf = V("vldevtribibsuf");
    r.aliqredibsuf = V("aliqredibsuf");
    r.aliqefetibsuf = V("aliqefetibsuf");
    r.aliqibsmun = V("aliqibsmun");
    r.aliqdifibsmun = V("aliqdifibsmun");
    r.vldevtribibsmun = V("vldevtribibsmun");
    r.aliqredibsmun = V("aliqredibsmun");
    r.aliqefetibsmun = V("aliqefetibsmun");
    r.aliqcbs = V("aliqcbs");
    r.aliqdifcbs = V("aliqdifcbs");
    r.vldevtribcbs = V("vldevtribcbs");
    r.aliqredcbs = V("aliqredcbs");
    r.aliqefetcbs = V("aliqefetcbs");
    const double qtde = V("qtde"), valor = V("valor");
    // The base is made of the gross value, the discount and the quantity; the freight and expense
    // shares are not passed.
    GruposReformaDaBase(det_, r,
                        {ValorBrutoTotalItemNFe(qtde, valor).toDouble(),
                         ValorDescontoTotalItemNFe(qtde, valor, V("desconto")).toDouble(), qtde});
    // The transferred credit is not part of what the shared calculation receives, so it is copied
    // from the row afterwards.
    TgTransfCred& t = det_.Imposto.IBSCBS.gTransfCred;
    t.vIBS = V("transfcredvibs");
    t.vCBS = V("transfcredvcbs");
}

} // namespace

QString PrefixoCFOPNFe(const QVariant& tpNF, const QString& ufNota, const QString& ufEmitente)
{
    // Blanks around the states are ignored but letter case is not, and an empty state on the note
    // counts as another state. For an exit inside the state, a stored "102" ends up as CFOP 5102.
    const bool mesmaUF = ufNota.trimmed() == ufEmitente.trimmed();
    if (CodigoNFe(tpNF) == 0)
        return mesmaUF ? QStringLiteral("5") : QStringLiteral("6");
    return mesmaUF ? QStringLiteral("1") : QStringLiteral("2");
}

void CalcularICMSItem(const QString& codigo, ICMSEfetivo& efetivo, double valor)
{
    // Cleared first, so a product without a tax row leaves zeros and not the values of an earlier
    // call.
    efetivo = ICMSEfetivo{};
    const Leitura prod6 = Ler(QStringLiteral("select red_bc,icms from prod6 where codigo=?"), {CodigoDoTexto(codigo)});
    if (prod6.rs.rows.empty())
        return;
    const LinhaLida p = prod6.primeira();
    if (!p.nulo("red_bc"))
        efetivo.pRedBCEfet = p.numero("red_bc");
    // For a value of 200 with a reduction of 10% and a rate of 18%, the base is 180 and the ICMS
    // 32.40. A null reduction or rate counts as 0.
    efetivo.vBCEfet = ArredondaABNT(valor - valor * efetivo.pRedBCEfet / 100, 4);
    if (!p.nulo("icms"))
        efetivo.pICMSEfet = p.numero("icms");
    efetivo.vICMSEfet = ArredondaABNT(efetivo.pICMSEfet / 100 * efetivo.vBCEfet, 4);
}

Currency MapearItensNFe(TNFe& nota, const Leitura& itens, const ContextoItensNFe& contexto)
{
    Currency naoCobrado;
    int numero = 0;
    for (const Row& r : itens.rs.rows) {
        const LinhaLida item = itens.linha(r);
        // The item joins the note before it is mapped, so when a code raises an error the failing
        // item stays there too, partly filled.
        naoCobrado += MapeamentoItem(nota.Det.New(), item, contexto, ++numero).Mapear();
    }
    return naoCobrado;
}
