#pragma once
// An A3 token for the tests: a SoftHSM2 token in a folder of its own
// (SOFTHSM2_CONF points there for the whole test program, as the library
// reads it once), holding one key and its certificate under the label
// "nfe". The key is imported with softhsm2-util; the certificate is written
// through the token's own PKCS#11 interface.
#include <filesystem>
#include <string>

namespace qvtest {

class SoftHsmToken {
public:
    static constexpr const char* kModulo = "/usr/lib/softhsm/libsofthsm2.so";
    static constexpr const char* kPin = "1234";

    // Makes the token with the key and certificate given as PEM (once per
    // test program: later calls give the first token back).
    static const SoftHsmToken& criar(const std::string& keyPem, const std::string& certPem);

    // Empty when the token could not be made (the reason in `falha`).
    bool pronto() const { return falha.empty(); }
    std::string falha;
    // "pkcs11:token=LOJA;object=nfe?module-path=..."
    std::string uri;

    ~SoftHsmToken();

private:
    SoftHsmToken(const std::string& keyPem, const std::string& certPem);
    std::filesystem::path pasta_;
};

// Skips a test where the token's packages (softhsm2, the OpenSSL pkcs11
// engine) are not installed.
#define QV_REQUIRE_TOKEN(token) \
    if (!(token).pronto()) \
    GTEST_SKIP() << (token).falha

} // namespace qvtest
