// The workers that read printed labels back: every task of every round runs
// once, rounds are taken oldest first, and a thread that waits for a round
// works on the queue meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "print/read_back_workers.h"

namespace tervona::print {
namespace {

struct WorkerCount {
    const char* name;
    int threads;
};

class ReadBackWorkersRun : public ::testing::TestWithParam<WorkerCount> {};

// Three rounds in flight at once, waited for in order: each task ran once
// when its round is done, whichever thread ran it.
TEST_P(ReadBackWorkersRun, EveryTaskOfEveryRoundRunsOnceBeforeItsWaitReturns) {
    ReadBackWorkers workers(GetParam().threads);
    constexpr int kRounds = 3;
    constexpr int kTasks = 40;
    std::vector<std::atomic<int>> runs(kRounds * kTasks);
    ReadBackWorkers::Round rounds[kRounds];
    for (int r = 0; r < kRounds; ++r)
        workers.post(rounds[r], kTasks, [&runs, r](int i) { ++runs[std::size_t(r * kTasks + i)]; });
    for (int r = 0; r < kRounds; ++r) {
        workers.wait(rounds[r]);
        for (int i = 0; i < kTasks; ++i) EXPECT_EQ(runs[std::size_t(r * kTasks + i)], 1) << "round " << r << " task " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, ReadBackWorkersRun,
                         ::testing::Values(WorkerCount{"asking_thread_only", 0}, WorkerCount{"one_worker", 1},
                                           WorkerCount{"three_workers", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without workers the thread that waits does all the work itself, oldest
// first: waiting for a later round runs the earlier one too.
TEST(ReadBackWorkers, WithoutWorkersTheWaitingThreadRunsTheQueueOldestFirst) {
    ReadBackWorkers workers(0);
    std::vector<int> order;
    ReadBackWorkers::Round first;
    ReadBackWorkers::Round second;
    workers.post(first, 3, [&order](int i) { order.push_back(i); });
    workers.post(second, 2, [&order](int i) { order.push_back(10 + i); });
    workers.wait(second);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10, 11}));
    workers.wait(first);
    EXPECT_EQ(order.size(), 5u) << "nothing runs twice";
}

// A round of no tasks is done at once.
TEST(ReadBackWorkers, ARoundOfNoTasksIsDoneAtOnce) {
    ReadBackWorkers workers(1);
    ReadBackWorkers::Round round;
    workers.post(round, 0, [](int) { FAIL() << "no task was posted"; });
    workers.wait(round);
}

}  // namespace
}  // namespace tervona::print
