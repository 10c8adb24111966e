/*
 * Logs what the engine is told about objects and events, and installs such an engine for the
 * lifetime of a scope.
 */
#include "tests/support/mirel_recording/recording_script_engine.h"

#include "engine/mirel2d/mirel/base/ref.h"

namespace zubo::testing {

void RecordingScriptEngine::removeScriptObjectByObject(mirel2d::Ref* object) {
    droppedObjects.push_back(object);
    if (auto* wrapper = static_cast<RecordedWrapper*>(object->getScriptWrapper()); wrapper != nullptr) {
        // The wrapper outlives this call, so its pointer is cleared to keep it from leading to a
        // dropped object.
        wrapper->object = nullptr;
    }
}

int32_t RecordingScriptEngine::sendEvent(mirel2d::ScriptEvent* event) {
    events.push_back(event->type);
    if (inspectEvent) {
        // Runs before the answer is read, so the callback may still change eventAnswer.
        inspectEvent(*event);
    }
    return eventAnswer;
}

ScopedScriptEngine::ScopedScriptEngine(int32_t kind) : installed(new RecordingScriptEngine(kind)) {
    mirel2d::ScriptEngineManager::getInstance()->setScriptEngine(installed);
}

ScopedScriptEngine::~ScopedScriptEngine() { mirel2d::ScriptEngineManager::getInstance()->removeScriptEngine(); }

}  // namespace zubo::testing
