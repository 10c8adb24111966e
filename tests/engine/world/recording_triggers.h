/*
 * Supplies scene loading with triggers and events that only store what they are given. The factory
 * makes a trigger, the trigger makes its events, and each event reads its own element into a
 * record the test can look at. Releases are noted in a list owned by the factory, which must
 * therefore outlive its triggers.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/i_scene_trigger.h"

namespace zubo::world::testing {

// An event that keeps what it read of its element: the target and the four values.
class RecordingEvent final : public ISceneTriggerEvent {
public:
    explicit RecordingEvent(int32_t type) { record.type = static_cast<uint32_t>(type); }
    void Read(utils::IXmlDoc& element, Scene&) override {
        element.GetAttrString(nullptr, "target", &record.target, "");
        element.GetAttrUInt(nullptr, "function", &record.function, 0);
        const char* names[4] = {"value0", "value1", "value2", "value3"};
        for (size_t i = 0; i < 4; ++i) {
            // A missing value attribute reads as -1, which tells it from a written 0.
            element.GetAttrInt(nullptr, names[i], &record.values[i], -1);
        }
    }
    SceneTriggerEventRecord Describe() const override { return record; }
    SceneTriggerEventRecord record;
};

class RecordingTrigger final : public ISceneTrigger {
public:
    explicit RecordingTrigger(std::vector<std::string>& released) : released(released) {}
    // The name is noted first, since delete ends its life. The factory's list of made triggers
    // keeps the pointer, which must not be followed afterwards.
    void Release() override {
        released.push_back(name);
        delete this;
    }
    void SetName(const char* text) override { name = text; }
    const char* GetName() const override { return name.c_str(); }
    void SetZoneType(uint32_t type) override { zoneType = type; }
    uint32_t GetZoneType() const override { return zoneType; }
    void SetTransform(const math3d::Transform& given) override { transform = given; }
    ISceneTriggerEvent* CreateEvent(int32_t type) override {
        // Types 1 to 13 make an event; 0 or 14 gives null and leaves the event count as it was.
        if (type < 1 || type > 13) {
            return nullptr;
        }
        events.emplace_back(type);
        return &events.back();
    }
    size_t GetEventCount() const override { return events.size(); }
    ISceneTriggerEvent* GetEvent(size_t index) override { return index < events.size() ? &events[index] : nullptr; }
    void Update() override { ++updates; }
    std::vector<std::string>& released;
    int updates = 0;
    std::string name;
    uint32_t zoneType = 0;
    math3d::Transform transform;
    // A deque, because adding at its end leaves earlier elements in place, so event pointers
    // already handed out stay valid.
    std::deque<RecordingEvent> events;
};

class RecordingTriggerFactory final : public ISceneTriggerFactory {
public:
    ISceneTrigger* CreateTrigger(Scene&) override {
        made.push_back(new RecordingTrigger(released));
        return made.back();
    }
    std::vector<RecordingTrigger*> made;
    std::vector<std::string> released;
};

}  // namespace zubo::world::testing
