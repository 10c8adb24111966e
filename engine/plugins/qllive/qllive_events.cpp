/*
 * Carries player events from the threads that post them to the main thread through one
 * process-wide queue.
 */
#include "engine/plugins/qllive/qllive_events.h"

namespace zubo::qllive {

namespace {

plugins::PluginEventQueue<QLLiveEventParam>& Queue() {
    // Built on first use, so the order of static initialization does not matter.
    static plugins::PluginEventQueue<QLLiveEventParam> queue;
    return queue;
}

}  // namespace

void AddPluginEvent(const char*, int32_t kind, std::shared_ptr<QLLiveEventParam> param) {
    Queue().Add(kind, std::move(param));
}

std::vector<QLLiveEvent> TakeEvents() { return Queue().Take(); }

}  // namespace zubo::qllive
