// Labels composed by the real label core and read back before output: those
// that scan pass, those a scanner would refuse fail with their likely cause.
#include <gtest/gtest.h>

#include "encode/zint_refusal.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <future>
#include <random>

#include "batch/verify/label_verifier.h"
#include "batch/verify/read_back.h"
#include "batch/verify/symbology_readers.h"
#include "encode/symbology_table.h"
#include "batch/verify/verify_gate.h"
#include "label/label_error.h"
#include "tests/label/scripted_dialogs.h"
#include "label/picture_file.h"
#include "label/single_commands.h"

namespace tervona::verify {
namespace {

std::u16string repeated(std::u16string_view piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct ComposedCase {
    const char* name;
    int entry;
    std::u16string content;
    int symbolPx = 200;  // edt_size_w and edt_size_h
};

VerifyResult composeAndVerify(const ComposedCase& c, label::LabelSettings& settings) {
    settings.cb_codetype = c.entry;
    settings.edt_size_w = settings.edt_size_h = QString::number(c.symbolPx);
    const QString content = QString::fromStdU16String(c.content);
    const label::ComposedLabel composed = label::runSinglePreview(content, settings).label.value();
    return verifyLabel(content, composed, settings);
}

// ---- Labels that scan ----

const ComposedCase kPassing[] = {
    {"AutoChinese", 0, u"中文内容：二维码标签 No.12"},
    {"AutoLatin1", 0, u"Grüße aus Köln, café crème"},
    {"AutoLong", 0, repeated(u"长内容校验", 60), 400},
    {"AutoLineBreaks", 0, u"第一行\r\n第二行"},
    {"NumericLong", 1, repeated(u"0123456789", 60)},
    {"AlphanumericLong", 2, repeated(u"TERVONA-42 $%*+./:", 20)},
    {"Iso88591Latin1", 3, u"Grüße, señor Ñandú"},
    {"Iso88591Long", 3, repeated(u"Ærøskøbing ", 30)},
    {"Utf8WritingTheMarkChinese", 4, u"中文内容"},
    {"Utf8WritingTheMarkLatin1", 4, u"Grüße"},
    {"Utf8WritingTheMarkLong", 4, repeated(u"长内容", 80), 400},
    {"Utf8WithoutTheMarkChinese", 5, u"中文内容"},
    {"Utf8WithoutTheMarkLatin1", 5, u"Grüße"},
    {"Utf8WithoutTheMarkLong", 5, repeated(u"长内容", 80), 400},
    {"ZintQrChinese", 6, u"中文 ABC 123"},
    {"ZintQrLatin1InTheCodePage", 6, u"café über"},
    {"ZintQrLong", 6, repeated(u"长内容校验", 60), 400},
    {"DataMatrixChinese", 7, u"中文内容"},
    {"DataMatrixLatin1InTheCodePage", 7, u"café über"},
    {"DataMatrixLong", 7, repeated(u"长内容校验", 30), 400},
    {"Pdf417Chinese", 11, u"中文内容"},
    {"Pdf417LettersAndDigits", 11, u"TERVONA-12345 lot 7/42"},
    {"Pdf417Latin1InTheCodePage", 11, u"café über"},
    {"Pdf417Long", 11, repeated(u"长内容校验 0123", 20), 400},
    {"Empty", 0, u""},
};

class Passing : public ::testing::TestWithParam<ComposedCase> {};

TEST_P(Passing, ReadsBackTheContentExactly) {
    label::LabelSettings settings;
    const VerifyResult result = composeAndVerify(GetParam(), settings);
    EXPECT_EQ(result.verdict, Verdict::Passed);
    EXPECT_EQ(result.found, QString::fromStdU16String(GetParam().content));
    EXPECT_TRUE(result.causes.empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, Passing, ::testing::ValuesIn(kPassing),
                         [](const auto& info) { return std::string(info.param.name); });

// Every size of symbol reads back, most of them with modules of no whole
// number of label pixels (200 pixels over 12, 14 or 18 modules): reading
// back shrinks the picture for the reader, and a module it made too thin for
// the reader once refused about one Data Matrix label in fifteen.
struct SizeSweep {
    const char* name;
    int entry;
};

class PassingAtEverySize : public ::testing::TestWithParam<SizeSweep> {};

TEST_P(PassingAtEverySize, NoLabelIsRefused) {
    const std::u16string contents[] = {u"ABC-123", u"测试", u"LOT 2026/12 #0042", u"http://example.com/a?b=1",
                                       u"0123456789012345678901234567890123456789", repeated(u"条码", 12)};
    QStringList refused;
    for (int size = 77; size <= 420; size += 17)
        for (const std::u16string& content : contents) {
            label::LabelSettings settings;
            const VerifyResult result = composeAndVerify({"", GetParam().entry, content, size}, settings);
            if (result.verdict != Verdict::Passed)
                refused << QStringLiteral("%1 px: %2").arg(size).arg(QString::fromStdU16String(content));
        }
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, PassingAtEverySize,
                         ::testing::Values(SizeSweep{"OurQrCode", 0}, SizeSweep{"ZintQrCode", 6},
                                           SizeSweep{"DataMatrix", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window thread composes, workers read back: labels verified on two
// threads at once give the same results as one by one.
TEST(PassingOnWorkers, TwoThreadsVerifyTheirLabelsAtOnce) {
    struct Composed {
        QString content;
        label::LabelSettings settings;
        label::ComposedLabel label;
    };
    std::vector<Composed> labels;
    for (const ComposedCase& c : kPassing) {
        Composed composed{QString::fromStdU16String(c.content), {}, {}};
        composed.settings.cb_codetype = c.entry;
        composed.settings.edt_size_w = composed.settings.edt_size_h = QString::number(c.symbolPx);
        composed.label = label::runSinglePreview(composed.content, composed.settings).label.value();
        labels.push_back(std::move(composed));
    }
    const auto verifyEvery = [&labels](std::size_t first) {
        int passed = 0;
        for (int round = 0; round < 5; ++round)
            for (std::size_t i = first; i < labels.size(); i += 2)
                passed += verifyLabel(labels[i].content, labels[i].label, labels[i].settings).verdict == Verdict::Passed;
        return passed;
    };
    auto even = std::async(std::launch::async, verifyEvery, 0);
    auto odd = std::async(std::launch::async, verifyEvery, 1);
    EXPECT_EQ(even.get() + odd.get(), int(5 * labels.size()));
}

// Random contents at random sizes, read back and graded as --verify does
// before a label is written: none is refused.
TEST(Pdf417RandomLabels, NoneIsRefused) {
    const std::u16string pool = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -./:;,#&*()!?中文标签条码校验批号";
    std::mt19937 random(417);
    for (int k = 1; k <= 200; ++k) {
        std::u16string content;
        const int length = 1 + int(random() % 60);
        for (int i = 0; i < length; ++i) content += pool[random() % pool.size()];
        label::LabelSettings settings;
        settings.cb_codetype = 11;
        settings.edt_size_w = QString::number(200 + random() % 300);
        settings.edt_size_h = QString::number(120 + random() % 300);
        const QString text = QString::fromStdU16String(content);
        const label::ComposedLabel composed = label::runSinglePreview(text, settings).label.value();
        const ReadBack read = readBack(k, text, composed, settings, minimumGradeAt(kDefaultMinimumGradePosition),
                                       [](const VerifyResult&) { return QStringLiteral("failed"); });
        EXPECT_FALSE(read.refusal.has_value()) << k << " " << text.toStdString() << " " << settings.edt_size_w.toStdString()
                                               << "x" << settings.edt_size_h.toStdString() << ": "
                                               << read.refusal.value_or("").toStdString();
        EXPECT_EQ(read.verdict.verdict, Verdict::Passed) << k;
    }
}

// ---- Symbologies no reader here decodes ----

// The entries without a row in the table of readers.
std::vector<int> unverifiableEntries() {
    std::vector<int> entries;
    for (int i = 0; i < int(encode::symbologyEntries().size()); ++i)
        if (!symbologyReader(i)) entries.push_back(i);
    return entries;
}

class NotVerifiable : public ::testing::TestWithParam<int> {};
// Once every symbology has its reader, there is none to instantiate it with.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NotVerifiable);

TEST_P(NotVerifiable, IsNeitherPassedNorFailed) {
    label::LabelSettings settings;
    const VerifyResult result = composeAndVerify({"", GetParam(), u"TERVONA 12345"}, settings);
    EXPECT_EQ(result.verdict, Verdict::NotVerifiable);
    EXPECT_FALSE(result.found.has_value());
}

INSTANTIATE_TEST_SUITE_P(WithoutAReader, NotVerifiable, ::testing::ValuesIn(unverifiableEntries()));

// ---- Labels a scanner would refuse ----

// A logo of solid black, as dark as the modules it hides.
QString blackLogo(const QTemporaryDir& dir) {
    QImage black(64, 64, QImage::Format_RGB888);
    black.fill(Qt::black);
    return label::writeLabelPicture(black, label::PictureType::Jpg, dir.filePath("logo"));
}

struct FailingCase {
    const char* name;
    int entry;
    std::u16string content;
    void (*adjust)(label::LabelSettings&, const QTemporaryDir&);
    std::optional<std::u16string> found;  // what the reader finds
    std::vector<FailureCause> causes;
    int symbolPx = 200;

    ComposedCase label() const { return {name, entry, content, symbolPx}; }
};

void noChange(label::LabelSettings&, const QTemporaryDir&) {}
void withBlackLogo(label::LabelSettings& s, const QTemporaryDir& dir) {
    s.cb_logo = true;
    s.label_logo = blackLogo(dir);
}
void inYellow(label::LabelSettings& s, const QTemporaryDir&) { s.paletteColour = {255, 255, 0}; }
void inLightGrey(label::LabelSettings& s, const QTemporaryDir&) { s.paletteColour = {160, 160, 160}; }

const std::vector<FailingCase> kFailing = {
    // A small symbol has too few error correction codewords for the modules
    // under the middle fifth.
    {"LargeLogoOverLevelL", 0, u"https://tervona.cn/p/12", withBlackLogo, std::nullopt,
     {FailureCause::LogoOverSymbol}},
    {"YellowPalette", 0, u"中文内容", inYellow, std::nullopt, {FailureCause::LightColour}},
    {"LightGreyPalette", 6, u"TERVONA", inLightGrey, std::nullopt, {FailureCause::LightColour}},
    {"ModulesUnderOnePixel", 0, repeated(u"SMALL", 20), noChange, std::nullopt,
     {FailureCause::SmallModules}, 30},
    {"ThaiNotInTheCodePageOnZintQr", 6, u"ราคา 100", noChange, u"???? 100",
     {FailureCause::UnheldCharacters}},
    {"EmojiNotInTheCodePageOnDataMatrix", 7, u"OK \U0001F600", noChange, u"OK ?",
     {FailureCause::UnheldCharacters}},
    {"LettersDroppedByNumeric", 1, u"A1B2C3", noChange, u"123", {FailureCause::UnheldCharacters}},
    {"ChineseDroppedByIso88591", 3, u"价格 100", noChange, u" 100", {FailureCause::UnheldCharacters}},
};

class Failing : public ::testing::TestWithParam<FailingCase> {};

TEST_P(Failing, IsCaughtWithWhatTheReaderFoundAndTheCause) {
    const FailingCase& c = GetParam();
    QTemporaryDir dir;
    label::LabelSettings settings;
    c.adjust(settings, dir);
    const VerifyResult result = composeAndVerify(c.label(), settings);
    EXPECT_EQ(result.verdict, Verdict::Failed);
    if (c.found) EXPECT_EQ(result.found, QString::fromStdU16String(*c.found));
    else EXPECT_EQ(result.found, std::nullopt) << result.found->toStdString();
    EXPECT_EQ(result.causes, c.causes);
}

// Content zint refuses never becomes a label to read: composing it stops.
TEST(FailingBeforeVerification, ContentZintRefusesStopsTheComposition) {
    label::LabelSettings settings;
    EXPECT_THROW(composeAndVerify({"ContentZintRefuses", 7, u""}, settings), encode::ZintRefusal);
}

// The cause is the cause: without the logo, in black and at the default
// size the same contents scan.
TEST(FailingControl, TheSameContentOnADefaultLabelPasses) {
    const std::vector<std::vector<FailureCause>> curable = {
        {FailureCause::LogoOverSymbol}, {FailureCause::LightColour}, {FailureCause::SmallModules}};
    for (const FailingCase& c : kFailing) {
        if (std::find(curable.begin(), curable.end(), c.causes) == curable.end()) continue;
        ComposedCase atDefaultSize = c.label();
        atDefaultSize.symbolPx = 200;
        label::LabelSettings settings;
        EXPECT_EQ(composeAndVerify(atDefaultSize, settings).verdict, Verdict::Passed) << c.name;
    }
}

// The reader reads the pixels, not what we meant to paint: a label damaged
// after it was composed fails, whichever part of the symbol is lost.
struct Damage {
    const char* name;
    int entry;
    QRectF lost;  // of the symbol box, in fractions of its width and height
};

class DamagedAfterComposing : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAfterComposing, FailsToReadBack) {
    label::LabelSettings settings;
    settings.cb_codetype = GetParam().entry;
    label::ComposedLabel composed = label::runSinglePreview("DAMAGED-LABEL-42", settings).label.value();
    ASSERT_EQ(verifyLabel("DAMAGED-LABEL-42", composed, settings).verdict, Verdict::Passed);
    const QRect box = composed.symbolBox;
    const QRectF& lost = GetParam().lost;
    QPainter painter(&composed.image);
    painter.fillRect(QRectF(box.left() + lost.left() * box.width(), box.top() + lost.top() * box.height(),
                            lost.width() * box.width(), lost.height() * box.height()),
                     Qt::white);
    painter.end();
    const VerifyResult result = verifyLabel("DAMAGED-LABEL-42", composed, settings);
    EXPECT_EQ(result.verdict, Verdict::Failed);
    EXPECT_NE(result.found, QStringLiteral("DAMAGED-LABEL-42"));
}

INSTANTIATE_TEST_SUITE_P(Symbols, DamagedAfterComposing, ::testing::Values(
    Damage{"QrFinderPatternWiped", 0, {0, 0, 0.3, 0.3}},
    Damage{"QrMiddleBandWiped", 0, {0, 0.35, 1, 0.3}},
    Damage{"DataMatrixFinderEdgeWiped", 7, {0, 0.8, 1, 0.2}},
    Damage{"DataMatrixMiddleBandWiped", 7, {0, 0.35, 1, 0.3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The single save with the check in its show step: a label that fails is
// not written, and the command stops with the operator's message.
class SaveWithCheck : public ::testing::Test {
protected:
    Verdict saveChecked(const QString& content, label::LabelSettings& settings) {
        dialogs.saveAnswer = dir.filePath("label");
        Verdict verdict = Verdict::Failed;
        label::runSingleSave(content, settings, dialogs, label::systemClock(), [&](const label::ComposedLabel& l) {
            verdict = verifyBeforeOutput(0, content, l, settings);
        });
        return verdict;
    }
    QStringList written() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    label::testing::ScriptedDialogs dialogs;
};

TEST_F(SaveWithCheck, AFailingLabelIsNotWrittenAndTheMessageSaysWhy) {
    label::LabelSettings settings;
    settings.paletteColour = {255, 255, 0};
    try {
        saveChecked("中文内容", settings);
        FAIL() << "the save went on";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.message(), "标签校验未通过，没有输出。\r内容：中文内容\r识读结果：未识读到条码\r"
                                   "可能原因：颜色过浅（与白色的对比度 11%，至少需要 40%）");
    }
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(SaveWithCheck, APassingOrUnreadableLabelIsWritten) {
    label::LabelSettings settings;
    EXPECT_EQ(saveChecked("中文内容", settings), Verdict::Passed);
    settings.cb_codetype = 11;  // PDF417, read by our own reader
    EXPECT_EQ(saveChecked("PDF417", settings), Verdict::Passed);
    int expected = 2;
    for (const int entry : unverifiableEntries()) {
        settings.cb_codetype = entry;
        EXPECT_EQ(saveChecked("TERVONA", settings), Verdict::NotVerifiable) << entry;
        ++expected;
    }
    EXPECT_EQ(written().size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Causes, Failing, ::testing::ValuesIn(kFailing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::verify
