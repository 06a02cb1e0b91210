#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "print/cups/job_failure.h"
#include "print/pacer.h"
#include "print/printing_system.h"

namespace tervona::print::testing {

// A print system with the printers a test names, all with the same dots and
// paper (`page`); every page is kept instead of printed, every raw job as its
// bytes. `refuse` makes the next job fail; `stopsAfterJobs` stops the queue
// (as a paused queue or a failed device would) once it has taken that many jobs.
class FakePrintingSystem : public PrintingSystem {
public:
    struct Job {
        QString printer;
        QSize points;    // the page in points
        QImage picture;  // one pixel per dot
        label::Resolution resolution;
    };

    explicit FakePrintingSystem(QStringList names = {}, PrinterPage page = {{203, 203}})
        : names_(std::move(names)), page_(page) {}

    QStringList printerNames() const override { return names_; }
    std::optional<QString> queueStopped(const QString&) const override {
        if (stopsAfterJobs && int(jobs.size()) >= *stopsAfterJobs) return stateMessage;
        return std::nullopt;
    }
    std::optional<PrinterPage> printerPage(const QString& printer) const override {
        if (!names_.contains(printer)) return std::nullopt;
        return page_;
    }
    int printDotPage(const QString& printer, const DotPage& page) override {
        if (refuse) {
            refuse = false;
            throw printJobFailed(printer);
        }
        jobs.push_back({printer, page.points, page.picture.copy(), page.resolution});
        return int(jobs.size()) + kFirstJobId - 1;
    }
    // The id the first job gets, as CUPS numbers jobs on from its last.
    static constexpr int kFirstJobId = 700;
    int printRaw(const QString& printer, const QByteArray& document) override {
        if (refuse) {
            refuse = false;
            throw printJobFailed(printer);
        }
        rawJobs.push_back({printer, document});
        return int(rawJobs.size()) + kFirstJobId - 1;
    }

    struct RawJob {
        QString printer;
        QByteArray document;
    };
    std::vector<RawJob> rawJobs;

    std::vector<Job> jobs;
    bool refuse = false;
    std::optional<int> stopsAfterJobs;  // the queue stops once it holds this many jobs
    QString stateMessage;

private:
    QStringList names_;
    PrinterPage page_;
};

// Records the pace instead of waiting; `whileWaiting` runs in each wait, as
// the window's events would.
class RecordingPacer : public Pacer {
public:
    void wait(int milliseconds) override {
        waits.push_back(milliseconds);
        if (whileWaiting) whileWaiting();
    }
    std::vector<int> waits;
    std::function<void()> whileWaiting;
};

}  // namespace tervona::print::testing
