// The settings tree and the base component: defaults and setter rules,
// forwarding to the SSL facade, INI writing, services resolution, schema
// choice, document folders and saving.
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/IniSecret.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvException.h"

#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>

using namespace qvfiscal;
namespace fs = std::filesystem;

namespace {

// Drives one TQvDFe through its public calls in each test and compares the outcome with literal
// values: settings read back from the tree or from the SSL facade, addresses resolved from ini
// text, files and folders on disk, and exact error messages. GoogleTest builds a new fixture per
// test, so the component and its folder are not shared between tests. The helpers cover the two
// recurring steps: servicos feeds services text in and has it loaded, and erro turns a thrown
// component exception into text that can be compared. Tests that need a component created after
// some preparation, or a second one to read back what the first wrote, build their own.
struct ComponentFixture : ::testing::Test {
    qvtest::TestProgramFolder folder;
    TQvDFe dfe;

    // Runs after folder and dfe are constructed, so the component already exists when the
    // application folder is set.
    void SetUp() override { DefinirPastaAplicacao(folder.str()); }

    // Parses the text as an ini file, hands its lines to the settings and has the component load
    // them. A later call replaces the earlier text as a whole: a section missing from the new text
    // can no longer be found.
    void servicos(const std::string& texto)
    {
        TIniFile ini;
        ini.SetText(texto);
        dfe.Configuracoes().WebServices().SetParams(ini.GetStrings());
        dfe.CarregaParamsServicos(false);
    }

    // Gives the message of an EQvDFeException, or an empty text when f returns normally. Another
    // type of exception is not caught here and fails the test.
    static std::string erro(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EQvDFeException& e) {
            return e.what();
        }
        return "";
    }
};

// A component whose services have schemas, as a document kind declares them.
struct ComSchemas : TQvDFe {
    // Only NFeAutorizacao gets a schema name. It is the first part of the schema file names, as in
    // enviNFe_v4.00.xsd, so it must match the files that InstalledSchemaDecidesTheVersion writes.
    std::string SchemaDoLayOut(const std::string& s) override { return s == "NFeAutorizacao" ? "enviNFe" : ""; }
    // Becomes the folder level for the model when GetPath is given none.
    std::string GetNomeModeloDFe() override { return "NFCe"; }
};

} // namespace

TEST_F(ComponentFixture, DefaultsOfANewTree)
{
    TConfiguracoes& c = dfe.Configuracoes();
    EXPECT_EQ(c.WebServices().UF(), "SP");
    // The code follows from the state: SP gives 35, and further tests expect 43 for RS and 31 for
    // MG.
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    EXPECT_EQ(c.WebServices().Ambiente, taHomologacao);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    EXPECT_EQ(c.WebServices().TimeOut(), 5000);
    EXPECT_EQ(c.WebServices().SSLType(), TSSLType::LT_TLSv1_2);
    EXPECT_EQ(c.WebServices().QuebradeLinha, "|");
    EXPECT_EQ(c.WebServices().ResourceName, "QvServicos");
    EXPECT_TRUE(c.WebServices().VerificarCertificadoServidor());
    EXPECT_EQ(c.WebServices().ArquivoCAServidor(), folder.str() + "/CA_Servidores.pem");
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libNone);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_EQ(c.Arquivos().PathSalvar(), folder.str() + "/Docs/");
    EXPECT_EQ(c.Arquivos().PathSchemas(), folder.str() + "/Schemas/");
    EXPECT_EQ(c.Arquivos().IniServicos(), folder.str() + "/QvServicos.ini");
    // No setter has run yet, so this shows that the facade agrees with the tree from the start.
    EXPECT_EQ(dfe.SSL().TimeOut(), 5000);
}

// The folder the program installs the authority's schemas into ("schemas")
// is the default schema folder when there is no "Schemas".
TEST_F(ComponentFixture, TheProgramsSchemaFolderIsTheDefault)
{
    // The folder has to exist before outro is built; the fixture's own dfe was constructed earlier
    // and would not show the default being chosen.
    std::filesystem::create_directories(folder / "schemas");
    TQvDFe outro;
    EXPECT_EQ(outro.Configuracoes().Arquivos().PathSchemas(), folder.str() + "/schemas/");
}

// Out-of-range or unknown input does not throw: the setters settle on a usable value instead, and
// linked flags are kept consistent.
TEST_F(ComponentFixture, SetterRules)
{
    TWebServicesConf& ws = dfe.Configuracoes().WebServices();
    struct Row {
        int tentativas;
        int esperado;
    };
    // -3 and 0 leave 5 in place, while 7 is taken as given.
    for (Row r : {Row{-3, 5}, Row{0, 5}, Row{7, 7}}) {
        ws.SetTentativas(r.tentativas);
        EXPECT_EQ(ws.Tentativas(), r.esperado);
    }
    // 1000 is the lower bound: 200 still gives 1000, and 1001 is the first value above it that is
    // kept.
    for (auto [dado, esperado] : {std::pair{1000u, 1000u}, {200u, 1000u}, {1001u, 1001u}}) {
        ws.SetIntervaloTentativas(dado);
        EXPECT_EQ(ws.IntervaloTentativas(), esperado);
    }
    ws.SetUF("sp");
    EXPECT_EQ(ws.UF(), "SP");
    ws.SetUF("RS");
    EXPECT_EQ(ws.UFCodigo(), 43);
    // XX is no state, so the call is ignored and the RS set just before stays.
    ws.SetUF("XX");
    EXPECT_EQ(ws.UF(), "RS");

    TGeralConf& g = dfe.Configuracoes().Geral();
    // A format without the %MSG% placeholder gives the standard one; a format that has it is
    // stored unchanged.
    g.SetFormatoAlerta("xyz");
    EXPECT_EQ(g.FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao);
    g.SetFormatoAlerta("%MSG%!");
    EXPECT_EQ(g.FormatoAlerta(), "%MSG%!");

    TArquivosConf& a = dfe.Configuracoes().Arquivos();
    // Day folders sit inside month folders, so the two flags move together: switching days on
    // switches months on, and switching months off switches days off.
    a.SetSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
}

TEST_F(ComponentFixture, LibraryPresetsAndTheirRecomputation)
{
    TGeralConf& g = dfe.Configuracoes().Geral();
    // A preset sets the three separate libraries in one go, and the facade changes its HTTP class
    // to match.
    g.SetSSLLib(TSSLLib::libWinCrypt);
    EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(g.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(dfe.SSL().SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(dfe.SSL().SSLHttpClass().ClassName(), "TDFeHttpWinHttp");
    // WinCrypt with OpenSSL's HTTP fits no preset, so the preset is worked out again and becomes
    // libCustom.
    g.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
    EXPECT_EQ(dfe.SSL().SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
    // With this the three libraries are OpenSSL, OpenSSL and LibXml2, which is the libOpenSSL
    // preset, so its name comes back although nobody set it.
    g.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(g.SSLLib(), TSSLLib::libOpenSSL);
    // The facade has no back-end for the XML library of this preset.
    EXPECT_THROW(g.SetSSLLib(TSSLLib::libCapicom), EQvDFeException);
    // The refused preset must leave the tree as it was; otherwise the settings would name a
    // library that the facade does not use.
    EXPECT_EQ(g.SSLLib(), TSSLLib::libOpenSSL);
}

TEST_F(ComponentFixture, SharedSettingsReachTheFacade)
{
    TConfiguracoes& c = dfe.Configuracoes();
    c.WebServices().SetProxyHost("proxy.loja");
    c.WebServices().SetProxyPort("3128");
    c.WebServices().SetTimeOut(9000);
    c.WebServices().SetTimeOutPorThread(true);
    c.WebServices().SetSSLType(TSSLType::LT_all);
    // Blanks and the tab are dropped and letters are raised, so a number pasted from a certificate
    // viewer becomes 0A1B2C, both in the tree and in the facade.
    c.Certificados().SetNumeroSerie("  0a 1b\t2c ");
    c.Certificados().SetSenha("segredo");
    c.Certificados().SetPastaCertificados("/srv/certificados");
    EXPECT_EQ(dfe.SSL().ProxyHost(), "proxy.loja");
    EXPECT_EQ(dfe.SSL().PastaCertificados(), "/srv/certificados");
    EXPECT_EQ(dfe.SSL().ProxyPort(), "3128");
    EXPECT_EQ(dfe.SSL().TimeOut(), 9000);
    EXPECT_TRUE(dfe.SSL().TimeOutPorThread());
    EXPECT_EQ(dfe.SSL().SSLType(), TSSLType::LT_all);
    EXPECT_EQ(c.Certificados().NumeroSerie(), "0A1B2C");
    EXPECT_EQ(dfe.SSL().NumeroSerie(), "0A1B2C");
    EXPECT_EQ(c.Certificados().Senha(), "segredo");
    // The facade returns the password as an object read through view(), so a string is built from
    // it for the comparison.
    EXPECT_EQ(std::string(dfe.SSL().Senha().view()), "segredo");
}

TEST_F(ComponentFixture, IniKeepsSettingsAndNeverSecretsInClear)
{
    // Runs the whole round trip twice. Without a key the secrets are left out of the file and read
    // back empty; with a key they are stored encrypted and come back intact.
    for (std::string chave : {"", "chave-da-loja"}) {
        SCOPED_TRACE(chave.empty() ? "without key" : "with key");
        TQvDFe origem;
        TConfiguracoes& c = origem.Configuracoes();
        c.SessaoIni = "NFCe";
        c.ChaveCryptINI = chave;
        c.WebServices().SetUF("MG");
        c.WebServices().Ambiente = taProducao;
        c.WebServices().SetTentativas(9);
        c.WebServices().SetProxyHost("proxy");
        c.WebServices().SetProxyPass("senha-do-proxy");
        c.Certificados().SetArquivoPFX("/certs/loja.pfx");
        c.Certificados().SetSenha("senha-do-certificado");
        c.Certificados().SetDadosPFX("bytes-do-pfx");
        c.Certificados().SetPastaCertificados("/srv/certificados");
        // Only the day flag is set here; the month flag checked after reading follows from it.
        c.Arquivos().SetSepararPorDia(true);
        c.RespTec().CSRT = "CSRT123";
        TIniFile ini;
        c.GravarIni(ini);
        const std::string texto = ini.Text();
        EXPECT_EQ(texto.find("senha-do-proxy"), std::string::npos);
        EXPECT_EQ(texto.find("senha-do-certificado"), std::string::npos);
        // Base64 is an encoding that anyone can undo, so the encoded form must not appear in the
        // file either.
        EXPECT_EQ(texto.find(CodificarBase64("senha-do-certificado")), std::string::npos);
        EXPECT_EQ(texto.find("bytes-do-pfx"), std::string::npos);
        EXPECT_EQ(texto.find(CodificarBase64("bytes-do-pfx")), std::string::npos);

        // A second component starts from defaults, so the values found in it can only have come
        // from the file.
        TQvDFe destino;
        TConfiguracoes& d = destino.Configuracoes();
        // Section name and key must both be in place before LerIni: the first selects the
        // document's section, the second opens the stored secrets.
        d.SessaoIni = "NFCe";
        d.ChaveCryptINI = chave;
        d.LerIni(ini);
        EXPECT_EQ(d.WebServices().UF(), "MG");
        EXPECT_EQ(d.WebServices().Ambiente, taProducao);
        EXPECT_EQ(d.WebServices().Tentativas(), 9);
        EXPECT_EQ(d.Certificados().ArquivoPFX(), "/certs/loja.pfx");
        EXPECT_TRUE(d.Arquivos().SepararPorMes());
        EXPECT_EQ(d.RespTec().CSRT, "CSRT123");
        EXPECT_EQ(d.Certificados().Senha(), chave.empty() ? "" : "senha-do-certificado");
        EXPECT_EQ(d.WebServices().ProxyPass(), chave.empty() ? "" : "senha-do-proxy");
        EXPECT_EQ(d.Certificados().DadosPFX(), chave.empty() ? "" : "bytes-do-pfx");
        EXPECT_EQ(d.Certificados().PastaCertificados(), "/srv/certificados");
        // Reading the file must also reach the facade, just as calling the setter does.
        EXPECT_EQ(destino.SSL().PastaCertificados(), "/srv/certificados");
    }
}

TEST_F(ComponentFixture, IniLayoutOfStoredSettings)
{
    // Settings files written by earlier versions: every key is read into the
    // tree and written back under the same section and name. No value is a
    // default, so a key read or written under another name shows.
    struct Row {
        const char* secao;
        const char* chave;
        // Compared as text after being written back, so a number or flag must be written in the
        // same form in which it was read.
        const char* valor;
    };
    // DFe and Proxy are shared between document kinds; the third section takes its name from
    // SessaoIni. A new stored setting needs a row here, with a value other than its default.
    const Row rows[] = {
        {"DFe", "SSLCryptLib", "1"},
        {"DFe", "SSLHttpLib", "3"},
        {"DFe", "SSLXmlSignLib", "4"},
        {"DFe", "UF", "MG"},
        {"DFe", "TimeZone.Modo", "2"},
        {"DFe", "TimeZone.Str", "-04:00"},
        {"DFe", "URLPFX", "https://certs.loja/a.pfx"},
        {"DFe", "ArquivoPFX", "/certs/loja.pfx"},
        {"DFe", "NumeroSerie", "0A1B2C"},
        {"DFe", "VerificarValidade", "0"},
        {"Proxy", "Servidor", "proxy.loja"},
        {"Proxy", "Porta", "3128"},
        {"Proxy", "Usuario", "caixa"},
        {"NFCe", "FormaEmissao", "8"},
        {"NFCe", "SalvarGer", "0"},
        {"NFCe", "ExibirErroSchema", "0"},
        {"NFCe", "FormatoAlerta", "%MSG%!"},
        {"NFCe", "RetirarAcentos", "0"},
        {"NFCe", "RetirarEspacos", "0"},
        {"NFCe", "IdentarXML", "1"},
        {"NFCe", "ValidarDigest", "0"},
        {"NFCe", "Ambiente", "0"},
        {"NFCe", "SalvarWS", "1"},
        {"NFCe", "Timeout", "9000"},
        {"NFCe", "TimeoutPorThread", "1"},
        {"NFCe", "Visualizar", "1"},
        {"NFCe", "AjustaAguardaConsultaRet", "1"},
        {"NFCe", "AguardarConsultaRet", "2500"},
        {"NFCe", "IntervaloTentativas", "3000"},
        {"NFCe", "Tentativas", "9"},
        {"NFCe", "SSLType", "6"},
        {"NFCe", "QuebradeLinha", ";"},
        {"NFCe", "PathSalvar", "/dados/docs/"},
        {"NFCe", "PathSchemas", "/dados/schemas/"},
        {"NFCe", "IniServicos", "/dados/QvServicos.ini"},
        {"NFCe", "SalvarArq", "0"},
        {"NFCe", "AdicionarLiteral", "1"},
        {"NFCe", "SepararPorCNPJ", "1"},
        {"NFCe", "SepararPorIE", "1"},
        {"NFCe", "SepararPorModelo", "1"},
        {"NFCe", "SepararPorAno", "1"},
        {"NFCe", "SepararPorMes", "1"},
        {"NFCe", "SepararPorDia", "1"},
        {"NFCe", "Download.PathDownload", "/dados/down"},
        {"NFCe", "Download.SepararPorNome", "1"},
        {"NFCe", "IdCSRT", "3"},
        {"NFCe", "CSRT", "ABC123"},
    };
    TIniFile lido;
    for (const Row& r : rows)
        lido.WriteString(r.secao, r.chave, r.valor);
    TConfiguracoes& c = dfe.Configuracoes();
    c.SessaoIni = "NFCe";
    c.LerIni(lido);
    // The table holds no key for the preset. It is derived from the three library keys that were
    // read.
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(c.WebServices().UFCodigo(), 31);

    // Starts empty, so a key is present only if GravarIni wrote it. The fallback text makes a
    // missing key fail the comparison and show up by name.
    TIniFile gravado;
    c.GravarIni(gravado);
    for (const Row& r : rows)
        EXPECT_EQ(gravado.ReadString(r.secao, r.chave, "(ausente)"), r.valor) << r.secao << "/" << r.chave;

    // Without a section name only the shared sections are kept.
    TQvDFe semSessao;
    // The file has 9 attempts under NFCe, but with SessaoIni unset that section is not read and
    // the default 5 remains.
    semSessao.Configuracoes().LerIni(lido);
    EXPECT_EQ(semSessao.Configuracoes().WebServices().Tentativas(), 5);
    TIniFile soCompartilhado;
    semSessao.Configuracoes().GravarIni(soCompartilhado);
    EXPECT_TRUE(soCompartilhado.ReadSection("NFCe").empty());
    // The shared section still works in both directions: MG was read from one file and written to
    // the other.
    EXPECT_EQ(soCompartilhado.ReadString("DFe", "UF", ""), "MG");
}

TEST_F(ComponentFixture, ServicesTextFromTheFileOrBuiltIn)
{
    TConfiguracoes& c = dfe.Configuracoes();
    // The folder has no QvServicos.ini at this point, so the built-in text is loaded.
    dfe.CarregaParamsServicos(false);
    // Built in: the state sends the lookup to its authorizer, whose address the shop installs.
    EXPECT_EQ(
        erro([&] { dfe.LerURLDeParams("NFCe", "AC", taProducao, "NFeAutorizacao", 4.00); }),
        "URL para o serviço \"NFeAutorizacao\" não encontrada na sessão \"NFCe_SVRS_P\" no arquivo \"QvServicos\"");

    // The section name joins model, state and environment, and the key joins service and version
    // with two decimals. The address is only compared, not contacted.
    qvtest::writeFile(folder / "QvServicos.ini", "[NFCe_AC_P]\r\nNFeAutorizacao_4.00=https://127.0.0.1:1/aut\r\n");
    // With no lines set, the next load turns to the file. Lines given through SetParams would be
    // used instead, which is what servicos relies on.
    c.WebServices().SetParams({});
    dfe.CarregaParamsServicos(false);
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "AC", taProducao, "NFeAutorizacao", 4.00), "https://127.0.0.1:1/aut");
    // A file asked for by name must exist; there is no fallback to the built-in text here.
    EXPECT_EQ(erro([&] { c.LerParams((folder / "nada.ini").string()); }),
              "Arquivo de Parâmetro não encontrado: " + (folder / "nada.ini").string());
}

// Each note asks for the same addresses: one read is kept for what was
// asked, until the services text is read again.
TEST_F(ComponentFixture, AnAddressReadIsKeptUntilTheServicesAreReadAgain)
{
    servicos("[NFCe_SP_H]\nURL-QRCode_2.00=https://sp/qr-h\n[NFCe_SP_P]\nURL-QRCode_2.00=https://sp/qr-p\n");
    // The second round repeats the questions while switching environment, so an address kept for H
    // must not be handed out for P.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-QRCode", 2), "https://sp/qr-h");
        EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taProducao, "URL-QRCode", 2), "https://sp/qr-p");
    }
    // The new text has a different address for H and no section for P. Both kept answers must go:
    // the first changes, and the second now ends in an error.
    servicos("[NFCe_SP_H]\nURL-QRCode_2.00=https://sp/novo\n");
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-QRCode", 2), "https://sp/novo");
    EXPECT_NE(erro([&] { dfe.LerURLDeParams("NFCe", "SP", taProducao, "URL-QRCode", 2); }), "");
}

// The state's section is looked up first, a Usar entry sends the search on to another section, and
// within the section the highest version not above the one asked for is taken.
TEST_F(ComponentFixture, ServiceResolution)
{
    // Each section sets up one case. SP has two versions, one key in lower case to show that case
    // does not matter, and one key without a version. GO names separate sections for service and
    // action. AC is redirected, RJ and ES point at each other, PR lacks the service, and MG points
    // to a section that does not exist.
    servicos("[NFCe_SP_H]\n"
             "nfeautorizacao_4.00=https://sp/aut4\n"
             "NFeAutorizacao_3.10=https://sp/aut3\n"
             "NFeStatusServico=https://sp/status\n"
             "[NFCe_GO_H]\nNFeAutorizacao_4.00=https://go/aut4\n"
             "WSDL=WSDL_SP\nSoapAction=ACOES_SP\n"
             "[WSDL_SP]\nNFeAutorizacao_4.00=NFeAutorizacao4\n"
             "[ACOES_SP]\nNFeAutorizacao_4.00=http://acao/aut4\n"
             "[NFCe_AC_H]\nUsar=NFCe_SVRS_H\n"
             "[NFCe_SVRS_H]\nNFeAutorizacao_4.00=https://svrs/aut4\n"
             "[NFCe_RJ_H]\nUsar=NFCe_ES_H\n"
             "[NFCe_ES_H]\nUsar=NFCe_RJ_H\n"
             "[NFCe_PR_H]\nOutro=x\n"
             "[NFCe_MG_H]\nUsar=NFCe_XX_H\n");
    struct Row {
        std::string uf;
        double pedida;
        std::string url;
        double versao;
        // Empty when the lookup should succeed. On the other rows only the message is compared, so
        // their url and versao have no effect.
        std::string erro;
    };
    // Asked for 3.50, SP skips 4.00 as too new and settles on 3.10; asked for 2.00, it has nothing
    // low enough. PR and BA differ in that PR's section exists without the service, while BA has
    // no section at all, and the messages tell the two apart.
    const Row rows[] = {
        {"SP", 4.00, "https://sp/aut4", 4.00, ""},
        {"SP", 3.50, "https://sp/aut3", 3.10, ""},
        {"SP", 2.00, "", 2.00,
         "URL para o serviço \"NFeAutorizacao\" não encontrada na sessão \"NFCe_SP_H\" no arquivo \"QvServicos\""},
        {"AC", 4.00, "https://svrs/aut4", 4.00, ""},
        {"RJ", 4.00, "", 0, "Redirecionamento circular detectado: Sessão \"NFCe_RJ_H\" no arquivo \"QvServicos\""},
        {"PR", 4.00, "", 0,
         "URL para o serviço \"NFeAutorizacao\" não encontrada na sessão \"NFCe_PR_H\" no arquivo \"QvServicos\""},
        {"MG", 4.00, "", 0, "Sessão \"NFCe_XX_H\", não encontrada no arquivo \"QvServicos\""},
        {"BA", 4.00, "", 0, "Sessão \"NFCe_BA_H\", não encontrada no arquivo \"QvServicos\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.uf + " " + std::to_string(r.pedida));
        // Goes in as the version asked for and comes back as the version found, so each row works
        // on its own copy.
        double v = r.pedida;
        std::string url, servico, acao;
        std::string e =
            erro([&] { dfe.LerServicoDeParams("NFCe", r.uf, taHomologacao, "NFeAutorizacao", v, url, servico, acao); });
        EXPECT_EQ(e, r.erro);
        if (r.erro.empty()) {
            EXPECT_EQ(url, r.url);
            EXPECT_DOUBLE_EQ(v, r.versao);
        }
    }
    // GO's entries WSDL and SoapAction hold section names. The same key, NFeAutorizacao_4.00, is
    // then looked up in each of those to get the service name and the action.
    double v = 4.00;
    std::string url, servico, acao;
    dfe.LerServicoDeParams("NFCe", "GO", taHomologacao, "NFeAutorizacao", v, url, servico, acao);
    EXPECT_EQ(url, "https://go/aut4");
    EXPECT_EQ(servico, "NFeAutorizacao4");
    EXPECT_EQ(acao, "http://acao/aut4");
    // This key is stored without a version and still answers a request for 4.00.
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "NFeStatusServico", 4.00), "https://sp/status");
    // An empty model or state is reported with its own message rather than as a section that was
    // not found.
    EXPECT_EQ(erro([&] { dfe.LerURLDeParams("", "SP", taHomologacao, "X", 1); }), "ModeloDFe não pode ser vazio");
    EXPECT_EQ(erro([&] { dfe.LerURLDeParams("NFCe", "", taHomologacao, "X", 1); }), "UF não pode ser vazia");
}

TEST_F(ComponentFixture, InstalledSchemaDecidesTheVersion)
{
    DefinirPastaAplicacao(folder.str());
    ComSchemas c;
    // The services offer 4.01 and 4.00, so it is the schema files that decide between them.
    c.Configuracoes().WebServices().SetParams(
        {"[NFCe_SP_H]", "NFeAutorizacao_4.01=https://sp/aut401", "NFeAutorizacao_4.00=https://sp/aut400"});
    // No schema file has been written yet, and that is an error rather than version 0.
    EXPECT_EQ(erro([&] { c.LerVersaoDeParams("NFCe", "SP", taHomologacao, "NFeAutorizacao", 4.01); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + folder.str() + "/Schemas/");
    // The last two names must not count: one belongs to another service and the other is not a
    // schema.
    for (const char* nome : {"enviNFe_v3.10.xsd", "enviNFe_v4.00.xsd", "consStatServ_v4.00.xsd", "leiame.txt"})
        qvtest::writeFile(folder / "Schemas" / nome, "<xs:schema/>");
    c.Configuracoes().Arquivos().SetPathSchemas((folder / "Schemas").string()); // the list is read again
    // 4.01 has an address but no schema file, so the answer drops to 4.00, the highest installed
    // version not above it.
    EXPECT_DOUBLE_EQ(c.LerVersaoDeParams("NFCe", "SP", taHomologacao, "NFeAutorizacao", 4.01), 4.00);

    struct Row {
        double pedida;
        double versao;
        std::string arquivo;
    };
    // The same rule applied to the files: 3.50 finds 3.10. With nothing at or below 2.00 the
    // version comes back as 0 and the file name empty, without an exception.
    for (Row r : {Row{4.00, 4.00, "enviNFe_v4.00.xsd"}, Row{3.50, 3.10, "enviNFe_v3.10.xsd"}, Row{2.00, 0, ""},
                  Row{0, 0, ""}}) {
        double v = r.pedida;
        std::string arquivo;
        c.ArquivoSchemaDaVersao("enviNFe", v, arquivo);
        EXPECT_DOUBLE_EQ(v, r.versao);
        // The folder was set without a trailing slash, yet the result has one before the file
        // name.
        EXPECT_EQ(arquivo, r.arquivo.empty() ? "" : folder.str() + "/Schemas/" + r.arquivo);
    }
    // The version is the part between _v and the extension; a name without that part gives an
    // empty text.
    EXPECT_EQ(c.VersaoDoNomeSchema("enviNFe_v4.00.xsd"), "4.00");
    EXPECT_EQ(c.VersaoDoNomeSchema("enviNFe.xsd"), "");
    // Versions are written with a point and two decimals, and zero stands for no version. Reading
    // also accepts a decimal comma, and text that is no number gives 0.
    EXPECT_EQ(c.VersaoParaTexto(4), "4.00");
    EXPECT_EQ(c.VersaoParaTexto(0), "");
    EXPECT_DOUBLE_EQ(c.TextoParaVersao("3,10"), 3.10);
    EXPECT_DOUBLE_EQ(c.TextoParaVersao("x"), 0);
}

TEST_F(ComponentFixture, DocumentFolders)
{
    ComSchemas c;
    TArquivosConf& a = c.Configuracoes().Arquivos();
    // With no explicit order set, these flags decide the levels of the path.
    a.SepararPorCNPJ = true;
    a.SetSepararPorMes(true);
    a.AdicionarLiteral = true;
    const TDateTime marco = EncodeDate(2024, 3, 15);
    const std::string base = folder.str() + "/Docs/";
    // The CNPJ is reduced to its digits and the date to year and month, so 15 March 2024 becomes
    // 202403.
    EXPECT_EQ(a.GetPath("", "NFe", "12.345.678/0001-95", "", marco), base + "12345678000195/202403/NFe");
    // Asking for the path also creates the folder.
    EXPECT_TRUE(fs::is_directory(base + "12345678000195/202403/NFe"));
    // The order built from the flags can be read back, and it matches the levels of the path
    // above.
    EXPECT_EQ(a.OrdenacaoPath, (std::vector<TTagOrdenacaoPath>{TTagOrdenacaoPath::opCNPJ, TTagOrdenacaoPath::opData,
                                                               TTagOrdenacaoPath::opLiteral}));
    // A base that already ends with the literal does not repeat it.
    a.OrdenacaoPath = {TTagOrdenacaoPath::opLiteral};
    EXPECT_EQ(a.GetPath(base + "NFe", "NFe"), base + "NFe");
    // Levels made of document data stay one folder each.
    a.OrdenacaoPath = {TTagOrdenacaoPath::opModelo, TTagOrdenacaoPath::opLiteral};
    // Dots and slashes are taken out of each level: ../x becomes x and ../../etc becomes etc, so
    // the path cannot climb above the base.
    EXPECT_EQ(a.GetPath("", "../../etc", "", "", 0, "../x"), base + "x/etc");
    a.OrdenacaoPath = {TTagOrdenacaoPath::opModelo};
    // No model is passed, so the level comes from GetNomeModeloDFe of ComSchemas.
    EXPECT_EQ(a.GetPath("", ""), base + "NFCe");
    // Emptying the list lets the flags decide again. With CNPJ and month off, only the event
    // folders remain, although a date is passed.
    a.OrdenacaoPath.clear();
    a.SepararPorCNPJ = false;
    a.SetSepararPorMes(false);
    EXPECT_EQ(a.GetPathDownloadEvento(teCancelamento, "", "", "", marco), base + "Evento/Cancelamento");
}

TEST_F(ComponentFixture, SavingXml)
{
    std::vector<std::string> log;
    // Leaves the second argument untouched, so errors are logged and still thrown.
    dfe.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    const std::string docs = folder.str() + "/Docs/";
    // The <-> marks are removed from the content, and the missing declaration is put in front.
    EXPECT_TRUE(dfe.Gravar("a.xml", "<a>x<-><->y</a>", "", false));
    EXPECT_EQ(qvtest::readFile(docs + "a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>xy</a>");
    // The test does not create this folder; saving does. The declaration is already the right one
    // and must not appear twice.
    EXPECT_TRUE(dfe.Gravar("b.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>", (folder / "outra").string()));
    EXPECT_EQ(qvtest::readFile(folder / "outra" / "b.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>");
    // A declaration of another encoding is replaced, never doubled.
    EXPECT_TRUE(dfe.Gravar("c.xml", "<?xml version=\"1.0\"?>\n<c/>", "", true));
    EXPECT_EQ(qvtest::readFile(docs + "c.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><c/>");

    EXPECT_EQ(erro([&] { dfe.Gravar("", "<a/>"); }), "Nome de arquivo não informado");
    // The name may not lead out of the folder. From Docs this one would land in the program
    // folder, which is where the next check looks for it.
    EXPECT_EQ(erro([&] { dfe.Gravar("../fora.xml", "<a/>"); }), "Nome de arquivo inválido: ../fora.xml");
    EXPECT_FALSE(fs::exists(folder / "fora.xml"));
    ASSERT_FALSE(log.empty());
    // The log entry carries the prefix ERRO, while the exception text does not.
    EXPECT_EQ(log.back(), "ERRO: Nome de arquivo inválido: ../fora.xml");

    // Setting tratado tells the component that the program has dealt with the error: nothing is
    // thrown, and Gravar reports failure through its result instead.
    dfe.OnGerarLog = [&](const std::string& l, bool& tratado) {
        log.push_back(l);
        tratado = true;
    };
    EXPECT_FALSE(dfe.Gravar("", "<a/>"));
    EXPECT_NO_THROW(dfe.GerarException("Falhou"));
    EXPECT_EQ(log.back(), "ERRO: Falhou");
    // Without a handler nobody can mark the error as handled, so the exception is thrown again.
    dfe.OnGerarLog = nullptr;
    std::runtime_error causa("causa");
    // The cause's own text is added on a new line after the message.
    EXPECT_EQ(erro([&] { dfe.GerarException("Falhou", &causa); }), "Falhou\r\ncausa");
    EXPECT_EQ(erro([&] { dfe.EnviarEmail("a@b", "x"); }), "Componente QvMail não associado");
}

// Records what the component asks of the mail transport, one line per call.
struct MailGravado : TDFeMail {
    // Kept in call order, because the tests check the sequence as well as the values.
    std::vector<std::string> chamadas;
    void Clear() override { chamadas.push_back("Clear"); }
    void AddAddress(const std::string& e) override { chamadas.push_back("Para " + e); }
    void SetSubject(const std::string& a) override { chamadas.push_back("Assunto " + a); }
    void SetBody(const std::string& h) override { chamadas.push_back("Corpo " + h); }
    void SetAltBody(const std::string& t) override { chamadas.push_back("Texto " + t); }
    void ClearAttachments() override { chamadas.push_back("SemAnexos"); }
    void AddAttachment(std::istream& c, const std::string& nome) override
    {
        // Stream buffer iterators keep white space, which formatted reading would skip. The extra
        // parentheses stop the line from being parsed as a function declaration.
        std::string conteudo((std::istreambuf_iterator<char>(c)), std::istreambuf_iterator<char>());
        chamadas.push_back("Anexo " + nome + "=" + conteudo);
    }
    // Records the path only, so the file does not need to exist.
    void AddAttachmentFile(const std::string& a) override { chamadas.push_back("Arquivo " + a); }
    void AddCC(const std::string& e) override { chamadas.push_back("CC " + e); }
    void AddBCC(const std::string& e) override { chamadas.push_back("CCO " + e); }
    void AddReplyTo(const std::string& e) override { chamadas.push_back("Responder " + e); }
    void Send() override { chamadas.push_back("Send"); }
};

TEST_F(ComponentFixture, MailCarriesTheBodyAttachmentsAndCopies)
{
    MailGravado mail;
    // The component is given the address of a local object, so the transport remains the test's
    // own and must not be deleted by the component.
    dfe.MAIL = &mail;
    const std::vector<std::string> mensagem{"<p>Nota <b>123</b></p>", "Obrigado"};
    const std::vector<std::string> cc{"c@loja"}, anexos{"/xml/a.xml"}, responder{"r@loja"}, cco{"o@loja"};
    std::istringstream nota("<NFe/>");
    dfe.EnviarEmail("cliente@x", "NF-e 123", &mensagem, &cc, &anexos, &nota, "nfe.xml", &responder, &cco);
    // Each body line ends in CR LF, and the plain text is the same body with its tags removed. Old
    // attachments are cleared before new ones are added, the stream goes in ahead of the files,
    // and Send has to come last to include them all.
    EXPECT_EQ(mail.chamadas,
              (std::vector<std::string>{"Clear", "Para cliente@x", "Assunto NF-e 123",
                                        "Corpo <p>Nota <b>123</b></p>\r\nObrigado\r\n",
                                        "Texto Nota 123\r\nObrigado\r\n", "SemAnexos", "Anexo nfe.xml=<NFe/>",
                                        "Arquivo /xml/a.xml", "CC c@loja", "CCO o@loja", "Responder r@loja", "Send"}));
    mail.chamadas.clear();
    // Without a body neither text is set, but the attachments are still cleared, so none from an
    // earlier message go along.
    dfe.EnviarEmail("cliente@x", "Sem corpo");
    EXPECT_EQ(mail.chamadas,
              (std::vector<std::string>{"Clear", "Para cliente@x", "Assunto Sem corpo", "SemAnexos", "Send"}));
}

TEST_F(ComponentFixture, ClockInTheSystemZone)
{
    // Taken first, so the component's clock can only be equal or later.
    TDateTime antes = DataHoraLocal();
    TDateTime t = DataHoraNoFusoConfigurado(dfe);
    EXPECT_GE(t, antes);
    // TDateTime counts in days, so 1/1440 is one minute. That leaves room for a slow run but would
    // reveal a shift to another time zone.
    EXPECT_LT(t - antes, 1.0 / 1440);
}
