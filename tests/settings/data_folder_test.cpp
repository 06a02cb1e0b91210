// Where the operator's files live: beside the program when its folder is
// writable, else in the per-user data folder, made from the initial files.
#include "settings/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/settings/ordinary_user_run.h"

namespace tervona::settings {
namespace {

namespace fs = std::filesystem;

// One row of the choice table: whether the program folder is writable, the XDG_DATA_HOME and HOME
// values passed in, and the folder chooseDataFolder must return, always ending in a separator.
struct ChoiceCase {
    const char* what;
    bool writable;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// The program folder is fixed at /opt/tervona/ in the call below. A writable program folder wins
// whatever the environment holds. Otherwise an absolute XDG_DATA_HOME gives <xdg>/tervona/, and an
// empty or relative one falls back to <home>/.local/share/tervona/. A trailing separator on either
// input is not doubled.
const ChoiceCase kChoices[] = {
    {"writable program folder", true, "/data/xdg", "/home/op", "/opt/tervona/"},
    {"XDG_DATA_HOME set", false, "/data/xdg", "/home/op", "/data/xdg/tervona/"},
    {"XDG_DATA_HOME with a separator", false, "/data/xdg/", "/home/op", "/data/xdg/tervona/"},
    {"XDG_DATA_HOME empty", false, "", "/home/op", "/home/op/.local/share/tervona/"},
    {"XDG_DATA_HOME relative is ignored", false, "data", "/home/op", "/home/op/.local/share/tervona/"},
    {"home with a separator", false, "", "/home/op/", "/home/op/.local/share/tervona/"},
};

class DataFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DataFolderChoice, FollowsWritabilityAndTheEnvironment) {
    const ChoiceCase& c = GetParam();
    // chooseDataFolder gets writability and the environment as arguments, so these cases need no
    // files and leave the real environment alone.
    EXPECT_EQ(chooseDataFolder({"/opt/tervona/", c.writable, c.xdgDataHome, c.home}).toStdString(),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderChoice, ::testing::ValuesIn(kChoices));

// Reads a whole file as raw bytes; a file that cannot be opened yields nothing and so gives an
// empty string.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& text) {
    // Binary mode keeps the "\r\n" in the test contents byte for byte.
    std::ofstream(path, std::ios::binary) << text;
}

// The functions under test take folders as QString paths with a trailing separator, the same form
// chooseDataFolder returns.
QString folderText(const fs::path& folder) { return QString::fromStdString(folder.string() + "/"); }

class DataFolderPreparation : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once from sharing a root; anything an
        // aborted earlier run left there is removed first.
        root_ = fs::temp_directory_path() / ("tervona-data-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(program());
    }
    void TearDown() override {
        // Some tests make the program folder read-only, so write permission is restored first;
        // otherwise remove_all could not delete inside it.
        fs::permissions(program(), fs::perms::owner_all);
        fs::remove_all(root_);
    }
    fs::path program() const { return root_ / "program"; }
    // Laid out as the per-user data folder, with root_/home taking the place of the home folder.
    fs::path data() const { return root_ / "home" / ".local" / "share" / "tervona"; }

    fs::path root_;
};

TEST_F(DataFolderPreparation, FirstStartMakesTheFolderWithCopiesOfTheInitialFiles) {
    write(program() / "config.mdb", "initial settings");
    write(program() / "folder.dll", "C:\\out\r\n1\r\n");
    // The settings file and the program folder are both made read-only, so the checks below show
    // the copy gets its own mode and not the source's.
    fs::permissions(program() / "config.mdb", fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(program(), fs::perms::owner_read | fs::perms::owner_exec);
    prepareDataFolder(folderText(data()), folderText(program()));
    EXPECT_EQ(contents(data() / "config.mdb"), "initial settings");
    EXPECT_EQ(contents(data() / "folder.dll"), "C:\\out\r\n1\r\n");
    EXPECT_FALSE(fs::exists(data() / "memo1.dat")) << "no initial memo: the memo starts empty";
    const fs::perms copied = fs::status(data() / "config.mdb").permissions();
    EXPECT_EQ(copied & fs::perms::owner_write, fs::perms::owner_write) << "the settings are saved at exit";
    EXPECT_EQ(copied & fs::perms::others_read, fs::perms::none) << "private to the user";
    // The folder must not be empty, or the loop below would pass without checking any name.
    EXPECT_EQ(fs::directory_iterator(data()) == fs::directory_iterator(), false);
    for (const auto& entry : fs::directory_iterator(data()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file left";
}

TEST_F(DataFolderPreparation, FilesTheUserHasAreNeverReplaced) {
    fs::create_directories(data());
    // Every operator file exists in both folders with different text, so a copy over an existing
    // file would show in the checks below.
    for (const QString& name : operatorFileNames()) {
        write(program() / name.toStdString(), "initial");
        write(data() / name.toStdString(), "the operator's");
    }
    prepareDataFolder(folderText(data()), folderText(program()));
    for (const QString& name : operatorFileNames())
        EXPECT_EQ(contents(data() / name.toStdString()), "the operator's") << name.toStdString();
}

TEST_F(DataFolderPreparation, OneFolderForBothIsLeftAsItIs) {
    // When the data folder is the program folder, nothing is copied: the program folder starts
    // empty and must stay empty.
    prepareDataFolder(folderText(program()), folderText(program()));
    EXPECT_TRUE(fs::is_empty(program()));
}

TEST_F(DataFolderPreparation, WithoutAnInitialSettingsFileNoneIsMade) {
    // The program folder holds no config.mdb here, so there is nothing to copy.
    prepareDataFolder(folderText(data()), folderText(program()));
    EXPECT_FALSE(fs::exists(data() / "config.mdb"));
}

TEST_F(DataFolderPreparation, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    // A regular file at root_/home makes creating data() fail; the error text must contain the
    // full path of the folder that could not be made.
    write(root_ / "home", "a file where the home folder should be");
    try {
        prepareDataFolder(folderText(data()), folderText(program()));
        FAIL() << "no error";
    } catch (const DataFolderError& error) {
        EXPECT_NE(std::string(error.what()).find(data().string()), std::string::npos) << error.what();
    }
}

struct BesideCase {
    const char* what;
    bool installation;
    bool besideProgram;
};

// The installation marker file sends the data to the per-user folder even though this temporary
// program folder is writable.
const BesideCase kBeside[] = {
    {"a checkout's writable program folder", false, true},
    {"an installation, even where this user may write", true, false},
};

class DataFolderOfAProgram : public DataFolderPreparation,
                             public ::testing::WithParamInterface<BesideCase> {};

TEST_P(DataFolderOfAProgram, IsBesideAWritableProgramUnlessItIsAnInstallation) {
    write(program() / "config.mdb", "initial settings");
    if (GetParam().installation) write(program() / kInstallationMarker, "");
    const fs::path xdg = root_ / "xdg";
    // XDG_DATA_HOME points inside root_, so the per-user case stays in the test's tree and
    // TearDown removes it. It is unset right after the call so later tests do not see it.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(xdg.string()));
    const QString folder = dataFolderFor(folderText(program()));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, folderText(GetParam().besideProgram ? program() : xdg / "tervona"));
    // Either way config.mdb must be readable in the chosen folder, which in the per-user case
    // means it was copied there.
    EXPECT_EQ(contents(folder.toStdString() + "config.mdb"), "initial settings");
}

INSTANTIATE_TEST_SUITE_P(Folders, DataFolderOfAProgram, ::testing::ValuesIn(kBeside));

struct AccessCase {
    const char* what;
    fs::perms mode;
    bool writable;
};

// The third mode has write bits but no execute bits, so no entry can be made inside;
// folderWritable must report false for it.
const AccessCase kAccess[] = {
    {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec, false},
    {"folder open to all", fs::perms::all, true},
    {"writable but not searchable", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::others_read | fs::perms::others_write, false},
};

class FolderAccess : public ::testing::TestWithParam<AccessCase> {};

// As an ordinary user, which is how an installed program is run: root passes
// every check on a writable mount, so root runs this test again as nobody.
TEST_P(FolderAccess, AsAnOrdinaryUserFollowsTheFolderMode) {
    if (runningAsRoot()) {
        EXPECT_EQ(rerunCurrentTestAsOrdinaryUser(), 0);
        return;
    }
    // The folder is made only after the root check, so only the ordinary-user run creates it.
    // owner_all is restored before remove_all so the restrictive modes do not block cleanup.
    const fs::path folder = fs::temp_directory_path() / ("tervona-access-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::permissions(folder, GetParam().mode);
    EXPECT_EQ(folderWritable(QString::fromStdString(folder.string())), GetParam().writable);
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Modes, FolderAccess, ::testing::ValuesIn(kAccess));

TEST(FolderAccessOfThisUser, AMissingFolderIsNotWritable) {
    // A path whose parent folder does not exist gives false, while the system temporary folder
    // itself gives true.
    EXPECT_FALSE(folderWritable(QString::fromStdString(
        (fs::temp_directory_path() / "tervona-no-such-folder" / "x").string())));
    EXPECT_TRUE(folderWritable(QString::fromStdString(fs::temp_directory_path().string())));
}

}  // namespace
}  // namespace tervona::settings
