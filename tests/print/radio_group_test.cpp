#include "print/windows/radio_group.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace tervona::print {
namespace {

struct IndexCase {
    int stored;
    int shown;
};

// Stored positions outside the group: below -1 means none, past the end the last item.
TEST(RadioGroup, ItemIndexPropertyLimitsPositions) {
    const IndexCase cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 1}, {-1, -1}, {-3, -1}, {0, 0}};
    RadioGroup group("g", {"a", "b"}, 1);
    std::vector<int> reported;
    QObject::connect(&group, &RadioGroup::itemIndexChanged, [&](int index) { reported.push_back(index); });
    for (const IndexCase& c : cases) {
        group.setProperty("itemIndex", c.stored);
        EXPECT_EQ(group.property("itemIndex").toInt(), c.shown) << c.stored;
        for (int i = 0; i < group.count(); ++i) EXPECT_EQ(group.button(i)->isChecked(), i == c.shown) << c.stored;
    }
    // A new group has no item; one report per change, none for a position already shown.
    EXPECT_EQ(reported, (std::vector<int>{0, 1, -1, 0}));
}

TEST(RadioGroup, OperatorPickIsReported) {
    RadioGroup group("g", {"a", "b", "c"}, 2);
    std::vector<int> reported;
    QObject::connect(&group, &RadioGroup::itemIndexChanged, [&](int index) { reported.push_back(index); });
    group.button(2)->click();
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_EQ(reported, (std::vector<int>{2}));
}

}  // namespace
}  // namespace tervona::print
