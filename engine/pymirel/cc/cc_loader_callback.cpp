#include "engine/pymirel/cc/cc_loader_callback.h"

#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace zubo::pymirel {

// The slot's callable is read and written under the registry's mutex; its count changes under
// the interpreter lock.
struct HeldLoadCallable {
    explicit HeldLoadCallable(PyObject* callable);
    ~HeldLoadCallable();
    HeldLoadCallable(const HeldLoadCallable&) = delete;
    HeldLoadCallable& operator=(const HeldLoadCallable&) = delete;

    PyObject* callable;
};

namespace {

struct PendingLoads {
    std::mutex mutex;
    std::unordered_set<HeldLoadCallable*> slots;
};

// Lives as long as the process: a job may go after the modules' statics.
PendingLoads& Pending() {
    static auto* pending = new PendingLoads();
    return *pending;
}

}  // namespace

HeldLoadCallable::HeldLoadCallable(PyObject* object) : callable(object) {
    Py_INCREF(callable);
    std::lock_guard<std::mutex> guard(Pending().mutex);
    Pending().slots.insert(this);
}

HeldLoadCallable::~HeldLoadCallable() {
    ScriptLock lock;
    PyObject* object = nullptr;
    {
        std::lock_guard<std::mutex> guard(Pending().mutex);
        Pending().slots.erase(this);
        object = std::exchange(callable, nullptr);
    }
    if (object != nullptr && lock.held()) {
        Py_DECREF(object);
    }
}

LoadCallback::LoadCallback(PyObject* callable) : held(std::make_shared<HeldLoadCallable>(callable)) {}

void LoadCallback::operator()(mirel2d::Node* node, mirelstudio::timeline::ActionTimeline* timeline) const {
    if (held == nullptr) {
        return;
    }
    ScriptLock lock;
    if (!lock.held()) {
        return;
    }
    PyObject* callable = nullptr;
    {
        std::lock_guard<std::mutex> guard(Pending().mutex);
        callable = held->callable;
        Py_XINCREF(callable);
    }
    if (callable == nullptr) {
        return;
    }
    CallScript<void, mirel2d::Node*, mirelstudio::timeline::ActionTimeline*>(callable, node, timeline);
    Py_DECREF(callable);
}

void ReleasePendingLoadCallbacks() {
    ScriptLock lock;
    if (!lock.held()) {
        return;
    }
    std::vector<PyObject*> callables;
    {
        std::lock_guard<std::mutex> guard(Pending().mutex);
        for (HeldLoadCallable* slot : Pending().slots) {
            if (slot->callable != nullptr) {
                callables.push_back(std::exchange(slot->callable, nullptr));
            }
        }
    }
    // Dropping a callable may run script code that starts another load: no mutex held meanwhile.
    for (PyObject* callable : callables) {
        Py_DECREF(callable);
    }
}

}  // namespace zubo::pymirel
