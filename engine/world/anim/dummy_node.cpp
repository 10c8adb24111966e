/*
 * Gives the animation tree a leaf that clears the pose it is handed and ignores any phase
 * override, while activation only sets a flag and passes on to the base class.
 */
#include "engine/world/anim/dummy_node.h"

#include <Python.h>

#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animation_pose.h"

namespace zubo::world {
namespace {

PyTypeObject g_dummyType;

}  // namespace

PyTypeObject* DummyNodeType() {
    return MakeTreeType(g_dummyType, "DummyNode", sizeof(DummyNode), AnimationNodeType(), nullptr, {});
}

DummyNode::DummyNode(Animator* owner) : IAnimationNode(owner, DummyNodeType()) {}

void DummyNode::EvaluatePose(AnimationPose& pose, const float*) { pose.Clear(); }

void DummyNode::Activate() {
    active = 1;
    IAnimationNode::Activate();
}

void DummyNode::Deactivate() {
    active = 0;
    IAnimationNode::Deactivate();
}

const IAnimationNode::Timing& DummyNode::GetTiming() {
    // The timing goes back to its defaults on each call, so a phase stored by SetPhase lasts only
    // until the next GetTiming.
    timing = Timing{};
    return timing;
}

}  // namespace zubo::world
