#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/spin_lock.h"

namespace zubo::utils {

class TrackedObject;

// The process-wide list of live engine objects, named by their run-time class for the census.
class ObjectTracker {
public:
    static ObjectTracker& Instance();

    void Add(TrackedObject* object);
    void Remove(TrackedObject* object);
    // (address, class name) of each live object of that run-time class name.
    std::vector<std::pair<uint64_t, std::string>> FindByType(const std::string& className);
    // (class name, count) of every run-time class with live objects.
    std::vector<std::pair<std::string, int32_t>> CountByType();

private:
    SpinLock lock;
    std::vector<TrackedObject*> objects;
};

// Engine objects that the census counts derive from this; they are listed while they live.
class TrackedObject {
public:
    TrackedObject() { ObjectTracker::Instance().Add(this); }
    TrackedObject(const TrackedObject&) : TrackedObject() {}
    TrackedObject& operator=(const TrackedObject&) { return *this; }
    virtual ~TrackedObject() { ObjectTracker::Instance().Remove(this); }

    // The demangled name of the object's run-time class.
    std::string GetClassName() const;
};

}  // namespace zubo::utils
