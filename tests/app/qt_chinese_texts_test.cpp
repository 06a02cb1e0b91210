// Qt's own texts in the operator's language, from the program folder.
#include "app/qt_chinese_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tervona::app {
namespace {

struct ButtonCase {
    QMessageBox::StandardButton button;
    const char* chinese;
};

// Each standard button and the Chinese word its translated text must contain.
const ButtonCase kButtons[] = {
    {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Ok, "确定"}};

class QtChineseTexts : public ::testing::TestWithParam<ButtonCase> {
protected:
    void TearDown() override {
        // Removes and deletes every QTranslator child of the application, so the next case starts
        // with Qt's English texts.
        for (QTranslator* texts : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(texts);
            delete texts;
        }
    }
    static QString buttonText(QMessageBox::StandardButton button) {
        QMessageBox box;
        box.setStandardButtons(button);
        // A fresh box takes its button texts from whatever translators are installed at that
        // moment.
        return box.button(button)->text();
    }
};

TEST_P(QtChineseTexts, StandardButtonsSpeakChineseWithTheTextsBesideTheProgram) {
    const QString english = buttonText(GetParam().button);
    QTemporaryDir empty;
    // A folder without translation files gives false and leaves the texts unchanged.
    EXPECT_FALSE(installQtChineseTexts(empty.path() + "/"));
    EXPECT_EQ(buttonText(GetParam().button), english);
    // TERVONA_BIN_DIR points at the built program folder, which holds the translations.
    ASSERT_TRUE(installQtChineseTexts(qEnvironmentVariable("TERVONA_BIN_DIR") + "/"));
    // Containment rather than equality lets a shortcut mark around the word still pass.
    EXPECT_TRUE(buttonText(GetParam().button).contains(QString::fromUtf8(GetParam().chinese)))
        << buttonText(GetParam().button).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Buttons, QtChineseTexts, ::testing::ValuesIn(kButtons));

TEST(QtChineseFileDialog, SpeaksChineseWithTheTextsBesideTheProgram) {
    auto* texts = new QTranslator(qApp);
    // Parented to qApp but removed and deleted by hand below, since this test has no TearDown.
    ASSERT_TRUE(texts->load(QStringLiteral("qtbase_zh_CN"), qEnvironmentVariable("TERVONA_BIN_DIR") + "/translations"));
    QCoreApplication::installTranslator(texts);
    {
        QFileDialog dialog;
        // Qt's own widget dialog, because only it has the named child widgets looked up below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_TRUE(lookIn->text().contains(u"查找"_qs)) << lookIn->text().toStdString();
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        // '&' is stripped because it only marks the shortcut letter.
        EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text().remove('&'), u"保存(S)"_qs);
    }
    // The dialog is destroyed by the closing brace before its translator is removed.
    QCoreApplication::removeTranslator(texts);
    delete texts;
}

}  // namespace
}  // namespace tervona::app
