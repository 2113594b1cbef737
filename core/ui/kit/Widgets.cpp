#include "core/ui/kit/Widgets.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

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
    QLabel* l = label(parent, text, name);
    l->setFont(pointFont(points, bold));
    return l;
}

QLabel* ui::titleBar(QWidget* parent, const QString& text, TitleSize size, const char* name)
{
    QLabel* l = label(parent, text, name);
    setRole(*l, size == TitleSize::Large ? Role::LargeTitleBar : Role::TitleBar);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QPushButton* ui::keyButton(QWidget* parent, const char* name, const QString& key, const QString& action, Focus focus,
                           int minimumHeight)
{
    return button(parent, name, key + QStringLiteral(" - ") + action, focus, minimumHeight);
}

QPushButton* ui::button(QWidget* parent, const char* name, const QString& caption, Focus focus, int minimumHeight)
{
    auto* b = named(new QPushButton(caption, parent), name);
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

QFrame* ui::panel(QWidget* parent, const char* name, Role role)
{
    auto* p = named(new QFrame(parent), name);
    setRole(*p, role);
    return p;
}

QTableView* ui::readOnlyGrid(QWidget* parent, const char* name)
{
    auto* g = named(new QTableView(parent), name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}
