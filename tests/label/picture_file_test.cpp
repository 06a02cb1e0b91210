// Picture files read back with libpng and libjpeg, and the rule that never
// overwrites a file.
#include "label/picture_file.h"

#include <jpeglib.h>
#include <png.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"
#include "label/logo_picture.h"

namespace tervona::label {
namespace {

// A label-like picture: white with a dark block and a coloured one.
QImage samplePicture() {
    // The width of 37 makes a row 111 bytes, while QImage pads each scanline to 112. An encoder
    // that copied whole scanlines would therefore shift pixels, which the pixel tests would catch.
    QImage image(37, 23, QImage::Format_RGB888);
    image.fill(Qt::white);
    // Dark block at x 4–19, y 3–14; red block at x 25–34, y 16–21. The JPEG test samples (10,8),
    // (30,19) and the white (1,20).
    for (int y = 3; y < 15; ++y)
        for (int x = 4; x < 20; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 16; y < 22; ++y)
        for (int x = 25; x < 35; ++x) image.setPixel(x, y, qRgb(200, 30, 40));
    return image;
}

// Walks the chunks after the 8-byte PNG signature. Each chunk is a 4-byte big-endian length, a
// 4-byte type, the data and a 4-byte CRC, hence the step of 12 + length. The CRC is not checked.
std::vector<std::string> pngChunkNames(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> names;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // Only the top byte needs a wider type for its 24-bit shift; the other shifts fit in int
        // after promotion.
        const std::size_t length = (std::size_t(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                                   (bytes[at + 2] << 8) | bytes[at + 3];
        names.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        at += 12 + length;
    }
    return names;
}

// What libpng reports about the file, plus its rows read back without any transform.
struct PngReadBack {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    bool hasTrns = false;
    png_color_16 transparent{};
    std::vector<unsigned char> pixels;  // RGB rows
};

// Feeds libpng from memory through a read callback that advances a cursor. On any error libpng
// jumps back to the setjmp point, where the failure is recorded and an empty result returned. The
// rows are read as stored, so the buffer holds 3 bytes per pixel, which matches only the 8-bit RGB
// the tests expect.
PngReadBack readPng(const std::vector<unsigned char>& bytes) {
    PngReadBack out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const std::vector<unsigned char>* bytes;
        std::size_t at;
    } source{&bytes, 0};
    png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::copy_n(s->bytes->data() + s->at, length, data);
        s->at += length;
    });
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "libpng could not read the file";
        return {};
    }
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, &out.interlace,
                 nullptr, nullptr);
    png_color_16p trns = nullptr;
    // png_get_tRNS returns flag bits; the mask turns them into presence of the chunk.
    out.hasTrns = png_get_tRNS(png, info, nullptr, nullptr, &trns) & PNG_INFO_tRNS;
    if (out.hasTrns) out.transparent = *trns;
    out.pixels.resize(std::size_t(out.width) * out.height * 3);
    for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, &out.pixels[y * out.width * 3], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// Exactly IHDR, tRNS, one or more IDAT, then IEND: no gamma, physical-size or text chunks. White
// (255,255,255) is the transparent colour.
TEST(PngFile, TruecolourWithWhiteTransparentAndOnlyTheFourChunkKinds) {
    const std::vector<unsigned char> bytes = encodePng(samplePicture());
    const auto names = pngChunkNames(bytes);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "IHDR");
    EXPECT_EQ(names[1], "tRNS");
    EXPECT_EQ(names.back(), "IEND");
    for (std::size_t i = 2; i + 1 < names.size(); ++i) EXPECT_EQ(names[i], "IDAT");
    const PngReadBack png = readPng(bytes);
    EXPECT_EQ(png.width, 37u);
    EXPECT_EQ(png.height, 23u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    ASSERT_TRUE(png.hasTrns);
    EXPECT_EQ(png.transparent.red, 255);
    EXPECT_EQ(png.transparent.green, 255);
    EXPECT_EQ(png.transparent.blue, 255);
}

TEST(PngFile, PixelsComeBackExactly) {
    const QImage picture = samplePicture();
    const PngReadBack png = readPng(encodePng(picture));
    // 37 × 23 × 3 = 2553 bytes.
    ASSERT_EQ(png.pixels.size(), std::size_t(37 * 23 * 3));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            const unsigned char* p = &png.pixels[std::size_t(y * 37 + x) * 3];
            // qRgb gives an opaque value, which is what pixel() returns for an RGB888 image.
            ASSERT_EQ(qRgb(p[0], p[1], p[2]), picture.pixel(x, y)) << x << "," << y;
        }
}

// Pictures that take the encoder's other ways: rows that differ from the
// row above in every byte, more rows than one piece handed to the compressor,
// more compressed bytes than one IDAT chunk holds, and a picture that is not
// RGB888 yet.
QImage noisePicture(int width, int height, QImage::Format format) {
    // A fixed seed and an LCG make the noise the same on every run. Each pixel takes three
    // different byte slices of the state, so neighbouring bytes rarely repeat.
    QImage image(width, height, format);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic, so the state wraps modulo 2^32 without undefined behaviour.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb(int(state >> 24), int(state >> 16) & 255, int(state >> 8) & 255));
        }
    return image;
}

TEST(PngFile, LargeAndNoisyPicturesComeBackExactlyThroughLibpngAndQt) {
    // 700 × 300 is many rows and much data, 1 × 1 is the smallest picture, and the RGB32 one has
    // to be converted before encoding.
    for (const QImage& picture : {noisePicture(700, 300, QImage::Format_RGB888), noisePicture(1, 1, QImage::Format_RGB888),
                                  noisePicture(90, 40, QImage::Format_RGB32)}) {
        const std::vector<unsigned char> bytes = encodePng(picture);
        const PngReadBack png = readPng(bytes);
        ASSERT_EQ(png.width, png_uint_32(picture.width()));
        ASSERT_EQ(png.height, png_uint_32(picture.height()));
        // Decoding again with Qt checks that a second, independent reader accepts the file.
        const QImage viaQt = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
        ASSERT_FALSE(viaQt.isNull());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const unsigned char* p = &png.pixels[std::size_t(y * picture.width() + x) * 3];
                ASSERT_EQ(qRgb(p[0], p[1], p[2]), picture.pixel(x, y)) << x << "," << y;
                // Qt's pixel carries alpha, so only the 24 colour bits are compared.
                ASSERT_EQ(viaQt.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << x << "," << y;
            }
    }
    // IHDR, tRNS and IEND are three chunks, so more than 5 means at least three IDAT chunks.
    EXPECT_GT(pngChunkNames(encodePng(noisePicture(700, 300, QImage::Format_RGB888))).size(), 5u);
}

// progressive and arithmetic start true, so the EXPECT_FALSE checks pass only once the header has
// really set them.
struct JpegReadBack {
    int width = 0, height = 0, components = 0;
    bool progressive = true, arithmetic = true, jfif = false;
    J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
    int lumaDc = 0;  // first entry of the luminance quantisation table
    QImage image;
};

JpegReadBack readJpeg(const std::vector<unsigned char>& bytes) {
    JpegReadBack out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // exits on error, which fails the test
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    out.width = int(info.image_width);
    out.height = int(info.image_height);
    out.components = info.num_components;
    out.progressive = info.progressive_mode;
    out.arithmetic = info.arith_code;
    out.jfif = info.saw_JFIF_marker;
    out.colourSpace = info.jpeg_color_space;
    // Table 0 can be absent; 0 then stands for no table.
    out.lumaDc = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    // Only the header comes from libjpeg; the pixels come from decodeJpeg, the code under test,
    // with "x" as its path.
    jpeg_destroy_decompress(&info);
    out.image = decodeJpeg(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), "x");
    return out;
}

TEST(JpegFile, BaselineJfifInColourAtQualityNinety) {
    const std::vector<unsigned char> bytes = encodeJpeg(samplePicture());
    const JpegReadBack jpeg = readJpeg(bytes);
    EXPECT_EQ(jpeg.width, 37);
    EXPECT_EQ(jpeg.height, 23);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.colourSpace, JCS_YCbCr);
    EXPECT_FALSE(jpeg.progressive);
    EXPECT_FALSE(jpeg.arithmetic);
    EXPECT_TRUE(jpeg.jfif);
    EXPECT_EQ(jpeg.lumaDc, 3);  // 16 scaled to 20 % at quality 90
    // A baseline frame marker (SOF0) and no other frame kind.
    bool sof0 = false;
    // Any FF C0 byte pair counts as the frame marker. Progressive and arithmetic frames are
    // already ruled out by the header flags.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) sof0 = true;
    EXPECT_TRUE(sof0);
    // Opaque white background, the colours close to what was drawn.
    EXPECT_GE(qRed(jpeg.image.pixel(1, 20)), 250);
    EXPECT_LE(qRed(jpeg.image.pixel(10, 8)), 10);
    EXPECT_NEAR(qRed(jpeg.image.pixel(30, 19)), 200, 12);
}

TEST(JpegDecode, NotAJpegIsAClearError) {
    try {
        // The bytes start with the PNG signature, so the file is readable but not a JPEG. The
        // message must name both the path and the expected format.
        decodeJpeg(QByteArray("\x89PNG\r\n\x1a\n...."), "/tmp/logo.jpg");
        FAIL();
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains("/tmp/logo.jpg"));
        EXPECT_TRUE(error.message().contains("JPEG"));
    }
    EXPECT_THROW(decodeJpeg(QByteArray(), "empty.jpg"), LabelError);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // On failure the text "missing" comes back, so a comparison shows a visible wrong value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// A clock stopped at 14:05:09.042, as if every save happened in one millisecond.
Clock stoppedClock() {
    // Every call returns the same instant, forcing each later save onto the collision path.
    return [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 42)); };
}

// The first save keeps the name. The second adds the time as HHmmsszzz (14:05:09.042 → 140509042).
// Later ones add _2, _3 and so on. Earlier files keep their bytes, and exactly four files exist.
TEST(FreeName, NeverOverwritesAndCountsOnWhenTheStampIsTaken) {
    QTemporaryDir dir;
    const QString base = dir.filePath("a");
    const std::vector<unsigned char> one{'1'}, two{'2'}, three{'3'}, four{'4'};
    EXPECT_EQ(writeNewFile(base + ".png", one, stoppedClock()), base + ".png");
    EXPECT_EQ(writeNewFile(base + ".png", two, stoppedClock()), base + "_140509042.png");
    EXPECT_EQ(writeNewFile(base + ".png", three, stoppedClock()), base + "_140509042_2.png");
    EXPECT_EQ(writeNewFile(base + ".png", four, stoppedClock()), base + "_140509042_3.png");
    EXPECT_EQ(fileBytes(base + ".png"), "1");
    EXPECT_EQ(fileBytes(base + "_140509042.png"), "2");
    EXPECT_EQ(fileBytes(base + "_140509042_2.png"), "3");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST(FreeName, TheExtensionIsAlwaysAppendedToTheTypedName) {
    QTemporaryDir dir;
    // The extension is appended even when the typed name already ends in it, so a.png becomes
    // a.png.png.
    const QString path = writeLabelPicture(samplePicture(), PictureType::Png, dir.filePath("a.png"));
    EXPECT_EQ(path, dir.filePath("a.png.png"));
    EXPECT_EQ(writeLabelPicture(samplePicture(), PictureType::Jpg, dir.filePath("b")), dir.filePath("b.jpg"));
}

TEST(FreeName, AFolderThatDoesNotExistIsAnErrorAndLeavesNothing) {
    QTemporaryDir dir;
    // Missing folders are not created; the write fails with a message starting with the fixed
    // text.
    const QString path = dir.filePath("no/such/folder/a.png");
    try {
        writeNewFile(path, std::vector<unsigned char>{'x'});
        FAIL();
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法创建文件：")));
    }
    // AllEntries counts folders too, so a partly created folder path would show here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
}  // namespace tervona::label
