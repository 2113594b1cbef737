// The namespace, SOAP action, body element and header each service sends
// when the services list names no namespace or action of its own, by layout
// version (and the Bahia exceptions), with the transport taken over by the
// component's OnTransmit hook.
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvfiscal;

namespace {

// Each address uses the section's name as its host and the entry's name as its path, so a URL
// alone shows which section and layout it was taken from. The last test relies on this.
std::string secao(const std::string& nome, const std::vector<std::string>& versoes)
{
    // Every stem is written for every version given: three versions make 18 entries for SP, and
    // one makes 6 for BA.
    static const char* const radicais[] = {"NfeAutorizacao", "NfeRetAutorizacao",    "NfeRecepcao",
                                           "NfeRetRecepcao", "NfeConsultaProtocolo", "NfeInutilizacao"};
    std::string s = "[" + nome + "]\r\n";
    for (const char* r : radicais)
        for (const auto& v : versoes)
            s += std::string(r) + "_" + v + "=https://" + nome + "/" + r + "_" + v + "\r\n";
    return s;
}

// BA has entries for 3.10 only, so cases set in Bahia must use that layout.
const std::string kListaServicos = secao("NFe_SP_H", {"2.00", "3.10", "4.00"}) + secao("NFe_BA_H", {"3.10"});
// The leading 35 is the state code of SP. Both tests also use this key with the component set to
// BA.
const std::string kChaveNFeSP = "35260312345678000195550010000000421123456782";
const std::string kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

// The text between `<elemento xmlns="` and the next quote of the envelope.
std::string NamespaceDe(const std::string& envelope, const std::string& elemento)
{
    // Matches only when xmlns is the element's first attribute, one space after the name.
    const std::string marca = "<" + elemento + " xmlns=\"";
    const std::size_t p = envelope.find(marca);
    // A missing element gives a readable text instead of an error, so the comparison in the test
    // fails and names what was not found.
    if (p == std::string::npos)
        return "(no " + elemento + ")";
    const std::size_t inicio = p + marca.size();
    return envelope.substr(inicio, envelope.find('"', inicio) - inicio);
}

} // namespace

TEST(ServiceActions, EachServiceFallsBackToTheNamespaceAndActionOfItsLayout)
{
    struct Caso {
        const char* nome;
        const char* uf;
        TVersaoDF versao;
        std::function<void(TQvNFe&)> chamada;
        // servico and acao are appended to kWsdl to give the expected namespace and SOAP action;
        // corpo is the body element that must carry that namespace.
        std::string servico, acao, corpo;
        std::string cabecalho; // versaoDados of the header; empty: no header
    };
    auto autorizacao = [](bool zipado) {
        // zipado is captured by value because the inner function runs long after the outer call,
        // and its parameter, are gone.
        return [zipado](TQvNFe& n) {
            n.WebServices().Enviar().Zipado = zipado;
            n.WebServices().Enviar().Executar();
        };
    };
    auto recibo = [](TQvNFe& n) {
        n.WebServices().Recibo().SetRecibo("351000000000001");
        n.WebServices().Recibo().Executar();
    };
    // The key stays one of SP even in the Bahia row, where the expected namespace is still
    // Bahia's: that choice follows the configured state, not the key.
    auto consulta = [](TQvNFe& n) {
        n.WebServices().Consulta().SetNFeChave(kChaveNFeSP);
        n.WebServices().Consulta().Executar();
    };
    auto inutilizacao = [](TQvNFe& n) {
        TNFeInutilizacao& inu = n.WebServices().Inutilizacao();
        inu.CNPJ = "12345678000195";
        inu.Modelo = 55;
        inu.Serie = 1;
        inu.Ano = 2026;
        // A range of a single number, 7 to 7.
        inu.NumeroInicial = inu.NumeroFinal = 7;
        inu.SetJustificativa("Numeracao pulada por falha");
        inu.Executar();
    };
    // The 4.00 rows expect no header, while the 3.10 and 2.00 rows expect one with their own
    // version. Zipping changes the action and the body element but leaves the namespace as it was.
    const std::vector<Caso> casos = {
        {"authorization 4.00", "SP", ve400, autorizacao(false), "NFeAutorizacao4", "NFeAutorizacao4/nfeAutorizacaoLote",
         "nfeDadosMsg", ""},
        {"zipped authorization 4.00", "SP", ve400, autorizacao(true), "NFeAutorizacao4",
         "NFeAutorizacao4/nfeAutorizacaoLoteZIP", "nfeDadosMsgZip", ""},
        {"authorization 3.10", "SP", ve310, autorizacao(false), "NfeAutorizacao", "NfeAutorizacao", "nfeDadosMsg",
         "3.10"},
        {"zipped authorization 3.10", "SP", ve310, autorizacao(true), "NfeAutorizacao", "NfeAutorizacaoLoteZip",
         "nfeDadosMsgZip", "3.10"},
        {"reception of layout 2.00", "SP", ve200, autorizacao(false), "NfeRecepcao2", "NfeRecepcao2", "nfeDadosMsg",
         "2.00"},
        {"receipt 4.00", "SP", ve400, recibo, "NFeRetAutorizacao4", "NFeRetAutorizacao4/nfeRetAutorizacaoLote",
         "nfeDadosMsg", ""},
        {"receipt 3.10", "SP", ve310, recibo, "NfeRetAutorizacao", "NfeRetAutorizacao", "nfeDadosMsg", "3.10"},
        {"receipt of layout 2.00", "SP", ve200, recibo, "NfeRetRecepcao2", "NfeRetRecepcao2", "nfeDadosMsg", "2.00"},
        {"protocol query 4.00", "SP", ve400, consulta, "NFeConsultaProtocolo4", "NFeConsultaProtocolo4/nfeConsultaNF",
         "nfeDadosMsg", ""},
        {"protocol query 3.10", "SP", ve310, consulta, "NfeConsulta2", "NfeConsulta2", "nfeDadosMsg", "3.10"},
        {"protocol query 3.10 of a shop in Bahia", "BA", ve310, consulta, "NfeConsulta", "NfeConsulta", "nfeDadosMsg",
         "3.10"},
        {"voiding 3.10", "SP", ve310, inutilizacao, "NfeInutilizacao2", "NfeInutilizacao2", "nfeDadosMsg", "3.10"},
        {"voiding 3.10 in Bahia", "BA", ve310, inutilizacao, "NfeInutilizacao", "NfeInutilizacao/NfeInutilizacao",
         "nfeDadosMsg", "3.10"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Folder and component are new for each row, so Zipado, the state or the layout of one
        // case cannot leak into the next.
        qvtest::TestProgramFolder folder;
        qvtest::NFeTestComponent c(folder, kListaServicos);
        c.usarCertificadoDeTeste();
        c.nfe.Configuracoes().WebServices().SetUF(k.uf);
        c.nfe.Configuracoes().Geral().VersaoDF = k.versao;
        std::string envelope, acao;
        c.nfe.OnTransmit = [&](const std::string& dados, const std::string&, const std::string& a, const std::string&,
                               std::string& resposta, int& http, int&) {
            envelope = dados;
            acao = a;
            resposta.clear(); // what was sent is all this test looks at
            http = 200;
        };
        // The empty answer makes the call throw, but only after the hook has stored what was sent.
        // Had the exception come before transmission, both strings would still be empty and the
        // checks below would fail.
        EXPECT_THROW(k.chamada(c.nfe), EQvDFeException);
        EXPECT_EQ(acao, kWsdl + k.acao);
        EXPECT_EQ(NamespaceDe(envelope, k.corpo), kWsdl + k.servico);
        if (k.cabecalho.empty()) {
            // Searching without the opening bracket finds the header under whatever prefix the
            // envelope uses.
            EXPECT_EQ(envelope.find("Header>"), std::string::npos);
        } else {
            // The header element must carry the same namespace as the body, Bahia's exceptions
            // included.
            EXPECT_EQ(NamespaceDe(envelope, "nfeCabecMsg"), kWsdl + k.servico);
            EXPECT_NE(envelope.find("<versaoDados>" + k.cabecalho + "</versaoDados>"), std::string::npos);
        }
    }
}

TEST(ServiceActions, TheProtocolQueryHeaderCarriesTheKeysState)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent c(folder, kListaServicos);
    // The component is set to BA while the key belongs to SP, so the checks can tell which of the
    // two states the query uses.
    c.nfe.Configuracoes().WebServices().SetUF("BA");
    c.nfe.Configuracoes().Geral().VersaoDF = ve310;
    std::string envelope;
    c.nfe.OnTransmit = [&](const std::string& dados, const std::string&, const std::string&, const std::string&,
                           std::string&, int& http, int&) {
        envelope = dados;
        http = 200;
    };
    c.nfe.WebServices().Consulta().SetNFeChave(kChaveNFeSP);
    EXPECT_THROW(c.nfe.WebServices().Consulta().Executar(), EQvDFeException);
    EXPECT_NE(envelope.find("<cUF>35</cUF><versaoDados>3.10</versaoDados>"), std::string::npos) << envelope;
    // The address comes from the SP section as well: with this key the query goes to the state of
    // the key and not to the configured one.
    EXPECT_EQ(c.nfe.WebServices().Consulta().URL, "https://NFe_SP_H/NfeConsultaProtocolo_3.10");
}
