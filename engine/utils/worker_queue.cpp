#include "engine/utils/worker_queue.h"

namespace zubo::utils {

static_assert((WorkerQueue::kCapacity & (WorkerQueue::kCapacity - 1)) == 0, "the ring wraps by mask");

WorkerQueue::WorkerQueue() : cells(std::make_unique<Cell[]>(kCapacity)) {
    for (size_t i = 0; i < kCapacity; ++i) {
        cells[i].sequence.store(i, std::memory_order_relaxed);
        cells[i].task.store(nullptr, std::memory_order_relaxed);
    }
}

void WorkerQueue::Push(Task* task) {
    if (!TryPush(task)) {
        std::lock_guard<std::mutex> guard(overflowLock);
        overflow.push_back(task);
        overflowSize.fetch_add(1);
        overflowed.fetch_add(1);
    }
    // counted after the task can be found, so a worker that sees the count finds the task
    pushed.fetch_add(1);
}

Task* WorkerQueue::Pop() {
    Task* task = TryPop();
    if (task == nullptr && overflowSize.load() != 0) {
        std::lock_guard<std::mutex> guard(overflowLock);
        if (!overflow.empty()) {
            task = overflow.front();
            overflow.pop_front();
            overflowSize.fetch_sub(1);
        }
    }
    if (task != nullptr) {
        popped.fetch_add(1);
    }
    return task;
}

bool WorkerQueue::TryPush(Task* task) {
    size_t position = tail.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[position & (kCapacity - 1)];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        const intptr_t difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position);
        if (difference == 0) {
            if (tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.task.store(task, std::memory_order_relaxed);
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            position = tail.load(std::memory_order_relaxed);
        }
    }
}

Task* WorkerQueue::TryPop() {
    size_t position = head.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[position & (kCapacity - 1)];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        const intptr_t difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position + 1);
        if (difference == 0) {
            if (head.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                Task* task = cell.task.load(std::memory_order_relaxed);
                cell.sequence.store(position + kCapacity, std::memory_order_release);
                return task;
            }
        } else if (difference < 0) {
            return nullptr;
        } else {
            position = head.load(std::memory_order_relaxed);
        }
    }
}

}  // namespace zubo::utils
