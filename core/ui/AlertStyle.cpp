/*
 * Builds the common parts of the alert windows and holds their key rules and text fitting. The
 * builders return child widgets of the form, placed at fixed geometry. A form passes its key
 * events to pressKey, which asks alertKey for the meaning and runs the matching callback, and it
 * calls fitLines once the texts are set.
 */
#include "core/ui/AlertStyle.h"
#include "core/ui/kit/Widgets.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace AlertStyle {

QFrame* background(QWidget* form)
{
    QFrame* f = ui::panel(form, "fundo", ui::Role::None);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(255, 251, 240)); // cream
    f->setPalette(p);
    // The size is copied once, so the form must have its final size before this call.
    f->setGeometry(form->rect());
    // Puts the background under its siblings, whatever the order of creation.
    f->lower();
    return f;
}

QFrame* panel(QWidget* form, const QString& name, const QRect& geometry)
{
    QFrame* f = ui::panel(form, nullptr, ui::Role::None);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::white);
    f->setPalette(p);
    f->setGeometry(geometry);
    return f;
}

QLabel* line(QWidget* form, const QString& name, const QRect& geometry)
{
    QLabel* l = ui::label(form, QStringLiteral("* * *"));
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial Black"));
    f.setPixelSize(20);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setGeometry(geometry);
    return l;
}

QPushButton* button(QWidget* form, const QString& name, const QString& caption, const QRect& geometry)
{
    QPushButton* b = ui::button(form, nullptr, caption);
    b->setObjectName(name);
    b->setFlat(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    b->setFont(f);
    b->setGeometry(geometry);
    return b;
}

// With escOnlyFromKind2, ENTER gives Ok for kind 1, None for kind 3 and still Back for kind 0;
// without it, kind 3 gives Back.
AlertKey alertKey(int key, int tipo, bool escOnlyFromKind2)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tipo == 1)
            return AlertKey::Ok;
        if (escOnlyFromKind2 && tipo >= 2)
            return AlertKey::None;
        return AlertKey::Back;
    case Qt::Key_Escape: return AlertKey::Back;
    default: return AlertKey::None;
    }
}

void pressKey(QKeyEvent* event, int tipo, bool escOnlyFromKind2, const std::function<void()>& ok,
              const std::function<void()>& back)
{
    switch (alertKey(event->key(), tipo, escOnlyFromKind2)) {
    case AlertKey::Ok: ok(); break;
    case AlertKey::Back: back(); break;
    case AlertKey::None: break;
    }
    // Accepted even when the key means nothing, so it doesn't travel on to a parent widget.
    event->accept();
}

// Example: altura 30, intervalo 40 and a first line needing 58 add 28, so the second line starts
// 68 below the first's top; if that one fits, 28 is returned.
int fitLines(QLabel* primeira, QLabel* segunda, int altura, int intervalo)
{
    int acrescimo = 0;
    for (QLabel* l : {primeira, segunda}) {
        // At this point acrescimo holds only the growth of the first line.
        if (l == segunda)
            l->move(l->x(), primeira->y() + intervalo + acrescimo);
        const QFontMetrics medidas(l->font());
        const bool cabe = medidas.horizontalAdvance(l->text()) <= l->width();
        l->setWordWrap(!cabe);
        // The very tall rectangle leaves the height free, so the result is the height of the text
        // wrapped at the label's width.
        const int necessaria =
            cabe ? altura
                 : medidas.boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap | Qt::AlignHCenter, l->text())
                       .height();
        // A label never gets lower than altura, even when its wrapped text would need less.
        l->resize(l->width(), std::max(altura, necessaria));
        acrescimo += l->height() - altura;
    }
    return acrescimo;
}

int screenWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed width of 1366 is used.
    return screen ? screen->geometry().width() : 1366;
}

} // namespace AlertStyle
