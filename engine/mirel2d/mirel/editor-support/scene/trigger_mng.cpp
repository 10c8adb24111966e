#include "engine/mirel2d/mirel/editor-support/scene/trigger_mng.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/binary_tree_json.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_obj.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"

namespace mirelstudio {

namespace {

TriggerMng* manager = nullptr;

}  // namespace

TriggerMng* TriggerMng::getInstance() {
    if (manager == nullptr) {
        manager = new TriggerMng();
    }
    return manager;
}

void TriggerMng::destroyInstance() {
    if (manager != nullptr) {
        manager->removeAll();
        delete manager;
        manager = nullptr;
    }
}

TriggerMng::TriggerMng() : eventDispatcher(mirel2d::Director::getInstance()->getEventDispatcher()) {
    eventDispatcher->retain();
}

TriggerMng::~TriggerMng() {
    removeAll();
    eventDispatcher->release();
}

bool TriggerMng::handToScriptEngine(const std::string& text) {
    mirel2d::ScriptEngineProtocol* engine = mirel2d::ScriptEngineManager::getInstance()->getScriptEngine();
    if (engine == nullptr) {
        return false;
    }
    engine->parseConfig(kTriggerConfigType, text);
    return true;
}

void TriggerMng::parse(const rapidjson::Value& root) {
    mirel2d::logWithLevel(0, "%s", triggerMngVersion());
    const JsonValueHelper& json = *JsonValueHelper::getInstance();
    if (mirel2d::ScriptEngineManager::getInstance()->getScriptEngine() != nullptr) {
        if (json.checkObjectExist_json(root, "Triggers")) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            root["Triggers"].Accept(writer);
            handToScriptEngine(std::string(buffer.GetString(), buffer.GetSize()));
        }
        return;
    }
    for (int i = 0, n = json.getArrayCount_json(root, "Triggers"); i < n; ++i) {
        TriggerObj* trigger = TriggerObj::create();
        trigger->serialize(json.getDictionaryFromArray_json(root, "Triggers", i));
        keep(trigger);
    }
}

void TriggerMng::parse(const BinaryTreeLoader& loader, const BinaryTreeNode* root) {
    mirel2d::logWithLevel(0, "%s", triggerMngVersion());
    const BinaryTreeView triggers = BinaryTreeView(loader, root).member("Triggers");
    if (mirel2d::ScriptEngineManager::getInstance()->getScriptEngine() != nullptr) {
        if (triggers.exists()) {
            handToScriptEngine(binaryTreeToJsonText(triggers));
        }
        return;
    }
    for (int i = 0; i < triggers.count(); ++i) {
        TriggerObj* trigger = TriggerObj::create();
        trigger->serialize(loader, triggers.child(i).raw());
        keep(trigger);
    }
}

void TriggerMng::keep(TriggerObj* trigger) {
    trigger->retain();
    auto [slot, added] = triggerObjs.try_emplace(trigger->getId(), trigger);
    if (!added) {
        // Its listeners would otherwise fire for a trigger nobody can reach.
        TriggerObj* replaced = slot->second;
        slot->second = trigger;
        replaced->removeAll();
        replaced->release();
    }
}

TriggerObj* TriggerMng::getTriggerObj(unsigned int id) const {
    const auto found = triggerObjs.find(id);
    return found != triggerObjs.end() ? found->second : nullptr;
}

void TriggerMng::removeAll() {
    auto triggers = std::move(triggerObjs);
    triggerObjs.clear();
    for (auto& [id, trigger] : triggers) {
        trigger->removeAll();
        trigger->release();
    }
}

void TriggerMng::addEventListenerWithFixedPriority(mirel2d::EventListener* listener, int32_t priority) {
    eventDispatcher->addEventListenerWithFixedPriority(listener, priority);
}

void TriggerMng::removeEventListener(mirel2d::EventListener* listener) {
    eventDispatcher->removeEventListener(listener);
}

}  // namespace mirelstudio
