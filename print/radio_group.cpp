/*
 * Builds a group box of radio buttons, each registered in a QButtonGroup with its list position as
 * id and placed row by row in a grid. The group's toggle signal is turned into itemIndexChanged.
 * setItemIndex clamps its argument, relies on that toggle to report a check, and emits directly
 * only when it clears the selection.
 */
#include "print/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tervona::print {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    // A zero column count would divide by zero in the grid placement below.
    if (columns < 1) columns = 1;
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        // With 3 columns, item 4 goes to row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for both the button losing the check and the one gaining it, so
        // filtering on checked emits once per change.
        if (checked) emit itemIndexChanged(id);
    });
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* RadioGroup::button(int index) const {
    return static_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index < -1) index = -1;
    if (index >= count()) index = count() - 1;
    const int current = itemIndex();
    if (index == current) return;
    if (index >= 0) {
        button(index)->setChecked(true);  // the group's toggle reports the change
        return;
    }
    // An exclusive group refuses to uncheck its checked button.
    group_->setExclusive(false);
    button(current)->setChecked(false);
    group_->setExclusive(true);
    emit itemIndexChanged(-1);
}

}  // namespace tervona::print
