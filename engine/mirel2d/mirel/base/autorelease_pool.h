#pragma once

#include <string>
#include <vector>

namespace mirel2d {

class Ref;

// Objects whose creator's reference is released at the next clear. Nothing is retained on
// adding; an object added twice is released twice. UI thread only.
class AutoreleasePool {
public:
    // Pushes itself onto the pool manager's stack.
    explicit AutoreleasePool(std::string name);
    // Releases what it still holds and leaves the stack.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every entry once, in the order of adding; the storage stays allocated. An object
    // autoreleased while the clear runs (from a destructor) waits for the next clear.
    void clear();
    size_t size() const { return managedObjects.size(); }
    const std::string& getName() const { return name; }

private:
    std::vector<Ref*> managedObjects;
    std::string name;
    bool clearing = false;
};

// The process-wide stack of pools; autorelease adds to the top one.
class PoolManager {
public:
    // Made on first use together with the first pool, "mirel2d autorelease pool".
    static PoolManager* getInstance();

    AutoreleasePool* getCurrentPool() const { return pools.back(); }
    void push(AutoreleasePool* pool) { pools.push_back(pool); }
    // Takes the pool off the stack wherever it is.
    void remove(AutoreleasePool* pool);

private:
    PoolManager();

    std::vector<AutoreleasePool*> pools;
};

}  // namespace mirel2d
