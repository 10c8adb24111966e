/*
 * Composes a bone's world from its tweened frame, its setup data and its parent's world, then
 * refreshes the shown display and walks down to the child bones. While an ArmaturePose holds the
 * armature, the live pose, world and dirty flag are in its arrays: value getters read through to
 * it, calls that hand out the frame or world info or write the flag release it first, and changes
 * of parent, child or armature ask for a rebuild. init makes the objects other methods use without
 * a null check, so it must run before them.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_pose.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone_world.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/decorative_display.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_factory.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"

namespace mirelstudio {
namespace {

template <typename T>
void releaseSlot(T*& slot) {
    mirel2d::replaceRetained<T>(&slot, nullptr);
}

}  // namespace

Bone* Bone::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Bone(), [](Bone* bone) { return bone->init(); });
}

Bone* Bone::create(const std::string& name) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Bone(),
                                              [&name](Bone* bone) { return bone->init(name); });
}

Bone::~Bone() {
    // The block writes its state back through tweenData and worldInfo and keeps a plain pointer to
    // this bone, so it must let go before anything here is released.
    letGoOfPose();
    // The display manager first: its shown node may be a nested armature that reads this bone.
    releaseSlot(displayManager);
    releaseSlot(tween);
    releaseSlot(tweenData);
    releaseSlot(worldInfo);
    releaseSlot(boneData);
    releaseSlot(childArmature);
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& boneName) {
    restructurePose();
    setName(boneName);
    releaseSlot(tweenData);
    // The frame is made before the tween is set up on this bone: ArmaturePose::take refuses a
    // tween whose frame is not the bone's own.
    tweenData = new FrameData();
    releaseSlot(tween);
    tween = new Tween();
    tween->init(this);
    releaseSlot(displayManager);
    releaseSlot(worldInfo);
    worldInfo = new BaseData();
    releaseSlot(boneData);
    boneData = new BoneData();
    displayManager = new DisplayManager();
    displayManager->init(this);
    return true;
}

// The data must not be null, as its name and z-order are read at once. The display list is built
// from it last.
void Bone::setBoneData(BoneData* data) {
    restructurePose();
    mirel2d::replaceRetained(&boneData, data);
    setName(boneData->name);
    localZOrder = boneData->zOrder;
    displayManager->buildDisplayList(boneData);
}

void Bone::setArmature(Armature* owner) {
    // Runs before the owner changes, so it is the armature being left that drops its block with
    // this bone in it.
    restructurePose();
    armature = owner;
    if (armature != nullptr) {
        tween->setAnimation(armature->getAnimation());
        // The data version decides how the pose is composed and how updateZOrder reads a frame;
        // without armature data it is 0.
        dataVersion = armature->getArmatureData() != nullptr ? armature->getArmatureData()->version : 0;
        armatureParentBone = armature->getParentBone();
    } else {
        armatureParentBone = nullptr;
    }
}

void Bone::setChildArmature(Armature* child) {
    if (childArmature == child) {
        return;
    }
    restructurePose();
    if (child == nullptr && childArmature != nullptr) {
        childArmature->setParentBone(nullptr);
    }
    mirel2d::replaceRetained(&childArmature, child);
}

void Bone::setBlendFunc(const mirel2d::BlendFunc& blend) {
    if (!(blend == blendFunc)) {
        blendFunc = blend;
        blendDirty = true;
    }
}

void Bone::setLocalZOrder(int32_t z) {
    if (localZOrder != z) {
        Node::setLocalZOrder(z);
    }
}

// The entry for a walk on the objects: the recursion below works on the bone's own fields, which
// are stale until the block has written them back.
void Bone::update(float dt) {
    letGoOfPose();
    update(dt, 0);
}

void Bone::setTransformDirty(bool dirty) {
    // Releasing writes the block's dirty flag into this bone, so it must come before the
    // assignment or it would overwrite the new value.
    letGoOfPose();
    boneTransformDirty = dirty;
}

bool Bone::isTransformDirty() const {
    return poseBlock != nullptr ? poseBlock->dirtyOf(poseIndex) : boneTransformDirty;
}

mirel2d::Mat4 Bone::getNodeToArmatureTransform() const {
    return poseBlock != nullptr ? poseBlock->worldOf(poseIndex) : worldTransform;
}

// The caller may keep the pointer and write through it at any later time, which a block would not
// notice. The mark makes ArmaturePose::addTree refuse the bone, and so keeps its armature on the
// per-object update.
FrameData* Bone::getTweenData() const {
    letGoOfPose();
    handedOut = true;
    return tweenData;
}

BaseData* Bone::getWorldInfo() const {
    letGoOfPose();
    handedOut = true;
    return worldInfo;
}

void Bone::setParentBone(Bone* parent) {
    restructurePose();
    parentBone = parent;
}

void Bone::letGoOfPose() const {
    // A release clears this pointer in every bone of the block, so further calls cost one null
    // test.
    if (poseBlock != nullptr) {
        poseBlock->release();
    }
}

// Goes through the armature and not poseBlock: after a refused build that pointer is null, yet the
// changed tree has to be looked at again.
void Bone::restructurePose() const {
    if (armature != nullptr) {
        armature->restructurePose();
    }
}

void Bone::update(float dt, int depth) {
    // The children come next and are seldom in cache: their loads overlap this bone's work.
    for (mirel2d::Node* child : childBones) {
        const Bone* next = static_cast<const Bone*>(child);
        __builtin_prefetch(&next->boneTransformDirty);
        __builtin_prefetch(next->tweenData);
        __builtin_prefetch(next->worldInfo);
    }
    if (parentBone != nullptr) {
        // A moved parent moves its children: the parent's flag is still set here, because it is
        // cleared after its children have been updated.
        boneTransformDirty = boneTransformDirty || parentBone->isTransformDirty();
    }
    if (armatureParentBone != nullptr && !boneTransformDirty) {
        boneTransformDirty = armatureParentBone->isTransformDirty();
    }
    // A clean bone keeps the world it composed earlier, and its children can still read it.
    if (boneTransformDirty) {
        // The outer bone of a nested armature stands in as parent just for bones that have no
        // parent bone of their own.
        Bone* parent = parentBone != nullptr ? parentBone : armatureParentBone;
        if (parent != nullptr) {
            // A parent in another armature (a nested one's outer bone) may be on its block.
            parent->letGoOfPose();
        }
        const float* m = parent != nullptr ? parent->worldTransform.m : nullptr;
        // These four elements are the matrix's rotation, scale and skew part; the parent's
        // position is taken from its world info instead.
        const BoneTransformMath::Linear parentLinear =
            m != nullptr ? BoneTransformMath::Linear{m[0], m[1], m[4], m[5]} : BoneTransformMath::Linear{};
        const BoneTransformMath::Linear linear =
            composeWorld(*tweenData, dataVersion, *boneData, nodeTransform(), parentLinear,
                         parent != nullptr ? parent->worldInfo : nullptr, *worldInfo);
        copyExtras(*tweenData, *worldInfo);
        BoneTransformMath::toMatrix(linear, worldInfo->x, worldInfo->y, worldTransform);
        if (armatureParentBone != nullptr && armature != nullptr) {
            // The armature's own transform goes on the left, so it applies after the bone's.
            worldTransform = armature->getNodeToParentTransform() * worldTransform;
        }
    }

    // A bone without a shown display has nothing to refresh: no call for it.
    if (displayManager->getDisplayRenderNode() != nullptr) {
        BoneDisplayFactory::refreshDisplay(
            this, dt, boneTransformDirty || (armature != nullptr && armature->getArmatureTransformDirty()));
    }
    // Top bones start at depth 0. A bone at kMaxDepth is still updated but its children are not;
    // addTree refuses a tree that goes deeper, so the block never poses bones this walk would
    // skip.
    if (depth < kMaxDepth) {
        for (mirel2d::Node* child : childBones) {
            static_cast<Bone*>(child)->update(dt, depth + 1);
        }
    }
    // Cleared last, since the children read it above: cleared sooner, they would keep worlds
    // composed from the old parent.
    boneTransformDirty = false;
}

mirel2d::Mat4 Bone::getNodeToWorldTransform() const {
    const mirel2d::Mat4 world = getNodeToArmatureTransform();
    return armature != nullptr ? armature->getNodeToWorldTransform() * world : world;
}

// From kDurationToIndex on, a frame's z-order is an offset from the bone's: frame 2 on bone 5
// gives 7. In older data it is the whole value, giving 2. Z-order and colour stay in the frame
// even while a block holds the pose, so reading them needs no release.
void Bone::updateZOrder() {
    if (dataVersion >= versions::kDurationToIndex) {
        setLocalZOrder(tweenData->zOrder + boneData->zOrder);
    } else {
        setLocalZOrder(tweenData->zOrder);
    }
}

void Bone::updateColor() {
    mirel2d::Node* display = displayManager->getDisplayRenderNode();
    if (display == nullptr) {
        return;
    }
    // Each channel is the bone's displayed colour scaled by the frame's and cut down to a whole
    // number: 200 with a frame value of 128 gives 25600 / 255, so 100.
    display->setColor(mirel2d::Color3B(static_cast<uint8_t>(displayedColor.r * tweenData->r / 255),
                                       static_cast<uint8_t>(displayedColor.g * tweenData->g / 255),
                                       static_cast<uint8_t>(displayedColor.b * tweenData->b / 255)));
    display->setOpacity(static_cast<uint8_t>(displayedOpacity * tweenData->a / 255));
}

void Bone::updateDisplayedColor(const mirel2d::Color3B& parentColor) {
    realColor = mirel2d::Color3B::WHITE;
    Node::updateDisplayedColor(parentColor);
}

void Bone::updateDisplayedOpacity(uint8_t parentOpacity) {
    realOpacity = 255;
    // With the bone's own opacity taken as full, the parent's passes through unchanged: 128 gives
    // 255 * 128 / 255, again 128. The frame's alpha comes in afterwards, in updateColor.
    displayedOpacity = static_cast<uint8_t>(255 * parentOpacity / 255.0);
    updateColor();
    if (cascadeOpacityEnabled) {
        for (Node* child : children) {
            child->updateDisplayedOpacity(displayedOpacity);
        }
    }
}

ColliderDetector* Bone::getActiveCollider() const {
    DecorativeDisplay* active = displayManager->getActiveDecorativeDisplay();
    return active != nullptr ? active->getCollider() : nullptr;
}

void Bone::addChildBone(Bone* child) {
    restructurePose();
    if (childBones.empty()) {
        childBones.reserve(4);
    }
    // Adding a child twice leaves the list as it is.
    if (!childBones.contains(child)) {
        childBones.pushBack(child);
        child->setParentBone(this);
    }
}

void Bone::removeChildBone(Bone* child, bool recursion) {
    if (!childBones.contains(child)) {
        return;
    }
    restructurePose();
    if (recursion) {
        // Copied because each inner call erases from the child's own list. Without recursion the
        // child leaves with its subtree still attached.
        const mirel2d::Vector<mirel2d::Node*> grandchildren = child->childBones;
        for (mirel2d::Node* grandchild : grandchildren) {
            child->removeChildBone(static_cast<Bone*>(grandchild), true);
        }
    }
    child->setParentBone(nullptr);
    child->getDisplayManager()->setActiveDecorativeDisplay(nullptr);
    // Erased last, as the list may hold the last reference to the child used in the lines above.
    childBones.eraseObject(child);
}

void Bone::removeFromParent(bool recursion) {
    // A top bone has no parent bone, so for it this does nothing.
    if (parentBone != nullptr) {
        parentBone->removeChildBone(this, recursion);
    }
}

void Bone::addDisplay(DisplayData* displayData, int index) { displayManager->addDisplay(displayData, index); }

void Bone::addDisplay(mirel2d::Node* display, int index) { displayManager->addDisplay(display, index); }

void Bone::removeDisplay(int index) { displayManager->removeDisplay(index); }

void Bone::changeDisplayWithIndex(int index, bool force) { displayManager->changeDisplayWithIndex(index, force); }

void Bone::changeDisplayWithName(const std::string& displayName, bool force) {
    displayManager->changeDisplayWithName(displayName, force);
}

mirel2d::Node* Bone::getDisplayRenderNode() const { return displayManager->getDisplayRenderNode(); }

int Bone::getDisplayRenderNodeType() const { return displayManager->getDisplayRenderNodeType(); }

}  // namespace mirelstudio
