#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace mirel2d {

class Scheduler;

// Work the toolkit runs off the UI thread: one thread per task type, each with its queue of tasks,
// and the callbacks of finished tasks handed back to the UI thread through a scheduler. The pool
// goes with the director's services: its teardown drops every task and callback still waiting,
// unrun. Process-wide, made on first use; enqueue and the teardown on the UI thread.
class AsyncTaskPool {
public:
    enum class TaskType { kIO = 0, kNetwork = 1, kOther = 2 };
    static constexpr size_t kTaskTypes = 3;

    static AsyncTaskPool* getInstance();
    static void destroyInstance();

    AsyncTaskPool();
    ~AsyncTaskPool();
    AsyncTaskPool(const AsyncTaskPool&) = delete;
    AsyncTaskPool& operator=(const AsyncTaskPool&) = delete;

    // The task runs on its type's thread; then the callback, given the parameter, runs on the UI
    // thread from the scheduler's next update (never without a scheduler).
    void enqueue(TaskType type, std::function<void()> task, std::function<void(void*)> callback, void* parameter,
                 Scheduler* scheduler);

private:
    // What a thread and the UI thread share: its queues, lock and stop flag; held by shared pointer
    // so that a delivery the scheduler still holds finds the callbacks dropped, not freed.
    struct Queues {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
        std::deque<std::pair<std::function<void(void*)>, void*>> callbacks;
        bool stopped = false;
    };
    struct TaskThread {
        std::shared_ptr<Queues> queues = std::make_shared<Queues>();
        std::thread thread;
    };

    static void run(std::shared_ptr<Queues> queues);
    // UI thread: the first waiting callback of the queues, if any.
    static void deliver(const std::shared_ptr<Queues>& queues);

    std::array<TaskThread, kTaskTypes> threads;
};

}  // namespace mirel2d
