// The script types "StateMachineNode", "MachineState" and "MachineTransition".
#include <Python.h>

#include <type_traits>

#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/state_machine_node.h"

namespace zubo::world {
namespace {

template <typename T>
T* EngineOf(PyObject* self) {
    return dynamic_cast<T*>(python::PyObjectPlus::FromScript(self));
}
StateMachineNode& MachineOf(python::PyObjectPlus& self) { return static_cast<StateMachineNode&>(self); }

PyObject* ScriptOf(python::PyObjectPlus* object) { return python::Script::toPython(object->GetScriptObject()); }

PyObject* GetAbsolute(python::PyObjectPlus& self) {
    return python::Script::toPython(MachineOf(self).absoluteTransitDuration);
}
int SetAbsolute(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, MachineOf(self).absoluteTransitDuration, "absoluteTransitDuration");
}
PyObject* GetStartStateId(python::PyObjectPlus& self) { return python::Script::toPython(MachineOf(self).startStateId); }
int SetStartStateId(python::PyObjectPlus& self, PyObject* value) {
    int32_t id = 0;
    if (python::Script::setData(value, id, "startStateId") < 0) {
        return -1;
    }
    if (!MachineOf(self).SetStartState(id)) {
        PyErr_Format(PyExc_ValueError, "[StateMachineNode] Can't find start state id: %d", id);
        return -1;
    }
    return 0;
}

PyObject* AddStateMethod(PyObject* self, PyObject* args) {
    int32_t id = 0;
    std::string name;
    IAnimationNode* node = nullptr;
    if (PyTuple_GET_SIZE(args) == 3 && python::Script::setData(PyTuple_GET_ITEM(args, 0), id, "id") == 0 &&
        python::Script::setData(PyTuple_GET_ITEM(args, 1), name, "name") == 0) {
        node = dynamic_cast<IAnimationNode*>(TreeObjectOf(PyTuple_GET_ITEM(args, 2), AnimationNodeType()));
    }
    if (node == nullptr) {
        PyErr_Clear();
        return python::Script::raiseArgumentError("AddState", 3, 3, {"int", "std::string", "IAnimationNode *"});
    }
    MachineState* state = EngineOf<StateMachineNode>(self)->AddState(id, name, node);
    if (state == nullptr) {
        // Both causes are logged where found.
        PyErr_Format(PyExc_ValueError,
                     "[StateMachineNode] AddState: id <%d> conflicts with others, or the node cannot be a child here.",
                     id);
        return nullptr;
    }
    return ScriptOf(state);
}

PyObject* GetAnyStateMethod(PyObject* self, PyObject*) {
    return ScriptOf(EngineOf<StateMachineNode>(self)->GetAnyState());
}

PyMethodDef g_machineMethods[] = {
    {"AddState", AddStateMethod, METH_VARARGS, nullptr},
    {"GetAnyState", GetAnyStateMethod, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyObject* AddTransitionMethod(PyObject* self, PyObject* args) {
    int32_t dst = 0;
    float duration = 0.0f;
    float exitTime = 0.0f;
    if (PyTuple_GET_SIZE(args) != 3 || python::Script::setData(PyTuple_GET_ITEM(args, 0), dst, "dst") < 0 ||
        python::Script::setData(PyTuple_GET_ITEM(args, 1), duration, "duration") < 0 ||
        python::Script::setData(PyTuple_GET_ITEM(args, 2), exitTime, "exitTime") < 0) {
        PyErr_Clear();
        return python::Script::raiseArgumentError("AddTransition", 3, 3, {"int", "float", "float"});
    }
    return ScriptOf(EngineOf<MachineState>(self)->AddTransition(dst, duration, exitTime));
}

PyObject* StateBoneTreeWeightMethod(PyObject* self, PyObject* args) {
    std::string bone;
    float weight = 0.0f;
    if (PyTuple_GET_SIZE(args) != 2 || python::Script::setData(PyTuple_GET_ITEM(args, 0), bone, "boneName") < 0 ||
        python::Script::setData(PyTuple_GET_ITEM(args, 1), weight, "weight") < 0) {
        PyErr_Clear();
        return python::Script::raiseArgumentError("SetBoneTreeWeight", 2, 2, {"std::string", "float"});
    }
    if (!EngineOf<MachineState>(self)->SetBoneTreeWeight(bone, weight)) {
        PyErr_SetString(PyExc_ValueError,
                        "SetBoneTreeWeight: the state has no node, or an invalid bone name or weight.");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* BindFinishSignalMethod(PyObject* self, PyObject* args) {
    std::string signal;
    if (PyTuple_GET_SIZE(args) != 1 || python::Script::setData(PyTuple_GET_ITEM(args, 0), signal, "name") < 0) {
        PyErr_Clear();
        return python::Script::raiseArgumentError("BindFinishSignal", 1, 1, {"std::string"});
    }
    EngineOf<MachineState>(self)->BindFinishSignal(signal);
    Py_RETURN_NONE;
}

PyMethodDef g_stateMethods[] = {
    {"AddTransition", AddTransitionMethod, METH_VARARGS, nullptr},
    {"SetBoneTreeWeight", StateBoneTreeWeightMethod, METH_VARARGS, nullptr},
    {"BindFinishSignal", BindFinishSignalMethod, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// mode, parameter name and the value as the kind's word; false with the argument error set.
template <typename Value>
bool ParseCondition(PyObject* args, const char* method, const char* valueType, std::string& mode,
                    std::string& parameter, Value& value) {
    if (PyTuple_GET_SIZE(args) == 3 && python::Script::setData(PyTuple_GET_ITEM(args, 0), mode, "mode") == 0 &&
        python::Script::setData(PyTuple_GET_ITEM(args, 1), parameter, "name") == 0 &&
        python::Script::setData(PyTuple_GET_ITEM(args, 2), value, "value") == 0) {
        return true;
    }
    PyErr_Clear();
    python::Script::raiseArgumentError(method, 3, 3, {"std::string", "std::string", valueType});
    return false;
}

template <typename Value>
PyObject* AddConditionMethod(PyObject* self, PyObject* args, const char* method, const char* valueType,
                             const char* kind) {
    std::string mode;
    std::string parameter;
    Value value{};
    if (!ParseCondition(args, method, valueType, mode, parameter, value)) {
        return nullptr;
    }
    uint32_t word = 0;
    if constexpr (std::is_same_v<Value, int32_t>) {
        word = BaseParameter::IntWord(value);
    } else if constexpr (std::is_same_v<Value, float>) {
        word = BaseParameter::FloatWord(value);
    } else {
        word = BaseParameter::BoolWord(value);
    }
    if (!EngineOf<MachineTransition>(self)->AddCondition(kind, mode, parameter, word)) {
        PyErr_Format(PyExc_ValueError, "[StateMachineNode] %s Condition can't find param: %s", kind, parameter.c_str());
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* AddIntConditionMethod(PyObject* self, PyObject* args) {
    return AddConditionMethod<int32_t>(self, args, "AddIntCondition", "int", "Int");
}
PyObject* AddFloatConditionMethod(PyObject* self, PyObject* args) {
    return AddConditionMethod<float>(self, args, "AddFloatCondition", "float", "Float");
}
PyObject* AddTriggerConditionMethod(PyObject* self, PyObject* args) {
    return AddConditionMethod<bool>(self, args, "AddTriggerCondition", "bool", "Bool");
}

PyMethodDef g_transitionMethods[] = {
    {"AddIntCondition", AddIntConditionMethod, METH_VARARGS, nullptr},
    {"AddFloatCondition", AddFloatConditionMethod, METH_VARARGS, nullptr},
    {"AddTriggerCondition", AddTriggerConditionMethod, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_machineType;
PyTypeObject g_stateType;
PyTypeObject g_transitionType;

}  // namespace

PyTypeObject* StateMachineNodeType() {
    return MakeTreeType(
        g_machineType, "StateMachineNode", sizeof(StateMachineNode), BlendNodeType(), g_machineMethods,
        {{"absoluteTransitDuration", GetAbsolute, SetAbsolute}, {"startStateId", GetStartStateId, SetStartStateId}});
}

PyTypeObject* MachineStateType() {
    return MakeTreeType(g_stateType, "MachineState", sizeof(MachineState), nullptr, g_stateMethods, {});
}

PyTypeObject* MachineTransitionType() {
    return MakeTreeType(g_transitionType, "MachineTransition", sizeof(MachineTransition), nullptr, g_transitionMethods,
                        {});
}

}  // namespace zubo::world
