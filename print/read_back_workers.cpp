/*
 * Runs posted tasks on a fixed set of threads that share one mutex-guarded deque. post adds one
 * entry per index, all pointing at a single shared copy of the task, and raises the round's count.
 * runNext pops the oldest entry, runs it unlocked, and wakes waiters when its round's count
 * reaches zero. The destructor sets stopping_, so each worker drains the queue and then exits.
 */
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
    workQueued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

// For example, 8 processors give 7 workers. When hardware_concurrency reports 0, this gives 0
// workers, and all work then runs inside wait.
int ReadBackWorkers::forThisMachine() { return std::max(0, int(std::thread::hardware_concurrency()) - 1); }

void ReadBackWorkers::post(Round& round, int count, std::function<void(int)> task) {
    if (count <= 0) return;
    const auto shared = std::make_shared<const std::function<void(int)>>(std::move(task));
    {
        std::lock_guard lock(mutex_);
        round.left_ += count;
        for (int i = 0; i < count; ++i) queue_.push_back({shared, i, &round});
    }
    if (count == 1) workQueued_.notify_one();
    else workQueued_.notify_all();
}

void ReadBackWorkers::runNext(std::unique_lock<std::mutex>& lock) {
    const Work next = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    (*next.task)(next.index);
    lock.lock();
    if (--next.round->left_ == 0) taskDone_.notify_all();
}

void ReadBackWorkers::wait(Round& round) {
    std::unique_lock lock(mutex_);
    while (round.left_ > 0) {
        if (queue_.empty()) taskDone_.wait(lock);
        else runNext(lock);
    }
}

void ReadBackWorkers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        runNext(lock);
    }
}

}  // namespace tervona::print
