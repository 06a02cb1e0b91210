#pragma once

#include <QImage>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "label/label_error.h"
#include "label/label_output.h"
#include "label/free_name.h"
#include "label/png_encoder.h"

namespace tervona::batch {

// Writes each label as a picture file (".png" or ".jpg" after its picture
// path, by the free-name rule). Workers check and encode the labels while
// the run composes the next ones, and the run's thread joins them whenever
// it would otherwise wait for a label; the files are then
// written on the run's thread in item order, so names, listing and the
// never-overwrite rule are those of a one-thread run. After a failure nothing
// more is written. A few picture buffers and one encoder per worker serve the
// whole run: memory does not grow with its length.
class LabelFileWriter : public label::LabelOutput {
public:
    // Runs on the run's thread after each file is written, in item order.
    using Written = std::function<void(int itemNumber, const QString& path)>;
    // Runs on the run's thread just before a complete file gets its final
    // name `path` (see label::BeforeNaming); Written follows once it has it.
    using Naming = std::function<void(int itemNumber, const QString& path, std::uint64_t inode)>;

    // One per processor but the one the run's thread keeps busy, at least
    // one. More threads than processors cost more than they give: a thread
    // woken onto an idle processor of a virtual machine may wait a third of
    // a millisecond before it runs.
    static int defaultWorkers();

    // `workers`: threads beside the run's; with 0 the run's thread does all.
    explicit LabelFileWriter(Written onWritten = {}, label::Clock clock = label::systemClock(),
                             int workers = defaultWorkers());
    LabelFileWriter(Naming onNaming, Written onWritten, label::Clock clock = label::systemClock(),
                    int workers = defaultWorkers());
    ~LabelFileWriter() override;

    bool takesChecks() const override { return true; }
    void put(const label::OutputLabel& label) override;
    void finish() override;
    void abandon() override;

private:
    struct Job {
        QImage image;
        int itemNumber = 0;
        QString picturePath;
        label::PictureType type = label::PictureType::Png;
        label::LabelCheck check;
        std::vector<unsigned char> file;    // the encoded picture
        std::optional<label::LabelError> outputFailed;  // not encoded or not written
        std::exception_ptr checkFailed;
        bool done = false;
    };

    void work();
    // Takes the first waiting job and checks and encodes it with `encoder`;
    // called with `lock` held on mutex_, which it releases meanwhile.
    void encodeNext(std::unique_lock<std::mutex>& lock, label::PngEncoder& encoder);
    void encode(Job& job, label::PngEncoder& encoder);
    // Writes the finished labels at the head of the item order; with `wait`,
    // waits for the head label first. Throws as put() and finish() do.
    void writeReady(bool wait);
    void writeFile(Job& job);
    void dropUnwritten();

    Naming onNaming_;
    Written onWritten_;
    label::Clock clock_;
    // The run's thread only.
    std::vector<std::unique_ptr<Job>> free_;
    label::PngEncoder encoder_;                    // for the labels this thread encodes
    std::deque<std::unique_ptr<Job>> unwritten_;  // put, not yet written, in item order
    std::optional<label::LabelError> failure_;     // stays: every later call throws it
    bool stopped_ = false;                        // a check failed: nothing more goes out
    // Shared with the workers.
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    std::deque<Job*> waiting_;  // put, not yet taken by a worker
    int busy_ = 0;              // jobs a worker holds
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // last: start once everything above exists
};

}  // namespace tervona::batch
