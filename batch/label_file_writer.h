#pragma once

#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/label_output.h"
#include "batch/output_error.h"
#include "label/free_name.h"
#include "label/png_encoder.h"

namespace tervona::batch {

// Writes each label as a picture file (".png" or ".jpg" after its picture
// path, by the free-name rule) on one worker thread, so encoding overlaps the
// composition of the next labels. The worker takes the labels in item order,
// so names, listing and the never-overwrite rule are those of a one-thread
// run. After a failure nothing more is written. A few picture buffers and one
// PNG encoder serve the whole run: memory does not grow with its length.
class LabelFileWriter : public LabelOutput {
public:
    // Runs on the worker thread after each file is written, in item order.
    using Written = std::function<void(int itemNumber, const QString& path)>;

    explicit LabelFileWriter(Written onWritten = {}, label::Clock clock = label::systemClock());
    ~LabelFileWriter() override;

    void put(const OutputLabel& label) override;
    void finish() override;
    void abandon() override;

private:
    struct Job {
        QImage image;
        int itemNumber = 0;
        QString picturePath;
        label::PictureType type = label::PictureType::Png;
    };

    void work();
    QString write(const Job& job);
    void throwIfFailed();

    Written onWritten_;
    label::Clock clock_;
    label::PngEncoder encoder_;  // the worker's only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Job>> free_;
    std::deque<std::unique_ptr<Job>> queue_;
    bool busy_ = false;      // the worker holds a job outside the queue
    bool stopping_ = false;
    std::optional<OutputError> failure_;
    std::thread worker_;     // last: starts once everything above exists
};

}  // namespace tervona::batch
