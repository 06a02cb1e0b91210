// tervona-cli as a root shell, a cron job or a service runs it: no login
// session, so neither XDG_RUNTIME_DIR nor a display. A run that succeeds says
// nothing on stderr and leaves nothing in the temporary folder; our own
// messages still reach stderr.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/cli/cli_with_private_cups.h"

namespace tervona::app {
namespace {

struct SessionlessCase {
    std::string name;
    QStringList args;  // {work} stands for the run's own folder
    int jobs;          // printed to the private queue
};

class SessionlessRun : public cli::testing::CliWithPrivateCups<SessionlessCase> {
protected:
    cli::testing::CliRun run(QStringList args) const {
        for (QString& arg : args) arg.replace(QStringLiteral("{work}"), work());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(variable);
        environment.insert("TMPDIR", temporary_.path());
        return cli::testing::runCli(args, environment);
    }
    QString work() const { return work_.path(); }
    QStringList leftInTemporaryFolder() const {
        return QDir(temporary_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir temporary_;  // TMPDIR of the run
    QTemporaryDir work_;
};

TEST_P(SessionlessRun, SucceedsWithNothingOnStderr) {
    const cli::testing::CliRun result = run(GetParam().args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.out.isEmpty());
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(leftInTemporaryFolder(), QStringList());
    EXPECT_EQ(cups_->waitForJobs(GetParam().jobs).size(), GetParam().jobs);
}

INSTANTIATE_TEST_SUITE_P(Commands, SessionlessRun, ::testing::Values(
    SessionlessCase{"encode", {"encode", "--text", "QUIET"}, 0},
    SessionlessCase{"render", {"render", "--text", "安静 QUIET", "--verify", "--out", "{work}/label"}, 0},
    SessionlessCase{"items", {"items", "--serial", "Q001", "--qty", "3"}, 0},
    SessionlessCase{"batch", {"batch", "--serial", "Q001", "--qty", "3", "--out-dir", "{work}"}, 0},
    SessionlessCase{"print", {"print", "--text", "QUIET", "--printer", "Tervona_PDF", "--set", "cb_print_freq=0"}, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(SessionlessRun, OurOwnMessageStillReachesStderr) {
    const cli::testing::CliRun result =
        run({"batch", "--serial", "Q001", "--qty", "1", "--out-dir", "{work}/missing"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tervona-cli batch: 输出文件夹不存在：" + work() + "/missing\n");
}

}  // namespace
}  // namespace tervona::app
