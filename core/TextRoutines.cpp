/*
 * Tests, pads, folds and escapes short texts for settings, print columns, CSV cells, searches and
 * column names. The column routines all pad first with Espacos and then cut to the width, so a
 * width of zero or less gives an empty text throughout. The folding routines first look for a
 * character that needs changing and hand back the shared original when there is none.
 */
#include "core/TextRoutines.h"

#include "fiscal/base/QvException.h"

#include <algorithm>

bool TextoParaBooleano(const QString& texto)
{
    static const char word[] = "TRUE";
    if (texto.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Only ASCII letters are folded, so the result does not depend on a locale: "true" and
        // "True" pass, while "1" or " true" do not.
        char16_t c = texto[i].unicode();
        if (c >= 'a' && c <= 'z')
            c = static_cast<char16_t>(c - 'a' + 'A');
        if (c != static_cast<char16_t>(word[i]))
            return false;
    }
    return true;
}

QVariant SeVariant(bool condicao, const QVariant& a, const QVariant& b) { return condicao ? a : b; }

bool SoDigitos(const QString& texto)
{
    // Compared with the ASCII range because QChar::isDigit would also accept the digits of other
    // scripts.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool SoNumerico(const QString& texto)
{
    for (QChar c : texto) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ')
                        || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (!ok)
            return false;
    }
    return true;
}

// Comparing with 0 holds for negative numbers too: -3 % 2 is -1 in C++, not 1.
bool EhPar(int numero) { return numero % 2 == 0; }

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString HexParaTexto(const QString& texto)
{
    QString out;
    for (int i = 0; i + 1 < texto.size(); i += 2) {
        const int high = hexValue(texto[i]);
        const int low = hexValue(texto[i + 1]);
        // "41" gives 4 * 16 + 1 = 65, "A". A bad figure counts as -1 and makes this number
        // meaningless, so the check below must come before it is used.
        const int code = high * 16 + low;
        if (high < 0 || low < 0)
            throw qvfiscal::EQvException("'$" + texto.mid(i, 2).toStdString() + "' não é um valor inteiro válido");
        out += QChar(static_cast<char16_t>(code));
    }
    return out;
}

QString RepeteCaractere(QChar caractere, int n) { return n > 0 ? QString(n, caractere) : QString(); }

QString Espacos(int n) { return RepeteCaractere(QLatin1Char(' '), n); }

QString UltimosCaracteres(const QString& texto, int n)
{
    if (n <= 0)
        return {};
    return texto.size() <= n ? texto : texto.right(n);
}

QString AlinhaEsquerda(const QString& texto, int n)
{
    if (n <= 0)
        return {};
    // Padding by the full n guarantees enough characters for the cut: "AB", 4 becomes "AB" and
    // four blanks, then "AB" and two.
    return (texto + Espacos(n)).left(n);
}

// A text wider than the column loses its front: "12345", 3 gives "345".
QString AlinhaDireita(const QString& texto, int n) { return UltimosCaracteres(Espacos(n) + texto.trimmed(), n); }

QString Centraliza(const QString& texto, int n)
{
    if (n <= 0)
        return {};
    // For "AB", 6 this holds 14 characters and start is 7 - 3 = 4, which leaves three blanks
    // before the text. A text wider than n keeps its middle: "ABCDEFGH", 4 gives "BCDE".
    const QString p = Espacos(n) + texto + Espacos(n);
    // Position counted from 1 as in the print layouts; before 1 means 1.
    const int start = std::max(1, static_cast<int>(p.size()) / 2 - n / 2);
    return p.mid(start - 1, n);
}

QString ZerosAEsquerda(qint64 numero, int n)
{
    return UltimosCaracteres(QString(std::max(n, 0), QLatin1Char('0')) + QString::number(numero), n);
}

QString RemoveAcentos(const QString& texto)
{
    static const QString accented = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    // Matched by position with `accented`: a letter added to one needs its base letter at the same
    // index in the other.
    static const QString plain = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    static const QString toSpace = QStringLiteral("%+'\"´`");
    // Most texts (codes, bar codes, upper-case names) are already plain:
    // they come back shared, not copied.
    const auto mudaria = [](QChar c) {
        // Has to cover every character the loop below changes; one handled only there would come
        // back unchanged from a text that is otherwise plain.
        return c.unicode() >= 0x80 || c == u'%' || c == u'+' || c == u'\'' || c == u'"' || c == u'`'
               || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    if (std::none_of(texto.cbegin(), texto.cend(), mudaria))
        return texto;
    QString out = texto;
    for (QChar& c : out) {
        if (c.unicode() < 0x80) { // no accented letter, and ´ is not ASCII
            if (c == u'%' || c == u'+' || c == u'\'' || c == u'"' || c == u'`')
                c = QLatin1Char(' ');
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
            continue;
        }
        const qsizetype i = accented.indexOf(c);
        if (i >= 0)
            c = plain[i];
        else if (toSpace.contains(c))
            c = QLatin1Char(' ');
        // The base letter just put in may be small, so "ã" becomes "a" above and "A" here.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

QString CampoCSV(const QString& texto)
{
    const bool cercar = std::any_of(texto.cbegin(), texto.cend(),
                                    [](QChar c) { return c == u';' || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!cercar)
        return texto;
    QString campo = texto;
    // Doubled before the enclosing quotes are added, or those would be doubled as well.
    campo.replace(u'"', QStringLiteral("\"\""));
    return u'"' + campo + u'"';
}

QString CampoCSVSeguro(const QString& texto)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before CampoCSV runs, so it lands inside the quotes when the cell
    // needs them: =A1;B1 becomes "'=A1;B1".
    if (!texto.isEmpty() && formula.contains(texto.front()))
        return CampoCSV(u'\'' + texto);
    return CampoCSV(texto);
}

QString TextoDigitadoNaBusca(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto) {
        // Each character is judged alone, so a "\r\n" pair leaves two blanks.
        if (c.category() != QChar::Other_Control)
            limpo += c;
        else if (c.isSpace()) // a line break or a tab separates words, as a blank does
            limpo += u' ';
    }
    return limpo;
}

QString NomeEmMinusculas(const QString& nome)
{
    qsizetype i = 0;
    for (; i < nome.size(); ++i) {
        const char16_t c = nome.at(i).unicode();
        if (c > 0x7f)
            return nome.toLower();
        if (c >= u'A' && c <= u'Z')
            break;
    }
    if (i == nome.size())
        return nome; // already small: shared, not copied
    // Copied only once a capital is found; the second loop resumes at i because everything before
    // it is already small ASCII.
    QString result = nome;
    for (; i < result.size(); ++i) {
        const char16_t c = result.at(i).unicode();
        // Starts again from `nome`, dropping the partly folded copy, so that Unicode's rules see
        // the whole name.
        if (c > 0x7f)
            return nome.toLower();
        if (c >= u'A' && c <= u'Z')
            result[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return result;
}
