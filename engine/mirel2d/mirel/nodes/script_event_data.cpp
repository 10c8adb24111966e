/*
 * Wraps a type and a record in one event for the script engine and returns its answer; the event
 * lives on the stack, only for the call.
 */
#include "engine/mirel2d/mirel/nodes/script_event_data.h"

#include <cstring>

namespace mirel2d {

int32_t sendScriptEvent(ScriptEventType type, void* data) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (engine == nullptr) {
        return 0;
    }
    ScriptEvent event{type, data};
    return engine->sendEvent(&event);
}

ScriptCommonEventData makeCommonEventData(int32_t handler, const char* name, Ref* source) {
    ScriptCommonEventData data{handler, {}, source};
    if (name != nullptr) {
        // The array starts zeroed and at most 63 bytes are copied, so the last byte stays zero; a
        // null name leaves it empty.
        std::strncpy(data.eventName, name, sizeof(data.eventName) - 1);
    }
    return data;
}

}  // namespace mirel2d
