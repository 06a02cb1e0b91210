#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tervona::print {

// Threads that read the labels of a printer's page back side by side, kept
// for the whole run so that each keeps its reader. The thread that asks
// takes a share of the work too.
class ReadBackWorkers {
public:
    // `threads` beside the asking thread; 0 does everything on the asking one.
    explicit ReadBackWorkers(int threads);
    ~ReadBackWorkers();
    ReadBackWorkers(const ReadBackWorkers&) = delete;
    ReadBackWorkers& operator=(const ReadBackWorkers&) = delete;

    // The workers beside the asking thread for a machine: one per processor
    // but the one the run's thread uses.
    static int forThisMachine();

    // Calls task(i) for every i from 0 to count - 1, on the workers and this
    // thread, and returns when all are done. `task` must not throw.
    void forEach(int count, const std::function<void(int)>& task);

private:
    void work();
    // Takes the next index of the current round, or -1 when none is left;
    // under mutex_.
    int takeNext();

    std::mutex mutex_;
    std::condition_variable roundStarted_;
    std::condition_variable taskDone_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int done_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: start once everything above exists
};

}  // namespace tervona::print
