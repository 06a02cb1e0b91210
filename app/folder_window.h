#pragma once

#include <QDialog>
#include <QString>

#include "batch/folder_policy.h"

class QLabel;
class QPushButton;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::print {
class RadioGroup;
}

namespace tervona::app {

// "批量文件设置": whether a run to pictures asks for its folder or uses the
// default folder, and which. The controls hold the policy for the whole
// program run; OK also keeps it in folder.dll beside the program.
class TfrmFolder : public QDialog {
    Q_OBJECT
public:
    // Reads folder.dll of `programFolder` (FolderLoad); `legacyCodePage`
    // decodes a file that is not UTF-8.
    TfrmFolder(const QString& programFolder, const std::string& legacyCodePage,
               label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

    // The policy as the controls show it now, saved or not.
    batch::FolderPolicy policy() const;

    void btn_folderClick();
    // Saves folder.dll and closes; a failed save is reported and the window stays.
    void btn_OKClick();

    print::RadioGroup* rg_folders;
    QLabel* lb_folder;
    QPushButton* btn_folder;
    QPushButton* btn_OK;

private:
    void FolderLoad(const std::string& legacyCodePage);

    QString policyFile_;
    label::OperatorDialogs& dialogs_;
};

}  // namespace tervona::app
