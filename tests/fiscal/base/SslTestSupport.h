#pragma once
// What the certificate, digest and signature tests share: one test CA and
// one company certificate per test program, a facade loaded with it, and a
// way to run the command-line tools that check our output independently.
#include "fiscal/base/DFeSSL.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace qvtest {

// In force long before the dates the tests give their documents.
inline const TestCertificateAuthority& testCa()
{
    static const TestCertificateAuthority ca("AC QUORVEL TESTE RFB v5", -10L * 365 * 86400);
    return ca;
}

constexpr const char* kCnpjEmpresa = "11222333000181";
constexpr const char* kSenhaPfx = "s3nh@ Teste";

inline const TestCertificate& empresaCertificate()
{
    static const TestCertificate cert = testCa().issue([] {
        CertificateOptions o = icpBrasilCompany("EMPRESA TESTE LTDA", kCnpjEmpresa);
        o.notBeforeSeconds = -5L * 365 * 86400;
        return o;
    }());
    return cert;
}

// A facade on OpenSSL and libxml2 holding the company certificate's PFX.
inline void configurarFacade(qvfiscal::TDFeSSL& ssl, Pkcs12Format format = Pkcs12Format::Modern)
{
    ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(empresaCertificate().pkcs12(kSenhaPfx, format, &testCa().certificate()));
    ssl.SetSenha(kSenhaPfx);
}

// The message of the exception the call raises ("(no exception)" if none).
template <class F> std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

struct CommandResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

inline CommandResult runCommand(const std::string& command)
{
    CommandResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

} // namespace qvtest
