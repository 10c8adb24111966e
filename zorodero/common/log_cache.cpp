/*
 * Keeps log lines in a ring under one mutex: head_ is the oldest line, tail_ the next slot to
 * fill.
 */
#include "zorodero/common/log_cache.h"

namespace async {

log_cache::log_cache() : slots_(capacity) {}

void log_cache::push(std::string_view line) {
    std::lock_guard<std::mutex> guard(mutex_);
    slots_[tail_].assign(line);
    tail_ = (tail_ + 1) % capacity;
    // Equal indexes mean empty, so a full ring must give up its oldest line here.
    if (head_ == tail_) {
        head_ = (head_ + 1) % capacity;
    }
}

void log_cache::take_all(std::vector<std::string>& out) {
    out.clear();
    std::lock_guard<std::mutex> guard(mutex_);
    while (head_ != tail_) {
        out.push_back(slots_[head_]);
        head_ = (head_ + 1) % capacity;
    }
}

log_cache& log_cache_instance() {
    static log_cache cache;
    return cache;
}

}  // namespace async
