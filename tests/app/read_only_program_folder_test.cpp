// An installed program: its folder is read-only for the operator, whose
// settings and memo live in the per-user data folder across restarts.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <filesystem>
#include <map>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "print/windows/print_config_window.h"
#include "settings/data_folder.h"
#include "tests/app/recording_dialogs.h"
#include "tests/settings/folder_snapshot.h"
#include "tests/settings/ordinary_user_run.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::app {
namespace {

namespace fs = std::filesystem;

// One run of the program: its windows, the settings loaded as the start-up
// timer does it, the exit question answered Yes.
class ProgramRun {
public:
    // Takes the program and data folders separately, so the settings and memo are read and written
    // in the data folder.
    ProgramRun(const QString& programFolder, const QString& dataFolder)
        : windows_(programFolder, dataFolder, dialogs_) {
        // Runs the load handler directly, so the settings are in the windows before the
        // constructor returns.
        windows_.main().findChild<print::Tfrm_Print_config*>()->Timer_configloadTimer();
    }
    QAbstractSlider* red() { return windows_.main().findChild<QAbstractSlider*>("tb_red"); }
    QPlainTextEdit* memo() { return windows_.main().findChild<QPlainTextEdit*>("Memo1"); }
    void exit() {
        // A single Yes answers the exit question.
        dialogs_.answers = {label::OperatorDialogs::Answer::Yes};
        windows_.main().close();
    }

private:
    testing::RecordingDialogs dialogs_;
    // Declared after dialogs_, which it takes by reference, so dialogs_ is built first.
    ProgramWindows windows_;
};

class ReadOnlyProgramFolder : public settings::SettingsFileFixture {
protected:
    void TearDown() override {
        // Write permission is restored so the fixture can delete the folder.
        fs::permissions(folder(), fs::perms::owner_all);
        settings::SettingsFileFixture::TearDown();
    }
};

TEST_F(ReadOnlyProgramFolder, SettingsAndMemoLiveInTheUsersDataFolderAcrossRestarts) {
    // Root ignores permission bits, so the test reruns as an ordinary user and checks that run's
    // exit code.
    if (settings::runningAsRoot()) {
        EXPECT_EQ(settings::rerunCurrentTestAsOrdinaryUser(), 0);
        return;
    }
    const QString program = QString::fromStdString(folder().string() + "/");
    // Read and execute only: files can be listed and read, but none can be created.
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    // Names and contents at install, compared again after both runs.
    const std::map<QString, QByteArray> installed = settings::folderSnapshot(program);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Points the per-user data location at a temporary home.
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());

    const QString data = settings::dataFolderFor(program);
    EXPECT_EQ(data, home.path() + "/data/tervona/");
    // The settings file must already be in the data folder before the first run.
    ASSERT_TRUE(QFile::exists(data + "config.mdb"));
    {
        ProgramRun first(program, data);
        ASSERT_NE(first.red(), nullptr);
        // Ensures setting 77 is a real change.
        ASSERT_NE(first.red()->value(), 77);
        first.red()->setValue(77);
        first.memo()->setPlainText("第一行\nLINE 2");
        first.exit();
    }
    EXPECT_TRUE(QFile::exists(data + "memo1.dat"));
    EXPECT_EQ(settings::dataFolderFor(program), data);
    {
        ProgramRun second(program, data);
        EXPECT_EQ(second.red()->value(), 77);
        EXPECT_EQ(second.memo()->toPlainText(), "第一行\nLINE 2");
    }
    EXPECT_EQ(settings::folderSnapshot(program), installed) << "nothing is written into the program folder";
    // Unset so later tests see the usual data location.
    qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tervona::app
