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
void copyPose(const From& from, To& to) {
    to.x = from.x;
    to.y = from.y;
    to.scaleX = from.scaleX;
    to.scaleY = from.scaleY;
    to.skewX = from.skewX;
    to.skewY = from.skewY;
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

// Whether the info's fields beside its pose are the frame's, as the bone's update copies them.
bool sameExtras(const FrameData& tweened, const BaseData& info) {
    return tweened.zOrder == info.zOrder &&
           std::bit_cast<uint32_t>(tweened.extraTurns) == std::bit_cast<uint32_t>(info.extraTurns) &&
           tweened.hasColor == info.hasColor && tweened.a == info.a && tweened.r == info.r && tweened.g == info.g &&
           tweened.b == info.b;
}

}  // namespace

mirel2d::Mat4 ArmaturePose::worldOf(int index) const {
    const World& world = worlds[static_cast<size_t>(index)];
    mirel2d::Mat4 transform;
    BoneTransformMath::toMatrix(world.linear, world.info.x, world.info.y, transform);
    return transform;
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

    // The tweens' clocks are the lines the walk reads outside the block: asked for ahead, the
    // first ones while the player's clock runs.
    for (size_t i = 0; i < kAhead && i < walks.size(); ++i) {
        prefetchWalk(i);
    }
    // Its phase's end may start the next movement of a list, which plays and updates the armature.
    player->advanceClock(dt);
    const size_t count = player->getTweenList().size();
    size_t next = 0;
    if (holds() && player == animation && player->getTweenListVersion() == tweenListVersion) {
        for (; next < count; ++next) {
            if (next + kAhead < count) {
                prefetchWalk(next + kAhead);
            }
            const Walk& walk = walks[next];
            float ratio = 0;
            const Tween::Step step = walk.tween->stepWithinSpan(dt, walk.span, ratio);
            if (step == Tween::Step::kUnusual) {
                break;
            }
            if (step == Tween::Step::kPosed) {
                World& world = worlds[static_cast<size_t>(walk.worldIndex)];
                Tween::writePose(ratio, walk.span.from, walk.span.by, world.tweened);
                world.dirty = true;
                if (walk.span.betweenHasColor) [[unlikely]] {
                    // The colour goes into the bone's frame itself: the block holds only the pose.
                    walk.tween->colourWithinSpan(ratio);
                    world.extrasDiffer = true;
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
    // A bone's linear part needs its own pose alone, its position its parent's linear part: the
    // poses first, then every linear part, whose sines need not wait on one another, then the
    // positions, parents first.
    const size_t count = worlds.size();
    for (size_t i = 0; i < count; ++i) {
        World& world = worlds[i];
        const World* parent = world.parent >= 0 ? &worlds[static_cast<size_t>(world.parent)] : nullptr;
        if (parent != nullptr) {
            world.dirty = world.dirty || parent->dirty;
        }
        if (world.dirty) {
            Bone::composeOwn(world.tweened, world.version, *world.rest, world.node,
                             parent != nullptr ? &parent->info : nullptr, world.info);
            if (world.extrasDiffer) [[unlikely]] {
                const Bone& bone = *bones[i];
                Bone::copyExtras(*bone.tweenData, *bone.worldInfo);
                world.extrasDiffer = false;
            }
        }
    }
    for (World& world : worlds) {
        if (world.dirty) {
            world.linear = BoneTransformMath::linearOf(world.info);
        }
    }
    for (World& world : worlds) {
        if (world.dirty && world.parent >= 0) {
            const World& parent = worlds[static_cast<size_t>(world.parent)];
            Bone::placeInParent(parent.linear, parent.info, world.info);
        }
    }
    // The displays read their own bone's world alone: refreshed once every world is, in the order
    // of the per-object walk.
    for (const int index : shown) {
        const size_t i = static_cast<size_t>(index);
        BoneDisplayFactory::refreshDisplay(bones[i], dt, worlds[i].dirty || armature.getArmatureTransformDirty());
    }
    for (World& world : worlds) {
        world.dirty = false;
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
    for (size_t i = 0; i < worlds.size(); ++i) {
        const World& world = worlds[i];
        Bone& bone = *bones[i];
        copyPose(world.tweened, *bone.tweenData);
        copyPose(world.info, *bone.worldInfo);
        BoneTransformMath::toMatrix(world.linear, world.info.x, world.info.y, bone.worldTransform);
        bone.boneTransformDirty = world.dirty;
        bone.poseBlock = nullptr;
    }
}

void ArmaturePose::restructure() {
    release();
    state = State::kIdle;
}

void ArmaturePose::clear() {
    worlds.clear();
    bones.clear();
    walks.clear();
    shown.clear();
}

bool ArmaturePose::build(Armature& armature) {
    clear();
    if (!take(armature)) {
        for (Bone* bone : bones) {
            bone->poseBlock = nullptr;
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
    driven.assign(worlds.size(), false);
    for (Tween* tween : player->getTweenList()) {
        Bone* bone = tween->bone;
        if (bone == nullptr || bone->poseBlock != this || bone->tween != tween || tween->tweenData != bone->tweenData ||
            tween->animation != player || driven[static_cast<size_t>(bone->poseIndex)]) {
            return false;
        }
        driven[static_cast<size_t>(bone->poseIndex)] = true;
        Walk& walk = walks.emplace_back();
        walk.tween = tween;
        walk.worldIndex = bone->poseIndex;
        tween->copySpan(walk.span);
    }
    return true;
}

bool ArmaturePose::addTree(Armature& armature, Bone* bone, int parent, int depth) {
    const Bone* expectedParent = parent >= 0 ? bones[static_cast<size_t>(parent)] : nullptr;
    if (bone->poseBlock != nullptr || bone->armature != &armature || bone->handedOut ||
        bone->childArmature != nullptr || bone->armatureParentBone != nullptr || bone->parentBone != expectedParent) {
        return false;
    }
    const mirel2d::Node* display = bone->displayManager->getDisplayRenderNode();
    if (display != nullptr && bone->displayManager->getDisplayRenderNodeType() == CS_DISPLAY_ARMATURE) {
        return false;
    }
    if (!inMatrixForm(bone->worldTransform, *bone->worldInfo)) {
        return false;
    }
    const int index = static_cast<int>(worlds.size());
    World& world = worlds.emplace_back();
    const float* m = bone->worldTransform.m;
    world.linear = {m[0], m[1], m[4], m[5]};
    copyPose(*bone->tweenData, world.tweened);
    copyPose(*bone->worldInfo, world.info);
    world.rest = bone->boneData;
    world.node = bone->nodeTransform();
    world.version = bone->dataVersion;
    world.parent = parent;
    world.dirty = bone->boneTransformDirty;
    world.extrasDiffer = !sameExtras(*bone->tweenData, *bone->worldInfo);
    bones.push_back(bone);
    if (display != nullptr) {
        shown.push_back(index);
    }
    bone->poseBlock = this;
    bone->poseIndex = index;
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
