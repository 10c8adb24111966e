/*
 * Implements the script callbacks that wait on a model's animation. IsReady compares the model's
 * state with what the event waits for and, where the callback needs them, writes the animation's
 * name or the fired text into its arguments. Execute then makes the call with those arguments. The
 * key and animation set by the constructors are also what the event queries search by.
 */
#include "engine/world/python/model_events.h"

#include <Python.h>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/fired_key.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

constexpr int32_t kTraceLevel = -10;
// Positions in the callback's argument tuple, after the model's wrapper at 0.
constexpr Py_ssize_t kAnimationItem = 1;
constexpr Py_ssize_t kTextItem = 2;

}  // namespace

ModelEvent::ModelEvent(Model& model, const python::PyCallback& callback, bool repeat, bool grouped)
    : callback(callback), model(&model), repeat(repeat), grouped(grouped) {}

// Compares addresses only and reads nothing from the object.
bool ModelEvent::IsFor(const void* object) { return object == static_cast<const void*>(model); }

// Takes over the reference to `value` on every path. A null value, from a string that could not be
// made, or a tuple too short leaves the arguments as they were and clears the error, so none stays
// pending.
void ModelEvent::SetArgument(Py_ssize_t index, PyObject* value) {
    PyObject* arguments = callback.GetArguments();
    if (value == nullptr || arguments == nullptr || !PyTuple_Check(arguments) || index >= PyTuple_GET_SIZE(arguments)) {
        Py_XDECREF(value);
        PyErr_Clear();
        return;
    }
    PyObject* old = PyTuple_GET_ITEM(arguments, index);
    PyTuple_SET_ITEM(arguments, index, value);
    // Released last, because dropping a reference may run script code, which must find the new
    // item in place. PyTuple_SET_ITEM does not release the old one itself.
    Py_XDECREF(old);
}

void ModelEvent::SetAnimationName(Py_ssize_t index, uint16_t number) {
    const char* name = model->GetAnimName(number);
    SetArgument(index, PyString_FromString(name != nullptr ? name : ""));
}

void ModelEvent::Run(const char* trace) {
    if (trace != nullptr)
        common::LogMessage(kTraceLevel, "%s", trace);
    callback.Call();
}

ModelActionKeyEvent::ModelActionKeyEvent(Model& model, const char* keyName, const python::PyCallback& callback,
                                         bool grouped)
    : ModelEvent(model, callback, true, grouped) {
    key = common::HashString(keyName);
}

// The first matching key supplies the arguments and ends the search. They are filled here because
// Execute receives no key.
bool ModelActionKeyEvent::IsReady() {
    for (size_t i = 0; i < model->GetFiredKeyCount(); ++i) {
        const FiredKey* fired = model->GetFiredKey(i);
        // A grouped event compares the group's hash, a plain one the key's own.
        if (fired == nullptr || (grouped ? fired->group : fired->key) != key)
            continue;
        SetAnimationName(kAnimationItem, fired->animation);
        if (grouped)
            SetArgument(kTextItem, PyString_FromString(fired->text.c_str()));
        return true;
    }
    return false;
}

ModelAnimKeyEvent::ModelAnimKeyEvent(Model& model, uint16_t number, const char* keyName,
                                     const python::PyCallback& callback, bool grouped)
    : ModelEvent(model, callback, true, grouped) {
    // Set so that queries by animation find this event; the other kinds keep -1.
    animation = number;
    key = common::HashString(keyName);
}

// The animation is fixed, so its name is not written: item 1 stays as the callback was given it.
bool ModelAnimKeyEvent::IsReady() {
    for (size_t i = 0; i < model->GetFiredKeyCount(); ++i) {
        const FiredKey* fired = model->GetFiredKey(i);
        if (fired == nullptr || fired->animation != animation || (grouped ? fired->group : fired->key) != key)
            continue;
        if (grouped)
            SetArgument(kTextItem, PyString_FromString(fired->text.c_str()));
        return true;
    }
    return false;
}

ModelBeginTransitEvent::ModelBeginTransitEvent(Model& model, const python::PyCallback& callback)
    : ModelEvent(model, callback, true, false) {
    key = common::HashString("OnTransitBegin");
}

// Answers true once per pass. With a transit time of 0.3, a time of 0.1 gives false, 0.3 gives
// true and 0.5 gives false; when the time drops below 0.3 again, the event is armed anew. Asking
// changes this state, so a true answer must be acted on.
bool ModelBeginTransitEvent::IsReady() {
    const uint16_t current = model->GetCurAnimIndex(AnimationComponent::kKindSkeletal);
    if (current != AnimationComponent::kNone &&
        model->GetAnimTime(current, AnimationComponent::kKindSkeletal) >= model->GetAnimTransitTime(current)) {
        if (fired)
            return false;
        SetAnimationName(kAnimationItem, current);
        fired = true;
        return true;
    }
    // Reached before the transit time and also when no animation is current; both arm the event
    // for the next pass.
    fired = false;
    return false;
}

ModelSeqEndEvent::ModelSeqEndEvent(Model& model, const python::PyCallback& callback, bool multiple)
    : ModelEvent(model, callback, multiple, false) {
    // The fixed key is the name a script must give to unregister the event.
    key = common::HashString("end");
}

bool ModelSeqEndEvent::IsReady() { return model->IsAnimSeqEnded(); }

ModelSkeletalEndEvent::ModelSkeletalEndEvent(Model& model, const python::PyCallback& callback, bool multiple)
    : ModelEvent(model, callback, multiple, false) {
    key = common::HashString("end");
}

bool ModelSkeletalEndEvent::IsReady() { return model->IsSkeletalAnimEnded(); }

void ModelSkeletalEndEvent::Execute() {
    common::LogMessage(kTraceLevel, "%s", "Model skeletal end");
    // Cleared before the call, so the clearing cannot undo what the callback itself starts on the
    // model.
    model->ClearSkeletalAnimEnded();
    callback.Call();
}

}  // namespace zubo::world
