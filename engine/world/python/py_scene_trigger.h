#pragma once

#include <array>

#include "engine/world/space/i_triggers_callback.h"

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

class SceneTrigger;

// Readies world.scene_trigger ("scene.trigger") and adds it to the module as `scene_trigger`.
bool AddSceneTriggerType(PyObject* module);
// A new script object for the trigger; None for null. Needs the interpreter lock.
PyObject* WrapSceneTrigger(SceneTrigger* trigger);
// The scene's trigger methods (set_trigger_position, set_trigger_callback, the queries), ending with an
// empty entry.
const PyMethodDef* SceneTriggerMethods();

// The scene-wide script callback: per event type 0 to 13 an enter and a leave callable, called with
// (trigger name, value), and the value the firing event left. Holds references to its callables.
class PySceneTriggersCallback final : public ITriggersCallback {
public:
    static constexpr int kTypeCount = 14;

    PySceneTriggersCallback() = default;
    ~PySceneTriggersCallback() override;
    PySceneTriggersCallback(const PySceneTriggersCallback&) = delete;
    PySceneTriggersCallback& operator=(const PySceneTriggersCallback&) = delete;

    void OnEventEnter(int type) override;
    void OnEventLeave(int type) override;
    double* GetValueSlot(int type) override;
    void SetCurrentTrigger(const char* name) override { currentTrigger = name; }
    // Both callables of the type are replaced (null or None clears one); other types change nothing.
    void SetCallables(int type, PyObject* enter, PyObject* leave);

private:
    void Call(PyObject* callable, int type);

    std::array<PyObject*, kTypeCount> enterCallables{};
    std::array<PyObject*, kTypeCount> leaveCallables{};
    std::array<double, kTypeCount> values{};
    const char* currentTrigger = nullptr;
};

// One trigger's own script callback: one enter and one leave callable, called with the value the firing
// event left, whatever its type.
class TriggerScriptCallback final : public ITriggersCallback {
public:
    TriggerScriptCallback(PyObject* enter, PyObject* leave);
    ~TriggerScriptCallback() override;
    TriggerScriptCallback(const TriggerScriptCallback&) = delete;
    TriggerScriptCallback& operator=(const TriggerScriptCallback&) = delete;

    void OnEventEnter(int type) override;
    void OnEventLeave(int type) override;
    double* GetValueSlot(int) override { return &value; }
    void SetCurrentTrigger(const char*) override {}

private:
    PyObject* enterCallable;
    PyObject* leaveCallable;
    double value = 0.0;
};

}  // namespace zubo::world
