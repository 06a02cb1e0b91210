#include "app/memo_commands.h"

#include "settings/memo_codec.h"
#include "settings/memo_file.h"
#include "app/memo_text.h"
#include "label/operator_dialogs.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tervona::app {
MemoCommands::MemoCommands(QPlainTextEdit& memo, QLineEdit& note, settings::MemoFile& file,
                           label::OperatorDialogs& dialogs, QClipboard& clipboard)
    : memo_(memo), note_(note), file_(file), dialogs_(dialogs), clipboard_(clipboard) {}

void MemoCommands::btn_pasteClick() {
    memo_.clear();
    memo_.insertPlainText(settings::normalizeLineBreaks(clipboard_.text()));
}

void MemoCommands::btn_clearClick() {
    memo_.clear();
    note_.clear();
}

void MemoCommands::btn_copyClick() {
    memo_.selectAll();
    clipboard_.setText(memoText(memo_));
}

void MemoCommands::memoload() {
    try {
        if (std::optional<QString> text = file_.load()) memo_.setPlainText(*text);
    } catch (const settings::MemoFileError& error) {
        reportError(error);
    }
}

bool MemoCommands::memosave() {
    try {
        file_.save(memoText(memo_));
        return true;
    } catch (const settings::MemoFileError& error) {
        reportError(error);
        return false;
    }
}

void MemoCommands::reportError(const std::exception& error) {
    dialogs_.message(label::OperatorDialogs::Icon::Error, QString::fromStdString(error.what()),
                     label::OperatorDialogs::Buttons::Ok);
}

}  // namespace tervona::app
