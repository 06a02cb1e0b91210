// What the operator can type and see in the main window's fields and lists.
#include "tests/app/main_window_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tervona::app::testing {
namespace {

struct TypingCase {
    const char* name;
    int limit;
};

class TypedLength : public MainWindowTest, public ::testing::WithParamInterface<TypingCase> {};

// Typing stops at the field's limit, but a longer text put in by the program
// (the settings load) stays whole, as a cut one would change the label.
TEST_P(TypedLength, StopsAtTheLimitWhileALongerStoredTextStaysWhole) {
    auto* field = control<QLineEdit>(GetParam().name);
    ASSERT_NE(field, nullptr);
    field->setEnabled(true);  // the batch fields wait for their check box
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, "123456789");
    EXPECT_EQ(field->text(), QString("123456789").left(GetParam().limit));

    const QString stored = QString("987654321").left(GetParam().limit + 1);
    field->setText(stored);
    EXPECT_EQ(field->text(), stored);
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), stored.chopped(1)) << "shortened, but not grown again";
}

INSTANTIATE_TEST_SUITE_P(Fields, TypedLength,
                         ::testing::Values(TypingCase{"edt_copys", 4}, TypingCase{"edt_slot", 3},
                                           TypingCase{"edt_qty", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class LongList : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

// The font and size lists open on 16 rows, not on as many as the screen holds,
// and wide enough for their longest entry.
TEST_P(LongList, OpensShowingSixteenRowsAndWholeNames) {
    auto* list = control<QComboBox>(GetParam());
    ASSERT_NE(list, nullptr);
    list->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = list->view();
    const int rowHeight = view->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    const int rowsShown = view->viewport()->height() / rowHeight;
    const int widthShown = view->viewport()->width();
    list->hidePopup();
    EXPECT_EQ(rowsShown, 16);
    EXPECT_GE(widthShown, view->sizeHintForColumn(0));
}

INSTANTIATE_TEST_SUITE_P(Lists, LongList, ::testing::Values("cb_name", "cb_size"));

}  // namespace
}  // namespace tervona::app::testing
