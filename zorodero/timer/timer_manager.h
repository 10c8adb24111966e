#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct _object;
typedef _object PyObject;

namespace async {

// The scripts' timers. Every timer calls the one handler object's "onTimer" with its id; the poll
// fires the due ones on the main thread, which holds the interpreter lock for every entry point.
class timer_manager {
public:
    // Milliseconds on a clock that never steps back.
    using clock = std::function<int64_t()>;

    static timer_manager& instance();
    static int64_t monotonic_milliseconds();

    explicit timer_manager(clock now = &timer_manager::monotonic_milliseconds);
    virtual ~timer_manager();
    timer_manager(const timer_manager&) = delete;
    timer_manager& operator=(const timer_manager&) = delete;

    // The new timer's id, or 0 when there is no handler or the delay (seconds) is out of range.
    uint32_t add_timer(bool repeat, double delay);
    void del_timer(uint32_t id);
    // Fires at most the per-poll limit + 1 due timers; returns how many fired.
    uint32_t process_timers();
    void clear_timers();
    // None (or null) clears the handler.
    void set_handler(PyObject* handler);
    void reset_handler();

    std::size_t pending() const;

private:
    // Lets tests move the id counter, which otherwise takes four billion timers to wrap.
    friend struct timer_manager_test_access;

    struct timer {
        uint32_t id;
        int64_t interval;
        int64_t expire_time;
        bool repeat;
        bool cancelled;
    };
    using timer_ptr = std::shared_ptr<timer>;
    // The heap keeps each timer's order key beside it, so ordering never chases the pointer.
    struct heap_entry {
        int64_t expire_time;
        uint32_t id;
        timer_ptr entry;
    };

    static bool fires_later(const heap_entry& a, const heap_entry& b) {
        return a.expire_time != b.expire_time ? a.expire_time > b.expire_time : a.id > b.id;
    }
    void push_heap(timer_ptr entry);
    uint32_t next_free_id();
    void drop_cancelled();
    void call_handler(PyObject* handler, uint32_t id);

    clock now_;
    std::vector<heap_entry> timer_heap;
    std::unordered_map<uint32_t, timer_ptr> timers_;
    bool cleared = false;
    // Cancelled timers still in the heap; they are dropped once they make up half of it.
    std::size_t cancelled_in_heap = 0;
    uint32_t next_id = 1;
    mutable std::mutex mutex_;
    PyObject* handler = nullptr;  // owned reference; null stands for None
};

}  // namespace async
