#pragma once
// Parsed XML schemas, shared by every validation of the process. Parsing
// nfe_v4.00.xsd with its imports costs far more than validating a note, so
// each schema file is parsed once and kept while the file stays the same.
#include <memory>
#include <string>

struct _xmlSchema; // NOLINT(bugprone-reserved-identifier): libxml2's own name for its schema

namespace qvfiscal {

using SchemaCompilado = std::shared_ptr<const _xmlSchema>;

// The parsed schema of `arquivo` (keyed by its absolute path and
// modification time: a changed file is parsed again). Safe to call from any
// thread; the schema is never changed after parsing, so validations in
// several threads may share it, each with its own validation context.
// Null when the file cannot be read or is not a valid schema: then libxml2's
// last error tells why (failures are not kept, the next call tries again).
// `semContexto` (when given) tells that not even a parser could be made.
// Call with libxml2 initialised and its errors captured by the caller.
SchemaCompilado SchemaAnalisado(const std::string& arquivo, bool* semContexto = nullptr);

// Forgets every kept schema (tests; schemas in use stay alive until released).
void EsquecerSchemas();

} // namespace qvfiscal
