/*
 * Lets a test that runs as root repeat itself as user nobody. rerunCurrentTestAsOrdinaryUser
 * copies the running test program into a folder others can read and enter. It then starts the copy
 * through setpriv with nobody's user and group ids, a filter naming only the current test, and an
 * environment whose HOME and TMPDIR are /tmp. The child's combined output goes to a log, which is
 * printed and checked for one passed test before the folder is removed.
 */
#include "tests/settings/ordinary_user_run.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace tervona::settings {

namespace {

constexpr const char* kNobody = "65534";

std::string currentTestFilter() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Builds the gtest filter Suite.Name for the test now running, so the child runs that test
    // alone.
    return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    // Drops HOME, TMPDIR and every XDG_ variable, so none of the calling user's folders reach the
    // child, then points HOME and TMPDIR at /tmp.
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("HOME=", 0) != 0 && variable.rfind("TMPDIR=", 0) != 0 &&
            variable.rfind("XDG_", 0) != 0)
            variables.push_back(variable);
    }
    variables.push_back("HOME=/tmp");
    variables.push_back("TMPDIR=/tmp");
    return variables;
}

// Runs the program with its output in `log`; its exit status, or -1.
int spawnAndWait(std::vector<std::string> arguments, std::vector<std::string> environment,
                 const std::string& log) {
    // argv and envp point into the by-value copies of the strings, which live until this function
    // returns; both lists end with the null pointer that exec requires.
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    // stdout is opened on the log and stderr is made a copy of it, so both streams land in one
    // file in order.
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &output, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&output);
    if (spawned != 0) return -1;
    int status = 0;
    // A failed wait or a child ended by a signal returns -1, the same as a failed spawn.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

bool runningAsRoot() { return ::geteuid() == 0; }

int rerunCurrentTestAsOrdinaryUser() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::temp_directory_path() / ("tervona-as-user-" + std::to_string(::getpid()));
    fs::create_directories(folder, error);
    const fs::path copy = folder / "test-program";
    // /proc/self/exe is the running test binary. It is copied because its own folder may be closed
    // to other users.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy, fs::copy_options::overwrite_existing, error);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec, error);
    if (error) return -1;
    const std::string log = (folder / "output.txt").string();
    int status = spawnAndWait({"setpriv", std::string("--reuid=") + kNobody,
                               std::string("--regid=") + kNobody, "--clear-groups",
                               copy.string(), currentTestFilter()},
                              childEnvironment(), log);
    std::ifstream file(log);
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::cout << "--- the same test as user nobody ---\n" << output << "---\n";
    // A filter that matched nothing would also end with status 0.
    if (status == 0 && output.find("[  PASSED  ] 1 test.") == std::string::npos) status = -1;
    // Removal errors are collected in error and otherwise ignored; the status already tells how
    // the test went.
    fs::remove_all(folder, error);
    return status;
}

}  // namespace tervona::settings
