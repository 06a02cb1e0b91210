// The program itself, started twice on one program folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "settings/program_folder_lock.h"

namespace tervona::app {
namespace {

TEST(ProgramStart, ARunningCopyHoldsItsProgramFolderAndKeepsRunning) {
    // Test programs are built into tests/, the program and its settings file into bin/.
    const QString bin = QCoreApplication::applicationDirPath() + "/../bin/";
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(bin + "tervona", folder.filePath("tervona")));
    ASSERT_TRUE(QFile::copy(bin + "config.mdb", folder.filePath("config.mdb")));
    const std::filesystem::path settingsFile = folder.filePath("config.mdb").toStdString();

    QProcess first;
    first.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    first.start(folder.filePath("tervona"), {});
    ASSERT_TRUE(first.waitForStarted());
    // Until the copy has started far enough to hold it: seconds on a loaded machine.
    bool held = false;
    for (int i = 0; i < 1500 && !held && first.state() == QProcess::Running; ++i) {
        held = !settings::ProgramFolderLock::acquire(settingsFile).has_value();
        if (!held) QThread::msleep(20);
    }
    EXPECT_TRUE(held) << "a second copy would start on the same folder";
    QThread::msleep(300);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    EXPECT_TRUE(settings::ProgramFolderLock::acquire(settingsFile).has_value())
        << "the hold ends with the process";
}

}  // namespace
}  // namespace tervona::app
