#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/utils/critical_section.h"

namespace zubo {

class SharedObject;

// The owner list of shared objects and their map by path hash, under one lock. A count reaches 0
// only under the lock, so an object that a look-up finds again is never deleted under it.
class SharedObjectMgr {
public:
    SharedObjectMgr() = default;
    // Deletes every object still filed.
    virtual ~SharedObjectMgr();
    SharedObjectMgr(const SharedObjectMgr&) = delete;
    SharedObjectMgr& operator=(const SharedObjectMgr&) = delete;

    // The object filed under the hash with one more reference, or null.
    SharedObject* FindShared(uint32_t hash);
    // Files the object under its hash (a later object of the same hash takes the map's place)
    // and gives it one reference for the caller.
    void Register(SharedObject* object);
    // Whether the asynchronous loader lets managers hand out filed objects again (its reuse
    // switch; on without a loader).
    static bool IsReuseEnabled();
    // Files a new object with one reference for the caller. While reuse is on and another object
    // of its hash was filed meanwhile, that one is answered with one more reference instead and
    // the new one is deleted.
    SharedObject* FileNew(SharedObject* object);
    // The last release of a filed object.
    void ReleaseShared(SharedObject* object);
    // Under the lock, every filed object.
    void ForEachShared(const std::function<void(SharedObject&)>& visit);
    // Unfiles every object of the hash: later look-ups miss them, and each is deleted at its own last
    // release.
    void ForgetShared(uint32_t hash);
    // Unfiles every object and hands them over; the caller deletes them.
    std::vector<SharedObject*> TakeAllShared();
    size_t GetSharedCount();

protected:
    common::CriticalSection lock;

private:
    std::set<SharedObject*> owned;
    // Keys compared as signed 32-bit integers.
    std::map<int32_t, SharedObject*> byHash;
};

}  // namespace zubo
