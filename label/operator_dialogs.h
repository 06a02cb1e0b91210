#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tervona::label {

// Every modal question, message and file or folder dialog goes through this
// interface, so that the program's windows use real dialogs and tests script
// the operator's answers.
class OperatorDialogs {
public:
    enum class Icon { Information, Warning, Error, Question, None };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~OperatorDialogs() = default;

    // A modal message box; lines of `text` are separated by "\r".
    virtual Answer message(Icon icon, const QString& text, Buttons buttons) = 0;

    // A question answered by one of `choices` (button texts, the last one
    // cancels): the index chosen, or nothing when the box was closed. Where no
    // one can be asked, nothing.
    virtual std::optional<int> choose(Icon /*icon*/, const QString& /*text*/, const QStringList& /*choices*/) {
        return std::nullopt;
    }

    // A secret typed by the operator and shown as dots (a database password),
    // or nothing when cancelled. Where no one can be asked, nothing.
    virtual std::optional<QString> askSecret(const QString& /*text*/) { return std::nullopt; }

    // The chosen file's full path as typed, or nothing when cancelled.
    // `filter` uses the "Name|*.ext;*.ext2" form of the windows.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& presetName,
                                            const QString& filter) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) = 0;

    // Shows a folder in the file manager, or opens a document or web address
    // with the desktop's associated program.
    virtual void openWithDesktop(const QString& pathOrUrl) = 0;
};

}  // namespace tervona::label
