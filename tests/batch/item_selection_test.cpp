// Item ranges as the operator types them: which items they choose out of a
// source, which are cut at its end, and which are refused.
#include "batch/item_selection.h"

#include <gtest/gtest.h>
#include <limits>

namespace tervona::batch {
namespace {

// Walks the selection with next, which gives the first ticked item at or after its argument. When
// none is left it gives a value past count(): for a count of 4 with nothing ticked, next(1) is 5.
std::vector<int> ticked(const ItemSelection& selection) {
    std::vector<int> items;
    for (int k = selection.next(1); k <= selection.count(); k = selection.next(k + 1)) items.push_back(k);
    return items;
}

struct ChoiceCase {
    const char* name;
    const char* text;
    int count;
    std::vector<int> items;
    int notes;  // ranges cut at the last item
};

class ItemRangesChoice : public ::testing::TestWithParam<ChoiceCase> {};

// count() stays the source's count rather than the number chosen, while chosen() must equal the
// number of ticked items.
TEST_P(ItemRangesChoice, TicksExactlyTheItemsInRange) {
    const ChoiceCase& c = GetParam();
    QString error;
    const std::optional<ItemRanges> ranges = ItemRanges::parse(c.text, &error);
    ASSERT_TRUE(ranges) << error.toStdString();
    QStringList notes;
    const ItemSelection selection = ranges->select(c.count, &notes);
    EXPECT_EQ(selection.count(), c.count);
    EXPECT_EQ(ticked(selection), c.items);
    EXPECT_EQ(selection.chosen(), int(c.items.size()));
    EXPECT_EQ(notes.size(), c.notes) << notes.join('\n').toStdString();
}

// 99999999999 does not fit in an int, yet it parses: with a count of 4, the range 3 to it ticks
// items 3 and 4 with one note. An open end beyond the count ticks nothing but still adds a note.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ItemRangesChoice,
    ::testing::Values(ChoiceCase{"OneItem", "3", 5, {3}, 0},
                      ChoiceCase{"CommasRangesAndOpenEnd", "1-2,4,6-", 8, {1, 2, 4, 6, 7, 8}, 0},
                      ChoiceCase{"BlanksAroundParts", " 2 - 3 , 5 ", 5, {2, 3, 5}, 0},
                      ChoiceCase{"OverlapsCountOnce", "1-3,2-4,3", 5, {1, 2, 3, 4}, 0},
                      ChoiceCase{"OrderAsTheSourceGivesThem", "4,1", 5, {1, 4}, 0},
                      ChoiceCase{"RangeBeyondTheLastIsCut", "4-9", 5, {4, 5}, 1},
                      ChoiceCase{"ItemBeyondTheLastIsNoted", "2,7", 5, {2}, 1},
                      ChoiceCase{"OpenEndBeyondTheLastChoosesNothing", "9-", 5, {}, 1},
                      ChoiceCase{"NumberBeyondIntIsCut", "3-99999999999", 4, {3, 4}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A range reaching the largest int ends there (a loop past it never would).
TEST(ItemRangesChoice, ARangeEndingAtTheLargestIntEnds) {
    const std::optional<ItemRanges> ranges = ItemRanges::parse("2147483646-", nullptr);
    ASSERT_TRUE(ranges);
    // With the count at INT_MAX, items 2147483646 and 2147483647 are ticked, so chosen() must be
    // 2.
    const ItemSelection selection = ranges->select(std::numeric_limits<int>::max(), nullptr);
    EXPECT_EQ(selection.chosen(), 2);
    EXPECT_TRUE(selection.contains(std::numeric_limits<int>::max()));
}

struct ContainsCase {
    const char* name;
    const char* text;
    int item;
    bool contained;
};

class ItemRangesContains : public ::testing::TestWithParam<ContainsCase> {};

// contains answers from the ranges alone, with no count. A number beyond int is cut to INT_MAX, so
// 1-99999999999 holds 2147483647 while 1-2147483646 does not.
TEST_P(ItemRangesContains, TellsAnItemWithoutASource) {
    const std::optional<ItemRanges> ranges = ItemRanges::parse(GetParam().text, nullptr);
    ASSERT_TRUE(ranges);
    EXPECT_EQ(ranges->contains(GetParam().item), GetParam().contained);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemRangesContains,
    ::testing::Values(ContainsCase{"InARange", "3-7,9", 5, true}, ContainsCase{"BetweenRanges", "3-7,9", 8, false},
                      ContainsCase{"OneItem", "3-7,9", 9, true}, ContainsCase{"BeforeTheFirst", "3-7", 2, false},
                      ContainsCase{"LargestIntInOpenEnd", "5-", 2147483647, true},
                      ContainsCase{"LargestIntNamed", "2147483647", 2147483647, true},
                      ContainsCase{"BeyondIntCutAtIt", "1-99999999999", 2147483647, true},
                      ContainsCase{"LargestIntOutside", "1-2147483646", 2147483647, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ItemRangesRefusal : public ::testing::TestWithParam<const char*> {};

// Every rejected text gives nullopt and an error that starts with the range prefix. A full-width
// digit, a sign, a fraction, empty text and empty parts between or after commas are all refused,
// as are 0 and a reversed range.
TEST_P(ItemRangesRefusal, NamesThePartItRefuses) {
    QString error;
    EXPECT_FALSE(ItemRanges::parse(QString::fromUtf8(GetParam()), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("打印范围“"))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bad, ItemRangesRefusal,
                         ::testing::Values("5-3", "abc", "0", "0-4", "", "1,,2", "1,", "-3", "1-2-3", "+4", "1.5",
                                           "３", "4--"));

// The input part is " 5-3 " with blanks, but the quote must hold "5-3", so the blanks are trimmed
// before quoting.
TEST(ItemRangesRefusal, MessageQuotesThePart) {
    QString error;
    ASSERT_FALSE(ItemRanges::parse("1-2, 5-3 ,9", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("“5-3”"))) << error.toStdString();
}

// Clearing an item that is already clear, or setting item 9 when the count is 4, leaves chosen()
// unchanged, so the count moves only when a tick really changes. contains(0) is false because
// items start at 1.
TEST(ItemSelection, TicksCountAsTheyChange) {
    ItemSelection selection(4);
    EXPECT_EQ(selection.chosen(), 4);
    selection.set(2, false);
    selection.set(2, false);
    selection.set(9, true);  // no item 9: nothing changes
    EXPECT_EQ(selection.chosen(), 3);
    EXPECT_EQ(ticked(selection), (std::vector<int>{1, 3, 4}));
    selection.setAll(false);
    EXPECT_EQ(selection.chosen(), 0);
    EXPECT_EQ(selection.next(1), 5);
    selection.set(4, true);
    EXPECT_TRUE(selection.contains(4));
    EXPECT_FALSE(selection.contains(0));
}

}  // namespace
}  // namespace tervona::batch
