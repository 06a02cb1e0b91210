/*
 * Checks the about box built over RecordingDialogs: its title, fixed size and control texts. Each
 * link control must open its address exactly once through the dialogs while the box stays open.
 * The version and mobile labels must open nothing, and the close button must hide the box. The two
 * help-menu functions must open their addresses in order. Controls are found by object name, so
 * renaming one in the form makes these tests throw.
 */
#include "app/about_window.h"

#include "app/help_links.h"
#include "tests/app/recording_dialogs.h"
#include "tests/settings/qt_printers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tervona::app {
namespace {

class AboutWindowTest : public ::testing::Test {
protected:
    template <typename T>
    T& control(const char* name) {
        // Throwing instead of returning null makes a missing name fail the test with that name,
        // rather than crash on a null reference.
        T* found = about_.findChild<T*>(QLatin1String(name));
        if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }

    testing::RecordingDialogs dialogs_;
    TfrmAbout about_{dialogs_};
};

TEST_F(AboutWindowTest, ShowsNameVersionAndAFixedClientArea) {
    EXPECT_EQ(about_.windowTitle(), u"关于"_qs);
    EXPECT_EQ(about_.size(), QSize(298, 173));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about_.minimumSize(), about_.maximumSize());
    EXPECT_EQ(control<QLabel>("Label_title").text(), u"Tervona二维码批量生成器"_qs);
    EXPECT_EQ(control<QLabel>("Label_title").toolTip(), u"点击打开主页"_qs);
    EXPECT_EQ(control<QLabel>("Label_v").text(), u"v8.1.1"_qs);
    EXPECT_EQ(control<QAbstractButton>("btn_web").text(), u"登录"_qs);
    EXPECT_EQ(control<QAbstractButton>("btn_qq").text(), u"联系"_qs);
    EXPECT_EQ(control<QAbstractButton>("btn_OK").text(), u"关闭"_qs);
    EXPECT_FALSE(control<QLabel>("Label_mobile").text().isEmpty());
}

struct LinkCase {
    const char* control;
    QString address;
};

class AboutLinks : public AboutWindowTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutLinks, AClickOpensItsAddressOnceAndKeepsTheBoxOpen) {
    about_.show();
    QWidget& widget = control<QWidget>(GetParam().control);
    // A real mouse click at the centre of the widget's own rect is used because labels have no
    // click() slot; this reaches them through their mouse events.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    EXPECT_EQ(dialogs_.opened, QStringList{GetParam().address});
    EXPECT_TRUE(about_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Controls, AboutLinks,
                         ::testing::Values(LinkCase{"Label_title", kProductPage},
                                           LinkCase{"Label_web", kHomePage},
                                           LinkCase{"Label_QQ", kChatAddress},
                                           LinkCase{"btn_web", kHomePage},
                                           LinkCase{"btn_qq", kChatAddress}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(AboutWindowTest, TheVersionLabelOpensNothingAndCloseEndsTheBox) {
    about_.show();
    QTest::mouseClick(&control<QWidget>("Label_v"), Qt::LeftButton);
    QTest::mouseClick(&control<QWidget>("Label_mobile"), Qt::LeftButton);
    EXPECT_TRUE(dialogs_.opened.isEmpty());
    control<QAbstractButton>("btn_OK").click();
    EXPECT_FALSE(about_.isVisible());
    EXPECT_TRUE(dialogs_.opened.isEmpty());
}

TEST(HelpLinks, TheMenuEntriesOpenTheVideoTutorialAndTheHomePage) {
    testing::RecordingDialogs dialogs;
    openVideoTutorial(dialogs);
    openHomePage(dialogs);
    EXPECT_EQ(dialogs.opened, (QStringList{u"https://tervona.example/video"_qs,
                                           u"https://tervona.example/"_qs}));
}

}  // namespace
}  // namespace tervona::app
