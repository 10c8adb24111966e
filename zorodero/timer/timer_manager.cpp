#include "zorodero/timer/timer_manager.h"

#include <Python.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/net_settings.h"

namespace async {
namespace {

// 2^63 as a double: the first delay (or millisecond count) a signed 64-bit integer cannot hold.
constexpr double kInt64Bound = 9223372036854775808.0;
// Below this many queued timers, cancelled ones simply wait for their expiry.
constexpr std::size_t kCompactHeapSize = 64;

void release_reference(PyObject*& object) {
    // After the interpreter ended at process exit its objects are gone already.
    if (object != nullptr && Py_IsInitialized()) {
        Py_DECREF(object);
    }
    object = nullptr;
}

}  // namespace

timer_manager& timer_manager::instance() {
    static timer_manager manager;
    return manager;
}

int64_t timer_manager::monotonic_milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

timer_manager::timer_manager(clock now) : now_(std::move(now)) { timers_.max_load_factor(1.0f); }

timer_manager::~timer_manager() {
    if (!cleared) {
        clear_timers();
    }
    release_reference(handler);
}

// The earliest expiry on top, the smaller id first among equal times.
void timer_manager::push_heap(timer_ptr entry) {
    const int64_t expireTime = entry->expire_time;
    const uint32_t id = entry->id;
    timer_heap.push_back(heap_entry{expireTime, id, std::move(entry)});
    std::push_heap(timer_heap.begin(), timer_heap.end(), &timer_manager::fires_later);
}

uint32_t timer_manager::next_free_id() {
    // After the counter wraps, ids of timers still pending are skipped.
    do {
        ++next_id;
        if (next_id == 0) {
            next_id = 1;
        }
    } while (timers_.contains(next_id));
    return next_id;
}

uint32_t timer_manager::add_timer(bool repeat, double delay) {
    if (handler == nullptr) {
        ZORODERO_LOG("ERROR") << "async::timer_manager::add_timer"
                              << " timer handler is None";
        return 0;
    }
    const double milliseconds = delay * 1000.0;
    const int64_t now = now_();
    // NaN fails every comparison, so it is refused with the rest.
    const bool inRange = delay >= 0.0 && milliseconds < kInt64Bound &&
                         static_cast<int64_t>(milliseconds) <= std::numeric_limits<int64_t>::max() - now;
    if (!inRange) {
        ZORODERO_LOG("ERROR") << "async::timer_manager::add_timer"
                              << "delay time is out of range, delay=" << delay;
        return 0;
    }
    const int64_t interval = std::max<int64_t>(1, static_cast<int64_t>(milliseconds));
    std::lock_guard lock(mutex_);
    const uint32_t id = next_free_id();
    auto entry = std::make_shared<timer>(timer{id, interval, now + interval, repeat, false});
    timers_.emplace(id, entry);
    push_heap(std::move(entry));
    return id;
}

void timer_manager::del_timer(uint32_t id) {
    std::lock_guard lock(mutex_);
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        ZORODERO_LOG("ERROR") << "async::timer_manager::del_timer"
                              << " no timer with id: " << id;
        return;
    }
    if (!found->second->cancelled) {
        found->second->cancelled = true;
        ++cancelled_in_heap;
        drop_cancelled();
    }
}

// Timers cancelled long before their expiry would otherwise hold their memory until then.
void timer_manager::drop_cancelled() {
    if (timer_heap.size() < kCompactHeapSize || 2 * cancelled_in_heap < timer_heap.size()) {
        return;
    }
    std::erase_if(timer_heap, [this](const heap_entry& queued) {
        if (!queued.entry->cancelled) {
            return false;
        }
        const auto found = timers_.find(queued.id);
        if (found != timers_.end() && found->second == queued.entry) {
            timers_.erase(found);
        }
        return true;
    });
    std::make_heap(timer_heap.begin(), timer_heap.end(), &timer_manager::fires_later);
    cancelled_in_heap = 0;
}

uint32_t timer_manager::process_timers() {
    const int64_t now = now_();
    const uint32_t limit = max_timer_processed_per_tick();
    std::vector<timer_ptr> due;
    due.reserve(100);
    {
        std::lock_guard lock(mutex_);
        while (!timer_heap.empty() && timer_heap.front().expire_time <= now) {
            std::pop_heap(timer_heap.begin(), timer_heap.end(), &timer_manager::fires_later);
            timer_ptr top = std::move(timer_heap.back().entry);
            timer_heap.pop_back();
            if (top->cancelled) {
                --cancelled_in_heap;
                timers_.erase(top->id);
                continue;
            }
            if (top->repeat) {
                // A repeat that would pass the clock's end stays where it is and never comes due again.
                top->expire_time = top->interval <= std::numeric_limits<int64_t>::max() - now
                                       ? now + top->interval
                                       : std::numeric_limits<int64_t>::max();
                push_heap(top);
            }
            due.push_back(std::move(top));
            if (due.size() > limit) {
                break;
            }
        }
    }
    uint32_t fired = 0;
    for (const timer_ptr& entry : due) {
        if (entry->cancelled) {
            continue;
        }
        // Read for each call: a callback that replaces the handler redirects the later timers.
        // The call holds its own reference, as the callback may drop the handler.
        PyObject* current = handler != nullptr ? handler : Py_None;
        Py_INCREF(current);
        call_handler(current, entry->id);
        Py_DECREF(current);
        ++fired;
    }
    std::lock_guard lock(mutex_);
    for (const timer_ptr& entry : due) {
        if (!entry->repeat) {
            const auto found = timers_.find(entry->id);
            if (found != timers_.end() && found->second == entry) {
                timers_.erase(found);
            }
        }
    }
    return fired;
}

void timer_manager::call_handler(PyObject* target, uint32_t id) {
    PyObject* result = PyObject_CallMethod(target, const_cast<char*>("onTimer"), const_cast<char*>("I"), id);
    if (result == nullptr) {
        PyErr_Print();
        return;
    }
    Py_DECREF(result);
}

void timer_manager::clear_timers() {
    std::lock_guard lock(mutex_);
    cleared = true;
    // The map also holds the one-shot timers a running pass has taken off the heap.
    for (const auto& [id, entry] : timers_) {
        entry->cancelled = true;
    }
    for (const heap_entry& queued : timer_heap) {
        queued.entry->cancelled = true;
    }
    timer_heap.clear();
    cancelled_in_heap = 0;
    timers_.clear();
    timers_.rehash(8);
}

void timer_manager::set_handler(PyObject* object) {
    PyObject* old = handler;
    handler = nullptr;
    if (object != nullptr && object != Py_None) {
        Py_INCREF(object);
        handler = object;
    }
    release_reference(old);
}

void timer_manager::reset_handler() { release_reference(handler); }

std::size_t timer_manager::pending() const {
    std::lock_guard lock(mutex_);
    return timer_heap.size();
}

}  // namespace async
