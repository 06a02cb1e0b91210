#include "batch/label_file_writer.h"

#include <cstring>

#include "label/label_error.h"
#include "label/picture_file.h"

namespace tervona::batch {
namespace {

// Labels composed ahead of the writer: enough to keep both threads busy,
// few enough that memory stays flat.
constexpr int kBufferedLabels = 3;

// Copies the picture's pixels into `target`, reusing its memory when the size fits.
void copyPicture(const QImage& source, QImage& target) {
    if (target.size() != source.size() || target.format() != source.format()) {
        target = source.copy();
        return;
    }
    const std::size_t rowBytes = std::size_t(source.bytesPerLine());
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
}

}  // namespace

LabelFileWriter::LabelFileWriter(Written onWritten, label::Clock clock)
    : onWritten_(std::move(onWritten)), clock_(std::move(clock)) {
    for (int i = 0; i < kBufferedLabels; ++i) free_.push_back(std::make_unique<Job>());
    worker_ = std::thread([this] { work(); });
}

LabelFileWriter::~LabelFileWriter() {
    abandon();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void LabelFileWriter::throwIfFailed() {
    if (failure_) throw *failure_;
}

void LabelFileWriter::put(const OutputLabel& label) {
    std::unique_ptr<Job> job;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || !free_.empty(); });
        throwIfFailed();
        job = std::move(free_.back());
        free_.pop_back();
    }
    copyPicture(label.image, job->image);
    job->itemNumber = label.itemNumber;
    job->picturePath = label.picturePath;
    job->type = label.type;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void LabelFileWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return failure_ || (queue_.empty() && !busy_); });
    throwIfFailed();
}

void LabelFileWriter::abandon() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        free_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    changed_.wait(lock, [this] { return !busy_; });
}

QString LabelFileWriter::write(const Job& job) {
    if (job.type == label::PictureType::Jpg)
        return label::writeNewFile(job.picturePath + ".jpg", label::encodeJpeg(job.image), clock_);
    return label::writeNewFile(job.picturePath + ".png", encoder_.encode(job.image), clock_);
}

void LabelFileWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        std::unique_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::optional<OutputError> failure;
        try {
            const QString path = write(*job);
            if (onWritten_) onWritten_(job->itemNumber, path);
        } catch (const label::LabelError& error) {
            failure.emplace(error.message());
        } catch (const std::exception& error) {
            failure.emplace(QString::fromUtf8(error.what()));
        }
        lock.lock();
        busy_ = false;
        free_.push_back(std::move(job));
        if (failure) {
            failure_ = std::move(failure);
            while (!queue_.empty()) {  // nothing after a failed label is written
                free_.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        changed_.notify_all();
    }
}

}  // namespace tervona::batch
