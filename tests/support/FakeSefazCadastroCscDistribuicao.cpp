/*
 * Builds the XML answers of four fake fiscal services from the fields of the parsed request and
 * from members a test may set. In each answer method a cStat of 0 means the usual answer, while
 * any other value replaces both code and reason and can also change which data follows. The answer
 * methods leave the members as they are, so they can be called repeatedly. The last function
 * creates the services and hands them to a fake, which then owns them.
 */
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"

#include <memory>

namespace qvtest {

namespace {

// The value is inserted without escaping, so it must already be valid XML text.
std::string tag(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string ns() { return std::string(" xmlns=\"") + kFakeNFeNamespace + "\""; }

std::string orDefault(const std::string& v, const std::string& d) { return v.empty() ? d : v; }

} // namespace

std::string FakeInutilizacaoService::resultElement(const FakeSefazRequest& request) const
{
    return request.requestVersao == "4.00" ? "nfeResultMsg" : "nfeInutilizacaoNF2Result";
}

std::string FakeInutilizacaoService::answer(const FakeSefazRequest& r, int cStat, const std::string& xMotivo)
{
    const int c = cStat ? cStat : 102;
    // Only these two codes echo the range and carry a protocol; a scripted 297, for example, gets
    // dhRecbto alone after cUF.
    const bool registra = c == 102 || c == 563;
    std::string doc = r.requestField("CNPJ");
    // Settled before doc is refilled below, since an empty doc is what tells that the request gave
    // no CNPJ.
    const std::string docTag = doc.empty() ? "CPF" : "CNPJ";
    if (doc.empty())
        doc = r.requestField("CPF");
    std::string x = "<retInutNFe" + ns() + " versao=\"" + orDefault(r.requestVersao, "4.00") + "\"><infInut>";
    x += tag("tpAmb", orDefault(r.requestField("tpAmb"), "2")) + tag("verAplic", "QV-FAKE-INU");
    x += tag("cStat", std::to_string(c));
    x += tag("xMotivo", cStat ? xMotivo : "Inutilizacao de numero homologado");
    x += tag("cUF", r.requestField("cUF"));
    if (registra) {
        x += tag("ano", r.requestField("ano")) + tag(docTag, doc) + tag("mod", r.requestField("mod"));
        x += tag("serie", r.requestField("serie")) + tag("nNFIni", r.requestField("nNFIni"));
        x += tag("nNFFin", r.requestField("nNFFin")) + tag("dhRecbto", dhRecbto) + tag("nProt", nProt);
    } else {
        x += tag("dhRecbto", dhRecbto);
    }
    return x + "</infInut></retInutNFe>";
}

std::string FakeCadastroService::answer(const FakeSefazRequest& r, int cStat, const std::string& xMotivo)
{
    const std::string uf = r.requestField("UF");
    std::string chave;
    // Takes the first key present in the order IE, CNPJ, CPF. The search is for the literal start
    // tag, so a key with a prefix or attributes does not count, and chave stays empty when none
    // matches.
    for (const char* k : {"IE", "CNPJ", "CPF"})
        if (r.requestXml.find(std::string("<") + k + ">") != std::string::npos) {
            chave = tag(k, r.requestField(k));
            break;
        }
    // A copy, so the entry made up below does not stay in entradas and the next request gets one
    // for its own key.
    std::vector<std::string> lista = entradas;
    if (lista.empty())
        lista.push_back(
            "<infCad>" + chave + tag("UF", uf)
            + "<cSit>1</cSit><indCredNFe>1</indCredNFe>"
              "<indCredCTe>4</indCredCTe><xNome>CONTRIBUINTE DE TESTE LTDA</xNome><xRegApur>NORMAL</xRegApur>"
              "<CNAE>4711302</CNAE><dIniAtiv>2001-02-03</dIniAtiv><ender><xLgr>RUA DAS FLORES</xLgr>"
              "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
              "<CEP>1001000</CEP></ender></infCad>");
    // Two entries in entradas give 112; one, or none plus the made-up entry, gives 111.
    const int c = cStat ? cStat : (lista.size() > 1 ? 112 : 111);
    std::string x = "<retConsCad" + ns() + " versao=\"" + orDefault(r.requestVersao, "2.00") + "\"><infCons>";
    x += tag("verAplic", "QV-FAKE-CAD") + tag("cStat", std::to_string(c));
    x += tag("xMotivo", cStat ? xMotivo : "Consulta cadastro com uma ocorrencia") + tag("UF", uf) + chave;
    x += tag("dhCons", "2026-03-10T14:30:20-03:00") + tag("cUF", r.headerCUF.empty() ? "35" : r.headerCUF);
    if (c == 111 || c == 112)
        for (const auto& e : lista)
            x += e;
    return x + "</infCons></retConsCad>";
}

std::string FakeCscService::answer(const FakeSefazRequest& r, int cStat, const std::string& xMotivo)
{
    const std::string op = r.requestField("indOp");
    const int padrao = op == "3" ? 152 : op == "2" ? 151 : 150;
    const int c = cStat ? cStat : padrao;
    std::string x = "<retAdmCscNFCe" + ns() + " versao=\"" + orDefault(r.requestVersao, "1.00") + "\">";
    x += tag("tpAmb", orDefault(r.requestField("tpAmb"), "2")) + tag("indOp", op) + tag("cStat", std::to_string(c));
    x += tag("xMotivo", cStat ? xMotivo : "Operacao realizada");
    // A scripted code gets no dadosCsc, even if it is 150.
    if (!cStat) {
        if (op == "1")
            x += "<dadosCsc><idCsc>000001</idCsc><codigoCsc>CSC-ATIVO-1</codigoCsc></dadosCsc>"
                 "<dadosCsc><idCsc>000002</idCsc><codigoCsc>CSC-ATIVO-2</codigoCsc></dadosCsc>";
        else if (op == "2")
            x += "<dadosCsc><idCsc>000003</idCsc><codigoCsc>CSC-NOVO-3</codigoCsc></dadosCsc>";
        else
            x += "<dadosCsc>" + tag("idCsc", r.requestField("idCsc")) + tag("codigoCsc", r.requestField("codigoCsc"))
                 + "</dadosCsc>";
    }
    return x + "</retAdmCscNFCe>";
}

std::string FakeDistribuicaoService::answer(const FakeSefazRequest&, int cStat, const std::string& xMotivo)
{
    if (cStat)
        return retDistDFeInt(cStat, xMotivo, {}, ultNSU, maxNSU);
    if (documentos.empty())
        return retDistDFeInt(137, "Nenhum documento localizado", {}, ultNSU, maxNSU);
    // The documents stay in documentos, so a repeated request receives them again.
    return retDistDFeInt(138, "Documento localizado", documentos, ultNSU, maxNSU);
}

FakeVoidingRegistryServices addVoidingRegistryServices(FakeSefaz& fake)
{
    auto i = std::make_unique<FakeInutilizacaoService>();
    auto c = std::make_unique<FakeCadastroService>();
    auto s = std::make_unique<FakeCscService>();
    auto d = std::make_unique<FakeDistribuicaoService>();
    // The raw pointers must be read before the moves, after which get() would return null. They
    // belong to the fake and must not be used once it is gone.
    FakeVoidingRegistryServices out{i.get(), c.get(), s.get(), d.get()};
    fake.addService(std::move(i));
    fake.addService(std::move(c));
    fake.addService(std::move(s));
    fake.addService(std::move(d));
    return out;
}

} // namespace qvtest
