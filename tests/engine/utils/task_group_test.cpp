/*
 * Tests tasks, task groups, the worker pool and its queue. A task is created, submitted with
 * priority 0 or 1, popped by a worker, run and marked finished, which lets its waiters go; a group
 * submits its members and runs its own function after the last of them. Many tests share the
 * process-wide pool, so they hold tasks at latches and compare counts instead of relying on
 * timing. Where a task captures locals by reference, a wait has to come before those locals go out
 * of scope.
 */
#include "engine/utils/task_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/utils/worker_thread_pool.h"

namespace zubo::utils {
namespace {

WorkerThreadPool& Pool() { return WorkerThreadPool::Instance(); }

// Occupies every worker until Release, so that what is submitted meanwhile stays queued. The
// latches live as long as the tasks that use them.
class BusyWorkers {
public:
    // Submits one blocking task per worker and returns once all have started. A held worker cannot
    // take a second task, so none is free by then. The tasks copy the shared pointer because a
    // worker may still be leaving the release latch after this object is gone.
    BusyWorkers() : gates(std::make_shared<Gates>(Pool().WorkerCount())) {
        for (uint32_t i = 0; i < Pool().WorkerCount(); ++i) {
            EXPECT_TRUE(Submit(CreateTask([gates = gates] {
                                   gates->started.count_down();
                                   gates->release.wait();
                               }),
                               0));
        }
        gates->started.wait();
    }
    ~BusyWorkers() { Release(); }
    void Release() {
        // Counting a latch below zero is undefined, and the destructor calls this again after an
        // explicit Release.
        if (!released) {
            released = true;
            gates->release.count_down();
        }
    }

private:
    struct Gates {
        explicit Gates(uint32_t workers) : started(workers) {}
        std::latch started;
        std::latch release{1};
    };

    std::shared_ptr<Gates> gates;
    bool released = false;
};

TEST(TaskTest, SubmitChecksItsArguments) {
    // Submitting null counts as success, while a priority other than 0 or 1 is refused and leaves
    // the task in its created state.
    EXPECT_TRUE(Submit(nullptr, 0));
    auto task = CreateTask([] {});
    EXPECT_FALSE(Submit(task, 2));
    EXPECT_FALSE(Submit(task, -1));
    EXPECT_EQ(task->State(), kTaskCreated);
    WaitForTask(task);  // never submitted: returns at once
    WaitForTask(nullptr);
}

TEST(TaskTest, WaitReturnsOnceTheTaskHasRunAndAtOnceAfterwards) {
    std::atomic<int> runs{0};
    auto task = CreateTask([&runs] { ++runs; });
    ASSERT_TRUE(Submit(task, 0));
    WaitForTask(task);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(task->State(), kTaskFinished);
    WaitForTask(task);
    task->Wait();
}

TEST(TaskTest, TasksOfPriorityOneRun) {
    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<Task>> tasks;
    for (int i = 0; i < 50; ++i) {
        tasks.push_back(CreateTask([&runs] { ++runs; }));
        ASSERT_TRUE(Submit(tasks.back(), 1));
    }
    for (auto& task : tasks)
        WaitForTask(task);
    EXPECT_EQ(runs.load(), 50);
}

TEST(TaskTest, ASubmittedTaskOutlivesItsCreatorsReference) {
    // The latch is shared with the task, because the worker may still be inside count_down when
    // this thread wakes and the test returns.
    auto ran = std::make_shared<std::latch>(1);
    {
        BusyWorkers busy;
        // The creator's reference ends with this statement. With all workers held, the task then
        // survives in the queue until busy is destroyed and a worker runs it.
        ASSERT_TRUE(Submit(CreateTask([ran] { ran->count_down(); }), 0));
    }
    ran->wait();
}

TEST(TaskTest, DependentsIgnoreItselfAndNull) {
    auto task = CreateTask([] {});
    // Neither this call nor the null one below may keep the task from running and finishing.
    task->AddDependent(task);
    task->AddDependent(nullptr);
    ASSERT_TRUE(Submit(task, 0));
    WaitForTask(task);
    EXPECT_EQ(task->State(), kTaskFinished);
}

TEST(TaskGroupTest, TheGroupRunsAfterItsLastMemberWhateverTheirOrder) {
    std::latch gates[3] = {std::latch(1), std::latch(1), std::latch(1)};
    std::latch allStarted(3);
    std::atomic<int> finished{0};
    // -1 means the group has not run. Had it run too early, it would have recorded fewer than 3
    // finished members.
    std::atomic<int> finishedWhenGroupRan{-1};
    // Three workers hold the three members at once, however many hardware threads there are.
    WorkerThreadPool pool(3);
    auto group = TaskGroup::Create([&] { finishedWhenGroupRan = finished.load(); });
    for (auto& gate : gates) {
        group->Add(CreateTask([&gate, &allStarted, &finished] {
            allStarted.count_down();
            gate.wait();
            ++finished;
        }));
    }
    ASSERT_TRUE(TaskGroup::Run(group, 0, pool));
    // From here on all three members are held at their gates, so the group cannot have run.
    allStarted.wait();
    EXPECT_EQ(finishedWhenGroupRan.load(), -1);
    // The members are let go in the order 2, 0, 1, unlike the order they were added. With two
    // gates open the group must still wait for the third.
    gates[2].count_down();
    gates[0].count_down();
    EXPECT_NE(group->State(), kTaskFinished);
    gates[1].count_down();
    group->Wait();
    EXPECT_EQ(finishedWhenGroupRan.load(), 3);
    EXPECT_EQ(group->State(), kTaskFinished);
    // A finished group no longer holds its members.
    EXPECT_EQ(group->Size(), 0u);
}

TEST(TaskGroupTest, AnEmptyGroupRunsNothing) {
    std::atomic<int> runs{0};
    auto group = TaskGroup::Create([&runs] { ++runs; });
    // Running an empty group succeeds, but its function is not called and its state stays at
    // created, so the wait has nothing to wait for.
    EXPECT_TRUE(TaskGroup::Run(group, 0));
    group->Wait();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(group->State(), kTaskCreated);
    EXPECT_FALSE(TaskGroup::Run(nullptr, 0));
    // With a member there is something to submit, and priority 2 is then refused.
    group->Add(CreateTask([] {}));
    EXPECT_FALSE(TaskGroup::Run(group, 2));
}

TEST(TaskGroupTest, PriorityOneGroupsComplete) {
    std::atomic<int> runs{0};
    auto group = TaskGroup::Create();
    for (int i = 0; i < 20; ++i)
        group->Add(CreateTask([&runs] { ++runs; }));
    ASSERT_TRUE(TaskGroup::Run(group, 1));
    group->Wait();
    EXPECT_EQ(runs.load(), 20);
}

TEST(TaskGroupTest, AFullQueueStrandsNothing) {
    // With every worker held nothing is popped, so going 300 past the ring's capacity sends at
    // least that many tasks to the overflow.
    constexpr int kFillers = static_cast<int>(WorkerQueue::kCapacity) + 300;
    std::atomic<int> fillerRuns{0};
    std::atomic<int> memberRuns{0};
    auto group = TaskGroup::Create();
    for (int i = 0; i < 10; ++i)
        group->Add(CreateTask([&memberRuns] { ++memberRuns; }));
    std::vector<std::shared_ptr<Task>> fillers;
    // The queue belongs to the shared pool and may have overflowed before, so the check compares
    // against this value and not zero.
    const uint64_t overflowedBefore = Pool().Queue(0).Overflowed();
    {
        BusyWorkers busy;
        for (int i = 0; i < kFillers; ++i) {
            fillers.push_back(CreateTask([&fillerRuns] { ++fillerRuns; }));
            ASSERT_TRUE(Submit(fillers.back(), 0));
        }
        // the ring is full: the group's start task waits in the overflow
        ASSERT_TRUE(TaskGroup::Run(group, 0));
        EXPECT_GT(Pool().Queue(0).Overflowed(), overflowedBefore);
    }
    // This wait has to stay outside the block above: the workers are held until busy is destroyed,
    // and waiting inside would never return.
    group->Wait();
    for (auto& filler : fillers)
        WaitForTask(filler);
    EXPECT_EQ(memberRuns.load(), 10);
    EXPECT_EQ(fillerRuns.load(), kFillers);
}

TEST(TaskGroupTest, GroupsFromManyThreadsAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kGroups = 25;
    constexpr int kMembers = 16;
    std::atomic<int> runs{0};
    std::vector<std::vector<std::shared_ptr<TaskGroup>>> groups(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&runs, &groups, t] {
            for (int g = 0; g < kGroups; ++g) {
                auto group = TaskGroup::Create();
                for (int m = 0; m < kMembers; ++m)
                    group->Add(CreateTask([&runs] { ++runs; }));
                // Alternates the two priorities, with neighbouring threads starting on different
                // ones.
                EXPECT_TRUE(TaskGroup::Run(group, (t + g) % 2));
                // Each thread appends to its own inner list and the outer vector keeps its size,
                // so no lock is needed.
                groups[t].push_back(group);
                // Groups with an even index are waited for here and again after the join, where a
                // finished group must return at once.
                if (g % 2 == 0)
                    group->Wait();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // the groups nobody waited for are waited for from another thread
    for (auto& list : groups) {
        for (auto& group : list)
            group->Wait();
    }
    // 4 threads x 25 groups x 16 members make 1600 runs.
    EXPECT_EQ(runs.load(), kThreads * kGroups * kMembers);
}

TEST(TaskGroupTest, ASlowMemberHoldsTheGroupBack) {
    std::latch slowGate(1);
    std::latch quickDone(2);
    std::atomic<bool> groupRan{false};
    auto group = TaskGroup::Create([&groupRan] { groupRan = true; });
    group->Add(CreateTask([&quickDone] { quickDone.count_down(); }));
    group->Add(CreateTask([&slowGate] { slowGate.wait(); }));
    group->Add(CreateTask([&quickDone] { quickDone.count_down(); }));
    ASSERT_TRUE(TaskGroup::Run(group, 0));
    quickDone.wait();
    // Two of the three members are done and the third cannot pass its gate, so the group's
    // function must not have run.
    EXPECT_FALSE(groupRan.load());
    slowGate.count_down();
    group->Wait();
    EXPECT_TRUE(groupRan.load());
}

TEST(WorkerThreadPoolTest, APoolOfItsOwnRunsTasks) {
    WorkerThreadPool pool(2);
    EXPECT_EQ(pool.WorkerCount(), 2u);
    std::atomic<int> runs{0};
    auto task = CreateTask([&runs] { ++runs; });
    ASSERT_TRUE(pool.Submit(task, 1));
    task->Wait();
    EXPECT_EQ(runs.load(), 1);
}

TEST(WorkerThreadPoolTest, TasksStillQueuedAtTheEndAreLetGo) {
    std::weak_ptr<Task> watched;
    {
        // With no workers nothing is ever popped, so the task is still queued when the pool is
        // destroyed, and the destructor has to drop the queue's reference.
        WorkerThreadPool pool(0);
        auto task = CreateTask([] {});
        // A weak pointer watches the task without keeping it alive.
        watched = task;
        ASSERT_TRUE(pool.Submit(task, 0));
        task.reset();
        EXPECT_FALSE(watched.expired());  // the queue keeps it alive
    }
    EXPECT_TRUE(watched.expired());
}

TEST(WorkerQueueTest, KeepsOrderAndOverflowsWithoutLoss) {
    WorkerQueue queue;
    std::vector<std::unique_ptr<Task>> tasks;
    for (size_t i = 0; i < WorkerQueue::kCapacity + 5; ++i) {
        // The queue carries raw pointers and the tasks are never run here, so an empty function
        // will do. The vector keeps ownership.
        tasks.push_back(std::make_unique<Task>(Task::Function{}));
        queue.Push(tasks.back().get());
    }
    EXPECT_EQ(queue.Overflowed(), 5u);
    EXPECT_TRUE(queue.HasWork());
    // The order holds across the ring and the overflow: the 5 tasks that did not fit come out
    // last, in the order they were pushed.
    for (size_t i = 0; i < tasks.size(); ++i)
        ASSERT_EQ(queue.Pop(), tasks[i].get()) << i;
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_FALSE(queue.HasWork());
    // Tasks that went through the overflow are counted in both totals.
    EXPECT_EQ(queue.Pushed(), tasks.size());
    EXPECT_EQ(queue.Popped(), tasks.size());
}

TEST(WorkerQueueTest, ManyProducersAndConsumersLoseNothing) {
    WorkerQueue queue;
    constexpr int kPerProducer = 5000;
    std::vector<std::unique_ptr<Task>> tasks;
    for (int i = 0; i < 4 * kPerProducer; ++i)
        tasks.push_back(std::make_unique<Task>(Task::Function{}));
    std::atomic<int> popped{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < 4; ++p) {
        threads.emplace_back([&, p] {
            // Each producer pushes its own range, for example 5000 to 9999 for p = 1, from a
            // vector that was filled before the threads started.
            for (int i = 0; i < kPerProducer; ++i)
                queue.Push(tasks[p * kPerProducer + i].get());
        });
        threads.emplace_back([&] {
            // Pop returns null whenever the consumers are ahead of the producers, so null does not
            // mean the end. The consumers go on until all 20000 tasks are counted.
            while (popped.load() < 4 * kPerProducer) {
                if (queue.Pop() != nullptr)
                    ++popped;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(popped.load(), 4 * kPerProducer);
    EXPECT_EQ(queue.Pop(), nullptr);
}

}  // namespace
}  // namespace zubo::utils
