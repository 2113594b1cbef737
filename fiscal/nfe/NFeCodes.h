/*
 * Maps the NF-e enums to the text codes used for them, in both directions, entirely with
 * compile-time data. Each enum has an array of member and code pairs, and a CodeTable built on
 * that array together with the enum's name as text. The order of the rows is part of the
 * behaviour: it decides the fallback, which of two equal codes is found first and, for tables
 * asserted with EhIndexada, the row that belongs to a member. A last array takes a service layout
 * straight to its schema and has no text codes. All of it is inline constexpr, so every source
 * file that includes the header shares one definition.
 */
#pragma once
// The constant code tables behind ConversaoNFe. Generic tables list their
// rows in lookup order (the first row is the fallback of an unlisted code);
// direct-index tables are checked at compile time to have one row per member.
#include "fiscal/nfe/ConversaoNFe.h"

namespace qvfiscal::codigos {

// Rows follow the order of the enum members, because the table built on them is used by direct
// index. A new member needs its row at the same position, not simply at the end.
inline constexpr CodeRow<TIndicadorPagamento> linhasIndicadorPagamento[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}};

// The rows must be declared above the table: a constexpr table is initialised during compilation
// and can only refer to an array that is already defined.
inline constexpr CodeTable<TIndicadorPagamento> tabIndicadorPagamento{"TIndicadorPagamento", linhasIndicadorPagamento};
// Evaluated by the compiler, so a row lost or a member added without its row stops the build
// instead of giving wrong codes at run time.
static_assert(tabIndicadorPagamento.EhIndexada());

// These codes are not interchangeable with the ST ones in the next array, although the member
// names look alike: pauta is "1" here and "5" there, and margem de valor agregado is "0" here and
// "4" there.
inline constexpr CodeRow<TDeterminacaoBaseIcms> linhasDeterminacaoBaseIcms[] = {
    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"}, {dbiValorOperacao, "3"}, {dbiNenhum, ""}};

inline constexpr CodeTable<TDeterminacaoBaseIcms> tabDeterminacaoBaseIcms{"TDeterminacaoBaseIcms",
                                                                          linhasDeterminacaoBaseIcms};

// The first row makes dbisPrecoTabelado the result for a code that is not listed, such as "7". The
// non-ST array above starts with the margin member instead, so the two enums answer differently to
// the same unknown code.
inline constexpr CodeRow<TDeterminacaoBaseIcmsST> linhasDeterminacaoBaseIcmsST[] = {
    {dbisPrecoTabelado, "0"},       {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"},   {dbisListaNeutra, "3"},
    {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},         {dbisValordaOperacao, "6"}, {dbisNaoInformado, ""}};

inline constexpr CodeTable<TDeterminacaoBaseIcmsST> tabDeterminacaoBaseIcmsST{"TDeterminacaoBaseIcmsST",
                                                                              linhasDeterminacaoBaseIcmsST};

// The numbering has gaps, so a code is not a row position: "12" sits in row 11 counting from zero,
// "16" in row 12 and "90" in row 13. Codes 1 to 9 carry no leading zero, unlike the two-digit
// payment codes further down.
inline constexpr CodeRow<TMotivoDesoneracaoICMS> linhasMotivoDesoneracaoICMS[] = {{mdiTaxi, "1"},
                                                                                  {mdiDeficienteFisico, "2"},
                                                                                  {mdiProdutorAgropecuario, "3"},
                                                                                  {mdiFrotistaLocadora, "4"},
                                                                                  {mdiDiplomaticoConsular, "5"},
                                                                                  {mdiAmazoniaLivreComercio, "6"},
                                                                                  {mdiSuframa, "7"},
                                                                                  {mdiVendaOrgaosPublicos, "8"},
                                                                                  {mdiOutros, "9"},
                                                                                  {mdiDeficienteCondutor, "10"},
                                                                                  {mdiDeficienteNaoCondutor, "11"},
                                                                                  {mdiOrgaoFomento, "12"},
                                                                                  {mdiOlimpiadaRio2016, "16"},
                                                                                  {mdiSolicitadoFisco, "90"},
                                                                                  {mdiNaoInformado, ""}};

inline constexpr CodeTable<TMotivoDesoneracaoICMS> tabMotivoDesoneracaoICMS{"TMotivoDesoneracaoICMS",
                                                                            linhasMotivoDesoneracaoICMS};

// Not in numeric order: "00", "49", "50" and "99", which the NF-e layout carries in its taxed IPI
// group, come before the others. Row 3 therefore holds "99" and row 4 holds "01". Whatever else
// moves, "00" has to stay first to remain the fallback.
inline constexpr CodeRow<TCstIpi> linhasCstIpi[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"}, {ipi03, "03"},
    {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}};

inline constexpr CodeTable<TCstIpi> tabCstIpi{"TCstIpi", linhasCstIpi};

// The code equals the row position only up to "4"; ipOutros is in row 5 but is written "9". It is
// also a different member from ipOutras of TIndicadorPagamento, whose code is "2", and the shared
// prefix makes the two easy to confuse.
inline constexpr CodeRow<TIndicadorProcesso> linhasIndicadorProcesso[] = {
    {ipSEFAZ, "0"},    {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"},
    {ipSecexRFB, "3"}, {ipCONFAZ, "4"},         {ipOutros, "9"}};

inline constexpr CodeTable<TIndicadorProcesso> tabIndicadorProcesso{"TIndicadorProcesso", linhasIndicadorProcesso};

// The empty code is listed first (the fallback, read as crtRegimeNormal) and
// "3" later, so crtRegimeNormal is written as "3".
inline constexpr CodeRow<TCRT> linhasCRT[] = {{crtRegimeNormal, ""},
                                              {crtSimplesNacional, "1"},
                                              {crtSimplesExcessoReceita, "2"},
                                              {crtRegimeNormal, "3"},
                                              {crtMEI, "4"}};

// Five rows describe four members, since crtRegimeNormal fills rows 0 and 3. A row number
// therefore cannot stand for a member here: crtMEI is the fourth member listed but sits in row 4,
// counting from zero. Exchanging the two crtRegimeNormal rows would leave reading as it is but
// change the code that gets written.
inline constexpr CodeTable<TCRT> tabCRT{"TCRT", linhasCRT};

// Listed "0" first: an unlisted code falls back to itNaoSomaTotalNFe.
inline constexpr CodeRow<TIndicadorTotal> linhasIndicadorTotal[] = {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}};

inline constexpr CodeTable<TIndicadorTotal> tabIndicadorTotal{"TIndicadorTotal", linhasIndicadorTotal};

// The codes mix a digit and a letter, so they cannot be handled as numbers. A code such as "2E"
// has no row and reads as ECFModRefVazio, which means the result does not tell an unknown model
// from one that was left out.
inline constexpr CodeRow<TECFModRef> linhasECFModRef[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};

inline constexpr CodeTable<TECFModRef> tabECFModRef{"TECFModRef", linhasECFModRef};

// The codes are letters, not positions. An unlisted letter such as "X" gives ISSQNcSitTribVazio,
// so no tax situation is assumed for it.
inline constexpr CodeRow<TISSQNcSitTrib> linhasISSQNcSitTrib[] = {{ISSQNcSitTribVazio, ""},
                                                                  {ISSQNcSitTribNORMAL, "N"},
                                                                  {ISSQNcSitTribRETIDA, "R"},
                                                                  {ISSQNcSitTribSUBSTITUTA, "S"},
                                                                  {ISSQNcSitTribISENTA, "I"}};

inline constexpr CodeTable<TISSQNcSitTrib> tabISSQNcSitTrib{"TISSQNcSitTrib", linhasISSQNcSitTrib};

// Codes start at "1" while rows start at zero, so doExterior, code "3", is in row 2. "0" is not a
// code here and resolves to the first row, doInterna.
inline constexpr CodeRow<TDestinoOperacao> linhasDestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};

inline constexpr CodeTable<TDestinoOperacao> tabDestinoOperacao{"TDestinoOperacao", linhasDestinoOperacao};

// With cfNao first, only "1" is read as cfConsumidorFinal; "0" and unlisted codes both give cfNao.
inline constexpr CodeRow<TConsumidorFinal> linhasConsumidorFinal[] = {{cfNao, "0"}, {cfConsumidorFinal, "1"}};

inline constexpr CodeTable<TConsumidorFinal> tabConsumidorFinal{"TConsumidorFinal", linhasConsumidorFinal};

// Numbers run without a gap up to "5" and then jump to "9", which puts pcOutros in row 6. An
// unlisted "7" reads as pcNao from the first row and not as pcOutros.
inline constexpr CodeRow<TPresencaComprador> linhasPresencaComprador[] = {{pcNao, "0"},
                                                                          {pcPresencial, "1"},
                                                                          {pcInternet, "2"},
                                                                          {pcTeleatendimento, "3"},
                                                                          {pcEntregaDomicilio, "4"},
                                                                          {pcPresencialForaEstabelecimento, "5"},
                                                                          {pcOutros, "9"}};

inline constexpr CodeTable<TPresencaComprador> tabPresencaComprador{"TPresencaComprador", linhasPresencaComprador};

// Codes are two-character text, so "3" is not "03": a caller that drops the zero asks for a code
// with no row and gets the first one, fpDinheiro, instead of fpCartaoCredito. The rows are not
// sorted either: "20", "21", "22" and "91" come after "99", so "20" is in row 18 counting from
// zero.
inline constexpr CodeRow<TFormaPagamento> linhasFormaPagamento[] = {{fpDinheiro, "01"},
                                                                    {fpCheque, "02"},
                                                                    {fpCartaoCredito, "03"},
                                                                    {fpCartaoDebito, "04"},
                                                                    {fpCreditoLoja, "05"},
                                                                    {fpValeAlimentacao, "10"},
                                                                    {fpValeRefeicao, "11"},
                                                                    {fpValePresente, "12"},
                                                                    {fpValeCombustivel, "13"},
                                                                    {fpDuplicataMercantil, "14"},
                                                                    {fpBoletoBancario, "15"},
                                                                    {fpDepositoBancario, "16"},
                                                                    {fpPagamentoInstantaneo, "17"},
                                                                    {fpTransfBancario, "18"},
                                                                    {fpProgramaFidelidade, "19"},
                                                                    {fpSemPagamento, "90"},
                                                                    {fpRegimeEspecial, "98"},
                                                                    {fpOutro, "99"},
                                                                    {fpPagamentoInstantaneoEstatico, "20"},
                                                                    {fpCreditoEmLojaPorDevolucao, "21"},
                                                                    {fpFalhaHardware, "22"},
                                                                    {fpPagamentoPosterior, "91"}};

inline constexpr CodeTable<TFormaPagamento> tabFormaPagamento{"TFormaPagamento", linhasFormaPagamento};

// Codes "01" to "27" are consecutive, which puts code n in row n - 1, for instance "06" in row 5.
// That stops at "99", which is in row 27. A code not yet listed, such as "28", resolves to the
// first row, bcVisa, and not to bcOutros, so a new card brand needs a row of its own before it can
// be recognised.
inline constexpr CodeRow<TBandeiraCartao> linhasBandeiraCartao[] = {
    {bcVisa, "01"},        {bcMasterCard, "02"}, {bcAmericanExpress, "03"},
    {bcSorocred, "04"},    {bcDinersClub, "05"}, {bcElo, "06"},
    {bcHipercard, "07"},   {bcAura, "08"},       {bcCabal, "09"},
    {bcAlelo, "10"},       {bcBanesCard, "11"},  {bcCalCard, "12"},
    {bcCredz, "13"},       {bcDiscover, "14"},   {bcGoodCard, "15"},
    {bcGreenCard, "16"},   {bcHiper, "17"},      {bcJcB, "18"},
    {bcMais, "19"},        {bcMaxVan, "20"},     {bcPolicard, "21"},
    {bcRedeCompras, "22"}, {bcSodexo, "23"},     {bcValeCard, "24"},
    {bcVerocheque, "25"},  {bcVR, "26"},         {bcTicket, "27"},
    {bcOutros, "99"},      {bcNaoInformado, ""}};

inline constexpr CodeTable<TBandeiraCartao> tabBandeiraCartao{"TBandeiraCartao", linhasBandeiraCartao};

// Codes "1" to "13" have no gap and no leading zero, so "04" is not the code of tvAerea here,
// while in the payment and card tables the two-digit form is the right one.
inline constexpr CodeRow<TTipoViaTransp> linhasTipoViaTransp[] = {
    {tvMaritima, "1"},    {tvFluvial, "2"},    {tvLacustre, "3"},   {tvAerea, "4"},         {tvPostal, "5"},
    {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"},    {tvMeiosProprios, "9"}, {tvEntradaSaidaFicta, "10"},
    {tvCourier, "11"},    {tvEmMaos, "12"},    {tvPorReboque, "13"}};

inline constexpr CodeTable<TTipoViaTransp> tabTipoViaTransp{"TTipoViaTransp", linhasTipoViaTransp};

// An unlisted code resolves to tiContaPropria, the first row; putting another row on top would
// change that answer without any compile error, as this table has no assertion.
inline constexpr CodeRow<TTipoIntermedio> linhasTipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};

inline constexpr CodeTable<TTipoIntermedio> tabTipoIntermedio{"TTipoIntermedio", linhasTipoIntermedio};

// The prefix ii is shared by three enums in this header: TindISS here, TindIntermed and TindImport
// further down. Check the enum in the row type before copying a row, because the same digit means
// something else in each: "1" is iiExigivel here and iiImportado in TindImport.
inline constexpr CodeRow<TindISS> linhasindISS[] = {
    {iiExigivel, "1"},           {iiNaoIncidencia, "2"}, {iiIsencao, "3"},
    {iiExportacao, "4"},         {iiImunidade, "5"},     {iiExigSuspDecisaoJudicial, "6"},
    {iiExigSuspProcessoAdm, "7"}};

inline constexpr CodeTable<TindISS> tabindISS{"TindISS", linhasindISS};

// ispNenhum comes first so that an unknown code is not taken for ispPISSTNaoCompoe, which is an
// explicit "0". As a result each digit is one less than its row: "1" is in row 2.
inline constexpr CodeRow<TIndSomaPISST> linhasIndSomaPISST[] = {
    {ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"}};

inline constexpr CodeTable<TIndSomaPISST> tabIndSomaPISST{"TIndSomaPISST", linhasIndSomaPISST};

// Same codes and order as the PISST rows above, but a separate enum: the two answers are read and
// written independently, and a change to one array does not reach the other.
inline constexpr CodeRow<TIndSomaCOFINSST> linhasIndSomaCOFINSST[] = {
    {iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"}, {iscCOFINSSTCompoe, "1"}};

inline constexpr CodeTable<TIndSomaCOFINSST> tabIndSomaCOFINSST{"TIndSomaCOFINSST", linhasIndSomaCOFINSST};

// Code n is in row n - 1, from fnNormal, "1", to fnDebito, "6". An unlisted "7" is read as
// fnNormal, the first row.
inline constexpr CodeRow<TFinalidadeNFe> linhasFinalidadeNFe[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}, {fnCredito, "5"}, {fnDebito, "6"}};

inline constexpr CodeTable<TFinalidadeNFe> tabFinalidadeNFe{"TFinalidadeNFe", linhasFinalidadeNFe};

// toOutros has the lowest code, "0", but is listed last. Sorting the rows by code would make it
// the fallback, while an unlisted code such as "4" now gives toVendaConcessionaria.
inline constexpr CodeRow<TTipoOperacao> linhasTipoOperacao[] = {
    {toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"}, {toOutros, "0"}};

inline constexpr CodeTable<TTipoOperacao> tabTipoOperacao{"TTipoOperacao", linhasTipoOperacao};

// There is no neutral member in these rows: an unlisted code becomes cvAcabado, so the result
// alone does not prove that the input held "1".
inline constexpr CodeRow<TCondicaoVeiculo> linhasCondicaoVeiculo[] = {
    {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};

inline constexpr CodeTable<TCondicaoVeiculo> tabCondicaoVeiculo{"TCondicaoVeiculo", linhasCondicaoVeiculo};

inline constexpr CodeRow<TTipoArma> linhasTipoArma[] = {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}};

inline constexpr CodeTable<TTipoArma> tabTipoArma{"TTipoArma", linhasTipoArma};

// Codes are the letters "S" and "N", not digits. An unlisted code, "1" for example, reads as
// ieRelevante because that row is first, and not as ieNenhum, which is last.
inline constexpr CodeRow<TIndEscala> linhasIndEscala[] = {{ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};

inline constexpr CodeTable<TIndEscala> tabIndEscala{"TIndEscala", linhasIndEscala};

// The codes jump from "4" to "9", so mfSemFrete is in row 5. It is not the fallback: an unlisted
// "5" gives mfContaEmitente, the first row.
inline constexpr CodeRow<TModalidadeFrete> linhasModalidadeFrete[] = {
    {mfContaEmitente, "0"},    {mfContaDestinatario, "1"},   {mfContaTerceiros, "2"},
    {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}};

inline constexpr CodeTable<TModalidadeFrete> tabModalidadeFrete{"TModalidadeFrete", linhasModalidadeFrete};

// iiSemOperacao is first, so an unknown code is kept apart from the explicit "0" of
// iiOperacaoSemIntermediador.
inline constexpr CodeRow<TindIntermed> linhasindIntermed[] = {
    {iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}};

inline constexpr CodeTable<TindIntermed> tabindIntermed{"TindIntermed", linhasindIntermed};

// Two-digit text with gaps: after "08" come "10", "12", "14" and "15". "8" and "11" have no row,
// so both are read as taNenhum.
inline constexpr CodeRow<TtpAto> linhastpAto[] = {{taNenhum, ""},           {taTermoAcordo, "08"},
                                                  {taRegimeEspecial, "10"}, {taAutorizacaoEspecifica, "12"},
                                                  {taAjusteSNIEF, "14"},    {taConvenioICMS, "15"}};

inline constexpr CodeTable<TtpAto> tabtpAto{"TtpAto", linhastpAto};

// Only "1" is read as iiImportado; "0" and unlisted codes give iiNacional.
inline constexpr CodeRow<TindImport> linhasindImport[] = {{iiNacional, "0"}, {iiImportado, "1"}};

inline constexpr CodeTable<TindImport> tabindImport{"TindImport", linhasindImport};

// The two codes are not adjacent. Codes between them, such as "5", have no row and resolve to
// motTranspColetivo, so motOutros is reached only through "9".
inline constexpr CodeRow<TmotRedAdRem> linhasmotRedAdRem[] = {{motTranspColetivo, "1"}, {motOutros, "9"}};

inline constexpr CodeTable<TmotRedAdRem> tabmotRedAdRem{"TmotRedAdRem", linhasmotRedAdRem};

// After tpgNenhum in row 0, code n is in row n: tpgPTV is "5" and in row 5. Keep this order when
// adding a guide type, since the table is used by direct index.
inline constexpr CodeRow<TtpGuia> linhastpGuia[] = {{tpgNenhum, ""}, {tpgGTA, "1"},          {tpgTTA, "2"},
                                                    {tpgDTA, "3"},   {tpgATV, "4"},          {tpgPTV, "5"},
                                                    {tpgGTV, "6"},   {tpgGuiaFlorestal, "7"}};

inline constexpr CodeTable<TtpGuia> tabtpGuia{"TtpGuia", linhastpGuia};
// The assertion guards the number of rows that the direct index depends on. Two codes swapped
// between rows would still compile, so check the pairs by hand when editing them.
static_assert(tabtpGuia.EhIndexada());

// The row position and the number in the code agree, with tdPagamentoAntecipado in row 6 as "06",
// but the code keeps its leading zero. Build it from the row text and not by printing the
// position, which would give "6".
inline constexpr CodeRow<TtpNFDebito> linhastpNFDebito[] = {{tdNenhum, ""},
                                                            {tdTransferenciaCreditoCooperativa, "01"},
                                                            {tdAnulacao, "02"},
                                                            {tdDebitosNaoProcessadas, "03"},
                                                            {tdMultaJuros, "04"},
                                                            {tdTransferenciaCreditoSucessao, "05"},
                                                            {tdPagamentoAntecipado, "06"},
                                                            {tdPerdaEmEstoque, "07"},
                                                            {tdDesenquadramentodoSN, "08"}};

inline constexpr CodeTable<TtpNFDebito> tabtpNFDebito{"TtpNFDebito", linhastpNFDebito};
static_assert(tabtpNFDebito.EhIndexada());

// Credit notes have their own numbering, apart from the debit notes above: multa e juros is "01"
// here and "04" there, and the transfer on succession is "05" in both. The prefixes tc and td are
// what tells the two enums apart.
inline constexpr CodeRow<TtpNFCredito> linhastpNFCredito[] = {
    {tcNenhum, ""},    {tcMultaJuros, "01"},     {tcApropriacaoCreditoPresumido, "02"},
    {tcRetorno, "03"}, {tcReducaoValores, "04"}, {tcTransferenciaCreditoSucessao, "05"}};

inline constexpr CodeTable<TtpNFCredito> tabtpNFCredito{"TtpNFCredito", linhastpNFCredito};
static_assert(tabtpNFCredito.EhIndexada());

// The code is three characters of text: "000" is a real classification in row 1, not a missing
// value. A conversion to a number would lose the zeros and the match with them.
inline constexpr CodeRow<TCSTIS> linhasCSTIS[] = {{cstisNenhum, ""}, {cstis000, "000"}};

inline constexpr CodeTable<TCSTIS> tabCSTIS{"TCSTIS", linhasCSTIS};
static_assert(tabCSTIS.EhIndexada());

// tcpNenhum in row 0 and tcpSemCredito, the explicit "0" in row 1, are separate answers. This puts
// each digit one row later than its value: tcpBensCapital is "2" and in row 3.
inline constexpr CodeRow<TTpCredPresIBSZFM> linhasTpCredPresIBSZFM[] = {
    {tcpNenhum, ""},       {tcpSemCredito, "0"},         {tcpBensConsumoFinal, "1"},
    {tcpBensCapital, "2"}, {tcpBensIntermediarios, "3"}, {tcpBensInformaticaOutros, "4"}};

inline constexpr CodeTable<TTpCredPresIBSZFM> tabTpCredPresIBSZFM{"TTpCredPresIBSZFM", linhasTpCredPresIBSZFM};
static_assert(tabTpCredPresIBSZFM.EhIndexada());

// Only the two document models are listed, so another model number, such as "57", resolves to
// moNFe. Code that handles documents of other models has to test the number before it converts.
inline constexpr CodeRow<TModeloDF> linhasModeloDF[] = {{moNFe, "55"}, {moNFCe, "65"}};

inline constexpr CodeTable<TModeloDF> tabModeloDF{"TModeloDF", linhasModeloDF};

// Versions are compared as text, not as numbers: "3.10" keeps its final zero, and a number
// formatted as "3.1" has no row. An unlisted version resolves to ve200, the oldest one here,
// because it is first.
inline constexpr CodeRow<TVersaoDF> linhasVersaoDF[] = {
    {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}};

inline constexpr CodeTable<TVersaoDF> tabVersaoDF{"TVersaoDF", linhasVersaoDF};

// The codes are a single digit although the member names end in three: veqr200 is written "2", not
// "200" or "2.00". Code n is in row n, and an unlisted one gives veqr000.
inline constexpr CodeRow<TVersaoQrCode> linhasVersaoQrCode[] = {
    {veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}, {veqr300, "3"}};

inline constexpr CodeTable<TVersaoQrCode> tabVersaoQrCode{"TVersaoQrCode", linhasVersaoQrCode};

// Codes "4" and "7" are not used and "9" comes before "8", so taOutros is in row 5 and
// taEmpresaSucessora in row 6. Do not work out a code from a position here.
inline constexpr CodeRow<TTipoAutor> linhasTipoAutor[] = {
    {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"}, {taRFB, "6"},
    {taOutros, "9"},          {taEmpresaSucessora, "8"}};

inline constexpr CodeTable<TTipoAutor> tabTipoAutor{"TTipoAutor", linhasTipoAutor};

inline constexpr CodeRow<TIndOperacao> linhasIndOperacao[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}};

inline constexpr CodeTable<TIndOperacao> tabIndOperacao{"TIndOperacao", linhasIndOperacao};

// taNaoPermite is first, so an unlisted code denies the authorisation and does not leave it as
// taNaoInformar, the last row. Keep it on top, or an unknown value could be read as a permission.
inline constexpr CodeRow<TAutorizacao> linhasAutorizacao[] = {
    {taNaoPermite, "0"}, {taPermite, "1"}, {taNaoInformar, ""}};

inline constexpr CodeTable<TAutorizacao> tabAutorizacao{"TAutorizacao", linhasAutorizacao};

// An unlisted code, "5" for example, is read as tmNaoEncontrado from the first row and not as
// tmOutro, which is reached only through "4".
inline constexpr CodeRow<TtpMotivo> linhastpMotivo[] = {
    {tmNaoEncontrado, "1"}, {tmRecusa, "2"}, {tmInexistente, "3"}, {tmOutro, "4"}};

inline constexpr CodeTable<TtpMotivo> tabtpMotivo{"TtpMotivo", linhastpMotivo};

// NF-e event codes; "110112" is the cancellation by substitution here.
inline constexpr CodeRow<TQvTipoEvento> linhasTipoEventoNFe[] = {{teNaoMapeado, "-99999"},
                                                                 {teCCe, "110110"},
                                                                 {teCancelamento, "110111"},
                                                                 {teCancSubst, "110112"},
                                                                 {teEPECNFe, "110140"},
                                                                 {tePedProrrog1, "111500"},
                                                                 {tePedProrrog2, "111501"},
                                                                 {teCanPedProrrog1, "111502"},
                                                                 {teCanPedProrrog2, "111503"},
                                                                 {teManifDestConfirmacao, "210200"},
                                                                 {teManifDestCiencia, "210210"},
                                                                 {teManifDestDesconhecimento, "210220"},
                                                                 {teManifDestOperNaoRealizada, "210240"},
                                                                 {teRegistroCTe, "610600"},
                                                                 {teMDFeAutorizadoComCTe, "610614"},
                                                                 {teAverbacaoExportacao, "790700"},
                                                                 {teVistoriaSuframa, "990900"},
                                                                 {teConfInternalizacao, "990910"},
                                                                 {teComprEntrega, "110180"},
                                                                 {teRegPasAutMDFeComCte, "610554"},
                                                                 {teRegPasNfeProMDFe, "610510"},
                                                                 {teCancelamentoMDFeAutComCTe, "610615"},
                                                                 {teMDFeAutorizado, "610610"},
                                                                 {teComprEntregaNFe, "110130"},
                                                                 {teCancComprEntregaNFe, "110131"},
                                                                 {teAtorInteressadoNFe, "110150"},
                                                                 {teComprEntregaCTe, "610130"},
                                                                 {teCancComprEntregaCTe, "610131"},
                                                                 {teCTeCancelado, "610601"},
                                                                 {teInsucessoEntregaNFe, "110192"},
                                                                 {teCancInsucessoEntregaNFe, "110193"},
                                                                 {teRegPasNfeProMDFeCte, "610514"},
                                                                 {teRegistroPassagemNFe, "610500"},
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

// teNaoMapeado is in the first row, so an unlisted event such as "999999" can be recognised by its
// result and is not mistaken for a real one. Its code, "-99999", is only a marker and cannot clash
// with the six-digit codes. Apart from that first row the order is free as long as codes stay
// unique; "110180", for example, comes after "990910".
inline constexpr CodeTable<TQvTipoEvento> tabTipoEventoNFe{"TQvTipoEvento", linhasTipoEventoNFe};

// Each code is the letter e followed by an event code from the event table: teCCe is "110110", so
// its schema is found under "e110110" and gives schEnvCCe. A new event with a schema of its own
// needs a row in both arrays.
inline constexpr CodeRow<TSchemaNFe> linhasSchemaEvento[] = {{schCancGenerico, "e110001"},
                                                             {schEnvCCe, "e110110"},
                                                             {schcancNFe, "e110111"},
                                                             {schCancSubst, "e110112"},
                                                             {schEnvEPEC, "e110140"},
                                                             {schPedProrrog1, "e111500"},
                                                             {schPedProrrog2, "e111501"},
                                                             {schCanPedProrrog1, "e111502"},
                                                             {schCanPedProrrog2, "e111503"},
                                                             {schManifDestConfirmacao, "e210200"},
                                                             {schManifDestCiencia, "e210210"},
                                                             {schManifDestDesconhecimento, "e210220"},
                                                             {schManifDestOperNaoRealizada, "e210240"},
                                                             {schCompEntrega, "e110130"},
                                                             {schCancCompEntrega, "e110131"},
                                                             {schAtorInteressadoNFe, "e110150"},
                                                             {schInsucessoEntregaNFe, "e110192"},
                                                             {schCancInsucessoEntregaNFe, "e110193"},
                                                             {schConcFinanceira, "e110750"},
                                                             {schCancConcFinanceira, "e110751"},
                                                             {schPagIntegLibCredPresAdq, "e112110"},
                                                             {schImporALCZFM, "e112120"},
                                                             {schPerecPerdaRouboFurtoTranspContratFornec, "e112130"},
                                                             {schFornecNaoRealizPagAntec, "e112140"},
                                                             {schSolicApropCredPres, "e211110"},
                                                             {schDestItemConsPessoal, "e211120"},
                                                             {schPerecPerdaRouboFurtoTranspContratAqu, "e211124"},
                                                             {schAceiteDebitoApuracaoNotaCredito, "e211128"},
                                                             {schImobilizacaoItem, "e211130"},
                                                             {schSolicApropCredCombustivel, "e211140"},
                                                             {schSolicApropCredBensServicos, "e211150"},
                                                             {schManifPedTransfCredIBSSucessao, "e212110"},
                                                             {schManifPedTransfCredCBSSucessao, "e212120"},
                                                             {schAtualizacaoDataPrevisaoEntrega, "e112150"}};

// Not every event has a row here: "110180" is in the event table, but "e110180" is not listed and
// resolves to the first row, schCancGenerico. The result alone does not show whether the event was
// found.
inline constexpr CodeTable<TSchemaNFe> tabSchemaEvento{"TSchemaNFe", linhasSchemaEvento};

// Three layouts share the name "RecepcaoEvento", so the mapping cannot be reversed for them: each
// is written with that name, but reading it back reaches LayNFeCCe, the first of the three in row
// order. The names do not follow from the members either: LayNfeConsulta is
// "NfeConsultaProtocolo".
inline constexpr CodeRow<TLayOut> linhasServico[] = {{LayNfeRecepcao, "NfeRecepcao"},
                                                     {LayNfeRetRecepcao, "NfeRetRecepcao"},
                                                     {LayNfeCancelamento, "NfeCancelamento"},
                                                     {LayNfeInutilizacao, "NfeInutilizacao"},
                                                     {LayNfeConsulta, "NfeConsultaProtocolo"},
                                                     {LayNfeStatusServico, "NfeStatusServico"},
                                                     {LayNfeCadastro, "NfeConsultaCadastro"},
                                                     {LayNFeCCe, "RecepcaoEvento"},
                                                     {LayNFeEvento, "RecepcaoEvento"},
                                                     {LayNFeEventoAN, "RecepcaoEvento"},
                                                     {LayNFeConsNFeDest, "NfeConsultaDest"},
                                                     {LayNFeDownloadNFe, "NfeDownloadNF"},
                                                     {LayNfeAutorizacao, "NfeAutorizacao"},
                                                     {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
                                                     {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"},
                                                     {LayDistDFeInt, "NFeDistribuicaoDFe"},
                                                     {LayNFCeEPEC, "EventoEPEC"}};

inline constexpr CodeTable<TLayOut> tabServico{"TLayOut", linhasServico};

// Request schema of each web service, by layout.
inline constexpr TSchemaNFe schemaDoLayOut[] = {
    schNfe,        schconsReciNFe, schcancNFe,    schInutNFe,     schconsSitNFe,  schconsStatServ, schconsCad,
    schenvEvento,  schenvEvento,   schenvEvento,  schconsNFeDest, schdownloadNFe, schNfe,          schretEnviNFe,
    schadmCscNFCe, schdistDFeInt,  scheventoEPEC, schErro,        schErro,        schErro};
// Entry n belongs to layout n, so entries 7, 8 and 9, all schenvEvento, serve LayNFeCCe,
// LayNFeEvento and LayNFeEventoAN. The array has twenty entries against seventeen service rows,
// and the last three are schErro. The check stops the build when a TLayOut member is added without
// an entry, which would otherwise be read past the end; it compares only the counts, so entries in
// the wrong order would pass.
static_assert(std::size(schemaDoLayOut) == QtdMembros<TLayOut>());

} // namespace qvfiscal::codigos
