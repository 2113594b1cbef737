/*
 * Pins the tables that turn the enums of the electronic note into official codes, service names,
 * schema names and printed texts, and back again. Most tests first collect rows, each with a
 * label, the text obtained and the text expected, and then compare them in one loop, so a failure
 * names its converter. The helpers walk a whole enum and fold it into a single text, which makes
 * member order part of what is checked. Readers come in two styles, one reporting through a bool
 * and one raising. The event codes also pass through a registry shared by the whole process, so
 * that test depends on the order of its calls.
 */
#include "fiscal/base/LegConversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/DescricaoNFe.h"
#include "fiscal/nfe/NFeCodes.h"
#include "tests/fiscal/CodeTableChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qvfiscal;
using namespace qvtest;

// Nomes rows pin the member names of an enum and Listagem rows pin name=code pairs, both in enum
// order. Adding, renaming or moving a member changes the text, so this table has to be updated
// with the enum. A name followed by "=" and nothing more, such as ipNenhum=, is a member whose
// code is the empty text.
TEST(NFeCodeTables, EveryMemberInOrderWithItsCode)
{
    // Enum order is not code order, so an ordinal must not be taken for a code: ipi99 stands
    // before ipi01, taOutros=9 before taEmpresaSucessora=8, and itSomaTotalNFe comes first with
    // code 1. The expected texts are adjacent literals that the compiler joins, so a fragment that
    // is continued must end in a space, or two entries run together and the comparison fails.
    const std::vector<Caso> casos = {
        {"TLayOut", Nomes<TLayOut>(),
         "LayNfeRecepcao LayNfeRetRecepcao LayNfeCancelamento LayNfeInutilizacao LayNfeConsulta "
         "LayNfeStatusServico LayNfeCadastro LayNFeCCe LayNFeEvento LayNFeEventoAN LayNFeConsNFeDest "
         "LayNFeDownloadNFe LayNfeAutorizacao LayNfeRetAutorizacao LayAdministrarCSCNFCe "
         "LayDistDFeInt LayNFCeEPEC LayNFeURLQRCode LayURLConsultaNFe LayURLConsultaNFCe"},
        {"TSchemaNFe", Nomes<TSchemaNFe>(),
         "schErro schNfe schcancNFe schInutNFe schEnvCCe schEnvEventoCancNFe schEnvConfRecebto "
         "schEnvEPEC schconsReciNFe schconsSitNFe schconsStatServ schconsCad schenvEvento "
         "schconsNFeDest schdownloadNFe schretEnviNFe schadmCscNFCe schdistDFeInt scheventoEPEC "
         "schCancSubst schPedProrrog1 schPedProrrog2 schCanPedProrrog1 schCanPedProrrog2 "
         "schManifDestConfirmacao schManifDestCiencia schManifDestDesconhecimento "
         "schManifDestOperNaoRealizada schCompEntrega schCancCompEntrega schAtorInteressadoNFe "
         "schInsucessoEntregaNFe schCancInsucessoEntregaNFe schConcFinanceira schCancConcFinanceira "
         "schCancGenerico schPagIntegLibCredPresAdq schImporALCZFM "
         "schPerecPerdaRouboFurtoTranspContratFornec schFornecNaoRealizPagAntec "
         "schSolicApropCredPres schDestItemConsPessoal schPerecPerdaRouboFurtoTranspContratAqu "
         "schAceiteDebitoApuracaoNotaCredito schImobilizacaoItem schSolicApropCredCombustivel "
         "schSolicApropCredBensServicos schManifPedTransfCredIBSSucessao "
         "schManifPedTransfCredCBSSucessao schAtualizacaoDataPrevisaoEntrega"},
        {"TStatusQvNFe", Nomes<TStatusQvNFe>(),
         "stIdle stNFeStatusServico stNFeRecepcao stNFeRetRecepcao stNFeConsulta stNFeCancelamento "
         "stNFeInutilizacao stNFeRecibo stNFeCadastro stNFeEmail stNFeCCe stNFeEvento stConsNFeDest "
         "stDownloadNFe stAdmCSCNFCe stDistDFeInt stEnvioWebService"},
        {"TPercentualTributos", Nomes<TPercentualTributos>(), "ptValorProdutos ptValorNF ptPersonalizado"},
        {"TImprimirUnidQtdeValor", Nomes<TImprimirUnidQtdeValor>(), "iuComercial iuTributavel iuComercialETributavel"},
        {"TImprimeDescAcrescItem", Nomes<TImprimeDescAcrescItem>(), "idaiSempre idaiNunca idaiComValor"},
        {"TInformacoesDePagamento", Nomes<TInformacoesDePagamento>(), "eipNunca eipAdicionais eipQuadro"},
        {"TForcarGeracaoTag", Nomes<TForcarGeracaoTag>(),
         "fgtNunca fgtSomenteProducao fgtSomenteHomologacao fgtSempre"},
        {"IndicadorPagamentoParaTexto", Listagem<TIndicadorPagamento>(IndicadorPagamentoParaTexto),
         "ipVista=0 ipPrazo=1 ipOutras=2 ipNenhum="},
        {"IndicadorPagamentoParaTextoIndexado", Listagem<TIndicadorPagamento>(IndicadorPagamentoParaTextoIndexado),
         "ipVista=0 ipPrazo=1 ipOutras=2 ipNenhum="},
        {"DeterminacaoBaseIcmsParaTexto", Listagem<TDeterminacaoBaseIcms>(DeterminacaoBaseIcmsParaTexto),
         "dbiMargemValorAgregado=0 dbiPauta=1 dbiPrecoTabelado=2 dbiValorOperacao=3 dbiNenhum="},
        {"DeterminacaoBaseIcmsSTParaTexto", Listagem<TDeterminacaoBaseIcmsST>(DeterminacaoBaseIcmsSTParaTexto),
         "dbisPrecoTabelado=0 dbisListaNegativa=1 dbisListaPositiva=2 dbisListaNeutra=3 "
         "dbisMargemValorAgregado=4 dbisPauta=5 dbisValordaOperacao=6"},
        {"MotivoDesoneracaoICMSParaTexto", Listagem<TMotivoDesoneracaoICMS>(MotivoDesoneracaoICMSParaTexto),
         "mdiTaxi=1 mdiDeficienteFisico=2 mdiProdutorAgropecuario=3 mdiFrotistaLocadora=4 "
         "mdiDiplomaticoConsular=5 mdiAmazoniaLivreComercio=6 mdiSuframa=7 mdiVendaOrgaosPublicos=8 "
         "mdiOutros=9 mdiDeficienteCondutor=10 mdiDeficienteNaoCondutor=11 mdiOrgaoFomento=12 "
         "mdiOlimpiadaRio2016=16 mdiSolicitadoFisco=90"},
        {"CstIpiParaTexto", Listagem<TCstIpi>(CstIpiParaTexto),
         "ipi00=00 ipi49=49 ipi50=50 ipi99=99 ipi01=01 ipi02=02 ipi03=03 ipi04=04 ipi05=05 ipi51=51 "
         "ipi52=52 ipi53=53 ipi54=54 ipi55=55"},
        {"IndicadorProcessoParaTexto", Listagem<TIndicadorProcesso>(IndicadorProcessoParaTexto),
         "ipSEFAZ=0 ipJusticaFederal=1 ipJusticaEstadual=2 ipSecexRFB=3 ipCONFAZ=4 ipOutros=9"},
        {"CRTParaTexto", Listagem<TCRT>(CRTParaTexto),
         "crtSimplesNacional=1 crtSimplesExcessoReceita=2 crtRegimeNormal=3 crtMEI=4"},
        {"IndicadorTotalParaTexto", Listagem<TIndicadorTotal>(IndicadorTotalParaTexto),
         "itSomaTotalNFe=1 itNaoSomaTotalNFe=0"},
        {"ModeloECFParaTexto", Listagem<TECFModRef>(ModeloECFParaTexto),
         "ECFModRefVazio= ECFModRef2B=2B ECFModRef2C=2C ECFModRef2D=2D"},
        {"ISSQNcSitTribParaTexto", Listagem<TISSQNcSitTrib>(ISSQNcSitTribParaTexto),
         "ISSQNcSitTribVazio= ISSQNcSitTribNORMAL=N ISSQNcSitTribRETIDA=R ISSQNcSitTribSUBSTITUTA=S "
         "ISSQNcSitTribISENTA=I"},
        {"DestinoOperacaoParaTexto", Listagem<TDestinoOperacao>(DestinoOperacaoParaTexto),
         "doInterna=1 doInterestadual=2 doExterior=3"},
        {"ConsumidorFinalParaTexto", Listagem<TConsumidorFinal>(ConsumidorFinalParaTexto),
         "cfNao=0 cfConsumidorFinal=1"},
        {"PresencaCompradorParaTexto", Listagem<TPresencaComprador>(PresencaCompradorParaTexto),
         "pcNao=0 pcPresencial=1 pcInternet=2 pcTeleatendimento=3 pcEntregaDomicilio=4 "
         "pcPresencialForaEstabelecimento=5 pcOutros=9"},
        {"FormaPagamentoParaTexto", Listagem<TFormaPagamento>(FormaPagamentoParaTexto),
         "fpDinheiro=01 fpCheque=02 fpCartaoCredito=03 fpCartaoDebito=04 fpCreditoLoja=05 "
         "fpValeAlimentacao=10 fpValeRefeicao=11 fpValePresente=12 fpValeCombustivel=13 "
         "fpDuplicataMercantil=14 fpBoletoBancario=15 fpDepositoBancario=16 "
         "fpPagamentoInstantaneo=17 fpTransfBancario=18 fpProgramaFidelidade=19 fpSemPagamento=90 "
         "fpRegimeEspecial=98 fpOutro=99 fpPagamentoInstantaneoEstatico=20 "
         "fpCreditoEmLojaPorDevolucao=21 fpFalhaHardware=22 fpPagamentoPosterior=91"},
        {"BandeiraCartaoParaTexto", Listagem<TBandeiraCartao>(BandeiraCartaoParaTexto),
         "bcVisa=01 bcMasterCard=02 bcAmericanExpress=03 bcSorocred=04 bcDinersClub=05 bcElo=06 "
         "bcHipercard=07 bcAura=08 bcCabal=09 bcAlelo=10 bcBanesCard=11 bcCalCard=12 bcCredz=13 "
         "bcDiscover=14 bcGoodCard=15 bcGreenCard=16 bcHiper=17 bcJcB=18 bcMais=19 bcMaxVan=20 "
         "bcPolicard=21 bcRedeCompras=22 bcSodexo=23 bcValeCard=24 bcVerocheque=25 bcVR=26 "
         "bcTicket=27 bcOutros=99"},
        {"TipoViaTranspParaTexto", Listagem<TTipoViaTransp>(TipoViaTranspParaTexto),
         "tvMaritima=1 tvFluvial=2 tvLacustre=3 tvAerea=4 tvPostal=5 tvFerroviaria=6 tvRodoviaria=7 "
         "tvConduto=8 tvMeiosProprios=9 tvEntradaSaidaFicta=10 tvCourier=11 tvEmMaos=12 "
         "tvPorReboque=13"},
        {"TipoIntermedioParaTexto", Listagem<TTipoIntermedio>(TipoIntermedioParaTexto),
         "tiContaPropria=1 tiContaOrdem=2 tiEncomenda=3"},
        {"IndISSParaTexto", Listagem<TindISS>(IndISSParaTexto),
         "iiExigivel=1 iiNaoIncidencia=2 iiIsencao=3 iiExportacao=4 iiImunidade=5 "
         "iiExigSuspDecisaoJudicial=6 iiExigSuspProcessoAdm=7"},
        {"IndSomaPISSTParaTexto", Listagem<TIndSomaPISST>(IndSomaPISSTParaTexto),
         "ispNenhum= ispPISSTNaoCompoe=0 ispPISSTCompoe=1"},
        {"IndSomaCOFINSSTParaTexto", Listagem<TIndSomaCOFINSST>(IndSomaCOFINSSTParaTexto),
         "iscNenhum= iscCOFINSSTNaoCompoe=0 iscCOFINSSTCompoe=1"},
        {"FinalidadeNFeParaTexto", Listagem<TFinalidadeNFe>(FinalidadeNFeParaTexto),
         "fnNormal=1 fnComplementar=2 fnAjuste=3 fnDevolucao=4 fnCredito=5 fnDebito=6"},
        {"TipoOperacaoVeiculoParaTexto", Listagem<TTipoOperacao>(TipoOperacaoVeiculoParaTexto),
         "toVendaConcessionaria=1 toFaturamentoDireto=2 toVendaDireta=3 toOutros=0"},
        {"CondicaoVeiculoParaTexto", Listagem<TCondicaoVeiculo>(CondicaoVeiculoParaTexto),
         "cvAcabado=1 cvInacabado=2 cvSemiAcabado=3"},
        {"TipoArmaParaTexto", Listagem<TTipoArma>(TipoArmaParaTexto), "taUsoPermitido=0 taUsoRestrito=1"},
        {"IndEscalaParaTexto", Listagem<TIndEscala>(IndEscalaParaTexto), "ieRelevante=S ieNaoRelevante=N ieNenhum="},
        {"ModalidadeFreteParaTexto", Listagem<TModalidadeFrete>(ModalidadeFreteParaTexto),
         "mfContaEmitente=0 mfContaDestinatario=1 mfContaTerceiros=2 mfProprioRemetente=3 "
         "mfProprioDestinatario=4 mfSemFrete=9"},
        {"IndIntermedParaTexto", Listagem<TindIntermed>(IndIntermedParaTexto),
         "iiSemOperacao= iiOperacaoSemIntermediador=0 iiOperacaoComIntermediador=1"},
        {"TpAtoParaTexto", Listagem<TtpAto>(TpAtoParaTexto),
         "taNenhum= taTermoAcordo=08 taRegimeEspecial=10 taAutorizacaoEspecifica=12 taAjusteSNIEF=14 "
         "taConvenioICMS=15"},
        {"IndImportParaTexto", Listagem<TindImport>(IndImportParaTexto), "iiNacional=0 iiImportado=1"},
        {"MotRedAdRemParaTexto", Listagem<TmotRedAdRem>(MotRedAdRemParaTexto), "motTranspColetivo=1 motOutros=9"},
        {"TpGuiaParaTexto", Listagem<TtpGuia>(TpGuiaParaTexto),
         "tpgNenhum= tpgGTA=1 tpgTTA=2 tpgDTA=3 tpgATV=4 tpgPTV=5 tpgGTV=6 tpgGuiaFlorestal=7"},
        {"TpNFDebitoParaTexto", Listagem<TtpNFDebito>(TpNFDebitoParaTexto),
         "tdNenhum= tdTransferenciaCreditoCooperativa=01 tdAnulacao=02 tdDebitosNaoProcessadas=03 "
         "tdMultaJuros=04 tdTransferenciaCreditoSucessao=05 tdPagamentoAntecipado=06 "
         "tdPerdaEmEstoque=07 tdDesenquadramentodoSN=08"},
        {"TpNFCreditoParaTexto", Listagem<TtpNFCredito>(TpNFCreditoParaTexto),
         "tcNenhum= tcMultaJuros=01 tcApropriacaoCreditoPresumido=02 tcRetorno=03 "
         "tcReducaoValores=04 tcTransferenciaCreditoSucessao=05"},
        {"CSTISParaTexto", Listagem<TCSTIS>(CSTISParaTexto), "cstisNenhum= cstis000=000"},
        {"TpCredPresIBSZFMParaTexto", Listagem<TTpCredPresIBSZFM>(TpCredPresIBSZFMParaTexto),
         "tcpNenhum= tcpSemCredito=0 tcpBensConsumoFinal=1 tcpBensCapital=2 tcpBensIntermediarios=3 "
         "tcpBensInformaticaOutros=4"},
        {"ModeloDFParaTexto", Listagem<TModeloDF>(ModeloDFParaTexto), "moNFe=55 moNFCe=65"},
        {"VersaoDFParaTexto", Listagem<TVersaoDF>(VersaoDFParaTexto), "ve200=2.00 ve300=3.00 ve310=3.10 ve400=4.00"},
        {"VersaoQrCodeParaTexto", Listagem<TVersaoQrCode>(VersaoQrCodeParaTexto),
         "veqr000=0 veqr100=1 veqr200=2 veqr300=3"},
        {"TipoAutorParaTexto", Listagem<TTipoAutor>(TipoAutorParaTexto),
         "taEmpresaEmitente=1 taEmpresaDestinataria=2 taEmpresa=3 taFisco=5 taRFB=6 taOutros=9 "
         "taEmpresaSucessora=8"},
        {"IndOperacaoCSCParaTexto", Listagem<TIndOperacao>(IndOperacaoCSCParaTexto),
         "ioConsultaCSC=1 ioNovoCSC=2 ioRevogaCSC=3"},
        {"TipoAutorizacaoParaTexto", Listagem<TAutorizacao>(TipoAutorizacaoParaTexto),
         "taNaoPermite=0 taPermite=1 taNaoInformar="},
        {"MotivoParaTexto", Listagem<TtpMotivo>(MotivoParaTexto),
         "tmNaoEncontrado=1 tmRecusa=2 tmInexistente=3 tmOutro=4"},
        {"LayOutParaServico", Listagem<TLayOut>(LayOutParaServico),
         "LayNfeRecepcao=NfeRecepcao LayNfeRetRecepcao=NfeRetRecepcao "
         "LayNfeCancelamento=NfeCancelamento LayNfeInutilizacao=NfeInutilizacao "
         "LayNfeConsulta=NfeConsultaProtocolo LayNfeStatusServico=NfeStatusServico "
         "LayNfeCadastro=NfeConsultaCadastro LayNFeCCe=RecepcaoEvento LayNFeEvento=RecepcaoEvento "
         "LayNFeEventoAN=RecepcaoEvento LayNFeConsNFeDest=NfeConsultaDest "
         "LayNFeDownloadNFe=NfeDownloadNF LayNfeAutorizacao=NfeAutorizacao "
         "LayNfeRetAutorizacao=NfeRetAutorizacao LayAdministrarCSCNFCe=AdministrarCSCNFCe "
         "LayDistDFeInt=NFeDistribuicaoDFe LayNFCeEPEC=EventoEPEC LayNFeURLQRCode= "
         "LayURLConsultaNFe= LayURLConsultaNFCe="},
        {"LayOutParaSchemaNFe", Listagem<TLayOut>(std::function<std::string(TLayOut)>([](TLayOut l) {
             // This converter returns another enum instead of a text, so the member name stands in
             // for the code. Several layouts share a schema: LayNfeRecepcao and LayNfeAutorizacao
             // both give schNfe, and the three event layouts give schenvEvento. The three URL
             // layouts give schErro, which marks a layout with no schema of its own.
             return NomeMembro(LayOutParaSchemaNFe(l));
         })),
         "LayNfeRecepcao=schNfe LayNfeRetRecepcao=schconsReciNFe LayNfeCancelamento=schcancNFe "
         "LayNfeInutilizacao=schInutNFe LayNfeConsulta=schconsSitNFe "
         "LayNfeStatusServico=schconsStatServ LayNfeCadastro=schconsCad LayNFeCCe=schenvEvento "
         "LayNFeEvento=schenvEvento LayNFeEventoAN=schenvEvento LayNFeConsNFeDest=schconsNFeDest "
         "LayNFeDownloadNFe=schdownloadNFe LayNfeAutorizacao=schNfe "
         "LayNfeRetAutorizacao=schretEnviNFe LayAdministrarCSCNFCe=schadmCscNFCe "
         "LayDistDFeInt=schdistDFeInt LayNFCeEPEC=scheventoEPEC LayNFeURLQRCode=schErro "
         "LayURLConsultaNFe=schErro LayURLConsultaNFCe=schErro"},
        {"SchemaEventoParaTexto", Listagem<TSchemaNFe>(SchemaEventoParaTexto),
         "schErro= schNfe= schcancNFe=e110111 schInutNFe= schEnvCCe=e110110 schEnvEventoCancNFe= "
         "schEnvConfRecebto= schEnvEPEC=e110140 schconsReciNFe= schconsSitNFe= schconsStatServ= "
         "schconsCad= schenvEvento= schconsNFeDest= schdownloadNFe= schretEnviNFe= schadmCscNFCe= "
         "schdistDFeInt= scheventoEPEC= schCancSubst=e110112 schPedProrrog1=e111500 "
         "schPedProrrog2=e111501 schCanPedProrrog1=e111502 schCanPedProrrog2=e111503 "
         "schManifDestConfirmacao=e210200 schManifDestCiencia=e210210 "
         "schManifDestDesconhecimento=e210220 schManifDestOperNaoRealizada=e210240 "
         "schCompEntrega=e110130 schCancCompEntrega=e110131 schAtorInteressadoNFe=e110150 "
         "schInsucessoEntregaNFe=e110192 schCancInsucessoEntregaNFe=e110193 "
         "schConcFinanceira=e110750 schCancConcFinanceira=e110751 schCancGenerico=e110001 "
         "schPagIntegLibCredPresAdq=e112110 schImporALCZFM=e112120 "
         "schPerecPerdaRouboFurtoTranspContratFornec=e112130 schFornecNaoRealizPagAntec=e112140 "
         "schSolicApropCredPres=e211110 schDestItemConsPessoal=e211120 "
         "schPerecPerdaRouboFurtoTranspContratAqu=e211124 schAceiteDebitoApuracaoNotaCredito=e211128 "
         "schImobilizacaoItem=e211130 schSolicApropCredCombustivel=e211140 "
         "schSolicApropCredBensServicos=e211150 schManifPedTransfCredIBSSucessao=e212110 "
         "schManifPedTransfCredCBSSucessao=e212120 schAtualizacaoDataPrevisaoEntrega=e112150"},
        {"SchemaNFeParaTexto", Listagem<TSchemaNFe>(SchemaNFeParaTexto),
         "schErro=Erro schNfe=Nfe schcancNFe=cancNFe schInutNFe=InutNFe schEnvCCe=EnvCCe "
         "schEnvEventoCancNFe=EnvEventoCancNFe schEnvConfRecebto=EnvConfRecebto schEnvEPEC=EnvEPEC "
         "schconsReciNFe=consReciNFe schconsSitNFe=consSitNFe schconsStatServ=consStatServ "
         "schconsCad=consCad schenvEvento=envEvento schconsNFeDest=consNFeDest "
         "schdownloadNFe=downloadNFe schretEnviNFe=retEnviNFe schadmCscNFCe=admCscNFCe "
         "schdistDFeInt=distDFeInt scheventoEPEC=eventoEPEC schCancSubst=CancSubst "
         "schPedProrrog1=PedProrrog1 schPedProrrog2=PedProrrog2 schCanPedProrrog1=CanPedProrrog1 "
         "schCanPedProrrog2=CanPedProrrog2 schManifDestConfirmacao=ManifDestConfirmacao "
         "schManifDestCiencia=ManifDestCiencia schManifDestDesconhecimento=ManifDestDesconhecimento "
         "schManifDestOperNaoRealizada=ManifDestOperNaoRealizada schCompEntrega=CompEntrega "
         "schCancCompEntrega=CancCompEntrega schAtorInteressadoNFe=AtorInteressadoNFe "
         "schInsucessoEntregaNFe=InsucessoEntregaNFe "
         "schCancInsucessoEntregaNFe=CancInsucessoEntregaNFe schConcFinanceira=ConcFinanceira "
         "schCancConcFinanceira=CancConcFinanceira schCancGenerico=CancGenerico "
         "schPagIntegLibCredPresAdq=PagIntegLibCredPresAdq schImporALCZFM=ImporALCZFM "
         "schPerecPerdaRouboFurtoTranspContratFornec=PerecPerdaRouboFurtoTranspContratFornec "
         "schFornecNaoRealizPagAntec=FornecNaoRealizPagAntec "
         "schSolicApropCredPres=SolicApropCredPres schDestItemConsPessoal=DestItemConsPessoal "
         "schPerecPerdaRouboFurtoTranspContratAqu=PerecPerdaRouboFurtoTranspContratAqu "
         "schAceiteDebitoApuracaoNotaCredito=AceiteDebitoApuracaoNotaCredito "
         "schImobilizacaoItem=ImobilizacaoItem "
         "schSolicApropCredCombustivel=SolicApropCredCombustivel "
         "schSolicApropCredBensServicos=SolicApropCredBensServicos "
         "schManifPedTransfCredIBSSucessao=ManifPedTransfCredIBSSucessao "
         "schManifPedTransfCredCBSSucessao=ManifPedTransfCredCBSSucessao "
         "schAtualizacaoDataPrevisaoEntrega=AtualizacaoDataPrevisaoEntrega"},

    };
    // EXPECT_EQ does not stop the test, so one run shows all the tables that differ.
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

// Writes each member as its code, reads the code back and expects the same member. This works only
// where no two members share a code. LayOutParaServico therefore cannot be listed here:
// RecepcaoEvento stands for three layouts, and the reverse search can return just one of them.
TEST(NFeCodeTables, EveryMemberRoundTripsThroughItsCode)
{
    // IdaEVolta accepts both reader styles: those that take a bool first, such as TextoParaCRT,
    // and the exact ones that take just the text and raise, such as TextoParaTpGuia.
    // TIndicadorPagamento has one of each, so it appears twice, each time with its own writer. The
    // expected text is empty in every row, meaning that no member came back different. A new enum
    // needs its row here as well as in the listing above.
    const std::vector<Caso> casos = {
        {"IndicadorPagamento", IdaEVolta(IndicadorPagamentoParaTexto, TentarTextoParaIndicadorPagamento), ""},
        {"IndicadorPagamentoExato", IdaEVolta(IndicadorPagamentoParaTextoIndexado, TextoParaIndicadorPagamento), ""},
        {"TDeterminacaoBaseIcms", IdaEVolta(DeterminacaoBaseIcmsParaTexto, TextoParaDeterminacaoBaseIcms), ""},
        {"TDeterminacaoBaseIcmsST", IdaEVolta(DeterminacaoBaseIcmsSTParaTexto, TextoParaDeterminacaoBaseIcmsST), ""},
        {"TMotivoDesoneracaoICMS", IdaEVolta(MotivoDesoneracaoICMSParaTexto, TextoParaMotivoDesoneracaoICMS), ""},
        {"TCstIpi", IdaEVolta(CstIpiParaTexto, TextoParaCstIpi), ""},
        {"TIndicadorProcesso", IdaEVolta(IndicadorProcessoParaTexto, TextoParaIndicadorProcesso), ""},
        {"TCRT", IdaEVolta(CRTParaTexto, TextoParaCRT), ""},
        {"TIndicadorTotal", IdaEVolta(IndicadorTotalParaTexto, TextoParaIndicadorTotal), ""},
        {"TECFModRef", IdaEVolta(ModeloECFParaTexto, TextoParaModeloECF), ""},
        {"TISSQNcSitTrib", IdaEVolta(ISSQNcSitTribParaTexto, TextoParaISSQNcSitTrib), ""},
        {"TDestinoOperacao", IdaEVolta(DestinoOperacaoParaTexto, TextoParaDestinoOperacao), ""},
        {"TConsumidorFinal", IdaEVolta(ConsumidorFinalParaTexto, TextoParaConsumidorFinal), ""},
        {"TPresencaComprador", IdaEVolta(PresencaCompradorParaTexto, TextoParaPresencaComprador), ""},
        {"TFormaPagamento", IdaEVolta(FormaPagamentoParaTexto, TextoParaFormaPagamento), ""},
        {"TBandeiraCartao", IdaEVolta(BandeiraCartaoParaTexto, TextoParaBandeiraCartao), ""},
        {"TTipoViaTransp", IdaEVolta(TipoViaTranspParaTexto, TextoParaTipoViaTransp), ""},
        {"TTipoIntermedio", IdaEVolta(TipoIntermedioParaTexto, TextoParaTipoIntermedio), ""},
        {"TindISS", IdaEVolta(IndISSParaTexto, TextoParaIndISS), ""},
        {"TIndSomaPISST", IdaEVolta(IndSomaPISSTParaTexto, TextoParaIndSomaPISST), ""},
        {"TIndSomaCOFINSST", IdaEVolta(IndSomaCOFINSSTParaTexto, TextoParaIndSomaCOFINSST), ""},
        {"TFinalidadeNFe", IdaEVolta(FinalidadeNFeParaTexto, TextoParaFinalidadeNFe), ""},
        {"TTipoOperacao", IdaEVolta(TipoOperacaoVeiculoParaTexto, TextoParaTipoOperacaoVeiculo), ""},
        {"TCondicaoVeiculo", IdaEVolta(CondicaoVeiculoParaTexto, TextoParaCondicaoVeiculo), ""},
        {"TTipoArma", IdaEVolta(TipoArmaParaTexto, TextoParaTipoArma), ""},
        {"TIndEscala", IdaEVolta(IndEscalaParaTexto, TextoParaIndEscala), ""},
        {"TModalidadeFrete", IdaEVolta(ModalidadeFreteParaTexto, TextoParaModalidadeFrete), ""},
        {"TindIntermed", IdaEVolta(IndIntermedParaTexto, TextoParaIndIntermed), ""},
        {"TtpAto", IdaEVolta(TpAtoParaTexto, TextoParaTpAto), ""},
        {"TindImport", IdaEVolta(IndImportParaTexto, TextoParaIndImport), ""},
        {"TmotRedAdRem", IdaEVolta(MotRedAdRemParaTexto, TextoParaMotRedAdRem), ""},
        {"TtpGuia", IdaEVolta(TpGuiaParaTexto, TextoParaTpGuia), ""},
        {"TtpNFDebito", IdaEVolta(TpNFDebitoParaTexto, TextoParaTpNFDebito), ""},
        {"TtpNFCredito", IdaEVolta(TpNFCreditoParaTexto, TextoParaTpNFCredito), ""},
        {"TCSTIS", IdaEVolta(CSTISParaTexto, TextoParaCSTIS), ""},
        {"TTpCredPresIBSZFM", IdaEVolta(TpCredPresIBSZFMParaTexto, TextoParaTpCredPresIBSZFM), ""},
        {"TModeloDF", IdaEVolta(ModeloDFParaTexto, TextoParaModeloDF), ""},
        {"TTipoAutor", IdaEVolta(TipoAutorParaTexto, TextoParaTipoAutor), ""},
        {"TIndOperacao", IdaEVolta(IndOperacaoCSCParaTexto, TextoParaIndOperacaoCSC), ""},
        {"TAutorizacao", IdaEVolta(TipoAutorizacaoParaTexto, TextoParaTipoAutorizacao), ""},
        {"TtpMotivo", IdaEVolta(MotivoParaTexto, TextoParaMotivo), ""},
    };
    // As nothing is expected, whatever text is printed on a failure comes from the round trip
    // itself.
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;

    // The not-informed value of three tables is the empty code both ways.
    bool ok = false;
    // dbisNaoInformado does not appear in the listing of its table, which ends at
    // dbisValordaOperacao=6, so the walks over the enum do not reach it. It needs its own check in
    // both directions.
    EXPECT_EQ(TextoParaDeterminacaoBaseIcmsST(ok, ""), dbisNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DeterminacaoBaseIcmsSTParaTexto(dbisNaoInformado), "");
    // ok is true after the check above. Unless it is set back, the next EXPECT_TRUE would pass
    // even if the reader never wrote to it.
    ok = false;
    // As with the ICMS ST table, an empty code is a successful reading and not an error: the field
    // was simply not informed.
    EXPECT_EQ(TextoParaMotivoDesoneracaoICMS(ok, ""), mdiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(MotivoDesoneracaoICMSParaTexto(mdiNaoInformado), "");
    // The number itself matters. The edge cases below compare the reading of an empty card brand
    // with 255, and the value must stay clear of the brands counted from 0.
    EXPECT_EQ(int(bcNaoInformado), 255);
}

// Works in three stages: the full table in both directions, then codes that have no member of
// their own, then the lookup by document kind. The last stage adds to the shared registry and does
// not undo it, so later code in the same process sees the registry as this test leaves it.
TEST(NFeCodeTables, EventCodes)
{
    // Codes and members pair off one to one, which the loop below needs, since it goes from code
    // to member and back to the same code. The order of the rows has no effect. "-99999" is listed
    // because teNaoMapeado has a code of its own and can be read and written like the others.
    const std::vector<std::pair<const char*, TQvTipoEvento>> eventosNFe = {
        {"-99999", teNaoMapeado},
        {"110110", teCCe},
        {"110111", teCancelamento},
        {"110112", teCancSubst},
        {"110140", teEPECNFe},
        {"111500", tePedProrrog1},
        {"111501", tePedProrrog2},
        {"111502", teCanPedProrrog1},
        {"111503", teCanPedProrrog2},
        {"210200", teManifDestConfirmacao},
        {"210210", teManifDestCiencia},
        {"210220", teManifDestDesconhecimento},
        {"210240", teManifDestOperNaoRealizada},
        {"610600", teRegistroCTe},
        {"610614", teMDFeAutorizadoComCTe},
        {"790700", teAverbacaoExportacao},
        {"990900", teVistoriaSuframa},
        {"990910", teConfInternalizacao},
        {"110180", teComprEntrega},
        {"610554", teRegPasAutMDFeComCte},
        {"610510", teRegPasNfeProMDFe},
        {"610615", teCancelamentoMDFeAutComCTe},
        {"610610", teMDFeAutorizado},
        {"110130", teComprEntregaNFe},
        {"110131", teCancComprEntregaNFe},
        {"110150", teAtorInteressadoNFe},
        {"610130", teComprEntregaCTe},
        {"610131", teCancComprEntregaCTe},
        {"610601", teCTeCancelado},
        {"110192", teInsucessoEntregaNFe},
        {"110193", teCancInsucessoEntregaNFe},
        {"610514", teRegPasNfeProMDFeCte},
        {"610500", teRegistroPassagemNFe},
        {"110750", teConcFinanceira},
        {"110751", teCancConcFinanceira},
        {"510630", teRegistroPassagemMDFe},
        {"110001", teCancGenerico},
        {"112110", tePagIntegLibCredPresAdq},
        {"112120", teImporALCZFM},
        {"112130", tePerecPerdaRouboFurtoTranspContratFornec},
        {"112140", teFornecNaoRealizPagAntec},
        {"211110", teSolicApropCredPres},
        {"211120", teDestItemConsPessoal},
        {"211124", tePerecPerdaRouboFurtoTranspContratAqu},
        {"211128", teAceiteDebitoApuracaoNotaCredito},
        {"211130", teImobilizacaoItem},
        {"211140", teSolicApropCredCombustivel},
        {"211150", teSolicApropCredBensServicos},
        {"212110", teManifPedTransfCredIBSSucessao},
        {"212120", teManifPedTransfCredCBSSucessao},
        {"112150", teAtualizacaoDataPrevisaoEntrega},
    };
    // Every NF-e event code reads back as its member, and agrees with the
    // document-wide code of that member.
    for (const auto& [codigo, membro] : eventosNFe) {
        // Declared inside the loop so that each code starts from false and has to earn its true.
        bool ok = false;
        EXPECT_EQ(TextoParaTipoEvento(ok, codigo), membro) << codigo;
        EXPECT_TRUE(ok) << codigo;
        // The way back uses the general event writer, not one made for this document, so the two
        // tables cannot drift apart unnoticed.
        EXPECT_EQ(TipoEventoParaTexto(membro), codigo) << NomeMembro(membro);
    }
    // Starts at true so that the EXPECT_FALSE below proves the reader cleared it.
    bool ok = true;
    // 110113 is in no row of the table. The reader answers with teNaoMapeado and false and does
    // not raise.
    EXPECT_EQ(TextoParaTipoEvento(ok, "110113"), teNaoMapeado);
    EXPECT_FALSE(ok);
    // Same member as for the unknown code, but with ok true, because the text is the proper code
    // of teNaoMapeado. A caller who needs to tell the two apart must look at ok and not at the
    // member.
    EXPECT_EQ(TextoParaTipoEvento(ok, "-99999"), teNaoMapeado);
    EXPECT_TRUE(ok);

    // Registered at start-up under "NFe"; any letter case finds it, other
    // kinds stay unmapped and a second registration changes nothing.
    ok = false;
    // The kind is given in lower case while the converter is registered as "NFe", so this fails if
    // the search compares letters exactly.
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110111", "nfe"), teCancelamento);
    EXPECT_TRUE(ok);
    // This converter would answer teCCe to any code. If it took the place of the first one, 110112
    // would read as teCCe below instead of teCancSubst. The spelling "nFE" shows that the check
    // for an existing entry ignores letter case too, and not only the search.
    RegistrarConversorTipoEvento(
        [](bool& k, std::string_view) {
            k = true;
            return teCCe;
        },
        "nFE");
    // Runs the module's own registration once more, to show that repeating it is harmless.
    RegistrarConversoresNFe();
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110112", "NFe"), teCancSubst);
    ok = false;
    // 110111 was read as teCancelamento under "nfe". Here the same code gives teNaoMapeado and
    // false, so the kind takes part in the choice and there is no falling back to the converter of
    // another kind.
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110111", "CTe"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

// The exact readers have no bool to report through, so a code outside their table raises. The
// message carries the enum's type name and the rejected text, and it is compared whole: a change
// of wording or of type name breaks this test.
TEST(NFeCodeTables, ExactSearchesRaiseWithTheirTypeName)
{
    // MensagemDe catches the error and hands back its message, so building the list does not end
    // the test. The inputs sit just outside the tables. "8" follows the last guide code, 7, and
    // "06" the last credit code, 05. "1" fails because the debit codes have two digits, and "00"
    // because the CST code is "000": nothing is padded or read as a number.
    const std::vector<std::pair<std::string, std::string>> erros = {
        {MensagemDe([] { TextoParaIndicadorPagamento("3"); }), "Valor string inválido para TIndicadorPagamento: 3"},
        {MensagemDe([] { TextoParaTpGuia("8"); }), "Valor string inválido para TtpGuia: 8"},
        {MensagemDe([] { TextoParaTpNFDebito("1"); }), "Valor string inválido para TtpNFDebito: 1"},
        {MensagemDe([] { TextoParaTpNFCredito("06"); }), "Valor string inválido para TtpNFCredito: 06"},
        {MensagemDe([] { TextoParaCSTIS("00"); }), "Valor string inválido para TCSTIS: 00"},
        {MensagemDe([] { TextoParaTpCredPresIBSZFM("5"); }), "Valor string inválido para TTpCredPresIBSZFM: 5"},
    };
    for (const auto& [obtida, esperada] : erros)
        EXPECT_EQ(obtida, esperada);
}

// Covers what the walks over the enums cannot show: empty and unknown codes, missing leading
// zeros, letter case, and values outside an enum. The first part goes through a table of readings,
// the rest checks single conversions.
TEST(NFeCodeTables, EdgeCases)
{
    // One reading: a label, the call, and the two results expected from it, the member and the
    // success flag.
    struct Leitura {
        const char* nome;
        // Returns int so that readers of many different enums fit in one list; the members convert
        // to int without a cast.
        std::function<int(bool&)> ler;
        // A member or a plain number. The 255 of the empty card brand is the value of
        // bcNaoInformado.
        int esperado;
        // When this is false, esperado is the member the reader falls back to, not one that
        // matches the text.
        bool okEsperado;
    };
    // The fallback differs by table and can look like a real answer: CRT "5" gives
    // crtRegimeNormal, brand "28" gives bcVisa, tpAto "8" gives taNenhum, so ok has to be checked.
    // Codes match as whole text: "01" is not the reason "1", and payment "1" is not "01". Letters
    // match in either case, as "n" and "s" show. The service name shared by three layouts reads as
    // the last, LayNFeEventoAN. The version numbers 0 and 5 are accepted and land on ve200 and
    // ve400.
    const std::vector<Leitura> leituras = {
        {"CRT vazio", [](bool& ok) { return TextoParaCRT(ok, ""); }, crtRegimeNormal, true},
        {"CRT 5", [](bool& ok) { return TextoParaCRT(ok, "5"); }, crtRegimeNormal, false},
        {"IndTot 2", [](bool& ok) { return TextoParaIndicadorTotal(ok, "2"); }, itNaoSomaTotalNFe, false},
        {"IndTot 1", [](bool& ok) { return TextoParaIndicadorTotal(ok, "1"); }, itSomaTotalNFe, true},
        {"tBand vazio", [](bool& ok) { return TextoParaBandeiraCartao(ok, ""); }, 255, true},
        {"tBand 28", [](bool& ok) { return TextoParaBandeiraCartao(ok, "28"); }, bcVisa, false},
        {"tBand 1", [](bool& ok) { return TextoParaBandeiraCartao(ok, "1"); }, bcVisa, false},
        {"tPag 91", [](bool& ok) { return TextoParaFormaPagamento(ok, "91"); }, fpPagamentoPosterior, true},
        {"tPag 20", [](bool& ok) { return TextoParaFormaPagamento(ok, "20"); }, fpPagamentoInstantaneoEstatico, true},
        {"tPag 1", [](bool& ok) { return TextoParaFormaPagamento(ok, "1"); }, fpDinheiro, false},
        {"cSitTrib n", [](bool& ok) { return TextoParaISSQNcSitTrib(ok, "n"); }, ISSQNcSitTribNORMAL, true},
        {"indEscala s", [](bool& ok) { return TextoParaIndEscala(ok, "s"); }, ieRelevante, true},
        {"tpAto 08", [](bool& ok) { return TextoParaTpAto(ok, "08"); }, taTermoAcordo, true},
        {"tpAto 8", [](bool& ok) { return TextoParaTpAto(ok, "8"); }, taNenhum, false},
        {"motDes 01", [](bool& ok) { return TextoParaMotivoDesoneracaoICMS(ok, "01"); }, mdiTaxi, false},
        {"motDes 12", [](bool& ok) { return TextoParaMotivoDesoneracaoICMS(ok, "12"); }, mdiOrgaoFomento, true},
        {"modBCST 7", [](bool& ok) { return TextoParaDeterminacaoBaseIcmsST(ok, "7"); }, dbisPrecoTabelado, false},
        {"tpAutor 4", [](bool& ok) { return TextoParaTipoAutor(ok, "4"); }, taEmpresaEmitente, false},
        {"tpAutorizacao vazio", [](bool& ok) { return TextoParaTipoAutorizacao(ok, ""); }, taNaoInformar, true},
        {"servico RecepcaoEvento", [](bool& ok) { return ServicoParaLayOut(ok, "recepcaoevento"); }, LayNFeEventoAN,
         true},
        {"servico URL-QRCode", [](bool& ok) { return ServicoParaLayOut(ok, "URL-QRCode"); }, LayNfeRecepcao, false},
        {"versao 3.10", [](bool& ok) { return NumeroParaVersaoDF(ok, 3.10); }, ve310, true},
        {"versao 3.00", [](bool& ok) { return NumeroParaVersaoDF(ok, 3.00); }, ve300, true},
        {"versao 2.00", [](bool& ok) { return NumeroParaVersaoDF(ok, 2.00); }, ve200, true},
        {"versao 0", [](bool& ok) { return NumeroParaVersaoDF(ok, 0); }, ve200, true},
        {"versao 4.00", [](bool& ok) { return NumeroParaVersaoDF(ok, 4.00); }, ve400, true},
        {"versao 5", [](bool& ok) { return NumeroParaVersaoDF(ok, 5); }, ve400, true},
        {"modelo 65", [](bool& ok) { return TextoParaModeloDF(ok, "65"); }, moNFCe, true},
    };
    for (const auto& l : leituras) {
        // Starts at the opposite of the expected flag, so a reader that leaves ok untouched fails
        // whether it should report success or failure.
        bool ok = !l.okEsperado;
        // The call has to come before the check of ok, since it is what sets it.
        EXPECT_EQ(l.ler(ok), l.esperado) << l.nome;
        EXPECT_EQ(ok, l.okEsperado) << l.nome;
    }

    EXPECT_EQ(CRTParaTexto(crtRegimeNormal), "3");
    // The code comes from the table and not from the position: bcOutros follows bcTicket=27
    // directly but is written as 99.
    EXPECT_EQ(BandeiraCartaoParaTexto(bcOutros), "99");
    EXPECT_EQ(FormaPagamentoParaTexto(fpRegimeEspecial), "98");
    // toOutros is the last member and its code is 0, so code 0 must not be taken for the first
    // member.
    EXPECT_EQ(TipoOperacaoVeiculoParaTexto(toOutros), "0");
    // The exact readers raise on unknown text, but the empty text is a known code here because
    // ipNenhum carries it. The same holds for cstisNenhum below.
    EXPECT_EQ(TextoParaIndicadorPagamento(""), ipNenhum);
    EXPECT_EQ(TextoParaCSTIS(""), cstisNenhum);
    // The enum has four members, so 9 lies outside it. Both writers must answer with the empty
    // text instead of raising or reading beyond their table.
    EXPECT_EQ(IndicadorPagamentoParaTexto(static_cast<TIndicadorPagamento>(9)), "");
    EXPECT_EQ(IndicadorPagamentoParaTextoIndexado(static_cast<TIndicadorPagamento>(9)), "");
    // This gives the short name of the model, not its code, which for the same member is "65".
    EXPECT_EQ(ModeloDFParaNome(moNFCe), "NFCe");
    EXPECT_EQ(ModeloDFParaNome(moNFe), "NFe");
    // The version is a floating-point number here, and 3.10 has no exact binary form, hence the
    // comparison with tolerance.
    EXPECT_DOUBLE_EQ(VersaoDFParaNumero(ve310), 3.10);
    // A value outside the enum gives 0. Reading 0 back gives ve200, as the table above shows, so
    // the trip through the number does not restore such a value.
    EXPECT_DOUBLE_EQ(VersaoDFParaNumero(static_cast<TVersaoDF>(7)), 0);
    // The QR code version is a whole number, 2, which matches its text code "2" and not the "2.00"
    // style of the document version.
    EXPECT_DOUBLE_EQ(VersaoQrCodeParaNumero(veqr200), 2);
    EXPECT_EQ(TipoAutorizacaoParaTexto(taNaoInformar), "");
    // taEmpresaSucessora was placed after taOutros=9 but has the lower code 8, another case where
    // position and code part ways.
    EXPECT_EQ(TipoAutorParaTexto(taEmpresaSucessora), "8");
    // A web service's schema: service name -> layout -> schema -> file stem.
    bool ok = false;
    // Traced through: "NfeAutorizacao" gives LayNfeAutorizacao, that gives schNfe, and that gives
    // "Nfe". A change in any of the three tables can break this chain although each call still
    // works by itself.
    EXPECT_EQ(SchemaNFeParaTexto(LayOutParaSchemaNFe(ServicoParaLayOut(ok, "NfeAutorizacao"))), "Nfe");
}

// Pins the texts meant for printing, letter by letter, including capitals, accents and the spacing
// round the dash. That spacing differs between tables: freight uses "9 - SEM FRETE", vehicle
// tables use "9-OUTRAS".
TEST(NFePrintDescriptions, Texts)
{
    // Free text replaces the description only for fpOutro, and only when it is not empty;
    // fpDinheiro ignores it. Freight wording depends on the version: code 0 reads EMITENTE under
    // ve310 and REMETENTE under ve400. Unknown vehicle codes are put straight before the fallback
    // text, as in "28NÃO DEFINIDO". Species 7 prints as "07-COLEÇÃO", but the unknown 8 gets no
    // zero. VIN tells "R" from "r" and drops the unknown letter. CombDescricaoDoCodigo returns an
    // unknown code unchanged.
    const std::vector<Caso> casos = {
        {"fpOutro livre", FormaPagamentoParaDescricao(fpOutro, "Vale Presente"), "Vale Presente"},
        {"fpOutro vazio", FormaPagamentoParaDescricao(fpOutro, ""), "Outro"},
        {"fpDinheiro livre", FormaPagamentoParaDescricao(fpDinheiro, "Qualquer"), "Dinheiro"},
        {"simples", FormaPagamentoParaDescricaoSimples(fpPagamentoInstantaneo), "PIX - Dinâmico"},
        {"falha", FormaPagamentoParaDescricaoSimples(fpFalhaHardware), "Falha de hardware do sistema emissor"},
        {"bandeira", BandeiraCartaoParaDescricao(bcDinersClub), "Diners Club"},
        {"bandeira 255", BandeiraCartaoParaDescricao(bcNaoInformado), ""},
        {"processo", IndicadorProcessoParaDescricao(ipSecexRFB), "SECEX / RFB"},
        {"frete 3.10", ModalidadeFreteParaDescricao(mfContaEmitente, ve310), "0 - EMITENTE"},
        {"frete 4.00", ModalidadeFreteParaDescricao(mfContaEmitente, ve400), "0 - REMETENTE"},
        {"frete dest 2.00", ModalidadeFreteParaDescricao(mfContaDestinatario, ve200), "1 - DEST/REM"},
        {"frete dest 4.00", ModalidadeFreteParaDescricao(mfContaDestinatario, ve400), "1 - DESTINATARIO"},
        {"sem frete", ModalidadeFreteParaDescricao(mfSemFrete, ve400), "9 - SEM FRETE"},
        {"tpOP", TipoOperacaoVeiculoParaDescricao(toFaturamentoDireto), "2-FAT. DIRETO CONS. FINAL"},
        {"condVeic", CondicaoVeiculoParaDescricao(cvSemiAcabado), "3-SEMI-ACABADO"},
        {"tpArma", TipoArmaParaDescricao(taUsoRestrito), "1-USO RESTRITO"},
        {"cor 05", CorDENATRANParaDescricao("05"), "05-CINZA"},
        {"cor AB", CorDENATRANParaDescricao("AB"), "ABNÃO DEFINIDA"},
        {"comb 16", TipoCombustivelParaDescricao("16"), "16-ÁLCOOL/GASOLINA"},
        {"comb 28", TipoCombustivelParaDescricao("28"), "28NÃO DEFINIDO"},
        {"restricao 9", RestricaoVeiculoParaDescricao(9), "9-OUTRAS"},
        {"restricao 0", RestricaoVeiculoParaDescricao(0), "0-NÃO HÁ"},
        {"restricao 5", RestricaoVeiculoParaDescricao(5), "5NÃO DEFINIDO"},
        {"especie 7", EspecieVeiculoParaDescricao(7), "07-COLEÇÃO"},
        {"especie 8", EspecieVeiculoParaDescricao(8), "8NÃO DEFINIDA"},
        {"tipo 26", TipoVeiculoParaDescricao(26), "26-MOTOR-CASA"},
        {"tipo 27", TipoVeiculoParaDescricao(27), "27NÃO DEFINIDO"},
        {"VIN R", VINParaDescricao("R"), "R-REMARCADO"},
        {"VIN N", VINParaDescricao("N"), "N-NORMAL"},
        {"VIN r", VINParaDescricao("r"), "NÃO DEFINIDA"},
        {"combModelo 18", CombDescricaoDoCodigo("18"), "18 - GASOLINA/ELETRICO"},
        {"combModelo 02", CombDescricaoDoCodigo("02"), "02 - GASOLINA"},
        {"combModelo 19", CombDescricaoDoCodigo("19"), "19"},
        {"combModelo X", CombDescricaoDoCodigo("X"), "X"},
        {"combModelo vazio", CombDescricaoDoCodigo(""), ""},
    };
    // Compares the exact texts first; the two loops after it ask only that a text exists, so a new
    // member without a description is caught even before it gets a row above.
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;
    // Every payment form and brand has a text.
    for (std::size_t i = 0; i < QtdMembros<TFormaPagamento>(); ++i)
        EXPECT_FALSE(FormaPagamentoParaDescricaoSimples(TFormaPagamento(i)).empty()) << i;
    // Turning the index into a member relies on the brands being numbered from 0 without gaps.
    // bcNaoInformado, at 255, lies outside this count, and rightly so: its description is empty,
    // as the row "bandeira 255" expects.
    for (std::size_t i = 0; i < QtdMembros<TBandeiraCartao>(); ++i)
        EXPECT_FALSE(BandeiraCartaoParaDescricao(TBandeiraCartao(i)).empty()) << i;
}
