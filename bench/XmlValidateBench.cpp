// Validating a signed 50-item note against the tax authority's nfe_v4.00.xsd
// through the signing facade, beside libxml2 with the schema parsed once
// (read the note, validate with a fresh context). The schema folder is
// QV_NFE_SCHEMAS, or the one given at configure time.
#include "bench/SideBySide.h"
#include "fiscal/base/DFeSSL.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestCertificates.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

using namespace qvfiscal;

// Each timed turn covers 200 validations, so with 7 rounds each side makes 1400 and its median is
// taken over 7 turns.
constexpr int Validations = 200;
constexpr int Rounds = 7;

std::string schemaFile()
{
    const char* folder = std::getenv("QV_NFE_SCHEMAS");
    return (std::filesystem::path(folder ? folder : QV_NFE_SCHEMAS_DEFAULT) / "nfe_v4.00.xsd").string();
}

// Drops libxml2's messages, so that printing them does not count in the raw side's time.
void quiet(void*, xmlErrorPtr) {}

void BM_ValidarNota50Itens(benchmark::State& state)
{
    const std::string arquivo = schemaFile();
    if (!std::filesystem::exists(arquivo)) {
        state.SkipWithError(("no schema at " + arquivo).c_str());
        return;
    }
    static qvtest::TestCertificateAuthority ca;
    static qvtest::TestCertificate cert = ca.issue(qvtest::icpBrasilCompany("EMPRESA BENCH LTDA", "11222333000181"));
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(cert.pkcs12("bench"));
    ssl.SetSenha("bench");
    ssl.CarregarCertificado();
    const std::string nota = ssl.Assinar(qvtest::sampleNoteXml(50), "NFe", "infNFe");

    std::string msg;
    ssl.Validar(nota, arquivo, msg); // parses the schema once, as a running program has
    // Silences the schema parse below; the handler is not put back afterwards.
    xmlSetStructuredErrorFunc(nullptr, quiet);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(arquivo.c_str());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema)
        throw std::runtime_error("schema did not parse");

    // Each keeps the verdict of its side's last validation, for the comparison after the rounds.
    bool oursValid = false, rawValid = false;
    qvbench::sideBySide(
        state, Rounds, [] {},
        [&] {
            for (int i = 0; i < Validations; ++i)
                oursValid = ssl.Validar(nota, arquivo, msg);
        },
        [&] {
            for (int i = 0; i < Validations; ++i) {
                xmlDocPtr doc =
                    xmlReadMemory(nota.data(), static_cast<int>(nota.size()), nullptr, nullptr, XML_PARSE_NONET);
                // The parsed schema is reused, but each note gets its own context, released before
                // the document it was run on.
                xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
                xmlSchemaSetValidStructuredErrors(valid, quiet, nullptr);
                // Zero alone means valid; a positive result is a validation error and a negative
                // one an internal failure.
                rawValid = xmlSchemaValidateDoc(valid, doc) == 0;
                xmlSchemaFreeValidCtxt(valid);
                xmlFreeDoc(doc);
            }
        });
    // Freed only after the last round, since each validation context refers to it.
    xmlSchemaFree(schema);
    // Only disagreement counts as an error: if both sides reject the note the run stands, and the
    // "valid" counter shows 0.
    if (oursValid != rawValid)
        state.SkipWithError("the two sides judged the note differently");
    state.counters["valid"] = oursValid ? 1 : 0;
    // Matches the reported time, which is the median of one turn of 200 notes: a median of 0.4 s
    // gives 500 notes a second.
    state.SetItemsProcessed(Validations);
}
BENCHMARK(BM_ValidarNota50Itens)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
