/*
 * Gives a blend node's child slot its weight handling and its Python face. The script functions
 * convert their arguments, call the slot's own methods and turn a false result into a Python
 * exception, so weights and bone names are checked in the methods, not in the wrappers. Setting a
 * target works out a speed; only Reset moves the current weight here. The slot counts a reference
 * to its child but none to its parent, so code that needs the blend or its animator tests for null
 * first.
 */
#include "engine/world/anim/blend_node_child_state.h"

#include <Python.h>

#include "engine/python/script_conversions.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"

namespace zubo::world {
namespace {

BlendNodeChildState& SlotOf(python::PyObjectPlus& self) { return static_cast<BlendNodeChildState&>(self); }
// Null when the object is not a slot; the method functions below use the result without a test, so
// their self must be one.
BlendNodeChildState* SlotOf(PyObject* self) {
    return dynamic_cast<BlendNodeChildState*>(python::PyObjectPlus::FromScript(self));
}

PyObject* GetTargetWeight(python::PyObjectPlus& self) { return python::Script::toPython(SlotOf(self).targetWeight); }
int SetTargetWeightHook(python::PyObjectPlus& self, PyObject* value) {
    float weight = 0.0f;
    if (python::Script::setData(value, weight, "targetWeight") < 0) {
        return -1;
    }
    // SetTargetWeight only logs and returns false, and a Python setter that returns -1 must also
    // leave an exception set.
    if (!SlotOf(self).SetTargetWeight(weight)) {
        PyErr_SetString(PyExc_ValueError, "targetWeight cannot be smaller than zero.");
        return -1;
    }
    return 0;
}
PyObject* GetCurrentWeight(python::PyObjectPlus& self) { return python::Script::toPython(SlotOf(self).currentWeight); }
PyObject* GetChildNode(python::PyObjectPlus& self) {
    IAnimationNode* child = SlotOf(self).childNode;
    return python::Script::toPython(child != nullptr ? child->GetScriptObject() : Py_None);
}

// Bone name and weight; null with the argument error set.
bool ParseBoneArguments(PyObject* args, const char* method, std::string& bone, float& weight) {
    if (PyTuple_GET_SIZE(args) != 2) {
        python::Script::raiseArgumentError(method, 2, 2, {"str", "float"});
        return false;
    }
    // The weight is converted only once the name has succeeded, so at most one conversion error is
    // raised.
    return python::Script::setData(PyTuple_GET_ITEM(args, 0), bone, "boneName") == 0 &&
           python::Script::setData(PyTuple_GET_ITEM(args, 1), weight, "weight") == 0;
}

// The cause (an unknown bone, a weight outside [0, 1]) is logged where it is found.
PyObject* BadBoneWeight(const char* method) {
    PyErr_Format(PyExc_ValueError, "%s: invalid bone name or a weight outside [0, 1].", method);
    return nullptr;
}

PyObject* SetBoneWeightMethod(PyObject* self, PyObject* args) {
    std::string bone;
    float weight = 0.0f;
    if (!ParseBoneArguments(args, "SetBoneWeight", bone, weight)) {
        return nullptr;
    }
    if (!SlotOf(self)->SetBoneWeight(bone, weight)) {
        return BadBoneWeight("SetBoneWeight");
    }
    Py_RETURN_NONE;
}

PyObject* SetBoneTreeWeightMethod(PyObject* self, PyObject* args) {
    std::string bone;
    float weight = 0.0f;
    if (!ParseBoneArguments(args, "SetBoneTreeWeight", bone, weight)) {
        return nullptr;
    }
    if (!SlotOf(self)->SetBoneTreeWeight(bone, weight)) {
        return BadBoneWeight("SetBoneTreeWeight");
    }
    Py_RETURN_NONE;
}

PyObject* SetAsSyncMasterMethod(PyObject* self, PyObject*) {
    SlotOf(self)->SetAsSyncMaster();
    Py_RETURN_NONE;
}

PyObject* AppendParameterPositionMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("AppendParameterPosition", 1, 1, {"float"});
    }
    float value = 0.0f;
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), value, "value") < 0) {
        return nullptr;
    }
    // Values add up in call order; no call here replaces or clears earlier ones.
    SlotOf(self)->AppendParameterPosition(value);
    Py_RETURN_NONE;
}

PyMethodDef g_slotMethods[] = {
    {"SetBoneWeight", SetBoneWeightMethod, METH_VARARGS, nullptr},
    {"SetBoneTreeWeight", SetBoneTreeWeightMethod, METH_VARARGS, nullptr},
    {"SetAsSyncMaster", SetAsSyncMasterMethod, METH_NOARGS, nullptr},
    {"AppendParameterPosition", AppendParameterPositionMethod, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_slotType;

}  // namespace

// Collectable: the slot holds its child, on the way from a blend to a child's callables.
PyTypeObject* BlendNodeChildStateType() {
    // currentWeight and childNode have no setter: a script changes the current weight only by way
    // of targetWeight, and the child stays the one the slot was made with.
    return MakeCollectableTreeType(g_slotType, "BlendNodeChildState", sizeof(BlendNodeChildState), nullptr,
                                   g_slotMethods,
                                   {{"targetWeight", GetTargetWeight, SetTargetWeightHook},
                                    {"currentWeight", GetCurrentWeight, nullptr},
                                    {"childNode", GetChildNode, nullptr}});
}

// The child must not be null, as it is referenced at once. Its parentLink is not set here. All
// bone weights start at 1, so the mask holds nothing back until a script lowers it.
BlendNodeChildState::BlendNodeChildState(BlendNode* parent, IAnimationNode* child, PyTypeObject* type)
    : PyObjectPlus(type != nullptr ? type : BlendNodeChildStateType()), parent(parent), childNode(child) {
    boneWeights.fill(1.0f);
    childNode->IncRef();
}

BlendNodeChildState::~BlendNodeChildState() {
    // The child may by now be linked to another slot, and that link must survive. The test comes
    // before DecRef, which may destroy the child.
    if (childNode->parentLink == this) {
        childNode->parentLink = nullptr;
    }
    childNode->DecRef();
}

bool BlendNodeChildState::SetTargetWeight(float weight) {
    if (weight < 0.0f) {
        common::LogError("targetWeight cannot be smaller than zero.");
        return false;
    }
    targetWeight = weight;
    const float change = weight - currentWeight;
    const float smooth = parent != nullptr ? parent->smoothWeightsDuration : 0.0f;
    // Also keeps the division away from a zero or tiny duration.
    if (smooth >= BlendNode::kMinSmoothDuration) {
        weightSpeed = change / smooth;
    } else if (change > 0.0f) {
        weightSpeed = kImmediateSpeed;
    } else if (change < 0.0f) {
        weightSpeed = -kImmediateSpeed;
    }
    return true;
}

void BlendNodeChildState::Reset() {
    currentWeight = targetWeight;
    if (currentWeight > 0.0f) {
        // Activate and Deactivate run only on a real change of state, and before the child's own
        // Reset, which runs in either state.
        if (!childNode->IsActive()) {
            childNode->Activate();
        }
    } else if (childNode->IsActive()) {
        childNode->Deactivate();
    }
    childNode->Reset();
}

int16_t BlendNodeChildState::CheckedBone(const std::string& bone, float weight) const {
    // A slot whose blend is gone, or whose blend has no animator, ends up with -1 and is reported
    // as a bad name.
    Animator* owner = parent != nullptr ? parent->GetAnimator() : nullptr;
    const int16_t index = owner != nullptr ? owner->FindBone(bone.c_str()) : -1;
    if (index < 0 || index >= kMaxAnimBones) {
        common::LogError("Invalid bone name: %s", bone.c_str());
        return -1;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(weight >= 0.0f && weight <= 1.0f)) {
        common::LogError("Bone weight must be in the range [0, 1]");
        return -1;
    }
    return index;
}

bool BlendNodeChildState::SetBoneWeight(const std::string& bone, float weight) {
    const int16_t index = CheckedBone(bone, weight);
    if (index < 0) {
        return false;
    }
    boneWeights[static_cast<size_t>(index)] = weight;
    return true;
}

bool BlendNodeChildState::SetBoneTreeWeight(const std::string& bone, float weight) {
    const int16_t index = CheckedBone(bone, weight);
    if (index < 0) {
        return false;
    }
    // No null test is needed: CheckedBone gives an index of 0 or more only when both the parent
    // and its animator exist.
    parent->GetAnimator()->ForEachSubtreeBone(static_cast<uint8_t>(index),
                                              [&](uint8_t each) { boneWeights[each] = weight; });
    return true;
}

void BlendNodeChildState::SetAsSyncMaster() {
    if (parent != nullptr) {
        // The blend keeps its master as a position among its children, so the third child is
        // stored as 2. A slot the blend does not list leaves the present master in place.
        if (const int32_t index = parent->IndexOf(this); index >= 0) {
            parent->syncMaster = index;
        }
    }
}

}  // namespace zubo::world
