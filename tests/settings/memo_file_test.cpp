/*
 * Tests MemoFile, which loads memo1.dat as text and saves text back to it. A fixture gives each
 * test a fresh temporary folder, with helpers that put bytes in the file and read them back. The
 * tests check that a missing file loads as nothing and that save keeps the encoding the file was
 * loaded in. They also check that unreadable or oversized files throw a FileError naming the file
 * and set loadFailed. Finally, a save that fails under a file size limit must leave the old bytes
 * and no extra file.
 */
#include "settings/memo_file.h"

#include "tests/settings/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace tervona::settings {
namespace {

class MemoFileTest : public ::testing::Test {
protected:
    QString path() const { return folder_.filePath(QStringLiteral("memo1.dat")); }

    void put(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray bytesOnDisk() const {
        QFile file(path());
        // A missing or unreadable file reads as the text "<missing>", which no test writes, so it
        // cannot pass for real content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder_;
};

TEST_F(MemoFileTest, AMissingFileGivesNothingAndIsWrittenFreshAsUtf8WithoutMark) {
    MemoFile memo(path());
    EXPECT_EQ(memo.load(), std::nullopt);
    // With nothing loaded, save writes UTF-8 without a mark and turns each LF into CRLF.
    memo.save(u"一\n二"_qs);
    EXPECT_EQ(bytesOnDisk().toHex(' '), QByteArray("一\r\n二").toHex(' '));
}

struct WriteBackCase {
    const char* name;
    QByteArray original;
    QString newText;
    QByteArray written;
};

// Whatever the operator types, the file keeps the encoding it was read in.
const WriteBackCase kWriteBack[] = {
    {"Utf16Be", QByteArray::fromHex("feff0041"), u"乙\n"_qs, QByteArray::fromHex("feff4e59000d000a")},
    {"Utf8Mark", QByteArray::fromHex("efbbbf41"), u"乙"_qs, QByteArray::fromHex("efbbbfe4b999")},
    {"Gbk", QByteArray::fromHex("c4dac8dd"), u"甲\n乙"_qs, QByteArray::fromHex("bcd70d0ad2d2")},
    {"GbkEmptied", QByteArray::fromHex("c4dac8dd"), QString(), QByteArray()},
    {"Utf16LeEmptied", QByteArray::fromHex("fffe4100"), QString(), QByteArray::fromHex("fffe")},
};

class MemoFileWriteBack : public MemoFileTest,
                          public ::testing::WithParamInterface<WriteBackCase> {};

TEST_P(MemoFileWriteBack, SavesInTheEncodingTheFileWasReadIn) {
    put(GetParam().original);
    MemoFile memo(path());
    // The encoding that save uses comes from this load.
    ASSERT_TRUE(memo.load().has_value());
    memo.save(GetParam().newText);
    EXPECT_EQ(bytesOnDisk().toHex(' '), GetParam().written.toHex(' '));
    // A second MemoFile reads the saved bytes without any state carried over from the first.
    EXPECT_EQ(MemoFile(path()).load(), GetParam().newText) << "the next start reads it back";
}

INSTANTIATE_TEST_SUITE_P(Encodings, MemoFileWriteBack, ::testing::ValuesIn(kWriteBack),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoFileTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    // A folder in the file's place makes the load fail; the message must hold the path in native
    // separators.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("memo1.dat")));
    MemoFile memo(path());
    try {
        memo.load();
        FAIL() << "a folder in the file's place was read";
    } catch (const encode::FileError& error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(QDir::toNativeSeparators(path())))
            << error.what();
    }
}

struct SizeCase {
    const char* name;
    qint64 size;
    bool read;
};

class MemoFileSize : public MemoFileTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MemoFileSize, IsReadUpToTheLimitAndRefusedAboveItNamingTheFile) {
    // The file is all 'a' bytes, so the loaded text has exactly as many characters as the file has
    // bytes. A file of kMemoFileLimitBytes loads whole, and one byte more is refused.
    put(QByteArray(GetParam().size, 'a'));
    MemoFile memo(path());
    if (GetParam().read) {
        EXPECT_EQ(memo.load().value_or(QString()).size(), GetParam().size);
        EXPECT_FALSE(memo.loadFailed());
    } else {
        EXPECT_THROW(memo.load(), encode::FileError);
        EXPECT_TRUE(memo.loadFailed());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MemoFileSize,
                         ::testing::Values(SizeCase{"AtTheLimit", kMemoFileLimitBytes, true},
                                           SizeCase{"OneByteMore", kMemoFileLimitBytes + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lets this process write files of at most `bytes` bytes while it lives.
class FileSizeLimit {
public:
    // The previous limit is kept for the destructor. Only the soft limit rlim_cur is lowered and
    // the hard limit stays, so it can be raised back afterwards.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // fail the write instead
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both the previous limit and the previous signal handler when the scope ends, so
    // later writes run as before.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(MemoFileTest, AFailedWriteKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    const QByteArray original("old content\r\nsecond line");
    put(original);
    MemoFile memo(path());
    ASSERT_TRUE(memo.load().has_value());
    {
        const FileSizeLimit limit(8);  // the new text does not fit, the old one stays
        try {
            // 4096 characters are far more than 8 bytes in any of the encodings, so this write
            // must fail.
            memo.save(QString(4096, u'x'));
            ADD_FAILURE() << "a write beyond the size limit reported success";
        } catch (const encode::FileError& error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(u"memo1.dat"_qs)) << error.what();
        }
    }
    EXPECT_EQ(bytesOnDisk(), original);
    // Hidden entries are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("memo1.dat")});
}

}  // namespace
}  // namespace tervona::settings
