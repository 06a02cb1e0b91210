/*
 * Connects the content memo to its file and the clipboard. memoload records the memo's text after
 * loading, and memosave writes only when the text differs from that record and the load did not
 * fail, so an unchanged or unreadable file is left as it was. A save that the file's own encoding
 * cannot hold asks whether to use UTF-8, to skip the save, or to stay in the program.
 */
#include "app/memo_commands.h"

#include "settings/text_codec.h"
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
    } catch (const encode::FileError& error) {
        dialogs_.message(label::OperatorDialogs::Icon::Error,
                         QString::fromStdString(error.what()) + "\r退出时不会改写该文件。",
                         label::OperatorDialogs::Buttons::Ok);
    }
    // Taken even after a failed load, so the comparison at exit always has a baseline.
    textAtLoad_ = memoText(memo_);
}

bool MemoCommands::memosave() {
    const QString text = memoText(memo_);
    if (file_.loadFailed() || text == textAtLoad_) return true;
    try {
        return saveChangedText(text);
    } catch (const encode::FileError& error) {
        using Dialogs = label::OperatorDialogs;
        // An error while writing asks whether to exit anyway; only "是" returns true and lets the
        // window close.
        return dialogs_.message(Dialogs::Icon::Error,
                                QString::fromStdString(error.what()) +
                                    "\r仍要退出吗？选“是”退出，内容不保存。",
                                Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
    }
}

bool MemoCommands::saveChangedText(const QString& text) {
    if (file_.save(text)) return true;
    using Dialogs = label::OperatorDialogs;
    const auto answer = dialogs_.message(
        Dialogs::Icon::Question,
        "内容中有字符不能用 " + file_.path() +
            " 原来的编码保存。\r选“是”改用 UTF-8 保存；选“否”不保存内容，原文件保持不变；"
            "选“取消”回到软件。",
        Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Yes) file_.saveAsUtf8(text);
    // Yes and No both return true and let the exit go ahead; only Cancel returns false.
    return answer != Dialogs::Answer::Cancel;
}

}  // namespace tervona::app
