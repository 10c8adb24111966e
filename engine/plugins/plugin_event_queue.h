#pragma once

// The events a plug-in module's other threads (a library's callbacks, the window procedure) queue for
// the scripts: pairs of a kind and a payload shared with whoever made it, in the order they came. One
// queue per module, each with a mutex of its own that is held only around an append or the taking of
// everything; the module's script hook takes them on the main thread each frame.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zubo::plugins {

template <typename Payload>
struct PluginEvent {
    int32_t kind;
    std::shared_ptr<Payload> payload;
};

template <typename Payload>
class PluginEventQueue {
public:
    // Any thread.
    void Add(int32_t kind, std::shared_ptr<Payload> payload) {
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back({kind, std::move(payload)});
    }

    // Every queued event, oldest first; the queue is left empty. Any thread.
    std::vector<PluginEvent<Payload>> Take() {
        std::vector<PluginEvent<Payload>> taken;
        std::lock_guard<std::mutex> guard(mutex);
        taken.swap(events);
        return taken;
    }

private:
    std::mutex mutex;
    std::vector<PluginEvent<Payload>> events;
};

}  // namespace zubo::plugins
