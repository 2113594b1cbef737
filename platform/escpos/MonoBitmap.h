#pragma once
// Monochrome (1 bit per pixel, uncompressed) BMP files, as receipt printers
// print them: rows of bytes, most significant bit first, 1 = a black dot.
#include <QByteArray>
#include <QString>

#include <optional>

namespace qvescpos {

struct MonoBitmap {
    int largura = 0; // dots
    int altura = 0; // dots
    int bytesPorLinha = 0; // (largura + 7) / 8
    QByteArray pontos; // altura rows of bytesPorLinha, top row first
};

// The picture of a monochrome BMP file; nothing for a missing file or any
// other kind of picture.
std::optional<MonoBitmap> LerBitmapMonocromatico(const QString& arquivo);

} // namespace qvescpos
