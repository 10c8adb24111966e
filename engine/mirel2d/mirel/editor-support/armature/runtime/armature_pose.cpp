#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_pose.h"

#include <bit>
#include <cstdint>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone_world.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_factory.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"

namespace mirelstudio {
namespace {

template <typename From, typename To>
void copyValues(const From& from, To& to) {
    to.x = from.x;
    to.y = from.y;
    to.zOrder = from.zOrder;
    to.skewX = from.skewX;
    to.skewY = from.skewY;
    to.scaleX = from.scaleX;
    to.scaleY = from.scaleY;
    to.extraTurns = from.extraTurns;
    to.hasColor = from.hasColor;
    to.a = from.a;
    to.r = from.r;
    to.g = from.g;
    to.b = from.b;
}

// Whether the transform is what the bone's update writes from this info: only then can the block
// keep its linear part alone.
bool inMatrixForm(const mirel2d::Mat4& world, const BaseData& info) {
    mirel2d::Mat4 expected;
    BoneTransformMath::toMatrix({world.m[0], world.m[1], world.m[4], world.m[5]}, info.x, info.y, expected);
    for (int i = 0; i < 16; ++i) {
        if (std::bit_cast<uint32_t>(expected.m[i]) != std::bit_cast<uint32_t>(world.m[i])) {
            return false;
        }
    }
    return true;
}

bool sameExtras(const ArmaturePose::Values& tweened, const ArmaturePose::Values& info) {
    return tweened.zOrder == info.zOrder &&
           std::bit_cast<uint32_t>(tweened.extraTurns) == std::bit_cast<uint32_t>(info.extraTurns) &&
           tweened.hasColor == info.hasColor && tweened.a == info.a && tweened.r == info.r && tweened.g == info.g &&
           tweened.b == info.b;
}

}  // namespace

mirel2d::Mat4 ArmaturePose::worldOf(int index) const {
    const Slot& slot = slots[static_cast<size_t>(index)];
    mirel2d::Mat4 world;
    BoneTransformMath::toMatrix(slot.linear, slot.info.x, slot.info.y, world);
    return world;
}

bool ArmaturePose::update(Armature& armature, float dt) {
    const Updating scope(updating);
    ArmatureAnimation* player = armature.getAnimation();
    if (state != State::kIdle &&
        (player != animation || player == nullptr || player->getTweenListVersion() != tweenListVersion)) {
        restructure();
    }
    if (state == State::kIdle && holdOff > 0) {
        --holdOff;
        return false;
    }
    if (state == State::kIdle) {
        if (!build(armature)) {
            clear();
            state = State::kRefused;
        }
        framesHeld = 0;
    }
    if (state == State::kRefused) {
        return false;
    }

    const mirel2d::Vector<Tween*>& tweens = player->getTweenList();
    // The tweens' clocks are the lines the walk reads outside the block: asked for ahead, the
    // first ones while the player's clock runs.
    for (size_t i = 0; i < kAhead && i < tweens.size(); ++i) {
        prefetchTween(tweens.at(i), i);
    }
    // Its phase's end may start the next movement of a list, which plays and updates the armature.
    player->advanceClock(dt);
    const size_t count = tweens.size();
    size_t next = 0;
    if (holds() && player == animation && player->getTweenListVersion() == tweenListVersion) {
        for (; next < count; ++next) {
            if (next + kAhead < count) {
                prefetchTween(tweens.at(next + kAhead), next + kAhead);
            }
            Tween* tween = tweens.at(next);
            float ratio = 0;
            Slot& slot = slots[static_cast<size_t>(tweenSlots[next])];
            const Tween::Step step = tween->stepWithinSpan(dt, slot.span, ratio);
            if (step == Tween::Step::kUnusual) {
                break;
            }
            if (step == Tween::Step::kPosed) {
                Tween::writePose(ratio, slot.span.from, slot.span.by, slot.tweened);
                slot.dirty = true;
                if (slot.span.betweenHasColor) [[unlikely]] {
                    // The colour is the bone's frame's own: the block keeps a copy.
                    tween->colourWithinSpan(ratio);
                    const FrameData& tweened = *slot.bone->tweenData;
                    slot.tweened.a = tweened.a;
                    slot.tweened.r = tweened.r;
                    slot.tweened.g = tweened.g;
                    slot.tweened.b = tweened.b;
                    slot.extrasDiffer = true;
                }
            }
        }
    }
    const bool letGo = next < count || player->hasQueuedEvents();
    if (letGo && framesHeld < kShortHold) {
        // Frames that keep needing the whole update are cheaper on the objects for a while.
        holdOff = kHoldOff;
    }
    ++framesHeld;
    if (next < count) {
        // The rest of the frame on the objects, from the tween that needs the whole update on.
        release();
        player->updateTweens(dt, next);
    }
    if (player->hasQueuedEvents()) {
        // Listeners may read the bones or play another movement.
        release();
        player->deliverQueuedEvents();
    }
    if (holds()) {
        poseBones(armature, dt);
    } else {
        for (Bone* bone : armature.getTopBones()) {
            bone->update(dt);
        }
    }
    return true;
}

void ArmaturePose::poseBones(Armature& armature, float dt) {
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = slots[i];
        const Slot* parent = slot.parent >= 0 ? &slots[static_cast<size_t>(slot.parent)] : nullptr;
        if (parent != nullptr) {
            slot.dirty = slot.dirty || parent->dirty;
        }
        if (slot.dirty) {
            slot.linear = Bone::composeWorld(slot.tweened, slot.version, *slot.rest, slot.node,
                                             parent != nullptr ? parent->linear : BoneTransformMath::Linear{},
                                             parent != nullptr ? &parent->info : nullptr, slot.info);
            if (slot.extrasDiffer) [[unlikely]] {
                Bone::copyExtras(slot.tweened, slot.info);
                slot.extrasDiffer = false;
            }
        }
    }
    // The displays read their own bone's world alone: refreshed once every world is, in the order
    // of the per-object walk.
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        if (slot.shows) {
            BoneDisplayFactory::refreshDisplay(slot.bone, dt, slot.dirty || armature.getArmatureTransformDirty());
        }
    }
    for (Slot& slot : slots) {
        slot.dirty = false;
    }
}

void ArmaturePose::release() {
    if (state != State::kHeld) {
        return;
    }
    state = State::kIdle;
    if (!updating && framesHeld <= kShortHold) {
        // A script that moves a bone every frame would have the block built every frame.
        holdOff = kHoldOff;
    }
    for (Slot& slot : slots) {
        Bone& bone = *slot.bone;
        FrameData& tweened = *bone.tweenData;
        tweened.x = slot.tweened.x;
        tweened.y = slot.tweened.y;
        tweened.skewX = slot.tweened.skewX;
        tweened.skewY = slot.tweened.skewY;
        tweened.scaleX = slot.tweened.scaleX;
        tweened.scaleY = slot.tweened.scaleY;
        copyValues(slot.info, *bone.worldInfo);
        BoneTransformMath::toMatrix(slot.linear, slot.info.x, slot.info.y, bone.worldTransform);
        bone.boneTransformDirty = slot.dirty;
        bone.poseBlock = nullptr;
    }
}

void ArmaturePose::restructure() {
    release();
    state = State::kIdle;
}

void ArmaturePose::clear() {
    slots.clear();
    tweenSlots.clear();
}

bool ArmaturePose::build(Armature& armature) {
    clear();
    if (!take(armature)) {
        for (Slot& slot : slots) {
            slot.bone->poseBlock = nullptr;
        }
        return false;
    }
    state = State::kHeld;
    return true;
}

bool ArmaturePose::take(Armature& armature) {
    ArmatureAnimation* player = armature.getAnimation();
    animation = player;
    tweenListVersion = player != nullptr ? player->getTweenListVersion() : 0;
    if (player == nullptr || player->getArmature() != &armature || armature.getParentBone() != nullptr) {
        return false;
    }
    for (Bone* top : armature.getTopBones()) {
        if (!addTree(armature, top, -1, 0)) {
            return false;
        }
    }
    driven.assign(slots.size(), false);
    for (Tween* tween : player->getTweenList()) {
        Bone* bone = tween->bone;
        if (bone == nullptr || bone->poseBlock != this || bone->tween != tween || tween->tweenData != bone->tweenData ||
            tween->animation != player || driven[static_cast<size_t>(bone->poseSlot)]) {
            return false;
        }
        driven[static_cast<size_t>(bone->poseSlot)] = true;
        tween->copySpan(slots[static_cast<size_t>(bone->poseSlot)].span);
        tweenSlots.push_back(bone->poseSlot);
    }
    return true;
}

bool ArmaturePose::addTree(Armature& armature, Bone* bone, int parent, int depth) {
    const Bone* expectedParent = parent >= 0 ? slots[static_cast<size_t>(parent)].bone : nullptr;
    if (bone->poseBlock != nullptr || bone->armature != &armature || bone->handedOut ||
        bone->childArmature != nullptr || bone->armatureParentBone != nullptr || bone->parentBone != expectedParent) {
        return false;
    }
    const mirel2d::Node* shown = bone->displayManager->getDisplayRenderNode();
    if (shown != nullptr && bone->displayManager->getDisplayRenderNodeType() == CS_DISPLAY_ARMATURE) {
        return false;
    }
    if (!inMatrixForm(bone->worldTransform, *bone->worldInfo)) {
        return false;
    }
    const int index = static_cast<int>(slots.size());
    Slot& slot = slots.emplace_back();
    const float* m = bone->worldTransform.m;
    slot.linear = {m[0], m[1], m[4], m[5]};
    copyValues(*bone->tweenData, slot.tweened);
    copyValues(*bone->worldInfo, slot.info);
    slot.extrasDiffer = !sameExtras(slot.tweened, slot.info);
    slot.bone = bone;
    slot.node = bone->nodeTransform();
    slot.rest = bone->boneData;
    slot.version = bone->dataVersion;
    slot.parent = parent;
    slot.dirty = bone->boneTransformDirty;
    slot.shows = shown != nullptr;
    bone->poseBlock = this;
    bone->poseSlot = index;
    if (bone->childBones.empty()) {
        return true;
    }
    if (depth >= Bone::kMaxDepth) {
        return false;
    }
    for (mirel2d::Node* child : bone->childBones) {
        if (!addTree(armature, static_cast<Bone*>(child), index, depth + 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace mirelstudio
