// The NF-e services list: the list shipped inside the program, the
// file of the program folder that replaces it, and the lookups the services
// make in it (versions, redirections and their errors).
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/IniFile.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/services/ListaDeServicos.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/ServicosNFeEmbutidos.h"
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <openssl/sha.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

using namespace qvfiscal;

namespace {

const char* const kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

} // namespace

// The list the program carries serves every state, model and environment
// with the authorities' addresses: no service a note needs is missing, no
// address is a placeholder, and every redirection names a section it holds.
TEST(ServicesList, ShippedListServesEveryStateWithRealAddresses)
{
    const std::string& texto = TextoServicosNFeEmbutido();
    for (const char* uf : kUFs)
        EXPECT_EQ(ProblemaDaListaDeServicos(texto, uf), "") << uf;

    TIniFile ini;
    ini.SetText(texto);
    std::vector<std::string> secoes;
    for (const auto& l : LinhasDaListaDeServicos(texto))
        if (!l.empty() && l.front() == '[')
            secoes.push_back(l.substr(1, l.find(']') - 1));
    EXPECT_EQ(std::set<std::string>(secoes.begin(), secoes.end()).size(), secoes.size()) << "repeated section";
    for (const char* s : {"NFe_AN_P", "NFe_SVC-AN_H", "NFe_SVC-RS_P", "NFe_SVAN_H", "NFe_SVRS_P", "NFCe_SVRS_H",
                          "WSDL_V4", "SOAP_V4", "WSDL_V4_SP", "SOAP_V4_SP", "SOAP_V4_BA"})
        EXPECT_TRUE(ini.SectionExists(s)) << s;
    for (const auto& s : secoes)
        for (const auto& k : ini.ReadSection(s)) {
            const std::string v = ini.ReadString(s, k, "");
            EXPECT_FALSE(EnderecoNaoInstalado(v)) << s << " " << k << "=" << v;
            if (k == "WSDL" || k == "SoapAction" || k == "Usar") {
                EXPECT_TRUE(ini.SectionExists(v)) << s << " " << k << "=" << v;
            }
        }
    // The contingency and national places serve what is sent to them.
    TQvDFe dfe;
    dfe.Configuracoes().WebServices().SetParams(LinhasDaListaDeServicos(texto));
    for (const char* lugar : {"SVC-AN", "SVC-RS", "SVAN", "SVRS"})
        for (const TQvTipoAmbiente amb : {taProducao, taHomologacao}) {
            double versao = 4.00;
            std::string url;
            dfe.LerServicoDeParams("NFe", lugar, amb, "NfeAutorizacao", versao, url);
            EXPECT_EQ(url.rfind("https://", 0), 0u) << lugar << " " << url;
        }
    for (const char* servico : {"RecepcaoEvento", "NFeDistribuicaoDFe"}) {
        double versao = 4.00;
        std::string url;
        dfe.LerServicoDeParams("NFe", "AN", taProducao, servico, versao, url);
        EXPECT_EQ(url.rfind("https://", 0), 0u) << servico << " " << url;
    }

    // Dated, and that date is what the settings show.
    EXPECT_TRUE(std::regex_match(DataDaListaDeServicos(texto), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
        << DataDaListaDeServicos(texto);
}

// A list is refused for a state when a service a note needs has no address
// there or only a placeholder; the reason names the section and the service.
TEST(ServicesList, AListThatDoesNotServeTheStateSaysWhere)
{
    std::string completa;
    for (const char* amb : {"P", "H"}) {
        completa += std::string("[NFe_RS_") + amb + "]\r\n";
        for (const char* k : {"NfeStatusServico", "NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo",
                              "NfeInutilizacao", "RecepcaoEvento"})
            completa += std::string(k) + "_4.00=https://rs/" + k + "\r\n";
        completa += std::string("[NFCe_RS_") + amb + "]\r\nUsar=NFe_RS_" + amb
                    + "\r\nURL-QRCode=https://rs/qr\r\nURL-ConsultaNFCe=www.rs/consulta\r\n";
    }
    EXPECT_EQ(ProblemaDaListaDeServicos(completa, "RS"), "");
    struct Caso {
        const char* nome;
        std::string de, para, problema;
    };
    const Caso casos[] = {
        {"placeholder", "https://rs/NfeAutorizacao", "https://servico-nao-instalado.invalid/NfeAutorizacao",
         "NFe_RS_P NfeAutorizacao: endereço de marcador (https://servico-nao-instalado.invalid/NfeAutorizacao)"},
        {"no consultation address", "URL-ConsultaNFCe=www.rs/consulta", "X=1", "NFCe_RS_P URL-ConsultaNFCe: "},
        {"another state's list", "[NFe_RS_P]", "[NFe_SC_P]", "NFe_RS_P NfeStatusServico: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string lista = completa;
        lista.replace(lista.find(c.de), c.de.size(), c.para);
        EXPECT_EQ(ProblemaDaListaDeServicos(lista, "RS").rfind(c.problema, 0), 0u)
            << ProblemaDaListaDeServicos(lista, "RS");
    }
    EXPECT_EQ(DataDaListaDeServicos(completa), "");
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
    EXPECT_EQ(statusDeSP(), "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx "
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

namespace {

// The authorities' addresses as published, kept in the tree as the data the
// list is written from: the reference of 2026-12-18 byte for byte.
constexpr const char* kReferenciaSha256 = "8edfd50c362f07cd312cddc2e0ec5b4b95bfa77db515f7fcfebd12d52b6c5ad3";

std::string LerArquivo(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Sha256Hex(const std::string& bytes)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
    std::string hex;
    for (unsigned char c : d) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return hex;
}

// The published service names and the list's key and version for each.
struct ServicoPublicado {
    const char* nome;
    const char* chave;
    double versao;
};
const ServicoPublicado kServicos[] = {
    {"NFeStatusServico", "NfeStatusServico", 4.00},
    {"NFeAutorizacao", "NfeAutorizacao", 4.00},
    {"NFeRetAutorizacao", "NfeRetAutorizacao", 4.00},
    {"NFeConsultaProtocolo", "NfeConsultaProtocolo", 4.00},
    {"NFeInutilizacao", "NfeInutilizacao", 4.00},
    {"NFeRecepcaoEvento", "RecepcaoEvento", 4.00},
    {"NFeConsultaCadastro", "NfeConsultaCadastro", 4.00},
    {"CscNFCe", "AdministrarCSCNFCe", 1.00},
    {"RecepcaoEPEC", "EventoEPEC", 1.00},
};

} // namespace

// Every address a state's notes are sent to, state by state, model by model,
// in both environments, is the one the authorities publish (the reference
// data, read here as published, not through the list's writer); the few the
// reference itself says it lacks or gives wrong are checked against the
// addresses its notes name.
TEST(ServicesList, ShippedAddressesAreThePublishedOnesStateByState)
{
    const std::string bruto = LerArquivo(qvtest::sourceDir() / "data" / "enderecos-sefaz.json");
    EXPECT_EQ(Sha256Hex(bruto), kReferenciaSha256) << "data/enderecos-sefaz.json is not the reference";
    const nlohmann::json ref = nlohmann::json::parse(bruto);

    TQvDFe dfe;
    dfe.Configuracoes().WebServices().SetParams(LinhasDaListaDeServicos(TextoServicosNFeEmbutido()));
    auto servico = [&dfe](const char* modelo, const std::string& uf, TQvTipoAmbiente amb, const char* chave,
                          double versao) {
        std::string url;
        try {
            dfe.LerServicoDeParams(modelo, uf, amb, chave, versao, url);
        } catch (const std::exception& e) {
            return std::string("(") + e.what() + ")";
        }
        return url;
    };
    auto consumidor = [&dfe](const std::string& uf, TQvTipoAmbiente amb, const char* chave) {
        try {
            return dfe.LerURLDeParams("NFCe", uf, amb, chave, 2.00);
        } catch (const std::exception& e) {
            return std::string("(") + e.what() + ")";
        }
    };
    // What the reference's own notes say of itself: AP's QR-code pages and
    // SP's homologation consultation page, which its data lacks or gives as
    // production's; AN is the national environment, not an authorizer of
    // notes, so only the states are compared.
    const std::map<std::string, std::string> kNotasDaReferencia = {
        {"AP H NFeConsultaQR", "https://www.sefaz.ap.gov.br/nfcehml/nfce.php"},
        {"AP P NFeConsultaQR", "https://www.sefaz.ap.gov.br/nfce/nfcep.php"},
        {"SP H urlChave", "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
    };
    int comparados = 0;
    for (const char* uf : kUFs)
        for (const auto& [amb, nomeAmb, letra] :
             {std::tuple{taProducao, "producao", "P"}, std::tuple{taHomologacao, "homologacao", "H"}}) {
            for (const auto& [modelo, secao] : {std::pair{"mod55", "NFe"}, std::pair{"mod65", "NFCe"}}) {
                const nlohmann::json& publicado = ref.at(modelo).at(uf).at(nomeAmb);
                for (const ServicoPublicado& s : kServicos) {
                    const std::string url = publicado.value(s.nome, std::string());
                    // An NFC-e on a shared authorizer takes its registry
                    // queries nowhere: the note never asks for them.
                    if (url.empty()
                        || (std::string(modelo) == "mod65" && s.versao == 4.00
                            && std::string(s.nome) == "NFeConsultaCadastro"))
                        continue;
                    EXPECT_EQ(servico(secao, uf, amb, s.chave, s.versao), url) << modelo << " " << uf << " " << letra;
                    ++comparados;
                }
                if (std::string(modelo) != "mod65")
                    continue;
                for (const auto& [nome, chave] :
                     {std::pair{"NFeConsultaQR", "URL-QRCode"}, std::pair{"urlChave", "URL-ConsultaNFCe"}}) {
                    const auto nota = kNotasDaReferencia.find(std::string(uf) + " " + letra + " " + nome);
                    const std::string url =
                        nota != kNotasDaReferencia.end() ? nota->second : publicado.value(nome, std::string());
                    if (url.empty())
                        continue;
                    EXPECT_EQ(consumidor(uf, amb, chave), url) << uf << " " << letra << " " << nome;
                    ++comparados;
                }
            }
        }
    EXPECT_GT(comparados, 27 * 2 * 14);

    // The moves the reference dates, written out: CE (both models), PA's
    // NF-e and PE's NFC-e are served by SVRS; CE has no host of its own.
    struct Mudanca {
        const char* modelo;
        const char* uf;
        const char* producao;
        const char* homologacao;
    };
    const Mudanca mudancas[] = {
        {"NFe", "CE", "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx",
         "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {"NFCe", "CE", "https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx",
         "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {"NFe", "PA", "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx",
         "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {"NFCe", "PE", "https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx",
         "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
    };
    for (const Mudanca& m : mudancas) {
        EXPECT_EQ(servico(m.modelo, m.uf, taProducao, "NfeAutorizacao", 4.00), m.producao) << m.modelo << m.uf;
        EXPECT_EQ(servico(m.modelo, m.uf, taHomologacao, "NfeAutorizacao", 4.00), m.homologacao) << m.modelo << m.uf;
    }
    EXPECT_EQ(TextoServicosNFeEmbutido().find("sefaz.ce.gov.br/nfe"), std::string::npos) << "CE's guessed hosts";
    EXPECT_EQ(DataDaListaDeServicos(TextoServicosNFeEmbutido()), "2026-12-18");
}

// The program's list replaces an installed one only when it is newer by the
// dates both carry; an undated list is the shop's own and stays.
TEST(ServicesList, TheProgramsNewerListReplacesAnOlderInstalledOne)
{
    const struct {
        const char* instalada;
        const char* doPrograma;
        bool superada;
    } casos[] = {
        {"[Lista]\nData=2026-12-16\n", "[Lista]\nData=2026-12-18\n", true},
        {"[Lista]\nData=2026-12-18\n", "[Lista]\nData=2026-12-18\n", false},
        {"[Lista]\nData=2027-01-05\n", "[Lista]\nData=2026-12-18\n", false},
        {"[NFe_SP_H]\nNfeStatusServico_4.00=https://loja/status\n", "[Lista]\nData=2026-12-18\n", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ListaSuperadaPelaDoPrograma(c.instalada, c.doPrograma), c.superada) << c.instalada;

    qvtest::TestProgramFolder folder;
    DefinirPastaAplicacao(folder.str());
    qvtest::writeFile(folder / "Schemas" / "outro_v1.00.xsd", "<xs:schema/>");
    std::string antiga = TextoServicosNFeEmbutido();
    antiga.replace(antiga.find("Data="), 15, "Data=2026-12-01");
    const std::string sp = "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx";
    antiga.replace(antiga.find(sp), sp.size(), "https://antiga/status");
    qvtest::writeFile(folder / "QvNFeServicos.ini", antiga);
    TQvNFe nfe;
    nfe.Configuracoes().WebServices().SetUF("SP");
    double versao = 0;
    std::string url, servico, acao;
    nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(url, sp);
    DefinirPastaAplicacao("");
}
