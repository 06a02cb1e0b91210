/*
 * A captioned QGroupBox whose QButtonGroup numbers its radio buttons by position, so the chosen
 * button's id is the item index. The constructor lays items out row by row in the given number of
 * columns and forwards only the checked half of idToggled as itemIndexChanged. setItemIndex clamps
 * its argument and handles "none" by briefly turning off exclusivity.
 */
#include "print/windows/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace tervona::print {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    // At least one column, which keeps the division below from dividing by zero; with 3 items in 2
    // columns, item 2 goes to row 1, column 0.
    columns = std::max(columns, 1);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        buttons_->addButton(item, i);
        grid->addWidget(item, i / columns, i % columns);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A switch from item 0 to 1 toggles both buttons but reports only once, with 1.
        if (checked) emit itemIndexChanged(id);
    });
}

int RadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* RadioGroup::button(int index) const { return qobject_cast<QRadioButton*>(buttons_->button(index)); }

int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    // With 2 items, 5 becomes 1 and -3 becomes -1; an empty group clamps every index to -1.
    index = std::clamp(index, -1, count() - 1);
    const int current = itemIndex();
    // No change, no signal.
    if (index == current) return;
    if (index >= 0) {
        button(index)->setChecked(true);  // reported through idToggled
        return;
    }
    // An exclusive group will not uncheck its last checked button by itself.
    buttons_->setExclusive(false);
    // current is 0 or more here, since index is -1 and differs from it.
    button(current)->setChecked(false);
    buttons_->setExclusive(true);
    // Unchecking only raises idToggled with false, which the constructor's handler ignores, so the
    // change to none is reported here.
    emit itemIndexChanged(-1);
}

}  // namespace tervona::print
