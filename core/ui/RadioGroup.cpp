/*
 * Builds a titled box of radio buttons whose ids in the button group are their positions in the
 * item list, so the checked id is the item index itself.
 */
#include "core/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < items.size(); ++i) {
        auto* rb = new QRadioButton(items.at(i), this);
        group_->addButton(rb, i);
        // Fills row by row: with 2 columns, item 3 lands in row 1, column 1. columns must be at
        // least 1.
        grid->addWidget(rb, i / columns, i % columns);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles the old button off and the new one on; only the second is
        // passed on, so clearing the choice emits nothing.
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

void RadioGroup::setItemIndex(int index)
{
    // No button has the id -1 or one past the end, so those indexes get null here and fall through
    // to the clearing below.
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go to clear it.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}
