/*
 * Delays releases until a pool is cleared. A pool puts itself on the manager's stack when built
 * and takes itself off when destroyed, after a last clear.
 */
#include "engine/mirel2d/mirel/base/autorelease_pool.h"

#include <algorithm>
#include <utility>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
namespace {

constexpr size_t kPoolReserve = 150;
constexpr size_t kStackReserve = 10;

PoolManager* g_poolManager = nullptr;

}  // namespace

AutoreleasePool::AutoreleasePool(std::string name) : name(std::move(name)) {
    managedObjects.reserve(kPoolReserve);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->remove(this);
}

void AutoreleasePool::addObject(Ref* object) { managedObjects.push_back(object); }

void AutoreleasePool::clear() {
    // A destructor run by the loop below may call clear again; returning keeps entries from being
    // released twice.
    if (clearing) {
        return;
    }
    clearing = true;
    // Indices, not iterators: a destructor run by release may append, which may reallocate.
    const size_t count = managedObjects.size();
    for (size_t i = 0; i < count; ++i) {
        managedObjects[i]->release();
    }
    // With 3 entries at the start and 1 added meanwhile, the first 3 go and the fourth moves to
    // index 0.
    managedObjects.erase(managedObjects.begin(), managedObjects.begin() + static_cast<std::ptrdiff_t>(count));
    clearing = false;
}

PoolManager* PoolManager::getInstance() {
    if (g_poolManager == nullptr) {
        // Stored before the first pool is made, because that pool's constructor calls getInstance
        // to push itself and would otherwise recurse.
        g_poolManager = new PoolManager();
        new AutoreleasePool("mirel2d autorelease pool");
    }
    return g_poolManager;
}

PoolManager::PoolManager() { pools.reserve(kStackReserve); }

void PoolManager::remove(AutoreleasePool* pool) {
    auto found = std::find(pools.rbegin(), pools.rend(), pool);
    if (found != pools.rend()) {
        // A reverse iterator's base lies one element past it, hence the step on before converting.
        pools.erase(std::next(found).base());
    }
}

}  // namespace mirel2d
