// Each hostile note beside a plain note of the same size, through the note
// reader and the schema validator; prints the time ratio hostile / plain
// of every pair (the input limits keep each within 5x).
#include "fiscal/base/DFeSSL.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tests/support/HostileNotes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace qvfiscal;

const std::string& schemaFile()
{
    // The lambda runs on the first call alone, so the schema is written once and later calls get
    // the same path. The stream is a temporary that closes at the end of its statement, so the
    // file is complete before the path is returned.
    static const std::string file = [] {
        const auto path = std::filesystem::temp_directory_path() / "qv_bench_hostil_NFe_v4.00.xsd";
        std::ofstream(path) << R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
  targetNamespace="http://www.portalfiscal.inf.br/nfe" elementFormDefault="qualified">
  <xs:element name="NFe"><xs:complexType><xs:sequence>
    <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType></xs:element></xs:schema>)";
        return path.string();
    }();
    return file;
}

// One read; a refusal is an outcome like any other here.
void lerNota(const std::string& xml)
{
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = xml;
    try {
        leitor.LerXml();
    } catch (const std::exception&) {}
}

void validar(const std::string& xml)
{
    static TDFeSSL ssl;
    // The comma expression makes the library choice part of a static's initialisation: it happens
    // once, before the first validation, and is not repeated in the timed loop.
    static const bool pronto = (ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2), true);
    (void)pronto;
    std::string msg;
    benchmark::DoNotOptimize(ssl.Validar(xml, schemaFile(), msg));
}

const std::map<std::string, std::function<void(const std::string&)>> kLeitores = {
    {"TNFeXmlReader", lerNota},
    {"Validar", validar},
};

// Keeps every run's time so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keyed by full benchmark name, the same string main() builds for its pairs; a repeated
        // name keeps the last time.
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const qvtest::HostileNote& note : qvtest::hostileNotes()) {
        // The benchmarks run after this loop has ended, so each closure shares ownership of its
        // text.
        auto hostile = std::make_shared<std::string>(note.xml);
        auto plain = std::make_shared<std::string>(qvtest::plainNoteOfSize(note.xml.size()));
        for (const auto& [leitor, ler] : kLeitores) {
            const std::string h = "Hostil/" + note.name + "/" + leitor;
            const std::string p = "Plano/" + note.name + "/" + leitor;
            // `ler = ler` copies the function out of the structured binding, which C++17 lambdas
            // cannot capture by name.
            auto run = [ler = ler](const std::shared_ptr<std::string>& xml) {
                return [ler, xml](benchmark::State& state) {
                    for ([[maybe_unused]] auto _ : state)
                        ler(*xml);
                    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml->size()));
                };
            };
            // Both sides use the same unit, since the adjusted time is expressed in it and the
            // ratio divides one by the other.
            benchmark::RegisterBenchmark(h.c_str(), run(hostile))->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(p.c_str(), run(plain))->Unit(benchmark::kMillisecond);
            pairs.emplace_back(h, p);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRazão hostil / plano (limite 5x):\n");
    bool dentro = true;
    for (const auto& [h, p] : pairs) {
        // A benchmark filter can leave out either half; the check also stops operator[] from
        // inserting a zero time.
        if (!reporter.times.count(h) || !reporter.times.count(p))
            continue;
        const double ratio = reporter.times[h] / reporter.times[p];
        // With plain at 2 ms, hostile at 9 ms gives 4.5 and passes; 11 ms gives 5.5, and the exit
        // code becomes 1 whatever follows.
        dentro = dentro && ratio <= 5.0;
        // Drops the seven characters of "Hostil/".
        std::printf("  %-45s %8.3f\n", h.substr(7).c_str(), ratio);
    }
    benchmark::Shutdown();
    // If no validation ran, this call writes the schema first and then removes it.
    std::remove(schemaFile().c_str());
    return dentro ? 0 : 1;
}
