// Our QR Code reader on the reader pictures of labels composed by the real
// label core: every QR entry, symbol sizes from a few pixels a module to
// many, with and without a logo, read exactly as zbar reads them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <tuple>

#include "batch/verify/qr_reader.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_text.h"
#include "label/picture_file.h"
#include "label/single_commands.h"

namespace tervona::verify {
namespace {

// The entry goes into cb_codetype as it stands, so the case list exercises entries 0 to 6; content
// is the text typed for the label.
struct LabelCase {
    const char* name;
    int entry;
    std::u16string content;
};

// Each case runs at four symbol sizes, with and without the logo: 9 × 4 × 2 = 72 tests.
const LabelCase kLabels[] = {
    {"DefaultSerial", 0, u"ABC0000000000001"},
    {"AutoChinese", 0, u"中文内容：二维码标签 No.12"},
    {"Numeric", 1, u"012345678901234567890123456789"},
    {"Alphanumeric", 2, u"TERVONA-42 $%*+./:"},
    {"Iso88591", 3, u"Grüße, señor Ñandú"},
    {"Utf8WithMark", 4, u"中文内容 Grüße"},
    {"Utf8WithoutMark", 5, u"长内容校验长内容校验长内容校验长内容校验长内容校验长内容校验"},
    {"ZintQrChinese", 6, u"中文 ABC 123"},
    {"ZintQrLong", 6, u"长内容校验长内容校验长内容校验长内容校验长内容校验长内容校验长内容校验长内容校验"},
};

// A logo of middle grey with a darker cross: dark enough to hide modules.
QString logoPicture(const QTemporaryDir& dir) {
    // A 64×64 grey picture with a black line along row 32 and column 32.
    QImage logo(64, 64, QImage::Format_RGB888);
    logo.fill(QColor(90, 90, 90));
    for (int i = 0; i < 64; ++i) {
        logo.setPixelColor(i, 32, Qt::black);
        logo.setPixelColor(32, i, Qt::black);
    }
    // The logo is written as a JPEG inside `dir`, and only its path goes into the settings, so
    // `dir` must outlive the composing.
    return label::writeLabelPicture(logo, label::PictureType::Jpg, dir.filePath("logo"));
}

class ComposedLabel : public ::testing::TestWithParam<std::tuple<LabelCase, int, bool>> {};

TEST_P(ComposedLabel, ReadsWhatZbarReads) {
    const auto& [c, symbolPx, logo] = GetParam();
    // Declared before composing, so the logo file lasts the whole test.
    QTemporaryDir dir;
    label::LabelSettings settings;
    settings.cb_codetype = c.entry;
    // Width and height are the same, so the symbol box is square; it runs from 60 px, a few pixels
    // a module, to 333 px.
    settings.edt_size_w = settings.edt_size_h = QString::number(symbolPx);
    if (logo) {
        settings.cb_logo = true;
        settings.label_logo = logoPicture(dir);
    }
    const QString content = QString::fromStdU16String(c.content);
    const label::ComposedLabel composed = label::runSinglePreview(content, settings).label.value();
    // The reader picture is scaled by readerScale of the label's pixels per module, so the
    // tolerances below are in reader-picture pixels.
    const double pixelsPerModule = labelPixelsPerModule(composed.parts.symbol, composed.symbolBox.size());
    const GreyPicture picture =
        readerPicture(composed.image, composed.symbolBox, readerScale(pixelsPerModule), pixelsPerModule);

    const std::optional<FoundSymbol> ours = decodeQrCode(picture);
    const std::optional<FoundSymbol> zbar = readQrCodeWithZbar(picture);
    // With a logo our reader may fail, so the bytes are only checked when it reads.
    if (ours) {
        EXPECT_EQ(ours->bytes, symbolTextFor(c.content, c.entry, settings.codepage).carried);
    }
    // Wherever zbar reads, ours must read too, find the same bytes and find a box in the same
    // place.
    if (zbar) {
        ASSERT_TRUE(ours.has_value()) << "zbar reads the label, ours does not";
        EXPECT_EQ(ours->bytes, zbar->bytes);
        // Half a module in reader-picture pixels, at least 1. For example, 6 pixels a module at a
        // scale of 1 up and 2 down gives 6 × 1 / 2 / 2 = 1.5, which the int cut makes 1.
        const int near = std::max(1.0, pixelsPerModule * readerScale(pixelsPerModule).up / readerScale(pixelsPerModule).down / 2);
        EXPECT_LE(std::abs(ours->box.left() - zbar->box.left()), near);
        EXPECT_LE(std::abs(ours->box.top() - zbar->box.top()), near);
        EXPECT_LE(std::abs(ours->box.right() - zbar->box.right()), near);
        EXPECT_LE(std::abs(ours->box.bottom() - zbar->box.bottom()), near);
    }
    // Without a logo, our reader must read the label even where zbar does not.
    if (!logo) {
        EXPECT_TRUE(ours.has_value()) << "our reader reads the label";
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, ComposedLabel,
                         ::testing::Combine(::testing::ValuesIn(kLabels), ::testing::Values(60, 117, 200, 333),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Names a test such as "Numeric_117px_Logo" or "Digits_60px".
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "px" +
                                    (std::get<2>(info.param) ? "_Logo" : "");
                         });

}  // namespace
}  // namespace tervona::verify
