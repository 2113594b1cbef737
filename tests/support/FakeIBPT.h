#pragma once
// The institute's services as the IBPT table sees them, on plain HTTP at
// 127.0.0.1 (a free port): the CSV download and the online API for products
// and services. The API checks the token and answers a flat JSON object that
// echoes the query; every request is recorded with its decoded query keys.
#include "tests/support/TlsTestServer.h"

#include <map>
#include <string>
#include <vector>

namespace qvtest {

struct FakeIBPTRequest {
    std::string path; // without the query
    std::string target; // as received (path and query)
    std::map<std::string, std::string> query; // decoded keys and values
};

class FakeIBPT {
public:
    FakeIBPT();

    // "http://127.0.0.1:<port>" (the API address setting).
    std::string baseUrl() const;
    // Address of the CSV ("/tabela.csv").
    std::string tableUrl() const { return baseUrl() + "/tabela.csv"; }

    // Bytes served at /tabela.csv and their content type.
    void setTable(std::string bytes, std::string contentType = "text/csv")
    {
        table_ = std::move(bytes);
        tableType_ = std::move(contentType);
    }
    // The token the API accepts (others get HTTP 401).
    std::string token = "TOKEN-TESTE";

    std::vector<FakeIBPTRequest> requests() const;

    // Percent-decoding of a query value ("+" is a blank).
    static std::string decode(const std::string& value);

private:
    TlsScriptedReply handle(const TlsRecordedRequest& raw);

    std::string table_;
    std::string tableType_ = "text/csv";
    mutable std::mutex mutex_;
    std::vector<FakeIBPTRequest> requests_;
    TlsTestServer server_;
};

} // namespace qvtest
