/*
 * Checks that ProgramFolderLock::acquire grants one hold on the settings file at a time. A second
 * acquire fails whether the first hold is in this process or is another process's flock on the
 * same file. A hold survives a move and ends only when its last owner is destroyed. A file that
 * cannot be opened still yields a lock, so the program can start. Each test gets a fresh temporary
 * folder whose config.mdb is written in SetUp before any acquire.
 */
#include "settings/program_folder_lock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace tervona::settings {
namespace {

class ProgramFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Every test but the last starts with a file that can be opened; the last one removes it
        // to reach the case where it cannot be.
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
        // The hold travels with the move: resetting the moved-from optional releases nothing, so
        // acquire still fails until `moved` is destroyed at the closing brace.
        const ProgramFolderLock moved = std::move(*first);
        first.reset();  // the moved-from lock holds nothing
        EXPECT_FALSE(ProgramFolderLock::acquire(settingsFile()).has_value());
    }
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

TEST_F(ProgramFolderLockTest, AHoldOfAnotherProcessIsRefusedAndEndsWithIt) {
    // The shell locks the file on its descriptor 9 and becomes `sleep`, which
    // is then the only process holding the lock: killing it ends the hold.
    QProcess holder;
    holder.start("sh", {"-c", "exec 9<\"$1\" && flock --exclusive 9 && echo locked && exec sleep 10", "sh",
                        QString::fromStdString(settingsFile().string())});
    // Waiting for the "locked" line keeps acquire from running before flock has taken the lock,
    // which would let it succeed by racing ahead.
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << "the holder did not take the lock";
    ASSERT_EQ(holder.readAllStandardOutput(), "locked\n");
    EXPECT_FALSE(ProgramFolderLock::acquire(settingsFile()).has_value());
    holder.kill();
    // The lock is only gone once the process has exited and its descriptor is closed, so the test
    // waits for that before acquiring again.
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

TEST_F(ProgramFolderLockTest, AFileThatCannotBeOpenedDoesNotStopTheProgram) {
    std::filesystem::remove(settingsFile());
    EXPECT_TRUE(ProgramFolderLock::acquire(settingsFile()).has_value());
}

}  // namespace
}  // namespace tervona::settings
