// The program's windows together: the memo file at start and at the exit,
// with a real settings file beside them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "app/help_links.h"
#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/memo_text.h"
#include "app/unit_window.h"
#include "print/windows/radio_group.h"
#include "label/cjk_fonts.h"
#include "tests/settings/settings_file_fixture.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::app {
namespace {

using Answer = label::OperatorDialogs::Answer;

class ProgramWindowsTest : public settings::SettingsFileFixture {
protected:
    void SetUp() override {
        settings::SettingsFileFixture::SetUp();
        label::installCjkFontSubstitutions();
        // The trailing slash is needed because memo1.dat and other names are appended by plain
        // concatenation.
        programFolder = QString::fromStdString(folder().string()) + "/";
    }

    QByteArray memoBytes() const {
        QFile file(programFolder + "memo1.dat");
        // A marker instead of empty bytes, so a missing file can never pass as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    void writeMemo(const QByteArray& bytes) const {
        QFile file(programFolder + "memo1.dat");
        // A fatal assertion here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString programFolder;
    label::testing::ScriptedDialogs dialogs;
};

TEST_F(ProgramWindowsTest, MemoFileFillsTheMemoAtStartAndTakesItBackAtTheConfirmedExit) {
    // The file starts with a UTF-8 byte-order mark and uses CRLF, while the memo must show
    // neither.
    writeMemo("\xEF\xBB\xBF第一行\r\n第二行");
    ProgramWindows windows(programFolder, dialogs);
    auto* memo = windows.main().findChild<QPlainTextEdit*>("Memo1");
    EXPECT_EQ(memo->toPlainText(), "第一行\n第二行");

    memo->setPlainText("新内容\n下一行");
    windows.main().show();
    dialogs.messageAnswer = Answer::Yes;
    // close() returns true only when the exit question is answered Yes.
    EXPECT_TRUE(windows.main().close());
    // The save writes the byte-order mark again and turns each line break back into CRLF.
    EXPECT_EQ(memoBytes(), QByteArray("\xEF\xBB\xBF新内容\r\n下一行"));
}

TEST_F(ProgramWindowsTest, AnsweringNoWritesNeitherMemoNorSettings) {
    ProgramWindows windows(programFolder, dialogs);
    windows.main().show();
    windows.main().findChild<QLineEdit*>("edt_note")->setText("不保存");
    dialogs.messageAnswer = Answer::No;
    // Answering No keeps the window open and writes nothing: no memo file appears and the note
    // keeps the settings file's initial value.
    EXPECT_FALSE(windows.main().close());
    EXPECT_FALSE(QFile::exists(programFolder + "memo1.dat"));
    EXPECT_EQ(stored("edt_note"), "文件名，内容概述等");
}

TEST_F(ProgramWindowsTest, UnreadableMemoIsToldAtStartAndNotWrittenOverAtTheExit) {
    // A folder in the memo file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(programFolder).mkdir("memo1.dat"));
    ProgramWindows windows(programFolder, dialogs);
    // The one message at start is the read failure.
    EXPECT_EQ(dialogs.messages.size(), 1) << "the unreadable memo file is reported at start";
    windows.main().show();
    windows.main().findChild<QPlainTextEdit*>("Memo1")->setPlainText("typed after the message");

    // Cleared so that only the messages raised at the exit are counted.
    dialogs.messages.clear();
    dialogs.messageAnswer = Answer::Yes;
    EXPECT_TRUE(windows.main().close());
    // Only the exit question appears, with no write error, because a memo that failed to load is
    // not saved at the exit.
    EXPECT_EQ(dialogs.messages, QStringList({"确认退出软件？"}));
    EXPECT_TRUE(QFileInfo(programFolder + "memo1.dat").isDir());
}

TEST_F(ProgramWindowsTest, MemoThatCannotBeWrittenIsToldAndTheOperatorMayStillClose) {
    writeMemo("old");
    ProgramWindows windows(programFolder, dialogs);
    windows.main().show();
    // The file read at start is swapped for a directory, so the load succeeded but the save at the
    // exit must fail.
    ASSERT_TRUE(QFile::remove(programFolder + "memo1.dat"));
    ASSERT_TRUE(QDir(programFolder).mkdir("memo1.dat"));  // cannot be replaced now
    windows.main().findChild<QPlainTextEdit*>("Memo1")->setPlainText("new");

    dialogs.messageAnswer = Answer::Yes;  // yes to the exit, yes to leaving without the memo
    EXPECT_TRUE(windows.main().close());
    // First the exit question, then the write failure naming the file; both are answered Yes, so
    // the window still closes.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0], "确认退出软件？");
    EXPECT_TRUE(dialogs.messages[1].contains("memo1.dat")) << dialogs.messages[1].toStdString();
}

TEST_F(ProgramWindowsTest, LabelsUseTheAppliedUnitNotAResolutionTypedAndAbandoned) {
    ProgramWindows windows(programFolder, dialogs);
    auto* unitWindow = windows.main().findChild<TfrmUnit*>();
    ASSERT_NE(unitWindow, nullptr);
    // Index 1 is picked but not confirmed, so the label size must still come from the applied
    // unit.
    unitWindow->findChild<print::RadioGroup*>("rg_pix")->setItemIndex(1);  // millimetres at 72 dpi
    unitWindow->findChild<QLineEdit*>("edt_dpi")->setText("300");        // never confirmed

    // The answer has no extension; the file is checked as mm.png.
    dialogs.saveAnswer = programFolder + "mm";
    windows.main().findChild<QPushButton*>("btn_savepic")->click();
    const QImage saved(programFolder + "mm.png");
    ASSERT_FALSE(saved.isNull());
    // 220 mm at 72 dpi is 220 × 72 / 25.4 = 623.6, rounded up to 624; the abandoned 300 dpi would
    // have given 2599.
    EXPECT_EQ(saved.width(), 624) << "220 mm at 72 dpi: Ceil(220 x 2.8346457)";
}

TEST_F(ProgramWindowsTest, HelpMenuOpensTheTutorialAndTheHomePage) {
    ProgramWindows windows(programFolder, dialogs);
    windows.main().menu().N_note->trigger();
    windows.main().menu().N_web->trigger();
    // Entries are opened in the order the actions were triggered.
    EXPECT_EQ(dialogs.opened, QStringList({kVideoTutorialPage, kHomePage}));
}

// The caption of the modal window that `open` shows, which is then closed.
template <class Open>
QString modalCaption(Open open) {
    // Empty if no modal window was active when the timer fired.
    QString caption;
    // A zero-delay timer runs once an event loop spins, which happens inside the modal window's
    // own loop that open() starts. It reads the caption and closes the window so open() can
    // return.
    QTimer::singleShot(0, [&caption] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            caption = shown->windowTitle();
            shown->close();
        }
    });
    open();
    return caption;
}

TEST_F(ProgramWindowsTest, MenuEntriesAndTheUnitButtonOpenTheirWindowsModally) {
    ProgramWindows windows(programFolder, dialogs);
    windows.main().show();
    const MainMenu& menu = windows.main().menu();
    // Each call queues its own timer, so the windows are checked one at a time.
    EXPECT_EQ(modalCaption([&] { menu.N_about->trigger(); }), "关于");
    EXPECT_EQ(modalCaption([&] { menu.N_print_setting->trigger(); }), "打印设置");
    auto* unitButton = windows.main().findChild<QPushButton*>("btn_unit");
    EXPECT_EQ(modalCaption([&] { unitButton->click(); }), "图片单位");
}

TEST(MemoContent, LinesAreJoinedByCarriageReturnAndLineFeedAndNoBreakSpacesStay) {
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("第一行\n第二行\u00A0end\n"));
    // memoContent joins lines with CRLF, including the final empty line; memoText keeps "\n". Both
    // keep U+00A0.
    EXPECT_EQ(memoContent(memo), QStringLiteral("第一行\r\n第二行\u00A0end\r\n"));
    EXPECT_EQ(memoText(memo), QStringLiteral("第一行\n第二行\u00A0end\n"));
}

}  // namespace
}  // namespace tervona::app
