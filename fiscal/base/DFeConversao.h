/*
 * Declares the enumerations of the fiscal documents and the functions that turn members into codes
 * and back. Member order matters, because a member's ordinal picks its row in the tables of
 * DFeCodes.h, where compile-time checks tie the two together. A value read from a document goes
 * through a search into a member, and a value to be written goes from member to code. The choice
 * between the two kinds of search is a choice of error handling: a bool to test, or an exception.
 */
#pragma once
// Code tables shared by every fiscal document kind: environment, emission
// type, goods origin, the ICMS/CSOSN/PIS/COFINS situation codes, the
// tax-reform codes, event types and the field kinds of the typed XML writer.
//
// Routines come in three shapes: <Thing>ParaTexto gives the member's code
// (by ordinal), TentarTextoPara<Thing> is a search that reports success and
// TextoPara<Thing> raises EQvException for an unlisted code. The reading of
// the NF-e reader and the old case-insensitive lookups are in LegConversao.h.
#include "fiscal/base/CodeTable.h"

#include <string>
#include <string_view>

namespace qvfiscal {

// Members are used without their type's name, so a name must be unique among the enumerations of
// this namespace; the short prefixes (tc, ta, te) help but repeat, as with taSempre here and
// taProducao in TQvTipoAmbiente. This type has no code table in DFeCodes.h, so its order is not
// checked there.
QV_ENUM(TQvTipoCampo, tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7,
        tcDe8, tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig, tcNumStr, tcDatUSA,
        tcBoolStr, tcDatBol)

QV_ENUM(TQvTagAssinatura, taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada)

QV_ENUM(TPosRecibo, prCabecalho, prRodape, prEsquerda)

QV_ENUM(TPosReciboLayout, prlPadrao, prlBarra)

QV_ENUM(TSchemaDFe, schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
        schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe, schprocEventoBPe,
        schprocGTVe, schprocCTeSimp)

QV_ENUM(TQvTipoEvento, teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
        teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor,
        teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe, teRegistroCTe,
        teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado, teMDFeCancelado, teVistoriaSuframa,
        tePedProrrog1, tePedProrrog2, teCanPedProrrog1, teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2,
        teEventoFiscoCPP1, teEventoFiscoCPP2, teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado,
        teMDFeAutorizado, tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
        teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
        teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar, teCancCteComplementar,
        teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC, teLiberacaoPrazoCanc, teAutorizadoRedespacho,
        teautorizadoRedespIntermed, teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst,
        teAlteracaoPoltrona, teComprEntrega, teCancComprEntrega, teInclusaoDFe, teAutorizadoSubstituicao,
        teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao, teExcessoBagagem, teEncerramentoFisco,
        teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe, teComprEntregaCTe, teCancComprEntregaCTe,
        teConfirmaServMDFe, teAlteracaoPagtoServMDFe, teCancPrestDesacordo, teInsucessoEntregaCTe,
        teCancInsucessoEntregaCTe, teInsucessoEntregaNFe, teCancInsucessoEntregaNFe, teConcFinanceira,
        teCancConcFinanceira, teRegistroPassagemMDFe, teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM,
        tePerecPerdaRouboFurtoTranspContratFornec, teFornecNaoRealizPagAntec, teSolicApropCredPres,
        teDestItemConsPessoal, tePerecPerdaRouboFurtoTranspContratAqu, teAceiteDebitoApuracaoNotaCredito,
        teImobilizacaoItem, teSolicApropCredCombustivel, teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao,
        teManifPedTransfCredCBSSucessao, teAtualizacaoDataPrevisaoEntrega)

QV_ENUM(TQvTipoAmbiente, taProducao, taHomologacao)

QV_ENUM(TQvTipoEmissao, teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine)

QV_ENUM(TQvTipoImpressao, tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica)

QV_ENUM(TQvProcessoEmissao, peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte,
        peContribuinteAplicativoFisco)

QV_ENUM(TTipoNFe, tnEntrada, tnSaida)

QV_ENUM(TIndicadorEx, tieNenhum, tieSim, tieNao)

QV_ENUM(TOrigemMercadoria, oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
        oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40,
        oeEstrangeiraImportacaoDiretaSemSimilar, oeEstrangeiraAdquiridaBrasilSemSimilar,
        oeNacionalConteudoImportacaoSuperior70, oeReservadoParaUsoFuturo, oeVazio)

QV_ENUM(TCSOSNIcms, csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
        csosn500, csosn900)

QV_ENUM(TCSTPis, pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53,
        pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74,
        pis75, pis98, pis99)

QV_ENUM(TCSTCofins, cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53,
        cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74,
        cof75, cof98, cof99)

QV_ENUM(TtpIntegra, tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado)

QV_ENUM(TindIEDest, inContribuinte, inIsento, inNaoContribuinte)

QV_ENUM(TRegTribISSQN, RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
        RTISSMEI, RTISSMEEPP, RTISSNenhum)

QV_ENUM(TindIncentivo, iiSim, iiNao)

QV_ENUM(TtpEnteGov, tcgNenhum, tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios)

QV_ENUM(TtpOperGov, togNenhum, togFornecimento, togRecebimentoPag)

QV_ENUM(TCSTIBSCBS, cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510, cst515,
        cst550, cst620, cst800, cst810, cst811, cst820, cst830)

QV_ENUM(TcCredPres, cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13)

QV_ENUM(TIndAceitacao, iaNaoAceite, iaAceite)

QV_ENUM(TSituacaoDFe, snAutorizado, snDenegado, snCancelado, snEncerrado)

QV_ENUM(TModal, mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal)

QV_ENUM(TCSTIcms, cstVazio, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
        cst90, cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60, cst02, cst15, cst53, cst61, cst01,
        cst12, cst13, cst14, cst21, cst72, cst73, cst74)

// Member to code (one code per member, by ordinal).
std::string TipoImpressaoParaTexto(TQvTipoImpressao t);
// Gives "1" for taProducao and "2" for taHomologacao, so the code is the ordinal plus one.
std::string TipoAmbienteParaTexto(TQvTipoAmbiente t);
std::string ProcessoEmissaoParaTexto(TQvProcessoEmissao t);
// tieNao gives "0" although its ordinal is 2; do not replace the call with a cast.
std::string IndicadorExParaTexto(TIndicadorEx t);
std::string TipoNFeParaTexto(TTipoNFe t);
// The digit for the ten real origins, for example "3" for oeNacionalConteudoImportacaoSuperior40.
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria t);
// The written code: cstICMSOutraUF and cstPart90 give "90", cstPart10 "10",
// cstRep41 "41" and cstRep60 "60".
std::string CSTIcmsParaTexto(TCSTIcms t);
// The full three-digit code, so csosn203 gives "203" here but "202" as a group suffix from the
// function below.
std::string CSOSNIcmsParaTexto(TCSOSNIcms t);
// Suffix of the Simples Nacional ICMS group element ("ICMSSN" + suffix).
std::string CSOSNIcmsParaGrupoICMSSN(TCSOSNIcms t);
// Keeps the leading zero: pis01 gives "01". The codes match those of COFINS, but the types are
// separate, so converting one tax's member to the other goes through the text.
std::string CSTPisParaTexto(TCSTPis t);
std::string CSTCofinsParaTexto(TCSTCofins t);
std::string TpIntegraParaTexto(TtpIntegra t);
// Gives "1", "2" or "9"; there is no code between inIsento and inNaoContribuinte.
std::string IndIEDestParaTexto(TindIEDest t);
// RTISSNenhum gives "0" though it is the last member.
std::string RegTribISSQNParaTexto(TRegTribISSQN t);
// No is "2" here, not "0".
std::string IndIncentivoParaTexto(TindIncentivo t);
std::string TpEnteGovParaTexto(TtpEnteGov t);
std::string TpOperGovParaTexto(TtpOperGov t);
// Three digits, as in "000" for cst000, whose ordinal is 1.
std::string CSTIBSCBSParaTexto(TCSTIBSCBS t);
std::string cCredPresParaTexto(TcCredPres t);
std::string IndAceitacaoParaTexto(TIndAceitacao t);

// Code to member: exact, case-sensitive, first match. The TCSTIcms searches
// take the read codes ("91", "10part", "90part", "41rep", "60rep").
bool TentarTextoParaTipoAmbiente(std::string_view s, TQvTipoAmbiente& t);
// Takes one digit, "0" to "9", for the real origins: "8" gives
// oeNacionalConteudoImportacaoSuperior70. "08" is not found, because the comparison is exact.
bool TentarTextoParaOrigemMercadoria(std::string_view s, TOrigemMercadoria& t);
// Does not undo CSTIcmsParaTexto for the members that share a written code: cstPart10 is written
// "10", and "10" is read as cst10. To get cstPart10 the caller has to pass "10part", so it must
// know the XML group, not just the code.
bool TentarTextoParaCSTIcms(std::string_view s, TCSTIcms& t);
// Takes the code, not the group suffix. Feeding it the result of CSOSNIcmsParaGrupoICMSSN would
// turn csosn400 into csosn102.
bool TentarTextoParaCSOSNIcms(std::string_view s, TCSOSNIcms& t);
// Needs both digits: "01" is found, "1" is not. A number that lost its zero has to be padded
// first.
bool TentarTextoParaCSTPis(std::string_view s, TCSTPis& t);
bool TentarTextoParaCSTCofins(std::string_view s, TCSTCofins& t);
bool TentarTextoParaTpEnteGov(std::string_view s, TtpEnteGov& t);
bool TentarTextoParaTpOperGov(std::string_view s, TtpOperGov& t);
// Needs three digits, so "000" is found and "0" or "00" is not.
bool TentarTextoParaCSTIBSCBS(std::string_view s, TCSTIBSCBS& t);
bool TentarTextoParaCCredPres(std::string_view s, TcCredPres& t);
// "0" and "1" are both valid answers, so a true result means that the code was recognised, not
// that it was accepted; look at t for that.
bool TentarTextoParaIndAceitacao(std::string_view s, TIndAceitacao& t);

// The same searches, raising "Valor string inválido para <type>: <code>".
TQvTipoAmbiente TextoParaTipoAmbiente(std::string_view s);
// Suits a code that must be valid. For text from outside that may be wrong, the bool form avoids
// handling an exception.
TOrigemMercadoria TextoParaOrigemMercadoria(std::string_view s);
// Case matters: "SN" gives cstICMSSN and "90part" gives cstPart90, while "sn" and "90PART" raise.
TCSTIcms TextoParaCSTIcms(std::string_view s);
TCSOSNIcms TextoParaCSOSNIcms(std::string_view s);
// Has no blank member to fall back on, so a missing value must be dealt with before the call.
TCSTPis TextoParaCSTPis(std::string_view s);
TCSTCofins TextoParaCSTCofins(std::string_view s);
TtpEnteGov TextoParaTpEnteGov(std::string_view s);
TtpOperGov TextoParaTpOperGov(std::string_view s);
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view s);
// Accepts "01" to "13" with the zero; "14" raises until the enumeration and its table get a new
// member.
TcCredPres TextoParaCCredPres(std::string_view s);
TIndAceitacao TextoParaIndAceitacao(std::string_view s);

} // namespace qvfiscal
