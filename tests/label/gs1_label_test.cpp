// GS1 content on a label: which entries make GS1 symbols, the refusals, a
// Digital Link address encoded as it stands, and the element string in the note.
#include <gtest/gtest.h>

#include "encode/module_bitmap.h"
#include "label/label_composer.h"
#include "label/label_error.h"
#include "label/single_commands.h"
#include "label/symbol_encoding.h"

namespace tervona::label {
namespace {

// A GS1 element string with parenthesised application identifiers; the GTIN after (01) ends in its
// correct check digit 2.
const std::u16string kElementString = u"(01)06901234567892(17)261231(10)A1B2(21)000123";

// Equal only if both sizes match and every module has the same darkness.
bool sameModules(const encode::ModuleBitmap& a, const encode::ModuleBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.isDark(x, y) != b.isDark(x, y)) return false;
    return true;
}

// Encodes with the GS1 flag set and returns the LabelError message. It returns an empty QString
// when encoding succeeds, so a case that expects a refusal fails with a visible mismatch.
QString refusalOf(const std::u16string& content, int entry) {
    try {
        encodeContent(content, entry, "GBK", true);
    } catch (const LabelError& error) {
        return error.message();
    }
    return {};
}

// Every entry but PDF417 makes a GS1 symbol of the element string, unlike
// the plain symbol of the same text.
TEST(Gs1Label, EveryEntryButPdf417MakesAGs1Symbol) {
    // Entries 0 to 10; entry 11, PDF417, is refused (see kRefusals).
    for (int entry = 0; entry <= 10; ++entry) {
        const auto gs1 = encodeContent(kElementString, entry, "GBK", true);
        ASSERT_TRUE(gs1) << entry;
        EXPECT_FALSE(gs1->empty()) << entry;
        const auto plain = encodeContent(kElementString, entry, "GBK");
        // The GS1 symbol and the plain symbol of the same text must differ, which shows the flag
        // actually changes the encoding.
        EXPECT_FALSE(sameModules(*gs1, *plain)) << entry;
    }
}

struct RefusalCase {
    const char* name;
    std::u16string content;
    int entry;
    QString message;
};

// Each case pairs content and an entry with the exact message. Entries 0 and 7 both reject the
// same wrong check digit 3 with one text, so the project's own QR road and zint agree.
const RefusalCase kRefusals[] = {
    {"Pdf417TakesNoGs1", kElementString, 11,
     "PDF417 不能做成 GS1 码：请选择 QR Code、Data Matrix 等支持 GS1 的类型，或取消“GS1 数据”。"},
    {"DigitalLinkOnlyInQrCode", u"https://id.example.cn/01/06901234567892/21/1", 7,
     "GS1 数字链接网址只能做成 QR Code：请选择 QR Code，或改用带括号的应用标识符。"},
    {"WrongCheckDigitOnOurQr", u"(01)06901234567893", 0, "GS1 数据不正确：(01) 的校验位应为 2，实际是 3"},
    {"WrongCheckDigitOnZint", u"(01)06901234567893", 7, "GS1 数据不正确：(01) 的校验位应为 2，实际是 3"},
    {"PlainTextIsNoElementString", u"SN000123", 6,
     "GS1 数据不正确：GS1 数据要用带括号的应用标识符写成，例如 (01)06901234567892(21)000123"},
};

class Gs1LabelRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Gs1LabelRefusal, NamesTheRule) {
    EXPECT_EQ(refusalOf(GetParam().content, GetParam().entry), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1LabelRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries 0 (own QR, Auto) and 6 (zint QR Code) must draw identical modules for this address with
// or without the GS1 flag.
TEST(Gs1Label, ADigitalLinkAddressIsEncodedAsItStands) {
    const std::u16string address = u"https://id.example.cn/01/06901234567892/21/000123";
    for (int entry : {0, 6}) {
        const auto gs1 = encodeContent(address, entry, "GBK", true);
        const auto plain = encodeContent(address, entry, "GBK");
        ASSERT_TRUE(gs1 && plain);
        EXPECT_TRUE(sameModules(*gs1, *plain)) << entry;
    }
}

// Square-bracket input with cb_gs1_text set: the note is switched on even though cb_note was
// false, and it shows the string in parentheses. Without cb_gs1_text the note keeps its default
// value.
TEST(Gs1Label, TheElementStringInParenthesesBecomesTheNote) {
    LabelSettings settings;
    settings.cb_gs1 = true;
    settings.cb_gs1_text = true;
    settings.cb_note = false;
    const QString content = QStringLiteral("[01]06901234567892[21]000123");
    // value() throws if the preview made no label, so a missing label fails the test.
    const ComposedLabel made = runSinglePreview(content, settings).label.value();
    EXPECT_TRUE(made.settings.cb_note);
    EXPECT_EQ(made.settings.edt_note, QStringLiteral("(01)06901234567892(21)000123"));

    LabelSettings without;
    without.cb_gs1 = true;
    const ComposedLabel plain = runSinglePreview(content, without).label.value();
    EXPECT_EQ(plain.settings.edt_note, LabelSettings{}.edt_note);
}

}  // namespace
}  // namespace tervona::label
