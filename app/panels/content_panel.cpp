/*
 * Builds a tab widget with one page holding a group box: a command row with the side-text choice
 * and the paste, clear and copy buttons, above a non-wrapping memo. The memo starts with three
 * lines of real text, and no signals are connected here.
 */
#include "app/panels/content_panel.h"

#include "app/panels/control_factory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervona::app {

namespace {

// What the memo shows until the content file of the last run replaces it.
const QString kMemoPlaceholder = QStringLiteral(
    "在这里输入内容\n"
    "全部内容生成一个二维码，可以有多行\n"
    "内容在右侧或左侧时，每行显示为一行文字");

}  // namespace

ContentPanel::ContentPanel(QWidget* parent) : QTabWidget(parent) {
    setObjectName("PageControl1");
    TabSheet1 = new QWidget(this);
    TabSheet1->setObjectName("TabSheet1");
    addTab(TabSheet1, "二维码内容");

    auto* page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(4, 4, 4, 4);
    auto* group = new QGroupBox(TabSheet1);
    page->addWidget(group);

    auto* commands = new QHBoxLayout;
    commands->addWidget(makeLabel(group, "Label_content", "二维码内容"));
    // Index 0, "不显示内容", starts with the content not drawn beside the symbol.
    cb_showInfo = makeList(group, "cb_showInfo", {"不显示内容", "内容在右侧", "内容在左侧"}, 0);
    commands->addWidget(cb_showInfo);
    commands->addStretch(1);
    btn_paste = makeButton(group, "btn_paste", "粘贴");
    btn_clear = makeButton(group, "btn_clear", "清空");
    btn_copy = makeButton(group, "btn_copy", "复制");
    for (QPushButton* button : {btn_paste, btn_clear, btn_copy}) {
        button->setFixedWidth(56);
        commands->addWidget(button);
    }

    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName("Memo1");
    // Set as real text rather than a placeholder, so reading the memo before any edit returns
    // these three lines.
    Memo1->setPlainText(kMemoPlaceholder);
    // Without wrapping each content line stays one screen line, and the always-on scroll bars let
    // the operator reach long ones.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* box = new QVBoxLayout(group);
    box->setContentsMargins(6, 6, 6, 6);
    box->addLayout(commands);
    box->addWidget(Memo1, 1);
    setCurrentWidget(TabSheet1);
}

}  // namespace tervona::app
