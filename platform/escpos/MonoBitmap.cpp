/*
 * Reads a BMP file into memory, checks its header and repacks its rows into the layout of
 * MonoBitmap. The size and format checks come before the pixel loop, so the caller gets a whole
 * picture or none. The loop puts the top row first, makes black the 1 bit and leaves out the
 * file's row padding.
 */
#include "platform/escpos/MonoBitmap.h"

#include <QFile>

#include <cstdlib>

namespace qvescpos {

namespace {

// Least significant byte first. There is no bounds check here: the caller must have made sure that
// d holds at + 4 bytes.
quint32 u32(const QByteArray& d, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24);
}
quint16 u16(const QByteArray& d, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

} // namespace

std::optional<MonoBitmap> LerBitmapMonocromatico(const QString& arquivo)
{
    QFile f(arquivo);
    if (arquivo.isEmpty() || f.size() > qint64{8} * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray d = f.readAll();
    // 62 bytes are the 14-byte file header, the smallest accepted info header (40) and two palette
    // entries of 4 bytes.
    if (d.size() < 62 || !d.startsWith("BM"))
        return std::nullopt;
    const quint32 inicioDados = u32(d, 10);
    const quint32 tamanhoCabecalho = u32(d, 14);
    const auto largura = static_cast<qint32>(u32(d, 18));
    const auto alturaComSinal = static_cast<qint32>(u32(d, 22));
    if (tamanhoCabecalho < 40 || u16(d, 28) != 1 || u32(d, 30) != 0 || largura <= 0 || alturaComSinal == 0
        || largura > 4096 || std::abs(alturaComSinal) > 8192)
        return std::nullopt;
    const int altura = std::abs(alturaComSinal);
    const int paleta = 14 + static_cast<int>(tamanhoCabecalho);
    if (d.size() < paleta + 8)
        return std::nullopt;
    auto luz = [&](int entrada) {
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + paleta + qsizetype{4} * entrada);
        return p[0] + p[1] + p[2];
    };
    // The bit value that stands for black: the darker palette entry.
    const bool umEhPreto = luz(1) < luz(0);
    MonoBitmap bmp;
    bmp.largura = largura;
    bmp.altura = altura;
    bmp.bytesPorLinha = (largura + 7) / 8;
    // Rows in the file are padded to 4 bytes: 10 dots take 2 bytes in pontos but 4 here.
    const int passo = ((largura + 31) / 32) * 4;
    if (static_cast<qint64>(inicioDados) + static_cast<qint64>(passo) * altura > d.size())
        return std::nullopt;
    const int sobra = largura % 8;
    // Marks the used bits of a row's last byte: 10 dots leave 2 over, so 0xFF << 6 gives 0xC0.
    const auto mascaraFinal = static_cast<unsigned char>(sobra == 0 ? 0xFF : (0xFF << (8 - sobra)) & 0xFF);
    for (int linha = 0; linha < altura; ++linha) {
        const int origem = alturaComSinal > 0 ? altura - 1 - linha : linha; // bottom-up unless negative
        const char* p = d.constData() + inicioDados + static_cast<qint64>(origem) * passo;
        for (int b = 0; b < bmp.bytesPorLinha; ++b) {
            auto v = static_cast<unsigned char>(p[b]);
            if (!umEhPreto)
                v = static_cast<unsigned char>(~v);
            // Inverting also sets the unused bits, which without the mask would print as black
            // dots past the right edge.
            if (b == bmp.bytesPorLinha - 1)
                v &= mascaraFinal;
            bmp.pontos += static_cast<char>(v);
        }
    }
    return bmp;
}

} // namespace qvescpos
