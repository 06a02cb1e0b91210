/*
 * Writes label pictures as files in item order while encoding them on worker threads. put() copies
 * each picture into a Job taken from a fixed pool and queues its pointer in waiting_. Workers, and
 * the run's thread while it waits, run the label's check and encode it. writeReady() takes
 * finished jobs only from the head of unwritten_, so file names are chosen and files written on
 * the run's thread in item order. Jobs move between free_ and unwritten_ and are never freed
 * during a run. waiting_, busy_, done and stopping_ are shared under mutex_.
 */
#include "batch/label_file_writer.h"

#include <algorithm>
#include <cstring>

#include "label/label_error.h"
#include "label/picture_file.h"
#include "label/system_error_text.h"

namespace tervona::batch {
namespace {

// Labels each thread may have ahead of the writing: enough to keep every
// thread busy while the run composes and writes, few enough that memory
// stays flat.
constexpr int kLabelsPerThread = 3;

// Copies the picture's pixels into `target`, reusing its memory when the size fits.
void copyPicture(const QImage& source, QImage& target) {
    // The first label, or a change of size or format, needs a full copy; later labels of the same
    // size reuse the buffer row by row, with bytesPerLine covering any row padding.
    if (target.size() != source.size() || target.format() != source.format()) {
        target = source.copy();
        return;
    }
    const std::size_t rowBytes = std::size_t(source.bytesPerLine());
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
}

}  // namespace

int LabelFileWriter::defaultWorkers() {
    // One core is left for the run's thread, which also encodes; a hardware_concurrency of 0 still
    // gives one worker.
    return std::max(1, int(std::thread::hardware_concurrency()) - 1);
}

LabelFileWriter::LabelFileWriter(Written onWritten, label::Clock clock, int workers)
    : LabelFileWriter(Naming{}, std::move(onWritten), std::move(clock), workers) {}

LabelFileWriter::LabelFileWriter(Naming onNaming, Written onWritten, label::Clock clock, int workers)
    : onNaming_(std::move(onNaming)), onWritten_(std::move(onWritten)), clock_(std::move(clock)) {
    const int count = std::max(0, workers);
    // Three workers give 12 jobs; with 0 workers, 3 jobs exist and the run's thread encodes every
    // one inside writeReady.
    for (int i = 0; i < (count + 1) * kLabelsPerThread; ++i) free_.push_back(std::make_unique<Job>());
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

LabelFileWriter::~LabelFileWriter() {
    // Queued jobs are dropped and busy ones awaited before stopping, so the woken workers find
    // waiting_ empty and return.
    abandon();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void LabelFileWriter::put(const label::OutputLabel& label) {
    // After an output failure, every later put rethrows it; after a check failure, stopped_ makes
    // put do nothing.
    if (failure_) throw *failure_;
    if (stopped_) return;
    writeReady(false);
    // Waiting writes at least the head job, which returns one job to free_ unless it throws.
    if (free_.empty()) writeReady(true);
    std::unique_ptr<Job> job = std::move(free_.back());
    free_.pop_back();
    copyPicture(label.image, job->image);
    job->itemNumber = label.itemNumber;
    job->picturePath = label.picturePath;
    job->type = label.type;
    job->check = label.check;
    job->outputFailed.reset();
    job->checkFailed = nullptr;
    job->done = false;
    Job* waiting = job.get();
    unwritten_.push_back(std::move(job));
    {
        std::lock_guard lock(mutex_);
        // Only a pointer is queued for encoding; unwritten_ keeps ownership and item order.
        waiting_.push_back(waiting);
    }
    jobReady_.notify_one();
}

void LabelFileWriter::finish() {
    if (failure_) throw *failure_;
    while (!unwritten_.empty()) writeReady(true);
}

void LabelFileWriter::abandon() { dropUnwritten(); }

void LabelFileWriter::dropUnwritten() {
    {
        std::unique_lock lock(mutex_);
        waiting_.clear();
        // Jobs being encoded are in use outside the lock, so they are awaited before any job goes
        // back to free_.
        jobDone_.wait(lock, [this] { return busy_ == 0; });
    }
    while (!unwritten_.empty()) {
        free_.push_back(std::move(unwritten_.front()));
        unwritten_.pop_front();
    }
}

void LabelFileWriter::writeReady(bool wait) {
    while (!unwritten_.empty()) {
        Job& head = *unwritten_.front();
        {
            std::unique_lock lock(mutex_);
            // Without waiting, writing stops at the first job not yet encoded.
            if (!head.done && !wait) return;
            // Rather than sleep while the workers are busy, the run's thread
            // encodes the next labels itself.
            while (!head.done && !waiting_.empty()) encodeNext(lock, encoder_);
            // With waiting_ empty, the head may still be encoding on a worker.
            jobDone_.wait(lock, [&head] { return head.done; });
        }
        // Only the first job is waited for; the ones after it are written only if already done.
        wait = false;
        std::unique_ptr<Job> job = std::move(unwritten_.front());
        unwritten_.pop_front();
        job->check = {};
        if (job->checkFailed) {
            // The check's own error, once: the labels before this one are out.
            const std::exception_ptr failed = job->checkFailed;
            free_.push_back(std::move(job));
            stopped_ = true;
            // Labels after a failed check are dropped, not written.
            dropUnwritten();
            std::rethrow_exception(failed);
        }
        if (!job->outputFailed) writeFile(*job);
        if (job->outputFailed) {
            // failure_ keeps the error so put() and finish() throw it again.
            failure_ = std::move(job->outputFailed);
            free_.push_back(std::move(job));
            dropUnwritten();
            throw *failure_;
        }
        free_.push_back(std::move(job));
    }
}

// The free name is decided here, on the run's thread in item order.
void LabelFileWriter::writeFile(Job& job) {
    try {
        const QString extension = job.type == label::PictureType::Jpg ? QStringLiteral(".jpg") : QStringLiteral(".png");
        label::BeforeNaming naming;
        if (onNaming_)
            naming = [this, &job](const QString& target, std::uint64_t inode) {
                onNaming_(job.itemNumber, target, inode);
            };
        // writeNewFile picks the free name from the picture path plus extension; the naming
        // callback passes the item number, target and inode first, and onWritten_ gets the path
        // the file ended with.
        const QString path = label::writeNewFile(job.picturePath + extension, job.file, clock_, naming);
        if (onWritten_) onWritten_(job.itemNumber, path);
    } catch (const std::exception& error) {
        job.outputFailed.emplace(label::exceptionText(error), label::LabelError::Kind::Output);
    }
}

void LabelFileWriter::encode(Job& job, label::PngEncoder& encoder) {
    try {
        // The check's exception is kept as thrown, to be rethrown unchanged by writeReady.
        if (job.check) job.check(job.image);
    } catch (...) {
        job.checkFailed = std::current_exception();
        return;
    }
    try {
        if (job.type == label::PictureType::Jpg) {
            job.file = label::encodeJpeg(job.image);
        } else {
            const std::span<const unsigned char> bytes = encoder.encode(job.image);
            job.file.assign(bytes.begin(), bytes.end());
        }
    } catch (const std::exception& error) {
        job.outputFailed.emplace(label::exceptionText(error), label::LabelError::Kind::Output);
    }
}

void LabelFileWriter::encodeNext(std::unique_lock<std::mutex>& lock, label::PngEncoder& encoder) {
    Job* job = waiting_.front();
    waiting_.pop_front();
    // busy_ counts this job while the lock is released, which dropUnwritten relies on.
    ++busy_;
    lock.unlock();
    encode(*job, encoder);
    lock.lock();
    job->done = true;
    --busy_;
    // Both the run's thread and dropUnwritten may be waiting, hence notify_all.
    jobDone_.notify_all();
}

void LabelFileWriter::work() {
    label::PngEncoder encoder;  // this worker's only
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Waiting jobs are still encoded while stopping; a worker returns only once the queue is
        // empty.
        if (waiting_.empty()) return;  // stopping with nothing left
        encodeNext(lock, encoder);
    }
}

}  // namespace tervona::batch
