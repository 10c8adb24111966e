#pragma once

// The callback of a background layout load: a script callable given the loaded node and timeline
// (None for either that is missing). Every copy shares one slot holding the callable's reference,
// and the slots of loads still pending are known, so that the script host's shut-down drops those
// callables while the interpreter still runs: a load that never finishes (its loader gone, the
// program ending) keeps no script object past the interpreter.
#include <Python.h>

#include <memory>

#include "engine/pymirel/pymirel_callback.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio::timeline {
class ActionTimeline;
}

namespace zubo::pymirel {

struct HeldLoadCallable;

class LoadCallback {
public:
    LoadCallback() = default;
    // Under the interpreter lock.
    explicit LoadCallback(PyObject* callable);
    // Takes the interpreter lock; prints and clears what the callable raises; nothing once the
    // callable was released.
    void operator()(mirel2d::Node* node, mirelstudio::timeline::ActionTimeline* timeline) const;

private:
    std::shared_ptr<HeldLoadCallable> held;
};

// Drops the callables of every pending load, under the interpreter lock; the loads' callbacks
// do nothing afterwards.
void ReleasePendingLoadCallbacks();

template <>
struct ArgumentOf<LoadCallback> {
    using Stored = LoadCallback;
    static const char* Text() {
        return "std::function<void (mirel2d::Node *, mirelstudio::timeline::ActionTimeline *)>";
    }
    static bool From(PyObject* object, LoadCallback& out) {
        if (PyCallable_Check(object) == 0) {
            return false;
        }
        out = LoadCallback(object);
        return true;
    }
};

}  // namespace zubo::pymirel
