#include "core/RtfText.h"

#include "core/Windows1252.h"

#include <vector>

namespace RtfText {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Groups whose content is not text of the document.
bool isSkippedDestination(const QByteArray& word)
{
    static const char* const skipped[] = {"fonttbl",  "colortbl", "stylesheet", "info",      "pict",
                                          "header",   "footer",   "object",     "listtable", "listoverridetable",
                                          "generator"};
    for (const char* s : skipped)
        if (word == s)
            return true;
    return false;
}

} // namespace

QString toPlain(const QByteArray& rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return decodeWindows1252(rtf);

    struct Group {
        bool skip;
        int uc;
    };
    std::vector<Group> stack{{false, 1}};
    QString out;
    QByteArray pending; // \'hh bytes waiting to be decoded together
    int skipChars = 0; // characters after \uN that stand in for it
    auto flush = [&] {
        if (!pending.isEmpty()) {
            if (!stack.back().skip)
                out += decodeWindows1252(pending);
            pending.clear();
        }
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // Flushed before the stack changes, so the waiting bytes are kept or dropped by the
            // group they were read in.
            flush();
            // A group starts with its parent's settings and loses its own changes at its '}'.
            stack.push_back(stack.back());
            continue;
        }
        if (c == '}') {
            flush();
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        // Raw line ends are only layout in RTF. They do not flush, so hex escapes on both sides of
        // one are still decoded together.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            flush();
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (!stack.back().skip)
                out += decodeWindows1252(QByteArray(1, c));
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n)
            break;
        const char next = rtf[i + 1];
        if (next == '\'' && i + 3 < n) {
            const QByteArray hex = rtf.mid(i + 2, 2);
            i += 3;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            pending += static_cast<char>(hex.toInt(nullptr, 16));
            continue;
        }
        flush();
        if (next == '\\' || next == '{' || next == '}') {
            if (!stack.back().skip)
                out += QLatin1Char(next);
            ++i;
            continue;
        }
        if (next == '*') {
            // \* marks a group that a reader may ignore if it does not know it; everything up to
            // its '}' is dropped.
            stack.back().skip = true;
            ++i;
            continue;
        }
        if (!isLetter(next)) {
            if (next == '~' && !stack.back().skip)
                out += QChar(0x00A0);
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isLetter(rtf[j]))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        // For "\fs20 A" the word is "fs", the parameter "20" and the space is swallowed; i stops
        // on that space and the loop's ++i moves on to "A".
        qsizetype k = j;
        if (k < n && (rtf[k] == '-' || (rtf[k] >= '0' && rtf[k] <= '9'))) {
            ++k;
            while (k < n && rtf[k] >= '0' && rtf[k] <= '9')
                ++k;
        }
        const QByteArray param = rtf.mid(j, k - j);
        if (k < n && rtf[k] == ' ')
            ++k; // the delimiter space belongs to the control word
        i = k - 1;

        if (isSkippedDestination(word)) {
            stack.back().skip = true;
        } else if (stack.back().skip) {
            continue;
        } else if (word == "par" || word == "line") {
            out += QLatin1Char('\n');
        } else if (word == "tab") {
            out += QLatin1Char('\t');
        } else if (word == "uc") {
            stack.back().uc = param.toInt();
        } else if (word == "u") {
            int code = param.toInt();
            if (code < 0)
                code += 65536;
            out += QChar(static_cast<char16_t>(code));
            skipChars = stack.back().uc;
        }
    }
    flush();
    // RichEdit ends the document with a \par of its own.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

QByteArray fromPlain(const QString& text)
{
    // The last space ends \fs20; without it a text starting with "5" would read as \fs205.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\f0\\fs20 ";
    QString normalized = text;
    // A carriage return left over after this is dropped below with the other control characters.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar ch : normalized) {
        const char16_t u = ch.unicode();
        if (u == '\n') {
            out += "\\par\r\n";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            continue;
        } else {
            const QByteArray b = encodeWindows1252(QString(ch));
            if (b.size() == 1 && b != "?")
                out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}

} // namespace RtfText
