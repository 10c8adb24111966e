#pragma once

#include <Python.h>

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zubo::data::bindict {

// Recently decoded strings and containers of one lazy reader, most recent first, with the
// adaptive schedule that grows the capacity when misses show the need.
class DecodeCache {
public:
    enum Strategy : uint8_t { kFixed = 0, kContinuousMiss = 1, kAllMiss = 2, kMissRate = 3 };
    using Schedule = std::vector<std::pair<uint32_t, uint32_t>>;  // (misses, capacity)

    static constexpr uint32_t kDefaultCapacity = 16;

    DecodeCache() = default;
    ~DecodeCache();
    DecodeCache(const DecodeCache&) = delete;
    DecodeCache& operator=(const DecodeCache&) = delete;

    // A new reference to the cached object, or null (no error) on a miss; both are counted.
    PyObject* Find(int64_t key);
    // Keeps a reference to a freshly decoded object.
    void Store(int64_t key, PyObject* object);
    void Clear();
    // Releases what insertions pushed out; until then those objects stay alive, so that
    // finalisers they run never interrupt a decoding.
    void ReleaseEvicted();

    uint32_t Capacity() const { return capacity_; }
    // A fixed capacity: the schedule is dropped.
    void SetCapacity(uint32_t capacity);
    Strategy GetStrategy() const { return strategy_; }
    void SetStrategy(Strategy strategy, Schedule schedule);

    int Traverse(visitproc visit, void* arg) const;

private:
    using Entries = std::list<std::pair<int64_t, PyObject*>>;

    void CountHit();
    void CountMiss();
    void Grow();
    // Strategy 3: every 100 lookups the misses among them decide on growth.
    void CloseWindow();

    Entries entries_;
    std::vector<PyObject*> evicted_;
    std::unordered_map<int64_t, Entries::iterator> index_;
    uint32_t capacity_ = kDefaultCapacity;
    uint32_t misses_ = 0;
    uint8_t hits_ = 0;
    Strategy strategy_ = kFixed;
    Schedule schedule_;
};

}  // namespace zubo::data::bindict
