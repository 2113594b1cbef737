/*
 * Pins the fiscal code tables by comparing what the converters return with literals kept in the
 * tests, so a change of a member, its position or its code shows up as a failed expectation. The
 * list and round-trip tests gather rows of a name, an obtained text and an expected text, and one
 * loop compares them. The other tests take the converters through refused input, shared codes,
 * empty codes and fallbacks. Three reading styles are exercised: routines that raise, routines
 * that return a bool and fill an argument, and the leg routines that report through an ok flag.
 */
#include "fiscal/base/DFeCodes.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/LegConversao.h"

#include "tests/fiscal/CodeTableChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qvfiscal;
using namespace qvtest;

// A member's place in its literal counts as much as its code, because the text is compared whole:
// RTISSNenhum=0 stands last although its code is the lowest. The Nomes rows hold names alone; the
// Listagem rows hold name=code, and a member with an empty code ends at the sign, as in oeVazio=.
TEST(GenericCodeTables, EveryMemberInOrderWithItsCode)
{
    // TCSTIcms has two rows since it is written and read through different codes: cstICMSOutraUF
    // is written 90 but read from 91, and cstRep41 is written 41 but read from 41rep. Event codes
    // are not unique either: 110112 belongs to both teEncerramento and teCancSubst, so a code
    // alone does not identify an event member.
    const std::vector<Caso> casos = {
        {"TQvTipoCampo", Nomes<TQvTipoCampo>(),
         "tcStr tcInt tcInt64 tcDat tcDatHor tcEsp tcDe1 tcDe2 tcDe3 tcDe4 tcDe5 tcDe6 tcDe7 tcDe8 "
         "tcDe10 tcHor tcDatCFe tcHorCFe tcDatVcto tcDatHorCFe tcBool tcStrOrig tcNumStr tcDatUSA "
         "tcBoolStr tcDatBol"},
        {"TQvTagAssinatura", Nomes<TQvTagAssinatura>(),
         "taSempre taNunca taSomenteSeAssinada taSomenteParaNaoAssinada"},
        {"TPosRecibo", Nomes<TPosRecibo>(), "prCabecalho prRodape prEsquerda"},
        {"TPosReciboLayout", Nomes<TPosReciboLayout>(), "prlPadrao prlBarra"},
        {"TSchemaDFe", Nomes<TSchemaDFe>(),
         "schresNFe schresEvento schprocNFe schprocEventoNFe schresCTe schprocCTe schprocCTeOS "
         "schprocEventoCTe schresMDFe schprocMDFe schprocEventoMDFe schresBPe schprocBPe "
         "schprocEventoBPe schprocGTVe schprocCTeSimp"},
        {"TipoAmbienteParaTexto", Listagem<TQvTipoAmbiente>(TipoAmbienteParaTexto), "taProducao=1 taHomologacao=2"},
        {"legTipoEmissaoParaTexto", Listagem<TQvTipoEmissao>(legTipoEmissaoParaTexto),
         "teNormal=1 teContingencia=2 teSCAN=3 teDPEC=4 teFSDA=5 teSVCAN=6 teSVCRS=7 teSVCSP=8 "
         "teOffLine=9"},
        {"TipoImpressaoParaTexto", Listagem<TQvTipoImpressao>(TipoImpressaoParaTexto),
         "tiSemGeracao=0 tiRetrato=1 tiPaisagem=2 tiSimplificado=3 tiNFCe=4 tiMsgEletronica=5"},
        {"ProcessoEmissaoParaTexto", Listagem<TQvProcessoEmissao>(ProcessoEmissaoParaTexto),
         "peAplicativoContribuinte=0 peAvulsaFisco=1 peAvulsaContribuinte=2 "
         "peContribuinteAplicativoFisco=3"},
        {"TipoNFeParaTexto", Listagem<TTipoNFe>(TipoNFeParaTexto), "tnEntrada=0 tnSaida=1"},
        {"IndicadorExParaTexto", Listagem<TIndicadorEx>(IndicadorExParaTexto), "tieNenhum= tieSim=1 tieNao=0"},
        {"OrigemMercadoriaParaTexto", Listagem<TOrigemMercadoria>(OrigemMercadoriaParaTexto),
         "oeNacional=0 oeEstrangeiraImportacaoDireta=1 oeEstrangeiraAdquiridaBrasil=2 "
         "oeNacionalConteudoImportacaoSuperior40=3 oeNacionalProcessosBasicos=4 "
         "oeNacionalConteudoImportacaoInferiorIgual40=5 oeEstrangeiraImportacaoDiretaSemSimilar=6 "
         "oeEstrangeiraAdquiridaBrasilSemSimilar=7 oeNacionalConteudoImportacaoSuperior70=8 "
         "oeReservadoParaUsoFuturo=9 oeVazio="},
        {"CSOSNIcmsParaTexto", Listagem<TCSOSNIcms>(CSOSNIcmsParaTexto),
         "csosnVazio= csosn101=101 csosn102=102 csosn103=103 csosn201=201 csosn202=202 csosn203=203 "
         "csosn300=300 csosn400=400 csosn500=500 csosn900=900"},
        {"CSTPisParaTexto", Listagem<TCSTPis>(CSTPisParaTexto),
         "pis01=01 pis02=02 pis03=03 pis04=04 pis05=05 pis06=06 pis07=07 pis08=08 pis09=09 pis49=49 "
         "pis50=50 pis51=51 pis52=52 pis53=53 pis54=54 pis55=55 pis56=56 pis60=60 pis61=61 pis62=62 "
         "pis63=63 pis64=64 pis65=65 pis66=66 pis67=67 pis70=70 pis71=71 pis72=72 pis73=73 pis74=74 "
         "pis75=75 pis98=98 pis99=99"},
        {"CSTCofinsParaTexto", Listagem<TCSTCofins>(CSTCofinsParaTexto),
         "cof01=01 cof02=02 cof03=03 cof04=04 cof05=05 cof06=06 cof07=07 cof08=08 cof09=09 cof49=49 "
         "cof50=50 cof51=51 cof52=52 cof53=53 cof54=54 cof55=55 cof56=56 cof60=60 cof61=61 cof62=62 "
         "cof63=63 cof64=64 cof65=65 cof66=66 cof67=67 cof70=70 cof71=71 cof72=72 cof73=73 cof74=74 "
         "cof75=75 cof98=98 cof99=99"},
        {"TpIntegraParaTexto", Listagem<TtpIntegra>(TpIntegraParaTexto),
         "tiNaoInformado= tiPagIntegrado=1 tiPagNaoIntegrado=2"},
        {"IndIEDestParaTexto", Listagem<TindIEDest>(IndIEDestParaTexto),
         "inContribuinte=1 inIsento=2 inNaoContribuinte=9"},
        {"RegTribISSQNParaTexto", Listagem<TRegTribISSQN>(RegTribISSQNParaTexto),
         "RTISSMicroempresaMunicipal=1 RTISSEstimativa=2 RTISSSociedadeProfissionais=3 "
         "RTISSCooperativa=4 RTISSMEI=5 RTISSMEEPP=6 RTISSNenhum=0"},
        {"IndIncentivoParaTexto", Listagem<TindIncentivo>(IndIncentivoParaTexto), "iiSim=1 iiNao=2"},
        {"TpEnteGovParaTexto", Listagem<TtpEnteGov>(TpEnteGovParaTexto),
         "tcgNenhum= tcgUniao=1 tcgEstados=2 tcgDistritoFederal=3 tcgMunicipios=4"},
        {"TpOperGovParaTexto", Listagem<TtpOperGov>(TpOperGovParaTexto),
         "togNenhum= togFornecimento=1 togRecebimentoPag=2"},
        {"CSTIBSCBSParaTexto", Listagem<TCSTIBSCBS>(CSTIBSCBSParaTexto),
         "cstNenhum= cst000=000 cst010=010 cst011=011 cst200=200 cst220=220 cst221=221 cst222=222 "
         "cst400=400 cst410=410 cst510=510 cst515=515 cst550=550 cst620=620 cst800=800 cst810=810 "
         "cst811=811 cst820=820 cst830=830"},
        {"cCredPresParaTexto", Listagem<TcCredPres>(cCredPresParaTexto),
         "cpNenhum= cp01=01 cp02=02 cp03=03 cp04=04 cp05=05 cp06=06 cp07=07 cp08=08 cp09=09 cp10=10 "
         "cp11=11 cp12=12 cp13=13"},
        {"IndAceitacaoParaTexto", Listagem<TIndAceitacao>(IndAceitacaoParaTexto), "iaNaoAceite=0 iaAceite=1"},
        {"TipoEventoParaTexto", Listagem<TQvTipoEvento>(TipoEventoParaTexto),
         "teNaoMapeado=-99999 teCCe=110110 teCancelamento=110111 teManifDestConfirmacao=210200 "
         "teManifDestCiencia=210210 teManifDestDesconhecimento=210220 "
         "teManifDestOperNaoRealizada=210240 teEncerramento=110112 teEPEC=110113 "
         "teInclusaoCondutor=110114 teMultiModal=110160 teRegistroPassagem=310620 "
         "teRegistroPassagemBRId=510620 teEPECNFe=110140 teRegistroCTe=610600 "
         "teRegistroPassagemNFeCancelado=610501 teRegistroPassagemNFeRFID=610550 "
         "teCTeCancelado=610601 teMDFeCancelado=610611 teVistoriaSuframa=990900 tePedProrrog1=111500 "
         "tePedProrrog2=111501 teCanPedProrrog1=111502 teCanPedProrrog2=111503 "
         "teEventoFiscoPP1=411500 teEventoFiscoPP2=411501 teEventoFiscoCPP1=411502 "
         "teEventoFiscoCPP2=411503 teRegistroPassagemNFe=610500 teConfInternalizacao=990910 "
         "teCTeAutorizado=000000 teMDFeAutorizado=610610 tePrestDesacordo=610110 teGTV=110170 "
         "teMDFeAutorizado2=310610 teNaoEmbarque=110115 teMDFeCancelado2=310611 "
         "teMDFeAutorizadoComCTe=610614 teRegPasNfeProMDFe=610510 teRegPasNfeProMDFeCte=610514 "
         "teRegPasAutMDFeComCte=610554 teCancelamentoMDFeAutComCTe=610615 "
         "teAverbacaoExportacao=790700 teAutCteComplementar=240130 teCancCteComplementar=240131 "
         "teCTeSubstituicao=240140 teCTeAnulacao=240150 teLiberacaoEPEC=240160 "
         "teLiberacaoPrazoCanc=240170 teAutorizadoRedespacho=440130 "
         "teautorizadoRedespIntermed=440140 teAutorizadoSubcontratacao=440150 "
         "teautorizadoServMultimodal=440160 teCancSubst=110112 teAlteracaoPoltrona=110116 "
         "teComprEntrega=110180 teCancComprEntrega=110181 teInclusaoDFe=110115 "
         "teAutorizadoSubstituicao=240140 teAutorizadoAjuste=240150 teLiberacaoPrazoCancelado=240170 "
         "tePagamentoOperacao=110116 teExcessoBagagem=110117 teEncerramentoFisco=310112 "
         "teComprEntregaNFe=110130 teCancComprEntregaNFe=110131 teAtorInteressadoNFe=110150 "
         "teComprEntregaCTe=610130 teCancComprEntregaCTe=610131 teConfirmaServMDFe=110117 "
         "teAlteracaoPagtoServMDFe=110118 teCancPrestDesacordo=610111 teInsucessoEntregaCTe=110190 "
         "teCancInsucessoEntregaCTe=110191 teInsucessoEntregaNFe=110192 "
         "teCancInsucessoEntregaNFe=110193 teConcFinanceira=110750 teCancConcFinanceira=110751 "
         "teRegistroPassagemMDFe=510630 teCancGenerico=110001 tePagIntegLibCredPresAdq=112110 "
         "teImporALCZFM=112120 tePerecPerdaRouboFurtoTranspContratFornec=112130 "
         "teFornecNaoRealizPagAntec=112140 teSolicApropCredPres=211110 teDestItemConsPessoal=211120 "
         "tePerecPerdaRouboFurtoTranspContratAqu=211124 teAceiteDebitoApuracaoNotaCredito=211128 "
         "teImobilizacaoItem=211130 teSolicApropCredCombustivel=211140 "
         "teSolicApropCredBensServicos=211150 teManifPedTransfCredIBSSucessao=212110 "
         "teManifPedTransfCredCBSSucessao=212120 teAtualizacaoDataPrevisaoEntrega=112150"},
        {"CSTIcmsParaTexto", Listagem<TCSTIcms>(CSTIcmsParaTexto),
         "cstVazio= cst00=00 cst10=10 cst20=20 cst30=30 cst40=40 cst41=41 cst45=45 cst50=50 cst51=51 "
         "cst60=60 cst70=70 cst80=80 cst81=81 cst90=90 cstICMSOutraUF=90 cstICMSSN=SN cstPart10=10 "
         "cstPart90=90 cstRep41=41 cstRep60=60 cst02=02 cst15=15 cst53=53 cst61=61 cst01=01 cst12=12 "
         "cst13=13 cst14=14 cst21=21 cst72=72 cst73=73 cst74=74"},
        {"TCSTIcms read codes", Listagem(codigos::tabCSTIcmsLido),
         "cstVazio= cst00=00 cst10=10 cst20=20 cst30=30 cst40=40 cst41=41 cst45=45 cst50=50 cst51=51 "
         "cst60=60 cst70=70 cst80=80 cst81=81 cst90=90 cstICMSOutraUF=91 cstICMSSN=SN "
         "cstPart10=10part cstPart90=90part cstRep41=41rep cstRep60=60rep cst02=02 cst15=15 cst53=53 "
         "cst61=61 cst01=01 cst12=12 cst13=13 cst14=14 cst21=21 cst72=72 cst73=73 cst74=74"},
        {"TSituacaoDFe", Listagem(codigos::tabSituacaoDFe), "snAutorizado=1 snDenegado=2 snCancelado=3 snEncerrado=4"},
        {"TModal", Listagem(codigos::tabModal),
         "mdRodoviario=01 mdAereo=02 mdAquaviario=03 mdFerroviario=04 mdDutoviario=05 "
         "mdMultimodal=06"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

// Rows pair a writing routine with a reading routine and pass when IdaEVolta returns an empty
// text. The event table has no row here: members such as teNaoEmbarque and teInclusaoDFe share
// 110115, so reading the code back could not restore both.
TEST(GenericCodeTables, EveryMemberRoundTripsThroughItsCode)
{
    // cstICMSOutraUF, the partilha and the repasse members are written with
    // the code of an ordinary member and read only through their own codes.
    const std::vector<TCSTIcms> cstUmaVia = {cstICMSOutraUF, cstPart10, cstPart90, cstRep41, cstRep60};
    // Several writers appear twice, with their raising reader and with their Tentar reader, so
    // that the two searches cannot drift apart. The legCSTIcms row stops at cst61 by passing its
    // position plus one as a count: the legacy writer gives an empty text for the members after
    // it, such as cst01 and cst74, and one text cannot lead back to several members.
    const std::vector<Caso> casos = {
        {"TipoAmbiente", IdaEVolta(TipoAmbienteParaTexto, TextoParaTipoAmbiente), ""},
        {"TentarTipoAmbiente", IdaEVolta(TipoAmbienteParaTexto, TentarTextoParaTipoAmbiente), ""},
        {"OrigemMercadoria", IdaEVolta(OrigemMercadoriaParaTexto, TextoParaOrigemMercadoria), ""},
        {"TentarOrigemMercadoria", IdaEVolta(OrigemMercadoriaParaTexto, TentarTextoParaOrigemMercadoria), ""},
        {"CSTIcms", IdaEVolta(CSTIcmsParaTexto, TextoParaCSTIcms, cstUmaVia), ""},
        {"TentarCSTIcms", IdaEVolta(CSTIcmsParaTexto, TentarTextoParaCSTIcms, cstUmaVia), ""},
        {"CSOSNIcms", IdaEVolta(CSOSNIcmsParaTexto, TextoParaCSOSNIcms), ""},
        {"TentarCSOSNIcms", IdaEVolta(CSOSNIcmsParaTexto, TentarTextoParaCSOSNIcms), ""},
        {"CSTPis", IdaEVolta(CSTPisParaTexto, TextoParaCSTPis), ""},
        {"TentarCSTPis", IdaEVolta(CSTPisParaTexto, TentarTextoParaCSTPis), ""},
        {"CSTCofins", IdaEVolta(CSTCofinsParaTexto, TextoParaCSTCofins), ""},
        {"TentarCSTCofins", IdaEVolta(CSTCofinsParaTexto, TentarTextoParaCSTCofins), ""},
        {"TpEnteGov", IdaEVolta(TpEnteGovParaTexto, TextoParaTpEnteGov), ""},
        {"TentarTpEnteGov", IdaEVolta(TpEnteGovParaTexto, TentarTextoParaTpEnteGov), ""},
        {"TpOperGov", IdaEVolta(TpOperGovParaTexto, TextoParaTpOperGov), ""},
        {"TentarTpOperGov", IdaEVolta(TpOperGovParaTexto, TentarTextoParaTpOperGov), ""},
        {"CSTIBSCBS", IdaEVolta(CSTIBSCBSParaTexto, TextoParaCSTIBSCBS), ""},
        {"TentarCSTIBSCBS", IdaEVolta(CSTIBSCBSParaTexto, TentarTextoParaCSTIBSCBS), ""},
        {"CCredPres", IdaEVolta(cCredPresParaTexto, TextoParaCCredPres), ""},
        {"TentarCCredPres", IdaEVolta(cCredPresParaTexto, TentarTextoParaCCredPres), ""},
        {"IndAceitacao", IdaEVolta(IndAceitacaoParaTexto, TextoParaIndAceitacao), ""},
        {"TentarIndAceitacao", IdaEVolta(IndAceitacaoParaTexto, TentarTextoParaIndAceitacao), ""},
        {"legTipoImpressao", IdaEVolta(legTipoImpressaoParaTexto, legTextoParaTipoImpressao), ""},
        {"legTipoEmissao", IdaEVolta(legTipoEmissaoParaTexto, legTextoParaTipoEmissao), ""},
        {"legTipoAmbiente", IdaEVolta(legTipoAmbienteParaTexto, legTextoParaTipoAmbiente), ""},
        {"legProcessoEmissao", IdaEVolta(legProcessoEmissaoParaTexto, legTextoParaProcessoEmissao), ""},
        {"legOrigem", IdaEVolta(legOrigemParaTexto, legTextoParaOrigem), ""},
        {"legCSOSNIcms", IdaEVolta(legCSOSNIcmsParaTexto, legTextoParaCSOSNIcms), ""},
        {"legCSTIcms", IdaEVolta(legCSTIcmsParaTexto, legTextoParaCSTIcms, std::size_t(cst61) + 1, cstUmaVia), ""},
        {"legCSTPis", IdaEVolta(legCSTPisParaTexto, legTextoParaCSTPis), ""},
        {"legCSTCofins", IdaEVolta(legCSTCofinsParaTexto, legTextoParaCSTCofins), ""},
        {"legRegTribISSQN", IdaEVolta(legRegTribISSQNParaTexto, legTextoParaRegTribISSQN), ""},
        {"legIndIEDest", IdaEVolta(legIndIEDestParaTexto, legTextoParaIndIEDest), ""},
        {"legIndIncentivo", IdaEVolta(legIndIncentivoParaTexto, legTextoParaIndIncentivo), ""},
        {"legTpIntegra", IdaEVolta(legTpIntegraParaTexto, legTextoParaTpIntegra), ""},
        {"legIndicadorEx", IdaEVolta(legIndicadorExParaTexto, legTextoParaIndicadorEx), ""},
        {"TipoNF", IdaEVolta(TipoNFParaTexto, TextoParaTipoNF), ""},
        {"SituacaoDFe", IdaEVolta(codigos::tabSituacaoDFe, TextoParaSituacaoDFe), ""},
        {"Modal", IdaEVolta(codigos::tabModal, TextoParaModal), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;

    // The old lists of the legacy routines agree with the direct tables.
    for (std::size_t i = 0; i < QtdMembros<TRegTribISSQN>(); ++i)
        EXPECT_EQ(legRegTribISSQNParaTexto(TRegTribISSQN(i)), RegTribISSQNParaTexto(TRegTribISSQN(i)));
    // cst61 itself is still inside the legacy range, so the comparison is <=. There the legacy
    // text must equal the direct one, 61; at the next member, cst01, it must be empty while the
    // direct routine gives 01. A member inserted before cst61 therefore needs a legacy code as
    // well.
    for (std::size_t i = 0; i < QtdMembros<TCSTIcms>(); ++i)
        EXPECT_EQ(legCSTIcmsParaTexto(TCSTIcms(i)), i <= std::size_t(cst61) ? CSTIcmsParaTexto(TCSTIcms(i)) : "")
            << NomeMembro(TCSTIcms(i));
    // The emission codes run without a gap from 1, so the expected text is the position plus one:
    // teNormal at 0 gives 1 and teOffLine at 8 gives 9. This holds only while the codes stay
    // consecutive and in member order.
    for (std::size_t i = 0; i < QtdMembros<TQvTipoEmissao>(); ++i)
        EXPECT_EQ(legTipoEmissaoParaTexto(TQvTipoEmissao(i)), std::to_string(i + 1));
}

TEST(GenericCodeTables, RaisingSearchesNameTheirTypeAndTheCode)
{
    // The inputs include near misses that a lenient search would accept: 10PART differs from
    // 10part only in case, 1 lacks the leading zero of 01. The refused text is quoted as received,
    // so a leading space shows as two spaces after the colon. TextoParaSchemaDFe quotes the name
    // after normalising: resXYZ_v1.00 loses its version and gains sch, while SCHresNFe gains a
    // second prefix because an existing one is recognised only in lower case.
    const std::vector<std::pair<std::string, std::string>> erros = {
        {MensagemDe([] { TextoParaTipoAmbiente("3"); }), "Valor string inválido para TQvTipoAmbiente: 3"},
        {MensagemDe([] { TextoParaOrigemMercadoria("10"); }), "Valor string inválido para TOrigemMercadoria: 10"},
        {MensagemDe([] { TextoParaCSTIcms("10PART"); }), "Valor string inválido para TCSTIcms: 10PART"},
        {MensagemDe([] { TextoParaCSOSNIcms("104"); }), "Valor string inválido para TCSOSNIcms: 104"},
        {MensagemDe([] { TextoParaCSTPis(""); }), "Valor string inválido para TCSTPIS: "},
        {MensagemDe([] { TextoParaCSTCofins("1"); }), "Valor string inválido para TCSTCofins: 1"},
        {MensagemDe([] { TextoParaTpEnteGov("5"); }), "Valor string inválido para TtpEnteGov: 5"},
        {MensagemDe([] { TextoParaTpOperGov("3"); }), "Valor string inválido para TtpOperGov: 3"},
        {MensagemDe([] { TextoParaCSTIBSCBS("00"); }), "Valor string inválido para TCSTIBSCBS: 00"},
        {MensagemDe([] { TextoParaCCredPres("1"); }), "Valor string inválido para TcCredPres: 1"},
        {MensagemDe([] { TextoParaIndAceitacao(" 1"); }), "Valor string inválido para TIndAceitacao:  1"},
        {MensagemDe([] { TextoParaSchemaDFe("resXYZ_v1.00"); }), "\"schresXYZ\" não é um valor TSchemaDFe válido."},
        {MensagemDe([] { TextoParaSchemaDFe("SCHresNFe"); }), "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
    };
    for (const auto& [obtida, esperada] : erros)
        EXPECT_EQ(obtida, esperada);
    // Starts at cst74, the last member, and not at the first one, cstVazio, so that a failed
    // search that stored a default value would be noticed. Unlike the raising form, a failed
    // Tentar call returns false and throws nothing.
    TCSTIcms nada = cst74;
    EXPECT_FALSE(TentarTextoParaCSTIcms("10PART", nada));
    EXPECT_EQ(nada, cst74); // left unwritten
}

// Sets the direct and the leg routines side by side, since they differ in case handling, in the
// members they know and in what they return on failure. One ok flag serves the whole test, so the
// order of the statements matters.
TEST(GenericCodeTables, EdgeCases)
{
    bool ok = false;
    // Partilha code: exact in the direct search, any case in the old one.
    EXPECT_EQ(TextoParaCSTIcms("10part"), cstPart10);
    // The flag is still false here, so the next check proves that a successful legacy call sets
    // it. TextoParaCSTIcms raises for this same 10PART: text that reaches the direct search must
    // already have the exact case.
    EXPECT_EQ(legTextoParaCSTIcms(ok, "10PART"), cstPart10);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextoParaCSTIcms("91"), cstICMSOutraUF);
    // Without the suffix the code names the ordinary member: 60 is read as cst60, and 60rep is
    // needed to reach cstRep60.
    EXPECT_EQ(TextoParaCSTIcms("60rep"), cstRep60);
    // "90" is written for three members and read back as cst90 by both families.
    for (TCSTIcms m : {cst90, cstICMSOutraUF, cstPart90})
        EXPECT_EQ(CSTIcmsParaTexto(m), "90");
    // Writing and reading back can therefore lose information: cstPart90 becomes 90 and returns as
    // cst90. Code that must keep the partilha has to carry the member, or its reading code 90part,
    // and not the written text.
    EXPECT_EQ(TextoParaCSTIcms("90"), cst90);
    EXPECT_EQ(legTextoParaCSTIcms(ok, "90"), cst90);
    // The members after cst61 exist only for the direct routines.
    EXPECT_EQ(legCSTIcmsParaTexto(cst72), "");
    ok = true;
    // The legacy search does not know 72 and falls back to cstVazio, which is also the proper
    // result for an empty code; ok is what separates the two.
    EXPECT_EQ(legTextoParaCSTIcms(ok, "72"), cstVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TextoParaCSTIcms("72"), cst72);
    // Fallbacks of the old lookups.
    EXPECT_EQ(legTextoParaRegTribISSQN(ok, "9"), RTISSNenhum);
    EXPECT_FALSE(ok);
    ok = true;
    // The fallback is an ordinary member, here taProducao, so the returned value alone cannot
    // reveal a failure: an unknown environment code looks like production until ok is examined.
    // The same holds for teNormal below.
    EXPECT_EQ(legTextoParaTipoAmbiente(ok, "3"), taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(legTextoParaTipoEmissao(ok, " 1"), teNormal); // no trimming
    EXPECT_FALSE(ok);
    // The empty code is a real code for some tables only.
    EXPECT_EQ(TextoParaOrigemMercadoria(""), oeVazio);
    EXPECT_EQ(TextoParaCSOSNIcms(""), csosnVazio);
    // An empty text counts as found here and leaves ok true, whereas TextoParaCSTPis raises for
    // the same input. What decides is whether the table has a member with an empty code, such as
    // oeVazio, csosnVazio or tieNenhum.
    EXPECT_EQ(legTextoParaIndicadorEx(ok, ""), tieNenhum);
    EXPECT_TRUE(ok);
    // Group suffix of the Simples Nacional ICMS writer.
    const std::vector<std::pair<TCSOSNIcms, const char*>> grupos = {
        {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
        {csosn201, "201"}, {csosn202, "202"}, {csosn203, "202"}, {csosn300, "102"},
        {csosn400, "102"}, {csosn500, "500"}, {csosn900, "900"}};
    // Groups are coarser than codes: 103, 300 and 400 are filed under 102, and 203 under 202,
    // while csosnVazio has no group at all. The pairs cover the 11 members of the enumeration, so
    // a new CSOSN needs a pair of its own.
    for (const auto& [m, g] : grupos)
        EXPECT_EQ(CSOSNIcmsParaGrupoICMSSN(m), g) << NomeMembro(m);
}

// The two directions fail differently: an unknown abbreviation gives -1 and an unknown code gives
// an empty text, with no exception from either. The search by abbreviation is exact, so rs is
// refused where RS gives 43.
TEST(GenericCodeTables, StateCodes)
{
    EXPECT_EQ(UFParaCodigo("RS"), 43);
    EXPECT_EQ(UFParaCodigo("rs"), -1);
    EXPECT_EQ(UFParaCodigo(""), -1);
    EXPECT_EQ(CodigoParaUF(53), "DF");
    EXPECT_EQ(CodigoParaUF(99), "");
    std::string todas;
    for (const auto& l : codigos::linhasUF) {
        // Goes from abbreviation to code and back for each row, so two states sharing a code would
        // fail here: at least one would come back under the other's abbreviation.
        EXPECT_EQ(CodigoParaUF(UFParaCodigo(l.uf)), l.uf);
        todas += std::string(l.uf) + "=" + std::to_string(l.codigo) + " ";
    }
    // The literal holds the 27 rows in table order, which follows neither the codes nor the
    // abbreviations: MT comes before MS and MG. It ends in a space because the loop adds one after
    // each row.
    EXPECT_EQ(todas, "AC=12 AL=27 AP=16 AM=13 BA=29 CE=23 DF=53 ES=32 GO=52 MA=21 MT=51 MS=50 MG=31 PA=15 PB=25 "
                     "PR=41 PE=26 PI=22 RJ=33 RN=24 RS=43 RO=11 RR=14 SC=42 SP=35 SE=28 TO=17 ");
}

TEST(GenericCodeTables, EventLiteralsAndSchemaNames)
{
    // A literal is not always the member name without te: teCancSubst gives
    // CancelamentoPorSubstituicao, the members spelled with a lower-case a after te give a capital
    // A, and teInsucessoEntregaNFe gives nothing. Renaming a member must leave its literal alone,
    // and callers must allow for an empty one.
    EXPECT_EQ(TipoEventoParaLiteral(teInsucessoEntregaNFe), "");
    EXPECT_EQ(TipoEventoParaLiteral(teCancSubst), "CancelamentoPorSubstituicao");
    EXPECT_EQ(TipoEventoParaLiteral(teautorizadoRedespIntermed), "AutorizadoRedespIntermed");
    EXPECT_EQ(TipoEventoParaLiteral(teautorizadoServMultimodal), "AutorizadoServMultimodal");
    EXPECT_EQ(TipoEventoParaLiteral(teCCe), "CCe");
    EXPECT_EQ(TipoEventoParaLiteral(teAtualizacaoDataPrevisaoEntrega), "AtualizacaoDataPrevisaoEntrega");
    EXPECT_EQ(TipoEventoParaTexto(teCancSubst), "110112");
    int semLiteral = 0;
    // Each bool adds 0 or 1, so the sum is the number of events without a literal. An event added
    // without one raises it to 12 and fails the check below.
    for (std::size_t i = 0; i < QtdMembros<TQvTipoEvento>(); ++i)
        semLiteral += TipoEventoParaLiteral(TQvTipoEvento(i)).empty();
    EXPECT_EQ(semLiteral, 11);

    // A trailing _v version is cut, sch is put in front when absent, and the result is matched to
    // a member name in any case: resNFe_v1.01 becomes resNFe, then schresNFe. The schresEvento row
    // shows that an existing prefix is not doubled.
    const std::vector<std::pair<const char*, TSchemaDFe>> schemas = {{"resNFe_v1.01", schresNFe},
                                                                     {"procNFe", schprocNFe},
                                                                     {"schresEvento_v1.01", schresEvento},
                                                                     {"resnfe", schresNFe},
                                                                     {"procEventoNFe_v1.00", schprocEventoNFe},
                                                                     {"schprocCTeSimp", schprocCTeSimp}};
    for (const auto& [texto, esperado] : schemas)
        EXPECT_EQ(TextoParaSchemaDFe(texto), esperado) << texto;
}

// The two registrations use names that differ only in case, so they compete for one entry. Had the
// second replaced the first, the code 2 would come back as teCancelamento with ok true, because
// segundo accepts whatever it is given.
TEST(GenericCodeTables, EventConverterRegistryKeepsTheFirstRegistration)
{
    auto primeiro = [](bool& ok, std::string_view s) {
        ok = s == "1";
        return ok ? teCCe : teNaoMapeado;
    };
    auto segundo = [](bool& ok, std::string_view) {
        ok = true;
        return teCancelamento;
    };
    RegistrarConversorTipoEvento(primeiro, "RegTeste");
    RegistrarConversorTipoEvento(segundo, "REGTESTE");
    bool ok = false;
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "1", "regteste"), teCCe);
    EXPECT_TRUE(ok);
    // Here the registered converter runs and writes false itself. For the unregistered kind below
    // no converter runs, and a caller who has not set ok beforehand would read a stale value.
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "2", "RegTeste"), teNaoMapeado);
    EXPECT_FALSE(ok);
    // Unregistered kind: teNaoMapeado and ok left as it was.
    ok = true;
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110111", "CTe-desconhecido"), teNaoMapeado);
    EXPECT_TRUE(ok);
}

// Names are matched exactly unless the third argument is true, and digits are accepted in place of
// a name. The 26 members take the values 0 to 25, so 26 is refused as the first value past them.
TEST(GenericCodeTables, MemberNames)
{
    TQvTipoCampo t{};
    EXPECT_TRUE(TentarNomeParaMembro("tcDatBol", t));
    EXPECT_EQ(t, tcDatBol);
    EXPECT_FALSE(TentarNomeParaMembro("tcdatbol", t));
    EXPECT_TRUE(TentarNomeParaMembro("tcdatbol", t, true));
    EXPECT_EQ(NomeMembro(static_cast<TQvTipoCampo>(255)), "255");
    // 255 lies outside the members yet is accepted, which makes NomeMembro reversible for it: the
    // value is printed as its number and the number reads back as the same value. A range check on
    // the members alone would break this pair.
    EXPECT_TRUE(TentarNomeParaMembro("255", t));
    EXPECT_EQ(int(t), 255);
    EXPECT_FALSE(TentarNomeParaMembro("26", t)); // one past the last member
    EXPECT_EQ(InfoDe<TQvTipoCampo>().nomeTipo, "TQvTipoCampo");
}
