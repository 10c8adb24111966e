#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace async {

// Raised by the drain for a queued callable that holds nothing.
class empty_callback_error : public std::runtime_error {
public:
    empty_callback_error() : std::runtime_error("call to empty boost::function") {}
};

// Work finished on an I/O thread that must run on the main thread: any thread pushes, the poll
// drains. The queue is lock-free and grows past its reserved nodes, so a push never waits.
class callback_manager {
public:
    static constexpr uint32_t max_per_run = 201;

    static callback_manager& instance();

    callback_manager();
    virtual ~callback_manager();
    callback_manager(const callback_manager&) = delete;
    callback_manager& operator=(const callback_manager&) = delete;

    // False only when no queue node can be allocated.
    bool push(std::function<void()> callback);
    // Runs queued callables in push order, at most max_per_run; returns how many ran. A callable
    // that throws (or is empty) is freed and its exception leaves here; later ones stay queued.
    uint32_t run_callbacks();

private:
    struct queue;
    std::unique_ptr<queue> callback_queue;
};

}  // namespace async
