/*
 * Supplies what the trigger events have in common: their text and value fields, the rules for
 * switching them on and off, and the factory that maps a type code to a class. A new event needs
 * Init for its type and owner, and Load for its attributes. Derived events call the base Load and
 * Describe first and then add their own fields.
 */
#include "engine/world/scene/trigger_event.h"

#include <bit>
#include <cstring>
#include <memory>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_events.h"

namespace zubo::world {

void CopyEventText(char (&field)[TriggerEvent::kTextSize], const char* text) {
    // The scan stops after 49 characters, so a text of 60 is cut to 49 and the terminator lands in
    // the last byte. The source must not overlap the field.
    const size_t length = text != nullptr ? strnlen(text, TriggerEvent::kTextSize - 1) : 0;
    // Even a copy of zero bytes needs a valid source pointer, hence the empty literal for null.
    std::memcpy(field, text != nullptr ? text : "", length);
    field[length] = '\0';
}

double TriggerEventNow() { return Scene::ClockNow(); }

void TriggerEvent::Init(int32_t eventType, SceneTrigger* trigger) {
    type = eventType;
    owner = trigger;
    active = 0;
    enabled = 1;
}

void TriggerEvent::Load(utils::IXmlDoc& element, Scene&) {
    std::string text;
    element.GetAttrString(nullptr, "target", &text, "");
    CopyEventText(target, text.c_str());
    element.GetAttrUInt(nullptr, "function", &function, 0);
    const char* names[4] = {"value0", "value1", "value2", "value3"};
    for (size_t i = 0; i < values.size(); ++i)
        element.GetAttrInt(nullptr, names[i], &values[i], -1);
}

void TriggerEvent::SetEnable(bool on) {
    const uint8_t value = on ? 1 : 0;
    // Enabling an event that is already enabled does not make it active again.
    if (value == enabled)
        return;
    enabled = value;
    if (!on)
        active = 0;
    else if (owner != nullptr && owner->IsStaying()) {
        // Both steps are needed: Update does nothing for an inactive event, and the owner must be
        // asked to go on updating.
        active = 1;
        owner->KeepUpdating();
    }
}

void TriggerEvent::SwitchEnteringLate(bool on, bool holdsSaved) {
    // Read before the switch, which overwrites it.
    const bool wasEnabled = IsEnabled();
    // The class name bypasses the virtual call. SceneSkyEvent::SetEnable calls this method, so a
    // virtual call would recurse without end.
    TriggerEvent::SetEnable(on);
    // A once event the stay passes by would have no exit to give back what it takes, nor steps.
    if (!on || wasEnabled || holdsSaved || owner == nullptr || !owner->IsStaying() || !owner->RunsThisStay(*this))
        return;
    // SetEnable has just made the event active. Clearing that leaves the decision to OnEnter,
    // which may return without starting anything.
    active = 0;
    OnEnter(owner->GetScene());
}

void TriggerEvent::Describe(SceneTriggerEventRecord& record) const {
    record.target = target;
    record.type = static_cast<uint32_t>(type);
    record.function = function;
    record.values = values;
}

// Reinterprets the bits and does not convert: the word 1065353216 gives 1.0, and the unset -1
// gives a NaN.
float TriggerEvent::ValueAsFloat(size_t index) const { return std::bit_cast<float>(values[index]); }

void SceneWaterEvent::Load(utils::IXmlDoc& element, Scene& scene) {
    TriggerEvent::Load(element, scene);
    float height = 0.0f;
    element.GetAttrFloat(nullptr, "water_height", &height, 0.0f);
    waterHeight = height;
}

// Only the first number is used, and names other than "water_height" are ignored.
void SceneWaterEvent::SetVarVector(const char* name, float f1, float, float, float) {
    if (name != nullptr && std::strcmp(name, "water_height") == 0)
        waterHeight = f1;
}

void SceneWaterEvent::Describe(SceneTriggerEventRecord& record) const {
    TriggerEvent::Describe(record);
    record.waterHeight = static_cast<float>(waterHeight);
}

// The caller owns the result. Its type field is still 0 until Init is called with the same code.
TriggerEvent* CreateTriggerEvent(int32_t type) {
    switch (type) {
        case 1:
            return new SceneSfxEvent;
        case 2:
            return new SceneModelEvent;
        case 3:
            return new SceneSpeakerEvent;
        case 4:
            return new SceneLightEvent;
        case 5:
            return new SceneFogEvent;
        case 6:
            return new ScenePhysicsEvent;
        case 7:
            return new SceneAmbientEvent;
        case 8:
            return new SceneVisibilityEvent;
        case 9:
            return new SceneRouteEvent;
        case 10:
            return new SceneSkyEvent;
        case 11:
            return new SceneWaterEvent;
        case 12:
            return new SceneAdvancedLightEvent;
        case 13:
            return new SceneCustomizeEvent;
        default:
            return nullptr;
    }
}

}  // namespace zubo::world
