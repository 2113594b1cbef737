/*
 * Makes the widgets of the screens, each handed to its parent and given an objectName the style
 * sheet and lookups can use. The fuller makers build on the plainer ones: keyButton only composes
 * a caption for button, readOnlyGrid restricts what grid returns, and titleBar and panel take
 * their look through setRole. Fonts are set here just where a maker is asked for a size or for
 * bold.
 */
#include "core/ui/kit/Widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Hands back the pointer in its own type, so that a maker can create, name and keep the widget in
// one expression. A null name leaves the objectName empty.
template <class W> W* named(W* w, const char* name)
{
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

QFont ui::pointFont(int points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QFont ui::pixelFont(int pixels, bool bold)
{
    // A size in pixels stays the same whatever the screen's resolution in dots per inch, unlike
    // the points above. A QFont keeps just one of the two, the last one set.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* ui::label(QWidget* parent, const QString& text, const char* name)
{
    return named(new QLabel(text, parent), name);
}

QLabel* ui::label(QWidget* parent, const char* name, const QString& text, int points, bool bold)
{
    // The argument order picks the overload: text before name is the short label(), so this call
    // does not come back to itself.
    QLabel* l = label(parent, text, name);
    l->setFont(pointFont(points, bold));
    return l;
}

QLabel* ui::boldLabel(QWidget* parent, const QString& text, const char* name)
{
    QLabel* l = label(parent, text, name);
    // font() gives a font to copy, not to change in place; the bold copy must be set back. Face
    // and size stay those the label already had.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* ui::titleBar(QWidget* parent, const QString& text, TitleSize size, const char* name)
{
    QLabel* l = label(parent, text, name);
    setRole(*l, size == TitleSize::Large ? Role::LargeTitleBar : Role::TitleBar);
    // Fixed in height, so a layout with room to spare gives it to the content and not to the bar.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QPushButton* ui::keyButton(QWidget* parent, const char* name, const QString& key, const QString& action, Focus focus,
                           int minimumHeight)
{
    // The key is just part of the caption. No shortcut is bound here, so the screen has to handle
    // the key itself.
    return button(parent, name, key + QStringLiteral(" - ") + action, focus, minimumHeight);
}

QPushButton* ui::button(QWidget* parent, const char* name, const QString& caption, Focus focus, int minimumHeight)
{
    auto* b = named(new QPushButton(caption, parent), name);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would then answer
    // ENTER in place of the screen.
    b->setAutoDefault(false);
    if (focus == Focus::Kept)
        b->setFocusPolicy(Qt::NoFocus);
    if (minimumHeight > 0)
        b->setMinimumHeight(minimumHeight);
    return b;
}

QToolButton* ui::toolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QCheckBox* ui::checkBox(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QComboBox* ui::choiceBox(QWidget* parent, const char* name, const QStringList& choices)
{
    auto* c = named(new QComboBox(parent), name);
    c->addItems(choices);
    return c;
}

QFrame* ui::panel(QWidget* parent, const char* name, Role role)
{
    auto* p = named(new QFrame(parent), name);
    setRole(*p, role);
    return p;
}

QWidget* ui::page(QTabWidget& tabs, const char* name, const QString& title)
{
    auto* w = named(new QWidget(&tabs), name);
    // addTab moves the page under the tab widget's own stack, so the parent given above holds only
    // until here.
    tabs.addTab(w, title);
    return w;
}

QTableView* ui::grid(QWidget* parent, const char* name, int rowHeight)
{
    auto* g = named(new QTableView(parent), name);
    if (rowHeight > 0)
        g->verticalHeader()->setDefaultSectionSize(rowHeight);
    return g;
}

QTableView* ui::readOnlyGrid(QWidget* parent, const char* name, const GridStyle& style)
{
    QTableView* g = grid(parent, name, style.rowHeight);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(style.wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Hidden, the header still governs the row heights, so the height set by grid() stays in
    // force.
    g->verticalHeader()->hide();
    if (style.stretchLast)
        g->horizontalHeader()->setStretchLastSection(true);
    return g;
}
