// Signing and checking a 50-item note, and the canonicalisation alone.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/XmlC14N.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestCertificates.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <stdexcept>

namespace {

using namespace qvfiscal;

// Protects the exported PKCS#12 data and opens it again, so both uses must take the same value.
constexpr const char* kSenha = "bench";

// Built on the first call and then shared by the signing and checking benchmarks, which call it
// before their loops so that issuing and loading the certificate stay out of the timing. The
// initialiser of ready runs once, after ca, cert and ssl exist.
qvfiscal::TDFeSSL& facade()
{
    static qvtest::TestCertificateAuthority ca;
    static qvtest::TestCertificate cert = ca.issue(qvtest::icpBrasilCompany("EMPRESA BENCH LTDA", "11222333000181"));
    static TDFeSSL ssl;
    static bool ready = [] {
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.SetDadosPFX(cert.pkcs12(kSenha));
        ssl.SetSenha(kSenha);
        ssl.CarregarCertificado();
        return true;
    }();
    (void)ready;
    return ssl;
}

void BM_AssinarNota50Itens(benchmark::State& state)
{
    TDFeSSL& ssl = facade();
    const std::string nota = qvtest::sampleNoteXml(50);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(ssl.Assinar(nota, "NFe", "infNFe"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nota.size()));
}
BENCHMARK(BM_AssinarNota50Itens)->Unit(benchmark::kMillisecond);

void BM_VerificarNota50Itens(benchmark::State& state)
{
    // The note is signed once, outside the loop. A failed check throws, so no speed is reported
    // for a signature that was refused.
    TDFeSSL& ssl = facade();
    const std::string assinado = ssl.Assinar(qvtest::sampleNoteXml(50), "NFe", "infNFe");
    std::string msg;
    for ([[maybe_unused]] auto _ : state) {
        if (!ssl.VerificarAssinatura(assinado, msg, "infNFe"))
            throw std::runtime_error(msg);
    }
    // Counts the signed text, while the signing benchmark counts its unsigned input, so the two
    // byte rates have different bases.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * assinado.size()));
}
BENCHMARK(BM_VerificarNota50Itens)->Unit(benchmark::kMillisecond);

void BM_C14NInfNFe50Itens(benchmark::State& state)
{
    const std::string nota = qvtest::sampleNoteXml(50);
    xmlDocPtr doc = xmlReadMemory(nota.data(), static_cast<int>(nota.size()), nullptr, nullptr, XML_PARSE_NONET);
    // Skips any text or comment nodes before the root's first child element. The node belongs to
    // doc, which must therefore outlive the loop.
    xmlNodePtr inf = xmlFirstElementChild(xmlDocGetRootElement(doc));
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(CanonizarSubarvore(doc, inf));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nota.size()));
    xmlFreeDoc(doc);
}
BENCHMARK(BM_C14NInfNFe50Itens)->Unit(benchmark::kMicrosecond);

} // namespace
