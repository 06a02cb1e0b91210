#include "app/memo_commands.h"

#include "settings/memo_file.h"
#include "tests/app/recording_dialogs.h"
#include "tests/settings/qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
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
    settings::MemoFile file_{path()};
    testing::RecordingDialogs dialogs_;
    MemoCommands commands_{memo_, note_, file_, dialogs_, *QApplication::clipboard()};
};

struct PasteCase {
    const char* name;
    std::function<QMimeData*()> clipboardContent;
    QString memoAfter;
};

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
    EXPECT_EQ(memo_.textCursor().selectionEnd(), memo_.document()->characterCount() - 1);
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MemoCommandsTest, LoadWithoutAFileKeepsThePlaceholder) {
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), kPlaceholder);
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MemoCommandsTest, AnEmptyFileEmptiesTheMemo) {
    QFile(path()).open(QIODevice::WriteOnly);
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), QString());
}

TEST_F(MemoCommandsTest, AnUnreadableFileIsReportedAndThePlaceholderStays) {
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
    EXPECT_EQ(written.readAll(), QByteArray("A\xC2\xA0" "B\r\n\r\n末行 "));

    QPlainTextEdit nextStart;
    settings::MemoFile nextFile(path());
    MemoCommands(nextStart, note_, nextFile, dialogs_, clipboard()).memoload();
    EXPECT_EQ(nextStart.document()->toRawText(), u"A\u00A0B\u2029\u2029末行 "_qs);
}

using Answer = label::OperatorDialogs::Answer;

class MemoFailedSave : public MemoCommandsTest, public ::testing::WithParamInterface<Answer> {};

// The error names the file and asks whether to leave anyway: Yes closes
// without the memo, No stays in the program.
TEST_P(MemoFailedSave, IsReportedAndTheOperatorChoosesWhetherToLeave) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("memo1.dat")));
    dialogs_.answers = {GetParam()};
    EXPECT_EQ(commands_.memosave(), GetParam() == Answer::Yes);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, label::OperatorDialogs::Icon::Error);
    EXPECT_EQ(dialogs_.messages[0].buttons, label::OperatorDialogs::Buttons::YesNo);
    EXPECT_TRUE(dialogs_.messages[0].text.contains(u"memo1.dat"_qs));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

INSTANTIATE_TEST_SUITE_P(Answers, MemoFailedSave, ::testing::Values(Answer::Yes, Answer::No),
                         [](const auto& info) { return info.param == Answer::Yes ? "Yes" : "No"; });

struct UnchangedCase {
    const char* name;
    QByteArray file;
};

class MemoUnchanged : public MemoCommandsTest, public ::testing::WithParamInterface<UnchangedCase> {};

// Opening and closing the program must not rewrite the file: bytes that did
// not decode would come back changed.
TEST_P(MemoUnchanged, AStartAndExitLeaveTheFileByteForByte) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    file.close();
    commands_.memoload();
    EXPECT_TRUE(commands_.memosave());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toHex(' '), GetParam().file.toHex(' '));
    EXPECT_TRUE(dialogs_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MemoUnchanged,
    ::testing::Values(UnchangedCase{"Latin1", QByteArray("caf\xE9 cr\xE8me")},
                      UnchangedCase{"RandomBytes", QByteArray::fromHex("ff80fe00a1ff3c9d")},
                      UnchangedCase{"OddUtf16", QByteArray::fromHex("fffe410042")},
                      UnchangedCase{"LfOnly", QByteArray("a\nb\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoCommandsTest, AChangedTextIsWrittenBack) {
    QFile(path()).open(QIODevice::WriteOnly);
    commands_.memoload();
    memo_.setPlainText(u"新\n内容"_qs);
    EXPECT_TRUE(commands_.memosave());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("新\r\n内容"));
}

struct UnencodableCase {
    const char* name;
    Answer answer;
    bool leaves;        // memosave's result
    QByteArray onDisk;  // memo1.dat afterwards
};

class MemoUnencodable : public MemoCommandsTest, public ::testing::WithParamInterface<UnencodableCase> {};

// 内 in GBK is C4 DA; the emoji has no GBK form.
TEST_P(MemoUnencodable, AsksBeforeSavingAsUtf8AndOtherwiseKeepsTheOriginal) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("c4da"));
    file.close();
    commands_.memoload();
    ASSERT_EQ(memo_.toPlainText(), u"内"_qs);
    memo_.setPlainText(u"内😀"_qs);
    dialogs_.answers = {GetParam().answer};
    EXPECT_EQ(commands_.memosave(), GetParam().leaves);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].buttons, label::OperatorDialogs::Buttons::YesNoCancel);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toHex(' '), GetParam().onDisk.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MemoUnencodable,
    ::testing::Values(UnencodableCase{"Yes", Answer::Yes, true, QByteArray("内😀")},
                      UnencodableCase{"No", Answer::No, true, QByteArray::fromHex("c4da")},
                      UnencodableCase{"Cancel", Answer::Cancel, false, QByteArray::fromHex("c4da")}),
    [](const auto& info) { return std::string(info.param.name); });

// A memo file too large to be a label's content is refused at start and, like
// any file the load could not read, never written over at exit.
TEST_F(MemoCommandsTest, AnOversizedFileIsRefusedAndLeftUntouchedAtExit) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(settings::kMemoFileLimitBytes + 1));
    file.close();
    commands_.memoload();
    EXPECT_EQ(memo_.toPlainText(), kPlaceholder);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_TRUE(dialogs_.messages[0].text.contains(u"memo1.dat"_qs));
    memo_.setPlainText(u"typed after the message"_qs);
    EXPECT_TRUE(commands_.memosave());
    EXPECT_EQ(QFileInfo(path()).size(), settings::kMemoFileLimitBytes + 1);
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}


}  // namespace
}  // namespace tervona::app
