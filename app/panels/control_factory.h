#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tervona::app {

// Every control carries its name as objectName: the settings store and the
// tests find the controls by these names.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = {});
QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, bool checked,
                     const QString& hint = {});
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, int width,
                    int typingLimit = 0);  // characters the operator may type; 0 = any
QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items, int selected);

}  // namespace tervona::app
