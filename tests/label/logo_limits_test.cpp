// Logo files whose header claims a picture too large for memory, or that are
// too large themselves, are refused before anything of that size is made.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "label/label_error.h"
#include "label/logo_picture.h"
#include "label/picture_file.h"

namespace tervona::label {
namespace {

// A real 16 x 16 JPEG whose frame header then claims width x height.
QByteArray jpegClaiming(int width, int height) {
    // A real picture is encoded so that the rest of the JPEG stays valid; only the frame header's
    // size fields are then rewritten.
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(Qt::red);
    const std::vector<unsigned char> encoded = encodeJpeg(picture);
    QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), qsizetype(encoded.size()));
    // FF C0 marks a baseline frame; without one, an empty array is returned.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) return {};
    // FF C0, length (2), precision (1), then height and width (2 each, big-endian).
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("logo.jpg");
    QFile file(path);
    // An empty path reports a failed write, which the callers assert against.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

struct ClaimCase {
    const char* name;
    int width;
    int height;
};

class LogoHeaderClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(LogoHeaderClaim, AboveTheLimitsIsRefusedAsTooLarge) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, jpegClaiming(GetParam().width, GetParam().height));
    ASSERT_FALSE(path.isEmpty());
    try {
        loadLogoPicture(path);
        FAIL() << "the logo was decoded";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("太大"))) << error.what();
        // The message must name the claimed width, so the refusal is shown to come from the header
        // and not from a decode of 16 x 16 pixels.
        EXPECT_TRUE(error.message().contains(QString::number(GetParam().width))) << error.what();
    }
}

// The first three pass 16384 on at least one side; the last keeps both sides under that yet claims
// 50,005,000 pixels.
INSTANTIATE_TEST_SUITE_P(Claims, LogoHeaderClaim, ::testing::Values(
    ClaimCase{"Largest", 65500, 65500},
    ClaimCase{"WideBeyondTheSide", 16385, 16},
    ClaimCase{"TallBeyondTheSide", 16, 16385},
    ClaimCase{"TooManyPixels", 10000, 5001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogoHeaderClaimInMemory, AboveTheLimitsIsRefusedAsTooLarge) {
    // Bytes decoded from memory meet the same check as a file.
    EXPECT_THROW(decodeJpeg(jpegClaiming(65500, 65500), "logo.jpg"), LabelError);
}

TEST(LogoWithinLimits, DecodesToItsOwnSize) {
    QTemporaryDir dir;
    const std::optional<QImage> logo = loadLogoPicture(writeFile(dir, jpegClaiming(16, 16)));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), QSize(16, 16));
    // Above 200, not 255, because JPEG compression may shift the red slightly.
    EXPECT_GT(qRed(logo->pixel(8, 8)), 200);
}

TEST(LogoFileSize, AFileAboveTheCapIsRefusedWithoutDecoding) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, jpegClaiming(16, 16));
    QFile file(path);
    // One byte past the cap, so the message must state the cap itself.
    ASSERT_TRUE(file.resize(kMaxLogoFileBytes + 1));  // sparse: nothing is really written
    try {
        loadLogoPicture(path);
        FAIL() << "the logo was decoded";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(QString::number(kMaxLogoFileBytes))) << error.what();
    }
}

}  // namespace
}  // namespace tervona::label
