#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tervona::app {

// The font list's entries: the installed families and "Default", sorted
// without regard to case, then "黑体" (appended even when installed, so a fresh
// start always selects the appended last entry).
QStringList fontListItems(QStringList installedFamilies);

// The note line and the font of note and side text.
class NoteFontPanel : public QWidget {
    Q_OBJECT
public:
    explicit NoteFontPanel(QWidget* parent = nullptr);

    QCheckBox* cb_note;
    QComboBox* cb_pos;
    QLineEdit* edt_note;
    QComboBox* cb_name;
    QComboBox* cb_size;
    QComboBox* cb_align;
    QLineEdit* edt_slot;
};

}  // namespace tervona::app
