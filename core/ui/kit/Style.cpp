/*
 * Marks widgets with a "role" or "tone" property that the sheet's selectors match, and assembles
 * that sheet from the resource folder. Two tables pair enum values with property text: the setters
 * read them forward, while toneOf reads the tone table backward. A change of value leads to a new
 * polish, since Qt does not apply property selectors again by itself.
 */
#include "core/ui/kit/Style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QWidget>

#include <array>
#include <utility>

namespace {

// A new Role needs a row here and a larger count. A role without a row gets "" from nameIn, which
// clears the property just as None does.
constexpr std::array<std::pair<ui::Role, const char*>, 13> kRoles{{
    {ui::Role::None, ""},
    {ui::Role::TitleBar, "titleBar"},
    {ui::Role::LargeTitleBar, "largeTitleBar"},
    {ui::Role::Heading, "heading"},
    {ui::Role::Display, "display"},
    {ui::Role::Panel, "panel"},
    {ui::Role::RoundedPanel, "roundedPanel"},
    {ui::Role::NotePanel, "notePanel"},
    {ui::Role::Footer, "footer"},
    {ui::Role::NavyPanel, "navyPanel"},
    {ui::Role::Screen, "screen"},
    {ui::Role::ReadOnlyField, "readOnlyField"},
    {ui::Role::FocusField, "focusField"},
}};

constexpr std::array<std::pair<ui::Tone, const char*>, 7> kTones{{
    {ui::Tone::Plain, ""},
    {ui::Tone::Navy, "navy"},
    {ui::Tone::Alert, "alert"},
    {ui::Tone::Ok, "ok"},
    {ui::Tone::Light, "light"},
    {ui::Tone::Highlight, "highlight"},
    {ui::Tone::Muted, "muted"},
}};

template <class Table, class Key> const char* nameIn(const Table& table, Key key)
{
    for (const auto& [k, name] : table)
        if (k == key)
            return name;
    return "";
}

// A property the sheet's selectors read is only seen when the widget is
// polished again.
void repolish(QWidget& w)
{
    if (!w.testAttribute(Qt::WA_WState_Polished))
        return;
    // Unpolish comes first, so that what the old value brought is dropped before the sheet is
    // matched again.
    w.style()->unpolish(&w);
    w.style()->polish(&w);
    w.update();
}

void setNamed(QWidget& w, const char* property, const char* name)
{
    // An invalid QVariant removes a dynamic property. Plain after Alert therefore removes "alert"
    // and polishes again; Plain once more finds nothing changed and returns.
    const QVariant value = *name ? QVariant(QString::fromLatin1(name)) : QVariant();
    if (w.property(property) == value)
        return;
    w.setProperty(property, value);
    repolish(w);
}

} // namespace

void ui::setRole(QWidget& w, Role role) { setNamed(w, "role", nameIn(kRoles, role)); }

void ui::setTone(QWidget& w, Tone tone) { setNamed(w, "tone", nameIn(kTones, tone)); }

ui::Tone ui::toneOf(const QWidget& w)
{
    // A widget without a tone reads as an empty string here, which matches the row of Plain.
    const QString name = w.property("tone").toString();
    for (const auto& [tone, n] : kTones)
        if (name == QLatin1String(n))
            return tone;
    return Tone::Plain;
}

QString ui::applicationStyleSheet()
{
    QString sheet;
    const QDir folder(QStringLiteral(":/style"));
    // Order counts: between rules of equal weight the later one wins, so a file can override those
    // sorted before it.
    for (const QString& name : folder.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(f.readAll()) + u'\n';
    }
    return sheet;
}

void ui::applyApplicationStyle(QApplication& app) { app.setStyleSheet(applicationStyleSheet()); }
