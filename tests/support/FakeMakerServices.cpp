/*
 * Three plain HTTP servers feed one handler, which is told which service was asked. It undoes the
 * form encoding, records the request and uses up a scripted reply if that service has one queued;
 * otherwise the service's own answer function looks in the tables the test filled. The mutex
 * covers the records and scripts only. The tables and keys are read without it, so fill them while
 * no request is running.
 */
#include "tests/support/FakeMakerServices.h"

#include <openssl/evp.h>

namespace qvtest {

namespace {

std::string xmlReply(const std::string& inner) { return "<qvd><resp>" + inner + "</resp></qvd>"; }

const std::string kFalhaXml = xmlReply("<status>FALHA</status>");
const std::string kFalhaJson = "{\"status\":\"FALHA\"}";

std::string base64Encode(const std::string& text)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize drops the NUL.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace

std::string base64Decode(const std::string& text)
{
    // Padded Base64 comes in groups of four characters; any other length is rejected before
    // decoding.
    if (text.empty() || text.size() % 4 != 0)
        return {};
    std::string out(text.size() / 4 * 3 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return {};
    // "QVI=" decodes to 3 bytes by OpenSSL's count; its one "=" brings the size down to 2.
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size; // EVP_DecodeBlock counts the padding as bytes
    out.resize(size);
    return out;
}

std::string jsonObject(const JsonMembers& members)
{
    std::string out = "{";
    // Names and values are written without escaping, so they must not contain quotes or
    // backslashes.
    for (std::size_t i = 0; i < members.size(); ++i)
        out += (i ? "," : "") + ("\"" + members[i].first + "\":\"" + members[i].second + "\"");
    return out + "}";
}

std::string jsonMember(const std::string& json, const std::string& name)
{
    // A plain text search: the member must be written as "name":"value" with no blanks around the
    // colon, and its value must be a string. It ends at the next quote, escaped or not.
    const std::string key = "\"" + name + "\":\"";
    const auto at = json.find(key);
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size();
    const auto end = json.find('"', start);
    return end == std::string::npos ? std::string() : json.substr(start, end - start);
}

std::string FakeMakerRequest::tag(const std::string& name) const
{
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    // Both searches start at the beginning, so a closing tag that comes before the opening one
    // gives an empty result.
    const auto a = text.find(open);
    const auto b = text.find(close);
    if (a == std::string::npos || b == std::string::npos || b < a + open.size())
        return {};
    return text.substr(a + open.size(), b - a - open.size());
}

std::vector<std::string> FakeMakerRequest::elementNames() const
{
    std::vector<std::string> names;
    // Takes all text between the brackets, attributes included, and skips closing tags. A "<"
    // without a later ">" ends the list.
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        if (text.compare(i, 2, "</") == 0)
            continue;
        const auto end = text.find('>', i);
        if (end == std::string::npos)
            break;
        names.push_back(text.substr(i + 1, end - i - 1));
    }
    return names;
}

FakeMakerServices::FakeMakerServices()
    : xml_(plainHttpOptions()), json_(plainHttpOptions()), public_(plainHttpOptions())
{
    xml_.setHandler([this](const TlsRecordedRequest& r) { return handle(Service::Xml, r); });
    json_.setHandler([this](const TlsRecordedRequest& r) { return handle(Service::Json, r); });
    public_.setHandler([this](const TlsRecordedRequest& r) { return handle(Service::Public, r); });
}

std::string FakeMakerServices::publicBase() const
{
    std::string u = public_.url("/");
    return u.substr(0, u.size() - 1);
}

void FakeMakerServices::enqueue(Service s, TlsScriptedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[s].push_back(std::move(reply));
}

TlsScriptedReply FakeMakerServices::ok(const std::string& body, const std::string& contentType)
{
    TlsScriptedReply r = scriptedReply(200, body);
    r.contentType = contentType;
    return r;
}

TlsScriptedReply FakeMakerServices::silence(int ms)
{
    TlsScriptedReply r;
    r.delayMs = ms;
    r.dropConnection = true;
    return r;
}

std::vector<FakeMakerRequest> FakeMakerServices::requests(Service s) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Looks up with find() because [] would insert and cannot be used in a const method; a service
    // not yet asked gives an empty list.
    const auto it = requests_.find(s);
    return it == requests_.end() ? std::vector<FakeMakerRequest>() : it->second;
}

TlsScriptedReply FakeMakerServices::handle(Service s, const TlsRecordedRequest& raw)
{
    FakeMakerRequest r;
    r.method = raw.method;
    r.target = raw.target;
    const auto q = raw.target.find('?');
    r.path = raw.target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : raw.target.substr(q + 1);
    r.body = raw.body;
    r.userAgent = raw.header("User-Agent");
    // The form rule of the client: what follows the first "=" is encoded.
    const auto eq = r.body.find('=');
    // The name and its "=" stay as they are: "x=%3Cqvd%3E" becomes "x=<qvd>". A body without "="
    // is taken whole.
    r.text = eq == std::string::npos ? r.body : r.body.substr(0, eq + 1) + formDecode(r.body.substr(eq + 1));
    {
        // A scripted reply answers too what is recorded.
        std::lock_guard<std::mutex> lock(mutex_);
        // Recording and taking the scripted reply share one lock, so with simultaneous requests
        // the replies are used in the order recorded.
        requests_[s].push_back(r);
        if (auto& script = scripts_[s]; !script.empty()) {
            TlsScriptedReply reply = std::move(script.front());
            script.pop_front();
            return reply;
        }
    }
    // Reached with the lock released and no script left for this service.
    switch (s) {
    case Service::Xml: return answerXml(r);
    case Service::Json: return answerJson(r);
    case Service::Public: return answerPublic(r);
    }
    return scriptedReply(500, "");
}

TlsScriptedReply FakeMakerServices::answerXml(const FakeMakerRequest& r)
{
    // The length is tested before substr(), which would throw on a key shorter than 9 characters.
    // With the default `constante`, characters 9 to 13 must read QVDSC.
    const std::string chave = base64Decode(r.tag("chave"));
    if (r.method != "POST" || chave.size() != 22 || chave.substr(9, 5) != constante)
        return ok(kFalhaXml);
    const std::string tipo = r.tag("tpreq");
    if (tipo == "CADPART")
        return ok(xmlReply("<status>OK</status><codigo>" + codigoParceiro + "</codigo>"));
    if (tipo == "CBENEF") {
        std::string items;
        // An unknown barcode still answers OK, with no items; the [] adds an empty entry for it to
        // `cbenef`.
        for (const std::string& item : cbenef[r.tag("barra")])
            items += "<cbenef>" + item + "</cbenef>";
        return ok(xmlReply("<status>OK</status>" + items));
    }
    if (tipo == "PRODDESC")
        return ok(xmlReply("<status>OK</status>"));
    return ok(kFalhaXml);
}

TlsScriptedReply FakeMakerServices::answerJson(const FakeMakerRequest& r)
{
    // Must stay ahead of the next check, which turns away everything but GET. An upload needs no
    // key.
    if (r.method == "POST" && r.path == "/upload")
        return ok("{\"status\":\"OK\"}", "application/json");
    // The query is searched as received, without percent-decoding, so a client that encodes the
    // JSON object gets FALHA.
    if (r.method != "GET" || jsonMember(r.query, "chave") != base64Encode(chaveJSON))
        return ok(kFalhaJson, "application/json");
    const std::map<std::string, JsonMembers>* table = nullptr;
    std::string key;
    if (r.path == "/cep") {
        table = &enderecos;
        key = jsonMember(r.query, "cep");
    } else if (r.path == "/buscaprod") {
        table = &produtos;
        key = jsonMember(r.query, "produto");
    } else {
        return scriptedReply(404, "");
    }
    // An unknown key is a FALHA with HTTP 200, while an unknown path above is a 404.
    const auto it = table->find(key);
    if (it == table->end())
        return ok(kFalhaJson, "application/json");
    // The status goes first and is added here, so table entries should not carry their own.
    JsonMembers members{{"status", "OK"}};
    members.insert(members.end(), it->second.begin(), it->second.end());
    return ok(jsonObject(members), "application/json; charset=utf-8");
}

TlsScriptedReply FakeMakerServices::answerPublic(const FakeMakerRequest& r)
{
    const std::string prefix = "/ws/";
    const std::string suffix = "/json/";
    // The size must exceed both fixed parts together, so the code between them is never empty.
    // "/ws/12345678/json/" has 18 characters; less 4 and 6, the 8 of the code remain.
    if (r.path.rfind(prefix, 0) == 0 && r.path.size() > prefix.size() + suffix.size()
        && r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const auto it = publicos.find(r.path.substr(prefix.size(), r.path.size() - prefix.size() - suffix.size()));
        if (it != publicos.end())
            return ok(jsonObject(it->second), "application/json; charset=utf-8");
    }
    // A malformed path and an unknown code get the same answer.
    return scriptedReply(404, "{\"erro\":\"true\"}");
}

} // namespace qvtest
