/*
 * Answers OAuth token, PIX charge and refund calls from in-memory state, so that a client can be
 * tested against scripted outcomes. The server passes a request to handle(), which gives a queued
 * failure first, then serves the token route or checks the bearer token, and hands the rest to
 * api(). api() keeps one charge and one refund, and moves their states along the scripted lists as
 * they are queried. One mutex guards that state: handle() holds it for the whole request, so api()
 * and cobranca() must not lock it again.
 */
#include "tests/support/FakePsp.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace qvtest {

namespace {

// The status alone picks the content type: below 300 the body goes out as plain JSON, from 300 up
// as problem JSON.
TlsScriptedReply resposta(int status, const nlohmann::json& corpo)
{
    TlsScriptedReply r = scriptedReply(status, corpo.dump());
    r.reason = status < 300 ? "OK" : "Error";
    r.contentType = status < 300 ? "application/json" : "application/problem+json";
    return r;
}

TlsScriptedReply problema(int status, const std::string& titulo, const std::string& detalhe)
{
    return resposta(status,
                    {{"type", "https://pix.example/erro"}, {"title", titulo}, {"status", status}, {"detail", detalhe}});
}

// Collects bits in val and emits a character whenever six are ready; bits is the count waiting,
// less six. One byte "a" (97) gives 'Y' and leaves two bits, which the last step pads with zeros
// into 'Q'; "==" then fills the group of four.
std::string base64(const std::string& in)
{
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
        val = (val << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(t[(val >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    if (bits > -6)
        out.push_back(t[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4)
        out.push_back('=');
    return out;
}

// Clamps the index so that the last entry repeats: with three states, n = 5 reads index 2. An
// empty list gives an empty string.
std::string tomar(const std::vector<std::string>& lista, int n)
{
    if (lista.empty())
        return {};
    return lista[static_cast<std::size_t>(std::min<int>(n, static_cast<int>(lista.size()) - 1))];
}

} // namespace

FakePsp::FakePsp()
{
    // The handler keeps a pointer to this object. server_ is the last member, so it is destroyed
    // before the mutex and the state the handler uses.
    server_.setHandler([this](const TlsRecordedRequest& r) { return handle(r); });
}

std::string FakePsp::base() const { return server_.url("/v2"); }
std::string FakePsp::tokenUrl() const { return server_.url("/oauth/token"); }

void FakePsp::falhar(const std::string& rota, int status, const std::string& titulo, const std::string& detalhe)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Failures for one route queue up and are used one per matching request, in the order added.
    falhas_[rota].push_back(problema(status, titulo, detalhe));
}

std::vector<std::string> FakePsp::corpos(const std::string& rota) const
{
    std::vector<std::string> out;
    for (const TlsRecordedRequest& r : server_.requests())
        if ((r.method + " " + r.target).rfind(rota, 0) == 0)
            out.push_back(r.body);
    return out;
}

// Counts the queries of the current charge: a new charge sets it back to zero, and a query
// answered by a queued failure is not counted.
int FakePsp::consultas() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return consultas_;
}

std::string FakePsp::ultimoTxid() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return txid_;
}

// Reading the status here takes no step of the script; a GET of the charge does.
std::string FakePsp::statusCobranca() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

TlsScriptedReply FakePsp::handle(const TlsRecordedRequest& r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The query string is cut off so that routes match on the path alone; without a '?' the whole
    // target stays.
    const std::string caminho = r.target.substr(0, r.target.find('?'));
    const std::string rota = r.method + " " + caminho;
    // Queued failures come before the token check, so they need no valid token. The match is by
    // prefix: "GET /v2/cob" also catches "GET /v2/cob/<txid>".
    for (auto& [prefixo, fila] : falhas_)
        if (!fila.empty() && rota.rfind(prefixo, 0) == 0) {
            TlsScriptedReply f = fila.front();
            fila.pop_front();
            return f;
        }
    if (r.method == "POST" && caminho == "/oauth/token") {
        if (r.header("Authorization") != "Basic " + base64(clientId + ":" + clientSecret))
            return problema(401, "Acesso negado", "Credenciais do cliente invalidas");
        // The counter is shared by all instances, so two fakes in one program never give the same
        // token. A new token replaces the one before, which then gets 401.
        static std::atomic<int> serie{0};
        token_ = "tok-" + std::to_string(++serie);
        return resposta(200, {{"access_token", token_}, {"token_type", "Bearer"}, {"expires_in", 3600}});
    }
    if (token_.empty() || r.header("Authorization") != "Bearer " + token_)
        return problema(401, "Token invalido", "Informe o token de acesso");
    return api(r, r.method, caminho);
}

std::string FakePsp::cobranca() const
{
    nlohmann::json o = {{"calendario", {{"criacao", "2026-12-14T12:00:00Z"}, {"expiracao", 3600}}},
                        {"txid", txid_},
                        {"revisao", 0},
                        {"status", status_},
                        {"valor", {{"original", valor_}}},
                        {"chave", "loja@exemplo.com.br"},
                        {"location", location_}};
    if (comCopiaECola)
        o["pixCopiaECola"] = "00020101021226" + location_ + "6304ABCD";
    // The received PIX appears once the charge is paid. The extra brace level makes a list holding
    // one object.
    if (status_ == "CONCLUIDA")
        o["pix"] = nlohmann::json::array({{{"endToEndId", e2e}, {"txid", txid_}, {"valor", valor_}}});
    return o.dump();
}

TlsScriptedReply FakePsp::api(const TlsRecordedRequest& r, const std::string& metodo, const std::string& caminho)
{
    // Parsing without exceptions yields a discarded value for bad JSON, which the branches below
    // test before they read from it.
    const nlohmann::json corpo = nlohmann::json::parse(r.body.empty() ? "{}" : r.body, nullptr, false);
    if (metodo == "POST" && caminho == "/v2/cob") {
        if (corpo.is_discarded() || !corpo.contains("valor"))
            return problema(400, "Cobranca invalida", "O campo valor.original e obrigatorio");
        static std::atomic<int> serie{0};
        const int n = ++serie;
        // Zeros pad the number to 28 digits, so the txid has 32 characters: n = 12 gives "QVTX",
        // 26 zeros and "12".
        txid_ = "QVTX" + std::string(28 - std::to_string(n).size(), '0') + std::to_string(n);
        status_ = "ATIVA";
        valor_ = corpo["valor"].value("original", "");
        location_ = "127.0.0.1/qr/v2/" + txid_;
        // Both counters restart, so the new charge begins at the first scripted state.
        consultas_ = 0;
        consultasDevolucao_ = 0;
        return resposta(201, nlohmann::json::parse(cobranca()));
    }
    if (caminho.rfind("/v2/cob/", 0) == 0) {
        if (caminho.substr(8) != txid_)
            return problema(404, "Cobranca nao encontrada", "Nenhuma cobranca com este txid");
        if (metodo == "GET") {
            // A removed charge stays removed whatever the script says.
            if (status_ == "ATIVA")
                status_ = tomar(estados, consultas_);
            // Counted after the state is taken, so the first query reads index 0. With ATIVA,
            // ATIVA, CONCLUIDA the third query finds the charge paid.
            ++consultas_;
            return resposta(200, nlohmann::json::parse(cobranca()));
        }
        if (metodo == "PATCH") {
            if (!corpo.is_discarded() && corpo.contains("status"))
                status_ = corpo["status"].get<std::string>();
            return resposta(200, nlohmann::json::parse(cobranca()));
        }
    }
    if (caminho.rfind("/v2/pix/", 0) == 0) {
        const std::string resto = caminho.substr(8);
        const auto barra = resto.find('/');
        const std::string id = resto.substr(0, barra);
        if (id != e2e)
            return problema(404, "PIX nao encontrado", "Nenhum PIX com este endToEndId");
        // The path must go on with "/devolucao/" (11 characters) right after the end-to-end id;
        // what follows is the refund id.
        if (metodo == "PUT" && barra != std::string::npos && resto.compare(barra, 11, "/devolucao/") == 0) {
            devolucaoId_ = resto.substr(barra + 11);
            devolucaoValor_ = corpo.is_discarded() ? "" : corpo.value("valor", "");
            consultasDevolucao_ = 0;
            return resposta(201, {{"id", devolucaoId_},
                                  {"rtrId", "D12345678202612141200abcdef01234"},
                                  {"valor", devolucaoValor_},
                                  {"status", "EM_PROCESSAMENTO"}});
        }
        if (metodo == "GET" && barra == std::string::npos) {
            nlohmann::json o = {{"endToEndId", e2e}, {"txid", txid_}, {"valor", valor_}};
            if (!devolucaoId_.empty())
                o["devolucoes"] = nlohmann::json::array({{{"id", devolucaoId_},
                                                          {"rtrId", "D12345678202612141200abcdef01234"},
                                                          {"valor", devolucaoValor_},
                                                          {"status", tomar(estadosDevolucao, consultasDevolucao_++)}}});
            return resposta(200, o);
        }
    }
    return problema(404, "Recurso nao encontrado", "Caminho desconhecido");
}

} // namespace qvtest
