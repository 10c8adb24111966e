#include "engine/world/anim/source_node.h"

#include <Python.h>

#include "engine/python/script_conversions.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_skeletal_anim_model.h"

namespace zubo::world {
namespace {

SourceNode& SourceOf(python::PyObjectPlus& self) { return static_cast<SourceNode&>(self); }

PyObject* GetClipName(python::PyObjectPlus& self) { return python::Script::toPython(SourceOf(self).clipName); }
int SetClipName(python::PyObjectPlus& self, PyObject* value) {
    std::string name;
    if (python::Script::setData(value, name, "clipName") < 0) {
        return -1;
    }
    if (!SourceOf(self).SetClip(name)) {
        PyErr_SetString(PyExc_ValueError, ("Invalid clip name: " + name).c_str());
        return -1;
    }
    return 0;
}
PyObject* GetLengthHook(python::PyObjectPlus& self) { return python::Script::toPython(SourceOf(self).GetLength()); }
PyObject* GetIgnoreEvent(python::PyObjectPlus& self) { return python::Script::toPython(SourceOf(self).ignoreEvent); }
int SetIgnoreEvent(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, SourceOf(self).ignoreEvent, "ignoreEvent");
}
PyObject* GetAllowMissing(python::PyObjectPlus& self) {
    return python::Script::toPython(SourceOf(self).allowMissingAsset);
}
int SetAllowMissing(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, SourceOf(self).allowMissingAsset, "allowMissingAsset");
}

PyObject* SetLoopMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("SetLoop", 1, 1, {"bool"});
    }
    bool loop = false;
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), loop, "loop") < 0) {
        return nullptr;
    }
    dynamic_cast<SourceNode*>(python::PyObjectPlus::FromScript(self))->GetClock().SetLoop(loop);
    Py_RETURN_NONE;
}

PyMethodDef g_sourceMethods[] = {
    {"SetLoop", SetLoopMethod, METH_VARARGS, nullptr},
    {"BindParameter", NodeBindParameterMethod, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_sourceType;

}  // namespace

PyTypeObject* SourceNodeType() {
    return MakeTreeType(g_sourceType, "SourceNode", sizeof(SourceNode), AnimationNodeType(), g_sourceMethods,
                        {{"clipName", GetClipName, SetClipName},
                         {"length", GetLengthHook, nullptr},
                         {"ignoreEvent", GetIgnoreEvent, SetIgnoreEvent},
                         {"allowMissingAsset", GetAllowMissing, SetAllowMissing}});
}

SourceNode::SourceNode(Animator* owner)
    : IAnimationNode(owner, SourceNodeType()), channel(owner != nullptr ? owner->GetFrameTimeControl() : nullptr) {}

SourceNode::~SourceNode() = default;

uint16_t SourceNode::AnimNumber() const {
    Animator* owner = GetAnimator();
    return owner != nullptr ? owner->GlobalClipId(channel) : kNoClip;
}

bool SourceNode::SetClip(const std::string& name) {
    clipName = name;
    Animator* owner = GetAnimator();
    const uint16_t number = owner != nullptr ? owner->FindAnimNumber(name.c_str()) : kNoClip;
    uint16_t set = 0;
    uint16_t local = 0;
    if (number == kNoClip || !owner->SplitClipId(number, set, local)) {
        if (allowMissingAsset) {
            missing = true;
            return true;
        }
        common::LogError("%s", ("Invalid clip name: " + name).c_str());
        return false;
    }
    missing = false;
    channel.setNumber = set;
    channel.clipId = local;
    channel.keyHint = 0;
    channel.clock.SetLength(owner->GetAnimLength(number));
    channel.clock.SetLoop(owner->IsAnimLoop(number));
    channel.clock.SetTime(0.0);
    return true;
}

float SourceNode::GetLength() const { return Plays() ? static_cast<float>(channel.clock.Length() / 1000.0) : 0.0f; }

const IAnimationNode::Timing& SourceNode::GetTiming() {
    if (!Plays()) {
        timing = Timing{};
        return timing;
    }
    const double length = channel.clock.Length();
    timing.duration = static_cast<float>(length / 1000.0);
    timing.phase = length > 0.0 ? static_cast<float>(channel.clock.Time() / length) : 0.0f;
    return timing;
}

void SourceNode::Update(float timeFactor) {
    Animator* owner = GetAnimator();
    if (!Plays() || owner == nullptr) {
        return;
    }
    utils::TimeLine& clock = channel.clock;
    if (clock.Playing()) {
        clock.SetSpeed(timeScale * timeFactor);
        const auto oldTime = static_cast<float>(clock.Time());
        const float oldPhase = timing.phase;
        clock.Update();
        GetTiming();
        if (!ignoreEvent) {
            owner->QueueEvents(channel, oldTime, static_cast<float>(clock.Time()));
        }
        CheckPhaseCrossing(oldPhase, timing.phase);
    }
    if (clock.Event() == utils::kTimeLineEnded && !clock.Looping()) {
        owner->eventRecords.push_back({channel.clipId, channel.setNumber, 0, 0, 2, 0, {}});
    }
}

void SourceNode::EvaluatePose(AnimationPose& out, const float* phaseOverride) {
    Animator* owner = GetAnimator();
    if (!Plays() || owner == nullptr) {
        out.Clear();
        return;
    }
    owner->RequestClip(channel, 1);
    IAnimClipSet* set = owner->GetSet(channel.setNumber);
    if (set == nullptr || !owner->IsClipAvailable(channel)) {
        out.Clear();
        return;
    }
    utils::TimeLine& clock = channel.clock;
    const double savedTime = clock.Time();
    if (phaseOverride != nullptr) {
        clock.SetTime(clock.Length() * *phaseOverride);
    }
    channel.keyIndex =
        set->FindKey(channel.clipId, static_cast<float>(clock.Time()), channel.keyHint, &channel.keyFraction);
    channel.keyHint = channel.keyIndex;
    const uint16_t limit = owner->BoneLimit();
    const int32_t mode = owner->model != nullptr && owner->model->UsesAlternateInterpolation() ? 2 : 0;
    for (uint16_t bone = 0; bone < kMaxAnimBones; ++bone) {
        out.weights[bone] = bone < limit ? 1.0f : 0.0f;
        if (bone >= limit) {
            continue;
        }
        out.bones[bone] = owner->referencePose[bone];
        if (parentLink != nullptr && parentLink->boneWeights[bone] < BlendNode::kMinBoneWeight) {
            continue;
        }
        const uint16_t track = set->GetTrackIndex(channel.clipId, static_cast<uint8_t>(bone));
        if (track != kNoTrack) {
            set->SampleTrack(channel.clipId, track, channel.keyIndex, channel.keyFraction, mode, out.bones[bone]);
        }
    }
    out.empty = false;
    if (phaseOverride != nullptr) {
        clock.SetTime(savedTime);
    }
    ApplyNodeRotation(out);
}

void SourceNode::SetPhase(float phase) {
    if (!Plays()) {
        return;
    }
    utils::TimeLine& clock = channel.clock;
    clock.SetTime(clock.Length() * phase);
    timing.phase = phase;
    if (clock.Time() < clock.Length() - 0.0001 && active != 0 && !clock.Playing()) {
        clock.Play();
    }
}

void SourceNode::Activate() {
    IAnimationNode::Activate();
    active = 1;
    RearmExitTransition();
    Animator* owner = GetAnimator();
    if (!Plays() || owner == nullptr) {
        return;
    }
    owner->RequestKeysOf(channel);
    if (owner->model != nullptr) {
        owner->model->LoadBoundObjectsForAnimation(AnimNumber());
    }
    channel.clock.Play();
}

void SourceNode::Deactivate() {
    IAnimationNode::Deactivate();
    active = 0;
    Animator* owner = GetAnimator();
    if (!Plays() || owner == nullptr) {
        return;
    }
    channel.clock.SetPlaying(false);
    channel.clock.SetTime(0.0);
    owner->eventRecords.push_back({channel.clipId, channel.setNumber, 0, 0, 3, 0, {}});
}

void SourceNode::BindParameter(const std::string& name) {
    Animator* owner = GetAnimator();
    if (BaseParameter* parameter = owner != nullptr ? owner->GetParameter(name) : nullptr) {
        handler.AddParameter(parameter);
    }
}

void SourceNode::PreloadClip() {
    if (Animator* owner = GetAnimator(); owner != nullptr && Plays()) {
        owner->RequestClip(channel, 1);
    }
}

}  // namespace zubo::world
