#pragma once

// tervona-cli run as a script runs it: the program of the build's program
// folder (TERVONA_BIN_DIR), its exit status, what it wrote on stdout and stderr.
#include <sys/resource.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tervona::cli::testing {

struct CliRun {
    int exitCode = -1;  // -1: killed, crashed or still running after two minutes
    int signal = 0;     // the signal that ended the program, if one did
    QString out;
    QStringList lines;  // of stdout, empty ones left out
    QString err;
};

// `tervona-cli ARGS...`; `addressSpace` bytes, when given, cap the program's
// memory as `ulimit -v` would.
inline CliRun runCli(const QStringList& args,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                     rlim_t addressSpace = RLIM_INFINITY) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (addressSpace != RLIM_INFINITY)
        process.setChildProcessModifier([addressSpace] {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    process.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli", args);
    const bool ended = process.waitForFinished(120000);
    CliRun run;
    const bool exited = ended && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = exited ? process.exitCode() : -1;
    // A program a signal ended has that signal as its exit code in QProcess.
    if (ended && !exited) run.signal = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.lines = run.out.split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace tervona::cli::testing
