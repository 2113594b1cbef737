/*
 * Holds, as compile-time data, the pairs of enumeration member and text code that the conversion
 * routines read. Data flows one way: a row array pairs members with codes, a CodeTable wraps the
 * array together with a type name, and a static_assert checks the row order while compiling. A
 * routine then either takes the member's ordinal as the row index to get the code, or searches the
 * rows for a code to get the member. A new member therefore needs its row at the position it has
 * in the enumeration. TCSTIcms has two tables, because what is written and what is read differ,
 * and shorter or reordered variants serve the old lookups.
 */
#pragma once
// The constant code tables behind DFeConversao and LegConversao. Each table
// lists its type's members in ordinal order with their codes; the
// static_asserts make sure no member is missing or out of place.
#include "fiscal/base/DFeConversao.h"

namespace qvfiscal::codigos {

// The code is not the ordinal: taProducao has ordinal 0 and code "1", taHomologacao has ordinal 1
// and code "2". Casting the member to a number would give the wrong environment, so go through the
// table. Being inline constexpr, the array is one object shared by the sources that include this
// header.
inline constexpr CodeRow<TQvTipoAmbiente> linhasTipoAmbiente[] = {{taProducao, "1"}, {taHomologacao, "2"}};

// The string is the type's name as text, kept beside the rows because a template cannot spell its
// own enumeration. The rows must be defined above the table, since the table is built from them at
// compile time.
inline constexpr CodeTable<TQvTipoAmbiente> tabTipoAmbiente{"TQvTipoAmbiente", linhasTipoAmbiente};
// This check is what makes the lookup by ordinal correct. If two rows were swapped, a member would
// be written with its neighbour's code and nothing would fail at run time; here the build stops
// instead. Keep one such check after a table that is read by ordinal.
static_assert(tabTipoAmbiente.EhIndexada());

// Codes run one ahead of the ordinals: teNormal is ordinal 0 with "1", and teOffLine is ordinal 8
// with "9". The prefix te is shared with the event types, so teEPEC belongs to TQvTipoEvento while
// teDPEC belongs here.
inline constexpr CodeRow<TQvTipoEmissao> linhasTipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"},  {teDPEC, "4"},   {teFSDA, "5"},
    {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"}};

inline constexpr CodeTable<TQvTipoEmissao> tabTipoEmissao{"TQvTipoEmissao", linhasTipoEmissao};
static_assert(tabTipoEmissao.EhIndexada());

// Here ordinal and code happen to agree, from tiSemGeracao (0, "0") to tiMsgEletronica (5, "5").
// Other tables break that pattern, so code must not count on it.
inline constexpr CodeRow<TQvTipoImpressao> linhasTipoImpressao[] = {{tiSemGeracao, "0"}, {tiRetrato, "1"},
                                                                    {tiPaisagem, "2"},   {tiSimplificado, "3"},
                                                                    {tiNFCe, "4"},       {tiMsgEletronica, "5"}};

inline constexpr CodeTable<TQvTipoImpressao> tabTipoImpressao{"TQvTipoImpressao", linhasTipoImpressao};
static_assert(tabTipoImpressao.EhIndexada());

inline constexpr CodeRow<TQvProcessoEmissao> linhasProcessoEmissao[] = {{peAplicativoContribuinte, "0"},
                                                                        {peAvulsaFisco, "1"},
                                                                        {peAvulsaContribuinte, "2"},
                                                                        {peContribuinteAplicativoFisco, "3"}};

inline constexpr CodeTable<TQvProcessoEmissao> tabProcessoEmissao{"TQvProcessoEmissao", linhasProcessoEmissao};
static_assert(tabProcessoEmissao.EhIndexada());

inline constexpr CodeRow<TTipoNFe> linhasTipoNFe[] = {{tnEntrada, "0"}, {tnSaida, "1"}};

inline constexpr CodeTable<TTipoNFe> tabTipoNFe{"TTipoNFe", linhasTipoNFe};
static_assert(tabTipoNFe.EhIndexada());

// The order is not numeric: tieSim has ordinal 1 and code "1", but tieNao has ordinal 2 and code
// "0". Sorting the rows by code would break the match with the enumeration, and the check below
// would reject it.
inline constexpr CodeRow<TIndicadorEx> linhasIndicadorEx[] = {{tieNenhum, ""}, {tieSim, "1"}, {tieNao, "0"}};

inline constexpr CodeTable<TIndicadorEx> tabIndicadorEx{"TIndicadorEx", linhasIndicadorEx};
static_assert(tabIndicadorEx.EhIndexada());

// The first ten members have the digit equal to their ordinal, "0" to "9". oeVazio comes last,
// with ordinal 10, unlike csosnVazio and cstVazio, which come first. A zero-initialised
// TOrigemMercadoria is therefore oeNacional, a real origin, and not the blank member.
inline constexpr CodeRow<TOrigemMercadoria> linhasOrigemMercadoria[] = {
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"},
    {oeReservadoParaUsoFuturo, "9"},
    {oeVazio, ""}};

inline constexpr CodeTable<TOrigemMercadoria> tabOrigemMercadoria{"TOrigemMercadoria", linhasOrigemMercadoria};
static_assert(tabOrigemMercadoria.EhIndexada());

// The digits in a member's name are its code, but the ordinal is only its position: csosn201 has
// ordinal 4 and gives "201". The blank member is first, so a zero-initialised value is csosnVazio.
inline constexpr CodeRow<TCSOSNIcms> linhasCSOSNIcms[] = {
    {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
    {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};

inline constexpr CodeTable<TCSOSNIcms> tabCSOSNIcms{"TCSOSNIcms", linhasCSOSNIcms};
static_assert(tabCSOSNIcms.EhIndexada());

// The codes have gaps, so position and number part ways after the ninth row: pis09 has ordinal 8
// and "09", pis49 has ordinal 9 and "49", pis50 has ordinal 10 and "50". The leading zero is part
// of the code; an exact search for "1" does not find "01". There is no blank member, and a
// zero-initialised value is pis01.
inline constexpr CodeRow<TCSTPis> linhasCSTPis[] = {
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"},
    {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
    {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"},
    {pis64, "64"}, {pis65, "65"}, {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
    {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"}};

// The name given here is spelt "TCSTPIS", unlike the C++ type TCSTPis. A text search for the
// type's name has to allow for both spellings.
inline constexpr CodeTable<TCSTPis> tabCSTPis{"TCSTPIS", linhasCSTPis};
static_assert(tabCSTPis.EhIndexada());

// These are the same 33 codes in the same order as the PIS table, but for a separate type. The two
// lists do not depend on each other, so a code added to both taxes has to be entered in both
// tables and both enumerations.
inline constexpr CodeRow<TCSTCofins> linhasCSTCofins[] = {
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"},
    {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
    {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"},
    {cof64, "64"}, {cof65, "65"}, {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
    {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"}};

inline constexpr CodeTable<TCSTCofins> tabCSTCofins{"TCSTCofins", linhasCSTCofins};
static_assert(tabCSTCofins.EhIndexada());

// These members share the prefix ti with TQvTipoImpressao, whose tiRetrato also has the code "1".
// Only the type tells the two sets apart.
inline constexpr CodeRow<TtpIntegra> linhastpIntegra[] = {
    {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}};

inline constexpr CodeTable<TtpIntegra> tabtpIntegra{"TtpIntegra", linhastpIntegra};
static_assert(tabtpIntegra.EhIndexada());

// The codes jump from "2" to "9": inNaoContribuinte has ordinal 2 but is written "9". Adding one
// to the ordinal would work for the first two rows and give "3" for this one.
inline constexpr CodeRow<TindIEDest> linhasindIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};

inline constexpr CodeTable<TindIEDest> tabindIEDest{"TindIEDest", linhasindIEDest};
static_assert(tabindIEDest.EhIndexada());

// RTISSNenhum is the last member, with ordinal 6, yet its code is "0". The other six have codes
// one above their ordinals, so RTISSMEI, ordinal 4, gives "5". linhasRegTribISSQNLeg further down
// holds the same pairs in another order.
inline constexpr CodeRow<TRegTribISSQN> linhasRegTribISSQN[] = {{RTISSMicroempresaMunicipal, "1"},
                                                                {RTISSEstimativa, "2"},
                                                                {RTISSSociedadeProfissionais, "3"},
                                                                {RTISSCooperativa, "4"},
                                                                {RTISSMEI, "5"},
                                                                {RTISSMEEPP, "6"},
                                                                {RTISSNenhum, "0"}};

inline constexpr CodeTable<TRegTribISSQN> tabRegTribISSQN{"TRegTribISSQN", linhasRegTribISSQN};
static_assert(tabRegTribISSQN.EhIndexada());

// No is "2" here, whereas tieNao in TIndicadorEx is "0". The two yes/no types cannot stand in for
// each other, although both write yes as "1".
inline constexpr CodeRow<TindIncentivo> linhasindIncentivo[] = {{iiSim, "1"}, {iiNao, "2"}};

inline constexpr CodeTable<TindIncentivo> tabindIncentivo{"TindIncentivo", linhasindIncentivo};
static_assert(tabindIncentivo.EhIndexada());

// From tcgUniao on, the digit equals the ordinal, because the member for none takes ordinal 0.
// Moving that member would shift the others against their rows.
inline constexpr CodeRow<TtpEnteGov> linhastpEnteGov[] = {
    {tcgNenhum, ""}, {tcgUniao, "1"}, {tcgEstados, "2"}, {tcgDistritoFederal, "3"}, {tcgMunicipios, "4"}};

inline constexpr CodeTable<TtpEnteGov> tabtpEnteGov{"TtpEnteGov", linhastpEnteGov};
static_assert(tabtpEnteGov.EhIndexada());

inline constexpr CodeRow<TtpOperGov> linhastpOperGov[] = {
    {togNenhum, ""}, {togFornecimento, "1"}, {togRecebimentoPag, "2"}};

inline constexpr CodeTable<TtpOperGov> tabtpOperGov{"TtpOperGov", linhastpOperGov};
static_assert(tabtpOperGov.EhIndexada());

// These codes have three digits, which keeps cst000, cst010 and cst200 apart from the two-digit
// cst00, cst10 and cst20 of TCSTIcms. The numbers are sparse, so the ordinal says nothing about
// them: cst200 has ordinal 4, cst830 has ordinal 18.
inline constexpr CodeRow<TCSTIBSCBS> linhasCSTIBSCBS[] = {
    {cstNenhum, ""}, {cst000, "000"}, {cst010, "010"}, {cst011, "011"}, {cst200, "200"},
    {cst220, "220"}, {cst221, "221"}, {cst222, "222"}, {cst400, "400"}, {cst410, "410"},
    {cst510, "510"}, {cst515, "515"}, {cst550, "550"}, {cst620, "620"}, {cst800, "800"},
    {cst810, "810"}, {cst811, "811"}, {cst820, "820"}, {cst830, "830"}};

inline constexpr CodeTable<TCSTIBSCBS> tabCSTIBSCBS{"TCSTIBSCBS", linhasCSTIBSCBS};
static_assert(tabCSTIBSCBS.EhIndexada());

// The ordinal equals the number in the code for cp01 to cp13, but the text keeps two digits: cp07
// has ordinal 7 and gives "07". Printing the ordinal as a plain number would lose the zero.
inline constexpr CodeRow<TcCredPres> linhascCredPres[] = {
    {cpNenhum, ""}, {cp01, "01"}, {cp02, "02"}, {cp03, "03"}, {cp04, "04"}, {cp05, "05"}, {cp06, "06"},
    {cp07, "07"},   {cp08, "08"}, {cp09, "09"}, {cp10, "10"}, {cp11, "11"}, {cp12, "12"}, {cp13, "13"}};

inline constexpr CodeTable<TcCredPres> tabcCredPres{"TcCredPres", linhascCredPres};
static_assert(tabcCredPres.EhIndexada());

// Refusal comes first, so a zero-initialised TIndAceitacao means iaNaoAceite, written "0".
inline constexpr CodeRow<TIndAceitacao> linhasIndAceitacao[] = {{iaNaoAceite, "0"}, {iaAceite, "1"}};

inline constexpr CodeTable<TIndAceitacao> tabIndAceitacao{"TIndAceitacao", linhasIndAceitacao};
static_assert(tabIndAceitacao.EhIndexada());

// Codes are one above the ordinals: snAutorizado, ordinal 0, is "1" and snCancelado, ordinal 2, is
// "3". The routines in DFeConversao.cpp do not use this table.
inline constexpr CodeRow<TSituacaoDFe> linhasSituacaoDFe[] = {
    {snAutorizado, "1"}, {snDenegado, "2"}, {snCancelado, "3"}, {snEncerrado, "4"}};

inline constexpr CodeTable<TSituacaoDFe> tabSituacaoDFe{"TSituacaoDFe", linhasSituacaoDFe};
static_assert(tabSituacaoDFe.EhIndexada());

// Two-digit codes, one above the ordinal: mdFerroviario has ordinal 3 and code "04". An exact
// search needs the zero, so "4" finds nothing.
inline constexpr CodeRow<TModal> linhasModal[] = {{mdRodoviario, "01"},  {mdAereo, "02"},      {mdAquaviario, "03"},
                                                  {mdFerroviario, "04"}, {mdDutoviario, "05"}, {mdMultimodal, "06"}};

inline constexpr CodeTable<TModal> tabModal{"TModal", linhasModal};
static_assert(tabModal.EhIndexada());

// Codes are not unique here. Seven of them occur twice: 110112, 110115, 110116, 110117, 240140,
// 240150 and 240170. Writing is not affected, since it goes by ordinal: teEncerramento and
// teCancSubst both give "110112". A first-match search for that code stops at teEncerramento and
// cannot reach teCancSubst, so the number alone does not settle the event. The rows follow the
// enumeration and not the numbers; sorting them would fail the check below.
inline constexpr CodeRow<TQvTipoEvento> linhasTipoEvento[] = {{teNaoMapeado, "-99999"},
                                                              {teCCe, "110110"},
                                                              {teCancelamento, "110111"},
                                                              {teManifDestConfirmacao, "210200"},
                                                              {teManifDestCiencia, "210210"},
                                                              {teManifDestDesconhecimento, "210220"},
                                                              {teManifDestOperNaoRealizada, "210240"},
                                                              {teEncerramento, "110112"},
                                                              {teEPEC, "110113"},
                                                              {teInclusaoCondutor, "110114"},
                                                              {teMultiModal, "110160"},
                                                              {teRegistroPassagem, "310620"},
                                                              {teRegistroPassagemBRId, "510620"},
                                                              {teEPECNFe, "110140"},
                                                              {teRegistroCTe, "610600"},
                                                              {teRegistroPassagemNFeCancelado, "610501"},
                                                              {teRegistroPassagemNFeRFID, "610550"},
                                                              {teCTeCancelado, "610601"},
                                                              {teMDFeCancelado, "610611"},
                                                              {teVistoriaSuframa, "990900"},
                                                              {tePedProrrog1, "111500"},
                                                              {tePedProrrog2, "111501"},
                                                              {teCanPedProrrog1, "111502"},
                                                              {teCanPedProrrog2, "111503"},
                                                              {teEventoFiscoPP1, "411500"},
                                                              {teEventoFiscoPP2, "411501"},
                                                              {teEventoFiscoCPP1, "411502"},
                                                              {teEventoFiscoCPP2, "411503"},
                                                              {teRegistroPassagemNFe, "610500"},
                                                              {teConfInternalizacao, "990910"},
                                                              {teCTeAutorizado, "000000"},
                                                              {teMDFeAutorizado, "610610"},
                                                              {tePrestDesacordo, "610110"},
                                                              {teGTV, "110170"},
                                                              {teMDFeAutorizado2, "310610"},
                                                              {teNaoEmbarque, "110115"},
                                                              {teMDFeCancelado2, "310611"},
                                                              {teMDFeAutorizadoComCTe, "610614"},
                                                              {teRegPasNfeProMDFe, "610510"},
                                                              {teRegPasNfeProMDFeCte, "610514"},
                                                              {teRegPasAutMDFeComCte, "610554"},
                                                              {teCancelamentoMDFeAutComCTe, "610615"},
                                                              {teAverbacaoExportacao, "790700"},
                                                              {teAutCteComplementar, "240130"},
                                                              {teCancCteComplementar, "240131"},
                                                              {teCTeSubstituicao, "240140"},
                                                              {teCTeAnulacao, "240150"},
                                                              {teLiberacaoEPEC, "240160"},
                                                              {teLiberacaoPrazoCanc, "240170"},
                                                              {teAutorizadoRedespacho, "440130"},
                                                              {teautorizadoRedespIntermed, "440140"},
                                                              {teAutorizadoSubcontratacao, "440150"},
                                                              {teautorizadoServMultimodal, "440160"},
                                                              {teCancSubst, "110112"},
                                                              {teAlteracaoPoltrona, "110116"},
                                                              {teComprEntrega, "110180"},
                                                              {teCancComprEntrega, "110181"},
                                                              {teInclusaoDFe, "110115"},
                                                              {teAutorizadoSubstituicao, "240140"},
                                                              {teAutorizadoAjuste, "240150"},
                                                              {teLiberacaoPrazoCancelado, "240170"},
                                                              {tePagamentoOperacao, "110116"},
                                                              {teExcessoBagagem, "110117"},
                                                              {teEncerramentoFisco, "310112"},
                                                              {teComprEntregaNFe, "110130"},
                                                              {teCancComprEntregaNFe, "110131"},
                                                              {teAtorInteressadoNFe, "110150"},
                                                              {teComprEntregaCTe, "610130"},
                                                              {teCancComprEntregaCTe, "610131"},
                                                              {teConfirmaServMDFe, "110117"},
                                                              {teAlteracaoPagtoServMDFe, "110118"},
                                                              {teCancPrestDesacordo, "610111"},
                                                              {teInsucessoEntregaCTe, "110190"},
                                                              {teCancInsucessoEntregaCTe, "110191"},
                                                              {teInsucessoEntregaNFe, "110192"},
                                                              {teCancInsucessoEntregaNFe, "110193"},
                                                              {teConcFinanceira, "110750"},
                                                              {teCancConcFinanceira, "110751"},
                                                              {teRegistroPassagemMDFe, "510630"},
                                                              {teCancGenerico, "110001"},
                                                              {tePagIntegLibCredPresAdq, "112110"},
                                                              {teImporALCZFM, "112120"},
                                                              {tePerecPerdaRouboFurtoTranspContratFornec, "112130"},
                                                              {teFornecNaoRealizPagAntec, "112140"},
                                                              {teSolicApropCredPres, "211110"},
                                                              {teDestItemConsPessoal, "211120"},
                                                              {tePerecPerdaRouboFurtoTranspContratAqu, "211124"},
                                                              {teAceiteDebitoApuracaoNotaCredito, "211128"},
                                                              {teImobilizacaoItem, "211130"},
                                                              {teSolicApropCredCombustivel, "211140"},
                                                              {teSolicApropCredBensServicos, "211150"},
                                                              {teManifPedTransfCredIBSSucessao, "212110"},
                                                              {teManifPedTransfCredCBSSucessao, "212120"},
                                                              {teAtualizacaoDataPrevisaoEntrega, "112150"}};

// The wrapper keeps the rows in the order given, which decides the winner among the repeated
// codes: for "110116" teAlteracaoPoltrona stands before tePagamentoOperacao. Changing the order of
// the enumeration and the rows together would pass the check and still change that winner.
inline constexpr CodeTable<TQvTipoEvento> tabTipoEvento{"TQvTipoEvento", linhasTipoEvento};
static_assert(tabTipoEvento.EhIndexada());

// TCSTIcms: the code written for a member and the code read back as it.
inline constexpr CodeRow<TCSTIcms> linhasCSTIcmsEscrito[] = {
    {cstVazio, ""},    {cst00, "00"},    {cst10, "10"},    {cst20, "20"},          {cst30, "30"},     {cst40, "40"},
    {cst41, "41"},     {cst45, "45"},    {cst50, "50"},    {cst51, "51"},          {cst60, "60"},     {cst70, "70"},
    {cst80, "80"},     {cst81, "81"},    {cst90, "90"},    {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}, {cstPart10, "10"},
    {cstPart90, "90"}, {cstRep41, "41"}, {cstRep60, "60"}, {cst02, "02"},          {cst15, "15"},     {cst53, "53"},
    {cst61, "61"},     {cst01, "01"},    {cst12, "12"},    {cst13, "13"},          {cst14, "14"},     {cst21, "21"},
    {cst72, "72"},     {cst73, "73"},    {cst74, "74"}};

// The codes in this list are unique, so a search can reach each member. Those that share a written
// code get a mark of their own: "10" is cst10 and "10part" is cstPart10, "90" is cst90, "91" is
// cstICMSOutraUF and "90part" is cstPart90. Reading and writing are therefore not inverse: "91"
// reads as cstICMSOutraUF, which is written "90", and "90" reads back as cst90.
inline constexpr CodeRow<TCSTIcms> linhasCSTIcmsLido[] = {
    {cstVazio, ""},         {cst00, "00"},     {cst10, "10"},         {cst20, "20"},         {cst30, "30"},
    {cst40, "40"},          {cst41, "41"},     {cst45, "45"},         {cst50, "50"},         {cst51, "51"},
    {cst60, "60"},          {cst70, "70"},     {cst80, "80"},         {cst81, "81"},         {cst90, "90"},
    {cstICMSOutraUF, "91"}, {cstICMSSN, "SN"}, {cstPart10, "10part"}, {cstPart90, "90part"}, {cstRep41, "41rep"},
    {cstRep60, "60rep"},    {cst02, "02"},     {cst15, "15"},         {cst53, "53"},         {cst61, "61"},
    {cst01, "01"},          {cst12, "12"},     {cst13, "13"},         {cst14, "14"},         {cst21, "21"},
    {cst72, "72"},          {cst73, "73"},     {cst74, "74"}};

// Meant for going from member to code. A first-match search in it for "41" would stop at cst41 and
// never give cstRep41, which is why reading has its own table.
inline constexpr CodeTable<TCSTIcms> tabCSTIcmsEscrito{"TCSTIcms", linhasCSTIcmsEscrito};
static_assert(tabCSTIcmsEscrito.EhIndexada());
// Both tables carry the name "TCSTIcms", because they describe one type. Only the variable's name
// shows the direction, so take care which one a new routine uses.
inline constexpr CodeTable<TCSTIcms> tabCSTIcmsLido{"TCSTIcms", linhasCSTIcmsLido};
// Both lists are checked against the same enumeration. A new TCSTIcms member needs a row in both,
// at the same position, or one of the two checks stops the build.
static_assert(tabCSTIcmsLido.EhIndexada());

// The old case-insensitive lookups: TRegTribISSQN lists its "0" row first
// (so an unlisted code falls back to RTISSNenhum) and TCSTIcms knows the
// members up to cst61 only.
inline constexpr CodeRow<TRegTribISSQN> linhasRegTribISSQNLeg[] = {
    {RTISSNenhum, "0"},      {RTISSMicroempresaMunicipal, "1"},
    {RTISSEstimativa, "2"},  {RTISSSociedadeProfissionais, "3"},
    {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"}};
// Turns the last member of the old range into a row count. cst61 has ordinal 24, so the count is
// 25 and covers rows 0 to 24; without the + 1, cst61 itself would drop out. It relies on row
// position equalling ordinal, which the checks on both full lists establish. A member inserted
// before cst61 would enlarge the old range as well.
inline constexpr std::size_t qtdCSTIcmsLeg = std::size_t(cst61) + 1;
// Takes the first 25 of the 33 rows, so the list is not kept twice. cst01, cst12, cst13, cst14,
// cst21, cst72, cst73 and cst74 lie beyond the cut. An ordinal above that of cst61 has no row
// here, so this table is not a replacement for the full one.
inline constexpr CodeTable<TCSTIcms> tabCSTIcmsEscritoLeg{"TCSTIcms",
                                                          std::span(linhasCSTIcmsEscrito).first(qtdCSTIcmsLeg)};
// The same cut on the read codes. "61" is the last code present, while "01", "12" and "74" are not
// found here although tabCSTIcmsLido has them. New members belong after cst61 if the old lookups
// are to stay as they are.
inline constexpr CodeTable<TCSTIcms> tabCSTIcmsLidoLeg{"TCSTIcms", std::span(linhasCSTIcmsLido).first(qtdCSTIcmsLeg)};

// IBGE codes of the states, in the order the lookups search them.
struct UFCodigo {
    // Two capital letters. The view points at a string literal, which lives as long as the
    // program, so it may be kept without a copy.
    std::string_view uf;
    // A number, not text, unlike the codes in the tables above; a caller that needs the two digits
    // in a string has to format it.
    int codigo;
};
// Holds 27 rows, the 26 states and the Federal District. Abbreviations and codes are both unique,
// so a search works in either direction: "SP" gives 35 and 35 gives "SP". The order is neither
// strictly alphabetical (PA, PB, PR, PE) nor numeric, so a binary search would miss rows; scan it
// from start to end. The array has no check like the ones above, and an abbreviation such as "EX"
// has no row.
inline constexpr UFCodigo linhasUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

} // namespace qvfiscal::codigos
