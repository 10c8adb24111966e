#include "engine/mirel2d/mirel/nodes/component.h"

#include "engine/mirel2d/mirel/base/script_engine.h"

namespace mirel2d {

namespace {

constexpr int32_t kComponentScriptType = 2;

ScriptEngineProtocol* installedScriptEngine() { return ScriptEngineManager::getInstance()->getScriptEngine(); }

}  // namespace

Component::Component() {
    ScriptEngineProtocol* engine = installedScriptEngine();
    scriptType = engine != nullptr ? engine->getScriptType() : 0;
}

Component* Component::create() {
    auto* component = new Component();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

int32_t Component::sendComponentEvent(int32_t code) {
    ScriptEngineProtocol* engine = installedScriptEngine();
    if (engine == nullptr) {
        return 0;
    }
    if (engine->isCalledFromScript()) {
        engine->setCalledFromScript(false);
        return 0;
    }
    ScriptComponentEventData data{this, &code};
    ScriptEvent event{ScriptEventType::kComponent, &data};
    return engine->sendEvent(&event);
}

void Component::onEnter() {
    if (scriptType == kComponentScriptType) {
        sendComponentEvent(kEnterCode);
    }
}

void Component::onExit() {
    if (scriptType == kComponentScriptType) {
        sendComponentEvent(kExitCode);
    }
}

void Component::update(float) {
    if (scriptType == kComponentScriptType) {
        sendComponentEvent(kUpdateCode);
    }
}

Component* Component::clone() const {
    Component* copy = createCloneInstance();
    if (copy != nullptr) {
        copy->copyProperties(this);
    }
    return copy;
}

void Component::copyProperties(const Component* other) {
    name = other->getName();
    enabled = other->isEnabled();
}

}  // namespace mirel2d
