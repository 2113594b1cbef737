/*
 * Works as an event filter on one edit field: the constructor hooks the field and gives it the
 * unfocused colour, then eventFilter recolours it on focus changes and turns certain key presses
 * into a focus move, a button click or nothing at all. A key it handles returns true and stops
 * there; other events go on to the field. moveFocus and upperCase keep no state and work without
 * an installed filter.
 */
#include "core/ui/EditKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {
// Plain values, not QColor objects: a program that links this file without
// calling it has no colour to construct at start-up (nor the GUI library).
constexpr QRgb kFocusColour = qRgb(255, 255, 255); // the window colour
constexpr QRgb kLeftColour = qRgb(212, 208, 200); // the inactive-border grey
} // namespace

EditKeys::EditKeys(QWidget* edit, QAbstractButton* escButton, Options options)
    : QObject(edit), escButton_(escButton), options_(std::move(options))
{
    edit->installEventFilter(this);
    if (options_.focusColours) {
        edit->setAutoFillBackground(true);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, QColor(kLeftColour));
        edit->setPalette(p);
    }
}

EditKeys* EditKeys::install(QWidget* edit, QAbstractButton* escButton, const Options& options)
{
    return new EditKeys(edit, escButton, options);
}

EditKeys* EditKeys::install(QWidget* edit, QAbstractButton* escButton)
{
    return new EditKeys(edit, escButton, Options{});
}

void EditKeys::upperCase(QLineEdit* edit)
{
    // textEdited fires for the user's edits but not for setText, so the slot does not call itself
    // again. setText also sends the cursor to the end, which is why the position is read before it
    // and put back after.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString upper = texto.toUpper();
        if (upper == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

void EditKeys::moveFocus(QWidget* from, bool forward, bool fieldsOnly)
{
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring, so coming back to `from` means no other control qualified and
        // the focus stays where it was.
        if (!w || w == from)
            return;
        const bool botao = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == from->window()
            && !(fieldsOnly && botao))
            break;
    }
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool EditKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (options_.focusColours) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, QColor(event->type() == QEvent::FocusIn ? kFocusColour : kLeftColour));
            edit->setPalette(p);
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: moveFocus(edit, true, options_.fieldsOnly); return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (!options_.arrows)
                break;
            moveFocus(edit, key->key() == Qt::Key_Down, options_.fieldsOnly);
            return true;
        case Qt::Key_Escape:
            if (escButton_) {
                QPointer<QAbstractButton> button = escButton_;
                button->click();
            }
            // Consumed even without a button, so a surrounding dialog does not get the key and
            // close on it.
            return true;
        default:
            // Keys that produce no text, such as Home, pass this test. For the others the first
            // character decides: with `dropped` holding "'", an apostrophe is swallowed and a
            // letter reaches the field.
            if (!key->text().isEmpty() && !options_.dropped.isEmpty() && options_.dropped.contains(key->text().at(0)))
                return true;
            break;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
