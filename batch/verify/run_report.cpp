/*
 * Writes the run's CSV report. create makes the file through a temporary file, writes the byte
 * order mark and the header, publishes the file and keeps its descriptor. append then formats each
 * ReportRow as one CSV record and writes it straight to that descriptor. It throws LabelError when
 * the write fails.
 */
#include "batch/verify/run_report.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "label/label_error.h"
#include "label/system_error_text.h"
#include "label/temporary_file.h"

namespace tervona::verify {
namespace {

// The column order must match the fields that append writes.
const QStringList kHeader = {QStringLiteral("序号"), QStringLiteral("内容"), QStringLiteral("备注"),
                             QStringLiteral("文件"), QStringLiteral("校验"), QStringLiteral("等级")};

QString failure(const QString& path, int error) {
    return QStringLiteral("无法写入清单：%1\r%2").arg(path, label::systemErrorText(error));
}

QByteArray quotedField(const QString& field) {
    QByteArray bytes = field.toUtf8();
    // A field with no comma, quote, CR or LF goes out bare. Otherwise quotes are doubled and the
    // field is wrapped: a"b becomes "a""b".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\r') && !bytes.contains('\n')) return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

std::span<const unsigned char> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())};
}

}  // namespace

QString reportFileName(const QDateTime& time) {
    return QStringLiteral("清单_%1.csv").arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString shownAsText(const QString& field) {
    // Spreadsheet programs skip a tab or CR before a formula too.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The empty check comes first because front() needs a character. For example, "=1+1" becomes
    // "'=1+1" and "-5" becomes "'-5".
    if (field.isEmpty() || !formulaStarts.contains(field.front())) return field;
    return QLatin1Char('\'') + field;
}

QString verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Passed: return QStringLiteral("通过");
    case Verdict::NotVerifiable: return QStringLiteral("未校验");
    case Verdict::Failed: return QStringLiteral("失败");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QByteArray csvRecord(const QStringList& fields) {
    QByteArray record;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) record += ',';
        record += quotedField(fields[i]);
    }
    return record + "\r\n";
}

RunReport RunReport::create(const QString& folder, const label::Clock& clock) {
    label::TemporaryFile file(QDir(folder).filePath(reportFileName(clock())));
    file.write(bytesOf(QByteArray("\xEF\xBB\xBF") + csvRecord(kHeader)));
    const QString path = file.publish(clock);
    // The rows go through the descriptor the file was made with: never a
    // second open by name, which would follow whatever the name is by then.
    return RunReport(path, file.releaseDescriptor());
}

RunReport::RunReport(RunReport&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    // other gives up its descriptor, so its destructor does not close the one now held here.
    other.fd_ = -1;
}

RunReport::~RunReport() {
    if (fd_ >= 0) ::close(fd_);
}

void RunReport::append(const ReportRow& row) {
    const QByteArray record = csvRecord(
        {QString::number(row.number), shownAsText(row.content), shownAsText(row.note), shownAsText(row.file),
         verdictText(row.verdict), row.grade});
    // A nonzero error number from writeFully goes into the message along with the report's path.
    if (const int error = label::writeFully(fd_, bytesOf(record))) throw label::LabelError(failure(path_, error));
}

}  // namespace tervona::verify
