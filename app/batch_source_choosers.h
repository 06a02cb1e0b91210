#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

class BatchPanel;
class TfrmDatabase;

// The batch group's source commands: choosing the workbook, the content file,
// the notes file or the database, and opening the template files beside the program.
class BatchSourceChoosers : public QObject {
    Q_OBJECT
public:
    BatchSourceChoosers(BatchPanel& batch, TfrmDatabase& database, label::OperatorDialogs& dialogs,
                        QString programFolder, QObject* parent = nullptr);

    void btn_exClick();
    void btn_txtClick();
    void btn_txt_tClick();
    void btn_databaseClick();

private:
    void openTemplate(const QString& name);
    // Confirms that the file follows the template: Yes chooses a file, No
    // opens the template instead. The chosen existing file, or nothing.
    std::optional<QString> confirmAndChoose(const QString& question, const QString& filter,
                                            const QString& templateName);
    std::optional<QString> chooseExisting(const QString& filter);

    BatchPanel& batch_;
    TfrmDatabase& database_;
    label::OperatorDialogs& dialogs_;
    QString programFolder_;
};

}  // namespace tervona::app
