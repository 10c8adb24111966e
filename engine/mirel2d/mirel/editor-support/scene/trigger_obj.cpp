/*
 * Builds a trigger from JSON or from a binary tree and runs it when one of its events arrives.
 * Both serialize overloads take the id, let readParts make the conditions and actions by class
 * name, and call listen for the event numbers last. A listener's callback asks detect and, if that
 * agrees, calls done. The listeners are registered through TriggerMng while the trigger keeps a
 * reference of its own on them; removeAll and the destructor both give them up through
 * dropListeners.
 */
#include "engine/mirel2d/mirel/editor-support/scene/trigger_obj.h"

#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_mng.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"

namespace mirelstudio {

namespace {

// Trigger listeners hear their events after the input listeners.
constexpr int32_t kListenerPriority = 1;

// The factory's object of that class as the wanted kind; null, with a line, when it has none.
template <typename T>
T* made(const char* className) {
    mirel2d::Ref* object = mirel2d::ObjectFactory::getInstance()->createObject(className);
    // The cast gives null both when the factory has no object and when the object is of another
    // kind, so callers have one result to test.
    auto* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        mirel2d::logWithLevel(0, "class %s can not be implemented!", className);
    }
    return typed;
}

// Each element of the list that names a class makes a part, which reads the element.
template <typename T>
void readParts(const rapidjson::Value& value, const char* key, mirel2d::Vector<T*>& into) {
    const JsonValueHelper& json = *JsonValueHelper::getInstance();
    for (int i = 0, n = json.getArrayCount_json(value, key); i < n; ++i) {
        const rapidjson::Value& element = json.getDictionaryFromArray_json(value, key, i);
        const char* className = json.getStringValue_json(element, "classname");
        if (className == nullptr) {
            continue;
        }
        if (T* part = made<T>(className)) {
            // The part reads its element before init runs, so init can use the values read. An
            // element whose class cannot be made is left out and the rest of the list still loads.
            part->serialize(element);
            part->init();
            into.pushBack(part);
        }
    }
}

// The same walk over the binary tree; a part gets its element as loader and raw node, the pair its
// binary serialize takes.
template <typename T>
void readParts(const BinaryTreeView& trigger, const char* key, mirel2d::Vector<T*>& into) {
    const BinaryTreeView list = trigger.member(key);
    for (int i = 0; i < list.count(); ++i) {
        const BinaryTreeView element = list.child(i);
        const char* className = element.member("classname").value();
        if (className == nullptr) {
            continue;
        }
        if (T* part = made<T>(className)) {
            part->serialize(element.loader(), element.raw());
            part->init();
            into.pushBack(part);
        }
    }
}

}  // namespace

TriggerObj* TriggerObj::create() {
    return mirel2d::autoreleasedIfInitialised(new TriggerObj(), [](TriggerObj* made) { return made->init(); });
}

TriggerObj::~TriggerObj() { dropListeners(); }

void TriggerObj::dropListeners() {
    for (mirel2d::EventListenerCustom* listener : listeners) {
        // Deregistering comes before the release, which gives back the reference taken in listen
        // and may free the listener.
        TriggerMng::getInstance()->removeEventListener(listener);
        listener->release();
    }
    listeners.clear();
}

size_t TriggerObj::GetMemSize() const {
    return sizeof(TriggerObj) + listeners.capacity() * sizeof(mirel2d::EventListenerCustom*);
}

// Conditions are joined by "or", and asking stops at the first that holds: with false, true, false
// the third is not asked. A disabled trigger agrees here, but done then returns at once.
bool TriggerObj::detect() {
    if (!enabled || conditions.size() == 0) {
        return true;
    }
    // By index, each part held while it runs: a condition or an action may empty this trigger.
    for (size_t i = 0; i < conditions.size(); ++i) {
        BaseTriggerCondition* condition = conditions.at(i);
        condition->retain();
        const bool holds = condition->detect();
        condition->release();
        if (holds) {
            return true;
        }
    }
    return false;
}

void TriggerObj::done() {
    if (!enabled) {
        return;
    }
    // The size is read again each round, so if an action empties this trigger the loop ends after
    // that action.
    for (size_t i = 0; i < actions.size(); ++i) {
        BaseTriggerAction* action = actions.at(i);
        action->retain();
        action->done();
        action->release();
    }
}

void TriggerObj::removeAll() {
    // The parts clean up while the vectors still hold them. The id and the enabled flag stay as
    // they were.
    for (BaseTriggerCondition* condition : conditions) {
        condition->removeAll();
    }
    for (BaseTriggerAction* action : actions) {
        action->removeAll();
    }
    dropListeners();
    conditions.clear();
    actions.clear();
}

void TriggerObj::listen(int event) {
    // The event's name is the number in decimal, so 12 listens for "12". The callback does not
    // retain the trigger between events, so the listeners must leave the dispatcher before the
    // trigger is gone; the destructor sees to that.
    auto* listener = mirel2d::EventListenerCustom::create(std::to_string(event), [this](mirel2d::EventCustom*) {
        // An action may empty the trigger manager, this trigger with it.
        retain();
        if (detect()) {
            done();
        }
        release();
    });
    // Without this reference the raw pointer kept in the list could outlive its listener.
    listener->retain();
    listeners.push_back(listener);
    TriggerMng::getInstance()->addEventListenerWithFixedPriority(listener, kListenerPriority);
}

void TriggerObj::serialize(const rapidjson::Value& value) {
    const JsonValueHelper& json = *JsonValueHelper::getInstance();
    id = static_cast<unsigned int>(json.getIntValue_json(value, "id"));
    readParts(value, "conditions", conditions);
    readParts(value, "actions", actions);
    // Events come last, so the trigger is registered only once its parts are in place. Negative
    // numbers are passed over; a number listed twice gets two listeners.
    for (int i = 0, n = json.getArrayCount_json(value, "events"); i < n; ++i) {
        const int event = json.getIntValue_json(json.getDictionaryFromArray_json(value, "events", i), "id");
        if (event >= 0) {
            listen(event);
        }
    }
}

void TriggerObj::serialize(const BinaryTreeLoader& loader, const BinaryTreeNode* node) {
    const BinaryTreeView trigger(loader, node);
    const char* idText = trigger.member("id").value();
    id = static_cast<unsigned int>(idText != nullptr ? BinaryTreeLoader::valueToInt(idText) : 0);
    readParts(trigger, "conditions", conditions);
    readParts(trigger, "actions", actions);
    const BinaryTreeView events = trigger.member("events");
    for (int i = 0; i < events.count(); ++i) {
        const char* text = events.child(i).member("id").value();
        // A missing id counts as 0, which passes the test below and listens for event "0".
        const int event = text != nullptr ? BinaryTreeLoader::valueToInt(text) : 0;
        if (event >= 0) {
            listen(event);
        }
    }
}

}  // namespace mirelstudio
