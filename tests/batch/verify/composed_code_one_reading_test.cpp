// Our Code One reader on labels composed by the real label core: the symbol
// in the label's square at several sizes, read from the label's pixels and
// from the label shrunk smoothly as onto a 203 dpi printer, through the
// reader picture a verification makes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "batch/verify/code_one_reader.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_text.h"
#include "label/label_composer.h"
#include "label/single_commands.h"

namespace tervona::verify {
namespace {

constexpr int kCodeOneEntry = 8;

struct LabelCase {
    const char* name;
    std::u16string content;
};

const LabelCase kLabels[] = {
    {"DefaultSerial", u"ABC0000000000001"},
    {"Chinese", u"中文内容：条码标签 No.12"},
    {"Digits", u"012345678901234567890123456789"},
    {"LongMixed", u"Tervona 批次 2026-12-14 / lot 7b-x / 长内容校验长内容校验长内容校验"},
};

// The label's reader picture, from the label at its own pixels or shrunk
// smoothly by `shrink` (grey module edges, no whole pixels a module).
GreyPicture readerPictureOf(const label::ComposedLabel& composed, double shrink) {
    QImage image = composed.image;
    QRect box = composed.symbolBox;
    if (shrink != 1.0) {
        const QSize size = image.size() * shrink;
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        box = label::symbolBoxAtSize(composed, size);
    }
    const encode::ModuleBitmap& symbol = composed.parts.symbol;
    const double pixelsPerModule = labelPixelsPerModule(symbol, box.size());
    return readerPicture(image, box, readerScale(pixelsPerModule), pixelsPerModule);
}

class ComposedCodeOne : public ::testing::TestWithParam<std::tuple<LabelCase, int, double>> {};

TEST_P(ComposedCodeOne, ReadsTheBytesTheEntryPutIn) {
    const auto& [c, symbolPx, shrink] = GetParam();
    label::LabelSettings settings;
    settings.cb_codetype = kCodeOneEntry;
    settings.edt_size_w = settings.edt_size_h = QString::number(symbolPx);
    const label::ComposedLabel composed =
        label::runSinglePreview(QString::fromStdU16String(c.content), settings).label.value();
    const std::optional<FoundSymbol> found = decodeCodeOne(readerPictureOf(composed, shrink));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, symbolTextFor(c.content, kCodeOneEntry, settings.codepage).carried);
}

INSTANTIATE_TEST_SUITE_P(Labels, ComposedCodeOne,
                         ::testing::Combine(::testing::ValuesIn(kLabels), ::testing::Values(120, 200, 300),
                                            ::testing::Values(1.0, 0.64)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "px" +
                                    (std::get<2>(info.param) == 1.0 ? "" : "_Shrunk");
                         });

}  // namespace
}  // namespace tervona::verify
