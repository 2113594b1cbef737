/*
 * Encodes text as printer bytes: UTF-8, folded ASCII or a single-byte code page. For a page,
 * CodificarTextoIconv looks each character up in a table that Tabela builds through iconv on first
 * use and then keeps. Characters without an equivalent become "?", so encoding goes on past them.
 */
#include "platform/escpos/TextEncoder.h"

#include <QHash>

#include <array>
#include <iconv.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace qvescpos {

QString NomeIconv(PaginaCodigo pagina)
{
    switch (pagina) {
    case PaginaCodigo::Pc437: return QStringLiteral("CP437");
    case PaginaCodigo::Pc850: return QStringLiteral("CP850");
    case PaginaCodigo::Pc852: return QStringLiteral("CP852");
    case PaginaCodigo::Pc860: return QStringLiteral("CP860");
    case PaginaCodigo::Nenhuma:
    case PaginaCodigo::Pc1252: return QStringLiteral("CP1252");
    case PaginaCodigo::Utf8: break;
    }
    return QString();
}

namespace {

// Unicode character -> byte for the upper half of a single-byte page.
using TabelaPagina = QHash<char32_t, char>;

// Builds the reverse table by decoding each upper byte on its own; the lower half is left out
// because the encoders copy ASCII unchanged.
TabelaPagina LerTabela(const QString& nome)
{
    iconv_t cd = iconv_open("UTF-32LE", nome.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("Página de código não disponível: " + nome.toStdString());
    TabelaPagina tabela;
    for (int b = 0x80; b <= 0xFF; ++b) {
        char entrada = static_cast<char>(b);
        char* in = &entrada;
        size_t inLeft = 1;
        std::array<char, 8> saida{};
        char* out = saida.data();
        size_t outLeft = saida.size();
        // Returns the converter to its initial state, so a byte that failed cannot affect the
        // next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // One UTF-32 character fills 4 of the 8 output bytes, so exactly 4 must be left.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || outLeft != 4)
            continue; // a byte the page leaves undefined
        const auto* u = reinterpret_cast<const unsigned char*>(saida.data());
        const char32_t cp = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<char32_t>(u[3]) << 24);
        tabela.insert(cp, static_cast<char>(b));
    }
    iconv_close(cd);
    return tabela;
}

const TabelaPagina& Tabela(const QString& nome)
{
    static std::mutex lock;
    static std::map<QString, TabelaPagina> tabelas;
    // Held while a table is built, so two threads do not build the same one. The reference
    // returned stays valid after the unlock, because map entries do not move and none is removed.
    const std::lock_guard<std::mutex> guard(lock);
    auto it = tabelas.find(nome);
    if (it == tabelas.end())
        it = tabelas.emplace(nome, LerTabela(nome)).first;
    return it->second;
}

} // namespace

QByteArray CodificarTexto(const QString& texto, PaginaCodigo pagina)
{
    if (pagina == PaginaCodigo::Utf8)
        return texto.toUtf8();
    if (pagina == PaginaCodigo::Nenhuma)
        return SemAcentos(texto);
    return CodificarTextoIconv(texto, NomeIconv(pagina));
}

// Splits each character into base and marks, then keeps the ASCII parts: "Ç" gives "C".
QByteArray SemAcentos(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const char32_t cp : texto.toUcs4()) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const QString partes = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD);
        bool algum = false;
        for (const char32_t p : partes.toUcs4()) {
            if (p < 0x80) {
                out += static_cast<char>(p);
                algum = true;
            } else if (QChar::category(p) != QChar::Mark_NonSpacing) {
                // A part that is neither ASCII nor a mark shows as "?": "½" splits into 1, a
                // fraction slash and 2, giving "1?2".
                out += '?';
                algum = true;
            }
        }
        // A character made of marks alone still leaves one "?".
        if (!algum)
            out += '?';
    }
    return out;
}

// Needs a page name that iconv knows, or Tabela throws; the empty name of Utf8 is handled earlier,
// in CodificarTexto.
QByteArray CodificarTextoIconv(const QString& texto, const QString& nomeIconv)
{
    const TabelaPagina& tabela = Tabela(nomeIconv);
    QByteArray out;
    out.reserve(texto.size());
    // Walks whole code points, so a character held as a surrogate pair yields one "?" and not two.
    for (const char32_t cp : texto.toUcs4()) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = tabela.constFind(cp);
        out += it == tabela.constEnd() ? '?' : *it;
    }
    return out;
}

} // namespace qvescpos
