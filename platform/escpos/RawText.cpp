/*
 * Maps command bytes and literal "<" characters to and from the private characters that a driver
 * line carries.
 */
#include "platform/escpos/RawText.h"

namespace qvescpos {

QString BytesCrus(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Going through unsigned char keeps bytes from 0x80 up inside the range; 0x1B becomes 0xF71B.
    for (const char b : bytes)
        out += QChar(static_cast<char16_t>(kPrimeiroByteCru + static_cast<unsigned char>(b)));
    return out;
}

QByteArray BytesDaLinha(const QString& linha)
{
    QByteArray out;
    for (const QChar c : linha)
        if (EhByteCru(c))
            out += static_cast<char>(c.unicode() - kPrimeiroByteCru);
    return out;
}

QString TextoLiteral(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        // Private characters already in the data are dropped too, so data cannot pass for a
        // command.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0) || EhByteCru(c)
            || c.unicode() == kMenorLiteral)
            continue;
        out += c == u'<' ? QChar(kMenorLiteral) : c;
    }
    return out;
}

} // namespace qvescpos
