#pragma once
// The Payer Checkout agent as the program sees it, on plain HTTP at
// 127.0.0.1 (a free port):
//   POST /Client/login     {"email","password"}: the account's e-mail when
//                          both match (`emailResposta` when set), else 401;
//   POST /Client/request   "payment" starts a transaction with a new
//                          idPayer ("PAY-1", "PAY-2", ...; unique in the
//                          test program), "cancellment"
//                          one on the idPayer it names;
//   GET  /Client/response  the transaction's state: the scripted states in
//                          order (the last one repeats) with the members
//                          below; before any request, `inicial`.
// A state "STALE" answers `inicial` again (an agent still showing the
// earlier transaction). Faults (HTTP 500, a dropped connection, a slow
// answer) can be queued per route; a route can be made to drop every
// connection. Every request is recorded.
#include "tests/support/TlsTestServer.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

class FakePayerAgent {
public:
    FakePayerAgent();

    // "http://127.0.0.1:<port>" (the agent address setting).
    std::string base() const;

    std::string email = "a@b.c";
    std::string senha = "pw";
    std::string emailResposta; // answered instead of `email` when set

    // States the response answers after a request, in order.
    std::vector<std::string> estados = {"APPROVED"};
    // String members of every transaction answer (acquirer, flag, receipts...).
    std::vector<std::pair<std::string, std::string>> membros;
    std::string rejectionInfo = "null"; // raw JSON
    bool ecoarDocumentoEValor = true; // the answer carries documentNumber and value
    std::string inicial; // body answered before any request (empty: "{}")

    // The next request to "POST /Client/request", "POST /Client/login" or
    // "GET /Client/response" gets this reply instead.
    void falhar(const std::string& rota, TlsScriptedReply reply);
    static TlsScriptedReply erro500() { return scriptedReply(500, "{\"error\":\"internal\"}"); }
    // While set, every connection to the route is closed without an answer
    // (the client's own retries of a dropped request are dropped too).
    void derrubar(const std::string& rota, bool sim = true);
    static TlsScriptedReply lenta(int delayMs) { return scriptedReply(200, "{}", delayMs); }

    // Bodies of the requests to a path, in order.
    std::vector<std::string> corpos(const std::string& path) const;
    std::vector<TlsRecordedRequest> requests() const { return server_.requests(); }
    // The idPayer of the last transaction.
    std::string idPayer() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return idPayer_;
    }
    // GETs of /Client/response so far.
    int consultas() const;

private:
    TlsScriptedReply handle(const TlsRecordedRequest& r);
    std::string resposta();

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<TlsScriptedReply>> falhas_;
    std::map<std::string, bool> derrubadas_;
    bool emTransacao_ = false;
    std::string idPayer_;
    std::string valor_; // raw JSON of the request's value
    std::string documento_;
    std::string operacao_;
    size_t passo_ = 0;
    TlsTestServer server_;
};

} // namespace qvtest
