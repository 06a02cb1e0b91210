#include "print/read_back_workers.h"

#include <algorithm>

namespace tervona::print {

ReadBackWorkers::ReadBackWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

ReadBackWorkers::~ReadBackWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    roundStarted_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int ReadBackWorkers::forThisMachine() { return std::max(0, int(std::thread::hardware_concurrency()) - 1); }

int ReadBackWorkers::takeNext() {
    if (task_ == nullptr || next_ >= count_) return -1;
    return next_++;
}

void ReadBackWorkers::forEach(int count, const std::function<void(int)>& task) {
    std::unique_lock lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    done_ = 0;
    lock.unlock();
    roundStarted_.notify_all();
    lock.lock();
    for (int i = takeNext(); i >= 0; i = takeNext()) {
        lock.unlock();
        task(i);
        lock.lock();
        ++done_;
    }
    taskDone_.wait(lock, [this] { return done_ == count_; });
    task_ = nullptr;
}

void ReadBackWorkers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        roundStarted_.wait(lock, [this] { return stopping_ || (task_ != nullptr && next_ < count_); });
        if (stopping_) return;
        const std::function<void(int)>& task = *task_;
        for (int i = takeNext(); i >= 0; i = takeNext()) {
            lock.unlock();
            task(i);
            lock.lock();
            ++done_;
        }
        taskDone_.notify_all();
    }
}

}  // namespace tervona::print
