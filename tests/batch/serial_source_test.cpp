// The serial source: how a start value splits, the values it counts through,
// their picture names and notes.
#include "batch/serial_source.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "label/label_error.h"

namespace tervona::batch {
namespace {

// Each case is one start value and how splitSerial divides it: `prefix` is carried over as text,
// `run` is the trailing part that is counted, and `base` is the run's value as a number.
struct SplitCase {
    const char* name;
    QString start;
    QString prefix;
    QString run;
    // The run's value: a blank inside the run counts as a zero digit ("ABC 12" gives 12), and an
    // empty run gives 0.
    long long base;
};

class SerialSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SerialSplitTest, SplitsAtTheTrailingRun) {
    const SplitCase& c = GetParam();
    const SerialSplit split = splitSerial(c.start);
    EXPECT_EQ(split.prefix, c.prefix);
    EXPECT_EQ(split.run, c.run);
    EXPECT_EQ(split.base, c.base);
}

// In these cases the run is at most seven characters from the end. The sixteen-character default
// leaves nine for the prefix, and eleven digits leave four. A value of three digits is all run. A
// trailing letter or blank leaves no run and base 0, so the whole value becomes the prefix.
INSTANTIATE_TEST_SUITE_P(
    StartValues, SerialSplitTest,
    ::testing::Values(
        SplitCase{"DefaultStartValue", "ABC0000000000001", "ABC000000", "0000001", 1},
        SplitCase{"WholeValueIsTheRun", "123", "", "123", 123},
        SplitCase{"ElevenDigitsKeepFourFixed", "12345678901", "1234", "5678901", 5678901},
        SplitCase{"BlankInsideTheRunPasses", "ABC 12", "ABC", " 12", 12},
        SplitCase{"SlashStaysInThePrefix", "A/B001", "A/B", "001", 1},
        SplitCase{"LetterAtTheEndLeavesNoRun", "ABC", "ABC", "", 0},
        SplitCase{"BlankAtTheEndLeavesNoRun", "ABC1 ", "ABC1 ", "", 0},
        SplitCase{"EmptyValue", "", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case is a start value and a quantity, with the content and picture name expected for items
// 1 to `quantity`, in order.
struct ValuesCase {
    const char* name;
    QString start;
    int quantity;
    QStringList contents;
    QStringList pictureNames;
};

class SerialValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(SerialValuesTest, CountsUpFromTheStartValue) {
    const ValuesCase& c = GetParam();
    // With no note-choice function, every item keeps its note and does not tick the note.
    SerialSource source(c.start, c.quantity, {});
    // open() returns the number of items. For quantity 0 that is 0, and the loop below makes
    // nothing.
    ASSERT_EQ(source.open(), c.quantity);
    QStringList contents, names;
    // Items are numbered from 1, not 0.
    for (int k = 1; k <= c.quantity; ++k) {
        const BatchItem item = source.item(k);
        contents << item.content;
        names << item.pictureName;
        EXPECT_EQ(item.noteAction, NoteAction::keep());
        EXPECT_FALSE(item.ticksNote);
    }
    EXPECT_EQ(contents, c.contents);
    EXPECT_EQ(names, c.pictureNames);
}

// In RunGrowsInsteadOfCarrying, 9999999 + 1 = 10000000 has eight digits. The nine-character prefix
// "ABC000000" stays as it is, so the second value is seventeen characters long. In
// BlankBecomesZero, the run " 12" counts as 12 and is written back three wide as "012". For names,
// only the picture name has '/' replaced by '_'.
INSTANTIATE_TEST_SUITE_P(
    Runs, SerialValuesTest,
    ::testing::Values(
        // The run grows by one digit instead of carrying into the prefix's zeros.
        ValuesCase{"RunGrowsInsteadOfCarrying", "ABC0000009999999", 2,
                   {"ABC0000009999999", "ABC00000010000000"}, {"ABC0000009999999", "ABC00000010000000"}},
        ValuesCase{"ThreeDigits", "123", 3, {"123", "124", "125"}, {"123", "124", "125"}},
        ValuesCase{"ElevenDigits", "12345678901", 2, {"12345678901", "12345678902"},
                   {"12345678901", "12345678902"}},
        ValuesCase{"BlankBecomesZero", "ABC 12", 2, {"ABC012", "ABC013"}, {"ABC012", "ABC013"}},
        ValuesCase{"NameReplacesTheSlashContentKeepsIt", "A/B001", 2, {"A/B001", "A/B002"},
                   {"A_B001", "A_B002"}},
        ValuesCase{"QuantityZeroMakesNothing", "ABC0000000000001", 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// `noteBits` is the number of characters taken from the end of each value for the item's note.
struct NoteCase {
    const char* name;
    long long noteBits;
    QString note;
};

class SerialNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SerialNoteTest, NoteKeepsTheLastNoteBitsCharacters) {
    const NoteCase& c = GetParam();
    // The function returns the tick and the count. With the tick set, the item's note action is
    // set() to the taken characters, and ticksNote is true.
    SerialSource source("ABC0000000000001", 1, [&] { return SerialNoteChoice{true, c.noteBits}; });
    ASSERT_EQ(source.open(), 1);
    const BatchItem item = source.item(1);
    EXPECT_EQ(item.noteAction, NoteAction::set(c.note));
    EXPECT_TRUE(item.ticksNote);
}

// From "ABC0000000000001", 3 takes "001" and 16 takes the whole value. A count past the length
// also gives the whole value, so the count is capped and not an error. 0 still sets an empty note
// rather than keeping the old one.
INSTANTIATE_TEST_SUITE_P(
    NoteBits, SerialNoteTest,
    ::testing::Values(NoteCase{"Zero", 0, ""}, NoteCase{"Three", 3, "001"},
                      NoteCase{"Ten", 10, "0000000001"},
                      NoteCase{"AsLongAsTheValue", 16, "ABC0000000000001"},
                      NoteCase{"LongerThanTheValue", 99999999999LL, "ABC0000000000001"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lambda captures `choice` by reference, so the choice is read again at each item() and not
// once at open(). Clearing the tick between items 1 and 2 turns set into keep.
TEST(SerialSource, NoteChoiceIsReadAgainForEveryItem) {
    SerialNoteChoice choice{true, 3};
    SerialSource source("ABC0000000000001", 2, [&] { return choice; });
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(1).noteAction, NoteAction::set("001"));
    choice = {false, 3};
    EXPECT_EQ(source.item(2).noteAction, NoteAction::keep());
}

// The empty value is refused only when open() is called; constructing the source does not throw.
TEST(SerialSource, EmptyValueIsRefusedSayingItIsEmpty) {
    SerialSource source(QString(), 5, {});
    try {
        source.open();
        ADD_FAILURE() << "opened an empty start value";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("起始编号是空的，无法递增：请先填写起始编号（末尾是数字，例如 A0001）。"));
    }
}

// "ABC" ends in a letter and "12 " ends in a blank, so neither has a trailing run. Both get the
// same message and the Error icon, even though "12 " holds digits.
TEST(SerialSource, ValueWithoutTrailingDigitIsRefusedWithTheMessage) {
    for (const QString start : {QString("ABC"), QString("12 ")}) {
        SerialSource source(start, 5, {});
        try {
            source.open();
            ADD_FAILURE() << "opened " << start.toStdString();
        } catch (const label::LabelError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("末尾0位不是纯数字，无法递增"));
            EXPECT_EQ(error.icon(), label::LabelError::Icon::Error);
        }
    }
}

// An input name and the name NameVerify should return for it.
struct NameCase {
    const char* name;
    QString in;
    QString out;
};

class NameVerifyTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameVerifyTest, ReplacesTheNineCharactersAndControlCharacters) {
    EXPECT_EQ(NameVerify(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameVerifyTest,
    ::testing::Values(NameCase{"AllNine", "\\/:*?<>|\"", "_________"},
                      NameCase{"OneForOne", "a/b\\c", "a_b_c"},
                      NameCase{"BlanksAndDotsStay", " a.b ", " a.b "},
                      NameCase{"ChineseStays", QStringLiteral("标签:一"), QStringLiteral("标签_一")},
                      NameCase{"EmptyStaysEmpty", "", ""},
                      NameCase{"NoLengthLimit", QString(300, 'x'), QString(300, 'x')},
                      NameCase{"NulInside", QString::fromUtf8("n\0" "1", 3), "n_1"},
                      NameCase{"NulFirst", QString::fromUtf8("\0" "a", 2), "_a"},
                      NameCase{"LineBreaks", "a\r\nb\nc", "a__b_c"},
                      NameCase{"TabAndEscape", "a\tb\x1b" "c\x1f", "a_b_c_"},
                      NameCase{"Delete", "a\x7f" "b", "a_b"},
                      NameCase{"BeyondDeleteStays", QStringLiteral("a\u0080b\u00a0c"), QStringLiteral("a\u0080b\u00a0c")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch
