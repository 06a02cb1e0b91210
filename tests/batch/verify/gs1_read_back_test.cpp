// GS1 labels composed by the label core and read back by zbar, libdmtx and
// our own QR reader: each finds FNC1 in first position and the element string
// with GS between its fields, on the label and at a printer's dots.
#include <gtest/gtest.h>

#include <functional>

#include "batch/verify/label_verifier.h"
#include "batch/verify/symbol_reader.h"
#include "batch/verify/qr_reader.h"
#include "batch/verify/symbology_readers.h"
#include "label/single_commands.h"

namespace tervona::verify {
namespace {

using Reader = std::function<std::optional<FoundSymbol>(const GreyPicture&)>;

struct Gs1Case {
    const char* name;
    int entry;
    const char* content;
    const char* carried;  // what a reader hands on after the FNC1
};

// Our encoder's three modes (alphanumeric with GS as "%", numeric, byte with
// GS as it is), zint's QR Code and Data Matrix.
const Gs1Case kCases[] = {
    {"OurQrAlphanumeric", 0, "(01)06901234567892(17)261231(10)A1B2%(21)000123",
     "010690123456789217261231" "10A1B2%\x1D" "21000123"},
    {"OurQrNumeric", 0, "(01)06901234567892(17)261231", "010690123456789217261231"},
    {"OurQrByte", 0, "[01]06901234567892[10]lot-7b[21]a12", "010690123456789210lot-7b\x1D" "21a12"},
    {"OurQrWithAnyEncodingEntry", 5, "(01)06901234567892(21)SN1", "010690123456789221SN1"},
    {"ZintQrCode", 6, "(01)06901234567892(10)A1B2(21)000123", "010690123456789210A1B2\x1D" "21000123"},
    {"ZintDataMatrix", 7, "(01)06901234567892(17)261231(10)A1B2(21)000123",
     "010690123456789217261231" "10A1B2\x1D" "21000123"},
    {"ZintCode16k", 9, "(01)06901234567892(10)A1B2(21)000123", "010690123456789210A1B2\x1D" "21000123"},
    {"ZintCode49", 10, "(01)06901234567892(10)A1B2(21)000123", "010690123456789210A1B2\x1D" "21000123"},
};

label::ComposedLabel composeGs1(const Gs1Case& c, label::LabelSettings& settings) {
    settings.cb_codetype = c.entry;
    settings.cb_gs1 = true;
    settings.edt_size_w = settings.edt_size_h = QStringLiteral("240");
    return label::runSinglePreview(QString::fromUtf8(c.content), settings).label.value();
}

GreyPicture readerPictureOf(const QImage& image, const QRect& box, const label::ComposedLabel& made) {
    const double perModule = labelPixelsPerModule(made.parts.symbol, box.size());
    return readerPicture(GreyBox(image, box), readerScale(perModule), perModule);
}

std::vector<std::pair<const char*, Reader>> readersFor(int entry) {
    if (entry == 7) return {{"libdmtx", readDataMatrix}};
    if (entry > 7) return {{"ours", symbologyReader(entry)->read}};
    return {{"zbar", readQrCodeWithZbar}, {"ours", decodeQrCode}};
}

class Gs1ReadBack : public ::testing::TestWithParam<Gs1Case> {};

TEST_P(Gs1ReadBack, EveryReaderFindsFnc1FirstAndTheElementString) {
    label::LabelSettings settings;
    const label::ComposedLabel made = composeGs1(GetParam(), settings);
    const GreyPicture picture = readerPictureOf(made.image, made.symbolBox, made);
    for (const auto& [name, read] : readersFor(GetParam().entry)) {
        const std::optional<FoundSymbol> found = read(picture);
        ASSERT_TRUE(found) << name;
        EXPECT_TRUE(found->fnc1First) << name;
        EXPECT_EQ(found->bytes, GetParam().carried) << name;
    }
}

// The label painted again at a thermal printer's dots (0.64 of the picture,
// module widths differing by a dot) reads the same.
TEST_P(Gs1ReadBack, TheSameAtPrinterDots) {
    label::LabelSettings settings;
    const label::ComposedLabel made = composeGs1(GetParam(), settings);
    const QSize dots = made.image.size() * 0.64;
    const QImage page = label::composeAtSize(made, dots);
    const GreyPicture picture = readerPictureOf(page, label::symbolBoxAtSize(made, dots), made);
    for (const auto& [name, read] : readersFor(GetParam().entry)) {
        const std::optional<FoundSymbol> found = read(picture);
        ASSERT_TRUE(found) << name;
        EXPECT_TRUE(found->fnc1First) << name;
        EXPECT_EQ(found->bytes, GetParam().carried) << name;
    }
    // As the print stage reads a label back from the page.
    label::ComposedLabel printed = made;
    printed.image = page;
    printed.symbolBox = label::symbolBoxAtSize(made, dots);
    EXPECT_EQ(verifyLabel(QString::fromUtf8(GetParam().content), printed, made.settings).verdict, Verdict::Passed);
}

TEST_P(Gs1ReadBack, VerificationComparesTheElementString) {
    label::LabelSettings settings;
    const label::ComposedLabel made = composeGs1(GetParam(), settings);
    const VerifyResult passed = verifyLabel(QString::fromUtf8(GetParam().content), made, settings);
    EXPECT_EQ(passed.verdict, Verdict::Passed);
    // The same element string in square brackets is the same content.
    QString bracketed = QString::fromUtf8(GetParam().content);
    bracketed.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
    EXPECT_EQ(verifyLabel(bracketed, made, settings).verdict, Verdict::Passed);
    // Another element string is not, and the element string found is named.
    const VerifyResult failed = verifyLabel(QStringLiteral("(01)06901234567892(21)999"), made, settings);
    EXPECT_EQ(failed.verdict, Verdict::Failed);
    ASSERT_TRUE(failed.found);
    EXPECT_TRUE(failed.found->startsWith(QStringLiteral("(01)06901234567892("))) << failed.found->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, Gs1ReadBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain symbol of the same text has no FNC1: verification of a GS1 label
// refuses it rather than take the brackets' text for the element string.
TEST(Gs1ReadBackPlain, ASymbolWithoutFnc1FailsAGs1Check) {
    label::LabelSettings settings;
    settings.edt_size_w = settings.edt_size_h = QStringLiteral("240");
    const QString content = QStringLiteral("010690123456789221000123");
    const label::ComposedLabel plain = label::runSinglePreview(content, settings).label.value();
    settings.cb_gs1 = true;
    const VerifyResult result = verifyLabel(QStringLiteral("(01)06901234567892(21)000123"), plain, settings);
    EXPECT_EQ(result.verdict, Verdict::Failed);
    EXPECT_EQ(result.found, content);
}

// Our Code One reader does not yet take libzint's GS1 streams apart: such a
// label is written unverified, never refused as unreadable.
TEST(Gs1ReadBackCodeOne, IsNotVerifiedRatherThanRefused) {
    label::LabelSettings settings;
    const Gs1Case codeOne{"ZintCodeOne", 8, "(01)06901234567892(10)A1B2(21)000123", ""};
    const label::ComposedLabel made = composeGs1(codeOne, settings);
    EXPECT_EQ(verifyLabel(QString::fromUtf8(codeOne.content), made, settings).verdict, Verdict::NotVerifiable);
}

}  // namespace
}  // namespace tervona::verify
