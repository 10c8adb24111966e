/*
 * Holds the behaviour that animation tree nodes share and publishes it to Python. Script
 * attributes read and write the node's public fields, except that phase and duration go through
 * virtual calls, so the concrete node kind decides what they mean. Script callables are kept in
 * the node. Activate and Deactivate call theirs directly, while the exit-time one is only queued
 * when CheckPhaseCrossing sees the phase pass its mark. Work that needs the animator first asks
 * GetAnimator and is skipped when that returns null.
 */
#include "engine/world/anim/i_animation_node.h"

#include <Python.h>

#include <cmath>
#include <cstdio>

#include "engine/math3d/euler_angles.h"
#include "engine/python/script_conversions.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/animator_callback.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/machine_transition.h"

namespace zubo::world {
namespace {

// Attribute accessors get the C++ object and cast it unchecked, so they may be registered only on
// types whose objects are IAnimationNode. Script methods get the raw PyObject, which FromScript
// has to map back first.
IAnimationNode& NodeOf(python::PyObjectPlus& self) { return static_cast<IAnimationNode&>(self); }
IAnimationNode* NodeOf(PyObject* self) { return dynamic_cast<IAnimationNode*>(python::PyObjectPlus::FromScript(self)); }

PyObject* NotCallable() {
    PyErr_SetString(PyExc_TypeError, "Argument callable is not a python callable.");
    return nullptr;
}

int SetFloatField(PyObject* value, float& field, const char* name) {
    return python::Script::setData(value, field, name);
}

PyObject* GetNodeName(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).nodeName); }
int SetNodeName(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, NodeOf(self).nodeName, "nodeName");
}
PyObject* GetTimeScale(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).timeScale); }
int SetTimeScale(python::PyObjectPlus& self, PyObject* value) {
    return SetFloatField(value, NodeOf(self).timeScale, "timeScale");
}
PyObject* GetActive(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).IsActive()); }
PyObject* GetPhase(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).GetTiming().phase); }
// Converts into a local first, so a failed conversion leaves the node as it was. The virtual
// SetPhase is used instead of writing timing.phase, which lets each node kind move whatever else
// depends on the phase.
int SetPhase(python::PyObjectPlus& self, PyObject* value) {
    float phase = 0.0f;
    if (python::Script::setData(value, phase, "phase") < 0) {
        return -1;
    }
    NodeOf(self).SetPhase(phase);
    return 0;
}
PyObject* GetDuration(python::PyObjectPlus& self) {
    return python::Script::toPython(NodeOf(self).GetTiming().duration);
}
PyObject* GetYaw(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).yaw); }
int SetYaw(python::PyObjectPlus& self, PyObject* value) { return SetFloatField(value, NodeOf(self).yaw, "yaw"); }
PyObject* GetPitch(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).pitch); }
int SetPitch(python::PyObjectPlus& self, PyObject* value) { return SetFloatField(value, NodeOf(self).pitch, "pitch"); }
PyObject* GetRoll(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).roll); }
int SetRoll(python::PyObjectPlus& self, PyObject* value) { return SetFloatField(value, NodeOf(self).roll, "roll"); }
PyObject* GetRotateBoneRad(python::PyObjectPlus& self) { return python::Script::toPython(NodeOf(self).rotateBoneRad); }
int SetRotateBoneRad(python::PyObjectPlus& self, PyObject* value) {
    return SetFloatField(value, NodeOf(self).rotateBoneRad, "rotateBoneRad");
}

// The size test must come first because PyTuple_GET_ITEM checks no bounds. An unconvertible time
// returns before the node is touched and keeps the old callback, whereas a second argument that is
// not callable, None included, removes it and raises TypeError.
PyObject* SetExitTimeCallbackMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 2) {
        return python::Script::raiseArgumentError("SetExitTimeCallback", 2, 2, {"Float", "PyObject *"});
    }
    float exitTime = 0.0f;
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), exitTime, "exitTime") < 0) {
        return nullptr;
    }
    if (!NodeOf(self)->SetExitTimeCallback(exitTime, PyTuple_GET_ITEM(args, 1))) {
        return NotCallable();
    }
    Py_RETURN_NONE;
}

PyObject* SetOnActivateMethod(PyObject* self, PyObject* callable) {
    if (!NodeOf(self)->SetOnActivateCallback(callable)) {
        return NotCallable();
    }
    Py_RETURN_NONE;
}

PyObject* SetOnDeactivateMethod(PyObject* self, PyObject* callable) {
    if (!NodeOf(self)->SetOnDeactivateCallback(callable)) {
        return NotCallable();
    }
    Py_RETURN_NONE;
}

PyMethodDef g_nodeMethods[] = {
    {"SetExitTimeCallback", SetExitTimeCallbackMethod, METH_VARARGS, nullptr},
    {"SetOnActivateCallback", SetOnActivateMethod, METH_O, nullptr},
    {"SetOnDeactivateCallback", SetOnDeactivateMethod, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_nodeType;

// None empties the slot by storing null. Anything else that is not callable is refused before the
// slot is touched, so the earlier callback stays in force.
bool StoreCallable(ScriptCallable& slot, PyObject* callable) {
    if (callable != Py_None && PyCallable_Check(callable) == 0) {
        common::LogError("Argument callable is not a python callable.");
        return false;
    }
    slot.Reset(callable == Py_None ? nullptr : callable);
    return true;
}

}  // namespace

// Forwards to the virtual BindParameter, whose base version ignores the name; a node kind that
// adds this method to its type has to override it for the call to have an effect.
PyObject* NodeBindParameterMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("BindParameter", 1, 1, {"str"});
    }
    std::string name;
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), name, "name") < 0) {
        return nullptr;
    }
    NodeOf(self)->BindParameter(name);
    Py_RETURN_NONE;
}

// Collectable, with every node kind: a node's callables may refer back to it.
PyTypeObject* AnimationNodeType() {
    return MakeCollectableTreeType(g_nodeType, "IAnimationNode", sizeof(IAnimationNode), nullptr, g_nodeMethods,
                                   {{"nodeName", GetNodeName, SetNodeName},
                                    {"timeScale", GetTimeScale, SetTimeScale},
                                    {"active", GetActive, nullptr},
                                    {"phase", GetPhase, SetPhase},
                                    {"duration", GetDuration, nullptr},
                                    {"yaw", GetYaw, SetYaw},
                                    {"pitch", GetPitch, SetPitch},
                                    {"roll", GetRoll, SetRoll},
                                    {"rotateBoneRad", GetRotateBoneRad, SetRotateBoneRad}});
}

IAnimationNode::IAnimationNode(Animator* owner, PyTypeObject* type) : PyObjectPlus(type), animator(owner) {}

// The derived part is already destroyed here, so ForgetNode can use the pointer to identify the
// node but must not rely on any override of a node kind.
IAnimationNode::~IAnimationNode() {
    if (Animator* owner = GetAnimator()) {
        owner->ForgetNode(this);
    }
}

Animator* IAnimationNode::GetAnimator() const { return dynamic_cast<Animator*>(animator.Get()); }

void IAnimationNode::Reset() { SetPhase(0.0f); }

// Small angles on all three axes end the call early, and the turn of the named bone is then
// skipped as well. One axis at or above the threshold is enough to go on: yaw 0.00002 turns the
// pose, yaw 0.000005 does not.
void IAnimationNode::ApplyNodeRotation(AnimationPose& pose) {
    if (std::fabs(static_cast<double>(pitch)) < kRotationThreshold &&
        std::fabs(static_cast<double>(yaw)) < kRotationThreshold &&
        std::fabs(static_cast<double>(roll)) < kRotationThreshold) {
        return;
    }
    Animator* owner = GetAnimator();
    if (owner == nullptr) {
        return;
    }
    const Quaternion q = math3d::EulerYZXToQuaternion(Vector3(pitch, yaw, roll));
    for (const uint16_t root : owner->rootBones) {
        if (root < kMaxAnimBones) {
            // Quaternion products do not commute, so the new rotation has to stay on the left,
            // here and for the named bone. If that bone is also a root, both apply: turn * q *
            // old.
            pose.bones[root].rotation = q * pose.bones[root].rotation;
        }
    }
    if (!rotateBoneName.empty()) {
        const int16_t bone = owner->FindBone(rotateBoneName.c_str());
        if (bone >= 0 && bone < kMaxAnimBones) {
            const Quaternion turn = math3d::EulerYZXToQuaternion(Vector3(0.0f, rotateBoneRad, 0.0f));
            pose.bones[bone].rotation = turn * pose.bones[bone].rotation;
        }
    }
}

// Each level indents by 8 columns and the branch mark takes 8 more, so depth 2 puts the type name
// after 24 characters. A negative depth prints like 0.
void IAnimationNode::Dump(int32_t depth, const std::string& suffix) {
    const Timing& now = GetTiming();
    std::string line(static_cast<size_t>(depth > 0 ? depth : 0) * 8, ' ');
    line += depth > 0 ? "|______ " : "        ";
    line += GetTypeName() + " (" + nodeName + ") " + suffix;
    char tail[128];
    std::snprintf(tail, sizeof(tail), " %s, phase=%f, duration=%f, timeScale=%f\n", IsActive() ? "active" : "inactive",
                  now.phase, now.duration, timeScale);
    line += tail;
    // The line is passed as an argument, not as the format, because a node name may contain a
    // percent sign.
    common::LogMessage(kDumpLevel, "%s", line.c_str());
}

// A non-zero result from the visitor must stop the walk and be returned. Every callable visited
// here is also dropped in ClearReferences; a new callable member belongs in both, or cycles
// through it cannot be collected.
int IAnimationNode::VisitReferences(ReferenceVisitor visit, void* argument) {
    if (const int result = onActivate.Visit(visit, argument); result != 0) {
        return result;
    }
    if (const int result = onDeactivate.Visit(visit, argument); result != 0) {
        return result;
    }
    return exitTimeCallback != nullptr ? exitTimeCallback->Callable().Visit(visit, argument) : 0;
}

void IAnimationNode::ClearReferences() {
    onActivate.Reset(nullptr);
    onDeactivate.Reset(nullptr);
    if (exitTimeCallback != nullptr) {
        exitTimeCallback->Callable().Reset(nullptr);
    }
}

// Only runs the script callback and leaves the active field alone. An override that does not call
// this version silences the callback.
void IAnimationNode::Activate() { onActivate.Call(); }

void IAnimationNode::Deactivate() { onDeactivate.Call(); }

bool IAnimationNode::SetExitTimeCallback(float exitTime, PyObject* callable) {
    exitTimeCallback.reset();
    if (callable == nullptr || PyCallable_Check(callable) == 0) {
        common::LogError("Argument callable is not a python callable.");
        return false;
    }
    exitTimeCallback = std::make_unique<ExitTimeCallback>(animator, exitTime, callable);
    return true;
}

bool IAnimationNode::SetOnActivateCallback(PyObject* callable) { return StoreCallable(onActivate, callable); }

bool IAnimationNode::SetOnDeactivateCallback(PyObject* callable) { return StoreCallable(onDeactivate, callable); }

bool IAnimationNode::PhasePassed(float oldPhase, float newPhase, float mark) {
    if (oldPhase < newPhase) {
        return oldPhase < mark && mark <= newPhase;
    }
    if (oldPhase > newPhase) {
        return mark > oldPhase || mark <= newPhase;
    }
    return false;
}

// The callback is queued, not run, since this may be on the animator's update thread and scripts
// belong to the main thread. The transition hears of every step, crossing or not.
void IAnimationNode::CheckPhaseCrossing(float oldPhase, float newPhase) {
    if (exitTimeCallback != nullptr && PhasePassed(oldPhase, newPhase, exitTimeCallback->GetExitTime())) {
        exitTimeCallback->Queue();
    }
    if (exitTransition != nullptr) {
        exitTransition->OnExitStep(oldPhase, newPhase);
    }
}

void IAnimationNode::RearmExitTransition() {
    if (exitTransition != nullptr) {
        exitTransition->Rearm();
    }
}

}  // namespace zubo::world
