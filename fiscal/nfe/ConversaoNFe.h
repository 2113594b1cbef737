/*
 * Declares the enums that stand for coded NF-e and NFC-e fields, services and schemas, and the
 * routines that carry many of them to and from text. A reader of XML passes the field's text to a
 * TextoPara routine and keeps the member; a writer passes the member to the matching ParaTexto
 * routine and gets the code back. Which lookup a pair uses shows in its signature: a reader with a
 * bool& reports an unlisted code through it, and one without raises. RegistrarConversoresNFe links
 * the event codes to the registry that is shared by document kind.
 */
#pragma once
// Code tables of the NF-e and NFC-e: the coded fields of the note itself
// (identification, issuer, items, taxes, payment, transport, product groups,
// tax-reform groups), the web services with their service names and request
// schemas, the NF-e event codes, the document model and the layout and
// QR-code versions.
//
// Member-to-code routines give the empty text for a member without a code;
// code-to-member routines ignore letter case and give ok false and the
// table's fallback (its first row) for an unlisted code, except the few
// marked as exact searches, which raise EQvException.
#include "fiscal/base/DFeConversao.h"

#include <string>
#include <string_view>

namespace qvfiscal {

// The members are used without the name of their type, so they share the namespace and a new one
// must be unique across all the enums here: ipOutras belongs to this type and ipOutros to
// TIndicadorProcesso. The order counts as well, because the indexed writer takes a member's
// position as its row.
QV_ENUM(TIndicadorPagamento, ipVista, ipPrazo, ipOutras, ipNenhum)

QV_ENUM(TDeterminacaoBaseIcms, dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum)

QV_ENUM(TDeterminacaoBaseIcmsST, dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
        dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao)

// Not informed: read from and written back as the empty code.
inline constexpr TDeterminacaoBaseIcmsST dbisNaoInformado = static_cast<TDeterminacaoBaseIcmsST>(255);

// The 14 members fill positions 0 to 13, and mdiNaoInformado below stands far outside them at 255.
// Code that switches over this type or indexes by its position has to deal with that extra value
// first.
QV_ENUM(TMotivoDesoneracaoICMS, mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
        mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros,
        mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016, mdiSolicitadoFisco)

// Not informed: read from and written back as the empty code.
inline constexpr TMotivoDesoneracaoICMS mdiNaoInformado = static_cast<TMotivoDesoneracaoICMS>(255);

// The position of a member is not its code: ipi49 stands at position 1 and ipi01 at position 4.
// Convert through CstIpiParaTexto and TextoParaCstIpi, and don't compare members with < or > to
// test a range of codes.
QV_ENUM(TCstIpi, ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55)

QV_ENUM(TIndicadorProcesso, ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros)

QV_ENUM(TCRT, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI)

QV_ENUM(TIndicadorTotal, itSomaTotalNFe, itNaoSomaTotalNFe)

QV_ENUM(TECFModRef, ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D)

QV_ENUM(TISSQNcSitTrib, ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
        ISSQNcSitTribISENTA)

QV_ENUM(TDestinoOperacao, doInterna, doInterestadual, doExterior)

QV_ENUM(TConsumidorFinal, cfNao, cfConsumidorFinal)

QV_ENUM(TPresencaComprador, pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
        pcPresencialForaEstabelecimento, pcOutros)

QV_ENUM(TFormaPagamento, fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
        fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario, fpDepositoBancario,
        fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade, fpSemPagamento, fpRegimeEspecial, fpOutro,
        fpPagamentoInstantaneoEstatico, fpCreditoEmLojaPorDevolucao, fpFalhaHardware, fpPagamentoPosterior)

QV_ENUM(TBandeiraCartao, bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura,
        bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard, bcHiper, bcJcB, bcMais,
        bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros)

// Not informed: read from and written back as the empty code.
inline constexpr TBandeiraCartao bcNaoInformado = static_cast<TBandeiraCartao>(255);

// Has neither a member for an empty field nor a 255 constant like the type above. The member alone
// can't show that a code was missing or unknown, so the ok of TextoParaTipoViaTransp has to be
// looked at.
QV_ENUM(TTipoViaTransp, tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
        tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque)

QV_ENUM(TTipoIntermedio, tiContaPropria, tiContaOrdem, tiEncomenda)

QV_ENUM(TindISS, iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
        iiExigSuspProcessoAdm)

QV_ENUM(TIndSomaPISST, ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe)

QV_ENUM(TIndSomaCOFINSST, iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe)

QV_ENUM(TFinalidadeNFe, fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito)

QV_ENUM(TTipoOperacao, toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros)

QV_ENUM(TCondicaoVeiculo, cvAcabado, cvInacabado, cvSemiAcabado)

QV_ENUM(TTipoArma, taUsoPermitido, taUsoRestrito)

QV_ENUM(TIndEscala, ieRelevante, ieNaoRelevante, ieNenhum)

QV_ENUM(TModalidadeFrete, mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
        mfProprioDestinatario, mfSemFrete)

QV_ENUM(TindIntermed, iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador)

QV_ENUM(TtpAto, taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF, taConvenioICMS)

QV_ENUM(TindImport, iiNacional, iiImportado)

QV_ENUM(TmotRedAdRem, motTranspColetivo, motOutros)

QV_ENUM(TtpGuia, tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal)

QV_ENUM(TtpNFDebito, tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas, tdMultaJuros,
        tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque, tdDesenquadramentodoSN)

QV_ENUM(TtpNFCredito, tcNenhum, tcMultaJuros, tcApropriacaoCreditoPresumido, tcRetorno, tcReducaoValores,
        tcTransferenciaCreditoSucessao)

QV_ENUM(TCSTIS, cstisNenhum, cstis000)

QV_ENUM(TTpCredPresIBSZFM, tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios,
        tcpBensInformaticaOutros)

// Held by TISSQN.indISSRet; no code table (the layout field is neither
// written nor read).
QV_ENUM(TindISSRet, iirSim, iirNao)

QV_ENUM(TModeloDF, moNFe, moNFCe)

QV_ENUM(TVersaoDF, ve200, ve300, ve310, ve400)

QV_ENUM(TVersaoQrCode, veqr000, veqr100, veqr200, veqr300)

QV_ENUM(TTipoAutor, taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros, taEmpresaSucessora)

QV_ENUM(TIndOperacao, ioConsultaCSC, ioNovoCSC, ioRevogaCSC)

QV_ENUM(TAutorizacao, taNaoPermite, taPermite, taNaoInformar)

QV_ENUM(TtpMotivo, tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro)

QV_ENUM(TLayOut, LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
        LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest,
        LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC,
        LayNFeURLQRCode, LayURLConsultaNFe, LayURLConsultaNFCe)

QV_ENUM(TSchemaNFe, schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
        schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento, schconsNFeDest,
        schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1,
        schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao, schManifDestCiencia,
        schManifDestDesconhecimento, schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega,
        schAtorInteressadoNFe, schInsucessoEntregaNFe, schCancInsucessoEntregaNFe, schConcFinanceira,
        schCancConcFinanceira, schCancGenerico, schPagIntegLibCredPresAdq, schImporALCZFM,
        schPerecPerdaRouboFurtoTranspContratFornec, schFornecNaoRealizPagAntec, schSolicApropCredPres,
        schDestItemConsPessoal, schPerecPerdaRouboFurtoTranspContratAqu, schAceiteDebitoApuracaoNotaCredito,
        schImobilizacaoItem, schSolicApropCredCombustivel, schSolicApropCredBensServicos,
        schManifPedTransfCredIBSSucessao, schManifPedTransfCredCBSSucessao, schAtualizacaoDataPrevisaoEntrega)

QV_ENUM(TStatusQvNFe, stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
        stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest, stDownloadNFe,
        stAdmCSCNFCe, stDistDFeInt, stEnvioWebService)

QV_ENUM(TPercentualTributos, ptValorProdutos, ptValorNF, ptPersonalizado)

QV_ENUM(TImprimirUnidQtdeValor, iuComercial, iuTributavel, iuComercialETributavel)

QV_ENUM(TImprimeDescAcrescItem, idaiSempre, idaiNunca, idaiComValor)

QV_ENUM(TInformacoesDePagamento, eipNunca, eipAdicionais, eipQuadro)

QV_ENUM(TForcarGeracaoTag, fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre)

// Payment indicator: the generic lookup pair, the direct-index form the
// writer uses and the exact search the reader uses (raises).
std::string IndicadorPagamentoParaTexto(TIndicadorPagamento t);
// Picks the row by position, so pass a declared member and not a number cast to the type.
std::string IndicadorPagamentoParaTextoIndexado(TIndicadorPagamento t);
// For input that may hold an unlisted code: test ok before using the member, since the fallback
// looks like a real payment indicator.
TIndicadorPagamento TentarTextoParaIndicadorPagamento(bool& ok, std::string_view s);
// Raises EQvException for an unlisted code, so a caller reading a whole note has to decide whether
// one bad field may end the reading.
TIndicadorPagamento TextoParaIndicadorPagamento(std::string_view s);

std::string DeterminacaoBaseIcmsParaTexto(TDeterminacaoBaseIcms t);
// The fallback is an ordinary member too, so a caller that ignores ok would take an unlisted code
// for a real way of setting the tax base.
TDeterminacaoBaseIcms TextoParaDeterminacaoBaseIcms(bool& ok, std::string_view s);
// dbisNaoInformado may be passed as it is and gives the empty code, so the caller needs no test of
// its own before writing.
std::string DeterminacaoBaseIcmsSTParaTexto(TDeterminacaoBaseIcmsST t);
// An empty field comes back as dbisNaoInformado, which keeps "not given" apart from
// dbisPrecoTabelado, the member at position 0.
TDeterminacaoBaseIcmsST TextoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view s);
std::string MotivoDesoneracaoICMSParaTexto(TMotivoDesoneracaoICMS t);
// An empty field gives mdiNaoInformado, so compare with that constant, and not with mdiTaxi or
// zero, to learn whether a reason was given.
TMotivoDesoneracaoICMS TextoParaMotivoDesoneracaoICMS(bool& ok, std::string_view s);
std::string CstIpiParaTexto(TCstIpi t);
// The result is good for equality tests and for writing back; its numeric value has no relation to
// the order of the codes.
TCstIpi TextoParaCstIpi(bool& ok, std::string_view s);
std::string IndicadorProcessoParaTexto(TIndicadorProcesso t);
TIndicadorProcesso TextoParaIndicadorProcesso(bool& ok, std::string_view s);
std::string CRTParaTexto(TCRT t);
TCRT TextoParaCRT(bool& ok, std::string_view s);
std::string IndicadorTotalParaTexto(TIndicadorTotal t);
TIndicadorTotal TextoParaIndicadorTotal(bool& ok, std::string_view s);
// ECFModRefVazio is a declared member here, so the "empty" case of this type has position 0 and
// not 255 as in the types with a NaoInformado constant.
std::string ModeloECFParaTexto(TECFModRef t);
TECFModRef TextoParaModeloECF(bool& ok, std::string_view s);
std::string ISSQNcSitTribParaTexto(TISSQNcSitTrib t);
TISSQNcSitTrib TextoParaISSQNcSitTrib(bool& ok, std::string_view s);
std::string DestinoOperacaoParaTexto(TDestinoOperacao t);
TDestinoOperacao TextoParaDestinoOperacao(bool& ok, std::string_view s);
std::string ConsumidorFinalParaTexto(TConsumidorFinal t);
TConsumidorFinal TextoParaConsumidorFinal(bool& ok, std::string_view s);
std::string PresencaCompradorParaTexto(TPresencaComprador t);
TPresencaComprador TextoParaPresencaComprador(bool& ok, std::string_view s);
std::string FormaPagamentoParaTexto(TFormaPagamento t);
TFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s);
// bcOutros and bcNaoInformado are different answers: the first is a listed member, the second
// writes the empty code.
std::string BandeiraCartaoParaTexto(TBandeiraCartao t);
TBandeiraCartao TextoParaBandeiraCartao(bool& ok, std::string_view s);
std::string TipoViaTranspParaTexto(TTipoViaTransp t);
TTipoViaTransp TextoParaTipoViaTransp(bool& ok, std::string_view s);
std::string TipoIntermedioParaTexto(TTipoIntermedio t);
TTipoIntermedio TextoParaTipoIntermedio(bool& ok, std::string_view s);
std::string IndISSParaTexto(TindISS t);
TindISS TextoParaIndISS(bool& ok, std::string_view s);
// ispNenhum is a third state beside the two answers, so don't reduce this type to a bool: the
// difference between "no answer" and ispPISSTNaoCompoe would be lost.
std::string IndSomaPISSTParaTexto(TIndSomaPISST t);
TIndSomaPISST TextoParaIndSomaPISST(bool& ok, std::string_view s);
// Works as the PIS pair above does, with iscNenhum as the state without an answer.
std::string IndSomaCOFINSSTParaTexto(TIndSomaCOFINSST t);
TIndSomaCOFINSST TextoParaIndSomaCOFINSST(bool& ok, std::string_view s);
std::string FinalidadeNFeParaTexto(TFinalidadeNFe t);
TFinalidadeNFe TextoParaFinalidadeNFe(bool& ok, std::string_view s);
// Meant for the vehicle group of an item. The name of the type doesn't say so, and
// TDestinoOperacao is the one for the destination of the whole operation.
std::string TipoOperacaoVeiculoParaTexto(TTipoOperacao t);
TTipoOperacao TextoParaTipoOperacaoVeiculo(bool& ok, std::string_view s);
std::string CondicaoVeiculoParaTexto(TCondicaoVeiculo t);
TCondicaoVeiculo TextoParaCondicaoVeiculo(bool& ok, std::string_view s);
std::string TipoArmaParaTexto(TTipoArma t);
TTipoArma TextoParaTipoArma(bool& ok, std::string_view s);
// ieNenhum is a member of its own and sits last, so a zero-initialised TIndEscala holds
// ieRelevante and not "none".
std::string IndEscalaParaTexto(TIndEscala t);
TIndEscala TextoParaIndEscala(bool& ok, std::string_view s);
std::string ModalidadeFreteParaTexto(TModalidadeFrete t);
TModalidadeFrete TextoParaModalidadeFrete(bool& ok, std::string_view s);
// Here the state without an answer, iiSemOperacao, comes first instead, so a zero-initialised
// value does hold it. Don't carry the habit of one enum over to another.
std::string IndIntermedParaTexto(TindIntermed t);
TindIntermed TextoParaIndIntermed(bool& ok, std::string_view s);
std::string TpAtoParaTexto(TtpAto t);
TtpAto TextoParaTpAto(bool& ok, std::string_view s);
std::string IndImportParaTexto(TindImport t);
TindImport TextoParaIndImport(bool& ok, std::string_view s);
std::string MotRedAdRemParaTexto(TmotRedAdRem t);
TmotRedAdRem TextoParaMotRedAdRem(bool& ok, std::string_view s);
// Indexes by position, as do the four writers that follow, so a member added to one of these enums
// needs its table row at the same place.
std::string TpGuiaParaTexto(TtpGuia t);
// Reports an unlisted code by raising, as do the other readers in this group that take no bool&.
// Code moved here from one of the pairs above has to catch the exception instead of testing ok.
TtpGuia TextoParaTpGuia(std::string_view s);
std::string TpNFDebitoParaTexto(TtpNFDebito t);
TtpNFDebito TextoParaTpNFDebito(std::string_view s);
std::string TpNFCreditoParaTexto(TtpNFCredito t);
TtpNFCredito TextoParaTpNFCredito(std::string_view s);
// cstisNenhum takes position 0, so the first real code, cstis000, is at position 1: the digits in
// the name are not the position.
std::string CSTISParaTexto(TCSTIS t);
TCSTIS TextoParaCSTIS(std::string_view s);
std::string TpCredPresIBSZFMParaTexto(TTpCredPresIBSZFM t);
TTpCredPresIBSZFM TextoParaTpCredPresIBSZFM(std::string_view s);

// Event code of an NF-e event ("110112" is teCancSubst for the NF-e);
// registered at start-up as the converter of the document kind "NFe".
TQvTipoEvento TextoParaTipoEvento(bool& ok, std::string_view s);
// Registers TextoParaTipoEvento under "NFe" (idempotent: the first
// registration of a kind stays). Runs at start-up; callers may run it again.
void RegistrarConversoresNFe();
// Schema name of an event request ("e110111"); empty for other schemas.
std::string SchemaEventoParaTexto(TSchemaNFe t);
// Service name under which the services list keeps a web service's address.
std::string LayOutParaServico(TLayOut t);
// The way back from a service name to its layout. Test ok, because an unlisted name gives a
// fallback layout that would stand for some other service.
TLayOut ServicoParaLayOut(bool& ok, std::string_view s);
// Gives schErro for a layout beyond the end of the schema list, so compare with schErro before
// making a schema name from the result.
TSchemaNFe LayOutParaSchemaNFe(TLayOut t);
// Schema-file stem: the member name without "sch" ("Nfe", "consReciNFe").
std::string SchemaNFeParaTexto(TSchemaNFe t);
std::string ModeloDFParaTexto(TModeloDF t);
// Reads the model's code, not the name from ModeloDFParaNome; the two texts are not
// interchangeable.
TModeloDF TextoParaModeloDF(bool& ok, std::string_view s);
// "NFCe" for moNFCe, "NFe" otherwise.
std::string ModeloDFParaNome(TModeloDF t);
std::string VersaoDFParaTexto(TVersaoDF t);
// Accepts any number and sets ok to true each time, so a caller that needs an exact version has to
// compare it itself, for instance with VersaoDFParaNumero of the result: 3.05 gives ve300, whose
// number is 3.00.
TVersaoDF NumeroParaVersaoDF(bool& ok, double numero);
// Gives 2.00, 3.00, 3.10 or 4.00, and 0 for a value outside the enum.
double VersaoDFParaNumero(TVersaoDF t);
std::string VersaoQrCodeParaTexto(TVersaoQrCode t);
// Gives 0.0 to 3.0 from the member's position, so the order of TVersaoQrCode must stay as it is.
// Zero stands for veqr000 as well as for a value out of range.
double VersaoQrCodeParaNumero(TVersaoQrCode t);
std::string TipoAutorParaTexto(TTipoAutor t);
TTipoAutor TextoParaTipoAutor(bool& ok, std::string_view s);
std::string IndOperacaoCSCParaTexto(TIndOperacao t);
TIndOperacao TextoParaIndOperacaoCSC(bool& ok, std::string_view s);
std::string TipoAutorizacaoParaTexto(TAutorizacao t);
// taNaoInformar is a member apart from taNaoPermite, so test for the exact member and don't treat
// "not taPermite" as a refusal.
TAutorizacao TextoParaTipoAutorizacao(bool& ok, std::string_view s);
std::string MotivoParaTexto(TtpMotivo t);
TtpMotivo TextoParaMotivo(bool& ok, std::string_view s);

} // namespace qvfiscal
