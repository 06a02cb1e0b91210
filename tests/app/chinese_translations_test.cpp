// Qt's own boxes and dialogs in the interface's language.
#include "app/chinese_translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tervona::app {
namespace {

// Fixture that installs the Chinese translations once for the whole suite; a false return from
// installChineseTranslations fails the setup.
class ChineseTranslations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installChineseTranslations()); }
};

struct ButtonCase {
    QMessageBox::StandardButton button;
    const char* text;
};

// Parameterised over ButtonCase, so each standard button becomes its own test with the shared
// Chinese setup.
class StandardButton : public ChineseTranslations, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StandardButton, SpeaksChinese) {
    QMessageBox box(QMessageBox::Question, "t", "?", GetParam().button);
    // remove('&') strips Qt's shortcut marker, so the comparison sees only the visible text, e.g.
    // "是(Y)".
    EXPECT_EQ(box.button(GetParam().button)->text().remove('&'), QString::fromUtf8(GetParam().text));
}

// Qt's own Chinese texts, as its translators wrote them.
INSTANTIATE_TEST_SUITE_P(Buttons, StandardButton,
                         ::testing::Values(ButtonCase{QMessageBox::Yes, "是(Y)"},
                                           ButtonCase{QMessageBox::No, "否(N)"},
                                           ButtonCase{QMessageBox::Ok, "确定"},
                                           ButtonCase{QMessageBox::Cancel, "取消"}));

TEST_F(ChineseTranslations, TheFileDialogSpeaksChinese) {
    QFileDialog dialog;
    // Forces Qt's own widget dialog, because only that dialog has the named child widgets found
    // below and shows Qt's translated texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode makes the accept button Save rather than Open, which is the button checked at the
    // end.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    // Only checks that the label contains the word, so punctuation around it doesn't matter; a
    // failure prints the label's actual text.
    EXPECT_TRUE(lookIn->text().contains(u"查找"_qs)) << lookIn->text().toStdString();
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text().remove('&'), u"保存(S)"_qs);
}

}  // namespace
}  // namespace tervona::app
