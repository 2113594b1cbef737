/*
 * Plays a tax authority's SOAP 1.2 web services for tests. handle() parses the posted envelope,
 * picks the service by the root element of the request inside it, takes that service's next
 * scripted step and checks the XML signature. The step either causes a transport fault or leads to
 * a result, which is wrapped in an envelope. Each outcome passes through record(), which keeps the
 * parsed request and tells the observer. One mutex guards services, scripts, records and observer,
 * and is also held while a service builds its answer.
 */
#include "tests/support/FakeSefaz.h"

#include "tests/support/TlsTestCertificates.h"
#include "tests/support/XmlSignatureCheck.h"

#include <chrono>
#include <ctime>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <zlib.h>

namespace qvtest {

namespace {

// Turns libxml2's null for a missing string into an empty one, so callers need no check of their
// own.
std::string text(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

std::string escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The name with its prefix as written in the document, such as "soap:Envelope"; innerText() needs
// this form to find the tag in the raw text.
std::string qualifiedName(xmlNodePtr n)
{
    return n->ns && n->ns->prefix ? text(n->ns->prefix) + ":" + text(n->name) : text(n->name);
}

std::string namespaceOf(xmlNodePtr n) { return n && n->ns ? text(n->ns->href) : std::string(); }

// The search starts at the given node itself, so callers pass a children pointer. It steps over
// white space and comments, and a null start gives null.
xmlNodePtr firstElement(xmlNodePtr n)
{
    for (; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

// Compares the local name and ignores prefix and namespace. A null parent gives null, so lookups
// can be chained.
xmlNodePtr childNamed(xmlNodePtr parent, const char* localName)
{
    for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST localName))
            return n;
    return nullptr;
}

std::string content(xmlNodePtr n)
{
    if (!n)
        return {};
    // xmlNodeGetContent returns a copy that the caller must release, hence the owning pointer.
    std::unique_ptr<xmlChar, decltype(xmlFree)> c(xmlNodeGetContent(n), xmlFree);
    return text(c.get());
}

// Strips one pair of quotes, and leaves the text alone unless both ends have one.
std::string unquote(std::string s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

// action="..." of a SOAP 1.2 content type.
std::string actionParameter(const std::string& contentType)
{
    size_t p = contentType.find("action=");
    if (p == std::string::npos)
        return {};
    std::string v = contentType.substr(p + 7);
    size_t end = v.find(';');
    return unquote(end == std::string::npos ? v : v.substr(0, end));
}

// The content of the element with this qualified name, cut from the text as
// it arrived (a signature is checked on exactly what was sent).
std::string innerText(const std::string& xml, const std::string& qname)
{
    size_t open = xml.find("<" + qname);
    while (open != std::string::npos) {
        // The character after the name must end it, or a search for "nfeDadosMsg" would stop at
        // "<nfeDadosMsgZip".
        char next = open + 1 + qname.size() < xml.size() ? xml[open + 1 + qname.size()] : '\0';
        if (next == '>' || next == ' ' || next == '/' || next == '\t' || next == '\r' || next == '\n')
            break;
        open = xml.find("<" + qname, open + 1);
    }
    if (open == std::string::npos)
        return {};
    size_t start = xml.find('>', open);
    // A self-closing tag has no content, and without this test the search for a closing tag would
    // go on past it.
    if (start == std::string::npos || xml[start - 1] == '/')
        return {};
    // Takes the last closing tag, so an element of the same name nested inside does not cut the
    // content short.
    size_t close = xml.rfind("</" + qname + ">");
    if (close == std::string::npos || close < start)
        return {};
    return xml.substr(start + 1, close - start - 1);
}

std::string faultEnvelope(const std::string& reason)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") + kFakeSoap12Namespace
           + "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
             "<soap:Text xml:lang=\"pt-BR\">"
           + escape(reason) + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}

TlsScriptedReply reply(int status, std::string body)
{
    TlsScriptedReply r;
    r.status = status;
    r.reason = status == 200 ? "OK" : status == 500 ? "Internal Server Error" : "Bad Request";
    r.body = std::move(body);
    return r;
}

} // namespace

// ------------------------------------------------------------------ request

std::string fakeNowInBrasilia()
{
    // Moves the clock back three hours, formats it as UTC and writes the offset as fixed text:
    // 01:30 UTC becomes 22:30 of the day before with "-03:00". The machine's own time zone plays
    // no part.
    std::time_t t = std::time(nullptr) - std::time_t{3} * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return buf;
}

// Searches the request text rather than a parsed tree. The tag must end in '>' or a space right
// after the name, so "cUF" does not match "cUFAutor". The first match counts, its content comes
// back as written, and a field that is absent or self-closing gives an empty string.
std::string FakeSefazRequest::requestField(const std::string& localName) const
{
    for (const std::string& open : {"<" + localName + ">", "<" + localName + " "}) {
        size_t p = requestXml.find(open);
        if (p == std::string::npos)
            continue;
        size_t start = requestXml.find('>', p) + 1;
        size_t end = requestXml.find("</" + localName + ">", start);
        if (end != std::string::npos)
            return requestXml.substr(start, end - start);
    }
    return {};
}

namespace {

// A zipped batch as the authority unpacks it: Base64, then gzip. Empty when
// it is not.
std::string unzipBatch(const std::string& base64)
{
    std::string compact;
    for (char c : base64)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            compact += c;
    // Base64 comes in groups of four characters, so any other length is refused before decoding.
    // It also makes the look at the last two characters below valid.
    if (compact.empty() || compact.size() % 4 != 0)
        return {};
    std::string bytes(compact.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded bytes, three for each group. "YQ==" returns 3, and
    // its two '=' bring the size down to 1.
    bytes.resize(static_cast<std::size_t>(n)
                 - (compact.back() == '=' ? (compact[compact.size() - 2] == '=' ? 2 : 1) : 0));
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    // Each pass fills the buffer once and appends what came out. Truncated data ends the loop with
    // an error code instead of Z_STREAM_END, and the partial text is then dropped.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace

// Fills the result as far as the message allows and returns early when a level is missing, leaving
// later fields at their defaults. The HTTP fields are set before the XML is parsed, so they are
// there even for a body that is not XML.
FakeSefazRequest parseFakeSefazRequest(const TlsRecordedRequest& raw)
{
    FakeSefazRequest r;
    r.method = raw.method;
    r.path = raw.target;
    r.contentType = raw.header("Content-Type");
    r.hasSoapActionHeader = raw.headerCount("SOAPAction") > 0;
    r.soapAction = unquote(raw.header("SOAPAction"));
    r.contentTypeAction = actionParameter(r.contentType);
    r.envelope = raw.body;
    r.clientSubject = raw.clientSubject;

    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(raw.body.data(), static_cast<int>(raw.body.size()), "envelope.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc)
        return r;
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!root)
        return r;
    r.wellFormed = true;
    r.envelopeName = qualifiedName(root);
    r.envelopeNamespace = namespaceOf(root);
    if (xmlNodePtr header = childNamed(root, "Header")) {
        r.hasHeader = true;
        if (xmlNodePtr h = firstElement(header->children)) {
            r.headerElement = text(h->name);
            r.headerNamespace = namespaceOf(h);
            r.headerCUF = content(childNamed(h, "cUF"));
            r.headerVersaoDados = content(childNamed(h, "versaoDados"));
        }
    }
    xmlNodePtr body = childNamed(root, "Body");
    xmlNodePtr bodyElement = body ? firstElement(body->children) : nullptr;
    if (!bodyElement)
        return r;
    r.bodyElement = text(bodyElement->name);
    r.bodyNamespace = namespaceOf(bodyElement);
    // Cut from the raw body, not written out again from the tree, because the signature check
    // needs the text as sent.
    r.requestXml = innerText(raw.body, qualifiedName(bodyElement));
    xmlNodePtr request = firstElement(bodyElement->children);
    // A zipped batch is read from its unpacked text.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> unzipped(nullptr, xmlFreeDoc);
    if (r.bodyElement == "nfeDadosMsgZip") {
        r.zipped = true;
        r.requestXml = unzipBatch(content(bodyElement));
        // The unpacked document is held outside this block because the request node points into it
        // until the end of the function. If unpacking fails, there is no request node and
        // requestRoot stays empty.
        unzipped.reset(xmlReadMemory(r.requestXml.data(), static_cast<int>(r.requestXml.size()), "batch.xml", nullptr,
                                     XML_PARSE_NONET));
        request = unzipped ? xmlDocGetRootElement(unzipped.get()) : nullptr;
    }
    // Some services wrap the request once more (consultaCadastro and
    // nfeDistDFeInteresse hold nfeDadosMsg holding the request).
    if (request && xmlStrEqual(request->name, BAD_CAST "nfeDadosMsg")) {
        r.requestWrapper = "nfeDadosMsg";
        // Only the node moves down to the inner request; requestXml still includes the wrapper's
        // tags.
        request = firstElement(request->children);
    }
    if (request) {
        r.requestRoot = text(request->name);
        r.requestNamespace = namespaceOf(request);
        std::unique_ptr<xmlChar, decltype(xmlFree)> versao(xmlGetProp(request, BAD_CAST "versao"), xmlFree);
        r.requestVersao = text(versao.get());
    }
    return r;
}

// ----------------------------------------------------------------- services

std::string FakeSefazService::resultElement(const FakeSefazRequest&) const { return "nfeResultMsg"; }

// The element's name depends on the version the request states: "4.00" gives nfeResultMsg, and any
// other, even an empty one, gives the older name.
std::string FakeStatusService::resultElement(const FakeSefazRequest& request) const
{
    return request.requestVersao == "4.00" ? "nfeResultMsg" : "nfeStatusServicoNF2Result";
}

// A cStat of 0 stands for the normal answer, 107 with the service's own xMotivo; any other value
// goes out with the motivo passed in. Environment and state echo the request, falling back to "2"
// and to the SOAP header's cUF. Optional elements are left out when their text is empty.
std::string FakeStatusService::answer(const FakeSefazRequest& request, int cStat, const std::string& motivo)
{
    std::string tpAmb = request.requestField("tpAmb");
    std::string cUF = request.requestField("cUF");
    std::string x = "<retConsStatServ xmlns=\"" + std::string(kFakeNFeNamespace) + "\" versao=\""
                    + escape(request.requestVersao.empty() ? "4.00" : request.requestVersao) + "\">";
    x += "<tpAmb>" + escape(tpAmb.empty() ? "2" : tpAmb) + "</tpAmb>";
    x += "<verAplic>" + escape(verAplic) + "</verAplic>";
    x += "<cStat>" + std::to_string(cStat ? cStat : 107) + "</cStat>";
    x += "<xMotivo>" + escape(cStat ? motivo : xMotivo) + "</xMotivo>";
    x += "<cUF>" + escape(cUF.empty() ? request.headerCUF : cUF) + "</cUF>";
    x += "<dhRecbto>" + escape(dhRecbto.empty() ? fakeNowInBrasilia() : dhRecbto) + "</dhRecbto>";
    x += "<tMed>" + std::to_string(tMed) + "</tMed>";
    if (!dhRetorno.empty())
        x += "<dhRetorno>" + escape(dhRetorno) + "</dhRetorno>";
    if (!xObs.empty())
        x += "<xObs>" + escape(xObs) + "</xObs>";
    return x + "</retConsStatServ>";
}

// --------------------------------------------------------------------- fake

FakeSefaz::FakeSefaz(FakeSefazOptions options) : options_(std::move(options)), server_(options_.tls)
{
    // Without a CA of its own, the fake checks signers against the shared test CA.
    if (options_.signerCaPem.empty())
        options_.signerCaPem = TlsTestCertificates::shared().caPem;
    auto status = std::make_unique<FakeStatusService>();
    // The plain pointer is taken before the move; services_ owns the object from then on.
    status_ = status.get();
    services_.push_back(std::move(status));
    server_.setHandler([this](const TlsRecordedRequest& raw) { return handle(raw); });
}

// Stops the server first, while the services, scripts and mutex that handle() uses still exist.
FakeSefaz::~FakeSefaz() { server_.stop(); }

void FakeSefaz::addService(std::unique_ptr<FakeSefazService> service)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Services are searched in the order added, with the status service first, so when two list
    // the same request root the earlier one answers.
    services_.push_back(std::move(service));
}

// The fake keeps ownership of the service it returns; an unknown name gives null. The lock covers
// the lookup, not later use of the pointer.
FakeSefazService* FakeSefaz::service(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : services_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

// The name is not checked: a step for a name that no service bears just stays queued.
void FakeSefaz::script(const std::string& serviceName, FakeSefazStep step)
{
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[serviceName].push_back(std::move(step));
}

std::vector<FakeSefazRequest> FakeSefaz::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

FakeSefazRequest FakeSefaz::lastRequest() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.empty() ? FakeSefazRequest{} : requests_.back();
}

void FakeSefaz::setObserver(std::function<void(const FakeSefazRequest&)> observer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void FakeSefaz::record(FakeSefazRequest request)
{
    std::function<void(const FakeSefazRequest&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        observer = observer_;
    }
    // The observer is copied under the lock and called after its release, so it can call
    // requests() or script() without blocking on the same mutex.
    if (observer)
        observer(request);
}

// Without a prefix the namespace is the default one; with "ns2" the element becomes <ns2:name
// xmlns:ns2="...">. The result goes in unescaped, so it must already be XML, while the namespace
// is escaped.
std::string FakeSefaz::answerEnvelope(const std::string& resultElement, const std::string& resultNamespace,
                                      const std::string& resultXml, const std::string& prefix)
{
    const std::string name = prefix.empty() ? resultElement : prefix + ":" + resultElement;
    const std::string ns = prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") + kFakeSoap12Namespace
           + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
             "<soap:Body><"
           + name + ns + escape(resultNamespace) + "\">" + resultXml + "</" + name + "></soap:Body></soap:Envelope>";
}

TlsScriptedReply FakeSefaz::handle(const TlsRecordedRequest& raw)
{
    FakeSefazRequest request = parseFakeSefazRequest(raw);
    // Each return below goes through here, so refused requests are recorded too. Recording comes
    // before the reply is handed back, so a client that has its answer finds the request in the
    // list. A dropped connection is recorded as status 0.
    auto finish = [&](TlsScriptedReply r) {
        request.httpStatus = r.dropConnection ? 0 : r.status;
        record(request);
        return r;
    };
    if (request.method != "POST")
        return finish(reply(405, faultEnvelope("Somente POST")));
    if (!request.wellFormed || request.envelopeNamespace != kFakeSoap12Namespace
        || request.contentType.find("application/soap+xml") == std::string::npos)
        return finish(reply(400, faultEnvelope("Envelope SOAP 1.2 esperado")));

    FakeSefazService* chosen = nullptr;
    FakeSefazStep step;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& s : services_) {
            for (const auto& root : s->requestRoots())
                if (root == request.requestRoot)
                    chosen = s.get();
            if (chosen)
                break;
        }
        // A step is used up only by a request that reached a service; refused or unknown requests
        // leave the queues as they are. With an empty queue the default step applies.
        if (chosen) {
            auto& queue = scripts_[chosen->name()];
            if (!queue.empty()) {
                step = std::move(queue.front());
                queue.pop_front();
            }
        }
    }
    if (!chosen)
        return finish(reply(500, faultEnvelope("Servico desconhecido: " + request.requestRoot)));
    request.service = chosen->name();

    // Runs before the faults, so the recorded request carries its signature verdict even when the
    // answer is an error.
    XmlSignatureVerdict verdict = checkXmlSignature(request.requestXml, options_.signerCaPem);
    request.signaturePresent = verdict.present;
    request.signatureValid = verdict.valid;
    request.signatureMessage = verdict.message;

    TlsScriptedReply r;
    // The delay applies to whatever the step leads to, faults included.
    r.delayMs = step.delayMs;
    switch (step.fault) {
    case FakeSefazStep::Fault::Http500:
        r.status = 500;
        r.reason = "Internal Server Error";
        r.body = faultEnvelope("Erro interno do servidor");
        return finish(r);
    case FakeSefazStep::Fault::HttpStatus:
        r.status = step.httpStatus;
        r.reason = "Status " + std::to_string(step.httpStatus);
        r.contentType = "text/html; charset=utf-8";
        r.body = "<html><body><h1>" + std::to_string(step.httpStatus) + "</h1></body></html>";
        // A redirection to a plain address, which a client of the service never follows.
        if (step.httpStatus >= 300 && step.httpStatus < 400)
            r.headers.emplace_back("Location", "http://127.0.0.1:" + std::to_string(port()) + "/outro");
        return finish(r);
    case FakeSefazStep::Fault::CloseConnection: r.dropConnection = true; return finish(r);
    case FakeSefazStep::Fault::NoResultElement:
        r.body = answerEnvelope("outroElemento", request.bodyNamespace, "");
        return finish(r);
    // Unlike CloseConnection, this goes on to let the service process the request and then drops
    // the connection, so the client does not learn the outcome.
    case FakeSefazStep::Fault::AnswerThenClose: r.dropConnection = true; break;
    // Needs nothing more here, as the delay is already in the reply.
    case FakeSefazStep::Fault::SlowAnswer:
    case FakeSefazStep::Fault::None: break;
    }
    std::string result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A scripted result wins over everything, even a bad signature. Next, a signature that is
        // present but invalid is rejected whatever cStat the step asks for; a missing one is left
        // to the service. The lock is held during answer(), so a service must not call the fake's
        // locking methods from there.
        if (!step.resultXml.empty())
            result = step.resultXml;
        else if (verdict.present && !verdict.valid)
            result = chosen->answer(request, kFakeSignatureRejection, "Rejeicao: Assinatura difere do calculado");
        else
            result = chosen->answer(request, step.cStat, step.xMotivo);
        r.body = answerEnvelope(chosen->resultElement(request), request.bodyNamespace, result, step.resultPrefix);
    }
    return finish(r);
}

// Builds an INI text that points each service key of each section at this server. The section
// NFe_SP_H, for instance, gets NfeAutorizacao_4.00 with the path /ws/NFe_SP_H/NfeAutorizacao_4.00.
// handle() does not choose by path, but the path is recorded, so a test can tell which address the
// client used.
std::string FakeSefaz::servicesIni() const
{
    static const char* const ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                      "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                      "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    struct Key {
        const char* stem;
        std::vector<const char*> versions;
    };
    static const std::vector<Key> keys = {
        {"NfeStatusServico", {"3.10", "4.00"}},  {"NfeAutorizacao", {"3.10", "4.00"}},
        {"NfeRetAutorizacao", {"3.10", "4.00"}}, {"NfeConsultaProtocolo", {"3.10", "4.00"}},
        {"NfeInutilizacao", {"3.10", "4.00"}},   {"NfeConsultaCadastro", {"3.10", "4.00"}},
        {"RecepcaoEvento", {"1.00", "4.00"}},    {"NFeDistribuicaoDFe", {"1.01"}},
        {"AdministrarCSCNFCe", {"1.00"}},        {"EventoEPEC", {"1.00"}},
    };
    std::vector<std::string> sections;
    for (const char* doc : {"NFe", "NFCe"})
        for (const char* env : {"P", "H"}) {
            for (const char* uf : ufs)
                sections.push_back(std::string(doc) + "_" + uf + "_" + env);
            // These places are listed for NFe alone, which gives it 32 sections per environment
            // (27 + 3 + 2) against 29 for NFCe.
            if (std::string(doc) == "NFe")
                for (const char* place : {"SVC-AN", "SVC-RS", "AN"})
                    sections.push_back(std::string(doc) + "_" + place + "_" + env);
            // The virtual authorities that take the events of several states.
            for (const char* place : {"SVRS", "SVAN"})
                sections.push_back(std::string(doc) + "_" + place + "_" + env);
        }
    std::string ini = "; Fake tax authority at " + url("/") + "\r\n";
    for (const auto& s : sections) {
        ini += "[" + s + "]\r\n";
        for (const auto& k : keys)
            for (const char* v : k.versions) {
                const std::string key = std::string(k.stem) + "_" + v;
                ini += key + "=" + url("/ws/" + s + "/" + key) + "\r\n";
            }
        // The QR code and consultation addresses go only into the NFCe sections.
        if (s.rfind("NFCe_", 0) == 0)
            ini += "URL-QRCode=" + url("/qrcode/" + s) + "\r\nURL-ConsultaNFCe=" + url("/consulta/" + s) + "\r\n";
        ini += "\r\n";
    }
    return ini;
}

} // namespace qvtest
