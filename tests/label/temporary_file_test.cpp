// New files appear under their names only when complete, never over another
// file, with names that fit the file system; a killed writer's leftovers are
// recognisable and the next run removes them.
#include "label/temporary_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"

namespace tervona::label {
namespace {

Clock stoppedClock() {
    return [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 42)); };
}

QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

std::vector<unsigned char> bytes(const char* text) { return {text, text + std::strlen(text)}; }

TEST(TemporaryFile, TheNameAppearsOnlyWhenTheFileIsComplete) {
    QTemporaryDir dir;
    TemporaryFile file(dir.filePath("a.png"));
    file.write(bytes("half"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
    ASSERT_EQ(entries(dir).size(), 1);
    EXPECT_TRUE(entries(dir)[0].startsWith(".tervona-")) << entries(dir)[0].toStdString();
    file.write(bytes(" and half"));
    file.close();
    EXPECT_EQ(file.publish(stoppedClock()), dir.filePath("a.png"));
    EXPECT_EQ(entries(dir), QStringList{"a.png"});
}

TEST(TemporaryFile, AFileNeverPublishedLeavesNothing) {
    QTemporaryDir dir;
    { TemporaryFile file(dir.filePath("a.png")); file.write(bytes("x")); }
    EXPECT_TRUE(entries(dir).isEmpty());
}

TEST(TemporaryFile, ASymlinkUnderTheNameIsNeitherFollowedNorReplaced) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath("a.png")).constData()), 0);
    EXPECT_EQ(writeNewFile(dir.filePath("a.png"), bytes("x"), stoppedClock()), dir.filePath("a_140509042.png"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QFileInfo(dir.filePath("a.png")).symLinkTarget(), target);
}

// A writer killed in the middle of a file: the label's name never appears,
// the temporary is recognisable, and the next run removes it (and only it).
TEST(TemporaryFile, AKilledWritersLeftoverIsRemovedByTheNextRun) {
    QTemporaryDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        TemporaryFile file(dir.filePath("3.png"));
        file.write(bytes("part of a picture"));
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // While the writer lives, its file is not a leftover.
    EXPECT_EQ(removeLeftoverTemporaries(dir.path()), 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    QFile other(dir.filePath(".tervona-otherhost-1-1.part"));  // another machine's, on a shared folder
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_EQ(entries(dir).size(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("3.png")));
    EXPECT_EQ(removeLeftoverTemporaries(dir.path()), 1);
    EXPECT_EQ(entries(dir), QStringList{".tervona-otherhost-1-1.part"});
}

struct FitCase {
    const char* name;
    QString stem;
    QString tail;
    int maxBytes;
    QString fitted;
};

const QString k84Chinese = QString(84, QChar(0x6C49));  // 252 bytes: with ".png" one too many

const FitCase kFitCases[] = {
    {"ShortStays", "abc", ".png", 255, "abc.png"},
    {"ExactlyFits", QString(251, 'a'), ".png", 255, QString(251, 'a') + ".png"},
    {"OneByteOver", QString(252, 'a'), ".jpg", 255, QString(251, 'a') + ".jpg"},
    {"ChineseCutAtCharacter", k84Chinese, ".png", 255, QString(83, QChar(0x6C49)) + ".png"},
    {"StampAndExtensionKept", k84Chinese, "_140509042.jpg", 255, QString(80, QChar(0x6C49)) + "_140509042.jpg"},
    {"CounterKept", k84Chinese, "_140509042_12.png", 255, QString(79, QChar(0x6C49)) + "_140509042_12.png"},
    {"SurrogatePairNotSplit", QString("a") + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), ".png", 10,
     QString("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + ".png"},
    {"CombiningMarkStaysWithItsLetter", QString::fromUtf8("abe\xCC\x81"), ".png", 8, "ab.png"},
};

class FittedName : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedName, CutsTheStemAtACharacterAndKeepsTheTail) {
    EXPECT_EQ(fittedName(GetParam().stem, GetParam().tail, GetParam().maxBytes), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(Names, FittedName, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 84 Chinese characters: the plain name, the stamped one and the counted
// ones are all written, each within the 255 bytes, with its extension.
class LongName : public ::testing::TestWithParam<const char*> {};

TEST_P(LongName, IsShortenedForEveryNameOfTheFreeNameRule) {
    QTemporaryDir dir;
    const QString extension = GetParam();
    const QString wanted = dir.filePath(k84Chinese + extension);
    QStringList written;
    for (int i = 0; i < 3; ++i) written << QFileInfo(writeNewFile(wanted, bytes("x"), stoppedClock())).fileName();
    EXPECT_EQ(written, (QStringList{QString(83, QChar(0x6C49)) + extension,
                                    QString(80, QChar(0x6C49)) + "_140509042" + extension,
                                    QString(79, QChar(0x6C49)) + "_140509042_2" + extension}));
    for (const QString& name : written) EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_EQ(entries(dir).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Types, LongName, ::testing::Values(".png", ".jpg"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace tervona::label
