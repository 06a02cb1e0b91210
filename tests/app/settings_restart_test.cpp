// The settings of all three windows across a restart of the whole program:
// the real windows, the real settings file, the exit question answered Yes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <fstream>
#include <map>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/settings_binding.h"
#include "settings/settings_columns.h"
#include "app/unit_window.h"
#include "label/cjk_fonts.h"
#include "print/windows/print_config_window.h"
#include "print/windows/radio_group.h"
#include "tests/app/control_state.h"
#include "tests/print/fake_printing_system.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::app {
namespace {

// The operator gives one answer to every question, the exit question included.
class ScriptedDialogs : public label::OperatorDialogs {
public:
    Answer message(Icon, const QString& text, Buttons) override {
        messages << text;
        return answer;
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString&) override {}
    QStringList messages;
    Answer answer = Answer::Yes;
};

// The printers every run of these tests sees, whatever the machine has.
const QStringList kPrinters = {"Label printer", "Office laser", "Archive"};

// One run of the program: its windows, started, with the settings loaded as
// the start-up timer does it.
class ProgramRun {
public:
    explicit ProgramRun(const std::filesystem::path& folder)
        : printing_(kPrinters), windows_(QString::fromStdString(folder.string() + "/"), dialogs_, {&printing_}) {
        printWindow()->Timer_configloadTimer();
    }
    SettingsWindows settingsWindows() {
        return {&windows_.main(), printWindow(), windows_.main().findChild<TfrmUnit*>()};
    }
    QWidget* control(const settings::SettingsColumn& column) { return settingControl(settingsWindows(), column); }
    QString state(const settings::SettingsColumn& column) { return controlState(control(column)); }
    TfrmMain& main() { return windows_.main(); }
    print::Tfrm_Print_config* printWindow() { return windows_.main().findChild<print::Tfrm_Print_config*>(); }
    ScriptedDialogs& dialogs() { return dialogs_; }

private:
    ScriptedDialogs dialogs_;
    print::testing::FakePrintingSystem printing_;
    ProgramWindows windows_;
};

// Values a careful operator would enter: valid numbers in the number fields
// (their reactions empty anything else), awkward texts elsewhere.
const std::map<std::string_view, QString> kTypedTexts{
    {"edt_size_w", "180"},     {"edt_size_h", "190"},   {"edt_margin_t", "5"},
    {"edt_margin_b", "6"},     {"edt_all_w", "260"},    {"edt_all_h", "250"},
    {"edt_print_w", "60"},     {"edt_print_h", "30"},   {"edt_print_L", "1"},
    {"edt_print_r", "2"},      {"edt_print_t", "3"},    {"edt_print_b", "4"},
    {"edt_a4_left", "5"},      {"edt_a4_right", "6"},   {"edt_a4_top", "7"},
    {"edt_a4_bot", "8"},       {"edt_page_w", "200"},   {"edt_page_h", "280"},
    {"edt_qty", "55"},         {"edt_slot", "12"},      {"notebits", "4"},
    {"edt_dpi", "300"},
    {"edt_note", "备注 \"引号\" \\反斜杠\\ 'single'\r\n第二行"},
    {"edt_start", "SN\"0\\中0001"},
    {"edt_from_source", "text /tmp/内容 \"a\".txt,12,2026-01-01T00:00:00.000Z"},
    {"label_logo", "/tmp/标志 \"logo\"\\\r\n.png"},
    {"exfile", "/tmp/表格 \"x\".xlsx"}};

// Changes a control as the operator (or, for captions, the program) would.
void operate(QWidget* control, const settings::SettingsColumn& column) {
    const QString typed = kTypedTexts.count(column.name) ? kTypedTexts.at(column.name) : QString();
    if (auto* box = qobject_cast<QAbstractButton*>(control)) {
        box->click();
    } else if (auto* trackBar = qobject_cast<QAbstractSlider*>(control)) {
        trackBar->setValue(trackBar->value() + 23);
    } else if (auto* group = qobject_cast<print::RadioGroup*>(control)) {
        group->button(group->itemIndex() == 1 ? 0 : 1)->click();
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        const int pick = list->currentIndex() == 1 ? 2 % list->count() : 1;
        list->setCurrentIndex(pick);
        emit list->activated(pick);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(typed);
    } else if (auto* caption = qobject_cast<QLabel*>(control)) {
        caption->setText(typed);
    }
}

using SettingsRestart = settings::SettingsFileFixture;

// The serial note choice rewrites the note field whenever the serial changes,
// at the load too; it gets a restart of its own below.
bool changedInFirstRun(std::string_view name) { return name != "cb_autonote"; }

TEST_F(SettingsRestart, EverySettingChangedInTheWindowsIsShownAgainAfterExitWithYes) {
    label::installCjkFontSubstitutions();
    std::map<std::string_view, QString> before, fresh;
    {
        ProgramRun run(folder());
        for (const settings::SettingsColumn& column : settings::settingsColumns()) {
            // The code page list is not placed in a window yet.
            if (column.name == "codepage" && !run.control(column)) continue;
            ASSERT_NE(run.control(column), nullptr) << column.name;
            fresh[column.name] = run.state(column);
        }
        // In the load order, as the operator works down the windows: the serial
        // source, once on, disables the file sources' controls.
        for (const settings::SettingsColumn* column : settings::settingsLoadOrder())
            if (fresh.count(column->name) && changedInFirstRun(column->name))
                operate(run.control(*column), *column);
        operate(run.control(*settings::findSettingsColumn("exfile")), *settings::findSettingsColumn("exfile"));
        // The preview corrects the size fields as the load's preview will.
        run.main().btn_createClick();
        for (const auto& [name, shown] : fresh) before[name] = run.state(*settings::findSettingsColumn(name));
        run.main().close();
        ASSERT_TRUE(run.dialogs().messages.contains("确认退出软件？"));
    }
    EXPECT_EQ(stored("edt_note"), kTypedTexts.at("edt_note").toStdString());
    EXPECT_EQ(stored("label_logo"), kTypedTexts.at("label_logo").toStdString());
    EXPECT_EQ(stored("exfile"), kTypedTexts.at("exfile").toStdString());
    {
        ProgramRun restarted(folder());
        for (const auto& [name, shown] : fresh) {
            const settings::SettingsColumn& column = *settings::findSettingsColumn(name);
            if (name == "exfile") {
                EXPECT_EQ(restarted.state(column), shown) << "never read back";
            } else {
                if (changedInFirstRun(name)) {
                    EXPECT_NE(before[name], shown) << name << " was not changed";
                }
                EXPECT_EQ(restarted.state(column), before[name]) << name;
            }
        }
        operate(restarted.control(*settings::findSettingsColumn("cb_autonote")), *settings::findSettingsColumn("cb_autonote"));
        before["edt_note"] = restarted.state(*settings::findSettingsColumn("edt_note"));
        restarted.main().close();
    }
    ProgramRun again(folder());
    EXPECT_EQ(again.state(*settings::findSettingsColumn("cb_autonote")), "checked");
    EXPECT_EQ(again.state(*settings::findSettingsColumn("edt_note")), before["edt_note"]);
}

// "打印语言" and "打印机分辨率" are kept per printer beside the settings row.
TEST_F(SettingsRestart, EachPrintersLanguageIsShownAgainAfterExitWithYes) {
    label::installCjkFontSubstitutions();
    {
        ProgramRun run(folder());
        const auto pick = [&run](const char* name, int index) {
            auto* list = run.printWindow()->findChild<QComboBox*>(name);
            list->setCurrentIndex(index);
            emit list->activated(index);
        };
        pick("cb_printers", 1);
        pick("cb_language", 2);
        pick("cb_printer_dpi", 2);
        pick("cb_printers", 0);
        pick("cb_language", 1);
        run.main().close();
    }
    ProgramRun restarted(folder());
    using print::PrinterLanguage;
    const print::PrinterLanguages expected = {{"Office laser", {PrinterLanguage::Tspl, 600}},
                                              {"Label printer", {PrinterLanguage::Zpl, 203}}};
    EXPECT_EQ(restarted.printWindow()->printerLanguages(), expected);
    EXPECT_EQ(restarted.printWindow()->printerChoice().language,
              (print::LanguageChoice{PrinterLanguage::Zpl, 203}));
}

// Before the load each control holds the value the settings file is made
// with, so a fresh file and fresh windows agree on every setting.
// Without printers the printer list has no selection.
TEST_F(SettingsRestart, WindowsBeforeTheLoadHoldTheInitialValueOfEveryColumn) {
    label::installCjkFontSubstitutions();
    for (const QStringList& printers : {kPrinters, QStringList()}) {
        ScriptedDialogs dialogs;
        print::testing::FakePrintingSystem printing(printers);
        ProgramWindows windows(QString::fromStdString(folder().string() + "/"), dialogs, {&printing});
        auto* print = windows.main().findChild<print::Tfrm_Print_config*>();
        const SettingsWindows settingsWindows{&windows.main(), print, windows.main().findChild<TfrmUnit*>()};
        const settings::Settings shown = collectSettings(settingsWindows);
        for (const settings::SettingsColumn& column : settings::settingsColumns()) {
            ASSERT_NE(settingControl(settingsWindows, column), nullptr) << column.name;
            const std::string expected =
                column.name == "cb_printers" && printers.isEmpty() ? "-1" : std::string(column.initial);
            EXPECT_EQ(shown.get(column.name), expected) << column.name << " with " << printers.size() << " printers";
        }
    }
}

// The load ends with the print window's follow-up steps: its confirmation
// refills and checks the stored fields (a failing margin is reported at start
// and keeps the window from closing), and the column count shows its picture.
TEST_F(SettingsRestart, StoredPrintFieldsAreConfirmedAtStartWithTheirChecks) {
    const QColor pictureColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString((folder() / "ico").string())));
    for (int columns = 1; columns <= 4; ++columns) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(pictureColours[columns - 1]);
        const auto path = folder() / "ico" / ("c" + std::to_string(columns) + ".jpg");
        ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "JPG"));
    }
    ASSERT_TRUE(sql("UPDATE qrcode SET edt_print_w='', edt_print_L='30', edt_print_r='20', cb_cols=2"));
    ProgramRun run(folder());
    EXPECT_EQ(run.dialogs().messages, QStringList{"左边距与右边距的和不能大于总宽度！"});
    print::Tfrm_Print_config* print = run.printWindow();
    EXPECT_FALSE(print->closeAllowed());
    const auto shown = [&run](const char* name) { return run.state(*settings::findSettingsColumn(name)); };
    EXPECT_EQ(shown("edt_print_w"), "50");
    EXPECT_EQ(shown("edt_print_L"), "0");
    EXPECT_EQ(shown("edt_print_r"), "0");
    const QPixmap picture = print->findChild<QLabel*>("Image_noa4")->pixmap();
    ASSERT_FALSE(picture.isNull());
    const QColor centre = picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_LT(std::abs(centre.blue() - 255) + centre.red() + centre.green(), 40) << "c3.jpg";
}

TEST_F(SettingsRestart, StoredSerialSourceReplacesTheMemoReadFromItsFile) {
    std::ofstream(folder() / "memo1.dat") << "from the memo file";
    ASSERT_TRUE(sql("UPDATE qrcode SET cb_autoadd='1', edt_start='SN000123'"));
    ProgramRun run(folder());
    auto* memo = run.main().findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "SN000123");
}

TEST_F(SettingsRestart, EmptyTableStartsWithEmptiedControlsAndIsNeverFilled) {
    ASSERT_TRUE(sql("DELETE FROM qrcode"));
    {
        ProgramRun run(folder());
        const auto shown = [&run](const char* name) { return run.state(*settings::findSettingsColumn(name)); };
        EXPECT_EQ(shown("edt_note"), "");
        EXPECT_EQ(shown("label_logo"), "");
        EXPECT_EQ(shown("cb_note"), "unchecked");
        EXPECT_EQ(shown("cb_OfficeExcel"), "unchecked");
        EXPECT_EQ(shown("cb_size"), "0:1");
        EXPECT_EQ(shown("rg_dir"), "item 0");
        EXPECT_EQ(shown("rg_pix"), "item 0");
        EXPECT_TRUE(shown("cb_name").endsWith(":黑体"));
        run.main().close();
    }
    EXPECT_EQ(stored("tb_red"), "<none>");
}

struct LongStoredText {
    const char* column;
    const char* text;  // longer than the operator may type into the field
};

class LongStoredTextRestart : public settings::SettingsFileFixture,
                              public ::testing::WithParamInterface<LongStoredText> {};

// A stored text is shown and saved back whole: cutting it to the typing limit
// would change the label.
TEST_P(LongStoredTextRestart, LoadsWholeAndIsSavedBackWhole) {
    const LongStoredText& c = GetParam();
    ASSERT_TRUE(sql(std::string("UPDATE qrcode SET \"") + c.column + "\"='" + c.text + "'"));
    {
        ProgramRun run(folder());
        EXPECT_EQ(run.state(*settings::findSettingsColumn(c.column)), QString(c.text));
        run.main().close();
    }
    EXPECT_EQ(stored(c.column), c.text);
}

INSTANTIATE_TEST_SUITE_P(Fields, LongStoredTextRestart,
                         ::testing::Values(LongStoredText{"edt_slot", "1234"},
                                           LongStoredText{"edt_qty", "123456"}),
                         [](const auto& info) { return std::string(info.param.column); });

TEST_F(SettingsRestart, ExitAnsweredNoSavesNothing) {
    ProgramRun run(folder());
    const settings::SettingsColumn& red = *settings::findSettingsColumn("tb_red");
    operate(run.control(red), red);
    run.dialogs().answer = label::OperatorDialogs::Answer::No;
    run.main().close();
    EXPECT_EQ(run.dialogs().messages.back(), "确认退出软件？");
    EXPECT_EQ(stored("tb_red"), "0");
}

}  // namespace
}  // namespace tervona::app
