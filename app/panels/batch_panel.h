#pragma once

#include <QGroupBox>
#include <optional>

#include "batch/database/database_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tervona::app {

// The batch group: the serial source, the workbook and text sources, progress
// and the batch commands.
class BatchPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit BatchPanel(QWidget* parent = nullptr);

    // Ticking the serial source enables its fields and disables the file sources.
    void cb_autoaddClick();
    // "预览数据" is enabled while a source is chosen: the serial, a workbook, a
    // content file or a database.
    void sourceChanged();
    // Makes `chosen` the batch's source (the workbook and content file are
    // then cleared), or, with nothing, leaves the database unchosen.
    void chooseDatabase(const std::optional<batch::database::DatabaseSettings>& chosen);
    const std::optional<batch::database::DatabaseSettings>& database() const { return database_; }

    QCheckBox* cb_autoadd;
    QLineEdit* edt_start;
    QLabel* lb_long;
    QLineEdit* edt_qty;
    QCheckBox* cb_autonote;
    QLineEdit* edt_notebits;
    QPushButton* btn_exampleExc;
    QPushButton* btn_ex;
    QLabel* lb_xfile;
    QCheckBox* cb_OfficeExcel;
    QPushButton* btn_exampleTxt;
    QPushButton* btn_txt;
    QLabel* lb_tfile;
    QPushButton* btn_open_txt_t;
    QPushButton* btn_txt_t;
    QLabel* lb_tfile_t;
    QCheckBox* cb_name_code;
    QPushButton* btn_database;
    QLabel* lb_database;
    QProgressBar* ProgressBar1;
    QLabel* lb_progress;
    QPushButton* btn_preview_data;
    QPushButton* btn_start_v;
    QPushButton* btn_batch_print;
    QPushButton* btn_cancel;
    QPushButton* btn_start;
    QCheckBox* cb_verify;
    QCheckBox* cb_report;
    QComboBox* cb_min_grade;  // "最低等级": A, B, C, D
    QCheckBox* cb_norepeat;
    QLineEdit* edt_from;
    QLineEdit* edt_from_source;  // hidden: the source edt_from belongs to

private:
    void addSerialRow(QWidget* body, QVBoxLayout* rows);
    void addWorkbookRow(QWidget* body, QVBoxLayout* rows);
    void addTextRows(QWidget* body, QVBoxLayout* rows);
    void addDatabaseRow(QWidget* body, QVBoxLayout* rows);
    void addRunRow(QWidget* body, QVBoxLayout* rows);
    void addCheckRow(QWidget* body, QVBoxLayout* rows);
    void addSourceRow(QVBoxLayout* rows, const QList<QWidget*>& controls, int nameColumn = 2);

    QList<QWidget*> serialControls_;
    QList<QWidget*> fileControls_;
    std::optional<batch::database::DatabaseSettings> database_;
};

}  // namespace tervona::app
