/*
 * The database dialog "frmDatabase" edits the source of batch rows: type, host, port, database
 * name or file, user, password, timeout and query. choose() fills the fields from the kept
 * settings and runs the dialog modally. It returns new settings only when OK passes the field
 * checks and the read-only statement check. "测试连接" reads up to kPreviewRows rows with the typed
 * password and shows them, or the error, below the form. The password is never kept in settings_
 * and is cleared before and after each choice.
 */
#include "app/database_window.h"

#include "app/panels/control_factory.h"
#include "label/label_error.h"
#include "batch/database/database_preview.h"
#include "batch/database/read_only_statement.h"
#include "label/operator_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervona::app {
namespace {

using batch::database::DatabaseKind;
using batch::database::DatabaseSettings;
using batch::database::DatabaseType;
namespace db = batch::database;

// "测试连接" shows this many rows.
constexpr int kPreviewRows = 10;
// Pairs of caption and patterns separated by '|', as handed to dialogs_.openFile.
const QString kSqliteFilter =
    QStringLiteral("SQLite 文件(*.db *.sqlite *.sqlite3 *.db3)|*.db;*.sqlite;*.sqlite3;*.db3|所有文件(*)|*");

// A whole number low..high from a field; `empty` for an empty field.
std::optional<int> fieldNumber(const QLineEdit* edit, int low, int high, int empty) {
    // Spaces are trimmed first: " 5432 " gives 5432 and an empty field gives `empty`, while "abc"
    // or 70000 against a high of 65535 give nothing.
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return empty;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

// An edit as wide as the window lets it be.
QLineEdit* wideEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Restores the cursor when its scope ends, even when previewDatabase throws.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmDatabase::TfrmDatabase(label::OperatorDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName("frmDatabase");
    setWindowTitle("选择数据库");
    addFields();
    // settings_ is still default-built here, so the fields start from the default settings.
    setSettings(settings_);
    resize(760, 720);
}

void TfrmDatabase::addFields() {
    auto* form = new QFormLayout;
    cb_dbtype_ = new QComboBox(this);
    cb_dbtype_->setObjectName("cb_dbtype");
    // List positions follow databaseKinds(), and setSettings selects by the enum value, so the
    // enum's order must match that list.
    for (const DatabaseKind& kind : db::databaseKinds()) cb_dbtype_->addItem(QString::fromUtf8(kind.caption));
    edt_dbhost_ = wideEdit(this, "edt_dbhost");
    edt_dbport_ = makeEdit(this, "edt_dbport", {}, 80, 5);
    edt_dbname_ = wideEdit(this, "edt_dbname");
    btn_dbfile_ = makeButton(this, "btn_dbfile", "浏览…");
    edt_dbuser_ = wideEdit(this, "edt_dbuser");
    edt_dbpassword_ = wideEdit(this, "edt_dbpassword");
    edt_dbpassword_->setEchoMode(QLineEdit::Password);
    edt_dbpassword_->setPlaceholderText("只用于测试连接，不保存；每次批量开始时询问");
    edt_dbtimeout_ = makeEdit(this, "edt_dbtimeout", {}, 80, 4);
    memo_dbquery_ = new QPlainTextEdit(this);
    memo_dbquery_->setObjectName("memo_dbquery");
    memo_dbquery_->setPlaceholderText("SELECT 编码, 名称, 备注 FROM 物料 ORDER BY 编码");
    memo_dbquery_->setMaximumHeight(110);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edt_dbname_, 1);
    nameRow->addWidget(btn_dbfile_);
    form->addRow("类型", cb_dbtype_);
    form->addRow("主机", edt_dbhost_);
    form->addRow("端口", edt_dbport_);
    form->addRow("数据库", nameRow);
    form->addRow("用户", edt_dbuser_);
    form->addRow("密码", edt_dbpassword_);
    form->addRow("超时（秒）", edt_dbtimeout_);
    form->addRow("查询", memo_dbquery_);
    auto* columns = makeLabel(this, "lb_dbcolumns",
                              "只能是一条 SELECT 查询。第1列为二维码内容，第2列为图片名，第3列为备注，第4列为份数（可选）。");
    columns->setWordWrap(true);
    columns->setStyleSheet("color: blue");
    form->addRow(QString(), columns);

    btn_dbtest_ = makeButton(this, "btn_dbtest", "测试连接");
    lb_dbresult_ = makeLabel(this, "lb_dbresult", {});
    lb_dbresult_->setWordWrap(true);
    lb_dbresult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid_dbrows_ = new QTableWidget(this);
    grid_dbrows_->setObjectName("grid_dbrows");
    grid_dbrows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_dbrows_->horizontalHeader()->setStretchLastSection(true);
    auto* ok = makeButton(this, "btn_dbok", "确定");
    auto* cancel = makeButton(this, "btn_dbcancel", "取消");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_dbtest_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* rows = new QVBoxLayout(this);
    rows->addLayout(form);
    rows->addWidget(lb_dbresult_);
    rows->addWidget(grid_dbrows_, 1);
    rows->addLayout(buttons);

    connect(cb_dbtype_, &QComboBox::currentIndexChanged, this, &TfrmDatabase::cb_dbtypeChange);
    connect(btn_dbfile_, &QPushButton::clicked, this, &TfrmDatabase::btn_dbfileClick);
    connect(btn_dbtest_, &QPushButton::clicked, this, &TfrmDatabase::btn_dbtestClick);
    connect(ok, &QPushButton::clicked, this, &TfrmDatabase::btn_dbokClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDatabase::setSettings(const DatabaseSettings& settings) {
    settings_ = settings;
    cb_dbtype_->setCurrentIndex(int(settings.type));
    edt_dbhost_->setText(settings.host);
    // A port of 0 or below shows as empty, so the default port placeholder appears; fieldNumber
    // reads empty back as 0.
    edt_dbport_->setText(settings.port > 0 ? QString::number(settings.port) : QString());
    edt_dbname_->setText(settings.database);
    edt_dbuser_->setText(settings.user);
    edt_dbtimeout_->setText(QString::number(settings.timeoutSeconds));
    memo_dbquery_->setPlainText(settings.query);
    // Called directly because setCurrentIndex signals only when the index actually changes.
    cb_dbtypeChange();
}

// A file and a DSN have no host, port or user of their own to fill in here.
void TfrmDatabase::cb_dbtypeChange() {
    // max(0, ...) covers the -1 index of a list with nothing selected.
    const DatabaseKind& kind = db::databaseKinds()[std::size_t(std::max(0, cb_dbtype_->currentIndex()))];
    // Host and port are enabled only for PostgreSQL and MySQL; SQLite also disables user and
    // password, while ODBC keeps them.
    const bool server = kind.type == DatabaseType::PostgreSql || kind.type == DatabaseType::MySql;
    for (QWidget* field : {static_cast<QWidget*>(edt_dbhost_), static_cast<QWidget*>(edt_dbport_)})
        field->setEnabled(server);
    edt_dbuser_->setEnabled(kind.type != DatabaseType::Sqlite);
    edt_dbpassword_->setEnabled(kind.type != DatabaseType::Sqlite);
    btn_dbfile_->setVisible(kind.type == DatabaseType::Sqlite);
    edt_dbport_->setPlaceholderText(kind.defaultPort > 0 ? QString::number(kind.defaultPort) : QString());
    edt_dbname_->setPlaceholderText(kind.type == DatabaseType::Sqlite ? "SQLite 文件的路径"
                                    : kind.type == DatabaseType::Odbc ? "ODBC 数据源名（DSN）"
                                                                      : "数据库名");
}

void TfrmDatabase::btn_dbfileClick() {
    // A cancelled file dialog leaves the database field as it was.
    if (const std::optional<QString> file = dialogs_.openFile("选择 SQLite 文件", kSqliteFilter))
        edt_dbname_->setText(*file);
}

// On failure `problem` holds the first failing check, in the order port, timeout, database. The
// caller must pass an empty string, because a non-empty one makes even valid fields return
// nothing.
std::optional<DatabaseSettings> TfrmDatabase::fieldSettings(QString* problem) const {
    DatabaseSettings settings;
    settings.type = db::databaseKinds()[std::size_t(std::max(0, cb_dbtype_->currentIndex()))].type;
    settings.host = edt_dbhost_->text().trimmed();
    settings.database = edt_dbname_->text().trimmed();
    settings.user = edt_dbuser_->text().trimmed();
    settings.query = memo_dbquery_->toPlainText();
    const std::optional<int> port = fieldNumber(edt_dbport_, 1, 65535, 0);
    const std::optional<int> timeout =
        fieldNumber(edt_dbtimeout_, 1, db::kMaxTimeoutSeconds, db::kDefaultTimeoutSeconds);
    if (!port) *problem = "端口应为 1 到 65535 的整数，空着用默认端口。";
    else if (!timeout) *problem = QStringLiteral("超时应为 1 到 %1 秒，空着为 %2 秒。").arg(db::kMaxTimeoutSeconds).arg(db::kDefaultTimeoutSeconds);
    else if (settings.database.isEmpty()) *problem = "请填写数据库（SQLite 为文件，ODBC 为 DSN）。";
    if (!problem->isEmpty()) return std::nullopt;
    // Port 0 stands for an empty field.
    settings.port = *port;
    settings.timeoutSeconds = *timeout;
    return settings;
}

void TfrmDatabase::btn_dbtestClick() {
    QString problem;
    const std::optional<DatabaseSettings> settings = fieldSettings(&problem);
    // Returns the void result of showFailure.
    if (!settings) return showFailure(problem);
    const QString password = edt_dbpassword_->text();
    try {
        const WaitCursor waiting;
        const db::DatabasePreview preview = db::previewDatabase(
            *settings, password.isEmpty() ? std::nullopt : std::optional<QString>(password), kPreviewRows);
        showRows(preview.columns, preview.rows);
    } catch (const label::LabelError& error) {
        showFailure(error.message());
    }
}

void TfrmDatabase::showRows(const QStringList& columns, const std::vector<QStringList>& rows) {
    // clear() removes the items and headers before the new size is set.
    grid_dbrows_->clear();
    grid_dbrows_->setColumnCount(int(columns.size()));
    grid_dbrows_->setRowCount(int(rows.size()));
    grid_dbrows_->setHorizontalHeaderLabels(columns);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < int(rows[std::size_t(row)].size()); ++column)
            grid_dbrows_->setItem(row, column, new QTableWidgetItem(rows[std::size_t(row)][column]));
    lb_dbresult_->setStyleSheet("color: green");
    // The count shown is the rows actually returned, at most kPreviewRows.
    lb_dbresult_->setText(rows.empty() ? QStringLiteral("连接成功，查询没有结果。")
                                       : QStringLiteral("连接成功，前 %1 行如下：").arg(rows.size()));
}

void TfrmDatabase::showFailure(const QString& message) {
    grid_dbrows_->clear();
    grid_dbrows_->setRowCount(0);
    grid_dbrows_->setColumnCount(0);
    lb_dbresult_->setStyleSheet("color: red");
    // Messages separate their lines with '\r'; the label shows them as real line breaks.
    lb_dbresult_->setText(QString(message).replace('\r', '\n'));
}

// The query is checked before the window closes, so that a run does not
// start with a query that will be refused.
void TfrmDatabase::btn_dbokClick() {
    // When fieldSettings fails, problem is already non-empty. Settings is therefore dereferenced
    // only when every check passed and the refusal was empty.
    QString problem;
    const std::optional<DatabaseSettings> settings = fieldSettings(&problem);
    if (settings) {
        const db::StatementCheck check =
            db::checkReadOnlyStatement(settings->query, db::databaseKind(settings->type).dialect);
        problem = check.refusal;
    }
    if (!problem.isEmpty()) {
        dialogs_.message(label::OperatorDialogs::Icon::Warning, problem, label::OperatorDialogs::Buttons::Ok);
        return;
    }
    settings_ = *settings;
    accept();
}

std::optional<DatabaseSettings> TfrmDatabase::choose() {
    // The fields are refilled from the kept settings, so edits from a cancelled choice do not
    // carry over.
    setSettings(settings_);
    edt_dbpassword_->clear();
    if (exec() != QDialog::Accepted) return std::nullopt;
    // The typed password is cleared after the dialog too, so it does not stay in the window
    // between choices.
    edt_dbpassword_->clear();
    return settings_;
}

}  // namespace tervona::app
