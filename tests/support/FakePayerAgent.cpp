/*
 * A payment agent is imitated as a small state machine: a request opens a transaction and resets
 * the step, and each poll of the response route then reports the next scripted state. Before that,
 * handle() lets a route be dropped or answered by a queued failure. It holds the mutex for the
 * whole request, covering the drops, failures and transaction, while the public settings and
 * states are read as they stand and belong set beforehand.
 */
#include "tests/support/FakePayerAgent.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace qvtest {

namespace {

TlsScriptedReply json(int status, std::string body)
{
    TlsScriptedReply r = scriptedReply(status, std::move(body));
    r.reason = status == 200 ? "OK" : "Error";
    r.contentType = "application/json";
    return r;
}

std::string texto(const nlohmann::json& j, const char* nome)
{
    // An absent member or one that is not a string reads as "", so odd input leads to a refusal or
    // an empty field, not an exception.
    const auto it = j.find(nome);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

FakePayerAgent::FakePayerAgent() : server_(plainHttpOptions())
{
    server_.setHandler([this](const TlsRecordedRequest& r) { return handle(r); });
}

std::string FakePayerAgent::base() const
{
    const std::string u = server_.url("/");
    return u.substr(0, u.size() - 1);
}

void FakePayerAgent::derrubar(const std::string& rota, bool sim)
{
    std::lock_guard<std::mutex> lock(mutex_);
    derrubadas_[rota] = sim;
}

void FakePayerAgent::falhar(const std::string& rota, TlsScriptedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    falhas_[rota].push_back(std::move(reply));
}

std::vector<std::string> FakePayerAgent::corpos(const std::string& path) const
{
    std::vector<std::string> out;
    // Read from the server's own record, so the handler needs no list of bodies. The target must
    // match exactly, query included.
    for (const TlsRecordedRequest& r : server_.requests())
        if (r.target == path && r.method == "POST")
            out.push_back(r.body);
    return out;
}

int FakePayerAgent::consultas() const
{
    int n = 0;
    for (const TlsRecordedRequest& r : server_.requests())
        n += r.method == "GET" && r.target == "/Client/response";
    return n;
}

TlsScriptedReply FakePayerAgent::handle(const TlsRecordedRequest& r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is method, blank and target, as in "POST /Client/login"; derrubar() and falhar()
    // must be given that form.
    const std::string rota = r.method + " " + r.target;
    // A drop comes before queued failures, which stay queued until the route is up again.
    if (derrubadas_[rota]) {
        TlsScriptedReply queda;
        queda.dropConnection = true;
        return queda;
    }
    auto& falhas = falhas_[rota];
    if (!falhas.empty()) {
        TlsScriptedReply f = std::move(falhas.front());
        falhas.pop_front();
        return f;
    }
    // Parsing without exceptions gives a discarded value for a bad or empty body. It is not an
    // object, so login answers 401 and request 400.
    const nlohmann::json corpo = nlohmann::json::parse(r.body, nullptr, false);
    if (r.method == "POST" && r.target == "/Client/login") {
        if (!corpo.is_object() || texto(corpo, "email") != email || texto(corpo, "password") != senha)
            return json(401, "{\"error\":\"invalid credentials\"}");
        return json(200, nlohmann::json{{"email", emailResposta.empty() ? email : emailResposta}}.dump());
    }
    if (r.method == "POST" && r.target == "/Client/request") {
        if (!corpo.is_object())
            return json(400, "{\"error\":\"bad request\"}");
        operacao_ = texto(corpo, "command");
        if (operacao_ == "payment") {
            // Unique in the test program, as a real agent's are.
            static std::atomic<int> transacoes{0};
            idPayer_ = "PAY-" + std::to_string(++transacoes);
            // Kept as JSON text, so the echo returns the same type: 10.5 stays a number and "10.5"
            // a string. A missing value is echoed as null.
            valor_ = corpo.contains("value") ? corpo["value"].dump() : "null";
            documento_ = texto(corpo, "documentNumber");
        } else {
            idPayer_ = texto(corpo, "idPayer");
        }
        emTransacao_ = true;
        // Each new request starts again at the first scripted state.
        passo_ = 0;
        return json(200, "{}");
    }
    if (r.method == "GET" && r.target == "/Client/response")
        return json(200, resposta());
    return json(404, "{}");
}

// Called by handle() with the mutex held, so it must not lock it again.
std::string FakePayerAgent::resposta()
{
    if (!emTransacao_ || estados.empty())
        return inicial.empty() ? "{}" : inicial;
    // The last state repeats once the list is used up: with STALE and APPROVED, the first poll
    // gives the initial answer and all later ones APPROVED. The empty list was handled above, so
    // size() - 1 cannot wrap.
    const std::string estado = estados[std::min(passo_, estados.size() - 1)];
    ++passo_;
    if (estado == "STALE")
        return inicial.empty() ? "{}" : inicial;
    nlohmann::ordered_json a;
    a["idPayer"] = idPayer_;
    a["operationType"] = operacao_ == "payment" ? "PAYMENT" : "CANCELLATION";
    a["transactionDateTime"] = "2026-12-14T10:30:00";
    a["statusTransaction"] = estado;
    // Assigned by name, so a scripted member can replace the ones above; the echoed document and
    // value below replace it in turn.
    for (const auto& [nome, valor] : membros)
        a[nome] = valor;
    if (ecoarDocumentoEValor && operacao_ == "payment") {
        if (!documento_.empty())
            a["documentNumber"] = documento_;
        a["value"] = nlohmann::ordered_json::parse(valor_, nullptr, false);
    }
    // The object already has members, so the text inserted before its last character can begin
    // with a comma.
    std::string out = a.dump();
    // rejectionInfo goes raw, as scripted, before the closing brace.
    out.insert(out.size() - 1, ",\"rejectionInfo\":" + rejectionInfo);
    return out;
}

} // namespace qvtest
