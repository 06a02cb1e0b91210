// `cmake --install` into a temporary prefix: the installed programs work from
// anywhere, and an ordinary user's window keeps its files out of the program
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <map>
#include <memory>

#include "settings/settings.h"
#include "settings/settings_store.h"
#include "tests/label/symbol_readers.h"
#include "tests/settings/folder_snapshot.h"
#include "tests/settings/ordinary_user_run.h"

namespace tervona::packaging {
namespace {

// A child run as an ordinary user reuses its parent's installation.
constexpr const char* kPrefixVariable = "TERVONA_TEST_INSTALL_PREFIX";

// A status of -1 marks a run that timed out or ended abnormally.
struct ProcessRun {
    int status = -1;
    QString output;
    QString errors;
};

ProcessRun run(const QString& program, const QStringList& arguments, const QString& workingFolder = {}) {
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ProcessRun result;
    // Waits up to two minutes; on timeout the result keeps status -1 and empty output.
    if (!process.waitForFinished(120000)) return result;
    // An abnormal exit would give a meaningless exit code, so it is reported as -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class Installed : public ::testing::Test {
protected:
    // When the prefix variable is set, this process is the ordinary-user rerun: it reuses the
    // parent's installation and leaves folder_ null, so it neither installs nor deletes anything.
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsSet(kPrefixVariable)) {
            prefix_ = qEnvironmentVariable(kPrefixVariable);
            return;
        }
        folder_ = std::make_unique<QTemporaryDir>();
        prefix_ = folder_->path() + "/usr";
        // Other users must reach the installation, as they reach /usr.
        QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);
        // TERVONA_CMAKE and TERVONA_BUILD_DIR are macros supplied by the build.
        const ProcessRun install = run(TERVONA_CMAKE, {"--install", TERVONA_BUILD_DIR, "--prefix", prefix_});
        installLog_ = install.output + install.errors;
        // The failure is only recorded here. Each test's SetUp asserts on it, so every test
        // reports the install log.
        installed_ = install.status == 0;
    }
    // Deletes the whole installation with its temporary folder; in a rerun folder_ is null and
    // nothing is removed.
    static void TearDownTestSuite() { folder_.reset(); }
    // Passes when the install succeeded, or when folder_ is null because another process made the
    // installation.
    void SetUp() override { ASSERT_TRUE(installed_ || folder_ == nullptr) << installLog_.toStdString(); }

    static QString path(const QString& relative) { return prefix_ + "/" + relative; }

    // Static members are shared by every test of the fixture and by InstalledFile, so the
    // installation happens once.
    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline QString prefix_;
    static inline QString installLog_;
    static inline bool installed_ = false;
};

const char* const kInstalledFiles[] = {
    "lib/tervona/tervona",           "lib/tervona/tervona-cli",
    "lib/tervona/config.mdb",        "lib/tervona/installation",
    "lib/tervona/ico/qr.ico",
    "lib/tervona/ico/c1.jpg",        "lib/tervona/ico/c4.jpg",
    "lib/tervona/template/例子.txt", "lib/tervona/template/备注.txt",
    "lib/tervona/template/例子.xlsx", "lib/tervona/translations/qtbase_zh_CN.qm",
    "share/applications/tervona.desktop", "share/metainfo/example.tervona.tervona.metainfo.xml",
    "share/man/man1/tervona.1.gz",       "share/man/man1/tervona-cli.1.gz",
    "share/doc/tervona/copyright",       "share/doc/tervona/changelog.gz",
};

// Each path in kInstalledFiles becomes its own test, all sharing the one installation.
class InstalledFile : public Installed, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledFile, IsInPlace) {
    EXPECT_TRUE(QFileInfo(path(QString::fromUtf8(GetParam()))).isFile()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, InstalledFile, ::testing::ValuesIn(kInstalledFiles));

TEST_F(Installed, ProgramsOnThePathAreLinksIntoTheProgramFolder) {
    for (const QString name : {"tervona", "tervona-cli"}) {
        const QFileInfo link(path("bin/" + name));
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        // Relative, so that the installation may be moved (DESTDIR, packaging).
        EXPECT_TRUE(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative());
        // Canonical paths are compared, so the link must resolve to the very file in lib/tervona.
        EXPECT_EQ(link.canonicalFilePath(), QFileInfo(path("lib/tervona/" + name)).canonicalFilePath());
    }
}

TEST_F(Installed, MenuIconIsDrawnAtEverySizeOfTheTheme) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = path(QStringLiteral("share/icons/hicolor/%1x%1/apps/tervona.png").arg(size));
        // QImageReader reads the size from the header. A missing file gives an invalid size, which
        // fails the comparison.
        EXPECT_EQ(QImageReader(file).size(), QSize(size, size)) << file.toStdString();
    }
}

TEST_F(Installed, TheInitialSettingsFileHoldsTheInitialValues) {
    const settings::StoredSettings stored = settings::readSettingsFile(path("lib/tervona/config.mdb").toStdString());
    EXPECT_TRUE(stored.values == settings::Settings::initial());
}

TEST_F(Installed, CommandLineProgramMakesALabelInAnotherFolder) {
    QTemporaryDir work;
    // The fresh working folder shows that the program runs away from its own folder, and it
    // receives the relative output "label".
    const ProcessRun version = run(path("bin/tervona-cli"), {"--version"}, work.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "tervona-cli " TERVONA_VERSION "\n");
    const ProcessRun label = run(path("bin/tervona-cli"),
                          {"render", "--text", "INSTALLED 安装", "--set", "cb_codetype=5", "--out", "label"},
                          work.path());
    ASSERT_EQ(label.status, 0) << label.errors.toStdString();
    // The extension is added to "label", and the path is reported relative to the working folder.
    EXPECT_TRUE(label.output.contains("path=label.png")) << label.output.toStdString();
    const QImage picture(work.path() + "/label.png");
    ASSERT_FALSE(picture.isNull());
    // The decoded bytes must equal the UTF-8 of the text, Chinese included.
    EXPECT_EQ(label::testing::readQrCodes(picture), std::vector<std::string>{"INSTALLED 安装"});
}

// The window started through the link on the PATH by a user who cannot write
// into the program folder: its settings file is made in the user's data
// folder from the installed one, and it runs.
TEST_F(Installed, WindowOfAnOrdinaryUserStartsWithSettingsInTheDataFolder) {
    // Root can write into the program folder, so the test reruns itself as an ordinary user,
    // passing the prefix through the environment and clearing it afterwards.
    if (settings::runningAsRoot()) {
        qputenv(kPrefixVariable, prefix_.toUtf8());
        EXPECT_EQ(settings::rerunCurrentTestAsOrdinaryUser(), 0);
        qunsetenv(kPrefixVariable);
        return;
    }
    // This snapshot, compared at the end, shows that the window wrote nothing into the program
    // folder.
    const std::map<QString, QByteArray> before = settings::folderSnapshot(path("lib/tervona"));
    QTemporaryDir home;
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the data folder into the temporary home, so the settings file is expected at
    // home/data/tervona/config.mdb.
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(home.path());
    window.start(path("bin/tervona"), {});
    const QString settingsFile = home.path() + "/data/tervona/config.mdb";
    // Polls every 100 ms, up to 200 times (20 seconds), for the settings file to appear.
    for (int waited = 0; waited < 200 && !QFile::exists(settingsFile); ++waited) QThread::msleep(100);
    // Past the settings load, a second after the window appears.
    window.waitForFinished(2500);
    // A window that quit early fails here, with its error output shown.
    EXPECT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
    window.kill();
    window.waitForFinished();
    QFile made(settingsFile);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // The new settings file must be a byte-for-byte copy of the installed one.
    EXPECT_EQ(made.readAll(), before.at(path("lib/tervona/config.mdb")));
    EXPECT_EQ(settings::folderSnapshot(path("lib/tervona")), before);
}

}  // namespace
}  // namespace tervona::packaging
