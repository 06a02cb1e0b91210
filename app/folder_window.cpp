/*
 * Builds the folder-policy window, fills it from the stored policy file and writes it back on OK.
 * FolderLoad reads the file through loadFolderPolicy and sets both the radio index and the folder
 * label. policy() reads those two controls back, so the controls themselves hold the current
 * choice. btn_OKClick saves that policy and closes only when saving throws no LabelError.
 */
#include "app/folder_window.h"

#include "label/label_error.h"
#include "label/operator_dialogs.h"
#include "print/windows/radio_group.h"
#include "settings/text_codec.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervona::app {

TfrmFolder::TfrmFolder(const QString& programFolder, const std::string& legacyCodePage,
                       label::OperatorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), policyFile_(programFolder + batch::kFolderPolicyFile), dialogs_(dialogs) {
    setObjectName("frmFolder");
    setWindowTitle("批量文件设置");
    rg_folders = new print::RadioGroup("文件保存选项", {"每次都询问存储文件夹", "使用默认文件夹"}, 2, this);
    rg_folders->setObjectName("rg_folders");
    // This is a default only: FolderLoad then sets the index from the loaded policy.
    rg_folders->setItemIndex(0);
    lb_folder = new QLabel(batch::kFolderPlaceholder, this);
    lb_folder->setObjectName("lb_folder");
    btn_folder = new QPushButton("选择文件夹", this);
    btn_folder->setObjectName("btn_folder");
    btn_OK = new QPushButton("确定", this);
    btn_OK->setObjectName("btn_OK");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(lb_folder, 1);
    folderRow->addWidget(btn_folder);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(rg_folders);
    rows->addLayout(folderRow);
    rows->addWidget(btn_OK, 0, Qt::AlignHCenter);
    setFixedSize(460, 170);
    connect(btn_folder, &QPushButton::clicked, this, &TfrmFolder::btn_folderClick);
    connect(btn_OK, &QPushButton::clicked, this, &TfrmFolder::btn_OKClick);
    // Loading runs last, once the controls it fills exist.
    FolderLoad(legacyCodePage);
}

void TfrmFolder::FolderLoad(const std::string& legacyCodePage) {
    const batch::FolderPolicy policy = batch::loadFolderPolicy(policyFile_, settings::TextCodec(legacyCodePage), dialogs_);
    rg_folders->setItemIndex(policy.itemIndex);
    lb_folder->setText(policy.folder);
}

batch::FolderPolicy TfrmFolder::policy() const {
    return {rg_folders->itemIndex(), lb_folder->text()};
}

void TfrmFolder::btn_folderClick() {
    const std::optional<QString> chosen = dialogs_.chooseFolder("选择要存放二维码的文件夹", QString());
    // A cancelled choice, or a path that is not an existing folder, leaves the label unchanged. A
    // chosen folder is stored with a trailing slash.
    if (chosen && QFileInfo(*chosen).isDir()) lb_folder->setText(*chosen + QLatin1Char('/'));
}

void TfrmFolder::btn_OKClick() {
    try {
        batch::saveFolderPolicy(policyFile_, policy());
    } catch (const label::LabelError& error) {
        dialogs_.message(error.icon(), error.message(), label::OperatorDialogs::Buttons::Ok);
        return;
    }
    accept();
}

}  // namespace tervona::app
