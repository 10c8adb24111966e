/*
 * Gives trigger tests a journal of callback calls, a clock moved by hand and a quick way to place
 * a trigger. Calls are kept as text in the order they came, while values are written straight into
 * the recorder's slots. The clock's time is one static value that the scene reads through a
 * function pointer, so it carries over from one FakeTriggerClock to the next and a test should set
 * it before relying on it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/math3d/transform.h"
#include "engine/world/space/i_triggers_callback.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"

namespace zubo::world::testing {

// Notes every call a trigger makes of its callback; each event type leaves its own value slot.
class RecordingTriggersCallback final : public ITriggersCallback {
public:
    void OnEventEnter(int type) override { calls.push_back("enter " + std::to_string(type)); }
    void OnEventLeave(int type) override { calls.push_back("leave " + std::to_string(type)); }
    // Types 0 to 13 have a slot; -1 or 14 gives null.
    double* GetValueSlot(int type) override { return type >= 0 && type < 14 ? &values[type] : nullptr; }
    void SetCurrentTrigger(const char* name) override {
        calls.push_back(std::string("trigger ") + (name != nullptr ? name : "(none)"));
    }
    std::vector<std::string> calls;
    double values[14] = {};
};

// The scene's clock while it lives: the test moves it.
class FakeTriggerClock {
public:
    FakeTriggerClock() { Scene::SetClock(&Now); }
    ~FakeTriggerClock() { Scene::SetClock(nullptr); }
    FakeTriggerClock(const FakeTriggerClock&) = delete;
    FakeTriggerClock& operator=(const FakeTriggerClock&) = delete;
    static double& Time() {
        static double now = 0.0;
        return now;
    }
    void Set(double ms) { Time() = ms; }

private:
    static double Now() { return Time(); }
};

inline math3d::Transform TriggerPlacement(const Vector3& position, const Vector3& scale) {
    math3d::Transform placement;
    placement.translation = position;
    placement.scale = scale;
    return placement;
}

}  // namespace zubo::world::testing
