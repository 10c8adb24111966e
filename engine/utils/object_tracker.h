#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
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

// The record the tracker lists while an object lives: the class it was made as is kept in the record,
// so that the census never reads the type of an object another thread is still building or tearing
// down. Engine objects that the census counts derive from Tracked<their own class>.
class TrackedObject {
public:
    virtual ~TrackedObject() { ObjectTracker::Instance().Remove(this); }

    // The demangled name of the class the object was made as.
    std::string GetClassName() const;

protected:
    explicit TrackedObject(const std::type_info& madeAs) : madeAs(&madeAs) { ObjectTracker::Instance().Add(this); }
    TrackedObject(const TrackedObject& other) : TrackedObject(*other.madeAs) {}
    TrackedObject& operator=(const TrackedObject&) { return *this; }

private:
    const std::type_info* madeAs;
};

template <typename T>
class Tracked : public TrackedObject {
protected:
    Tracked() : TrackedObject(typeid(T)) {}
    Tracked(const Tracked& other) : TrackedObject(other) {}
    Tracked& operator=(const Tracked&) { return *this; }
};

}  // namespace zubo::utils
