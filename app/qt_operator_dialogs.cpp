/*
 * Implements the operator dialog interface with Qt widgets. Message and choice boxes map the
 * interface's icon, button and answer enums to QMessageBox values and back. File and folder
 * dialogs report a cancelled choice as an empty optional. Every dialog is parented to the active
 * window, if there is one. Texts have carriage returns turned into line breaks before they are
 * shown.
 */
#include "app/qt_operator_dialogs.h"

#include "app/dialog_filter.h"

#include <QApplication>
#include <algorithm>
#include <vector>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tervona::app {

namespace {

// None, and any value not listed here, shows no icon.
QMessageBox::Icon boxIcon(label::OperatorDialogs::Icon icon) {
    using Icon = label::OperatorDialogs::Icon;
    switch (icon) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value not listed here, gives a single OK button.
QMessageBox::StandardButtons boxButtons(label::OperatorDialogs::Buttons buttons) {
    using Buttons = label::OperatorDialogs::Buttons;
    switch (buttons) {
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Yes, No and Cancel map to themselves; any other result counts as Ok.
label::OperatorDialogs::Answer answerOf(int button) {
    using Answer = label::OperatorDialogs::Answer;
    switch (button) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::Ok;
    }
}

}  // namespace

// May be null when no window of the program is active; the dialog then opens as a top-level
// window.
QWidget* QtOperatorDialogs::owner() {
    return QApplication::activeWindow();
}

// Qt's file dialogs return an empty string on cancel, so an empty path means no choice was made.
std::optional<QString> QtOperatorDialogs::chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path;
}

label::OperatorDialogs::Answer QtOperatorDialogs::message(Icon icon, const QString& text,
                                                          Buttons buttons) {
    // Texts separate their lines by a carriage return, as the windows write them.
    QString shown = text;
    shown.replace('\r', '\n');
    QMessageBox box(boxIcon(icon), QApplication::applicationName(), shown, boxButtons(buttons),
                    owner());
    return answerOf(box.exec());
}

// Every choice but the last accepts. The last rejects and is also the Escape button. For choices
// {"A","B","Cancel"}, pressing Escape returns 2. The result is empty when no button was clicked,
// for example when the list was empty.
std::optional<int> QtOperatorDialogs::choose(Icon icon, const QString& text, const QStringList& choices) {
    QString shown = text;
    shown.replace('\r', '\n');
    QMessageBox box(boxIcon(icon), QApplication::applicationName(), shown, QMessageBox::NoButton, owner());
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i)
        buttons.push_back(box.addButton(choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole
                                                                           : QMessageBox::AcceptRole));
    if (!buttons.empty()) box.setEscapeButton(buttons.back());
    box.exec();
    const auto found = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    if (found == buttons.end()) return std::nullopt;
    return int(found - buttons.begin());
}

std::optional<QString> QtOperatorDialogs::askSecret(const QString& text) {
    QString shown = text;
    shown.replace('\r', '\n');
    bool ok = false;
    const QString secret = QInputDialog::getText(owner(), QApplication::applicationName(), shown,
                                                 QLineEdit::Password, QString(), &ok);
    // ok is false when the operator cancelled; an accepted empty entry still returns an empty
    // string.
    if (!ok) return std::nullopt;
    return secret;
}

std::optional<QString> QtOperatorDialogs::openFile(const QString& title, const QString& filter) {
    return chosen(QFileDialog::getOpenFileName(owner(), title, QString(), qtFileFilter(filter)));
}

std::optional<QString> QtOperatorDialogs::saveFile(const QString& title, const QString& presetName,
                                                   const QString& filter) {
    return chosen(
        // The save command appends the extension itself, so the typed name is never
        // the file that gets written: asking about overwriting it would mislead.
        QFileDialog::getSaveFileName(owner(), title, presetName, qtFileFilter(filter), nullptr,
                                     QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtOperatorDialogs::chooseFolder(const QString& title,
                                                       const QString& startFolder) {
    return chosen(QFileDialog::getExistingDirectory(owner(), title, startFolder));
}

void QtOperatorDialogs::openWithDesktop(const QString& pathOrUrl) {
    // An address names its scheme ("https:", "xmpp:", "mailto:"), not always
    // followed by "//"; anything else is a file or folder of this computer.
    const QUrl address(pathOrUrl);
    // Absolute paths are never addresses. A one-letter scheme is also refused, so "C:" with a
    // drive letter counts as a file. For example, "mailto:x" is opened as an address, while
    // "notes/a.txt" is made absolute and opened as a file.
    const bool isAddress = !QDir::isAbsolutePath(pathOrUrl) && address.scheme().size() > 1;
    QDesktopServices::openUrl(isAddress ? address
                                        : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath()));
}

}  // namespace tervona::app
