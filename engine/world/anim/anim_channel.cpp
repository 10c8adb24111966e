/*
 * Gives an animation channel value semantics although it holds its poses through unique pointers.
 * Copying clones both poses, assignment is built on the copy constructor, and EnsurePose allocates
 * the main pose on first need.
 */
#include "engine/world/anim/anim_channel.h"

namespace zubo::world {

namespace {

std::unique_ptr<AnimPose> CopyPose(const std::unique_ptr<AnimPose>& pose) {
    return pose != nullptr ? std::make_unique<AnimPose>(*pose) : nullptr;
}

}  // namespace

// A field added to the struct must be added to this list too: one left out would take its default
// in the copy.
AnimChannel::AnimChannel(const AnimChannel& other)
    : setNumber(other.setNumber),
      clipId(other.clipId),
      offsetSet(other.offsetSet),
      spare(other.spare),
      clock(other.clock),
      rate(other.rate),
      keyIndex(other.keyIndex),
      keyHint(other.keyHint),
      keyFraction(other.keyFraction),
      syncField(other.syncField),
      spare2(other.spare2),
      componentMask(other.componentMask),
      weight(other.weight),
      priority(other.priority),
      fade(other.fade),
      pose(CopyPose(other.pose)),
      referencePose(CopyPose(other.referencePose)),
      ignoreLocks(other.ignoreLocks) {}

AnimChannel& AnimChannel::operator=(const AnimChannel& other) {
    if (this != &other) {
        // The copy is complete before this channel changes, so an allocation that throws leaves it
        // as it was.
        AnimChannel copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AnimPose& AnimChannel::EnsurePose() {
    if (pose == nullptr) {
        pose = std::make_unique<AnimPose>();
    }
    return *pose;
}

void ResetChannel(AnimChannel& channel) {
    channel.setNumber = 0;
    channel.clipId = kNoClip;
    channel.keyIndex = 0;
    channel.keyHint = 0;
    channel.keyFraction = 0.0f;
    channel.syncField = 0;
    channel.clock.SetPlaying(false);
    channel.rate = 1.0f;
    channel.componentMask = kAnimAllComponents;
    channel.weight = 1.0f;
    channel.priority = 0;
    channel.fade = 0.0f;
    // References that EnsurePose returned earlier dangle after this.
    channel.pose.reset();
    channel.referencePose.reset();
    channel.ignoreLocks = 0;
}

}  // namespace zubo::world
