/*
 * Checks QtOperatorDialogs against real Qt. For message(), a zero-delay timer inspects the modal
 * QMessageBox that message() shows, records its text, icon and button count, and presses the
 * chosen button. For openWithDesktop(), QDesktopServices handlers for three schemes are routed to
 * a recorder, so each given address or path can be compared with the URL that would have been
 * opened. Every row of the box table fixes the icon and buttons asked for, the button pressed, and
 * the answer, Qt icon and button count expected.
 */
#include "app/qt_operator_dialogs.h"

#include "app/help_links.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace tervona::app {
namespace {

using Dialogs = label::OperatorDialogs;

struct BoxCase {
    Dialogs::Icon icon;
    Dialogs::Buttons buttons;
    QMessageBox::StandardButton pressed;
    Dialogs::Answer answer;
    QMessageBox::Icon shownIcon;
    int buttonCount;
};

// The real message box shows the icon and buttons asked for and reports the
// button the operator pressed.
TEST(QtOperatorDialogs, MessageBoxShowsItsButtonsAndReportsThePressedOne) {
    // The rows cover each Icon value; Error is shown as Qt's Critical icon.
    const BoxCase cases[] = {
        {Dialogs::Icon::Question, Dialogs::Buttons::YesNo, QMessageBox::Yes, Dialogs::Answer::Yes,
         QMessageBox::Question, 2},
        {Dialogs::Icon::Question, Dialogs::Buttons::YesNo, QMessageBox::No, Dialogs::Answer::No,
         QMessageBox::Question, 2},
        {Dialogs::Icon::Warning, Dialogs::Buttons::YesNoCancel, QMessageBox::Cancel,
         Dialogs::Answer::Cancel, QMessageBox::Warning, 3},
        {Dialogs::Icon::Error, Dialogs::Buttons::Ok, QMessageBox::Ok, Dialogs::Answer::Ok,
         QMessageBox::Critical, 1},
        {Dialogs::Icon::Information, Dialogs::Buttons::Ok, QMessageBox::Ok, Dialogs::Answer::Ok,
         QMessageBox::Information, 1},
    };
    for (const BoxCase& row : cases) {
        QString shownText;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int shownButtons = 0;
        // Runs inside the box's event loop once message() shows it, and pressing the button ends
        // that loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            shownIcon = box->icon();
            shownButtons = static_cast<int>(box->buttons().size());
            box->button(row.pressed)->click();
        });
        QtOperatorDialogs dialogs;
        // The "\r" in the text must be shown as a line break.
        EXPECT_EQ(dialogs.message(row.icon, "第一行\r第二行", row.buttons), row.answer);
        EXPECT_EQ(shownText, "第一行\n第二行");
        EXPECT_EQ(shownIcon, row.shownIcon);
        EXPECT_EQ(shownButtons, row.buttonCount);
    }
}

// Stands in for the desktop: records what would have been opened.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot name must match the "open" passed to setUrlHandler, which is why the class has
    // Q_OBJECT and the moc file is included.
    void open(const QUrl& url) { opened << url; }
};

// file is listed so local paths reach the recorder too.
const char* const kSchemes[] = {"https", "xmpp", "file"};

TEST(QtOperatorDialogs, OpensAddressesByTheirSchemeAndPathsAsLocalFiles) {
    DesktopRecorder desktop;
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    const std::pair<QString, QUrl> cases[] = {
        {kHomePage, QUrl(kHomePage)},
        {kChatAddress, QUrl(kChatAddress)},
        {"/opt/程序/template/例子.txt", QUrl::fromLocalFile("/opt/程序/template/例子.txt")},
        {"/data/out:1", QUrl::fromLocalFile("/data/out:1")},
    };
    QtOperatorDialogs dialogs;
    for (const auto& [given, expected] : cases) {
        dialogs.openWithDesktop(given);
        ASSERT_FALSE(desktop.opened.isEmpty()) << given.toStdString();
        // takeLast keeps each case checking only the URL it produced.
        EXPECT_EQ(desktop.opened.takeLast(), expected) << given.toStdString();
    }
    // Handlers are unset so later tests are not routed to a destroyed recorder.
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace tervona::app

#include "qt_operator_dialogs_test.moc"
