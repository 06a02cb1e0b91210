/*
 * Makes the labels, buttons, check boxes, line edits and combo boxes the panels use, each parented
 * to the given widget and given its objectName, with an optional tooltip, starting state, fixed
 * width, typing limit or selection.
 */
#include "app/panels/control_factory.h"

#include "print/windows/typing_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // An empty hint sets an empty tooltip, which Qt shows as no tooltip at all.
    button->setToolTip(hint);
    return button;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, bool checked,
                     const QString& hint) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    // The check box is new and nothing is connected yet, so no toggled handler sees this starting
    // state.
    check->setChecked(checked);
    check->setToolTip(hint);
    return check;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, int width,
                    int typingLimit) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    // A fixed width keeps the edit from growing or shrinking with its row.
    edit->setFixedWidth(width);
    // Only a positive limit installs print::limitTyping; zero or less leaves typing unbounded.
    if (typingLimit > 0) print::limitTyping(edit, typingLimit);
    return edit;
}

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items, int selected) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setCurrentIndex(selected);
    return list;
}

}  // namespace tervona::app
