/*
 * Moves stored settings into the controls of the main, print configuration and unit windows, and
 * reads them back. Each column's control is found by name, and the column's stored form together
 * with the control's kind decides how the value is set or read. applySettings follows the load
 * order; SettingsReader finds its controls once and then reads them on each call.
 */
#include "app/settings_binding.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <array>

namespace tervona::app {
namespace {

// Radio groups are any widget with this int property (see print/windows/radio_group.h).
constexpr const char* kItemIndex = "itemIndex";

// Only a widget whose own window is the searched window counts, so controls inside separate child
// windows are skipped. The windows are searched in the order main, print, unit; null windows are
// skipped, and the first match wins.
QWidget* findControl(const SettingsWindows& windows, const QString& name) {
    for (QWidget* window : std::array{windows.main, windows.print, windows.unit}) {
        if (!window) continue;
        for (QWidget* widget : window->findChildren<QWidget*>(name))
            if (widget->window() == window) return widget;
    }
    return nullptr;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

void applyInteger(QWidget* control, int value) {
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // An index outside the list clears the selection; with 3 items, the value 5 gives -1.
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
    } else if (auto* trackBar = qobject_cast<QAbstractSlider*>(control)) {
        // Held to 0..255; the value 300 sets 255.
        trackBar->setValue(std::clamp(value, 0, 255));
    } else if (control->property(kItemIndex).isValid()) {
        control->setProperty(kItemIndex, value);
    }
}

void applyText(QWidget* control, const QString& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* caption = qobject_cast<QLabel*>(control)) {
        caption->setText(value);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Without an exact, case-sensitive match, the current selection stays.
        const int match = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (match >= 0) list->setCurrentIndex(match);
    }
}

void applyValue(QWidget* control, const settings::SettingsColumn& column, const settings::Settings& settings) {
    switch (column.form) {
    case settings::StoredForm::Integer:
        applyInteger(control, settings.integer(column.name));
        break;
    case settings::StoredForm::Text:
        applyText(control, text(settings.get(column.name)));
        break;
    case settings::StoredForm::Flag:
    case settings::StoredForm::YesNo:
        // Flag and YesNo both set the checked state; a control that is not a button is left
        // unchanged.
        if (auto* box = qobject_cast<QAbstractButton*>(control))
            box->setChecked(settings.flag(column.name));
        break;
    }
}

// fallback is the column's present value, returned when the control is of no kind read here.
std::string collectInteger(QWidget* control, const std::string& fallback) {
    if (auto* list = qobject_cast<QComboBox*>(control))
        return std::to_string(list->currentIndex());
    if (auto* trackBar = qobject_cast<QAbstractSlider*>(control))
        return std::to_string(trackBar->value());
    const QVariant item = control->property(kItemIndex);
    return item.isValid() ? std::to_string(item.toInt()) : fallback;
}

std::string collectText(QWidget* control, const std::string& fallback) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* caption = qobject_cast<QLabel*>(control)) return caption->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText().toStdString();
    return fallback;
}

std::string collectValue(QWidget* control, const settings::SettingsColumn& column,
                         const std::string& fallback) {
    auto* box = qobject_cast<QAbstractButton*>(control);
    switch (column.form) {
    case settings::StoredForm::Integer:
        return collectInteger(control, fallback);
    case settings::StoredForm::Text:
        return collectText(control, fallback);
    case settings::StoredForm::Flag:
        // Flag columns store "1" or "0", and YesNo columns store "True" or "False".
        return box ? (box->isChecked() ? "1" : "0") : fallback;
    case settings::StoredForm::YesNo:
        return box ? (box->isChecked() ? "True" : "False") : fallback;
    }
    return fallback;
}

}  // namespace

// Two columns have controls whose names differ from the column name; every other column is named
// exactly like its control.
QString controlName(const settings::SettingsColumn& column) {
    if (column.name == "notebits") return QStringLiteral("edt_notebits");
    if (column.name == "exfile") return QStringLiteral("lb_xfile");
    return text(std::string(column.name));
}

QWidget* settingControl(const SettingsWindows& windows, const settings::SettingsColumn& column) {
    return findControl(windows, controlName(column));
}

void applySettings(const settings::Settings& settings, const SettingsWindows& windows,
                   std::size_t loadSteps) {
    const auto order = settings::settingsLoadOrder();
    // Only the first loadSteps columns of the load order are applied; a count beyond the order
    // applies all of them.
    for (std::size_t step = 0; step < std::min(loadSteps, order.size()); ++step) {
        const settings::SettingsColumn& column = *order[step];
        if (QWidget* control = settingControl(windows, column))
            applyValue(control, column, settings);
    }
}

settings::Settings collectSettings(const SettingsWindows& windows) {
    return SettingsReader(windows).read();
}

// Columns with no control in the three windows are left out, so read keeps their initial values.
SettingsReader::SettingsReader(const SettingsWindows& windows) {
    for (const settings::SettingsColumn& column : settings::settingsColumns())
        if (QWidget* control = settingControl(windows, column)) controls_.emplace_back(&column, control);
}

settings::Settings SettingsReader::read() const {
    // The reader starts from the initial settings, whose values also serve as the fallback for
    // each control it cannot read.
    settings::Settings settings = settings::Settings::initial();
    for (const auto& [column, control] : controls_)
        settings.set(column->name, collectValue(control, *column, settings.get(column->name)));
    return settings;
}

}  // namespace tervona::app
