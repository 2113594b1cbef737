#pragma once
// The maker's HTTP services and a public postal-code service, each on plain
// HTTP at 127.0.0.1 on a free port:
//   xml    POST of one request line (the client's form rule: what follows the
//          first "=" is form-encoded). The key must decode to 22 characters
//          carrying `constante` at 9..13, else FALHA. CADPART answers OK with
//          `codigoParceiro`; CBENEF OK with the `cbenef` items of the barcode;
//          PRODDESC OK.
//   json   GET /cep?{...} and /buscaprod?{...} (the JSON object unencoded),
//          the `chave` member must be Base64 of `chaveJSON`, else FALHA;
//          answers from `enderecos` and `produtos` (FALHA when unknown);
//          POST /upload answers OK.
//   public GET /ws/<cep>/json/: 200 with the address of `publicos`, else 404.
// Every request is recorded as received. Replies can be scripted per service
// (OK, FALHA, 404, silence) and are then used in order before the defaults.
#include "tests/support/TlsTestServer.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

struct FakeMakerRequest {
    std::string method;
    std::string target; // path and query as received
    std::string path; // before "?"
    std::string query; // after "?", as received
    std::string body; // as received
    std::string text; // the request line: the body with the form rule undone
    std::string userAgent;
    std::string tag(const std::string& name) const; // first <name>...</name> of text
    std::vector<std::string> elementNames() const; // element names of text, in order
};

// One flat JSON object: members in order, values as strings.
using JsonMembers = std::vector<std::pair<std::string, std::string>>;
std::string jsonObject(const JsonMembers& members);

class FakeMakerServices {
public:
    enum class Service { Xml, Json, Public };

    FakeMakerServices();

    std::string host() const { return "127.0.0.1"; }
    int xmlPort() const { return xml_.port(); }
    int jsonPort() const { return json_.port(); }
    // "http://127.0.0.1:<port>" of the public service.
    std::string publicBase() const;

    std::string constante = "QVDSC";
    std::string chaveJSON = "591846302957184630295718";
    std::string codigoParceiro = "4321";
    // barcode -> items, each "<codigo>..</codigo><pDif>..</pDif><qtde>..</qtde>"
    std::map<std::string, std::vector<std::string>> cbenef;
    // cep (as queried) -> members after "status"
    std::map<std::string, JsonMembers> enderecos;
    // barcode -> members after "status"
    std::map<std::string, JsonMembers> produtos;
    // cep -> the public service's members
    std::map<std::string, JsonMembers> publicos;

    void enqueue(Service s, TlsScriptedReply reply);
    static TlsScriptedReply ok(const std::string& body, const std::string& contentType = "text/html");
    static TlsScriptedReply silence(int ms = 60000);

    std::vector<FakeMakerRequest> requests(Service s) const;

private:
    TlsScriptedReply handle(Service s, const TlsRecordedRequest& raw);
    TlsScriptedReply answerXml(const FakeMakerRequest& r);
    TlsScriptedReply answerJson(const FakeMakerRequest& r);
    TlsScriptedReply answerPublic(const FakeMakerRequest& r);

    mutable std::mutex mutex_;
    std::map<Service, std::vector<FakeMakerRequest>> requests_;
    std::map<Service, std::deque<TlsScriptedReply>> scripts_;
    TlsTestServer xml_;
    TlsTestServer json_;
    TlsTestServer public_;
};

// The text a JSON member of a request's query holds ("" when absent).
std::string jsonMember(const std::string& json, const std::string& name);
// Base64 decoding (standard alphabet); empty for a text that is not Base64.
std::string base64Decode(const std::string& text);

} // namespace qvtest
