#pragma once
// A PIX payment service provider as the program sees it, on HTTPS at
// 127.0.0.1 (a free port) with a client certificate of the test CA required:
//   POST /oauth/token          client credentials by Basic authentication:
//                              a bearer token, or 401 with a problem;
//   POST /v2/cob               a charge "ATIVA" with a new txid, its location
//                              and copy-and-paste text (201);
//   GET  /v2/cob/{txid}        the charge; each query takes the next scripted
//                              state (the last one repeats); "CONCLUIDA"
//                              lists one received PIX with its end-to-end id;
//   PATCH /v2/cob/{txid}       the status asked for;
//   PUT  /v2/pix/{e2e}/devolucao/{id}   a refund "EM_PROCESSAMENTO";
//   GET  /v2/pix/{e2e}         the PIX with its refund; each query takes the
//                              next scripted refund state.
// Every API call must carry the bearer token. Failures answer the API's
// problem JSON (title, status, detail). Every request is recorded.
#include "tests/support/TlsTestServer.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

class FakePsp {
public:
    FakePsp();

    // "https://127.0.0.1:<port>/v2" and ".../oauth/token".
    std::string base() const;
    std::string tokenUrl() const;

    std::string clientId = "cliente-pix";
    std::string clientSecret = "segredo'pix";

    // States answered by the charge queries, in order (the last repeats).
    std::vector<std::string> estados = {"ATIVA"};
    // States answered by the refund queries, in order (the last repeats).
    std::vector<std::string> estadosDevolucao = {"DEVOLVIDO"};
    bool comCopiaECola = true; // the created charge carries pixCopiaECola
    std::string e2e = "E12345678202612141200abcdef012345";

    // The next call whose "METHOD /path-prefix" matches answers this
    // problem instead ("GET /v2/cob", "PATCH /v2/cob", "POST /v2/cob",
    // "PUT /v2/pix", "GET /v2/pix", "POST /oauth/token").
    void falhar(const std::string& rota, int status, const std::string& titulo, const std::string& detalhe);

    // Bodies of the requests whose "METHOD /path" starts with `rota`.
    std::vector<std::string> corpos(const std::string& rota) const;
    std::vector<TlsRecordedRequest> requests() const { return server_.requests(); }
    int consultas() const;
    std::string ultimoTxid() const;
    std::string statusCobranca() const;

private:
    TlsScriptedReply handle(const TlsRecordedRequest& r);
    TlsScriptedReply api(const TlsRecordedRequest& r, const std::string& metodo, const std::string& caminho);
    std::string cobranca() const; // the charge's JSON (mutex held)

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<TlsScriptedReply>> falhas_;
    std::string token_;
    std::string txid_;
    std::string status_;
    std::string valor_;
    std::string location_;
    int consultas_ = 0;
    int consultasDevolucao_ = 0;
    std::string devolucaoId_;
    std::string devolucaoValor_;
    TlsTestServer server_;
};

} // namespace qvtest
