// The worker that writes label files: item order, never overwriting, and a
// failure that stops everything after it.
#include "batch/label_file_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <QFileInfo>
#include <numeric>

#include "label/label_error.h"

namespace tervona::batch {
namespace {

QImage picture(int shade) {
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(QColor(shade, shade, shade));
    return image;
}

class LabelFileWriterTest : public ::testing::Test {
protected:
    LabelFileWriter::Written record() {
        return [this](int k, const QString& path) {
            std::lock_guard lock(mutex);
            items.push_back(k);
            paths << path;
        };
    }
    QTemporaryDir dir;
    std::mutex mutex;
    std::vector<int> items;
    QStringList paths;
};

TEST_F(LabelFileWriterTest, SameNamesBecomeSeparateFilesListedInItemOrder) {
    const QDateTime fixed(QDate(2024, 1, 2), QTime(3, 4, 5, 6));
    {
        LabelFileWriter writer(record(), [&] { return fixed; });
        for (int k = 1; k <= 20; ++k)
            writer.put({picture(k), k, dir.filePath("same"), label::PictureType::Png, k == 20});
        writer.finish();
    }
    std::vector<int> order(20);
    std::iota(order.begin(), order.end(), 1);
    EXPECT_EQ(items, order);
    ASSERT_EQ(paths.size(), 20);
    EXPECT_EQ(paths[0], dir.filePath("same.png"));
    EXPECT_EQ(paths[1], dir.filePath("same_030405006.png"));
    EXPECT_EQ(paths[2], dir.filePath("same_030405006_2.png"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 20);
    // Each file holds its own picture, not a later one's.
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(qRed(QImage(paths[k - 1]).pixel(0, 0)), k) << k;
}

TEST_F(LabelFileWriterTest, FailureStopsTheWriterAndNothingAfterItIsWritten) {
    LabelFileWriter writer(record());
    writer.put({picture(1), 1, dir.filePath("a"), label::PictureType::Png, false});
    writer.put({picture(2), 2, dir.filePath("gone/b"), label::PictureType::Png, false});
    // The failure surfaces at a later put or at the end, and stays.
    for (int k = 3; k <= 10; ++k) {
        try {
            writer.put({picture(k), k, dir.filePath("c" + QString::number(k)), label::PictureType::Jpg, false});
        } catch (const label::LabelError& error) {
            EXPECT_EQ(error.kind(), label::LabelError::Kind::Output);
            break;
        }
    }
    try {
        writer.finish();
        ADD_FAILURE() << "the failed file was not reported";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.kind(), label::LabelError::Kind::Output);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法创建文件：") + dir.filePath("gone/b.png")))
            << error.message().toStdString();
    }
    EXPECT_EQ(items, std::vector<int>{1});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.png"});
}

// What a run leaves: the listing in the order of the written callback, and
// each file's name and picture as its format's reader decodes it. Pictures,
// not bytes: igzip may pack the same rows into a different valid stream from
// one run to the next.
struct RunResult {
    QStringList listing;
    std::vector<std::pair<QString, QImage>> files;
};

// Items come in threes of one name, so the free-name rule adds time stamps
// and counters; every fifth three are JPEG.
RunResult writeRun(int workers, const QString& folder) {
    const QDateTime fixed(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    RunResult result;
    {
        LabelFileWriter writer([&](int, const QString& path) { result.listing << QFileInfo(path).fileName(); },
                               [&] { return fixed; }, workers);
        for (int k = 1; k <= 60; ++k) {
            const int three = (k + 2) / 3;
            const QString name = QStringLiteral("item%1").arg(three);
            const auto type = three % 5 == 0 ? label::PictureType::Jpg : label::PictureType::Png;
            writer.put({picture(k * 4), k, folder + "/" + name, type, k == 60});
        }
        writer.finish();
    }
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QImage decoded(folder + "/" + name);
        EXPECT_FALSE(decoded.isNull()) << name.toStdString();
        result.files.emplace_back(name, decoded.convertToFormat(QImage::Format_RGB888));
    }
    return result;
}

// The run's thread alone (0 workers) is the one-thread run the others must match.
TEST(LabelFileWriterWorkers, ManyWorkersWriteExactlyTheFilesNamesAndListingOfOne) {
    QTemporaryDir one;
    const RunResult alone = writeRun(0, one.path());
    ASSERT_EQ(alone.listing.size(), 60);
    EXPECT_EQ(alone.listing.mid(0, 3), QStringList({"item1.png", "item1_070809010.png", "item1_070809010_2.png"}));
    EXPECT_EQ(alone.listing.mid(12, 3), QStringList({"item5.jpg", "item5_070809010.jpg", "item5_070809010_2.jpg"}));
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        QTemporaryDir many;
        const RunResult together = writeRun(workers, many.path());
        EXPECT_EQ(together.listing, alone.listing);
        ASSERT_EQ(together.files.size(), alone.files.size());
        for (std::size_t i = 0; i < alone.files.size(); ++i) {
            EXPECT_EQ(together.files[i].first, alone.files[i].first);
            EXPECT_TRUE(together.files[i].second == alone.files[i].second) << alone.files[i].first.toStdString();
        }
    }
}

class LabelFileWriterThreads : public ::testing::TestWithParam<int> {};

// Whichever thread checks the refused label, the run's or a worker.
INSTANTIATE_TEST_SUITE_P(Workers, LabelFileWriterThreads, ::testing::Values(0, 1, 4));

TEST_P(LabelFileWriterThreads, FailedCheckStopsAtItsLabelAndNothingAfterItIsWritten) {
    QTemporaryDir dir;
    QStringList listing;
    LabelFileWriter writer([&](int, const QString& path) { listing << QFileInfo(path).fileName(); },
                           label::systemClock(), GetParam());
    const label::LabelCheck refuse = [](const QImage&) {
        throw label::LabelError(QStringLiteral("第 5 个不可读"), label::LabelError::Kind::Check);
    };
    bool refused = false;
    try {
        for (int k = 1; k <= 30; ++k)
            writer.put({picture(k), k, dir.filePath(QString::number(k)), label::PictureType::Png, k == 30,
                        k == 5 ? refuse : label::LabelCheck()});
        writer.finish();
    } catch (const label::LabelError& error) {
        refused = true;
        EXPECT_EQ(error.kind(), label::LabelError::Kind::Check);
        EXPECT_EQ(error.message(), QStringLiteral("第 5 个不可读"));
    }
    EXPECT_TRUE(refused);
    // The run then finishes its output: the labels before the refused one are all out.
    writer.finish();
    EXPECT_EQ(listing, QStringList({"1.png", "2.png", "3.png", "4.png"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"1.png", "2.png", "3.png", "4.png"}));
}

}  // namespace
}  // namespace tervona::batch
