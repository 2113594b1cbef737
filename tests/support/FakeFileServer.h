#pragma once
// The shop's file server as the workstations see it: plain HTTP on a
// loopback address (127.0.0.1 unless given) and a free port, answering the
// six requests of the LAN file protocol over a folder of its own:
//   ATIVO   OK;
//   PATH    OK when the folder exists;
//   RECTXT  OK with the file's bytes in `texto`, FALHA when it is missing;
//   ENVIO   writes `texto` (its UTF-8 bytes) into the file;
//   DOWNLOAD (GET, the request as the query) the file's bytes as the body;
//   UPLOAD  fetches `origem` back from the requesting workstation with the
//           DOWNLOAD-shaped GET on the workstation's upload port and stores
//           the body; OK when it got one.
// A server path ("c:\varnolt\lorvex\dados\xml") maps into the folder with the
// drive dropped and "\" as "/". Replies can be scripted (FALHA, a reply with
// no or two `status`, silence) through enqueue().
#include "tests/support/TlsTestServer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

struct FakeFileRequest {
    std::string method;
    std::string target;
    std::string peerAddress;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body; // as received
    std::string text; // the request line: the decoded body or query
    std::string tag(const std::string& name) const; // first <name>...</name> of text
};

// The result of a GET made by the fake (or a test) to a workstation.
struct FakeFetch {
    bool connected = false;
    int status = 0;
    std::string body;
};

class FakeFileServer {
public:
    explicit FakeFileServer(std::filesystem::path folder, std::string address = "127.0.0.1", int port = 0);

    const std::string& address() const { return address_; }
    int port() const { return server_.port(); }
    // "http://<address>:<port>".
    std::string url() const;
    const std::filesystem::path& folder() const { return folder_; }
    // Where a server path lands in the folder.
    std::filesystem::path local(const std::string& pasta, const std::string& arquivo = {}) const;

    // The port UPLOAD fetches from on the requesting workstation.
    int workstationPort = 80;
    // Runs on the server's thread when an UPLOAD arrived, before the fetch:
    // tests make their own GETs to the workstation here.
    std::function<void(const FakeFileRequest& upload)> beforeFetch;
    // ... and after the fetch, with what it got.
    std::function<void(const FakeFileRequest& upload, const FakeFetch& got)> afterFetch;

    // The next replies, in order, instead of the folder's answers.
    void enqueue(TlsScriptedReply reply) { server_.enqueue(std::move(reply)); }
    // A reply of the protocol's shape: "<qvd><resp>" + inner + "</resp></qvd>".
    static TlsScriptedReply reply(const std::string& inner, int delayMs = 0);

    std::vector<FakeFileRequest> requests() const;

    // GET http://host:port + target from the local address `from` (any
    // loopback address); time-outs of a few seconds.
    static FakeFetch fetch(const std::string& host, int port, const std::string& target,
                           const std::string& from = "127.0.0.1");
    // The GET target of a DOWNLOAD request naming `arquivo`.
    static std::string downloadTarget(const std::string& arquivo);
    // The query encoding of a text (every byte but the unreserved ones).
    static std::string encode(const std::string& text);

private:
    TlsScriptedReply handle(const TlsRecordedRequest& raw);
    TlsScriptedReply answer(const FakeFileRequest& r);

    std::filesystem::path folder_;
    std::string address_;
    mutable std::mutex mutex_;
    std::vector<FakeFileRequest> requests_;
    TlsTestServer server_;
};

} // namespace qvtest
