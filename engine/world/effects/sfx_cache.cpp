/*
 * Keeps finished effects for reuse in pool-allocated records, each reachable two ways: through a
 * multimap by file-name hash for lookup, and through a doubly linked list, oldest first, for
 * eviction. Put files an effect and Take removes one and hands it out. A miss in Take starts a
 * preload task, and Update later passes that task's result back to Put. Map and list change
 * together under the lock, while the preload table is touched outside it and belongs to the main
 * thread.
 */
#include "engine/world/effects/sfx_cache.h"

#include "engine/math3d/transform.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/world/model/model_files.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_object.h"

namespace zubo::world {

namespace {

constexpr uint32_t kRecordsPerBlock = 100;

}  // namespace

SfxCache& SfxCache::Instance() {
    // Kept effects may still be released while other statics go at exit.
    static SfxCache* cache = new SfxCache;
    return *cache;
}

size_t SfxCache::GetPoolBytes() { return BlockPool<Record, kRecordsPerBlock>::Instance().GetCore().GetTotalBytes(); }

// Only stores the new limit; nothing is evicted here. A cache of 51 effects lowered to 10 keeps
// all 51 until the next Put, which drops 41 before it adds its own.
void SfxCache::SetCapacity(uint32_t count) {
    common::ScopedLock guard(&lock);
    capacity = count > kMinCapacity ? count : kMinCapacity;
}

size_t SfxCache::GetCount() {
    common::ScopedLock guard(&lock);
    return byHash.size();
}

void SfxCache::Put(SfxBase* effect) {
    if (effect == nullptr)
        return;
    if (ISpaceNode* node = effect->GetSpaceNode(); node != nullptr && node->GetParent() != nullptr)
        node->RemoveFromParent();
    // The handle of the script that bound it lets go of it.
    if (AttachCounter* handle = effect->GetScriptObject()) {
        // Cleared first, so the effect no longer names the handle by the time ForgetScriptObject
        // runs.
        effect->SetScriptObject(nullptr);
        space_object::ForgetScriptObject(*handle, false);
    }
    Record* record = BlockPool<Record, kRecordsPerBlock>::Instance().New();
    if (record == nullptr) {
        effect->Release();
        return;
    }
    record->effect = effect;
    record->hash = common::HashStdString(effect->GetFilename());
    // Filled under the lock and destroyed after it, so releasing effects never happens while the
    // lock is held.
    std::vector<Record*> evicted;
    {
        common::ScopedLock guard(&lock);
        Insert(record, evicted);
    }
    for (Record* old : evicted)
        DestroyRecord(old);
}

// Call with the lock held. The size is tested before the new record goes in, so the cache may end
// at capacity + 1: with a capacity of 50, a cache of 50 grows to 51, and the next insertion evicts
// one and ends at 51 again.
void SfxCache::Insert(Record* record, std::vector<Record*>& evicted) {
    while (byHash.size() > capacity && oldest != nullptr) {
        Record* old = oldest;
        // Several records can share a hash, as the same file may be kept more than once. Only the
        // entry pointing at this very record may go; erasing by key would lose the others, which
        // would still be in the list.
        for (auto [it, last] = byHash.equal_range(old->hash); it != last; ++it) {
            if (it->second == old) {
                byHash.erase(it);
                break;
            }
        }
        Unlink(old);
        evicted.push_back(old);
    }
    byHash.emplace(record->hash, record);
    record->previous = newest;
    record->next = nullptr;
    if (newest != nullptr)
        newest->next = record;
    else
        oldest = record;
    newest = record;
}

// Call with the lock held. Where the record has no neighbour on a side, the list's own end pointer
// is moved instead; for a sole record both oldest and newest become null.
void SfxCache::Unlink(Record* record) {
    (record->previous != nullptr ? record->previous->next : oldest) = record->next;
    (record->next != nullptr ? record->next->previous : newest) = record->previous;
    record->previous = nullptr;
    record->next = nullptr;
}

// An effect with a node is released through the node, one without it directly. The record goes
// back to the pool last because its effect pointer is read until then.
void SfxCache::DestroyRecord(Record* record) {
    if (ISpaceNode* node = record->effect->GetSpaceNode())
        node->Release();
    else
        record->effect->Release();
    BlockPool<Record, kRecordsPerBlock>::Instance().Delete(record);
}

SfxBase* SfxCache::Take(const char* name) {
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // Kept effects are filed under their normalised file names: any spelling of the path finds them.
    const uint32_t hash = common::HashStdString(NormalizeResPath(name));
    SfxBase* effect = nullptr;
    {
        common::ScopedLock guard(&lock);
        auto found = byHash.find(hash);
        if (found != byHash.end()) {
            Record* record = found->second;
            // Map entry and list link go before the record is deleted, so neither can lead to a
            // returned record. The effect itself is not released: it passes to the caller.
            byHash.erase(found);
            Unlink(record);
            effect = record->effect;
            BlockPool<Record, kRecordsPerBlock>::Instance().Delete(record);
        }
    }
    if (effect == nullptr) {
        Preload(name, hash);
        return nullptr;
    }
    // The node may still carry the transform of its last use.
    if (ISpaceNode* node = effect->GetSpaceNode())
        node->SetTransform(math3d::Transform());
    return effect;
}

void SfxCache::Request(const char* name) {
    if (name != nullptr && name[0] != '\0')
        Preload(name, common::HashStdString(NormalizeResPath(name)));
}

// A hash already pending is not started twice. With the default capacity of 50 at most 25 tasks
// run together, with the minimum of 10 at most 5; a request beyond that is dropped, not queued.
void SfxCache::Preload(const char* name, uint32_t hash) {
    // Never more preloads at once than half the capacity.
    if (pending.size() >= capacity / 2 || pending.count(hash) != 0 || !preloadMaker)
        return;
    ISfxPreloadTask* task = preloadMaker(name);
    if (task == nullptr)
        return;
    task->Start();
    pending[hash] = task;
}

void SfxCache::Update() {
    for (auto it = pending.begin(); it != pending.end();) {
        ISfxPreloadTask* task = it->second;
        const int32_t state = task->GetState();
        if (state > 0) {
            ++it;
            continue;
        }
        if (state == 0) {
            // TakeResult moves the effect out of the task, so the Release below no longer touches
            // it. Failed tasks skip this and are only released.
            if (SfxBase* effect = task->TakeResult())
                Put(effect);
        }
        task->Release();
        it = pending.erase(it);
    }
}

void SfxCache::Clear() {
    std::vector<Record*> records;
    {
        common::ScopedLock guard(&lock);
        // The links are still needed for this walk, so the records are destroyed only after the
        // list and map are emptied and the lock is let go.
        for (Record* record = oldest; record != nullptr; record = record->next)
            records.push_back(record);
        oldest = nullptr;
        newest = nullptr;
        byHash.clear();
    }
    for (Record* record : records)
        DestroyRecord(record);
    // Preloads still running are dropped with the cache's content.
    for (auto& [hash, task] : pending)
        task->Release();
    pending.clear();
}

}  // namespace zubo::world
