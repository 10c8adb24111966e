/*
 * Files shared objects in an owning set and in a map that finds them by path hash. Look-ups and
 * new filings add references, and ReleaseShared takes them away, unfiling and deleting an object
 * at the last one. The set can hold several objects of one hash while the map knows just the
 * latest. FileNew calls Register with the lock already held, so the lock has to be re-entrant.
 */
#include "engine/game/shared_object_mgr.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/shared_object.h"

namespace zubo {

SharedObjectMgr::~SharedObjectMgr() {
    common::ScopedLock guard(&lock);
    for (SharedObject* object : owned) {
        object->owner = nullptr;
        delete object;
    }
}

SharedObject* SharedObjectMgr::FindShared(uint32_t hash) {
    common::ScopedLock guard(&lock);
    auto found = byHash.find(static_cast<int32_t>(hash));
    if (found == byHash.end()) {
        return nullptr;
    }
    // The reference is added before the lock is let go, so a last release on another thread cannot
    // delete the object first.
    found->second->AddRef();
    return found->second;
}

void SharedObjectMgr::Register(SharedObject* object) {
    common::ScopedLock guard(&lock);
    object->owner = this;
    object->AddRef();
    owned.insert(object);
    byHash[static_cast<int32_t>(object->GetNameHash())] = object;
}

bool SharedObjectMgr::IsReuseEnabled() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    return loader == nullptr || loader->IsResObjectCacheEnabled();
}

SharedObject* SharedObjectMgr::FileNew(SharedObject* object) {
    SharedObject* existing = nullptr;
    {
        common::ScopedLock guard(&lock);
        auto found = byHash.find(static_cast<int32_t>(object->GetNameHash()));
        if (found == byHash.end() || !IsReuseEnabled()) {
            Register(object);
            return object;
        }
        existing = found->second;
        existing->AddRef();
    }
    // The unfiled duplicate is deleted after the lock is released, so its destructor runs outside
    // it.
    delete object;
    return existing;
}

void SharedObjectMgr::ReleaseShared(SharedObject* object) {
    // Above 1 the count cannot reach 0 here; the last step down is taken under the lock.
    int32_t count = object->references.load(std::memory_order_acquire);
    // A failed exchange reloads count, so the loop ends at 1 even when several threads release
    // together.
    while (count > 1) {
        if (object->references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
            return;
        }
    }
    {
        common::ScopedLock guard(&lock);
        // If count was read as 1 and FindShared then raised it to 2, fetch_sub returns 2 and the
        // object stays filed with 1.
        if (object->references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        owned.erase(object);
        auto found = byHash.find(static_cast<int32_t>(object->GetNameHash()));
        // A later object of the same hash may hold the map entry, which must then stay.
        if (found != byHash.end() && found->second == object) {
            byHash.erase(found);
        }
    }
    delete object;
}

void SharedObjectMgr::ForEachShared(const std::function<void(SharedObject&)>& visit) {
    common::ScopedLock guard(&lock);
    for (SharedObject* object : owned) {
        // The visitor must not file or unfile objects, as that changes the set being walked.
        visit(*object);
    }
}

void SharedObjectMgr::ForgetShared(uint32_t hash) {
    common::ScopedLock guard(&lock);
    // The whole set is searched because the map misses displaced objects of this hash.
    for (auto it = owned.begin(); it != owned.end();) {
        if ((*it)->GetNameHash() == hash) {
            (*it)->owner = nullptr;
            it = owned.erase(it);
        } else {
            ++it;
        }
    }
    byHash.erase(static_cast<int32_t>(hash));
}

std::vector<SharedObject*> SharedObjectMgr::TakeAllShared() {
    common::ScopedLock guard(&lock);
    std::vector<SharedObject*> all(owned.begin(), owned.end());
    for (SharedObject* object : all) {
        object->owner = nullptr;
    }
    owned.clear();
    byHash.clear();
    return all;
}

size_t SharedObjectMgr::GetSharedCount() {
    common::ScopedLock guard(&lock);
    return owned.size();
}

}  // namespace zubo
