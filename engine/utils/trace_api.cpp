/*
 * Forwards trace events to a collector library loaded at run time, and does nothing when there is
 * none. The calls share one process-wide state behind a mutex; the first to need the collector
 * looks it up, and the outcome is kept even when it is a failure. Event ids are remembered by name
 * for as long as the same collector stays in place.
 */
#include "engine/utils/trace_api.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace zubo::utils {
namespace {

struct TraceState {
    std::mutex mutex;
    // Kept apart from the pointer below, since a null pointer is also a valid outcome of the
    // lookup.
    bool lookedUp = false;
    TraceApi loaded{};
    // Points at the table above or at an installed one, which is not copied and so must stay alive
    // while in use.
    const TraceApi* api = nullptr;
    std::map<std::string, uint32_t> events;
};

TraceState& State() {
    // Built on first use, which C++ makes thread-safe, so tracing also works during static
    // initialisation.
    static TraceState state;
    return state;
}

template <typename T>
bool Find(void* library, const char* name, T& out) {
    out = reinterpret_cast<T>(dlsym(library, name));
    return out != nullptr;
}

const TraceApi* LookUpCollector(TraceApi& api) {
    const char* path = std::getenv("INTEL_LIBITTNOTIFY64");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call. The library stays
    // open because the table points into it.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    // Stops at the first missing entry; the table may then be partly filled, but null is returned
    // and it is not used.
    const bool complete = Find(library, "__itt_event_createA", api.eventCreate) &&
                          Find(library, "__itt_event_start", api.eventStart) &&
                          Find(library, "__itt_event_end", api.eventEnd) && Find(library, "__itt_pause", api.pause) &&
                          Find(library, "__itt_resume", api.resume);
    return complete ? &api : nullptr;
}

const TraceApi* CurrentApi(TraceState& state) {
    if (!state.lookedUp) {
        state.lookedUp = true;
        state.api = LookUpCollector(state.loaded);
    }
    return state.api;
}

}  // namespace

const TraceApi* GetTraceApi() {
    TraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return CurrentApi(state);
}

void InstallTraceApi(const TraceApi* api) {
    TraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Keeps a later call from looking up the environment's collector over this choice, even when
    // the choice is null.
    state.lookedUp = true;
    state.api = api;
    // Ids come from the collector that made them and mean nothing to another one.
    state.events.clear();
}

uint32_t CreateTraceEvent(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    TraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const TraceApi* api = CurrentApi(state);
    if (api == nullptr) {
        return 0;
    }
    auto found = state.events.find(name);
    if (found != state.events.end()) {
        return found->second;
    }
    // Still under the lock, so two threads asking for the same new name get one event.
    const uint32_t id = api->eventCreate(name, static_cast<int>(std::strlen(name)));
    state.events.emplace(name, id);
    return id;
}

void BeginTraceEvent(uint32_t id) {
    // The lock is already released when the collector is called, so slow collector code does not
    // hold up other threads.
    if (const TraceApi* api = GetTraceApi())
        api->eventStart(id);
}

void EndTraceEvent(uint32_t id) {
    if (const TraceApi* api = GetTraceApi())
        api->eventEnd(id);
}

void PauseTracing() {
    if (const TraceApi* api = GetTraceApi())
        api->pause();
}

void ResumeTracing() {
    if (const TraceApi* api = GetTraceApi())
        api->resume();
}

}  // namespace zubo::utils
