#pragma once
// The server side of the TLS fakes.
#include <string>

namespace qvtest {

// A server SSL_CTX* with this certificate and key (TLS 1.2 at least when
// minProtocol is 0); throws std::runtime_error for a bad pair.
void* newTlsServerContext(const std::string& certPem, const std::string& keyPem, int minProtocol = 0,
                          int maxProtocol = 0);

} // namespace qvtest
