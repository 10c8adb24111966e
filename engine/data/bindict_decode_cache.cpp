/*
 * Caches Python objects by key in a list ordered by last use, with a hash index into the list for
 * direct access. It owns one reference to each object it holds, including evicted ones waiting for
 * release. Lookups also feed counters that can raise the capacity step by step along a schedule;
 * once the steps run out, the capacity stays fixed.
 */
#include "engine/data/bindict_decode_cache.h"

#include <algorithm>

namespace zubo::data::bindict {
namespace {

constexpr uint32_t kMissRateWindow = 100;

}  // namespace

DecodeCache::~DecodeCache() {
    Clear();
    ReleaseEvicted();
}

void DecodeCache::ReleaseEvicted() {
    // Dropping a reference can run Python code that comes back to this cache, so the vector is
    // emptied before the loop.
    std::vector<PyObject*> released;
    released.swap(evicted_);
    for (PyObject* object : released) {
        Py_DECREF(object);
    }
}

PyObject* DecodeCache::Find(int64_t key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        CountMiss();
        return nullptr;
    }
    // splice moves the node without invalidating iterators, so index_ needs no update.
    entries_.splice(entries_.begin(), entries_, found->second);
    PyObject* object = found->second->second;
    Py_INCREF(object);
    CountHit();
    return object;
}

void DecodeCache::Store(int64_t key, PyObject* object) {
    if (capacity_ == 0 || index_.count(key) != 0) {
        return;
    }
    // A lowered capacity keeps what is cached: each insertion then only replaces the oldest.
    if (entries_.size() >= capacity_) {
        index_.erase(entries_.back().first);
        // The list's reference passes to evicted_, so no count changes here.
        evicted_.push_back(entries_.back().second);
        entries_.pop_back();
    }
    Py_INCREF(object);
    entries_.emplace_front(key, object);
    index_[key] = entries_.begin();
}

void DecodeCache::Clear() {
    Entries dropped;
    dropped.swap(entries_);
    index_.clear();
    for (auto& entry : dropped) {
        Py_DECREF(entry.second);
    }
}

void DecodeCache::SetCapacity(uint32_t capacity) {
    capacity_ = capacity;
    strategy_ = kFixed;
    schedule_.clear();
}

void DecodeCache::SetStrategy(Strategy strategy, Schedule schedule) {
    strategy_ = strategy;
    schedule_ = std::move(schedule);
}

int DecodeCache::Traverse(visitproc visit, void* arg) const {
    for (const auto& entry : entries_) {
        Py_VISIT(entry.second);
    }
    for (PyObject* object : evicted_) {
        Py_VISIT(object);
    }
    return 0;
}

void DecodeCache::Grow() {
    capacity_ = std::max(capacity_, schedule_.front().second);
    schedule_.erase(schedule_.begin());
    if (schedule_.empty()) {
        strategy_ = kFixed;
    }
}

void DecodeCache::CloseWindow() {
    if (misses_ + hits_ < kMissRateWindow) {
        return;
    }
    // With a step of (40, 64), 45 misses in 100 lookups raise a capacity of 16 to 64.
    if (misses_ >= schedule_.front().first) {
        Grow();
    }
    misses_ = 0;
    hits_ = 0;
}

void DecodeCache::CountMiss() {
    // An empty schedule must stop here, since the code below reads its front.
    if (strategy_ == kFixed || schedule_.empty()) {
        return;
    }
    ++misses_;
    if (strategy_ == kMissRate) {
        CloseWindow();
    } else if (misses_ >= schedule_.front().first) {
        Grow();
        misses_ = 0;
    }
}

void DecodeCache::CountHit() {
    if (strategy_ == kFixed || schedule_.empty()) {
        return;
    }
    // This reset is what sets the two miss-counting strategies apart: with a threshold of 3, the
    // run miss, hit, miss, miss grows the cache under kAllMiss but not under kContinuousMiss.
    if (strategy_ == kContinuousMiss) {
        misses_ = 0;
    } else if (strategy_ == kMissRate) {
        ++hits_;
        CloseWindow();
    }
}

}  // namespace zubo::data::bindict
