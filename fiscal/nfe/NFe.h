#pragma once
// The NF-e object model: one note (model 55 or 65) as plain value types in
// the shape of the layout. TNFe owns every part object and every list below
// it; copying a TNFe (or calling Assign) gives an independent deep copy and
// == compares two notes property by property. The model holds data only.
// Property names, types and order follow the layout; see ModelFields.h for
// the notation, NFeItem.h for the items and ModelText.h for the text form.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/Signature.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ModelFields.h"
#include "fiscal/nfe/NFeItem.h"
#include "fiscal/nfe/ProcNFe.h"

#include <string>

namespace qvfiscal {

// <infNFe>
#define QV_CAMPOS_TinfNFe(X) X(S, ID) X(D, Versao)
QV_MODELO(TinfNFe, QV_CAMPOS_TinfNFe)

// <refNF> Paper note model 1/1A or 2.
#define QV_CAMPOS_TRefNF(X) X(I, cUF) X(S, AAMM) X(S, CNPJ) X(I, modelo) X(I, serie) X(I, nNF)
QV_MODELO(TRefNF, QV_CAMPOS_TRefNF)

// <refECF> Fiscal-printer coupon.
#define QV_CAMPOS_TRefECF(X) X(E, modelo, TECFModRef) X(S, nECF) X(S, nCOO)
QV_MODELO(TRefECF, QV_CAMPOS_TRefECF)

// <refNFP> Rural producer note.
#define QV_CAMPOS_TRefNFP(X) X(I, cUF) X(S, AAMM) X(S, CNPJCPF) X(S, IE) X(S, modelo) X(I, serie) X(I, nNF)
QV_MODELO(TRefNFP, QV_CAMPOS_TRefNFP)

// <NFref> One referenced document.
// clang-format off
#define QV_CAMPOS_TNFrefCollectionItem(X) \
    X(S, refNFe) \
    X(S, refNFeSig) \
    X(S, refCTe) \
    X(O, RefNF, TRefNF) \
    X(O, RefECF, TRefECF) \
    X(O, RefNFP, TRefNFP)
// clang-format on
QV_MODELO(TNFrefCollectionItem, QV_CAMPOS_TNFrefCollectionItem)
using TNFrefCollection = OwningList<TNFrefCollectionItem>;

// <gCompraGov> Government purchase.
#define QV_CAMPOS_TgCompraGov(X) X(E, tpEnteGov, TtpEnteGov) X(D, pRedutor) X(E, tpOperGov, TtpOperGov)
QV_MODELO(TgCompraGov, QV_CAMPOS_TgCompraGov)

// <gPagAntecipado> One advance-payment note.
#define QV_CAMPOS_TgPagAntecipadoCollectionItem(X) X(S, refNFe)
QV_MODELO(TgPagAntecipadoCollectionItem, QV_CAMPOS_TgPagAntecipadoCollectionItem)
using TgPagAntecipadoCollection = OwningList<TgPagAntecipadoCollectionItem>;

// <ide>
// clang-format off
#define QV_CAMPOS_TIde(X) \
    X(I, cUF) \
    X(I, cNF) \
    X(S, natOp) \
    X(E, indPag, TIndicadorPagamento) \
    X(I, modelo) \
    X(I, serie) \
    X(I, nNF) \
    X(DT, dEmi) \
    X(DT, dSaiEnt) \
    X(DT, hSaiEnt) \
    X(E, tpNF, TTipoNFe) \
    X(E, idDest, TDestinoOperacao) \
    X(I, cMunFG) \
    X(L, NFref, TNFrefCollection) \
    X(E, tpImp, TQvTipoImpressao) \
    X(E, tpEmis, TQvTipoEmissao) \
    X(I, cDV) \
    X(E, tpAmb, TQvTipoAmbiente) \
    X(E, finNFe, TFinalidadeNFe) \
    X(E, indFinal, TConsumidorFinal) \
    X(E, indPres, TPresencaComprador) \
    X(E, indIntermed, TindIntermed) \
    X(E, procEmi, TQvProcessoEmissao) \
    X(S, verProc) \
    X(DT, dhCont) \
    X(S, xJust) \
    X(DT, dPrevEntrega) \
    X(I, cMunFGIBS) \
    X(E, tpNFDebito, TtpNFDebito) \
    X(E, tpNFCredito, TtpNFCredito) \
    X(O, gCompraGov, TgCompraGov) \
    X(L, gPagAntecipado, TgPagAntecipadoCollection)
// clang-format on
QV_MODELO(TIde, QV_CAMPOS_TIde)

// <enderEmit>
// clang-format off
#define QV_CAMPOS_TenderEmit(X) \
    X(S, xLgr) \
    X(S, nro) \
    X(S, xCpl) \
    X(S, xBairro) \
    X(I, cMun) \
    X(S, xMun) \
    X(S, UF) \
    X(I, CEP) \
    X(I, cPais) \
    X(S, xPais) \
    X(S, fone)
// clang-format on
QV_MODELO(TenderEmit, QV_CAMPOS_TenderEmit)

// <emit>
// clang-format off
#define QV_CAMPOS_TEmit(X) \
    X(S, CNPJCPF) \
    X(S, xNome) \
    X(S, xFant) \
    X(O, EnderEmit, TenderEmit) \
    X(S, IE) \
    X(S, IEST) \
    X(S, IM) \
    X(S, CNAE) \
    X(E, CRT, TCRT, crtRegimeNormal)
// clang-format on
QV_MODELO(TEmit, QV_CAMPOS_TEmit)

// <avulsa> Note issued by the tax authority.
// clang-format off
#define QV_CAMPOS_TAvulsa(X) \
    X(S, CNPJ) \
    X(S, xOrgao) \
    X(S, matr) \
    X(S, xAgente) \
    X(S, fone) \
    X(S, UF) \
    X(S, nDAR) \
    X(DT, dEmi) \
    X(C, vDAR) \
    X(S, repEmi) \
    X(DT, dPag)
// clang-format on
QV_MODELO(TAvulsa, QV_CAMPOS_TAvulsa)

// <enderDest>
#define QV_CAMPOS_TEnderDest QV_CAMPOS_TenderEmit
QV_MODELO(TEnderDest, QV_CAMPOS_TEnderDest)

// <dest>
// clang-format off
#define QV_CAMPOS_TDest(X) \
    X(S, CNPJCPF) \
    X(S, idEstrangeiro) \
    X(S, xNome) \
    X(O, EnderDest, TEnderDest) \
    X(E, indIEDest, TindIEDest) \
    X(S, IE) \
    X(S, ISUF) \
    X(S, IM) \
    X(S, Email)
// clang-format on
QV_MODELO(TDest, QV_CAMPOS_TDest)

// <retirada> Pick-up place.
// clang-format off
#define QV_CAMPOS_TRetirada(X) \
    X(S, CNPJCPF) \
    X(S, xNome) \
    X(S, xLgr) \
    X(S, nro) \
    X(S, xCpl) \
    X(S, xBairro) \
    X(I, cMun) \
    X(S, xMun) \
    X(S, UF) \
    X(I, CEP) \
    X(I, cPais) \
    X(S, xPais) \
    X(S, fone) \
    X(S, Email) \
    X(S, IE)
// clang-format on
QV_MODELO(TRetirada, QV_CAMPOS_TRetirada)

// <entrega> Delivery place.
#define QV_CAMPOS_TEntrega QV_CAMPOS_TRetirada
QV_MODELO(TEntrega, QV_CAMPOS_TEntrega)

// <autXML> One party allowed to download the XML.
#define QV_CAMPOS_TautXMLCollectionItem(X) X(S, CNPJCPF)
QV_MODELO(TautXMLCollectionItem, QV_CAMPOS_TautXMLCollectionItem)
using TautXMLCollection = OwningList<TautXMLCollectionItem>;

// <ICMSTot>
// clang-format off
#define QV_CAMPOS_TICMSTot(X) \
    X(C, vBC) \
    X(C, vICMS) \
    X(C, vICMSDeson) \
    X(C, vFCPUFDest) \
    X(C, vICMSUFDest) \
    X(C, vICMSUFRemet) \
    X(C, vFCP) \
    X(C, vBCST) \
    X(C, vST) \
    X(C, vFCPST) \
    X(C, vFCPSTRet) \
    X(C, vProd) \
    X(C, vFrete) \
    X(C, vSeg) \
    X(C, vDesc) \
    X(C, vII) \
    X(C, vIPI) \
    X(C, vIPIDevol) \
    X(C, vPIS) \
    X(C, vCOFINS) \
    X(C, vOutro) \
    X(C, vNF) \
    X(C, vTotTrib) \
    X(C, vICMSMono) \
    X(C, vICMSMonoReten) \
    X(C, vICMSMonoRet) \
    X(C, qBCMono) \
    X(C, qBCMonoReten) \
    X(C, qBCMonoRet)
// clang-format on
QV_MODELO(TICMSTot, QV_CAMPOS_TICMSTot)

// <ISSQNtot>
// clang-format off
#define QV_CAMPOS_TISSQNtot(X) \
    X(C, vServ) \
    X(C, vBC) \
    X(C, vISS) \
    X(C, vPIS) \
    X(C, vCOFINS) \
    X(DT, dCompet) \
    X(C, vDeducao) \
    X(C, vOutro) \
    X(C, vDescIncond) \
    X(C, vDescCond) \
    X(C, vISSRet) \
    X(E, cRegTrib, TRegTribISSQN)
// clang-format on
QV_MODELO(TISSQNtot, QV_CAMPOS_TISSQNtot)

// <retTrib>
// clang-format off
#define QV_CAMPOS_TretTrib(X) \
    X(C, vRetPIS) \
    X(C, vRetCOFINS) \
    X(C, vRetCSLL) \
    X(C, vBCIRRF) \
    X(C, vIRRF) \
    X(C, vBCRetPrev) \
    X(C, vRetPrev)
// clang-format on
QV_MODELO(TretTrib, QV_CAMPOS_TretTrib)

#define QV_CAMPOS_TISTot(X) X(D, vIS)
QV_MODELO(TISTot, QV_CAMPOS_TISTot)

// <gIBSUF> Of the totals.
#define QV_CAMPOS_TgIBSUFTot(X) X(D, vDif) X(D, vDevTrib) X(D, vIBSUF)
QV_MODELO(TgIBSUFTot, QV_CAMPOS_TgIBSUFTot)

// <gIBSMun> Of the totals.
#define QV_CAMPOS_TgIBSMunTot(X) X(D, vDif) X(D, vDevTrib) X(D, vIBSMun)
QV_MODELO(TgIBSMunTot, QV_CAMPOS_TgIBSMunTot)

// <gIBS>
// clang-format off
#define QV_CAMPOS_TgIBSTot(X) \
    X(O, gIBSUFTot, TgIBSUFTot) \
    X(O, gIBSMunTot, TgIBSMunTot) \
    X(D, vIBS) \
    X(D, vCredPres) \
    X(D, vCredPresCondSus)
// clang-format on
QV_MODELO(TgIBSTot, QV_CAMPOS_TgIBSTot)

// <gCBS> Of the totals.
#define QV_CAMPOS_TgCBSTot(X) X(D, vDif) X(D, vDevTrib) X(D, vCBS) X(D, vCredPres) X(D, vCredPresCondSus)
QV_MODELO(TgCBSTot, QV_CAMPOS_TgCBSTot)

// <gMono>
// clang-format off
#define QV_CAMPOS_TgMono(X) \
    X(D, vIBSMono) \
    X(D, vCBSMono) \
    X(D, vIBSMonoReten) \
    X(D, vCBSMonoReten) \
    X(D, vIBSMonoRet) \
    X(D, vCBSMonoRet)
// clang-format on
QV_MODELO(TgMono, QV_CAMPOS_TgMono)

// <IBSCBSTot>
// clang-format off
#define QV_CAMPOS_TIBSCBSTot(X) \
    X(D, vBCIBSCBS) \
    X(O, gIBS, TgIBSTot) \
    X(O, gCBS, TgCBSTot) \
    X(O, gMono, TgMono) \
    X(O, gEstornoCred, TgEstornoCred)
// clang-format on
QV_MODELO(TIBSCBSTot, QV_CAMPOS_TIBSCBSTot)

// <total>
// clang-format off
#define QV_CAMPOS_TTotal(X) \
    X(O, ICMSTot, TICMSTot) \
    X(O, ISSQNtot, TISSQNtot) \
    X(O, retTrib, TretTrib) \
    X(O, ISTot, TISTot) \
    X(O, IBSCBSTot, TIBSCBSTot) \
    X(D, vNFTot)
// clang-format on
QV_MODELO(TTotal, QV_CAMPOS_TTotal)

// <transporta>
#define QV_CAMPOS_TTransporta(X) X(S, CNPJCPF) X(S, xNome) X(S, IE) X(S, xEnder) X(S, xMun) X(S, UF)
QV_MODELO(TTransporta, QV_CAMPOS_TTransporta)

// <retTransp>
#define QV_CAMPOS_TretTransp(X) X(C, vServ) X(C, vBCRet) X(C, pICMSRet) X(C, vICMSRet) X(S, CFOP) X(I, cMunFG)
QV_MODELO(TretTransp, QV_CAMPOS_TretTransp)

// <veicTransp>
#define QV_CAMPOS_TveicTransp(X) X(S, placa) X(S, UF) X(S, RNTC)
QV_MODELO(TveicTransp, QV_CAMPOS_TveicTransp)

// <lacres>
#define QV_CAMPOS_TLacresCollectionItem(X) X(S, nLacre)
QV_MODELO(TLacresCollectionItem, QV_CAMPOS_TLacresCollectionItem)
using TLacresCollection = OwningList<TLacresCollectionItem>;

// <vol>
// clang-format off
#define QV_CAMPOS_TVolCollectionItem(X) \
    X(I, qVol) \
    X(S, esp) \
    X(S, marca) \
    X(S, nVol) \
    X(C, pesoL) \
    X(C, pesoB) \
    X(L, Lacres, TLacresCollection)
// clang-format on
QV_MODELO(TVolCollectionItem, QV_CAMPOS_TVolCollectionItem)
using TVolCollection = OwningList<TVolCollectionItem>;

// <reboque>
#define QV_CAMPOS_TReboqueCollectionItem QV_CAMPOS_TveicTransp
QV_MODELO(TReboqueCollectionItem, QV_CAMPOS_TReboqueCollectionItem)
using TReboqueCollection = OwningList<TReboqueCollectionItem>;

// <transp>
// clang-format off
#define QV_CAMPOS_TTransp(X) \
    X(E, modFrete, TModalidadeFrete) \
    X(O, Transporta, TTransporta) \
    X(O, retTransp, TretTransp) \
    X(O, veicTransp, TveicTransp) \
    X(L, Vol, TVolCollection) \
    X(L, Reboque, TReboqueCollection) \
    X(S, vagao) \
    X(S, balsa)
// clang-format on
QV_MODELO(TTransp, QV_CAMPOS_TTransp)

// <fat>
#define QV_CAMPOS_TFat(X) X(S, nFat) X(C, vOrig) X(C, vDesc) X(C, vLiq)
QV_MODELO(TFat, QV_CAMPOS_TFat)

// <dup>
#define QV_CAMPOS_TDupCollectionItem(X) X(S, nDup) X(DT, dVenc) X(C, vDup)
QV_MODELO(TDupCollectionItem, QV_CAMPOS_TDupCollectionItem)
using TDupCollection = OwningList<TDupCollectionItem>;

// <cobr>
#define QV_CAMPOS_TCobr(X) X(O, Fat, TFat) X(L, Dup, TDupCollection)
QV_MODELO(TCobr, QV_CAMPOS_TCobr)

// <detPag> One payment, with its card group <card>. tBand starts at
// bcNaoInformado (no brand).
// clang-format off
#define QV_CAMPOS_TpagCollectionItem(X) \
    X(E, indPag, TIndicadorPagamento, ipNenhum) \
    X(E, tPag, TFormaPagamento) \
    X(S, xPag) \
    X(C, vPag) \
    X(E, tpIntegra, TtpIntegra) \
    X(S, CNPJ) \
    X(E, tBand, TBandeiraCartao, bcNaoInformado) \
    X(S, cAut) \
    X(DT, dPag) \
    X(S, CNPJPag) \
    X(S, UFPag) \
    X(S, CNPJReceb) \
    X(S, idTermPag)
// clang-format on
QV_MODELO(TpagCollectionItem, QV_CAMPOS_TpagCollectionItem)

// <pag> The payment list also carries the change given (vTroco).
struct TpagCollection : OwningList<TpagCollectionItem> {
    using Self = TpagCollection;
    static constexpr bool TemCampos = true;
    Currency vTroco;
    void Assign(const TpagCollection& origem) { *this = origem; }
    bool operator==(const TpagCollection&) const = default;
    template <class V> static void Campos(V& v) { v.Valor("vTroco", &Self::vTroco); }
};

// <infIntermed>
#define QV_CAMPOS_TinfIntermed(X) X(S, CNPJ) X(S, idCadIntTran)
QV_MODELO(TinfIntermed, QV_CAMPOS_TinfIntermed)

// <obsCont>
#define QV_CAMPOS_TobsContCollectionItem(X) X(S, xCampo) X(S, xTexto)
QV_MODELO(TobsContCollectionItem, QV_CAMPOS_TobsContCollectionItem)
using TobsContCollection = OwningList<TobsContCollectionItem>;

// <obsFisco>
#define QV_CAMPOS_TobsFiscoCollectionItem QV_CAMPOS_TobsContCollectionItem
QV_MODELO(TobsFiscoCollectionItem, QV_CAMPOS_TobsFiscoCollectionItem)
using TobsFiscoCollection = OwningList<TobsFiscoCollectionItem>;

// <procRef>
#define QV_CAMPOS_TprocRefCollectionItem(X) X(S, nProc) X(E, indProc, TIndicadorProcesso) X(E, tpAto, TtpAto)
QV_MODELO(TprocRefCollectionItem, QV_CAMPOS_TprocRefCollectionItem)
using TprocRefCollection = OwningList<TprocRefCollectionItem>;

// <infAdic>
// clang-format off
#define QV_CAMPOS_TInfAdic(X) \
    X(S, infAdFisco) \
    X(S, infCpl) \
    X(L, obsCont, TobsContCollection) \
    X(L, obsFisco, TobsFiscoCollection) \
    X(L, procRef, TprocRefCollection)
// clang-format on
QV_MODELO(TInfAdic, QV_CAMPOS_TInfAdic)

// <exporta>
#define QV_CAMPOS_TExporta(X) X(S, UFembarq) X(S, xLocEmbarq) X(S, UFSaidaPais) X(S, xLocExporta) X(S, xLocDespacho)
QV_MODELO(TExporta, QV_CAMPOS_TExporta)

// <compra>
#define QV_CAMPOS_TCompra(X) X(S, xNEmp) X(S, xPed) X(S, xCont)
QV_MODELO(TCompra, QV_CAMPOS_TCompra)

// <forDia>
#define QV_CAMPOS_TForDiaCollectionItem(X) X(I, dia) X(C, qtde)
QV_MODELO(TForDiaCollectionItem, QV_CAMPOS_TForDiaCollectionItem)
using TForDiaCollection = OwningList<TForDiaCollectionItem>;

// <deduc>
#define QV_CAMPOS_TDeducCollectionItem(X) X(S, xDed) X(C, vDed)
QV_MODELO(TDeducCollectionItem, QV_CAMPOS_TDeducCollectionItem)
using TDeducCollection = OwningList<TDeducCollectionItem>;

// <cana>
// clang-format off
#define QV_CAMPOS_Tcana(X) \
    X(S, safra) \
    X(S, ref) \
    X(L, fordia, TForDiaCollection) \
    X(D, qTotMes) \
    X(D, qTotAnt) \
    X(D, qTotGer) \
    X(L, deduc, TDeducCollection) \
    X(C, vFor) \
    X(C, vTotDed) \
    X(C, vLiqFor)
// clang-format on
QV_MODELO(Tcana, QV_CAMPOS_Tcana)

// <infNFeSupl> NFC-e supplement.
#define QV_CAMPOS_TinfNFeSupl(X) X(S, qrCode) X(S, urlChave)
QV_MODELO(TinfNFeSupl, QV_CAMPOS_TinfNFeSupl)

// <infRespTec>
#define QV_CAMPOS_TinfRespTec(X) X(S, CNPJ) X(S, xContato) X(S, email) X(S, fone) X(I, idCSRT) X(S, hashCSRT)
QV_MODELO(TinfRespTec, QV_CAMPOS_TinfRespTec)

// <defensivo>
#define QV_CAMPOS_TdefensivoCollectionItem(X) X(S, nReceituario) X(S, CPFRespTec)
QV_MODELO(TdefensivoCollectionItem, QV_CAMPOS_TdefensivoCollectionItem)
using TdefensivoCollection = OwningList<TdefensivoCollectionItem>;

// <guiaTransito>
#define QV_CAMPOS_TguiaTransito(X) X(S, UFGuia) X(E, tpGuia, TtpGuia, tpgNenhum) X(S, serieGuia) X(S, nGuia)
QV_MODELO(TguiaTransito, QV_CAMPOS_TguiaTransito)

// <agropecuario>
#define QV_CAMPOS_Tagropecuario(X) X(L, defensivo, TdefensivoCollection) X(O, guiaTransito, TguiaTransito)
QV_MODELO(Tagropecuario, QV_CAMPOS_Tagropecuario)

// <NFe> The note.
// clang-format off
#define QV_CAMPOS_TNFe(X) \
    X(O, infNFe, TinfNFe) \
    X(O, Ide, TIde) \
    X(O, Emit, TEmit) \
    X(O, Avulsa, TAvulsa) \
    X(O, Dest, TDest) \
    X(O, Retirada, TRetirada) \
    X(O, Entrega, TEntrega) \
    X(L, autXML, TautXMLCollection) \
    X(L, Det, TDetCollection) \
    X(O, Total, TTotal) \
    X(O, Transp, TTransp) \
    X(O, Cobr, TCobr) \
    X(L, pag, TpagCollection) \
    X(O, infIntermed, TinfIntermed) \
    X(O, InfAdic, TInfAdic) \
    X(O, exporta, TExporta) \
    X(O, compra, TCompra) \
    X(O, cana, Tcana) \
    X(O, infNFeSupl, TinfNFeSupl) \
    X(O, signature, TSignature) \
    X(O, procNFe, TProcNFe) \
    X(O, infRespTec, TinfRespTec) \
    X(O, agropecuario, Tagropecuario)
// clang-format on

// The signature record is declared with the XML writer; these give it the
// same reach as the model's own classes (text form and comparison).
template <> struct CamposDoModelo<TSignature> {
    template <class V> static void Campos(V& v)
    {
        v.Valor("URI", &TSignature::URI);
        v.Valor("DigestValue", &TSignature::DigestValue);
        v.Valor("SignatureValue", &TSignature::SignatureValue);
        v.Valor("X509Certificate", &TSignature::X509Certificate);
    }
};

namespace detail {
template <class T> bool CampoIgual(const T& a, const T& b) { return a == b; }
inline bool CampoIgual(const TSignature& a, const TSignature& b)
{
    return a.URI == b.URI && a.DigestValue == b.DigestValue && a.SignatureValue == b.SignatureValue
           && a.X509Certificate == b.X509Certificate;
}
} // namespace detail

#define QV_CAMPO_IGUAL(k, n, ...) &&detail::CampoIgual(n, outra.n)

struct TNFe {
    using Self = TNFe;
    QV_CAMPOS_TNFe(QV_CAMPO_MEMBRO)

        // Issuer and recipient addresses start in Brazil (1058, "BRASIL").
        TNFe();
    void Assign(const TNFe& origem) { *this = origem; }
    bool operator==(const TNFe& outra) const { return true QV_CAMPOS_TNFe(QV_CAMPO_IGUAL); }
    template <class V> static void Campos(V& v) { QV_CAMPOS_TNFe(QV_CAMPO_VISITA) }
};

} // namespace qvfiscal
