/*
 * Tests MemoCommands against a real QPlainTextEdit, a QLineEdit, the application clipboard, a
 * MemoFile in a temporary folder and RecordingDialogs that log every message. Each test starts
 * with the memo holding kPlaceholder and the note holding a fixed text. That lets a load that
 * changed nothing be told apart from one that overwrote the memo. Paste is checked over text,
 * picture and empty clipboard contents, and clear, copy, load and save each get their own test.
 * Failures are forced by making a directory named memo1.dat, which can be neither read nor written
 * as a file.
 */
#include "app/memo_commands.h"

#include "settings/memo_file.h"
#include "tests/app/recording_dialogs.h"
#include "tests/settings/qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

namespace tervona::app {
namespace {

// Two lines, so a load that leaves the memo alone is seen by comparing against exactly this text.
const QString kPlaceholder = u"在这里输入内容\n第二行"_qs;

class MemoCommandsTest : public ::testing::Test {
protected:
    MemoCommandsTest() {
        memo_.setPlainText(kPlaceholder);
        note_.setText(u"文件名，内容概述等"_qs);
    }

    QString path() const { return folder_.filePath(QStringLiteral("memo1.dat")); }

    QClipboard& clipboard() { return *QApplication::clipboard(); }

    QTemporaryDir folder_;
    QPlainTextEdit memo_;
    QLineEdit note_;
    // path() reads folder_, which is declared earlier and so is already constructed when file_ is
    // built.
    settings::MemoFile file_{path()};
    testing::RecordingDialogs dialogs_;
    // Declared last because it takes references to memo_, note_, file_ and dialogs_, which members
    // construct in declaration order.
    MemoCommands commands_{memo_, note_, file_, dialogs_, *QApplication::clipboard()};
};

struct PasteCase {
    const char* name;
    // A factory rather than a stored object, because QClipboard::setMimeData takes ownership of
    // what it is given, so each run needs a fresh QMimeData.
    std::function<QMimeData*()> clipboardContent;
    QString memoAfter;
};

// In the Text case the clipboard's "\r\n" arrives in the memo as a single line break. The Picture
// and Nothing cases expect an empty memo, so the placeholder is replaced even when there is no
// text to paste.
const PasteCase kPaste[] = {
    {"Text", [] { auto* m = new QMimeData; m->setText(u"甲\r\n乙\n丙"_qs); return m; },
     u"甲\n乙\n丙"_qs},
    {"Picture", [] { auto* m = new QMimeData; m->setImageData(QImage(4, 4, QImage::Format_RGB32)); return m; },
     QString()},
    {"Nothing", [] { return new QMimeData; }, QString()},
};

class MemoPaste : public MemoCommandsTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(MemoPaste, TheMemoHoldsExactlyTheClipboardsText) {
    clipboard().setMimeData(GetParam().clipboardContent());
    commands_.btn_pasteClick();
    EXPECT_EQ(memo_.toPlainText(), GetParam().memoAfter);
}

// The fourth argument names each instance by its case name, e.g. Clipboard/MemoPaste.Text.
INSTANTIATE_TEST_SUITE_P(Clipboard, MemoPaste, ::testing::ValuesIn(kPaste),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoCommandsTest, ClearEmptiesTheMemoAndTheNote) {
    commands_.btn_clearClick();
    EXPECT_EQ(memo_.toPlainText(), QString());
    EXPECT_EQ(note_.text(), QString());
}

TEST_F(MemoCommandsTest, CopyPutsTheWholeTextOnTheClipboardAndLeavesItSelected) {
    memo_.setPlainText(u"第一行\n第二行"_qs);
    clipboard().setText(u"old"_qs);
    commands_.btn_copyClick();
    EXPECT_EQ(clipboard().text(), u"第一行\n第二行"_qs);
    EXPECT_EQ(memo_.textCursor().selectionStart(), 0);
    // characterCount includes the document's closing paragraph separator, so minus one is the end
    // of the text: "第一行\n第二行" has 7 characters, characterCount is 8, and the selection must end at
    // 7.
    EXPECT_EQ(memo_.textCursor().selectionEnd(), memo_.document()->characterCount() - 1);
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MemoCommandsTest, LoadWithoutAFileKeepsThePlaceholder) {
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), kPlaceholder);
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MemoCommandsTest, AnEmptyFileEmptiesTheMemo) {
    // The temporary QFile creates an empty file and is closed at the end of the statement.
    QFile(path()).open(QIODevice::WriteOnly);
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), QString());
}

TEST_F(MemoCommandsTest, AnUnreadableFileIsReportedAndThePlaceholderStays) {
    // A directory in the file's place makes the read fail.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("memo1.dat")));
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), kPlaceholder);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, label::OperatorDialogs::Icon::Error);
    EXPECT_TRUE(dialogs_.messages[0].text.contains(u"memo1.dat"_qs));
}

TEST_F(MemoCommandsTest, SaveAndLoadKeepTheTextExactlyIncludingNonBreakingSpaces) {
    memo_.setPlainText(u"A\u00A0B\n\n末行 "_qs);
    ASSERT_TRUE(commands_.memosave());
    QFile written(path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The memo is written as UTF-8 with CRLF line ends, and the non-breaking space is kept as C2
    // A0 rather than turned into a plain space. The trailing space survives too.
    EXPECT_EQ(written.readAll(), QByteArray("A\xC2\xA0" "B\r\n\r\n末行 "));

    QPlainTextEdit nextStart;
    settings::MemoFile nextFile(path());
    // A second MemoCommands on a fresh editor stands for the next start of the program, reading
    // what was just saved.
    MemoCommands(nextStart, note_, nextFile, dialogs_, clipboard()).memoload();
    // toRawText is used because toPlainText turns U+00A0 into a plain space and U+2029 into "\n",
    // which would hide whether the non-breaking space survived.
    EXPECT_EQ(nextStart.document()->toRawText(), u"A\u00A0B\u2029\u2029末行 "_qs);
}

TEST_F(MemoCommandsTest, AFailedSaveIsReportedAndGivesFalse) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("memo1.dat")));
    EXPECT_FALSE(commands_.memosave());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, label::OperatorDialogs::Icon::Error);
    // The failed save must not remove or replace the directory.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

}  // namespace
}  // namespace tervona::app
