// The NF-e services list: the structure shipped inside the program, the
// file of the program folder that replaces it, and the lookups the services
// make in it (versions, redirections and their errors).
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/IniFile.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/ServicosNFeEmbutidos.h"
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace qvfiscal;

namespace {

const char* const kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

std::vector<std::string> linhas(const std::string& texto)
{
    std::vector<std::string> out;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

// Stem and version of a key ("NfeStatusServico_4.00" → stem, 4.00; "URL-QRCode" → itself, 0).
std::pair<std::string, double> radical(const std::string& chave)
{
    const size_t p = chave.rfind('_');
    double v = 0;
    if (p != std::string::npos && TryStrToFloat(chave.substr(p + 1), v))
        return {chave.substr(0, p), v};
    return {chave, 0};
}

} // namespace

TEST(ServicesList, ShippedStructureResolvesEveryServiceOfEveryState)
{
    TIniFile ini;
    ini.SetText(TextoServicosNFeEmbutido());
    std::vector<std::string> secoes;
    for (const auto& l : linhas(TextoServicosNFeEmbutido()))
        if (!l.empty() && l.front() == '[')
            secoes.push_back(l.substr(1, l.find(']') - 1));
    EXPECT_EQ(secoes.size(), 127u);
    EXPECT_EQ(std::set<std::string>(secoes.begin(), secoes.end()).size(), secoes.size()) << "repeated section";
    for (const char* s : {"NFe_AN_P", "NFe_SVC-AN_H", "NFe_SVC-RS_P", "NFe_SVAN_H", "NFe_SVRS_P", "NFCe_SVRS_H",
                          "WSDL_V4", "SOAP_V4", "WSDL_V4_SP", "SOAP_V4_SP", "SOAP_V4_BA"})
        EXPECT_TRUE(ini.SectionExists(s)) << s;
    for (const char* s : {"NFCe_AN_P", "NFCe_SVC-AN_P", "NFCe_SVC-RS_H"})
        EXPECT_FALSE(ini.SectionExists(s)) << s;

    // No address of an authority is shipped: every address is a placeholder.
    for (const auto& s : secoes)
        for (const auto& k : ini.ReadSection(s)) {
            const std::string v = ini.ReadString(s, k, "");
            if (v.rfind("https://", 0) == 0) {
                EXPECT_EQ(v.rfind("https://servico-nao-instalado.invalid/", 0), 0u) << s << " " << k;
            }
            if (k == "WSDL" || k == "SoapAction" || k == "Usar") {
                EXPECT_TRUE(ini.SectionExists(v)) << s << " " << k << "=" << v;
            }
        }

    TQvDFe dfe;
    dfe.Configuracoes().WebServices().SetParams(linhas(TextoServicosNFeEmbutido()));
    const std::vector<std::string> servicosNFe = {"NfeStatusServico",     "NfeAutorizacao",  "NfeRetAutorizacao",
                                                  "NfeConsultaProtocolo", "NfeInutilizacao", "NfeConsultaCadastro",
                                                  "RecepcaoEvento"};
    const std::vector<std::string> servicosNFCe = {"NfeStatusServico",     "NfeAutorizacao",  "NfeRetAutorizacao",
                                                   "NfeConsultaProtocolo", "NfeInutilizacao", "RecepcaoEvento",
                                                   "URL-QRCode",           "URL-ConsultaNFCe"};
    for (const std::string modelo : {"NFe", "NFCe"})
        for (const char* uf : kUFs)
            for (const TQvTipoAmbiente amb : {taProducao, taHomologacao}) {
                const std::string secao = modelo + "_" + uf + (amb == taProducao ? "_P" : "_H");
                // The services every note needs, plus every stem the section
                // (or the one it borrows from) lists.
                std::set<std::string> radicais;
                for (const auto& s : {secao, ini.ReadString(secao, "Usar", "")})
                    for (const auto& k : ini.ReadSection(s))
                        if (k != "Usar" && k != "WSDL" && k != "SoapAction")
                            radicais.insert(radical(k).first);
                for (const auto& r : modelo == "NFe" ? servicosNFe : servicosNFCe)
                    radicais.insert(r);
                for (const auto& r : radicais) {
                    double versao = 4.00;
                    std::string url;
                    try {
                        dfe.LerServicoDeParams(modelo, uf, amb, r, versao, url);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << secao << " " << r << ": " << e.what();
                        continue;
                    }
                    EXPECT_FALSE(url.empty()) << secao << " " << r;
                }
            }
}

TEST(ServicesList, FileInTheProgramFolderReplacesTheBuiltInList)
{
    qvtest::TestProgramFolder folder;
    DefinirPastaAplicacao(folder.str());
    qvtest::writeFile(folder / "Schemas" / "outro_v1.00.xsd", "<xs:schema/>");
    auto statusDeSP = [] {
        TQvNFe nfe;
        nfe.Configuracoes().WebServices().SetUF("SP");
        double versao = 0;
        std::string url, servico, acao;
        nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
        return url + " " + servico;
    };
    EXPECT_EQ(statusDeSP(), "https://servico-nao-instalado.invalid/NFe_SP_H/NfeStatusServico_4.00 "
                            "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    qvtest::writeFile(folder / "QvNFeServicos.ini", "[NFe_SP_H]\r\nNfeStatusServico_4.00=https://loja/status\r\n");
    EXPECT_EQ(statusDeSP(), "https://loja/status ");
}

namespace {

const char* const kListaDeTeste = "[NFe_SP_H]\r\n"
                                  "WSDL=WSDL_T\r\n"
                                  "SoapAction=SOAP_T\r\n"
                                  "NfeStatusServico_3.10=https://sp/status3\r\n"
                                  "nfestatusservico_4.00=https://sp/status4\r\n"
                                  "NfeConsultaCadastro=https://sp/cadastro\r\n"
                                  "NfeInutilizacao_3.10=https://sp/inutilizacao3\r\n"
                                  "[NFe_RS_H]\r\n"
                                  "NfeStatusServico_3.10=https://rs/status3\r\n"
                                  "NfeStatusServico_2.00=https://rs/status2\r\n"
                                  "[NFe_AC_H]\r\n"
                                  "Usar=NFe_RS_H\r\n"
                                  "[NFe_MG_H]\r\n"
                                  "Usar=NFe_GO_H\r\n"
                                  "[NFe_GO_H]\r\n"
                                  "Usar=NFe_MG_H\r\n"
                                  "[NFe_PB_H]\r\n"
                                  "NfeAutorizacao_4.00=https://pb/aut\r\n"
                                  "[NFe_PI_H]\r\n"
                                  "Usar=NFe_XX_H\r\n"
                                  "[WSDL_T]\r\n"
                                  "NfeStatusServico_4.00=urn:status4\r\n"
                                  "[SOAP_T]\r\n"
                                  "NfeStatusServico_4.00=*\r\n";

} // namespace

TEST(ServicesList, LookupFollowsVersionsAndRedirections)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kListaDeTeste);
    auto& conf = c.nfe.Configuracoes();

    struct Caso {
        const char* uf;
        TVersaoDF versaoDF;
        TLayOut layout;
        std::string url, versao, servico, acao;
    };
    const Caso casos[] = {
        {"SP", ve400, LayNfeStatusServico, "https://sp/status4", "4.00", "urn:status4", "*"},
        {"SP", ve310, LayNfeStatusServico, "https://sp/status3", "3.10", "", ""},
        {"RS", ve400, LayNfeStatusServico, "https://rs/status3", "3.10", "", ""},
        {"RS", ve300, LayNfeStatusServico, "https://rs/status2", "2.00", "", ""},
        {"AC", ve400, LayNfeStatusServico, "https://rs/status3", "3.10", "", ""},
        {"SP", ve400, LayNfeCadastro, "https://sp/cadastro", "4.00", "", ""},
        // The namespace and action sections have no 3.10 key: the version stays the address's.
        {"SP", ve400, LayNfeInutilizacao, "https://sp/inutilizacao3", "3.10", "", ""},
    };
    for (const auto& k : casos) {
        conf.WebServices().SetUF(k.uf);
        conf.Geral().VersaoDF = k.versaoDF;
        double versao = 0;
        std::string url, servico, acao;
        c.nfe.LerServicoDeParams(k.layout, versao, url, servico, acao);
        EXPECT_EQ(url, k.url) << k.uf;
        EXPECT_EQ(FormatDecimal(versao, 2), k.versao) << k.uf;
        EXPECT_EQ(servico, k.servico) << k.uf;
        EXPECT_EQ(acao, k.acao) << k.uf;
    }

    conf.Geral().VersaoDF = ve400;
    conf.WebServices().SetUF("RS");
    EXPECT_EQ(c.nfe.LerVersaoDeParams(LayNfeStatusServico), "3.10");
    // Contingency emission looks the service up in the SVC place instead.
    conf.Geral().FormaEmissao = teSVCAN;
    double versao = 0;
    std::string url, servico, acao;
    try {
        c.nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
        ADD_FAILURE() << "found a section that is not in the list";
    } catch (const EQvDFeException& e) {
        EXPECT_STREQ(e.what(), "Sessão \"NFe_SVC-AN_H\", não encontrada no arquivo \"QvNFeServicos\"");
    }
    conf.Geral().FormaEmissao = teNormal;

    struct Erro {
        const char* uf;
        std::string mensagem;
    };
    const Erro erros[] = {
        {"MG", "Redirecionamento circular detectado: Sessão \"NFe_MG_H\" no arquivo \"QvNFeServicos\""},
        {"PI", "Sessão \"NFe_XX_H\", não encontrada no arquivo \"QvNFeServicos\""},
        {"TO", "Sessão \"NFe_TO_H\", não encontrada no arquivo \"QvNFeServicos\""},
        {"PB", "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_PB_H\" no arquivo "
               "\"QvNFeServicos\""},
    };
    for (const auto& e : erros) {
        conf.WebServices().SetUF(e.uf);
        try {
            c.nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
            ADD_FAILURE() << e.uf << ": no error";
        } catch (const EQvDFeException& x) {
            EXPECT_EQ(std::string(x.what()), e.mensagem);
        }
    }
}
