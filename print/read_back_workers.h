#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tervona::print {

// Threads that read the labels of printer's pages back while the run's
// thread goes on, kept for the whole run so that each keeps its reader.
// Work is posted in rounds (the labels of one page) and taken oldest first;
// a thread that waits for a round takes queued work itself meanwhile, so
// that no more threads are busy than the machine has processors.
class ReadBackWorkers {
public:
    // The tasks posted together: done when every one of them has run.
    class Round {
    public:
        Round() = default;
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        friend class ReadBackWorkers;
        int left_ = 0;  // under the workers' mutex
    };

    // `threads` beside the asking thread; 0 does everything on the asking one
    // (when it waits).
    explicit ReadBackWorkers(int threads);
    // Every round posted must have been waited for.
    ~ReadBackWorkers();
    ReadBackWorkers(const ReadBackWorkers&) = delete;
    ReadBackWorkers& operator=(const ReadBackWorkers&) = delete;

    // The workers beside the asking thread for a machine: one per processor
    // but the one the run's thread uses.
    static int forThisMachine();

    // Queues task(i) for every i from 0 to count - 1 behind all work queued
    // before, counted in `round`, and returns at once. `task` must not throw;
    // `round` and whatever the task reads must last until wait(round).
    void post(Round& round, int count, std::function<void(int)> task);

    // Returns when every task of `round` has run, running queued tasks (of
    // any round, oldest first) on this thread meanwhile.
    void wait(Round& round);

private:
    struct Work {
        std::shared_ptr<const std::function<void(int)>> task;
        int index = 0;
        Round* round = nullptr;
    };

    void work();
    // Runs the oldest queued task with `lock` released; under mutex_.
    void runNext(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable workQueued_;
    std::condition_variable taskDone_;
    std::deque<Work> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: start once everything above exists
};

}  // namespace tervona::print
