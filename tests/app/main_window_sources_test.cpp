/*
 * Tests the buttons that choose the Excel, Txt, notes and logo files, and the buttons that open
 * the templates, through the scripted WindowDialogs. messageAnswer answers the question box and
 * openAnswer answers the file dialog. messages, openFilters and opened record what the window
 * asked and what it opened. Choosing an Excel or Txt source clears the label of the other one,
 * while the notes and logo choices leave the source labels alone.
 */
#include "tests/app/main_window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace tervona::app::testing {
namespace {

using Answer = label::OperatorDialogs::Answer;

// existingFile creates an empty file in the program folder by opening it for writing; QFile closes
// it when it goes out of scope. caption reads a label's text.
class SourcesTest : public MainWindowTest {
protected:
    QString existingFile(const char* name) {
        const QString path = folder.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString caption(const char* name) { return control<QLabel>(name)->text(); }
};

// Gives the button, the label that takes the chosen path, the label it clears, the question asked,
// the file dialog filter and the template opened on No.
struct ChooserCase {
    const char* button;
    const char* chosenLabel;
    const char* clearedLabel;
    const char* question;
    const char* filter;
    const char* templateFile;
};

// Filters are description and pattern pairs separated by "|", and a pattern lists its extensions
// separated by ";". Template paths are relative to the program folder.
const ChooserCase kChoosers[] = {
    {"btn_ex", "lb_xfile", "lb_tfile",
     "只有按照模板制作的Excel才能成功导入，是否继续？\r【是】继续导入，【否】打开模板。",
     "Excel文件(*.xls *.xlsx)|*.xls;*.xlsx|OpenDocument 表格(*.ods)|*.ods|CSV 文件(*.csv)|*.csv",
     "template/例子.xlsx"},
    {"btn_txt", "lb_tfile", "lb_xfile",
     "只有按照模板制作的txt文件才能成功导入，是否继续？\r【是】继续导入，【否】打开模板。",
     "文本文件 *.txt|*.txt", "template/例子.txt"},
};

// Each row rebuilds the window so both labels start from their initial captions. The messages are
// cleared because the scripted dialogs outlive the windows.
TEST_F(SourcesTest, YesChoosesAnExistingFileAndClearsTheOtherSource) {
    for (const ChooserCase& row : kChoosers) {
        makeWindow();
        dialogs.messages.clear();
        dialogs.messageAnswer = Answer::Yes;
        dialogs.openAnswer = existingFile("source.dat");
        control<QPushButton>(row.button)->click();
        EXPECT_EQ(dialogs.messages, QStringList({row.question})) << row.button;
        EXPECT_EQ(dialogs.openFilters.last(), QString(row.filter)) << row.button;
        EXPECT_EQ(caption(row.chosenLabel), *dialogs.openAnswer) << row.button;
        EXPECT_EQ(caption(row.clearedLabel), "") << row.button;
    }
}

// Covers both a cancelled dialog, which is an empty optional, and a path to a file that does not
// exist. Neither one may change either label.
TEST_F(SourcesTest, MissingOrCancelledChoiceChangesNothing) {
    for (const ChooserCase& row : kChoosers) {
        for (const std::optional<QString>& answer :
             {std::optional<QString>(), std::optional<QString>(folder.path() + "/none.txt")}) {
            makeWindow();
            const QString before = caption(row.chosenLabel);
            const QString other = caption(row.clearedLabel);
            dialogs.messageAnswer = Answer::Yes;
            dialogs.openAnswer = answer;
            control<QPushButton>(row.button)->click();
            EXPECT_EQ(caption(row.chosenLabel), before) << row.button;
            EXPECT_EQ(caption(row.clearedLabel), other) << row.button;
        }
    }
}

// No opens the template and never shows the file dialog; Cancel neither opens anything nor shows
// the dialog. The window is not rebuilt, so the records are cleared before each click.
TEST_F(SourcesTest, NoOpensTheTemplateAndCancelDoesNothing) {
    for (const ChooserCase& row : kChoosers) {
        dialogs.opened.clear();
        dialogs.openFilters.clear();
        dialogs.messageAnswer = Answer::No;
        control<QPushButton>(row.button)->click();
        EXPECT_EQ(dialogs.opened, QStringList({folder.path() + "/" + row.templateFile}));
        EXPECT_TRUE(dialogs.openFilters.isEmpty());

        dialogs.opened.clear();
        dialogs.messageAnswer = Answer::Cancel;
        control<QPushButton>(row.button)->click();
        EXPECT_TRUE(dialogs.opened.isEmpty());
        EXPECT_TRUE(dialogs.openFilters.isEmpty());
    }
}

// The notes file is chosen without the question box, and the Excel and Txt labels keep their
// initial captions.
TEST_F(SourcesTest, NotesFileIsChosenWithoutQuestionAndLeavesTheOtherSources) {
    dialogs.openAnswer = existingFile("notes.txt");
    control<QPushButton>("btn_txt_t")->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.openFilters, QStringList({"文本文件 *.txt|*.txt"}));
    EXPECT_EQ(caption("lb_tfile_t"), *dialogs.openAnswer);
    EXPECT_EQ(caption("lb_xfile"), "Excel 文件名");
    EXPECT_EQ(caption("lb_tfile"), "Txt 文件名");
}

// Each template button opens its file under the program folder that the fixture passes to the
// window.
TEST_F(SourcesTest, TemplateButtonsOpenTheirFilesBesideTheProgram) {
    const std::pair<const char*, const char*> cases[] = {{"btn_exampleExc", "template/例子.xlsx"},
                                                         {"btn_exampleTxt", "template/例子.txt"},
                                                         {"btn_open_txt_t", "template/备注.txt"}};
    for (const auto& [button, file] : cases) {
        dialogs.opened.clear();
        control<QPushButton>(button)->click();
        EXPECT_EQ(dialogs.opened, QStringList({folder.path() + "/" + file})) << button;
    }
}

// A path that does not exist leaves the label at its initial caption, and an existing file's path
// is shown instead. Choosing a logo leaves cb_logo unticked.
TEST_F(SourcesTest, LogoChooserTakesOnlyAnExistingFile) {
    dialogs.openAnswer = folder.path() + "/none.jpg";
    control<QPushButton>("btn_pic")->click();
    EXPECT_EQ(dialogs.openFilters, QStringList({"LOGO *.jpg|*.jpg;*.jpeg"}));
    EXPECT_EQ(caption("label_logo"), "图片名");
    dialogs.openAnswer = existingFile("logo.jpg");
    control<QPushButton>("btn_pic")->click();
    EXPECT_EQ(caption("label_logo"), *dialogs.openAnswer);
    EXPECT_FALSE(control<QCheckBox>("cb_logo")->isChecked());
}

}  // namespace
}  // namespace tervona::app::testing
