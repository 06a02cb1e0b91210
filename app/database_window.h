#pragma once

#include <QDialog>
#include <optional>

#include "batch/database/database_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

// The window "选择数据库": the kind of database, where it is, who connects and
// the query whose rows become the batch's items. "测试连接" shows the first
// ten rows or the database's own error; "确定" makes the database the
// batch's source. The password is typed for the test only and kept nowhere.
class TfrmDatabase : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDatabase(label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

    // The fields as `settings` has them (the stored connection at start).
    void setSettings(const batch::database::DatabaseSettings& settings);
    // The connection last confirmed or set, to be stored.
    const batch::database::DatabaseSettings& settings() const { return settings_; }

    // Shows the window: the connection confirmed with "确定", or nothing.
    std::optional<batch::database::DatabaseSettings> choose();

    void btn_dbtestClick();
    void btn_dbokClick();

private:
    void addFields();
    void cb_dbtypeChange();
    void btn_dbfileClick();
    // The fields as settings, or nothing with the reason in `problem`.
    std::optional<batch::database::DatabaseSettings> fieldSettings(QString* problem) const;
    void showRows(const QStringList& columns, const std::vector<QStringList>& rows);
    void showFailure(const QString& message);

    label::OperatorDialogs& dialogs_;
    batch::database::DatabaseSettings settings_;
    QComboBox* cb_dbtype_;
    QLineEdit* edt_dbhost_;
    QLineEdit* edt_dbport_;
    QLineEdit* edt_dbname_;
    QPushButton* btn_dbfile_;
    QLineEdit* edt_dbuser_;
    QLineEdit* edt_dbpassword_;
    QLineEdit* edt_dbtimeout_;
    QPlainTextEdit* memo_dbquery_;
    QPushButton* btn_dbtest_;
    QLabel* lb_dbresult_;
    QTableWidget* grid_dbrows_;
};

}  // namespace tervona::app
