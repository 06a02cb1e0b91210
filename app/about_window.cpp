/*
 * Builds the fixed-size about dialog by hand: each caption is a full-width, centred ClickLabel
 * stacked at a fixed top, and three buttons share one row, all parented to the dialog so Qt
 * deletes them with it. Clicks on the title, the web caption, the chat caption and the first two
 * buttons all go to dialogs_.openWithDesktop with one of three addresses. The close button accepts
 * the dialog.
 */
#include "app/about_window.h"

#include "app/click_label.h"
#include "app/help_links.h"
#include "label/operator_dialogs.h"

#include <QPushButton>

namespace tervona::app {
namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 173;

// A fixed-size caption across the whole box, its text centred.
ClickLabel* addLabel(QWidget* box, const char* name, const QString& text, int top) {
    auto* label = new ClickLabel(text, box);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    // Spanning the whole client width lets AlignCenter centre the text in the box. With height 20
    // and tops 10, 36, 60, 82 and 104, each caption ends before the next begins, and the last ends
    // at 124, above the buttons.
    label->setGeometry(0, top, kClientWidth, 20);
    return label;
}

QPushButton* addButton(QWidget* box, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, box);
    button->setObjectName(QLatin1String(name));
    // Top 134 plus height 28 ends at 162, inside the 173-pixel height. With lefts 12, 109 and 206
    // and width 80, the gaps are 17 pixels and the row ends at 286 of 298.
    button->setGeometry(left, 134, 80, 28);
    return button;
}

}  // namespace

TfrmAbout::TfrmAbout(label::OperatorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kClientWidth, kClientHeight);

    ClickLabel* title = addLabel(this, "Label_title", QStringLiteral("Tervona二维码批量生成器"), 10);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    title->setFont(titleFont);
    title->setCursor(Qt::PointingHandCursor);
    title->setToolTip(QStringLiteral("点击打开主页"));
    addLabel(this, "Label_v", QStringLiteral("v8.1.1"), 36);
    ClickLabel* web = addLabel(this, "Label_web", QStringLiteral("Tervona 工作室  tervona.example"), 60);
    web->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    web->setCursor(Qt::PointingHandCursor);
    ClickLabel* chat = addLabel(this, "Label_QQ", QStringLiteral("在线交流：support@tervona.example"), 82);
    addLabel(this, "Label_mobile", QStringLiteral("电话：000-0000-0000"), 104);
    QPushButton* login = addButton(this, "btn_web", QStringLiteral("登录"), 12);
    QPushButton* contact = addButton(this, "btn_qq", QStringLiteral("联系"), 109);
    QPushButton* close = addButton(this, "btn_OK", QStringLiteral("关闭"), 206);

    // open(address) returns a fresh slot that holds its own copy of the address, so each
    // connection below keeps the address it was given.
    auto open = [this](const QString& address) { return [this, address] { dialogs_.openWithDesktop(address); }; };
    connect(title, &ClickLabel::clicked, this, open(kProductPage));
    connect(web, &ClickLabel::clicked, this, open(kHomePage));
    connect(chat, &ClickLabel::clicked, this, open(kChatAddress));
    connect(login, &QPushButton::clicked, this, open(kHomePage));
    connect(contact, &QPushButton::clicked, this, open(kChatAddress));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tervona::app
