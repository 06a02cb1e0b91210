// Our Code 16K and Code 49 readers on the reader pictures of labels composed
// by the real label core: the symbol stretched into the label's square at
// sizes from a few pixels a module to many, read back exactly.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "batch/verify/code16k_reader.h"
#include "batch/verify/code49_reader.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_text.h"
#include "label/single_commands.h"

namespace tervona::verify {
namespace {

// The entry goes into cb_codetype; 9 and 10 also choose the reader at the decode step.
struct StackedLabel {
    const char* name;
    int entry;
    std::u16string content;
};

// Five cases at three sizes give 15 tests.
const StackedLabel kStackedLabels[] = {
    {"Code16kSerial", 9, u"ABC0000000000001"},
    {"Code16kChinese", 9, u"中文标签 No.12"},
    {"Code16kLong", 9, u"Tervona lot A-17, serial 0001: abcdefghij 0123456789 XYZ!"},
    {"Code49Serial", 10, u"ABC0000000000001"},
    {"Code49Mixed", 10, u"Lot a-17 / 99.5% +TAX"},
};

class ComposedStacked : public ::testing::TestWithParam<std::tuple<StackedLabel, int>> {};

TEST_P(ComposedStacked, ReadsTheContentItCarries) {
    const auto& [c, symbolPx] = GetParam();
    label::LabelSettings settings;
    settings.cb_codetype = c.entry;
    // The symbol box is square, so a stacked symbol is stretched to fill it.
    settings.edt_size_w = settings.edt_size_h = QString::number(symbolPx);
    const QString content = QString::fromStdU16String(c.content);
    const label::ComposedLabel composed = label::runSinglePreview(content, settings).label.value();
    // The stretched module is seldom a whole number of label pixels; the reader picture is scaled
    // from this ratio.
    const double pixelsPerModule = labelPixelsPerModule(composed.parts.symbol, composed.symbolBox.size());
    const GreyPicture picture =
        readerPicture(composed.image, composed.symbolBox, readerScale(pixelsPerModule), pixelsPerModule);
    // Entry 9 goes to the Code 16K reader, and every other entry goes to Code 49.
    const std::optional<FoundSymbol> found = c.entry == 9 ? decodeCode16k(picture) : decodeCode49(picture);
    ASSERT_TRUE(found.has_value());
    // The expected bytes are what the entry carries under the settings' code page, not the UTF-16
    // text itself.
    EXPECT_EQ(found->bytes, symbolTextFor(c.content, c.entry, settings.codepage).carried);
}

INSTANTIATE_TEST_SUITE_P(Labels, ComposedStacked,
                         ::testing::Combine(::testing::ValuesIn(kStackedLabels), ::testing::Values(120, 200, 333)),
                         [](const auto& info) {
                             // Names a test such as "Code49Mixed_333px".
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "px";
                         });

}  // namespace
}  // namespace tervona::verify
