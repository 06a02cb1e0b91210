#include "batch/database/database_source.h"

#include <QCryptographicHash>

#include "encode/symbology_table.h"
#include "label/label_error.h"
#include "batch/database/read_only_statement.h"
#include "batch/workbook/workbook_items.h"

namespace tervona::batch::database {
namespace {

// Content, name, note and copies, as in a workbook; the name is required.
constexpr int kColumnsUsed = 4;
constexpr int kColumnsRequired = 2;

label::LabelError rowsUnreadable(int k, const QueryRows& rows, int count) {
    if (!rows.error().isEmpty())
        return label::LabelError(databaseFailure(
            QStringLiteral("读取第 %1 个（数据库的第 %1 行）时出错，批量已停止，之前的标签都已保留。").arg(k),
            rows.error()));
    return label::LabelError(QStringLiteral("数据库只返回了 %1 行，少于开始时数出的 %2 行，批量已停止，之前的标签都已保留。")
                          .arg(k - 1)
                          .arg(count));
}

}  // namespace

DatabaseSource::DatabaseSource(DatabaseSettings settings, PasswordPrompt password)
    : settings_(std::move(settings)), password_(std::move(password)) {}

DatabaseSource::~DatabaseSource() { close(); }

std::optional<int> DatabaseSource::open() {
    const StatementCheck check = checkReadOnlyStatement(settings_.query, databaseKind(settings_.type).dialect);
    if (!check.allowed()) throw label::LabelError(check.refusal);
    statement_ = check.statement;
    std::optional<QString> password = QString();
    if (settings_.type != DatabaseType::Sqlite && password_) {
        password = password_();
        if (!password) return std::nullopt;
    }
    session_ = std::make_unique<DatabaseSession>(settings_, password);
    password.reset();
    count_ = countRows();
    // As a workbook without rows: an empty result is no run.
    if (count_ == 0) throw label::LabelError(QStringLiteral("查询没有返回任何行，没有生成任何标签。"));
    startRows();
    if (columns_ < kColumnsRequired)
        throw label::LabelError(QStringLiteral("查询结果只有 %1 列。\r第1列为二维码内容，第2列为图片名，都不能少；"
                                        "第3列为备注，第4列为份数，可以没有。")
                             .arg(columns_));
    return count_;
}

// count(*) around the query, limited by the timeout like every wait. A server
// that cannot take the query inside another (ORDER BY in a derived table
// behind ODBC) counts by reading the rows once; PostgreSQL takes any query
// there, so its failure is the query's own.
int DatabaseSource::countRows() {
    session_->limitStatementTime(settings_.timeoutSeconds);
    std::unique_ptr<QueryRows> count = session_->rows();
    const bool counted = count->start(QStringLiteral("SELECT count(*) FROM (\n%1\n) AS t").arg(statement_)) && count->next();
    if (!counted && settings_.type == DatabaseType::PostgreSql)
        throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), count->error()));
    const long long rows = counted ? count->cell(0).toLongLong() : countByReading();
    count.reset();
    if (rows > kMaxDatabaseRows)
        throw label::LabelError(QStringLiteral("查询结果有 %1 行，一次批量最多 %2 行，请缩小查询的范围。").arg(rows).arg(kMaxDatabaseRows));
    // The rows of a long run may take longer than one wait: only the count is limited.
    session_->limitStatementTime(0);
    return int(rows);
}

int DatabaseSource::countByReading() {
    startRows();
    int rows = 0;
    while (rows_->next())
        if (++rows > kMaxDatabaseRows) return rows;
    if (!rows_->error().isEmpty())
        throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows_->error()));
    rows_.reset();
    return rows;
}

void DatabaseSource::startRows() {
    rows_.reset();
    rows_ = session_->rows();
    position_ = 0;
    if (!rows_->start(statement_))
        throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows_->error()));
    columns_ = int(rows_->columnNames().size());
}

BatchItem DatabaseSource::item(int k) {
    if (k == position_ && current_) return *current_;
    if (k < position_) startRows();
    while (position_ < k) {
        current_.reset();
        if (!rows_->next()) throw rowsUnreadable(position_ + 1, *rows_, count_);
        ++position_;
    }
    // A row refused once is refused again, never taken for the row before it.
    current_ = itemOfRow(k);
    return *current_;
}

// A cell longer than any symbol's content is refused before it is made
// into text: a row holds one cell of any size the server sends.
QString DatabaseSource::cellOfItem(int k, int column) const {
    const qsizetype length = rows_->cellLength(column);
    if (length > encode::kLongestContent)
        throw label::LabelError(QStringLiteral("第 %1 个（数据库的第 %1 行）第 %2 列的文字长 %3，超过任何条码能容纳的 %4 个字符，"
                                               "批量已停止，之前的标签都已保留。")
                                    .arg(k)
                                    .arg(column + 1)
                                    .arg(length)
                                    .arg(encode::kLongestContent));
    return rows_->cell(column);
}

BatchItem DatabaseSource::itemOfRow(int k) const {
    const int columns = std::min(columns_, kColumnsUsed);
    BatchItem item;
    item.content = QString::fromStdString(workbook::contentOfCell(cellOfItem(k, 0).toStdString()));
    // A row without a name is named by its number, as a line of a content file is.
    const QString name = cellOfItem(k, 1);
    item.pictureName = name.isEmpty() ? QString::number(k) : NameVerify(name);
    item.noteAction = NoteAction::set(columns > 2 ? cellOfItem(k, 2) : QString());
    if (columns > 3) {
        const QString copies = cellOfItem(k, 3);
        const std::optional<int> counted = workbook::copiesOfCell(copies.toStdString());
        if (!counted)
            throw label::LabelError(QStringLiteral("数据库第 %1 行的份数“%2”无效，批量已停止，之前的标签都已保留。\r"
                                            "份数应为 0 到 %3 的整数，空着为 1，0 为不生成。")
                                 .arg(k)
                                 .arg(copies)
                                 .arg(workbook::kMaxCopies));
        item.copies = *counted;
    }
    return item;
}

// The address and the query tell one source from another; the query by its
// digest, so that the journal's line stays short.
SourceIdentity DatabaseSource::identity() const {
    const QByteArray digest = QCryptographicHash::hash(statement_.toUtf8(), QCryptographicHash::Sha256).toHex();
    return {QStringLiteral("database"), databaseAddress(settings_) + QLatin1Char(',') + QString::fromLatin1(digest.left(16))};
}

void DatabaseSource::close() {
    rows_.reset();
    session_.reset();
    position_ = 0;
    current_.reset();
}

}  // namespace tervona::batch::database
