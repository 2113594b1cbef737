/*
 * Parses XML schema files through libxml2 and keeps the results in a process-wide map guarded by
 * one mutex. A lookup compares the file's modification time with the kept one and parses again
 * when they differ. The returned shared pointer keeps a schema alive after its entry is replaced
 * or cleared.
 */
#include "fiscal/base/SchemaCache.h"

#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace qvfiscal {

namespace {

void ignorarErro(void*, xmlErrorPtr) {}

struct Entrada {
    std::filesystem::file_time_type modificado;
    SchemaCompilado schema;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Entrada> porArquivo;
};

Cache& cache()
{
    static Cache c;
    return c;
}

SchemaCompilado Analisar(const std::string& arquivo, bool* semContexto)
{
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(arquivo.c_str()), xmlSchemaFreeParserCtxt);
    if (semContexto)
        *semContexto = !parser;
    if (!parser)
        return nullptr;
    xmlSchemaSetParserStructuredErrors(parser.get(), ignorarErro, nullptr);
    xmlSchemaPtr schema = xmlSchemaParse(parser.get());
    if (!schema)
        return nullptr;
    // The deleter casts const away because xmlSchemaFree takes a mutable pointer.
    return SchemaCompilado(schema, [](const _xmlSchema* s) { xmlSchemaFree(const_cast<xmlSchemaPtr>(s)); });
}

} // namespace

SchemaCompilado SchemaAnalisado(const std::string& arquivo, bool* semContexto)
{
    std::error_code erro;
    const std::filesystem::path absoluto = std::filesystem::absolute(arquivo, erro);
    // Taken before parsing: a file changed during the parse leaves the older time here, so the
    // next call parses it again.
    const auto modificado = erro ? std::filesystem::file_time_type() : std::filesystem::last_write_time(absoluto, erro);
    if (erro)
        return Analisar(arquivo, semContexto); // libxml2 reports why the file cannot be read
    Cache& c = cache();
    // Held while parsing: two threads asking for the same new schema parse it once.
    std::lock_guard<std::mutex> trava(c.mutex);
    // Normalised so that "a/../b.xsd" and "b.xsd" share one entry.
    const std::string chave = absoluto.lexically_normal().string();
    if (auto it = c.porArquivo.find(chave); it != c.porArquivo.end() && it->second.modificado == modificado) {
        if (semContexto)
            *semContexto = false;
        return it->second.schema;
    }
    SchemaCompilado schema = Analisar(arquivo, semContexto);
    // A failed parse also drops the entry kept for the file's earlier contents.
    if (schema)
        c.porArquivo[chave] = Entrada{modificado, schema};
    else
        c.porArquivo.erase(chave);
    return schema;
}

void EsquecerSchemas()
{
    Cache& c = cache();
    std::lock_guard<std::mutex> trava(c.mutex);
    c.porArquivo.clear();
}

} // namespace qvfiscal
