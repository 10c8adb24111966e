#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/utils/critical_section.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class SfxBase;

// The creation of one effect by name off the main thread, as the cache preloads it.
class ISfxPreloadTask {
public:
    virtual ~ISfxPreloadTask() = default;
    virtual void Start() = 0;
    // 0 finished, below 0 failed, above 0 still running.
    virtual int32_t GetState() = 0;
    // The effect made, handed over once; null before it is finished and afterwards.
    virtual SfxBase* TakeResult() = 0;
    // Drops the task and any result it still holds.
    virtual void Release() = 0;
};

// Makes the preload task of an effect file; null when it cannot.
using SfxPreloadMaker = std::function<ISfxPreloadTask*(const char* name)>;

// Finished effects kept for reuse by file name (typically the ones animation triggers start again and
// again), oldest first, at most capacity + 1 of them after an insertion; a name asked for and not kept
// is preloaded, never more preloads at once than half the capacity. Process-wide; the records are
// guarded by the cache's lock, preloads are main thread.
class SfxCache final : public IWorldUnit {
public:
    static constexpr uint32_t kDefaultCapacity = 50;
    static constexpr uint32_t kMinCapacity = 10;

    static SfxCache& Instance();

    // Hands pending preloads their finished effects.
    void Step() override { Update(); }
    void Clear() override;

    // "set_sfx_cache": never below 10.
    void SetCapacity(uint32_t count);
    uint32_t GetCapacity() const { return capacity; }
    // A kept effect of the name, placed at the identity again; null (and a preload) when none is kept.
    SfxBase* Take(const char* name);
    // Preloads the name unless it is pending already.
    void Request(const char* name);
    // Keeps the effect: it leaves its parent and its script handle.
    void Put(SfxBase* effect);
    void Update();
    size_t GetCount();
    size_t GetPendingCount() const { return pending.size(); }
    // How preloads are made; none are without a maker.
    void SetPreloadMaker(SfxPreloadMaker maker) { preloadMaker = std::move(maker); }
    // The bytes of the record pool.
    static size_t GetPoolBytes();

private:
    struct Record {
        SfxBase* effect = nullptr;
        uint32_t hash = 0;
        Record* previous = nullptr;
        Record* next = nullptr;
    };

    SfxCache() = default;
    ~SfxCache() = default;

    // The records the lock holder must destroy once it let go of the lock.
    void Insert(Record* record, std::vector<Record*>& evicted);
    void Unlink(Record* record);
    static void DestroyRecord(Record* record);
    void Preload(const char* name, uint32_t hash);

    uint32_t capacity = kDefaultCapacity;
    Record* oldest = nullptr;
    Record* newest = nullptr;
    std::multimap<uint32_t, Record*> byHash;
    common::CriticalSection lock;
    std::map<uint32_t, ISfxPreloadTask*> pending;
    SfxPreloadMaker preloadMaker;
};

}  // namespace zubo::world
