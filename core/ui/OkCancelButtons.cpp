#include "core/ui/OkCancelButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

OkCancelButtons addOkCancelButtons(QDialog& form, int x, int y, const std::function<void()>& ok,
                                   const std::function<void()>& cancel)
{
    OkCancelButtons b{new QPushButton(QStringLiteral("ENTER - Ok"), &form),
                      new QPushButton(QStringLiteral("ESC - Cancelar"), &form)};
    b.ok->setObjectName(QStringLiteral("btok"));
    b.ok->setGeometry(x, y, 145, 42);
    b.cancel->setObjectName(QStringLiteral("btcancelar"));
    b.cancel->setGeometry(x + 155, y, 145, 42);
    for (QPushButton* button : {b.ok, b.cancel})
        button->setAutoDefault(false);
    QObject::connect(b.ok, &QPushButton::clicked, &form, ok);
    QObject::connect(b.cancel, &QPushButton::clicked, &form, cancel);
    return b;
}

bool pressOkCancelKey(QKeyEvent& event, const std::function<void()>& ok, const std::function<void()>& cancel)
{
    switch (event.key()) {
    case Qt::Key_Return:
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
        k.button = new QPushButton(k.text, &parent);
        k.button->setObjectName(QLatin1String(k.name));
        k.button->setAutoDefault(false);
        if (!style.inFocusChain)
            k.button->setFocusPolicy(Qt::NoFocus);
        if (style.minimumHeight > 0)
            k.button->setMinimumHeight(style.minimumHeight);
        row->addWidget(k.button);
    }
    if (style.stretchAt >= i)
        row->addStretch();
    return row;
}
