#pragma once
// gzip streams of the web services: documents that the distribution
// service sends zipped, and batches sent zipped.
#include <cstddef>
#include <string>
#include <string_view>

namespace qvfiscal {

// The decompressed bytes of a gzip (or zlib) stream. Raises EQvException
// for a damaged stream and when the result would exceed `limite` bytes (the
// bytes past the limit are never produced).
std::string DescompactarGZip(std::string_view dados, std::size_t limite);
// The bytes as one gzip stream.
std::string CompactarGZip(std::string_view dados);

// Largest document that a distribution answer may unpack to (10 MiB), all
// the documents of one answer together (64 MiB), and the documents one
// answer may carry (the service sends at most 50).
inline constexpr std::size_t kLimiteDocumentoDistribuido = std::size_t{10} * 1024 * 1024;
inline constexpr std::size_t kLimiteRespostaDistribuida = std::size_t{64} * 1024 * 1024;
inline constexpr int kDocumentosPorResposta = 50;

} // namespace qvfiscal
