/*
 * Starts and stops a private cupsd through a shell script, points this process at it through
 * CUPS_SERVER, and collects what its queues write into the temporary folder's "out" subfolder. The
 * constructor must succeed before any job is sent, and the destructor stops the server.
 * waitForJobs polls for job-N.pdf files and returns them in numeric job order, optionally copying
 * each to a keep folder. takeZplJob polls for one queue's ZPL file instead. The free helpers read
 * a PDF's page size with pdfinfo, render it with pdftoppm, and read QR codes from a region given
 * in millimetres.
 */
#include "tests/print/private_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>

#include "tests/label/symbol_readers.h"

namespace tervona::print::testing {
namespace {

const QString kScript = QStringLiteral(TERVONA_SOURCE_DIR "/scripts/private-cups.sh");

// Waits up to 90 s. ok is true only for a finished, normal exit with code 0. The trimmed standard
// output is returned even on failure.
QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // the script's reasons
    process.start(program, arguments);
    const bool finished = process.waitForFinished(90000);
    if (ok) *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

PrivateCups::PrivateCups() {
    bool ok = false;
    const QString server = run("bash", {kScript, "start", folder_.path()}, &ok);
    // Success needs both exit code 0 and a non-empty server address printed by the script.
    started_ = ok && !server.isEmpty();
    if (started_) qputenv("CUPS_SERVER", server.toLocal8Bit());
}

// Runs the stop step even when start failed.
PrivateCups::~PrivateCups() { run("bash", {kScript, "stop", folder_.path()}); }

QStringList PrivateCups::waitForJobs(int count) const {
    const QDir out(folder_.filePath("out"));
    QElapsedTimer clock;
    clock.start();
    QStringList jobs;
    // Polls every 50 ms for up to 30 s and returns whatever has arrived, so callers must check the
    // count. A count of 0 returns at once.
    while (clock.elapsed() < 30000) {
        jobs = out.entryList({"job-*.pdf"}, QDir::Files);
        if (jobs.size() >= count) break;
        QThread::msleep(50);
    }
    // Sorts by number, not text: "job-10.pdf" gives "10" and sorts after "job-9.pdf".
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
        return a.mid(4).section('.', 0, 0).toInt() < b.mid(4).section('.', 0, 0).toInt();
    });
    // TERVONA_KEEP_PRINTS names a folder that keeps a copy of every page, to look at.
    const QString keep = qEnvironmentVariable("TERVONA_KEEP_PRINTS");
    for (QString& job : jobs) {
        job = out.filePath(job);
        // keptPages_ keeps counting across calls, so later copies get new numbers.
        if (!keep.isEmpty()) QFile::copy(job, keep + '/' + QString::number(++keptPages_) + ".pdf");
    }
    return jobs;
}

void PrivateCups::clearJobs() const {
    QDir out(folder_.filePath("out"));
    for (const QString& job : out.entryList({"job-*"}, QDir::Files)) out.remove(job);
}

bool PrivateCups::addZplQueue(const QString& name, int dpi) const {
    bool ok = false;
    run("bash", {kScript, "add-zpl", folder_.path(), name, QString::number(dpi)}, &ok);
    return ok;
}

QByteArray PrivateCups::takeZplJob(const QString& name) const {
    QFile file(folder_.filePath("out/" + name + ".zpl"));
    QElapsedTimer clock;
    clock.start();
    // The driver ends each job by deleting its graphic from the printer.
    while (clock.elapsed() < 30000) {
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray job = file.readAll();
            file.close();
            // Only a file holding the driver's closing "^IDR:" is taken, so a half-written job is
            // never returned. Removing it makes the next call wait for the next job.
            if (job.contains("^IDR:")) {
                file.remove();
                return job;
            }
        }
        QThread::msleep(50);
    }
    return {};
}

QSizeF pdfPageSizePoints(const QString& pdf) {
    const QString info = run("pdfinfo", {pdf});
    const auto match = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    if (!match.hasMatch()) return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

QImage renderPdf(const QString& pdf, int dpi) {
    const QString prefix = pdf + ".render";
    run("pdftoppm", {"-r", QString::number(dpi), "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + ".png");
}

std::vector<std::string> qrCodesIn(const QImage& page, int dpi, QRectF millimetres) {
    const double scale = dpi / 25.4;
    // The corner is rounded to the nearest pixel, the size truncated: at 300 dpi, 10 mm gives 118
    // and 50 mm gives 590.
    const QRect part(int(millimetres.left() * scale + 0.5), int(millimetres.top() * scale + 0.5),
                     int(millimetres.width() * scale), int(millimetres.height() * scale));
    // A white margin around the cell, as the quiet zone of a scanner's view.
    QImage padded(part.width() + 80, part.height() + 80, QImage::Format_RGB888);
    padded.fill(Qt::white);
    QPainter(&padded).drawImage(40, 40, page.copy(part));
    return label::testing::readQrCodes(padded);
}

}  // namespace tervona::print::testing
