#pragma once

// What the command-line printing tests share: running tervona-cli and a
// private cupsd for the whole suite, its earlier jobs cleared before each test.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "tests/print/private_cups.h"

namespace tervona::print::testing {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// `tervona-cli COMMAND ARGS...`; an abnormal end gives the exit code -1.
inline CliRun runCli(const QString& command, const QStringList& args,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli", QStringList{command} + args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

template <class Case>
class CliWithPrivateCups : public PrivateCupsTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        PrivateCupsTest::SetUp();
    }
};

}  // namespace tervona::print::testing
