/*
 * Builds the key buttons of dialogs and handles the keys that stand for them. One function places
 * an Ok and Cancel pair at fixed coordinates, another lays out a row of any buttons, and a third
 * sends key presses to callbacks like those of the pair.
 */
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

OkCancelButtons addOkCancelButtons(QDialog& form, int x, int y, const std::function<void()>& ok,
                                   const std::function<void()>& cancel)
{
    OkCancelButtons b{
        ui::keyButton(&form, "btok", QStringLiteral("ENTER"), QStringLiteral("Ok"), ui::Focus::Taken),
        ui::keyButton(&form, "btcancelar", QStringLiteral("ESC"), QStringLiteral("Cancelar"), ui::Focus::Taken)};
    b.ok->setGeometry(x, y, 145, 42);
    // 155 is the width of 145 plus the gap of 10.
    b.cancel->setGeometry(x + 155, y, 145, 42);
    QObject::connect(b.ok, &QPushButton::clicked, &form, ok);
    QObject::connect(b.cancel, &QPushButton::clicked, &form, cancel);
    return b;
}

bool pressOkCancelKey(QKeyEvent& event, const std::function<void()>& ok, const std::function<void()>& cancel)
{
    switch (event.key()) {
    case Qt::Key_Return:
    // Return is the main key, Enter the one on the keypad.
    case Qt::Key_Enter: ok(); break;
    case Qt::Key_Escape: cancel(); break;
    default: return false;
    }
    event.accept();
    return true;
}

QHBoxLayout* keyButtonRow(QWidget& parent, std::initializer_list<KeyButton> buttons, KeyRowStyle style)
{
    auto* row = new QHBoxLayout;
    int i = 0;
    for (const KeyButton& k : buttons) {
        if (i++ == style.stretchAt)
            row->addStretch();
        // The field is a reference, so this sets the caller's own pointer.
        k.button = ui::button(&parent, k.name, k.text, style.inFocusChain ? ui::Focus::Taken : ui::Focus::Kept,
                              style.minimumHeight);
        row->addWidget(k.button);
    }
    // With two buttons, a value of 2 or more puts the stretch last and the buttons on the left.
    if (style.stretchAt >= i)
        row->addStretch();
    return row;
}
