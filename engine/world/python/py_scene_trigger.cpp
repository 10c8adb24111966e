/*
 * Lets scripts control a scene's trigger zones and be called as the tested point enters or leaves
 * them. The scene's methods find a trigger and wrap it in a Python object that holds only its
 * serial, and the wrapper's methods look the trigger up again through that serial. Script
 * callables are reached by two routes: one callback for the scene, with a pair per event type, and
 * one owned by a single trigger. Both hold references to their callables and run them through a
 * shared helper. The Python type must be registered first, since until then lookups give None.
 */
#include "engine/world/python/py_scene_trigger.h"

#include <Python.h>

#include <cstdint>
#include <memory>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/scene/trigger_event.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

PyTypeObject g_sceneTriggerType;
// Becomes true only after the type was added to a module; WrapSceneTrigger makes no objects before
// that.
bool g_sceneTriggerMade = false;

// The trigger by the serial of the trigger it was made for: a trigger gone with its scene is found no more.
struct PySceneTrigger {
    // The head must come first, because Python handles the object through a PyObject pointer and
    // the code here casts between the two.
    PyObject_HEAD uint64_t serial;
};

// Null and None both mean "no callable" and are held as null, so later code needs only a null
// test. Otherwise the result is a reference the holder must release.
PyObject* HeldCallable(PyObject* callable) {
    if (callable == nullptr || callable == Py_None)
        return nullptr;
    Py_INCREF(callable);
    return callable;
}

// The callable stays alive through its call even when the call replaces it.
void CallTriggerScript(PyObject* callable, PyObject* arguments) {
    // Takes over the argument tuple: it is released on every path, so callers pass a freshly built
    // one and do not touch it again. A null tuple means that building it failed.
    if (callable == nullptr || arguments == nullptr) {
        Py_XDECREF(arguments);
        return;
    }
    Py_INCREF(callable);
    PyObject* result = PyObject_CallObject(callable, arguments);
    // The error is printed and thereby cleared, so a failing callable does not leave an exception
    // set for whatever Python call comes next.
    if (result == nullptr)
        PyErr_Print();
    Py_XDECREF(result);
    Py_DECREF(arguments);
    Py_DECREF(callable);
}

// Callers run this before changing anything, so a bad leave callable also keeps the enter callable
// from being replaced.
bool CheckCallables(PyObject* enter, PyObject* leave) {
    if (enter != nullptr && enter != Py_None && PyCallable_Check(enter) == 0) {
        PyErr_SetString(PyExc_TypeError, "use callable function for enter_cb!");
        return false;
    }
    if (leave != nullptr && leave != Py_None && PyCallable_Check(leave) == 0) {
        PyErr_SetString(PyExc_TypeError, "use callable function for leave_cb!");
        return false;
    }
    return true;
}

// Returns null with the exception already set, so a caller only has to pass the failure on.
// Scripts may therefore keep a wrapper longer than its scene.
SceneTrigger* GuardedTrigger(PyObject* self) {
    SceneTrigger* trigger = SceneTrigger::FromSerial(reinterpret_cast<PySceneTrigger*>(self)->serial);
    if (trigger == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Invalid scene trigger which has been destroyed!");
    return trigger;
}

// The first event of the type, in index order.
TriggerEvent* FirstEventOfType(SceneTrigger& trigger, int type) {
    for (uint32_t i = 0; i < trigger.GetEventCount(); ++i) {
        TriggerEvent* event = trigger.GetEvent(i);
        if (event->GetType() == type)
            return event;
    }
    return nullptr;
}

struct TriggerOwner {
    using Native = SceneTrigger;
    static constexpr bool kFindFirst = true;
    static SceneTrigger* Find(PyObject* self) { return GuardedTrigger(self); }
};

void TriggerSetEnable(SceneTrigger& trigger, unsigned char on) { trigger.SetEnable(on != 0); }

// A type that the trigger has no event of is ignored without an error, and so it is in the two
// variable setters below. Further events of the same type are not reached from here.
void TriggerSetEventEnable(SceneTrigger& trigger, int type, unsigned char on) {
    if (TriggerEvent* event = FirstEventOfType(trigger, type))
        event->SetEnable(on != 0);
}

void TriggerSetEventVarVector(SceneTrigger& trigger, int type, const char* name, float x, float y, float z, float w) {
    if (TriggerEvent* event = FirstEventOfType(trigger, type))
        event->SetVarVector(name, x, y, z, w);
}

void TriggerSetEventVarString(SceneTrigger& trigger, int type, const char* name, const char* value) {
    if (TriggerEvent* event = FirstEventOfType(trigger, type))
        event->SetVarString(name, value);
}

PyObject* TriggerSetCallback(SceneTrigger& trigger, PyObject* enter, PyObject* leave) {
    if (!CheckCallables(enter, leave))
        return nullptr;
    // Only two Nones remove the callback. With set_callback(None, f) a callback is made whose
    // enter side is empty, so f runs on leaving and nothing runs on entering. Each call replaces
    // the former pair as a whole.
    if (enter == Py_None && leave == Py_None)
        trigger.SetOwnCallback(nullptr);
    else
        trigger.SetOwnCallback(std::make_unique<TriggerScriptCallback>(enter, leave));
    Py_RETURN_NONE;
}

// The "b" format reads a number from 0 to 255 into an unsigned char, so True arrives as 1 and 256
// raises. Left out, the flag is 0: set_enable() switches the trigger off.
PyMethodDef g_sceneTriggerMethods[] = {
    TargetFunction<"set_enable", "|b", TriggerOwner, &TriggerSetEnable, 0>(
        "set_enable(enable=False): switches the trigger."),
    TargetFunction<"set_event_enable", "i|b", TriggerOwner, &TriggerSetEventEnable, 0>(
        "set_event_enable(type, enable=False): switches the first event of the type."),
    TargetFunction<"set_event_var_vector", "isffff", TriggerOwner, &TriggerSetEventVarVector>(
        "set_event_var_vector(type, name, x, y, z, w): a vector variable of the first event of the type."),
    TargetFunction<"set_event_var_string", "iss", TriggerOwner, &TriggerSetEventVarString>(
        "set_event_var_string(type, name, value): a text variable of the first event of the type."),
    TargetFunction<"set_callback", "OO", TriggerOwner, &TriggerSetCallback>(
        "set_callback(enter_cb, leave_cb): callables given the event's value as the point enters and leaves."),
    kEndOfTable,
};

// Runs only when a script constructs the type itself; any arguments are ignored. Wrappers made by
// WrapSceneTrigger skip it and get their serial there.
int InitSceneTrigger(PyObject* self, PyObject*, PyObject*) {
    reinterpret_cast<PySceneTrigger*>(self)->serial = 0;
    return 0;
}

PyObject* RepresentSceneTrigger(PyObject*) { return PyString_FromString("scene_trigger"); }

// ---- world.scene's trigger methods -------------------------------------------------------------

PyObject* SetTriggerPosition(Scene& scene, PyObject* point) {
    if (!IsScriptVector(point)) {
        PyErr_SetString(PyExc_TypeError, "math3d.vector is needed!");
        return nullptr;
    }
    scene.UpdateTriggers(ScriptVectorValue(point));
    Py_RETURN_NONE;
}

// The scene keeps one callback object, made at the first call and reused afterwards, so setting a
// pair for one type leaves the pairs of other types in place. Calling with the type alone clears
// that type's pair.
PyObject* SetTriggerCallback(Scene& scene, int type, PyObject* enter, PyObject* leave) {
    if (!CheckCallables(enter, leave))
        return nullptr;
    // The cast gives null both when there is no callback yet and when it is of another class; in
    // either case a new one is installed.
    auto* callback = dynamic_cast<PySceneTriggersCallback*>(scene.GetScriptTriggerCallback());
    if (callback == nullptr) {
        auto made = std::make_unique<PySceneTriggersCallback>();
        // The raw pointer has to be taken before the move, which empties `made`. It stays good
        // while the scene holds the callback.
        callback = made.get();
        scene.SetScriptTriggerCallback(std::move(made));
    }
    // A type out of range is ignored in there, so the script gets None and no exception.
    callback->SetCallables(type, enter, leave);
    // The call above gives the scene ownership; this one names the callback to be used and is
    // repeated even when the object already existed.
    scene.SetTriggerCallback(callback);
    Py_RETURN_NONE;
}

PyObject* GetTrigger(Scene& scene, const char* name) { return WrapSceneTrigger(scene.FindTrigger(name)); }

PyObject* GetNearestTrigger(Scene& scene, float x, float y, float z) {
    return WrapSceneTrigger(scene.GetNearestTrigger({x, y, z}));
}

// The scene may return null here, which the wrapper turns into None, as for the other two lookups.
PyObject* GetActiveTrigger(Scene& scene) { return WrapSceneTrigger(scene.GetActiveTrigger()); }

PyObject* EnableAllTriggerEvents(Scene& scene, int type, PyObject* on) {
    // Left out, the events are switched off.
    const int truth = on != nullptr ? PyObject_IsTrue(on) : 0;
    if (truth < 0)
        return nullptr;
    // The default type of -1 fails this test, so a call without a type changes nothing. The flag
    // is judged earlier, so an object whose truth test raises still raises.
    if (type >= 0)
        scene.EnableAllTriggerEvents(type, truth != 0);
    Py_RETURN_NONE;
}

const PyMethodDef kSceneTriggerMethods[] = {
    TargetFunction<"set_trigger_position", "O", SceneOwner, &SetTriggerPosition>(
        "set_trigger_position(math3d.vector): the point the scene's triggers are tested against."),
    TargetFunction<"set_trigger_callback", "i|OO", SceneOwner, &SetTriggerCallback, Py_None, Py_None>(
        "set_trigger_callback(type, enter_cb=None, leave_cb=None): callables given (trigger name, value) as "
        "events of the type fire."),
    TargetFunction<"get_trigger", "s", SceneOwner, &GetTrigger>(
        "get_trigger(name): the first trigger of that name, or None."),
    TargetFunction<"get_nearest_trigger", "fff", SceneOwner, &GetNearestTrigger>(
        "get_nearest_trigger(x, y, z): the trigger placed nearest to the point, or None."),
    TargetFunction<"get_active_trigger", "", SceneOwner, &GetActiveTrigger>(
        "get_active_trigger(): the first trigger the trigger position is inside, or None."),
    TargetFunction<"enable_all_trigger_events", "|iO", SceneOwner, &EnableAllTriggerEvents, -1, nullptr>(
        "enable_all_trigger_events(type=-1, enable=False): switches every event of the type in every trigger."),
    kEndOfTable,
};

}  // namespace

// Gives back the references SetCallables took, which needs a live interpreter. Null entries are
// skipped by Py_XDECREF.
PySceneTriggersCallback::~PySceneTriggersCallback() {
    for (int type = 0; type < kTypeCount; ++type) {
        Py_XDECREF(enterCallables[type]);
        Py_XDECREF(leaveCallables[type]);
    }
}

void PySceneTriggersCallback::SetCallables(int type, PyObject* enter, PyObject* leave) {
    if (type < 0 || type >= kTypeCount)
        return;
    // The new pair is stored before the old one is released, because dropping the last reference
    // can run script code that comes back into this object. It then finds the new callables and
    // not freed ones. Setting the same callable again also works, since it gains a reference
    // before losing one.
    PyObject* oldEnter = enterCallables[type];
    PyObject* oldLeave = leaveCallables[type];
    enterCallables[type] = HeldCallable(enter);
    leaveCallables[type] = HeldCallable(leave);
    Py_XDECREF(oldEnter);
    Py_XDECREF(oldLeave);
}

void PySceneTriggersCallback::Call(PyObject* callable, int type) {
    if (callable == nullptr)
        return;
    // A null name is replaced by "" because the "s" format would turn it into None, so the
    // callable can count on a str. The value is narrowed to float first: 0.3 arrives as
    // 0.30000001192092896.
    CallTriggerScript(callable, Py_BuildValue("(sf)", currentTrigger != nullptr ? currentTrigger : "",
                                              static_cast<float>(values[type])));
}

// The range is tested before the arrays are indexed, so event types beyond kTypeCount pass without
// any script call.
void PySceneTriggersCallback::OnEventEnter(int type) {
    if (type >= 0 && type < kTypeCount)
        Call(enterCallables[type], type);
}

void PySceneTriggersCallback::OnEventLeave(int type) {
    if (type >= 0 && type < kTypeCount)
        Call(leaveCallables[type], type);
}

// Gives out the place that Call reads the value from, so it must be written before the event
// fires. The pointer leads into this object and dies with it; callers must expect null for a type
// out of range.
double* PySceneTriggersCallback::GetValueSlot(int type) {
    return type >= 0 && type < kTypeCount ? &values[type] : nullptr;
}

// Takes its own references, since the arguments a script call passes are only borrowed. None is
// held as null.
TriggerScriptCallback::TriggerScriptCallback(PyObject* enter, PyObject* leave)
    : enterCallable(HeldCallable(enter)), leaveCallable(HeldCallable(leave)) {}

TriggerScriptCallback::~TriggerScriptCallback() {
    Py_XDECREF(enterCallable);
    Py_XDECREF(leaveCallable);
}

// The event type is not passed on: a trigger's own callables get only the value and cannot tell
// which type fired.
void TriggerScriptCallback::OnEventEnter(int) {
    if (enterCallable != nullptr)
        CallTriggerScript(enterCallable, Py_BuildValue("(f)", static_cast<float>(value)));
}

void TriggerScriptCallback::OnEventLeave(int) {
    if (leaveCallable != nullptr)
        CallTriggerScript(leaveCallable, Py_BuildValue("(f)", static_cast<float>(value)));
}

bool AddSceneTriggerType(PyObject* module) {
    // A repeated call only adds the existing type to the given module. Filling it again would
    // rewrite a type that live wrappers already use.
    if (g_sceneTriggerMade)
        return python::AddTypeToModule(module, "scene_trigger", &g_sceneTriggerType);
    // The slots are filled before the type is added to the module, so it is complete by the time
    // scripts can see it.
    python::InitTypeObject(g_sceneTriggerType, "scene.trigger", sizeof(PySceneTrigger));
    g_sceneTriggerType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    g_sceneTriggerType.tp_doc = "world.scene_trigger: a trigger zone of a scene.";
    g_sceneTriggerType.tp_methods = g_sceneTriggerMethods;
    g_sceneTriggerType.tp_init = InitSceneTrigger;
    g_sceneTriggerType.tp_new = PyType_GenericNew;
    g_sceneTriggerType.tp_repr = RepresentSceneTrigger;
    g_sceneTriggerType.tp_str = RepresentSceneTrigger;
    if (!python::AddTypeToModule(module, "scene_trigger", &g_sceneTriggerType)) {
        common::LogError("Unable to register world.scene_trigger type!");
        return false;
    }
    // Set last, so a failed registration can be tried again and no wrapper is made of an
    // unregistered type.
    g_sceneTriggerMade = true;
    return true;
}

// Makes a new wrapper at each call, so two lookups of one trigger give two Python objects that
// share a serial; `is` does not tell whether they mean the same trigger.
PyObject* WrapSceneTrigger(SceneTrigger* trigger) {
    if (trigger == nullptr || !g_sceneTriggerMade)
        Py_RETURN_NONE;
    auto* object = PyObject_New(PySceneTrigger, &g_sceneTriggerType);
    if (object == nullptr)
        return nullptr;
    // PyObject_New leaves fields after the head unset, so the serial must be written before the
    // object is handed out. Holding the serial and not the pointer is what lets GuardedTrigger
    // notice a destroyed trigger.
    object->serial = trigger->GetSerial();
    return reinterpret_cast<PyObject*>(object);
}

const PyMethodDef* SceneTriggerMethods() { return kSceneTriggerMethods; }

}  // namespace zubo::world
