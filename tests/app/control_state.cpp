/*
 * Returns a short text for what a widget shows, so tests can compare controls without knowing
 * their type. It tries the widget kinds in a fixed order, and a null widget gives "<missing>".
 */
#include "tests/app/control_state.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace tervona::app {

QString controlState(const QWidget* c) {
    if (!c) return "<missing>";
    // Buttons are tested first, so any checkable or plain button, radio buttons included, reports
    // only its checked state.
    if (auto* box = qobject_cast<const QAbstractButton*>(c)) return box->isChecked() ? "checked" : "unchecked";
    if (auto* trackBar = qobject_cast<const QAbstractSlider*>(c)) return QString::number(trackBar->value());
    // Index and text together, e.g. index 2 showing "PNG" gives "2:PNG".
    if (auto* list = qobject_cast<const QComboBox*>(c))
        return QString::number(list->currentIndex()) + ":" + list->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(c)) return edit->text();
    if (auto* caption = qobject_cast<const QLabel*>(c)) return caption->text();
    // Widgets of none of these kinds count as a group item only if they carry an "itemIndex"
    // property; otherwise the result is "<unknown kind>".
    const QVariant item = c->property("itemIndex");
    return item.isValid() ? "item " + QString::number(item.toInt()) : "<unknown kind>";
}

}  // namespace tervona::app
