#include "settings/program_folder_lock.h"

#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace tervona::settings {
namespace {

class ProgramFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        std::ofstream(settingsFile()) << "settings";
    }
    std::filesystem::path settingsFile() const {
        return std::filesystem::path(folder_.path().toStdString()) / "config.mdb";
    }

    QTemporaryDir folder_;
};

TEST_F(ProgramFolderLockTest, ASecondHoldIsRefusedUntilTheFirstEnds) {
    {
        std::optional<ProgramFolderLock> first = ProgramFolderLock::acquire(settingsFile());
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(ProgramFolderLock::acquire(settingsFile()).has_value());
        const ProgramFolderLock moved = std::move(*first);
        first.reset();  // the moved-from lock holds nothing
        EXPECT_FALSE(ProgramFolderLock::acquire(settingsFile()).has_value());
    }
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

TEST_F(ProgramFolderLockTest, AHoldOfAnotherProcessIsRefusedAndEndsWithIt) {
    // --close: only the flock process holds the lock, so killing it ends the hold.
    QProcess holder;
    holder.start("flock", {"--exclusive", "--close", QString::fromStdString(settingsFile().string()), "sleep", "10"});
    ASSERT_TRUE(holder.waitForStarted());
    bool refused = false;
    for (int i = 0; i < 100 && !refused; ++i) {
        refused = !ProgramFolderLock::acquire(settingsFile()).has_value();
        if (!refused) QThread::msleep(20);
    }
    EXPECT_TRUE(refused);
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

TEST_F(ProgramFolderLockTest, AFileThatCannotBeOpenedDoesNotStopTheProgram) {
    std::filesystem::remove(settingsFile());
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

}  // namespace
}  // namespace tervona::settings
