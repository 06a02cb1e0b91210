#pragma once

#include <exception>

class QClipboard;
class QLineEdit;
class QPlainTextEdit;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::settings {
class MemoFile;
}  // namespace tervona::settings

namespace tervona::app {

// The content memo's commands: its three buttons and the load at start-up
// and save at exit. The widgets, the file and the dialogs must outlive it.
class MemoCommands {
public:
    MemoCommands(QPlainTextEdit& memo, QLineEdit& note, settings::MemoFile& file,
                 label::OperatorDialogs& dialogs, QClipboard& clipboard);

    // "粘贴": the memo then holds exactly the clipboard's text (nothing when
    // the clipboard holds no text).
    void btn_pasteClick();
    // "清空": empties the memo and the note field.
    void btn_clearClick();
    // "复制": selects the whole memo and copies it to the clipboard.
    void btn_copyClick();

    // Replaces the memo's text with the file's when the file exists; a file
    // that cannot be read is reported and the memo keeps its text.
    void memoload();
    // Writes the memo's text to the file. A failure is reported and gives
    // false, so the exit can be abandoned.
    bool memosave();

private:
    void reportError(const std::exception& error);

    QPlainTextEdit& memo_;
    QLineEdit& note_;
    settings::MemoFile& file_;
    label::OperatorDialogs& dialogs_;
    QClipboard& clipboard_;
};

}  // namespace tervona::app
