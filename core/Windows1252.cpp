#include "core/Windows1252.h"

#include <QStringDecoder>

#include <algorithm>

QByteArray encodeWindows1252(const QString& text)
{
    // Plain ASCII is the same bytes in the code page (a journal of
    // thousands of lines is rarely anything else).
    if (QtPrivate::isAscii(QStringView(text)))
        return text.toLatin1();
    // So is Latin-1 outside 0x80-0x9F, where the code page puts its own
    // characters (accented Portuguese letters lie above).
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xA0; })
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return text.toLatin1();
    QStringEncoder encoder("windows-1252");
    QByteArray bytes = encoder.encode(text);
    // The converter writes SUB for a character outside the code page; Windows
    // programs write '?'.
    if (encoder.hasError() && !text.contains(QChar(0x1A)))
        bytes.replace('\x1A', '?');
    return bytes;
}

QString decodeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QString decodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}
