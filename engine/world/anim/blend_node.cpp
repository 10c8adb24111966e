/*
 * Mixes the poses of child nodes by weight and drives their time. Each child hangs in a slot with
 * its weight, target and bone weights. Update moves the weights, recomputes the duration and ticks
 * the active children; EvaluatePose then merges their poses bone by bone. When synchronized, the
 * children are scaled to one shared duration so that their phases run together. The blend type is
 * set before parameters are bound, since they go to the handler of that moment.
 */
#include "engine/world/anim/blend_node.h"

#include <Python.h>

#include <cstdio>
#include <unordered_set>

#include "engine/python/script_conversions.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node_child_state.h"

namespace zubo::world {
namespace {

// Attribute hooks belong to this type and cast without a test; methods start from a bare PyObject,
// so the second overload tests the class.
BlendNode& BlendOf(python::PyObjectPlus& self) { return static_cast<BlendNode&>(self); }
BlendNode* BlendOf(PyObject* self) { return dynamic_cast<BlendNode*>(python::PyObjectPlus::FromScript(self)); }

PyObject* GetSmooth(python::PyObjectPlus& self) {
    return python::Script::toPython(BlendOf(self).smoothWeightsDuration);
}
int SetSmooth(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, BlendOf(self).smoothWeightsDuration, "smoothWeightsDuration");
}
PyObject* GetDeactivateZero(python::PyObjectPlus& self) {
    return python::Script::toPython(BlendOf(self).deactivateZeroWeightChild);
}
int SetDeactivateZero(python::PyObjectPlus& self, PyObject* value) {
    bool flag = false;
    // Read into a local first: the setter must see the change, to start or stop children of zero
    // weight.
    if (python::Script::setData(value, flag, "deactivateZeroWeightChild") < 0) {
        return -1;
    }
    BlendOf(self).SetDeactivateZeroWeightChild(flag);
    return 0;
}
PyObject* GetBlendType(python::PyObjectPlus& self) { return python::Script::toPython(BlendOf(self).blendType); }
int SetBlendTypeHook(python::PyObjectPlus& self, PyObject* value) {
    std::string name;
    if (python::Script::setData(value, name, "blendType") < 0) {
        return -1;
    }
    BlendOf(self).SetBlendType(name);
    return 0;
}

PyObject* AddChildMethod(PyObject* self, PyObject* args) {
    IAnimationNode* child =
        PyTuple_GET_SIZE(args) == 1
            ? dynamic_cast<IAnimationNode*>(TreeObjectOf(PyTuple_GET_ITEM(args, 0), AnimationNodeType()))
            : nullptr;
    if (child == nullptr) {
        return python::Script::raiseArgumentError("AddChild", 1, 1, {"IAnimationNode *"});
    }
    BlendNodeChildState* slot = BlendOf(self)->AddChild(child);
    if (slot == nullptr) {
        PyErr_SetString(PyExc_ValueError, "[Animator] A node cannot be a child of itself or of a node below it.");
        return nullptr;
    }
    return python::Script::toPython(slot->GetScriptObject());
}

PyObject* SynchronizeChildrenMethod(PyObject* self, PyObject*) {
    // Only the flag is set; the duration and the children's time scales follow at the next Update.
    BlendOf(self)->synchronized = true;
    Py_RETURN_NONE;
}

PyObject* InitialMethod(PyObject* self, PyObject*) {
    BlendOf(self)->Initialize();
    Py_RETURN_NONE;
}

PyObject* GetChildStatesMethod(PyObject* self, PyObject*) {
    const auto& slots = BlendOf(self)->children;
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(slots.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), python::Script::toPython(slots[i]->GetScriptObject()));
    }
    return tuple;
}

PyMethodDef g_blendMethods[] = {
    {"AddChild", AddChildMethod, METH_VARARGS, nullptr},
    {"SynchronizeChildren", SynchronizeChildrenMethod, METH_NOARGS, nullptr},
    {"Initial", InitialMethod, METH_NOARGS, nullptr},
    {"BindParameter", NodeBindParameterMethod, METH_VARARGS, nullptr},
    {"GetChildStates", GetChildStatesMethod, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_blendType;

// Whether target is node or lies under it.
// Each node is looked at once: a node shared by several blends would otherwise be walked once per
// path to it, which grows with the power of the depth.
bool Holds(IAnimationNode* node, const IAnimationNode* target, std::unordered_set<const IAnimationNode*>& seen,
           int32_t depth = 0) {
    if (node == target) {
        return true;
    }
    auto* blend = dynamic_cast<BlendNode*>(node);
    // A node that is no blend ends the search with false. A blend more than 4096 levels down
    // counts as a hit, so AttachNewSlot refuses the child and the recursion stays bounded.
    if (blend == nullptr || depth > 4096) {
        return blend != nullptr;
    }
    if (!seen.insert(blend).second) {
        return false;
    }
    for (BlendNodeChildState* slot : blend->children) {
        if (Holds(slot->childNode, target, seen, depth + 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

PyTypeObject* BlendNodeType() {
    return MakeTreeType(g_blendType, "BlendNode", sizeof(BlendNode), AnimationNodeType(), g_blendMethods,
                        {{"smoothWeightsDuration", GetSmooth, SetSmooth},
                         {"deactivateZeroWeightChild", GetDeactivateZero, SetDeactivateZero},
                         {"blendType", GetBlendType, SetBlendTypeHook}});
}

BlendNode::BlendNode(Animator* owner, PyTypeObject* type)
    : IAnimationNode(owner, type != nullptr ? type : BlendNodeType()) {}

BlendNode::~BlendNode() {
    handler.reset();
    // A node shared by several blends keeps the link of the one that took it last, so the link is
    // cleared only when it is this slot's.
    for (BlendNodeChildState* slot : children) {
        // A script may keep the slot, and with it the child: the child has no parent now.
        if (slot->childNode->parentLink == slot) {
            slot->childNode->parentLink = nullptr;
        }
        slot->parent = nullptr;
        slot->DecRef();
    }
}

int32_t BlendNode::IndexOf(const BlendNodeChildState* slot) const {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == slot) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Whether activation and deactivation reach the child: with the flag off a weight of 0 still
// counts, with it on only a weight above 0.
bool BlendNode::Counts(const BlendNodeChildState& slot) const {
    return !deactivateZeroWeightChild || slot.currentWeight > 0.0f;
}

BlendNodeChildState* BlendNode::Master() const {
    // An index outside the children means that there is no master; the duration then comes from
    // the weights.
    return syncMaster >= 0 && static_cast<size_t>(syncMaster) < children.size() ? children[syncMaster] : nullptr;
}

void BlendNode::Reset() {
    timing.phase = 0.0f;
    // Activation runs script callables, which may add children: these loops go by index.
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        slot->Reset();
    }
}

void BlendNode::Initialize() {
    for (BlendNodeChildState* slot : children) {
        slot->childNode->Initialize();
    }
    if (handler != nullptr) {
        handler->Prepare();
        handler->Update();
    }
}

void BlendNode::RecomputeDuration() {
    // A master dictates the duration, whatever the weights. Without one, an unsynchronized blend
    // leaves its children to their own times and keeps the old value.
    if (BlendNodeChildState* master = Master()) {
        timing.duration = master->childNode->GetTiming().duration;
        return;
    }
    if (!synchronized) {
        return;
    }
    float sum = 0.0f;
    float duration = 0.0f;
    for (BlendNodeChildState* slot : children) {
        const float childDuration = slot->childNode->GetTiming().duration;
        // Children without weight or length are left out, which also keeps the sum above 0 in the
        // division. Weights 1 and 3 with durations 2 and 4 give 2, then 2 + 2 * 3 / 4 = 3.5, the
        // weighted mean.
        if (slot->currentWeight > 0.0f && childDuration > 0.0f) {
            sum += slot->currentWeight;
            duration += (childDuration - duration) * slot->currentWeight / sum;
        }
    }
    if (sum == 0.0f && !children.empty()) {
        duration = children.front()->childNode->GetTiming().duration;
    }
    timing.duration = duration;
}

void BlendNode::Update(float timeFactor) {
    const float scaled = timeScale * timeFactor;
    Animator* owner = GetAnimator();
    // The factor 0.001 makes weightSpeed a change per thousand units of frame time: a frame time
    // of 20 at scale 1 and speed 5 adds 0.1. Without an animator the weights stand still.
    const float step = owner != nullptr ? static_cast<float>(owner->FrameTime()) * scaled * 0.001f : 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        IAnimationNode* child = slot->childNode;
        if (slot->weightSpeed > 0.0f) {
            const float before = slot->currentWeight;
            slot->currentWeight += slot->weightSpeed * step;
            if (slot->currentWeight > slot->targetWeight) {
                slot->currentWeight = slot->targetWeight;
                slot->weightSpeed = 0.0f;
            }
            // The child wakes on the tick its weight leaves 0, which the earlier weight tells. In
            // a synchronized blend it also takes the common phase, to join in step.
            if (deactivateZeroWeightChild && before == 0.0f && slot->currentWeight > 0.0f && active != 0 &&
                !child->IsActive()) {
                child->Activate();
                if (synchronized) {
                    child->SetPhase(timing.phase);
                }
            }
        } else if (slot->weightSpeed < 0.0f) {
            slot->currentWeight += slot->weightSpeed * step;
            if (slot->currentWeight < slot->targetWeight) {
                slot->currentWeight = slot->targetWeight;
                slot->weightSpeed = 0.0f;
            }
            // The clamp above puts a fade to 0 on exactly 0, so this equality holds; a target
            // above 0 keeps the child running.
            if (deactivateZeroWeightChild && slot->currentWeight == 0.0f && child->IsActive()) {
                child->Deactivate();
            }
        }
    }
    // Runs after the weights have moved and before the children are ticked, since their time
    // scales divide by this duration.
    RecomputeDuration();
    const float oldPhase = timing.phase;
    // An unsynchronized blend without a master has no phase of its own and ends the tick at 0.
    timing.phase = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        IAnimationNode* child = slot->childNode;
        if (!child->IsActive()) {
            continue;
        }
        if (synchronized) {
            const float childDuration = child->GetTiming().duration;
            // A child of duration 2 in a blend of 3.5 gets about 0.57: it plays slower and ends
            // its cycle together with the others. This overwrites a timeScale set on the child
            // before.
            child->timeScale = timing.duration != 0.0f ? childDuration / timing.duration : 1.0f;
        }
        child->Update(scaled);
        if (synchronized && Master() == nullptr) {
            timing.phase = child->GetTiming().phase;
        }
    }
    if (BlendNodeChildState* master = Master()) {
        timing.phase = master->childNode->GetTiming().phase;
    }
    if (synchronized || Master() != nullptr) {
        CheckPhaseCrossing(oldPhase, timing.phase);
    }
}

void BlendNode::EvaluatePose(AnimationPose& out, const float* phaseOverride) {
    size_t first = 0;
    while (first < children.size() && !(children[first]->currentWeight > 0.0f)) {
        ++first;
    }
    if (first == children.size()) {
        out.Clear();
        return;
    }
    // The skeleton's bones bound every per-bone loop; those beyond it keep weight 0.
    const Animator* owner = GetAnimator();
    const size_t bones = owner != nullptr ? owner->BoneLimit() : kMaxAnimBones;
    float accumulated[kMaxAnimBones] = {};
    const BlendNodeChildState& lead = *children[first];
    // The first child with weight writes straight into out and becomes the base that the others
    // are mixed into.
    lead.childNode->EvaluatePose(out, phaseOverride);
    for (size_t i = 0; i < bones; ++i) {
        // A bone's share is the slot's bone weight times the child's weight times the weight the
        // child's own pose gave it.
        accumulated[i] = lead.boneWeights[i] * lead.currentWeight * out.weights[i];
    }
    float total = lead.currentWeight;
    // Empty only while no child has set a bone.
    bool empty = out.empty;
    ScratchPose scratch(AnimationPosePool::ForThisThread());
    for (size_t k = first + 1; k < children.size(); ++k) {
        const BlendNodeChildState& slot = *children[k];
        if (!(slot.currentWeight > 0.0f)) {
            continue;
        }
        // Added before the test for an empty pose: with weights 0.5 and 0.5 and the second child
        // empty, a bone the first sets fully ends at 0.5.
        total += slot.currentWeight;
        // The scratch pose serves one child after another, so the empty mark of the last one must
        // not carry over.
        scratch->empty = false;
        slot.childNode->EvaluatePose(*scratch, phaseOverride);
        if (scratch->empty) {
            continue;
        }
        for (size_t i = 0; i < bones; ++i) {
            const float w = slot.boneWeights[i] * slot.currentWeight * scratch->weights[i];
            if (!(w > 0.0f)) {
                continue;
            }
            empty = false;
            // A running mean: 0.5 gathered so far and a new share of 0.25 make 0.75, and the bone
            // turns a third of the way to the new pose. Below the minimum there is too little to
            // mix with, so the new bone is taken whole.
            if (accumulated[i] >= kMinBoneWeight) {
                accumulated[i] += w;
                out.bones[i].Lerp(scratch->bones[i], w / accumulated[i]);
            } else {
                accumulated[i] = w;
                out.bones[i] = scratch->bones[i];
            }
        }
    }
    for (size_t i = 0; i < kMaxAnimBones; ++i) {
        // The total is above 0 through the first child. With child weights 0.2 and 0.6, a bone
        // both set fully gets 1 and one that only the first sets gets 0.25, so a blend above can
        // weigh partial poses.
        out.weights[i] = accumulated[i] / total;
    }
    out.empty = empty;
    ApplyNodeRotation(out);
}

void BlendNode::Dump(int32_t depth, const std::string& suffix) {
    IAnimationNode::Dump(depth, suffix);
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        char text[96];
        std::snprintf(text, sizeof(text), " targetWeight=%f currentWeight=%f", slot->targetWeight, slot->currentWeight);
        slot->childNode->Dump(depth + 1, text);
    }
}

void BlendNode::SetPhase(float phase) {
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        if (slot->childNode->IsActive()) {
            slot->childNode->SetPhase(phase);
        }
    }
    // Kept for children that are inactive now: a synchronized blend hands it to them in Update or
    // Activate when they wake.
    timing.phase = phase;
}

void BlendNode::Activate() {
    if (handler != nullptr) {
        // The handler runs first, so that a weight it changes is the one Counts reads below.
        handler->Update();
    }
    active = 1;
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        if (Counts(*slot) && !slot->childNode->IsActive()) {
            slot->childNode->Activate();
            if (synchronized) {
                slot->childNode->SetPhase(timing.phase);
            }
        }
    }
    IAnimationNode::Activate();
    RearmExitTransition();
}

void BlendNode::Deactivate() {
    // Cleared before the children's callables run: a call to SetDeactivateZeroWeightChild from one
    // of them then only stores its flag.
    active = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        if (Counts(*slot) && slot->childNode->IsActive()) {
            slot->childNode->Deactivate();
        }
    }
    IAnimationNode::Deactivate();
}

void BlendNode::BindParameter(const std::string& name) {
    Animator* owner = GetAnimator();
    BaseParameter* parameter = owner != nullptr ? owner->GetParameter(name) : nullptr;
    if (parameter != nullptr && handler != nullptr) {
        handler->AddParameter(parameter);
    }
}

int BlendNode::VisitReferences(ReferenceVisitor visit, void* argument) {
    if (const int result = IAnimationNode::VisitReferences(visit, argument); result != 0) {
        return result;
    }
    for (BlendNodeChildState* slot : children) {
        if (const int result = VisitHeld(slot, visit, argument); result != 0) {
            return result;
        }
    }
    return 0;
}

BlendNodeChildState* BlendNode::NewSlot(IAnimationNode* node) { return new BlendNodeChildState(this, node); }

BlendNodeChildState* BlendNode::AttachNewSlot(IAnimationNode* node) {
    std::unordered_set<const IAnimationNode*> seen;
    // The search goes down from the new child: finding this blend there would close a ring, and
    // Update and EvaluatePose would recurse without end.
    if (node == nullptr || Holds(node, this, seen)) {
        common::LogError("[Animator] A node cannot be a child of itself or of a node below it.");
        return nullptr;
    }
    BlendNodeChildState* slot = NewSlot(node);
    slot->StartCollection();
    children.push_back(slot);
    node->parentLink = slot;
    return slot;
}

BlendNodeChildState* BlendNode::AddChild(IAnimationNode* node) {
    BlendNodeChildState* slot = AttachNewSlot(node);
    if (slot != nullptr) {
        RecomputeDuration();
    }
    return slot;
}

void BlendNode::SetBlendType(const std::string& name) {
    blendType = name;
    // The old handler goes, and with it the parameters bound to it, so BindParameter has to be
    // called again.
    handler = CreateBlendHandler(name, this);
}

void BlendNode::SetDeactivateZeroWeightChild(bool value) {
    if (value == deactivateZeroWeightChild) {
        return;
    }
    deactivateZeroWeightChild = value;
    // An inactive blend just stores the flag; Activate applies it through Counts.
    if (active == 0) {
        return;
    }
    // The children's callables may add children or switch the tree: by index, and under a walk.
    const Animator::TreeWalk walk(GetAnimator());
    for (size_t i = 0; i < children.size(); ++i) {
        BlendNodeChildState* slot = children[i];
        // Children with weight run under either setting. Those at 0 are started when the flag goes
        // off and stopped when it goes on.
        if (slot->currentWeight != 0.0f) {
            continue;
        }
        if (!value && !slot->childNode->IsActive()) {
            slot->childNode->Activate();
        } else if (value && slot->childNode->IsActive()) {
            slot->childNode->Deactivate();
        }
    }
}

}  // namespace zubo::world
