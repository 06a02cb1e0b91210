#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "batch/verify/label_verifier.h"
#include "label/free_name.h"

namespace tervona::verify {

// One item of a run as its report lists it.
struct ReportRow {
    int number = 0;      // 序号, from 1 as the run counts
    QString content;     // 内容
    QString note;        // 备注
    QString file;        // 文件: the picture's file name in the output folder
    Verdict verdict = Verdict::NotVerifiable;  // 校验; NotVerifiable also when verification is off
    QString grade;       // 等级: "A" to "F", empty when the label was not graded
};

// The run report "清单_yyyymmdd-hhmmss.csv" beside the pictures: UTF-8 with a
// byte order mark so that spreadsheet programs read it right, fields quoted
// as RFC 4180 says, lines ended by CR LF, texts that look like formulas
// guarded (shownAsText). Each row goes to the file as soon
// as it is appended, so a run that stops part-way leaves its report up to
// the last item written.
class RunReport {
public:
    // Creates the report in `folder`, named from the clock's time; an
    // existing file is never touched (a name that is taken gets the
    // free-name stamp). Writes the mark and the header row. Throws
    // label::LabelError when the file cannot be created.
    static RunReport create(const QString& folder, const label::Clock& clock = label::systemClock());

    RunReport(RunReport&& other) noexcept;
    RunReport& operator=(RunReport&&) = delete;
    RunReport(const RunReport&) = delete;
    ~RunReport();

    // Writes one row at once. Throws label::LabelError when it cannot.
    void append(const ReportRow& row);

    const QString& path() const { return path_; }

private:
    RunReport(QString path, int fd) : path_(std::move(path)), fd_(fd) {}

    QString path_;
    int fd_ = -1;
};

// "清单_yyyymmdd-hhmmss.csv" for a run started at `time`.
QString reportFileName(const QDateTime& time);

// `field` as a spreadsheet program shows it as text: one starting with =, +,
// -, @, a tab or CR (which such a program would take for a formula) gets an
// apostrophe in front; any other field stays as it is.
QString shownAsText(const QString& field);

// "通过", "未校验" or "失败".
QString verdictText(Verdict verdict);

// One CSV record: fields joined by commas, a field quoted (quotes doubled)
// when it holds a comma, a quote, CR or LF; ends with CR LF.
QByteArray csvRecord(const QStringList& fields);

}  // namespace tervona::verify
