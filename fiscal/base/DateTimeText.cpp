/*
 * Reads a text by walking one index over a trimmed copy: the date fields in the order that the
 * format gives, then an optional time, then an optional zone suffix. Each helper moves the index
 * past what it took, so the next starts where the last stopped, and leftover text fails in the
 * suffix check. The throwing reader wraps the trying one, and the writer goes the other way with a
 * fixed day-first layout.
 */
#include "fiscal/base/DateTimeText.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cstdio>

namespace qvfiscal {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 or more digits at s[i].
bool readNumber(std::string_view s, std::size_t& i, int& out, std::size_t maxDigits = 4)
{
    std::size_t start = i;
    out = 0;
    // The cap keeps the sum well inside an int and leaves further digits unread: with a cap of 2,
    // "123" gives 12 and the index rests on the "3".
    while (i < s.size() && isDigit(s[i]) && i - start < maxDigits)
        out = out * 10 + (s[i++] - '0');
    return i > start;
}

bool parseTime(std::string_view s, std::size_t& i, TDateTime& out)
{
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!readNumber(s, i, h, 2) || i >= s.size() || s[i] != ':')
        return false;
    ++i;
    if (!readNumber(s, i, m, 2))
        return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!readNumber(s, i, sec, 2))
            return false;
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            std::size_t start = i;
            int frac = 0;
            if (!readNumber(s, i, frac, 3))
                return false;
            // Scales a short fraction to milliseconds: ".5" is one digit, so 5 is multiplied by 10
            // twice and gives 500.
            for (std::size_t k = i - start; k < 3; ++k)
                frac *= 10;
            ms = frac;
            while (i < s.size() && isDigit(s[i]))
                ++i; // finer fractions are dropped
        }
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    out = EncodeTime(h, m, sec, ms);
    return true;
}

// "Z", "+hh:mm", "-hh:mm", "+hhmm", "-hh" at the end of the text.
bool isZoneSuffix(std::string_view rest)
{
    if (rest.empty())
        return true;
    if (rest == "Z" || rest == "z")
        return true;
    if (rest[0] != '+' && rest[0] != '-')
        return false;
    std::string_view r = rest.substr(1);
    std::string digits;
    for (char c : r) {
        if (isDigit(c))
            digits += c;
        else if (c != ':')
            return false;
    }
    // The offset is ignored, so only the count of digits is tested: "-03:00" leaves "0300" and
    // passes, "+3" fails.
    return digits.size() == 2 || digits.size() == 4;
}

} // namespace

bool TryStrToDateTimeFmt(std::string_view text, std::string_view dateFormat, TDateTime& out)
{
    std::string t = Trim(text);
    std::string_view s(t);
    if (s.empty())
        return false;
    std::size_t i = 0;

    // A text with only a time.
    std::size_t firstSep = s.find_first_not_of("0123456789");
    // The first character that is not a digit decides: ":" in "10:30" means a time alone, "/" in
    // "04/03/2025 10:30" means a date comes first.
    if (firstSep != std::string_view::npos && s[firstSep] == ':') {
        TDateTime tm = 0;
        if (!parseTime(s, i, tm) || !isZoneSuffix(s.substr(i)))
            return false;
        out = tm;
        return true;
    }

    // Order of the date fields from the format.
    std::string fmt = UpperAscii(dateFormat.empty() ? std::string_view("DD/MM/YYYY") : dateFormat);
    std::size_t py = fmt.find('Y'), pm = fmt.find('M'), pd = fmt.find('D');
    if (py == std::string::npos || pm == std::string::npos || pd == std::string::npos)
        return false;
    char order[3];
    {
        struct F {
            std::size_t pos;
            char c;
        } f[3] = {{py, 'Y'}, {pm, 'M'}, {pd, 'D'}};
        // Sorts by position: "MM/DD/YYYY" has M at 0, D at 3 and Y at 6, so the fields are read as
        // M, D, Y.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                if (f[b].pos < f[a].pos)
                    std::swap(f[a], f[b]);
        for (int k = 0; k < 3; ++k)
            order[k] = f[k].c;
    }
    int y = 0, m = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.'))
                return false;
            ++i;
        }
        int v = 0;
        std::size_t start = i;
        if (!readNumber(s, i, v, order[k] == 'Y' ? 4 : 2))
            return false;
        if (order[k] == 'Y') {
            // A year of one or two digits falls in this century: "25" becomes 2025.
            if (i - start <= 2)
                v += 2000;
            y = v;
        } else if (order[k] == 'M') {
            m = v;
        } else {
            d = v;
        }
    }
    TDateTime date = 0;
    try {
        date = EncodeDate(y, m, d);
    } catch (const EQvException&) {
        return false;
    }
    TDateTime time = 0;
    if (i < s.size() && (s[i] == 'T' || s[i] == 't' || s[i] == ' ')) {
        // The index moves past the blank or "T" only when a digit follows; otherwise it stays
        // there and the suffix check refuses the text.
        std::size_t j = i + 1;
        while (j < s.size() && s[j] == ' ')
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            i = j;
            if (!parseTime(s, i, time))
                return false;
        }
    }
    if (!isZoneSuffix(s.substr(i)))
        return false;
    // Before the zero date the time part of a TDateTime counts away from zero: day -2 at 06:00 is
    // -2.25, not -1.75.
    out = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime StrToDateTimeFmt(std::string_view text, std::string_view dateFormat)
{
    TDateTime v = 0;
    if (!TryStrToDateTimeFmt(text, dateFormat, v))
        throw EQvConvertError("'" + std::string(text) + "' não é uma data e hora válida");
    return v;
}

std::string DateTimeToStrBR(TDateTime value)
{
    DateTimeParts p = DecodeDateTime(value);
    char buf[48];
    if (p.hour == 0 && p.minute == 0 && p.second == 0)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute,
                      p.second);
    return buf;
}

} // namespace qvfiscal
