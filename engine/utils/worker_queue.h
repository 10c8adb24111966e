#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace zubo::utils {

class Task;

// The tasks of one priority: a lock-free multi-producer multi-consumer ring of 2,048 cells
// (sequence-numbered, so no allocation and no ABA on the push and pop paths), and an overflow
// list under a lock that takes what the ring has no room for, so a full ring strands nothing.
class WorkerQueue {
public:
    static constexpr size_t kCapacity = 2048;

    WorkerQueue();
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    void Push(Task* task);
    // Null when empty.
    Task* Pop();
    // Whether a pushed task has not been popped yet.
    bool HasWork() const { return pushed.load() != popped.load(); }

    uint64_t Pushed() const { return pushed.load(); }
    uint64_t Popped() const { return popped.load(); }
    uint64_t Overflowed() const { return overflowed.load(); }

private:
    struct Cell {
        std::atomic<size_t> sequence;
        std::atomic<Task*> task;
    };

    bool TryPush(Task* task);
    Task* TryPop();

    std::unique_ptr<Cell[]> cells;
    alignas(64) std::atomic<size_t> tail{0};
    alignas(64) std::atomic<size_t> head{0};
    alignas(64) std::atomic<uint64_t> pushed{0};
    alignas(64) std::atomic<uint64_t> popped{0};
    std::atomic<uint64_t> overflowed{0};
    std::atomic<size_t> overflowSize{0};
    std::mutex overflowLock;
    std::deque<Task*> overflow;
};

}  // namespace zubo::utils
