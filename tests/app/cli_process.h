/*
 * Runs tervona-cli with the given arguments and environment, waits for it to end, and returns its
 * exit code, its standard output split into lines and its standard error as one text.
 */
#pragma once

// tervona-cli run as a script runs it, from the build's program folder.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tervona::app::testing {

// exitCode stays -1 when the program did not end normally, so a crash cannot pass as exit code 0.
struct CliRun {
    int exitCode = -1;
    QStringList lines;  // stdout
    QString errors;
};

inline CliRun cli(const QStringList& args,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // The program's folder comes from TERVONA_BIN_DIR in the test's own environment, not from the
    // environment handed to the child.
    process.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli", args);
    // Waits at most 120000 ms (two minutes); the result of the wait is not checked, and whatever
    // output has arrived is still read.
    process.waitForFinished(120000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    // SkipEmptyParts drops the empty piece after a final newline, and blank lines in between are
    // dropped too.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return run;
}

}  // namespace tervona::app::testing
