/*
 * Packs and unpacks whole in-memory buffers with zlib, moving the output through a 16 KiB stack
 * buffer into a growing string. Both functions set up a stream, loop until zlib reports its end,
 * and free the zlib state before returning and before each throw inside the loop.
 */
#include "fiscal/services/GZip.h"

#include "fiscal/base/QvException.h"

#include <zlib.h>

namespace qvfiscal {

std::string DescompactarGZip(std::string_view dados, std::size_t limite)
{
    z_stream z{};
    // 15 + 32: a gzip or zlib header, detected automatically.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        throw EQvException("Falha ao iniciar a descompactação");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw EQvException("Conteúdo compactado inválido");
        }
        const std::size_t n = sizeof buf - z.avail_out;
        // Tested before the append, so `out` never grows past the limit; a result of exactly
        // `limite` bytes is accepted.
        if (out.size() + n > limite) {
            inflateEnd(&z);
            throw EQvException("Documento compactado excede o limite de " + std::to_string(limite) + " bytes");
        }
        out.append(buf, n);
        // Input cut inside the gzip header ends here: consumed, with nothing produced. A later cut
        // usually fails above, when inflate finds no more input and returns Z_BUF_ERROR.
        if (rc == Z_OK && n == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw EQvException("Conteúdo compactado incompleto");
        }
    }
    inflateEnd(&z);
    return out;
}

std::string CompactarGZip(std::string_view dados)
{
    z_stream z{};
    // 15 + 16: a gzip header and trailer.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EQvException("Falha ao iniciar a compactação");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        // All the input is already set, so Z_FINISH applies from the first call; Z_OK only means
        // that the buffer filled up and another pass is due.
        rc = deflate(&z, Z_FINISH);
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&z);
            throw EQvException("Falha ao compactar");
        }
        out.append(buf, sizeof buf - z.avail_out);
    }
    deflateEnd(&z);
    return out;
}

} // namespace qvfiscal
