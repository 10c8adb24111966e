/*
 * Keeps the typed values that steer an animation tree and exposes them to Python. A script's
 * SetValue is converted and handed to the C++ object, whose setter stores a real change and then
 * has Notify walk the bound handlers. Conditions compare against a 32-bit word that each type
 * decodes in its own way. Listeners are raw pointers, so a handler must be removed before it is
 * destroyed. During the walk, handlers may add or remove listeners and set the value again.
 */
#include "engine/world/anim/anim_parameters.h"

#include <Python.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/anim_tree_type.h"

namespace zubo::world {
namespace {

template <typename Parameter>
Parameter* ParameterOf(PyObject* self) {
    // The cast gives null for an object of another type, and the callers do not check; they rely
    // on Python calling a method only on instances of the type that defines it.
    return dynamic_cast<Parameter*>(python::PyObjectPlus::FromScript(self));
}

template <typename Parameter>
PyObject* GetValueMethod(PyObject* self, PyObject*) {
    return python::Script::toPython(ParameterOf<Parameter>(self)->GetValue());
}

// Named arrays because a string literal cannot be a template argument, and SetValueMethod takes
// its type word as one.
constexpr char kIntWord[] = "int";
constexpr char kFloatWord[] = "float";
constexpr char kBoolWord[] = "bool";

template <typename Parameter, typename Value, const char* Word>
PyObject* SetValueMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("SetValue", 1, 1, {Word});
    }
    Value value{};
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), value, "value") < 0) {
        return nullptr;
    }
    ParameterOf<Parameter>(self)->SetValue(value);
    Py_RETURN_NONE;
}

PyMethodDef g_intMethods[] = {
    {"GetValue", GetValueMethod<IntParameter>, METH_NOARGS, nullptr},
    {"SetValue", SetValueMethod<IntParameter, int32_t, kIntWord>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
PyMethodDef g_floatMethods[] = {
    {"GetValue", GetValueMethod<FloatParameter>, METH_NOARGS, nullptr},
    {"SetValue", SetValueMethod<FloatParameter, float, kFloatWord>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
PyMethodDef g_boolMethods[] = {
    {"GetValue", GetValueMethod<BoolParameter>, METH_NOARGS, nullptr},
    {"SetValue", SetValueMethod<BoolParameter, bool, kBoolWord>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_baseType;
PyTypeObject g_intType;
PyTypeObject g_floatType;
PyTypeObject g_boolType;
PyTypeObject g_triggerType;

float WordFloat(uint32_t word) {
    float value = 0.0f;
    // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f, not
    // 1065353216.0f.
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

}  // namespace

PyTypeObject* BaseParameterType() {
    return MakeTreeType(g_baseType, "BaseParameter", sizeof(BaseParameter), nullptr, nullptr, {});
}
PyTypeObject* IntParameterType() {
    return MakeTreeType(g_intType, "IntParameter", sizeof(IntParameter), BaseParameterType(), g_intMethods, {});
}
PyTypeObject* FloatParameterType() {
    return MakeTreeType(g_floatType, "FloatParameter", sizeof(FloatParameter), BaseParameterType(), g_floatMethods, {});
}
PyTypeObject* BoolParameterType() {
    return MakeTreeType(g_boolType, "BoolParameter", sizeof(BoolParameter), BaseParameterType(), g_boolMethods, {});
}
PyTypeObject* TriggerParameterType() {
    // A trigger has no methods of its own; the bool methods fit it because their cast to
    // BoolParameter succeeds for a trigger too.
    return MakeTreeType(g_triggerType, "TriggerParameter", sizeof(TriggerParameter), BoolParameterType(), nullptr, {});
}

// Negative numbers survive the trip: -1 becomes 0xFFFFFFFF, and the cast in IntParameter turns it
// back into -1.
uint32_t BaseParameter::IntWord(int32_t value) { return static_cast<uint32_t>(value); }

uint32_t BaseParameter::FloatWord(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

BaseParameter::BaseParameter(PyTypeObject* type, std::string name) : PyObjectPlus(type), name(std::move(name)) {}

BaseParameter::~BaseParameter() = default;

// A handler bound twice gets two entries, each with its own index, and RemoveListener drops both.
// An entry added during a Notify is still reached by that walk.
void BaseParameter::AddListener(uint32_t index, AnimationBaseHandler* handler) {
    listeners.emplace_back(index, handler);
}

void BaseParameter::RemoveListener(AnimationBaseHandler* handler) {
    if (notifying > 0) {
        // Erasing would move a later listener onto a position already told: it is blanked instead.
        for (auto& listener : listeners) {
            if (listener.second == handler) {
                listener.second = nullptr;
            }
        }
        return;
    }
    std::erase_if(listeners, [handler](const auto& listener) { return listener.second == handler; });
}

void BaseParameter::Notify() {
    // By position: a handler may bind or drop parameters, or go, while it is told.
    ++notifying;
    for (size_t i = 0; i < listeners.size(); ++i) {
        // The pair is copied, since a callback that adds a listener may reallocate the vector.
        const auto [index, handler] = listeners[i];
        if (handler != nullptr && handler->IsOwnerActive()) {
            handler->OnParameterChanged(index);
        }
    }
    // A handler that sets the value again starts a nested walk. Only the outermost one may erase
    // the blanked entries, because the outer loops still count by position.
    if (--notifying == 0) {
        std::erase_if(listeners, [](const auto& listener) { return listener.second == nullptr; });
    }
}

// The initial value doubles as the one ResetToDefault returns to.
IntParameter::IntParameter(std::string name, int32_t initial)
    : BaseParameter(IntParameterType(), std::move(name)), value(initial), defaultValue(initial) {}

void IntParameter::SetValue(int32_t next) {
    if (next != value) {
        // Stored before the walk, so handlers read the new value, and one that sets the same value
        // again starts no further walk.
        value = next;
        Notify();
    }
}

FloatParameter::FloatParameter(std::string name, float initial)
    : BaseParameter(FloatParameterType(), std::move(name)), value(initial), defaultValue(initial) {}

// An exact comparison: the threshold of SetValue plays no part here.
bool FloatParameter::Equals(uint32_t word) { return value == WordFloat(word); }

bool FloatParameter::Greater(uint32_t word) { return value > WordFloat(word); }

void FloatParameter::SetValue(float next) {
    // Measured against the stored value, so small steps add up: from 1.0, a set to 1.000005 is
    // ignored and the value stays 1.0, but a later 1.00002 is taken. NaN is ignored too, as
    // comparing it gives false.
    if (std::fabs(next - value) > kThreshold) {
        value = next;
        Notify();
    }
}

BoolParameter::BoolParameter(std::string name, bool initial, PyTypeObject* type)
    : BaseParameter(type != nullptr ? type : BoolParameterType(), std::move(name)),
      value(initial),
      defaultValue(initial) {}

void BoolParameter::SetValue(bool next) {
    if (next != value) {
        value = next;
        Notify();
    }
}

TriggerParameter::TriggerParameter(std::string name, bool initial)
    : BoolParameter(std::move(name), initial, TriggerParameterType()) {}

bool TriggerParameter::Equals(uint32_t word) {
    // Compared before the reset, which would otherwise hide a set trigger. The reset happens
    // whatever the answer: a set trigger checked against 0 returns false and is cleared all the
    // same. Clearing it notifies the listeners from inside the check, and they already see false.
    const bool equal = BoolParameter::Equals(word);
    SetValue(false);
    return equal;
}

}  // namespace zubo::world
