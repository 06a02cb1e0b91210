// Labels read back: every symbology entry gives a symbol that a reader decodes
// to the bytes the entry promises.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "encode/zint_refusal.h"
#include "label/single_commands.h"
#include "tests/label/scripted_dialogs.h"
#include "tests/label/label_pixels.h"
#include "tests/label/symbol_readers.h"

namespace tervona::label {
namespace {

using testing::readDataMatrix;
using testing::readQrCodes;

// A picture with room around the symbol, so that readers find a quiet zone.
LabelSettings roomySettings(int entry) {
    LabelSettings s;
    s.cb_codetype = entry;
    s.edt_all_w = "320";
    s.edt_all_h = "340";
    return s;
}

QImage labelFor(const QString& content, int entry) {
    LabelSettings s = roomySettings(entry);
    return runSinglePreview(content, s).label.value().image;
}

struct ReadBackCase {
    const char* name;
    int entry;
    const char16_t* content;
    std::string bytes;  // what the symbol carries
};

const ReadBackCase kQrCases[] = {
    {"Auto", 0, u"HELLO WORLD", "HELLO WORLD"},
    {"Numeric", 1, u"0123456789", "0123456789"},
    {"Alphanumeric", 2, u"AB-12 $%*+./:", "AB-12 $%*+./:"},
    {"Iso88591", 3, u"Grüße", "Gr\xFC\xDF" "e"},
    // The historic names: "without BOM" writes the byte order mark ...
    {"Utf8WithoutBom", 4, u"中文内容", "\xEF\xBB\xBF" "中文内容"},
    // ... and "with BOM" writes none.
    {"Utf8WithBom", 5, u"中文内容", "中文内容"},
    // Auto keeps non-Latin content as UTF-8 behind a byte order mark.
    {"AutoChinese", 0, u"中文", "\xEF\xBB\xBF" "中文"},
    // The zint QR Code gets the legacy code page: GBK bytes.
    {"ZintQrCodeGbk", 6, u"中文 ABC", "\xD6\xD0\xCE\xC4 ABC"},
    {"ZintQrCodeAscii", 6, u"https://example.com/a?b=1", "https://example.com/a?b=1"},
};

class QrReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(QrReadBack, ZbarDecodesTheLabel) {
    const ReadBackCase& c = GetParam();
    const auto found = readQrCodes(labelFor(QString::fromUtf16(c.content), c.entry));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Entries, QrReadBack, ::testing::ValuesIn(kQrCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataMatrixReadBack, LibdmtxDecodesTheLabel) {
    EXPECT_EQ(readDataMatrix(labelFor("Data Matrix 0042", 7)), "Data Matrix 0042");
}

TEST(OtherZintEntries, DrawASymbolInTheBox) {
    for (int entry : {8, 9, 10, 11}) {
        LabelSettings s = roomySettings(entry);
        s.cb_note = false;
        const auto label = runSinglePreview("TERVONA 12345", s).label.value();
        const QRect box(label.geometry.centreOffsetPx, label.geometry.borderPx, 200, 200);
        EXPECT_FALSE(testing::inkBounds(label.image, box).isEmpty()) << "entry " << entry;
        EXPECT_TRUE(box.contains(testing::inkBounds(label.image))) << "entry " << entry;
    }
}

TEST(EmptyContent, EncodesNothingButTheOrderMarkAndShowsThePlaceholder) {
    LabelSettings s = roomySettings(0);
    s.cb_showInfo = SideText::LeftOfSymbol;
    s.edt_all_w = "500";
    const auto result = runSinglePreview("", s);
    ASSERT_TRUE(result.label);
    EXPECT_TRUE(result.label->contentWasEmpty);
    const auto found = readQrCodes(result.label->image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "\xEF\xBB\xBF");
    // The placeholder is drawn left of the symbol as one line of side text.
    const auto& g = result.label->geometry;
    EXPECT_EQ(g.linePitchPx, g.pictureHeightPx - 40);
    EXPECT_FALSE(testing::inkBounds(result.label->image, QRect(g.borderPx, 20, 60, 20)).isEmpty());
}

TEST(EmptyContent, ANonEmptyEditorIsNotReplaced) {
    LabelSettings s;
    EXPECT_FALSE(runSinglePreview("x", s).label->contentWasEmpty);
}

TEST(ZintRefusal, StopsTheSaveWithZintsReasonAndWritesNothing) {
    QTemporaryDir dir;
    testing::ScriptedDialogs dialogs;
    dialogs.saveAnswer = dir.filePath("refused");
    LabelSettings s = roomySettings(7);  // Data Matrix refuses empty content
    try {
        runSingleSave("", s, dialogs);
        FAIL() << "a label without its symbol was saved";
    } catch (const encode::ZintRefusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("No input data"), std::string::npos) << refusal.what();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());  // no "保存完成"
}

}  // namespace
}  // namespace tervona::label
