/*
 * Turns X-macro field lists into the classes of an object tree rooted at TDetCollection: a
 * TDetCollectionItem holds a Prod and an Imposto object, and the deeper product and tax groups
 * hang below those two. A QV_CAMPOS_ list states the rows of one class in a single place, and
 * QV_MODELO gets the class name and the name of that list. An O row nests one object, an L row a
 * list of them, and an E row names its enum and may add a default. Definitions run from the leaves
 * up, since a class or alias has to be declared before a later row uses it, so TDetCollectionItem
 * comes last.
 */
#pragma once
// The item side of the NF-e model: one note item (det) with its product data
// (import, export, traceability, vehicle, medicine, weapon and fuel groups)
// and its taxes (ICMS, IPI, II, PIS, COFINS, ISSQN, the interstate ICMS
// share, the selective tax and the IBS/CBS groups). Property names, types and
// order follow the layout; see ModelFields.h for the notation.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ModelFields.h"

#include <string>

namespace qvfiscal {

// <NVE>
#define QV_CAMPOS_TNVECollectionItem(X) X(S, NVE)
// The list is handed over by name, without parentheses, so the preprocessor leaves it unexpanded
// until code behind QV_MODELO calls it with a row macro in place of X. Here that call yields the
// single row X(S, NVE). Passing QV_CAMPOS_TNVECollectionItem(X) instead would expand it too early,
// with X as a plain word. The name NVE occurs at two levels: TProd has an L row NVE holding the
// TNVECollection, and each item in it has an S row NVE holding one value, so the two must not be
// confused when a path is written.
QV_MODELO(TNVECollectionItem, QV_CAMPOS_TNVECollectionItem)
using TNVECollection = OwningList<TNVECollectionItem>;

// <adi>
#define QV_CAMPOS_TAdiCollectionItem(X) X(I, nAdicao) X(I, nSeqAdi) X(S, cFabricante) X(C, vDescDI) X(S, nDraw)
// These items sit two lists below the product: TProd has the L row DI, and each TDICollectionItem
// there has its own L row adi. One declaration can thus carry several of these, and the alias
// TAdiCollection has to stay above the TDI list that names it. The rows are separated by blanks
// and not by commas, because the row macro decides what goes between the generated pieces; a comma
// added here would end up in each expansion of the list. In the longer lists every line except the
// last also needs its backslash, or the macro ends there and the remaining rows become stray code.
QV_MODELO(TAdiCollectionItem, QV_CAMPOS_TAdiCollectionItem)
using TAdiCollection = OwningList<TAdiCollectionItem>;

// <DI> Import declaration.
// clang-format off
#define QV_CAMPOS_TDICollectionItem(X) \
    X(S, nDi) \
    X(DT, dDi) \
    X(S, xLocDesemb) \
    X(S, UFDesemb) \
    X(DT, dDesemb) \
    X(E, tpViaTransp, TTipoViaTransp) \
    X(C, vAFRMM) \
    X(E, tpIntermedio, TTipoIntermedio) \
    X(S, CNPJ) \
    X(S, UFTerceiro) \
    X(S, cExportador) \
    X(L, adi, TAdiCollection)
// clang-format on
QV_MODELO(TDICollectionItem, QV_CAMPOS_TDICollectionItem)
using TDICollection = OwningList<TDICollectionItem>;

// <detExport>
#define QV_CAMPOS_TdetExportCollectionItem(X) X(S, nDraw) X(S, nRE) X(S, chNFe) X(C, qExport)
// The class is flat: nRE, chNFe and qExport stand beside nDraw, although the NF-e layout puts
// those three in a subgroup of detExport named exportInd. There is consequently no nested object
// here whose presence could stand for that subgroup, and code that moves data between this class
// and the XML has to work with the three fields themselves. Compare TComb, where CIDE and
// encerrante are O rows with classes of their own. Turning the three fields into such a nested
// object would change the access path for all code that uses them.
QV_MODELO(TdetExportCollectionItem, QV_CAMPOS_TdetExportCollectionItem)
using TdetExportCollection = OwningList<TdetExportCollectionItem>;

// <rastro>
#define QV_CAMPOS_TRastroCollectionItem(X) X(S, nLote) X(C, qLote) X(DT, dFab) X(DT, dVal) X(S, cAgreg)
// TMedCollectionItem further down repeats nLote, qLote, dFab and dVal with the same kinds, yet the
// two classes share no base or common list. TProd holds them in separate L rows, rastro and med,
// so a lot entered in one does not appear in the other, and a change of kind made here has to be
// repeated there by hand if both are to stay alike. The quantity qLote is a C row while the lot
// number nLote is an S row, so only the former is meant for arithmetic.
QV_MODELO(TRastroCollectionItem, QV_CAMPOS_TRastroCollectionItem)
using TRastroCollection = OwningList<TRastroCollectionItem>;

// <veicProd>
// clang-format off
#define QV_CAMPOS_TveicProd(X) \
    X(E, tpOP, TTipoOperacao) \
    X(S, chassi) \
    X(S, cCor) \
    X(S, xCor) \
    X(S, pot) \
    X(S, Cilin) \
    X(S, pesoL) \
    X(S, pesoB) \
    X(S, nSerie) \
    X(S, tpComb) \
    X(S, nMotor) \
    X(S, CMT) \
    X(S, dist) \
    X(I, anoMod) \
    X(I, anoFab) \
    X(S, tpPint) \
    X(I, tpVeic) \
    X(I, espVeic) \
    X(S, VIN) \
    X(E, condVeic, TCondicaoVeiculo) \
    X(S, cMod) \
    X(S, cCorDENATRAN) \
    X(I, lota) \
    X(I, tpRest)
// clang-format on
QV_MODELO(TveicProd, QV_CAMPOS_TveicProd,
          // Description of the fuel code tpComb (read-only, computed).
          std::string CombDescricao() const;)

// <med>
// clang-format off
#define QV_CAMPOS_TMedCollectionItem(X) \
    X(S, cProdANVISA) \
    X(S, xMotivoIsencao) \
    X(S, nLote) \
    X(C, qLote) \
    X(DT, dFab) \
    X(DT, dVal) \
    X(C, vPMC)
// clang-format on
QV_MODELO(TMedCollectionItem, QV_CAMPOS_TMedCollectionItem)
using TMedCollection = OwningList<TMedCollectionItem>;

// <arma>
#define QV_CAMPOS_TArmaCollectionItem(X) X(E, tpArma, TTipoArma) X(S, nSerie) X(S, nCano) X(S, descr)
// An E row needs a third argument, the enum type, here TTipoArma, which must already be declared
// by an included header when QV_MODELO expands the list. It has no fourth argument, so this list
// names no starting value; indEscala in TProd shows the longer form, with ieNenhum as its default.
// TProd refers to this class through an L row, so one product can list several weapons, each with
// its own nSerie and nCano, whereas veicProd and comb are O rows and allow one vehicle or fuel
// group per product.
QV_MODELO(TArmaCollectionItem, QV_CAMPOS_TArmaCollectionItem)
using TArmaCollection = OwningList<TArmaCollectionItem>;

// <CIDE>
#define QV_CAMPOS_TCIDE(X) X(C, qBCProd) X(C, vAliqProd) X(C, vCIDE)
// No OwningList alias follows, because TComb takes this class through the O row CIDE as a single
// object; the same holds for the other fuel groups down to Tencerrante, while
// TorigCombCollectionItem gets an alias for its L row. The class must stay above TComb, whose list
// names it. Its three rows are independent values with no formula between them: nothing in the
// list recomputes vCIDE when qBCProd or vAliqProd changes, so code that sets one of those has to
// set vCIDE as well. The names qBCProd and vAliqProd return in the PIS and COFINS classes as
// separate fields, so a value set here does not reach them.
QV_MODELO(TCIDE, QV_CAMPOS_TCIDE)

// <ICMSComb>
#define QV_CAMPOS_TICMSComb(X) X(C, vBCICMS) X(C, vICMS) X(C, vBCICMSST) X(C, vICMSST)
QV_MODELO(TICMSComb, QV_CAMPOS_TICMSComb)

// <ICMSInter>
#define QV_CAMPOS_TICMSInter(X) X(C, vBCICMSSTDest) X(C, vICMSSTDest)
QV_MODELO(TICMSInter, QV_CAMPOS_TICMSInter)

// <ICMSCons>
#define QV_CAMPOS_TICMSCons(X) X(C, vBCICMSSTCons) X(C, vICMSSTCons) X(S, UFcons)
QV_MODELO(TICMSCons, QV_CAMPOS_TICMSCons)

// <encerrante>
#define QV_CAMPOS_Tencerrante(X) X(I, nBico) X(I, nBomba) X(I, nTanque) X(C, vEncIni) X(C, vEncFin)
QV_MODELO(Tencerrante, QV_CAMPOS_Tencerrante)

// <origComb>
#define QV_CAMPOS_TorigCombCollectionItem(X) X(E, indImport, TindImport) X(I, cUFOrig) X(C, pOrig)
QV_MODELO(TorigCombCollectionItem, QV_CAMPOS_TorigCombCollectionItem)
using TorigCombCollection = OwningList<TorigCombCollectionItem>;

// <comb> Fuel.
// clang-format off
#define QV_CAMPOS_TComb(X) \
    X(I, cProdANP) \
    X(C, pMixGN) \
    X(S, descANP) \
    X(C, pGLP) \
    X(C, pGNn) \
    X(C, pGNi) \
    X(C, vPart) \
    X(S, CODIF) \
    X(C, qTemp) \
    X(S, UFcons) \
    X(O, CIDE, TCIDE) \
    X(O, ICMS, TICMSComb) \
    X(O, ICMSInter, TICMSInter) \
    X(O, ICMSCons, TICMSCons) \
    X(O, encerrante, Tencerrante) \
    X(C, pBio) \
    X(L, origComb, TorigCombCollection)
// clang-format on
QV_MODELO(TComb, QV_CAMPOS_TComb)

// <gCred>
#define QV_CAMPOS_TCredPresumidoCollectionItem(X) X(S, cCredPresumido) X(D, pCredPresumido) X(D, vCredPresumido)
QV_MODELO(TCredPresumidoCollectionItem, QV_CAMPOS_TCredPresumidoCollectionItem)
using TCredPresumidoCollection = OwningList<TCredPresumidoCollectionItem>;

// <prod>
// clang-format off
#define QV_CAMPOS_TProd(X) \
    X(S, cProd) \
    X(I, nItem) \
    X(S, cEAN) \
    X(S, cBarra) \
    X(S, xProd) \
    X(S, NCM) \
    X(L, NVE, TNVECollection) \
    X(S, EXTIPI) \
    X(S, CFOP) \
    X(S, uCom) \
    X(C, qCom) \
    X(D, vUnCom) \
    X(C, vProd) \
    X(S, cEANTrib) \
    X(S, cBarraTrib) \
    X(S, uTrib) \
    X(C, qTrib) \
    X(D, vUnTrib) \
    X(C, vFrete) \
    X(C, vSeg) \
    X(C, vDesc) \
    X(C, vOutro) \
    X(E, IndTot, TIndicadorTotal) \
    X(L, DI, TDICollection) \
    X(S, xPed) \
    X(S, nItemPed) \
    X(L, detExport, TdetExportCollection) \
    X(L, rastro, TRastroCollection) \
    X(O, veicProd, TveicProd) \
    X(L, med, TMedCollection) \
    X(L, arma, TArmaCollection) \
    X(O, comb, TComb) \
    X(S, nRECOPI) \
    X(S, nFCI) \
    X(S, CEST) \
    X(E, indEscala, TIndEscala, ieNenhum) \
    X(S, CNPJFab) \
    X(S, cBenef) \
    X(L, CredPresumido, TCredPresumidoCollection) \
    X(E, indBemMovelUsado, TIndicadorEx) \
    X(E, tpCredPresIBSZFM, TTpCredPresIBSZFM)
// clang-format on
QV_MODELO(TProd, QV_CAMPOS_TProd)

// <ICMS> One object for every CST and CSOSN variant.
// clang-format off
#define QV_CAMPOS_TICMS(X) \
    X(E, orig, TOrigemMercadoria) \
    X(E, CST, TCSTIcms) \
    X(E, CSOSN, TCSOSNIcms) \
    X(E, modBC, TDeterminacaoBaseIcms) \
    X(C, pRedBC) \
    X(C, vBC) \
    X(C, pICMS) \
    X(C, vICMS) \
    X(E, modBCST, TDeterminacaoBaseIcmsST) \
    X(C, pMVAST) \
    X(C, pRedBCST) \
    X(C, vBCST) \
    X(C, pICMSST) \
    X(C, vICMSST) \
    X(S, UFST) \
    X(C, pBCOp) \
    X(C, vBCSTRet) \
    X(C, vICMSSTRet) \
    X(E, motDesICMS, TMotivoDesoneracaoICMS) \
    X(C, pCredSN) \
    X(C, vCredICMSSN) \
    X(C, vBCSTDest) \
    X(C, vICMSSTDest) \
    X(C, vICMSDeson) \
    X(C, vICMSOp) \
    X(C, pDif) \
    X(C, vICMSDif) \
    X(C, vBCFCP) \
    X(C, pFCP) \
    X(C, vFCP) \
    X(C, vBCFCPST) \
    X(C, pFCPST) \
    X(C, vFCPST) \
    X(C, vBCFCPSTRet) \
    X(C, pFCPSTRet) \
    X(C, vFCPSTRet) \
    X(C, pST) \
    X(C, pRedBCEfet) \
    X(C, vBCEfet) \
    X(C, pICMSEfet) \
    X(C, vICMSEfet) \
    X(C, vICMSSubstituto) \
    X(C, vICMSSTDeson) \
    X(E, motDesICMSST, TMotivoDesoneracaoICMS) \
    X(C, pFCPDif) \
    X(C, vFCPDif) \
    X(C, vFCPEfet) \
    X(C, adRemICMS) \
    X(C, vICMSMono) \
    X(C, qBCMono) \
    X(C, adRemICMSReten) \
    X(C, vICMSMonoReten) \
    X(C, qBCMonoReten) \
    X(C, pRedAdRem) \
    X(E, motRedAdRem, TmotRedAdRem) \
    X(C, vICMSMonoOp) \
    X(C, vICMSMonoDif) \
    X(C, adRemICMSRet) \
    X(C, vICMSMonoRet) \
    X(C, qBCMonoRet) \
    X(E, indDeduzDeson, TIndicadorEx, tieNenhum) \
    X(S, cBenefRBC)
// clang-format on
QV_MODELO(TICMS, QV_CAMPOS_TICMS)

// <IPI>
// clang-format off
#define QV_CAMPOS_TIPI(X) \
    X(S, clEnq) \
    X(S, CNPJProd) \
    X(S, cSelo) \
    X(I, qSelo) \
    X(S, cEnq) \
    X(E, CST, TCstIpi) \
    X(C, vBC) \
    X(C, qUnid) \
    X(C, vUnid) \
    X(C, pIPI) \
    X(C, vIPI)
// clang-format on
QV_MODELO(TIPI, QV_CAMPOS_TIPI)

// <II>
#define QV_CAMPOS_TII(X) X(C, vBc) X(C, vDespAdu) X(C, vII) X(C, vIOF)
QV_MODELO(TII, QV_CAMPOS_TII)

// <PIS>
#define QV_CAMPOS_TPIS(X) X(E, CST, TCSTPis) X(C, vBC) X(C, pPIS) X(C, vPIS) X(C, qBCProd) X(C, vAliqProd)
QV_MODELO(TPIS, QV_CAMPOS_TPIS)

// <PISST>
// clang-format off
#define QV_CAMPOS_TPISST(X) \
    X(C, vBc) \
    X(C, pPis) \
    X(C, qBCProd) \
    X(C, vAliqProd) \
    X(C, vPIS) \
    X(E, indSomaPISST, TIndSomaPISST)
// clang-format on
QV_MODELO(TPISST, QV_CAMPOS_TPISST)

// <COFINS>
// clang-format off
#define QV_CAMPOS_TCOFINS(X) \
    X(E, CST, TCSTCofins) \
    X(C, vBC) \
    X(C, pCOFINS) \
    X(C, vCOFINS) \
    X(C, vBCProd) \
    X(C, vAliqProd) \
    X(C, qBCProd)
// clang-format on
QV_MODELO(TCOFINS, QV_CAMPOS_TCOFINS)

// <COFINSST>
// clang-format off
#define QV_CAMPOS_TCOFINSST(X) \
    X(C, vBC) \
    X(C, pCOFINS) \
    X(C, qBCProd) \
    X(C, vAliqProd) \
    X(C, vCOFINS) \
    X(E, indSomaCOFINSST, TIndSomaCOFINSST)
// clang-format on
QV_MODELO(TCOFINSST, QV_CAMPOS_TCOFINSST)

// <ISSQN>
// clang-format off
#define QV_CAMPOS_TISSQN(X) \
    X(C, vBC) \
    X(C, vAliq) \
    X(C, vISSQN) \
    X(I, cMunFG) \
    X(S, cListServ) \
    X(E, cSitTrib, TISSQNcSitTrib) \
    X(C, vDeducao) \
    X(C, vOutro) \
    X(C, vDescIncond) \
    X(C, vDescCond) \
    X(E, indISSRet, TindISSRet) \
    X(C, vISSRet) \
    X(E, indISS, TindISS) \
    X(S, cServico) \
    X(I, cMun) \
    X(I, cPais) \
    X(S, nProcesso) \
    X(E, indIncentivo, TindIncentivo)
// clang-format on
QV_MODELO(TISSQN, QV_CAMPOS_TISSQN)

// <ICMSUFDest>
// clang-format off
#define QV_CAMPOS_TICMSUFDest(X) \
    X(C, vBCUFDest) \
    X(C, vBCFCPUFDest) \
    X(C, pFCPUFDest) \
    X(C, pICMSUFDest) \
    X(C, pICMSInter) \
    X(C, pICMSInterPart) \
    X(C, vFCPUFDest) \
    X(C, vICMSUFDest) \
    X(C, vICMSUFRemet)
// clang-format on
QV_MODELO(TICMSUFDest, QV_CAMPOS_TICMSUFDest)

// clang-format off
#define QV_CAMPOS_TgIS(X) \
    X(E, CSTIS, TCSTIS) \
    X(S, cClassTribIS) \
    X(D, vBCIS) \
    X(D, pIS) \
    X(D, pISEspec) \
    X(S, uTrib) \
    X(D, qTrib) \
    X(D, vIS)
// clang-format on
QV_MODELO(TgIS, QV_CAMPOS_TgIS)

// <gDif>
#define QV_CAMPOS_TgDif(X) X(D, pDif) X(D, vDif)
QV_MODELO(TgDif, QV_CAMPOS_TgDif)

// <gDevTrib>
#define QV_CAMPOS_TgDevTrib(X) X(D, vDevTrib)
QV_MODELO(TgDevTrib, QV_CAMPOS_TgDevTrib)

// <gRed>
#define QV_CAMPOS_TgRed(X) X(D, pRedAliq) X(D, pAliqEfet)
QV_MODELO(TgRed, QV_CAMPOS_TgRed)

// <gIBSUF>
#define QV_CAMPOS_TgIBSUF(X) X(D, pIBSUF) X(O, gDif, TgDif) X(O, gDevTrib, TgDevTrib) X(O, gRed, TgRed) X(D, vIBSUF)
QV_MODELO(TgIBSUF, QV_CAMPOS_TgIBSUF)

// <gIBSMun>
#define QV_CAMPOS_TgIBSMun(X) X(D, pIBSMun) X(O, gDif, TgDif) X(O, gDevTrib, TgDevTrib) X(O, gRed, TgRed) X(D, vIBSMun)
QV_MODELO(TgIBSMun, QV_CAMPOS_TgIBSMun)

// <gCBS>
#define QV_CAMPOS_TgCBS(X) X(D, pCBS) X(O, gDif, TgDif) X(O, gDevTrib, TgDevTrib) X(O, gRed, TgRed) X(D, vCBS)
QV_MODELO(TgCBS, QV_CAMPOS_TgCBS)

// <gTribRegular>
// clang-format off
#define QV_CAMPOS_TgTribRegular(X) \
    X(E, CSTReg, TCSTIBSCBS) \
    X(S, cClassTribReg) \
    X(D, pAliqEfetRegIBSUF) \
    X(D, vTribRegIBSUF) \
    X(D, pAliqEfetRegIBSMun) \
    X(D, vTribRegIBSMun) \
    X(D, pAliqEfetRegCBS) \
    X(D, vTribRegCBS)
// clang-format on
QV_MODELO(TgTribRegular, QV_CAMPOS_TgTribRegular)

// <gTribCompraGov>
// clang-format off
#define QV_CAMPOS_TgTribCompraGov(X) \
    X(D, pAliqIBSUF) \
    X(D, vTribIBSUF) \
    X(D, pAliqIBSMun) \
    X(D, vTribIBSMun) \
    X(D, pAliqCBS) \
    X(D, vTribCBS)
// clang-format on
QV_MODELO(TgTribCompraGov, QV_CAMPOS_TgTribCompraGov)

// <gIBSCBS>
// clang-format off
#define QV_CAMPOS_TgIBSCBS(X) \
    X(D, vBC) \
    X(D, vIBS) \
    X(O, gIBSUF, TgIBSUF) \
    X(O, gIBSMun, TgIBSMun) \
    X(O, gCBS, TgCBS) \
    X(O, gTribRegular, TgTribRegular) \
    X(O, gTribCompraGov, TgTribCompraGov)
// clang-format on
QV_MODELO(TgIBSCBS, QV_CAMPOS_TgIBSCBS)

// <gMonoPadrao>
#define QV_CAMPOS_TgMonoPadrao(X) X(D, qBCMono) X(D, adRemIBS) X(D, adRemCBS) X(D, vIBSMono) X(D, vCBSMono)
QV_MODELO(TgMonoPadrao, QV_CAMPOS_TgMonoPadrao)

// <gMonoReten>
// clang-format off
#define QV_CAMPOS_TgMonoReten(X) \
    X(D, qBCMonoReten) \
    X(D, adRemIBSReten) \
    X(D, vIBSMonoReten) \
    X(D, adRemCBSReten) \
    X(D, vCBSMonoReten)
// clang-format on
QV_MODELO(TgMonoReten, QV_CAMPOS_TgMonoReten)

// <gMonoRet>
#define QV_CAMPOS_TgMonoRet(X) X(D, qBCMonoRet) X(D, adRemIBSRet) X(D, vIBSMonoRet) X(D, adRemCBSRet) X(D, vCBSMonoRet)
QV_MODELO(TgMonoRet, QV_CAMPOS_TgMonoRet)

// <gMonoDif>
#define QV_CAMPOS_TgMonoDif(X) X(D, pDifIBS) X(D, vIBSMonoDif) X(D, pDifCBS) X(D, vCBSMonoDif)
QV_MODELO(TgMonoDif, QV_CAMPOS_TgMonoDif)

// <gIBSCBSMono>
// clang-format off
#define QV_CAMPOS_TgIBSCBSMono(X) \
    X(O, gMonoPadrao, TgMonoPadrao) \
    X(O, gMonoReten, TgMonoReten) \
    X(O, gMonoRet, TgMonoRet) \
    X(O, gMonoDif, TgMonoDif) \
    X(D, vTotIBSMonoItem) \
    X(D, vTotCBSMonoItem)
// clang-format on
QV_MODELO(TgIBSCBSMono, QV_CAMPOS_TgIBSCBSMono)

// <gTransfCred>
#define QV_CAMPOS_TgTransfCred(X) X(D, vIBS) X(D, vCBS)
QV_MODELO(TgTransfCred, QV_CAMPOS_TgTransfCred)

// <gAjusteCompet>
#define QV_CAMPOS_TgAjusteCompet(X) X(DT, competApur) X(D, vIBS) X(D, vCBS)
QV_MODELO(TgAjusteCompet, QV_CAMPOS_TgAjusteCompet)

// <gEstornoCred> Credit reversal; the same class serves the item's tax group.
#define QV_CAMPOS_TgEstornoCred(X) X(D, vIBSEstCred) X(D, vCBSEstCred)
QV_MODELO(TgEstornoCred, QV_CAMPOS_TgEstornoCred)

// <gIBSCredPres> And `gCBSCredPres`.
#define QV_CAMPOS_TgIBSCBSCredPres(X) X(D, pCredPres) X(D, vCredPres) X(D, vCredPresCondSus)
QV_MODELO(TgIBSCBSCredPres, QV_CAMPOS_TgIBSCBSCredPres)

// <gCredPresOper>
// clang-format off
#define QV_CAMPOS_TgCredPresOper(X) \
    X(D, vBCCredPres) \
    X(E, cCredPres, TcCredPres) \
    X(O, gIBSCredPres, TgIBSCBSCredPres) \
    X(O, gCBSCredPres, TgIBSCBSCredPres)
// clang-format on
QV_MODELO(TgCredPresOper, QV_CAMPOS_TgCredPresOper)

// <gCredPresIBSZFM>
#define QV_CAMPOS_TCredPresIBSZFM(X) X(DT, competApur) X(E, tpCredPresIBSZFM, TTpCredPresIBSZFM) X(D, vCredPresIBSZFM)
QV_MODELO(TCredPresIBSZFM, QV_CAMPOS_TCredPresIBSZFM)

// <IBSCBS>
// clang-format off
#define QV_CAMPOS_TIBSCBS(X) \
    X(E, CST, TCSTIBSCBS) \
    X(S, cClassTrib) \
    X(E, indDoacao, TIndicadorEx) \
    X(O, gIBSCBS, TgIBSCBS) \
    X(O, gIBSCBSMono, TgIBSCBSMono) \
    X(O, gTransfCred, TgTransfCred) \
    X(O, gAjusteCompet, TgAjusteCompet) \
    X(O, gEstornoCred, TgEstornoCred) \
    X(O, gCredPresOper, TgCredPresOper) \
    X(O, gCredPresIBSZFM, TCredPresIBSZFM)
// clang-format on
QV_MODELO(TIBSCBS, QV_CAMPOS_TIBSCBS)

// <imposto>
// clang-format off
#define QV_CAMPOS_TImposto(X) \
    X(C, vTotTrib) \
    X(O, ICMS, TICMS) \
    X(O, IPI, TIPI) \
    X(O, II, TII) \
    X(O, PIS, TPIS) \
    X(O, PISST, TPISST) \
    X(O, COFINS, TCOFINS) \
    X(O, COFINSST, TCOFINSST) \
    X(O, ISSQN, TISSQN) \
    X(O, ICMSUFDest, TICMSUFDest) \
    X(O, ISel, TgIS) \
    X(O, IBSCBS, TIBSCBS)
// clang-format on
QV_MODELO(TImposto, QV_CAMPOS_TImposto)

// <obsCont> And `obsFisco` of `obsItem`.
#define QV_CAMPOS_TobsItem(X) X(S, xCampo) X(S, xTexto)
QV_MODELO(TobsItem, QV_CAMPOS_TobsItem)

// <DFeReferenciado>
#define QV_CAMPOS_TDFeReferenciado(X) X(S, chaveAcesso) X(I, nItem)
QV_MODELO(TDFeReferenciado, QV_CAMPOS_TDFeReferenciado)

// <det> One note item.
// clang-format off
#define QV_CAMPOS_TDetCollectionItem(X) \
    X(O, Prod, TProd) \
    X(O, Imposto, TImposto) \
    X(C, pDevol) \
    X(C, vIPIDevol) \
    X(S, infAdProd) \
    X(O, obsCont, TobsItem) \
    X(O, obsFisco, TobsItem) \
    X(C, vItem) \
    X(O, DFeReferenciado, TDFeReferenciado)
// clang-format on
QV_MODELO(TDetCollectionItem, QV_CAMPOS_TDetCollectionItem)
using TDetCollection = OwningList<TDetCollectionItem>;

} // namespace qvfiscal
