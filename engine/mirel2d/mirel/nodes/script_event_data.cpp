#include "engine/mirel2d/mirel/nodes/script_event_data.h"

namespace mirel2d {

int32_t sendScriptEvent(ScriptEventType type, void* data) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (engine == nullptr) {
        return 0;
    }
    ScriptEvent event{type, data};
    return engine->sendEvent(&event);
}

}  // namespace mirel2d
