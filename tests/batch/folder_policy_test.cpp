// The output folder policy: folder.dll read and written, and the rule that
// resolves a run's output folder.
#include "batch/folder_policy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "label/label_error.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::batch {
namespace {

// One row of the parse table: the test's name, the file's raw bytes and the policy those bytes
// must parse to.
struct ParseCase {
    const char* name;
    QByteArray bytes;
    FolderPolicy policy;
};

class ParseFolderPolicyTest : public ::testing::TestWithParam<ParseCase> {};

// Each row is parsed with GBK as the codec passed in; a first line that is not a whole int gives a
// default FolderPolicy, so the folder on the second line is dropped as well.
TEST_P(ParseFolderPolicyTest, ReadsTheTwoLines) {
    EXPECT_EQ(parseFolderPolicy(GetParam().bytes, settings::TextCodec("GBK")), GetParam().policy);
}

// OtherIndexKept shows that an index other than 0 or 1 comes back as read. LoneLineBreaks shows
// that a plain \n and a missing last break are accepted. The legacy row's bytes are not UTF-8 and
// must come back through the GBK codec. FirstLineTooLarge uses 99999999999, which is beyond int's
// 2147483647, and gives the defaults just as a non-number does.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseFolderPolicyTest,
    ::testing::Values(
        ParseCase{"UseDefault", "1\r\n/data/out/\r\n", {1, "/data/out/"}},
        ParseCase{"AskEachTime", "0\r\n/data/out/\r\n", {0, "/data/out/"}},
        ParseCase{"OtherIndexKept", "7\r\n/x/\r\n", {7, "/x/"}},
        ParseCase{"Utf8Folder", QStringLiteral("1\r\n/数据/标签/\r\n").toUtf8(), {1, QStringLiteral("/数据/标签/")}},
        ParseCase{"LegacyCodePageFolder", "1\r\n/\xB1\xEA\xC7\xA9/\r\n", {1, QStringLiteral("/标签/")}},
        ParseCase{"LoneLineBreaks", "1\n/x/", {1, "/x/"}},
        ParseCase{"OnlyTheFirstLine", "1\r\n", {1, ""}},
        ParseCase{"FirstLineNotAWholeNumber", "yes\r\n/x/\r\n", FolderPolicy{}},
        ParseCase{"FirstLineAFraction", "1.5\r\n/x/\r\n", FolderPolicy{}},
        ParseCase{"FirstLineTooLarge", "99999999999\r\n/x/\r\n", FolderPolicy{}},
        ParseCase{"EmptyFile", "", FolderPolicy{}}),
    [](const auto& info) { return std::string(info.param.name); });

// No codec is passed to encodeFolderPolicy: the folder goes out as UTF-8, with CRLF after both
// lines, the last one included.
TEST(FolderPolicyFile, IsWrittenAsTwoUtf8LinesEndingInCrLf) {
    EXPECT_EQ(encodeFolderPolicy({1, QStringLiteral("/数据/")}),
              QByteArray("1\r\n") + QStringLiteral("/数据/").toUtf8() + "\r\n");
}

// The hidden files are listed too, so anything saving leaves beside the policy file would show.
// The second save must win, and the load must raise no message.
TEST(FolderPolicyFile, SavedPolicyLoadsBackAndReplacesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFolderPolicyFile);
    saveFolderPolicy(path, {0, "/old/"});
    saveFolderPolicy(path, {1, QStringLiteral("/新/")});
    label::testing::ScriptedDialogs dialogs;
    EXPECT_EQ(loadFolderPolicy(path, settings::TextCodec("GBK"), dialogs), (FolderPolicy{1, QStringLiteral("/新/")}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kFolderPolicyFile});
}

// A missing file is not worth a warning: unlike the hostile cases below, it gives the defaults
// with no message at all.
TEST(FolderPolicyFile, MissingFileGivesTheDefaultsQuietly) {
    QTemporaryDir dir;
    label::testing::ScriptedDialogs dialogs;
    EXPECT_EQ(loadFolderPolicy(dir.filePath("none.dll"), settings::TextCodec("GBK"), dialogs), FolderPolicy{});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Whatever stands at the policy's name, the window starts: a pipe would block
// the open forever, a link to /dev/zero or a huge file would fill memory.
struct HostileCase {
    const char* name;
    // Puts the hostile entry at the policy's path before the load runs.
    std::function<void(const QString& path)> make;
    QString says;  // part of the warning
};

class HostilePolicyFile : public ::testing::TestWithParam<HostileCase> {};

// Every hostile case must give the defaults and exactly one message. That message must start with
// the common cannot-read prefix and also contain the case's own part.
TEST_P(HostilePolicyFile, GivesTheDefaultsWithAWarningSayingWhatIsWrong) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFolderPolicyFile);
    // An ASSERT inside make returns only from the lambda, so a failed setup is recorded but the
    // load below still runs.
    GetParam().make(path);
    label::testing::ScriptedDialogs dialogs;
    EXPECT_EQ(loadFolderPolicy(path, settings::TextCodec("GBK"), dialogs), FolderPolicy{});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("无法读取保存文件夹设置的文件"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(GetParam().says)) << dialogs.messages[0].toStdString();
}

// LinkToAPolicy is refused even though it points at a valid policy, so a link is judged before its
// content is. The sparse file is 600 << 20 bytes (629145600), and the warning must show it as
// 600.0 MB, so the size is shown in units of 2^20 with one decimal.
INSTANTIATE_TEST_SUITE_P(
    Files, HostilePolicyFile,
    ::testing::Values(
        HostileCase{"Folder", [](const QString& p) { QDir().mkpath(p); }, QStringLiteral("是文件夹")},
        HostileCase{"Fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                    QStringLiteral("不是普通文件")},
        HostileCase{"LinkToDevZero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); },
                    QStringLiteral("符号链接")},
        HostileCase{"LinkToAPolicy",
                    [](const QString& p) {
                        // The real policy sits beside the link under a .real suffix, so the link
                        // itself is the only thing wrong.
                        saveFolderPolicy(p + ".real", {1, "/x/"});
                        ASSERT_TRUE(QFile::link(p + ".real", p));
                    },
                    QStringLiteral("符号链接")},
        HostileCase{"HugeSparseFile",
                    [](const QString& p) {
                        // resize extends the empty file without writing any data, so the 600 MiB
                        // file costs almost no disk space.
                        QFile file(p);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(600) << 20));
                    },
                    QStringLiteral("600.0 MB")}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving into a folder that does not exist throws a LabelError whose message starts with the
// cannot-save prefix followed by the full path.
TEST(FolderPolicyFile, SaveIntoAMissingFolderNamesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone/folder.dll");
    try {
        saveFolderPolicy(path, {1, "/x/"});
        // Reached only when the save returned instead of throwing.
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const label::LabelError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法保存文件：") + path));
    }
}

using label::OperatorDialogs;

// The fixture counts how often resolveOutputFolder calls its policy-window callback, instead of
// opening a real window.
class ResolveFolderTest : public ::testing::Test {
protected:
    std::optional<QString> resolve(const FolderPolicy& policy) {
        return resolveOutputFolder(policy, dialogs, [this] { ++policyWindows; });
    }
    // A folder that exists, used as the default in the tests.
    QTemporaryDir dir;
    label::testing::ScriptedDialogs dialogs;
    int policyWindows = 0;
};

// Any index other than 0 uses the default: index 5 acts like 1. A missing trailing slash is added,
// so both calls return the folder ending in one slash.
TEST_F(ResolveFolderTest, ExistingDefaultFolderIsUsedWithoutAQuestion) {
    EXPECT_EQ(resolve({1, dir.path() + "/"}), dir.path() + "/");
    EXPECT_EQ(resolve({5, dir.path()}), dir.path() + "/");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(policyWindows, 0);
}

// The placeholder, a folder that is gone and an empty string are all treated as missing. Each one
// returns nullopt, shows one warning with an OK button and calls the callback once, so there are
// three of each.
TEST_F(ResolveFolderTest, MissingDefaultFolderWarnsAndOpensThePolicyWindow) {
    for (const QString& folder : {kFolderPlaceholder, dir.filePath("gone/"), QString()}) {
        EXPECT_EQ(resolve({1, folder}), std::nullopt);
    }
    EXPECT_EQ(dialogs.messages, QStringList(3, QStringLiteral("默认文件夹不存在，请重新设置")));
    EXPECT_EQ(dialogs.messageKinds[0],
              std::pair(OperatorDialogs::Icon::Warning, OperatorDialogs::Buttons::Ok));
    EXPECT_EQ(policyWindows, 3);
}

// Answers the folder browser with a fixed folder, recording its captions.
class FolderDialogs : public label::testing::ScriptedDialogs {
public:
    // Returned from every chooseFolder call; when left empty, the call returns nullopt.
    std::optional<QString> answer;
    QStringList titles, startFolders;
    // Records the caption and start folder of each call, so the test can check all three calls.
    std::optional<QString> chooseFolder(const QString& title, const QString& start) override {
        titles << title;
        startFolders << start;
        return answer;
    }
};

// With index 0 the kept folder is ignored: the browser starts with no folder, and one slash is
// appended to whatever is chosen, even "/", which becomes "//". A cancelled browser gives nullopt
// and no message. The empty callback would throw std::bad_function_call if called, so these calls
// must not call it.
TEST(ResolveFolderAsking, EachRunAsksWithNothingPreselected) {
    FolderDialogs dialogs;
    dialogs.answer = "/chosen";
    EXPECT_EQ(resolveOutputFolder({0, "/kept/"}, dialogs, {}), "/chosen/");
    dialogs.answer = "/";
    EXPECT_EQ(resolveOutputFolder({0, "/kept/"}, dialogs, {}), "//");
    dialogs.answer.reset();
    EXPECT_EQ(resolveOutputFolder({0, "/kept/"}, dialogs, {}), std::nullopt);
    EXPECT_EQ(dialogs.titles, QStringList(3, QStringLiteral("选择要存放二维码的文件夹")));
    EXPECT_EQ(dialogs.startFolders, QStringList(3, QString()));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
}  // namespace tervona::batch
