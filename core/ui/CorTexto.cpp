/*
 * Converts colour text to a QColor and back, using a table of standard colours with their values
 * and a table of system colour names by index. Reading trims the text, picks a branch by how it
 * starts ("$", "cl" or anything else) and falls back on the caller's default when the lookup
 * yields no colour. Writing searches the standard table alone and otherwise gives the number, so a
 * system colour that was read and written again becomes a fixed colour. The order of both tables
 * matters: the first match wins in one, and the position is the index in the other.
 */
#include "core/ui/CorTexto.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace {

struct CorNomeada {
    const char* nome;
    quint32 valor; // 0x00BBGGRR
};

// The standard colours; the last two names are older spellings of silver
// and grey, read but never written.
constexpr std::array<CorNomeada, 22> kPadrao{{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},
}};
// Counted from the start of kPadrao, so the read-only spellings must stay last, and a row added
// before them needs this number raised.
constexpr int kEscritos = 20; // the names TextoDaCor writes

// The system colours by their index (the low byte of 0xFF0000nn).
constexpr std::array<const char*, 31> kSistema{{
    "clScrollBar",
    "clBackground",
    "clActiveCaption",
    "clInactiveCaption",
    "clMenu",
    "clWindow",
    "clWindowFrame",
    "clMenuText",
    "clWindowText",
    "clCaptionText",
    "clActiveBorder",
    "clInactiveBorder",
    "clAppWorkSpace",
    "clHighlight",
    "clHighlightText",
    "clBtnFace",
    "clBtnShadow",
    "clGrayText",
    "clBtnText",
    "clInactiveCaptionText",
    "clBtnHighlight",
    "cl3DDkShadow",
    "cl3DLight",
    "clInfoText",
    "clInfoBk",
    nullptr,
    "clHotLight",
    "clGradientActiveCaption",
    "clGradientInactiveCaption",
    "clMenuHighlight",
    "clMenuBar",
}};

// Red is in the low byte: 0xF0CAA6 gives red 0xA6, green 0xCA and blue 0xF0.
QColor deValor(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// A system colour as the palette of the running program gives it.
QColor doSistema(int indice)
{
    const QPalette p = QApplication::palette();
    // The case numbers are positions in kSistema, so the two must change together: 5 is "clWindow"
    // and gives the palette's Base.
    switch (indice) {
    case 0: return p.color(QPalette::Button);
    case 1:
    case 12: return p.color(QPalette::Dark);
    case 2:
    case 13:
    case 26:
    case 27:
    case 29: return p.color(QPalette::Active, QPalette::Highlight);
    case 3:
    case 28: return p.color(QPalette::Mid);
    case 4:
    case 15:
    case 30: return p.color(QPalette::Button);
    case 5: return p.color(QPalette::Base);
    case 6:
    case 21: return p.color(QPalette::Shadow);
    case 7:
    case 8:
    case 19: return p.color(QPalette::Text);
    case 9:
    case 14: return p.color(QPalette::HighlightedText);
    case 10:
    case 11:
    case 22: return p.color(QPalette::Midlight);
    case 16: return p.color(QPalette::Dark);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    // An index without a case, such as 25 (the null entry of kSistema), gives an invalid colour,
    // which doNumero treats as none.
    default: return {};
    }
}

std::optional<QColor> doNumero(qint64 numero)
{
    // Keeping the low 32 bits lets negative decimals work: -16777211 becomes 0xFF000005, whose
    // high byte is 0xFF and whose index is 5, "clWindow".
    const auto v = static_cast<quint32>(numero);
    const quint32 alto = v >> 24;
    if (alto == 0)
        return deValor(v);
    if (alto == 0xFF || alto == 0x80) {
        const QColor c = doSistema(int(v & 0xFF));
        if (c.isValid())
            return c;
    }
    return std::nullopt; // clNone, clDefault and other values name no colour
}

std::optional<QColor> doNome(const QString& nome)
{
    for (const CorNomeada& c : kPadrao)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return deValor(c.valor);
    // The null entry holds the place of index 25 so that later names keep their positions; it must
    // be skipped before the comparison.
    for (size_t i = 0; i < kSistema.size(); ++i)
        if (kSistema[i] && nome.compare(QLatin1String(kSistema[i]), Qt::CaseInsensitive) == 0)
            return doSistema(int(i));
    return std::nullopt;
}

} // namespace

QColor CorDoTexto(const QString& texto, const QColor& padrao)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return padrao;
    std::optional<QColor> cor;
    bool ok = false;
    if (t.startsWith(u'$')) {
        // Read as 64 bits because a system colour such as "$FF000005" is above the largest signed
        // 32-bit number.
        const qint64 v = t.mid(1).toLongLong(&ok, 16);
        if (ok && t.size() > 1)
            cor = doNumero(v);
    } else if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        cor = doNome(t);
    } else {
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            cor = doNumero(v);
    }
    return cor ? *cor : padrao;
}

QString TextoDaCor(const QColor& cor)
{
    // Packs the channels in the order deValor unpacks them; the alpha is not kept.
    const quint32 v = quint32(cor.red()) | (quint32(cor.green()) << 8) | (quint32(cor.blue()) << 16);
    // Stops at the first equal value, so 0xC0C0C0 is written as "clSilver".
    for (int i = 0; i < kEscritos; ++i)
        if (kPadrao[size_t(i)].valor == v)
            return QLatin1String(kPadrao[size_t(i)].nome);
    // Padded with zeros to eight figures: red 1, green 2, blue 3 gives "$00030201".
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

QStringList CoresPadrao()
{
    QStringList nomes;
    for (int i = 0; i < kEscritos; ++i)
        nomes << QLatin1String(kPadrao[size_t(i)].nome);
    return nomes;
}

QStringList CoresDoSistema()
{
    QStringList nomes;
    for (const char* n : kSistema)
        if (n)
            nomes << QLatin1String(n);
    return nomes;
}
