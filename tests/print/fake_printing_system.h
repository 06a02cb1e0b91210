#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "print/system/pacer.h"
#include "print/system/printing_system.h"

namespace tervona::print::testing {

// A print system with the printers a test names; every page is kept instead
// of printed. `page` is the device each job gets; `refuse` makes the next job fail.
class FakePrintingSystem : public PrintingSystem {
public:
    struct Job {
        QString printer;
        label::PaperTenths paper;
        QImage picture;
        QRect target;
    };

    explicit FakePrintingSystem(QStringList names = {}, PageDevice page = {{203, 203}, 831})
        : names_(std::move(names)), page_(page) {}

    QStringList printerNames() const override { return names_; }
    void printPage(const QString& printer, label::PaperTenths paper, const QImage& picture,
                   const std::function<QRect(const PageDevice&)>& target) override {
        if (refuse) {
            refuse = false;
            throw label::LabelError(QStringLiteral("打印机“%1”打印失败，打印已停止。").arg(printer));
        }
        jobs.push_back({printer, paper, picture.copy(), target(page_)});
    }

    std::vector<Job> jobs;
    bool refuse = false;

private:
    QStringList names_;
    PageDevice page_;
};

// Records the pace instead of waiting.
class RecordingPacer : public Pacer {
public:
    void wait(int milliseconds) override { waits.push_back(milliseconds); }
    std::vector<int> waits;
};

}  // namespace tervona::print::testing
