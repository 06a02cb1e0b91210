#pragma once

#include <QDialog>

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

// The about box "关于": name, version and the maker's contacts; its links
// open through the desktop's default handler.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

private:
    label::OperatorDialogs& dialogs_;
};

}  // namespace tervona::app
