// Number voiding, taxpayer registry, CSC administration, document
// distribution and the raw send against the fake tax authority.
#include "fiscal/base/QvException.h"
#include "fiscal/services/AdministrarCSCNFCe.h"
#include "fiscal/services/DistribuicaoDFe.h"
#include "fiscal/services/GZip.h"
#include "fiscal/services/NFeConsultaCadastro.h"
#include "fiscal/services/NFeEnvioWebService.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace qvfiscal;
namespace fs = std::filesystem;

namespace {

// Holds &, < and >, so that the voiding test sees both directions of XML escaping: entities in the
// request, this plain text again when the record is read back.
const std::string kJust = "Numeracao pulada: falha & <reinicio>";
// Stops right after the Envelope start tag, so a test can go on with a header or the body.
// Expected requests are compared as whole strings, so attribute order and spacing count.
const std::string kEnvelopeInicio =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">";

// The text of a failure of f, or "no failure".
template <class E = EQvDFeException, class F> std::string FalhaDe(F f)
{
    // The handler for E stands first, so the expected type yields its bare message. Another
    // std::exception gets a prefix and so can't equal an expected text: a wrong exception type
    // fails the comparison.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("another exception: ") + e.what();
    }
    return "no failure";
}

// The authority answers with this status and reason.
qvtest::FakeSefazStep Resposta(int cStat, std::string xMotivo)
{
    // The rest of the step keeps its defaults. Tests script one step under the service name just
    // before each call it should answer.
    qvtest::FakeSefazStep s;
    s.cStat = cStat;
    s.xMotivo = std::move(xMotivo);
    return s;
}

// Lists the regular files at any depth. A folder that was never created gives an empty list, where
// the iterator alone would throw. The order isn't fixed, so callers sort or just count.
std::vector<fs::path> ArquivosEm(const fs::path& pasta)
{
    std::vector<fs::path> out;
    if (fs::exists(pasta))
        for (const auto& e : fs::recursive_directory_iterator(pasta))
            if (e.is_regular_file())
                out.push_back(e.path());
    return out;
}

// Members are built in the order they are declared: folder and fake must exist before servicos is
// added to the fake and before the component takes both. Destruction runs the other way, so the
// component goes first.
class ServicosTest : public ::testing::Test {
protected:
    ServicosTest() : servicos(qvtest::addVoidingRegistryServices(fake)), c(folder, fake.servicesIni())
    {
        c.usarCertificadoDeTeste();
    }
    qvtest::TestProgramFolder folder;
    qvtest::FakeSefaz fake;
    qvtest::FakeVoidingRegistryServices servicos;
    qvtest::NFeTestComponent c;
};

// ------------------------------------------------------------------ voiding

TEST_F(ServicosTest, VoidingIsSignedSentAndRecorded)
{
    // Inutilizar takes no model, so it comes from this setting and shows as 65 in the ID and NFCe
    // in the address.
    c.nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    ASSERT_TRUE(c.nfe.Inutilizar("12.345.678/0001-95", kJust, 2026, 1, 15, 15));

    const TNFeInutilizacao& inu = c.nfe.WebServices().Inutilizacao();
    // State 35, year 26, the CNPJ without punctuation, model 65, series 001, then first and last
    // number in nine digits each: 15 to 15 gives 000000015 twice.
    const std::string id = "ID35261234567800019565001000000015000000015";
    EXPECT_EQ(id, inu.ID);
    EXPECT_EQ(102, inu.cStat);
    EXPECT_EQ("135240000009999", inu.Protocolo);
    EXPECT_EQ("Inutilizacao de numero homologado", inu.Msg);

    const qvtest::FakeSefazRequest r = fake.lastRequest();
    EXPECT_EQ("/ws/NFCe_SP_H/NfeInutilizacao_4.00", r.path);
    EXPECT_EQ("http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF", r.soapAction);
    EXPECT_EQ("inutNFe", r.requestRoot);
    EXPECT_TRUE(r.signaturePresent);
    EXPECT_TRUE(r.signatureValid) << r.signatureMessage;
    EXPECT_EQ("26", r.requestField("ano"));
    EXPECT_EQ("12345678000195", r.requestField("CNPJ"));
    // The field is compared as it stood in the XML, so this shows that the reason was escaped once
    // and not twice.
    EXPECT_EQ("Numeracao pulada: falha &amp; &lt;reinicio&gt;", r.requestField("xJust"));

    const std::string prefixo = "35261234567800019565001000000015000000015";
    // The record joins request and answer as they were exchanged, inside one new root. Parsing and
    // writing the request again could change its signed content and spoil the signature.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                  + inu.DadosMsg + inu.RetWS + "</ProcInutNFe>",
              inu.XML_ProcInutNFe);
    const fs::path registro = folder / "Docs" / (prefixo + "-procInutNFe.xml");
    EXPECT_EQ(registro.string(), inu.NomeArquivo);
    EXPECT_EQ(inu.XML_ProcInutNFe, qvtest::readFile(registro));
    EXPECT_TRUE(fs::exists(folder / "Docs" / (prefixo + "-ped-inu.xml")));
    EXPECT_TRUE(fs::exists(folder / "Docs" / (prefixo + "-inu.xml")));

    // The legal file reads back whole.
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXML(registro.string()));
    EXPECT_EQ(id, lido.ID);
    EXPECT_EQ(102, lido.RetInutNFe.cStat);
    EXPECT_EQ(kJust, lido.xJust);
}

TEST_F(ServicosTest, VoidingAnswersOtherThan102)
{
    auto& inu = c.nfe.WebServices().Inutilizacao();
    c.nfe.Configuracoes().Arquivos().SepararPorCNPJ = true;

    // 563: the authority already holds it; the record is kept and saved but
    // the call did not succeed, and Inutiliza reports it.
    fake.script("NfeInutilizacao", Resposta(563, "Rejeicao: Ja existe pedido de inutilizacao"));
    // Unlike Inutilizar, this call takes the model, 55, before the series. Numbers 7 to 9 appear
    // as 000000007000000009 in the file name. The call throws, yet the record is already on disk.
    EXPECT_EQ("Rejeicao: Ja existe pedido de inutilizacao",
              FalhaDe([&] { c.nfe.WebServices().Inutiliza("12345678000195", kJust, 2026, 55, 1, 7, 9); }));
    EXPECT_EQ(563, inu.cStat);
    EXPECT_NE("", inu.XML_ProcInutNFe);
    const fs::path pasta = folder / "Docs" / "12345678000195";
    EXPECT_EQ((pasta / "35261234567800019555001000000007000000009-procInutNFe.xml").string(), inu.NomeArquivo);
    EXPECT_TRUE(fs::exists(inu.NomeArquivo));

    // Any other answer: no record, no file; NomeArquivo keeps the last one.
    const std::string anterior = inu.NomeArquivo;
    fake.script("NfeInutilizacao", Resposta(241, "Rejeicao: Um numero da faixa ja foi utilizado"));
    // Executar works with the values the last call left in the object, so CNPJ, year, model and
    // series still apply and just the range changes.
    inu.NumeroInicial = inu.NumeroFinal = 8;
    EXPECT_FALSE(inu.Executar());
    EXPECT_EQ("Rejeicao: Um numero da faixa ja foi utilizado", inu.Msg);
    // A refused call empties the record but not the file name, so a filled NomeArquivo doesn't
    // prove that the latest call saved something.
    EXPECT_EQ("", inu.XML_ProcInutNFe);
    EXPECT_EQ(anterior, inu.NomeArquivo);
    EXPECT_FALSE(fs::exists(pasta / "35261234567800019555001000000008000000008-procInutNFe.xml"));
}

TEST_F(ServicosTest, VoidingRefusalsBeforeSending)
{
    auto& ws = c.nfe.WebServices();
    const std::string curta = "Quatorze chars"; // 14 after trimming
    // Each case spoils one argument: the check digits of a CNPJ, those of a CPF, a blank reason, a
    // reason too short, an unaccepted model. The padded reason has 18 characters, so it is refused
    // only if the spaces are trimmed before counting.
    struct Caso {
        std::string cnpj, just;
        int modelo;
        std::string msg;
    } casos[] = {
        {"12.345.678/0001-90", kJust, 55, "CNPJ: 12345678000190, inválido."},
        {"123.456.789-00", kJust, 55, "CNPJ: 12345678900, inválido."},
        {"12345678000195", "   ", 55,
         "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
        {"12345678000195", "  " + curta + "  ", 55,
         "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"},
        {"12345678000195", kJust, 57, "Modelo Inválido: 57"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(k.msg, FalhaDe([&] { ws.Inutiliza(k.cnpj, k.just, 2026, k.modelo, 1, 3, 3); })) << k.msg;
    EXPECT_TRUE(fake.requests().empty());

    // A valid CPF with punctuation and a reason of exactly 15 characters go.
    ws.Inutiliza("123.456.789-09", "Quinze chars ok", 2026, 55, 1, 3, 3);
    EXPECT_EQ("12345678909", fake.lastRequest().requestField("CNPJ"));

    // A log handler that takes the report over keeps the short reason.
    c.logTrata = true;
    // The setter makes the length check itself, so no send is needed. It has to return normally
    // with the 14 characters stored.
    ws.Inutilizacao().SetJustificativa(curta);
    EXPECT_EQ(curta, ws.Inutilizacao().Justificativa());
}

// A print-out that records the voiding it was asked to print.
class ImpressaoGravada : public TQvDFeDANFeReport {
public:
    std::vector<std::string> chamadas;
    void ImprimirINUTILIZACAO(const TNFe* n) override { chamadas.push_back(Chamada("impressora", n)); }
    void ImprimirINUTILIZACAOPDF(const TNFe* n) override { chamadas.push_back(Chamada("PDF", n)); }

private:
    // Reads the voiding through QvNFe(), so the print-out must be linked to a component first. A
    // null note gives a single space and a real one " com nota "; the texts the test expects show
    // that null is passed.
    std::string Chamada(const std::string& onde, const TNFe* n) const
    {
        return onde + (n ? " com nota " : " ") + QvNFe()->InutNFe().ID;
    }
};

TEST_F(ServicosTest, VoidingPrintOutGoesToTheLinkedPrintOut)
{
    EXPECT_EQ("Componente DANFE não associado.", FalhaDe([&] { c.nfe.ImprimirInutilizacao(); }));
    EXPECT_EQ("Componente DANFE não associado.", FalhaDe([&] { c.nfe.ImprimirInutilizacaoPDF(); }));
    ImpressaoGravada impressao;
    c.nfe.SetDANFE(&impressao);
    c.nfe.InutNFe().ID = "ID35261234567800019565001000000015000000015";
    c.nfe.ImprimirInutilizacao();
    c.nfe.ImprimirInutilizacaoPDF();
    EXPECT_EQ((std::vector<std::string>{"impressora ID35261234567800019565001000000015000000015",
                                        "PDF ID35261234567800019565001000000015000000015"}),
              impressao.chamadas);
    // impressao dies with this function while c lives on in the fixture, so the link is removed
    // here. An ASSERT added above could return early and leave the component with a dangling
    // pointer.
    c.nfe.SetDANFE(nullptr);
}

// ----------------------------------------------------------------- registry

TEST_F(ServicosTest, RegistryQueryShapesByStateAndVersion)
{
    auto& cad = c.nfe.WebServices().ConsultaCadastro();
    cad.UF = "RS";
    cad.SetIE("110042490114");
    // The CNPJ, set last, takes the place of the IE: the expected request has no IE.
    cad.SetCNPJ("12345678000195");
    ASSERT_TRUE(cad.Executar()) << cad.Msg;
    qvtest::FakeSefazRequest r = fake.lastRequest();
    const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4";
    EXPECT_EQ(kEnvelopeInicio + "<soap12:Body><consultaCadastro xmlns=\"" + ns
                  + "\"><nfeDadosMsg><ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infCons>"
                    "<xServ>CONS-CAD</xServ><UF>RS</UF><CNPJ>12345678000195</CNPJ></infCons></ConsCad></nfeDadosMsg>"
                    "</consultaCadastro></soap12:Body></soap12:Envelope>",
              r.envelope);
    // The address follows the queried state, RS, not the configured one, SP.
    EXPECT_EQ("/ws/NFe_RS_H/NfeConsultaCadastro_4.00", r.path);
    EXPECT_EQ(ns + "/consultaCadastro", r.soapAction);
    EXPECT_EQ(111, cad.cStat);
    ASSERT_EQ(1, cad.RetConsCad().InfCad.Count());
    EXPECT_EQ("CONTRIBUINTE DE TESTE LTDA", cad.RetConsCad().InfCad[0].xNome);
    EXPECT_EQ("nfeDadosMsg", cad.BodyElement); // restored after the call

    // Mato Grosso keeps nfeDadosMsg with ConsCad unwrapped.
    cad.UF = "MT";
    cad.SetCPF("12345678909");
    ASSERT_TRUE(cad.Executar());
    r = fake.lastRequest();
    EXPECT_EQ("nfeDadosMsg", r.bodyElement);
    EXPECT_EQ("", r.requestWrapper);
    EXPECT_EQ("ConsCad", r.requestRoot);
    EXPECT_EQ("12345678909", r.requestField("CPF"));

    // Older layouts: header with the queried state's code, not the shop's.
    c.nfe.Configuracoes().Geral().VersaoDF = ve310;
    cad.UF = "RS";
    ASSERT_TRUE(cad.Executar());
    r = fake.lastRequest();
    // 43 is the code of RS; the shop's own state would give 35.
    EXPECT_EQ("43", r.headerCUF);
    EXPECT_EQ("3.10", r.headerVersaoDados);
    EXPECT_EQ("nfeDadosMsg", r.bodyElement);
    EXPECT_EQ("http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2", r.soapAction);
}

TEST_F(ServicosTest, RegistryAnswers)
{
    auto& cad = c.nfe.WebServices().ConsultaCadastro();
    // Both numbers lack leading zeros: the CNPJ has 13 digits instead of 14, the CPF 9 instead of
    // 11. The parsed list must give them at full length.
    servicos.cadastro->entradas = {"<infCad><IE>1</IE><CNPJ>1222333000181</CNPJ><UF>SP</UF><cSit>1</cSit></infCad>",
                                   "<infCad><IE>2</IE><CPF>345678909</CPF><UF>SP</UF><cSit>0</cSit></infCad>"};
    cad.SetIE("1<2");
    ASSERT_TRUE(cad.Executar());
    EXPECT_EQ("1&lt;2", fake.lastRequest().requestField("IE"));
    EXPECT_EQ(112, cad.cStat);
    EXPECT_EQ("SP", cad.UF); // empty took the configured state
    ASSERT_EQ(2, cad.RetConsCad().InfCad.Count());
    EXPECT_EQ("01222333000181", cad.RetConsCad().InfCad[0].CNPJ);
    EXPECT_EQ("00345678909", cad.RetConsCad().InfCad[1].CPF);

    fake.script("NfeConsultaCadastro", Resposta(259, "Rejeicao: CNPJ da consulta nao cadastrado"));
    EXPECT_FALSE(cad.Executar());
    EXPECT_EQ("Rejeicao: CNPJ da consulta nao cadastrado", cad.Msg);
    // The refusal also clears the two entries of the previous query, so they can't be taken for
    // the new answer.
    EXPECT_EQ(0, cad.RetConsCad().InfCad.Count());
}

// ---------------------------------------------------------------------- CSC

TEST_F(ServicosTest, CscAdministrationAlwaysSendsTheHeader)
{
    c.nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    auto& csc = c.nfe.WebServices().AdministrarCSCNFCe();
    // A query needs no id and no code: with 0 and "" the request has no dadosCsc.
    ASSERT_TRUE(c.nfe.AdministrarCSC("12345678", ioConsultaCSC, 0, ""));
    qvtest::FakeSefazRequest r = fake.lastRequest();
    const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe";
    EXPECT_EQ(kEnvelopeInicio + "<soap12:Header><nfeCabecMsg xmlns=\"" + ns
                  + "\"><cUF>35</cUF><versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body>"
                    "<nfeDadosMsg xmlns=\""
                  + ns
                  + "\"><admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                    "versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>12345678</raizCNPJ></admCscNFCe>"
                    "</nfeDadosMsg></soap12:Body></soap12:Envelope>",
              r.envelope);
    EXPECT_EQ(ns + "/admCscNFCe", r.soapAction);
    EXPECT_EQ("/ws/NFCe_SP_H/AdministrarCSCNFCe_1.00", r.path);
    ASSERT_EQ(2, csc.retAdmCSCNFCe().dadosCsc.Count());
    EXPECT_EQ("CSC-ATIVO-2", csc.retAdmCSCNFCe().dadosCsc[1].codigoCsc);

    // The id 2 is padded to six digits, and dadosCsc is now sent.
    ASSERT_TRUE(c.nfe.AdministrarCSC("12345678", ioRevogaCSC, 2, "CSC-ATIVO-2"));
    r = fake.lastRequest();
    EXPECT_EQ("<idCsc>000002</idCsc><codigoCsc>CSC-ATIVO-2</codigoCsc>", r.requestField("dadosCsc"));
    EXPECT_EQ(152, csc.retAdmCSCNFCe().cStat);

    fake.script("AdministrarCSCNFCe", Resposta(153, "CSC revogado"));
    EXPECT_TRUE(csc.Executar());
    fake.script("AdministrarCSCNFCe", Resposta(154, "Rejeicao: CSC ja revogado"));
    EXPECT_FALSE(csc.Executar());
    // The same answer is scripted again: Executar has just returned false for it, and
    // AdministrarCSC must turn it into an exception.
    fake.script("AdministrarCSCNFCe", Resposta(154, "Rejeicao: CSC ja revogado"));
    EXPECT_EQ("Rejeicao: CSC ja revogado", FalhaDe([&] { c.nfe.AdministrarCSC("12345678", ioRevogaCSC, 2, "X"); }));
}

// ------------------------------------------------------------- distribution

class DistribuicaoTest : public ServicosTest {
protected:
    DistribuicaoTest()
    {
        auto& arq = c.nfe.Configuracoes().Arquivos();
        arq.DownloadDFe.PathDownload = (folder / "Down").string();
    }
    fs::path down() const { return folder / "Down"; }
};

TEST_F(DistribuicaoTest, RequestsByLastNsuNsuAndKey)
{
    auto& dist = c.nfe.WebServices().DistribuicaoDFe();
    // "41" is padded to the 15 digits of an NSU, and the CNPJ loses its punctuation.
    ASSERT_TRUE(c.nfe.DistribuicaoDFePorUltNSU(35, "12.345.678/0001-95", "41"));
    qvtest::FakeSefazRequest r = fake.lastRequest();
    const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe";
    EXPECT_EQ(
        kEnvelopeInicio + "<soap12:Body><nfeDistDFeInteresse xmlns=\"" + ns
            + "\"><nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
              "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ><distNSU><ultNSU>000000000000041"
              "</ultNSU></distNSU></distDFeInt></nfeDadosMsg></nfeDistDFeInteresse></soap12:Body></soap12:Envelope>",
        r.envelope);
    // AN stands in the address although 35 is passed: the state goes into cUFAutor and doesn't
    // choose the server.
    EXPECT_EQ("/ws/NFe_AN_H/NFeDistribuicaoDFe_1.01", r.path);
    EXPECT_EQ(ns + "/nfeDistDFeInteresse", r.soapAction);
    EXPECT_FALSE(r.hasHeader);
    // 137: nothing new is a success with an empty list.
    EXPECT_EQ(137, dist.retDistDFeInt().cStat);
    EXPECT_TRUE(dist.ListaArqs().empty());

    ASSERT_TRUE(c.nfe.DistribuicaoDFePorNSU(35, "12345678000195", "7"));
    EXPECT_EQ("<NSU>000000000000007</NSU>", fake.lastRequest().requestField("consNSU"));
    ASSERT_TRUE(c.nfe.DistribuicaoDFePorChaveNFe(35, "12345678000195", qvtest::kDistKey));
    EXPECT_EQ(std::string("<chNFe>") + qvtest::kDistKey + "</chNFe>", fake.lastRequest().requestField("consChNFe"));

    fake.script("NFeDistribuicaoDFe", Resposta(656, "Rejeicao: Consumo Indevido"));
    EXPECT_EQ("Rejeicao: Consumo Indevido",
              FalhaDe([&] { c.nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "41"); }));
}

TEST_F(DistribuicaoTest, DocumentsAreSavedUnderTheirNames)
{
    const std::string k = qvtest::kDistKey, k2 = qvtest::kDistKey2;
    servicos.distribuicao->documentos = {
        {"000000000000001", "resNFe_v1.01", qvtest::sampleResNFe(), ""},
        {"000000000000002", "resEvento_v1.01", qvtest::sampleResEvento(), ""},
        {"000000000000003", "procNFe_v4.00", qvtest::sampleNfeProc(), ""},
        {"000000000000004", "procEventoNFe_v1.00", qvtest::sampleProcEventoNFe(), ""},
        {"000000000000005", "resCTe_v1.00", "<resCTe/>", ""},
    };
    auto& dist = c.nfe.WebServices().DistribuicaoDFe();
    ASSERT_TRUE(c.nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
    EXPECT_EQ(138, dist.retDistDFeInt().cStat);
    // Names of notes start with the access key. For events the type stands before the key and the
    // sequence after it, as in 110111, key, 01.
    const std::vector<std::string> nomes = {k + "-resNFe.xml", "110111" + k + "01-resEventoNFe.xml", k2 + "-nfe.xml",
                                            "110110" + k + "01-procEventoNFe.xml"};
    // Four names for five documents, since the last has none. The two events are listed here
    // although their files aren't written until SalvarEvento is set.
    ASSERT_EQ(4u, dist.ListaArqs().size());
    for (std::size_t i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(nomes[i], fs::path(dist.ListaArqs()[i]).filename().string());
    EXPECT_EQ("/", dist.retDistDFeInt().docZip[4].NomeArq);

    // Notes are written; events only when asked.
    std::vector<std::string> gravados;
    for (const auto& p : ArquivosEm(down()))
        gravados.push_back(p.filename().string());
    std::sort(gravados.begin(), gravados.end());
    EXPECT_EQ((std::vector<std::string>{k + "-resNFe.xml", k2 + "-nfe.xml"}), gravados);
    EXPECT_EQ(dist.retDistDFeInt().docZip[0].XML, qvtest::readFile(dist.ListaArqs()[0]));

    c.nfe.Configuracoes().Arquivos().SalvarEvento = true;
    ASSERT_TRUE(c.nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
    // The same documents are fetched again. The two notes replace their earlier files, so the
    // total is four and not six.
    EXPECT_EQ(4u, ArquivosEm(down()).size());
    EXPECT_TRUE(fs::exists(dist.ListaArqs()[3]));
}

TEST_F(DistribuicaoTest, HostileAnswersWriteNothing)
{
    // One byte over the limit once unpacked, so the boundary itself is tested. A run of one
    // character packs very small, so the length of the packed text says nothing about the real
    // size.
    const std::string bomba = qvtest::base64(qvtest::gzipBytes(std::string(kLimiteDocumentoDistribuido + 1, '<')));
    // The first uses the last field, which takes ready-packed content. The others carry "../"
    // steps in the key that the file name is built from; the last begins with digits, so checking
    // its start alone wouldn't do.
    servicos.distribuicao->documentos = {
        {"000000000000001", "resNFe_v1.01", "", bomba},
        {"000000000000002", "resNFe_v1.01", qvtest::sampleResNFe("../../../../../../tmp/qv-escape"), ""},
        {"000000000000003", "procNFe_v4.00", qvtest::sampleNfeProc("3524/../../../x"), ""},
    };
    c.nfe.Configuracoes().Arquivos().SalvarEvento = true;
    auto& dist = c.nfe.WebServices().DistribuicaoDFe();
    ASSERT_TRUE(c.nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
    EXPECT_TRUE(dist.ListaArqs().empty());
    EXPECT_TRUE(ArquivosEm(down()).empty());
    EXPECT_FALSE(fs::exists("/tmp/qv-escape-resNFe.xml"));
    bool relatado = false;
    // Both texts must stand in the same log line: the NSU tells which document was dropped, the
    // other text why.
    for (const auto& l : c.log)
        relatado =
            relatado
            || (l.find("000000000000001") != std::string::npos && l.find("excede o limite") != std::string::npos);
    EXPECT_TRUE(relatado);
}

// ----------------------------------------------------------------- raw send

TEST_F(ServicosTest, RawSendReturnsTheBodyContent)
{
    auto& raw = c.nfe.WebServices().EnvioWebService();
    raw.XMLEnvio = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                   "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
    raw.URLEnvio = fake.url("/ws/bruto");
    raw.SoapAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
    ASSERT_TRUE(raw.Executar());
    EXPECT_EQ("4.00", raw.Versao());
    // rfind with position 0 tries the start of the text alone, so this means "begins with
    // nfeResultMsg": envelope and Body tags are already gone.
    EXPECT_EQ(0u, raw.RetWS.rfind("<nfeResultMsg xmlns=", 0)) << raw.RetWS;
    EXPECT_NE(std::string::npos, raw.RetWS.find("<cStat>107</cStat>"));
    const qvtest::FakeSefazRequest r = fake.lastRequest();
    EXPECT_EQ("/ws/bruto", r.path);
    EXPECT_EQ(raw.SoapAction, r.soapAction);
    EXPECT_EQ(raw.SoapAction, r.bodyNamespace);
    EXPECT_FALSE(r.hasHeader);
    EXPECT_TRUE(ArquivosEm(folder / "Docs").empty()); // nothing is saved

    raw.URLEnvio.clear();
    EXPECT_EQ("URL não definida para: TNFeEnvioWebService", FalhaDe([&] { raw.Executar(); }));
    // Put back before the action is cleared, so the second refusal is due to the action alone.
    raw.URLEnvio = fake.url("/ws/bruto");
    raw.SoapAction.clear();
    EXPECT_EQ("Servico não definido para: TNFeEnvioWebService", FalhaDe([&] { raw.Executar(); }));

    // An answer without a SOAP body.
    qvtest::TlsTestServer outro;
    outro.enqueue(qvtest::scriptedReply(200, "<resposta>sem corpo</resposta>"));
    raw.URLEnvio = outro.url("/x");
    // SoapAction is still empty from above; setting SoapActionEnvio is enough for the request to
    // go out and to carry this action.
    raw.SoapActionEnvio = "urn:acao";
    EXPECT_EQ("Erro ao obter resposta do webservice.\r\n<resposta>sem corpo</resposta>",
              FalhaDe([&] { raw.Executar(); }));
    // substr(1, 8) skips the opening quote of the header value and takes the eight characters of
    // urn:acao. at(0) throws if no request arrived.
    EXPECT_EQ("urn:acao", outro.requests().at(0).header("SOAPAction").substr(1, 8));
}

} // namespace
