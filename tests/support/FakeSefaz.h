#pragma once
// The fake state tax authority that every fiscal web-service test talks to.
// It serves HTTPS on 127.0.0.1 (a free port) with a server certificate of
// the test CA and requires a client certificate of that CA; it takes SOAP
// 1.2 POSTs, records what each request carried (path, SOAPAction, header,
// body element and namespace, request root and versao, signature verdict),
// routes it by the request's root element to one of its services and
// answers with the service's result, or with a scripted answer or failure.
// Signed requests are checked with libxmlsec, independently of the program's
// signer; a bad signature gets the service's rejection (cStat 297).
//
// Services are small classes (FakeSefazService); the status service is
// built in and later ones (authorization and receipts, protocol query,
// events, voiding, registry, CSC, distribution) are added with addService.
#include "tests/support/TlsTestServer.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

inline constexpr const char* kFakeNFeNamespace = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kFakeSoap12Namespace = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr int kFakeSignatureRejection = 297;

// What the fake saw of one request.
struct FakeSefazRequest {
    std::string method;
    std::string path;
    std::string contentType;
    bool hasSoapActionHeader = false;
    std::string soapAction; // SOAPAction header without its quotes
    std::string contentTypeAction; // the action="..." parameter of the content type
    std::string envelope; // the body as received
    std::string clientSubject; // one-line subject of the client certificate

    bool wellFormed = false;
    std::string envelopeName; // qualified name of the root ("soap12:Envelope")
    std::string envelopeNamespace;
    bool hasHeader = false; // a Header element in the envelope
    std::string headerElement; // element inside the Header ("nfeCabecMsg")
    std::string headerNamespace;
    std::string headerCUF; // its cUF and versaoDados
    std::string headerVersaoDados;
    std::string bodyElement; // element inside the Body ("nfeDadosMsg")
    std::string bodyNamespace;
    std::string requestWrapper; // "nfeDadosMsg" when it wraps the request inside the body element
    bool zipped = false; // the body element was nfeDadosMsgZip: requestXml is the unpacked batch
    std::string requestRoot; // first element inside the body element (or its wrapper): "consStatServ"
    std::string requestNamespace;
    std::string requestVersao; // its versao attribute
    std::string requestXml; // the body element's content, as sent

    bool signaturePresent = false;
    bool signatureValid = false;
    std::string signatureMessage;

    std::string service; // the service that took it; empty when none did
    int httpStatus = 0; // what the fake answered (0: closed without answer)

    // Text of the first element with this local name inside the request.
    std::string requestField(const std::string& localName) const;
};

// How the fake answers the next request of one service.
struct FakeSefazStep {
    enum class Fault {
        None,
        Http500, // HTTP 500 with a SOAP fault
        CloseConnection, // the connection is closed without an answer
        SlowAnswer, // the answer comes after delayMs
        NoResultElement, // HTTP 200 whose body has no result element
        AnswerThenClose, // the service does its work (a note is authorized and held), then the connection closes
                         // unanswered
        HttpStatus, // httpStatus with a page of text, as a server or a proxy in front of the service answers
    };
    Fault fault = Fault::None;
    int httpStatus = 0; // with HttpStatus
    int cStat = 0; // 0: the service's usual answer
    std::string xMotivo; // with cStat
    std::string resultXml; // when set, the whole result content
    std::string resultPrefix; // result element written as prefix:name ("ns2")
    int delayMs = 0; // waited before answering (any step)
};

class FakeSefaz;

// One web service of the fake.
class FakeSefazService {
public:
    virtual ~FakeSefazService() = default;
    // The name tests script it by ("NfeStatusServico").
    virtual std::string name() const = 0;
    // Root elements of the requests it takes ("consStatServ").
    virtual std::vector<std::string> requestRoots() const = 0;
    // The element that carries the result in the answer's body.
    virtual std::string resultElement(const FakeSefazRequest& request) const;
    // The result XML: the usual answer when cStat is 0, else one with that
    // code and reason (the signature rejection comes through here too).
    virtual std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) = 0;
};

// consStatServ → retConsStatServ, cStat 107 unless scripted.
class FakeStatusService : public FakeSefazService {
public:
    std::string verAplic = "QV-FAKE-1.00";
    std::string xMotivo = "Servico em Operacao";
    std::string dhRecbto; // empty: now, in -03:00
    int tMed = 1;
    std::string dhRetorno;
    std::string xObs;

    std::string name() const override { return "NfeStatusServico"; }
    std::vector<std::string> requestRoots() const override { return {"consStatServ"}; }
    std::string resultElement(const FakeSefazRequest& request) const override;
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& motivo) override;
};

struct FakeSefazOptions {
    TlsTestServerOptions tls; // server certificate and client CA (default: the shared test ones)
    std::string signerCaPem; // CA the signers' certificates must chain to (default: the test CA)
};

class FakeSefaz {
public:
    explicit FakeSefaz(FakeSefazOptions options = {});
    ~FakeSefaz();
    FakeSefaz(const FakeSefaz&) = delete;
    FakeSefaz& operator=(const FakeSefaz&) = delete;

    int port() const { return server_.port(); }
    std::string url(const std::string& path = "/ws") const { return server_.url(path); }
    // A services text in which every NFe and NFCe section (each state, both
    // environments, and the national and contingency places) sends every
    // service key to this fake, at "/ws/<section>/<key>".
    std::string servicesIni() const;

    void addService(std::unique_ptr<FakeSefazService> service);
    FakeSefazService* service(const std::string& name);
    FakeStatusService& status() { return *status_; }

    // Steps are used in order, one per request of that service.
    void script(const std::string& serviceName, FakeSefazStep step);
    // Every TLS handshake is refused while set.
    void setRefuseTls(bool refuse) { server_.setRefuseHandshakes(refuse); }

    std::vector<FakeSefazRequest> requests() const;
    // The last request; an empty record when there was none.
    FakeSefazRequest lastRequest() const;
    bool waitForRequests(size_t n, int timeoutMs = 5000) const { return server_.waitForRequests(n, timeoutMs); }
    int handshakeFailures() const { return server_.handshakeFailures(); }
    std::string lastHandshakeError() const { return server_.lastHandshakeError(); }

    // Told of every request after it was answered (the standalone program prints them).
    void setObserver(std::function<void(const FakeSefazRequest&)> observer);

    // The answer envelope around a result element (used by the services and tests).
    static std::string answerEnvelope(const std::string& resultElement, const std::string& resultNamespace,
                                      const std::string& resultXml, const std::string& prefix = {});

private:
    TlsScriptedReply handle(const TlsRecordedRequest& raw);
    void record(FakeSefazRequest request);

    FakeSefazOptions options_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<FakeSefazService>> services_;
    FakeStatusService* status_ = nullptr;
    std::map<std::string, std::deque<FakeSefazStep>> scripts_;
    std::vector<FakeSefazRequest> requests_;
    std::function<void(const FakeSefazRequest&)> observer_;
    TlsTestServer server_; // last: its threads stop before the rest goes
};

// The current time in Brasilia ("2026-03-10T14:30:20-03:00"), as the fake's
// answers stamp them.
std::string fakeNowInBrasilia();

// Parses what a request carried (exposed for the tests of the fake itself).
FakeSefazRequest parseFakeSefazRequest(const TlsRecordedRequest& raw);

} // namespace qvtest
