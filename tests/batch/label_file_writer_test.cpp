// The worker that writes label files: item order, never overwriting, and a
// failure that stops everything after it.
#include "batch/label_file_writer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <numeric>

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
        } catch (const OutputError&) {
            break;
        }
    }
    try {
        writer.finish();
        ADD_FAILURE() << "the failed file was not reported";
    } catch (const OutputError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法创建文件：") + dir.filePath("gone/b.png")))
            << error.message().toStdString();
    }
    EXPECT_EQ(items, std::vector<int>{1});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.png"});
}

}  // namespace
}  // namespace tervona::batch
