#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio {

class Armature;
class ArmaturePose;
class BaseData;
class BoneData;
class ColliderDetector;
class DisplayData;
class DisplayManager;
class FrameData;
class Tween;

// One bone of an armature: a node that draws nothing itself. It combines its rest transform, its
// tweened frame, its own node transform and its parent bone's world transform into a transform
// relative to the armature, and hands it to the display it shows. UI thread only.
class Bone final : public mirel2d::Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    ~Bone() override;
    size_t GetMemSize() const override { return sizeof(*this); }

    bool init() override;
    virtual bool init(const std::string& name);

    void setLocalZOrder(int32_t z) override;
    void update(float dt) override;
    mirel2d::Mat4 getNodeToWorldTransform() const override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const mirel2d::Color3B& parentColor) override;
    void updateColor() override;

    virtual void setTransformDirty(bool dirty);
    virtual bool isTransformDirty() const;
    virtual mirel2d::Mat4 getNodeToArmatureTransform() const;
    virtual ColliderDetector* getActiveCollider() const;
    virtual void setBoneData(BoneData* boneData);
    virtual BoneData* getBoneData() const { return boneData; }
    virtual void setArmature(Armature* armature);
    virtual Armature* getArmature() const { return armature; }
    virtual void setChildArmature(Armature* childArmature);
    virtual Armature* getChildArmature() const { return childArmature; }
    virtual DisplayManager* getDisplayManager() const { return displayManager; }
    virtual void setIgnoreMovementBoneData(bool ignore) { ignoreMovementBoneData = ignore; }
    virtual bool isIgnoreMovementBoneData() const { return ignoreMovementBoneData; }
    virtual bool getIgnoreMovementBoneData() const { return ignoreMovementBoneData; }
    virtual void setBlendFunc(const mirel2d::BlendFunc& blendFunc);
    virtual const mirel2d::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void setBlendDirty(bool dirty) { blendDirty = dirty; }
    virtual bool isBlendDirty() const { return blendDirty; }
    // The frame and the world info handed out are the bone's own from then on: its armature
    // updates it on the per-object path.
    virtual FrameData* getTweenData() const;
    virtual BaseData* getWorldInfo() const;

    Tween* getTween() const { return tween; }
    void addChildBone(Bone* child);
    void removeChildBone(Bone* child, bool recursion);
    void removeFromParent(bool recursion);
    void setParentBone(Bone* parent);
    Bone* getParentBone() const { return parentBone; }
    // Bones, held as nodes: the class is incomplete where its list is declared.
    const mirel2d::Vector<mirel2d::Node*>& getChildBones() const { return childBones; }
    void updateZOrder();

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(mirel2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    mirel2d::Node* getDisplayRenderNode() const;
    int getDisplayRenderNodeType() const;

    // Bone trees deeper than this are not updated below it.
    static constexpr int kMaxDepth = 128;

private:
    friend class Armature;
    friend class ArmaturePose;
    friend class Tween;

    Bone() { keepsTransformCopy = true; }
    // The block keeps a copy of the node's transform.
    void dropTransformCopy() override { letGoOfPose(); }
    void update(float dt, int depth);
    // The node's own transform, as the update adds it: its skews with its rotations in radians.
    struct NodeTransform {
        float x, y, scaleX, scaleY, turnX, turnY;
    };
    NodeTransform nodeTransform() const;
    // The world info's pose from the tweened frame, the rest, the node's own transform and the
    // parent's world, for the per-object update; the info takes the frame's other fields as they
    // are (copyExtras). Returns the linear part of the world transform; its translation is the
    // info's x and y.
    template <typename Tweened, typename Rest, typename Info>
    [[gnu::always_inline]] static BoneTransformMath::Linear composeWorld(const Tweened& tweened, float version,
                                                                         const Rest& rest, const NodeTransform& node,
                                                                         const BoneTransformMath::Linear& parentLinear,
                                                                         const Info* parentInfo, Info& info);
    // composeWorld in its three steps, for a walk that takes each over many bones: the info's
    // scales and skews, with its x and y still the bone's own; the linear part from them; then the
    // x and y in the parent's space.
    template <typename Tweened, typename Rest, typename Info>
    [[gnu::always_inline]] static void composeOwn(const Tweened& tweened, float version, const Rest& rest,
                                                  const NodeTransform& node, const Info* parentInfo, Info& info);
    template <typename Info>
    [[gnu::always_inline]] static void placeInParent(const BoneTransformMath::Linear& parentLinear,
                                                     const Info& parentInfo, Info& info);
    template <typename Tweened, typename Info>
    static void copyExtras(const Tweened& tweened, Info& info);
    // Writes the dense block's copy back, when it holds one: before the bone's own state is read
    // or changed by anything but the block.
    void letGoOfPose() const;
    // The tree, the armature or the shown display changed: the block is rebuilt.
    void restructurePose() const;

    BoneData* boneData = nullptr;
    mirel2d::WeakLink<Armature> armature;
    Armature* childArmature = nullptr;
    DisplayManager* displayManager = nullptr;
    bool ignoreMovementBoneData = false;
    mirel2d::BlendFunc blendFunc = mirel2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendDirty = false;
    Tween* tween = nullptr;
    FrameData* tweenData = nullptr;
    mirel2d::WeakLink<Bone> parentBone;
    bool boneTransformDirty = true;
    mirel2d::Mat4 worldTransform;
    BaseData* worldInfo = nullptr;
    mirel2d::WeakLink<Bone> armatureParentBone;
    float dataVersion = 0;
    mirel2d::Vector<mirel2d::Node*> childBones;
    // Set while the armature's dense block holds this bone's frame pose, world info, world
    // transform and dirty flag: the fields above are then stale.
    ArmaturePose* poseBlock = nullptr;
    int poseIndex = 0;
    // The frame or the world info went to a caller who may keep and write it.
    mutable bool handedOut = false;
};

}  // namespace mirelstudio
