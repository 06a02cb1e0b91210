// GS1 batches: the serial counts up the last AI's value and keeps the element
// string valid; every item is checked before the first label, and two items
// with one GTIN and serial stop the run before it makes anything.
#include <gtest/gtest.h>

#include "batch/batch_run.h"
#include "batch/serial_source.h"
#include "encode/gs1_element_string.h"
#include "label/label_error.h"
#include "tests/batch/fake_batch_shell.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::batch {
namespace {

using End = BatchOutcome::End;

// Returns the value of the first field with the given AI, or an empty string when no field has it.
// An exception thrown by parseGs1 ends the calling test as a failure.
std::string fieldOf(const QString& content, const char* ai) {
    for (const encode::Gs1Field& field : encode::parseGs1(content.toStdString()).fields)
        if (field.ai == ai) return field.value;
    return {};
}

// Starting at 000999, item k holds 998 + k padded to six digits: item 1 is 000999 and item 1000 is
// 001998. The width is kept as the count gains a fourth significant digit.
TEST(Gs1Serial, ThousandSerialsRunInOrderAndEveryElementStringIsValid) {
    SerialSource source(QStringLiteral("(01)06901234567892(17)261231(21)000999"), 1000, {}, true);
    // open returns the number of items the source holds.
    ASSERT_EQ(source.open(), 1000);
    for (int k = 1; k <= 1000; ++k) {
        const QString content = source.item(k).content;
        // parseGs1 checks the GTIN's check digit, the date and the lengths.
        ASSERT_EQ(fieldOf(content, "21"), QString::number(998 + k).rightJustified(6, '0').toStdString()) << k;
        ASSERT_EQ(fieldOf(content, "01"), "06901234567892");
        ASSERT_EQ(fieldOf(content, "17"), "261231");
    }
}

// Splits of GS1 start values: all the digits at the end of the last value
// count (not only seven), and a last AI ending in a check digit counts the
// digits before it and makes the check digit anew.
struct Gs1SplitCase {
    const char* name;
    QString start;
    QStringList values;  // items 1, 2, 3
};

// The ten-digit serial counts all its trailing digits, going from 0123456789 to 0123456790. Square
// brackets come out as parentheses, and 9 grows to 10 with no padding. For the SSCC, the 17 digits
// before the check digit count up from 00614141123456789 to ...790 and ...791, and the check
// digits 6 and 3 are computed again. The digital link counts its last path segment, from 0998 to
// 1000, keeping four digits.
const Gs1SplitCase kSplits[] = {
    {"SerialOfTenDigits", "(01)06901234567892(21)A0123456789",
     {"(01)06901234567892(21)A0123456789", "(01)06901234567892(21)A0123456790",
      "(01)06901234567892(21)A0123456791"}},
    {"SquareBracketsComeOutInParentheses", "[01]06901234567892[21]9",
     {"(01)06901234567892(21)9", "(01)06901234567892(21)10", "(01)06901234567892(21)11"}},
    {"SsccKeepsItsCheckDigit", "(00)006141411234567890",
     {"(00)006141411234567890", "(00)006141411234567906", "(00)006141411234567913"}},
    {"DigitalLinkCountsItsLastSegment", "https://id.example.cn/01/06901234567892/21/0998",
     {"https://id.example.cn/01/06901234567892/21/0998", "https://id.example.cn/01/06901234567892/21/0999",
      "https://id.example.cn/01/06901234567892/21/1000"}},
};

class Gs1SerialSplit : public ::testing::TestWithParam<Gs1SplitCase> {};

// Each item must also parse as GS1, so the check digit made anew is checked as well.
TEST_P(Gs1SerialSplit, CountsTheLastValue) {
    SerialSource source(GetParam().start, 3, {}, true);
    ASSERT_EQ(source.open(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(source.item(k).content, GetParam().values[k - 1]);
        EXPECT_NO_THROW(encode::parseGs1(source.item(k).content.toStdString()));
    }
}

INSTANTIATE_TEST_SUITE_P(StartValues, Gs1SerialSplit, ::testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start value has a wrong GTIN check digit. The second ends in AI 10, whose value has no
// trailing digits to count. Each one must make open throw, with the broken rule in the message.
TEST(Gs1Serial, AStartValueThatIsNoElementStringIsRefusedNamingTheRule) {
    const std::pair<QString, QString> cases[] = {
        {"(01)06901234567893(21)1", "起始编号的 GS1 数据不正确：(01) 的校验位应为 2，实际是 3"},
        {"(01)06901234567892(10)AB", "起始编号最后一个应用标识符 (10) 的数据末尾不是数字，无法递增"},
    };
    for (const auto& [start, message] : cases) {
        SerialSource source(start, 3, {}, true);
        try {
            source.open();
            // Reached only when open returned instead of throwing.
            ADD_FAILURE() << start.toStdString();
        } catch (const label::LabelError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

// A shell whose source holds the given contents, one item each.
class ContentShell : public testing::FakeShell {
public:
    // Each content becomes one item, numbered from 1. steps gets "source" when the run asks for
    // its source.
    explicit ContentShell(QStringList contents) : contents_(std::move(contents)) {}
    std::unique_ptr<BatchSource> chooseSource() override {
        steps << "source";
        return std::make_unique<ListSource>(contents_);
    }

private:
    class ListSource : public BatchSource {
    public:
        explicit ListSource(QStringList contents) : contents_(std::move(contents)) {}
        std::optional<int> open() override { return int(contents_.size()); }
        // Items are 1-based, so item k reads contents_[k - 1].
        BatchItem item(int k) override { return {contents_[k - 1], QString::number(k), {}, false, 1}; }
        void close() override {}
        // The identity joins the contents with commas, so two sources holding the same list have
        // the same identity.
        SourceIdentity identity() const override { return {"list", contents_.join(',')}; }

    private:
        QStringList contents_;
    };
    QStringList contents_;
};

// Turns GS1 on in the shell's plan before running it, so every item is checked before any label is
// made.
BatchOutcome runGs1(testing::FakeShell& shell, label::OperatorDialogs& dialogs) {
    const std::unique_ptr<RunPlan> plan = shell.plan(true);
    plan->setGs1(true);
    return runBatch(*plan, shell, dialogs);
}

// The serial source counts from 000001 to 001000, and the steps must show both the first and the
// last being applied.
TEST(Gs1Run, AThousandLabelSerialRunMakesEveryLabelInOrder) {
    class SerialShell : public testing::FakeShell {
    public:
        std::unique_ptr<BatchSource> chooseSource() override {
            return std::make_unique<SerialSource>(QStringLiteral("(01)06901234567892(21)000001"), 1000,
                                                  std::function<SerialNoteChoice()>(), true);
        }
    } shell;
    label::testing::ScriptedDialogs dialogs;
    const BatchOutcome outcome = runGs1(shell, dialogs);
    EXPECT_EQ(outcome.end, End::Completed);
    EXPECT_EQ(outcome.made, 1000);
    EXPECT_TRUE(shell.steps.contains("apply (01)06901234567892(21)000001"));
    EXPECT_TRUE(shell.steps.contains("apply (01)06901234567892(21)001000"));
}

// Item 3's GTIN check digit is wrong. Because all items are checked first, items 1 and 2 are not
// made either, and no step contains put. The one message names the item number, the AI, the rule
// and the content.
TEST(Gs1Run, AWrongItemStopsTheRunBeforeTheFirstLabelNamingItemAiAndRule) {
    ContentShell shell({"(01)06901234567892(21)1", "(01)06901234567892(21)2", "(01)06901234567893(21)3"});
    label::testing::ScriptedDialogs dialogs;
    const BatchOutcome outcome = runGs1(shell, dialogs);
    EXPECT_EQ(outcome.end, End::Failed);
    EXPECT_EQ(outcome.made, 0);
    EXPECT_FALSE(shell.steps.join(' ').contains("put"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.front(),
              QStringLiteral("第 3 个的 GS1 数据不正确：(01) 的校验位应为 2，实际是 3\r"
                             "内容：(01)06901234567893(21)3\r没有生成任何标签。"));
}

// Items 1 and 3 differ in AI 10 but share a GTIN and serial 7. The message quotes only AIs 01 and
// 21, so the other AIs do not make the items different.
TEST(Gs1Run, TheGuardCatchesOneGtinAndSerialTwiceWhateverTheOtherAis) {
    ContentShell shell({"(01)06901234567892(10)L1(21)7", "(01)06901234567892(21)8",
                        "(01)06901234567892(10)L2(21)7"});
    label::testing::ScriptedDialogs dialogs;
    const BatchOutcome outcome = runGs1(shell, dialogs);
    EXPECT_EQ(outcome.end, End::Failed);
    EXPECT_EQ(outcome.made, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.front(),
              QStringLiteral("第 3 个与第 1 个的 GTIN 和序列号相同：(01)06901234567892(21)7，"
                             "同一个 GS1 标签不能做两次。\r没有生成任何标签。"));
}

// With GS1 off, the same content with a wrong check digit is made twice: neither the check nor the
// duplicate guard runs.
TEST(Gs1Run, WithoutGs1TheSameItemsAreMadeAsTheyAre) {
    ContentShell shell({"(01)06901234567893(21)3", "(01)06901234567893(21)3"});
    label::testing::ScriptedDialogs dialogs;
    EXPECT_EQ(testing::runBatch(shell, true, dialogs).made, 2);
}

}  // namespace
}  // namespace tervona::batch
