/*
 * Each request is split into path and decoded query, recorded, and then answered by path: the CSV
 * bytes set by the test, a JSON tax answer for a product or service, or 404. Only the two API
 * paths check the token. The record is guarded by a mutex, but the table and the token are read
 * without it, so set them before requests arrive.
 */
#include "tests/support/FakeIBPT.h"

#include <sstream>

namespace qvtest {

namespace {

// Escapes quotes and backslashes only; other bytes, control characters included, pass unchanged.
std::string jsonText(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

FakeIBPT::FakeIBPT() : server_(plainHttpOptions())
{
    server_.setHandler([this](const TlsRecordedRequest& r) { return handle(r); });
}

std::string FakeIBPT::baseUrl() const
{
    // The last "/" is dropped so that callers can append paths that begin with one.
    std::string u = server_.url("/");
    return u.substr(0, u.size() - 1);
}

std::string FakeIBPT::decode(const std::string& value) { return formDecode(value); }

std::vector<FakeIBPTRequest> FakeIBPT::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

TlsScriptedReply FakeIBPT::handle(const TlsRecordedRequest& raw)
{
    FakeIBPTRequest req;
    req.target = raw.target;
    const auto q = raw.target.find('?');
    req.path = raw.target.substr(0, q);
    if (q != std::string::npos) {
        std::stringstream ss(raw.target.substr(q + 1));
        std::string pair;
        while (std::getline(ss, pair, '&')) {
            // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. A
            // key without "=" gets an empty value, and a repeated key keeps the last one.
            const auto eq = pair.find('=');
            req.query[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the checks, so requests answered with 401 or 404 are listed too. The
        // lookups with [] below add missing keys to the local copy only.
        requests_.push_back(req);
    }

    TlsScriptedReply reply;
    if (req.path == "/tabela.csv") {
        reply.body = table_;
        reply.contentType = tableType_;
        return reply;
    }
    const bool produto = req.path == "/api/v1/produtos";
    if (!produto && req.path != "/api/v1/servicos")
        return scriptedReply(404, "not found");
    if (req.query["token"] != token) {
        reply = scriptedReply(401, "{\"Message\":\"Token invalido\"}");
        reply.contentType = "application/json";
        return reply;
    }
    // The rates are fixed; the amounts follow from the value asked.
    const double valor = std::stod(req.query["valor"].empty() ? "0" : req.query["valor"]);
    // A `valor` of 100 gives 13.45 national, 18 state and 24.5 import tax; a missing or empty one
    // counts as 0.
    std::ostringstream j;
    j << "{\"Codigo\":" << jsonText(req.query["codigo"]) << ",\"UF\":" << jsonText(req.query["uf"]);
    if (produto)
        j << ",\"EX\":" << (req.query["ex"].empty() ? "0" : req.query["ex"]);
    else
        j << ",\"Tipo\":\"1\"";
    // The description always holds a comma inside its quotes, so the answer cannot be read by
    // cutting at commas.
    j << ",\"Descricao\":" << jsonText(req.query["descricao"] + ": tributos, aproximados")
      << ",\"Nacional\":13.45,\"Estadual\":18,\"Municipal\":0,\"Importado\":24.5"
      << ",\"VigenciaInicio\":\"01/01/2025\",\"VigenciaFim\":\"30/06/2025\",\"Chave\":\"A1B2C3\""
      << ",\"Versao\":\"25.1.A\",\"Fonte\":\"IBPT/empresometro.com.br\",\"Valor\":" << valor
      << ",\"ValorTributoNacional\":" << valor * 0.1345 << ",\"ValorTributoEstadual\":" << valor * 0.18
      << ",\"ValorTributoMunicipal\":0,\"ValorTributoImportado\":" << valor * 0.245 << "}";
    reply.body = j.str();
    reply.contentType = "application/json; charset=utf-8";
    return reply;
}

} // namespace qvtest
