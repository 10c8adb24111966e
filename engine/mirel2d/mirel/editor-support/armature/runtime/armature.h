#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_pose.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d::hal {
class BufferSlots;
class VertexBuffer;
}  // namespace mirel2d::hal

namespace mirelstudio {

class ArmatureAnimation;
class ArmatureData;
class BatchNode;

// The scene-graph node of a skeletal animation, built by name from the data manager's armature and
// animation data: one bone per bone of the data, an animation player driving them, and the bones'
// displays drawn in child order. It may hang inside another armature as a bone's display.
class Armature : public mirel2d::Node, public mirel2d::BlendProtocol {
public:
    static Armature* create();
    // Null, with a line, for a name the manager lacks.
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);
    ~Armature() override;

    size_t GetMemSize() const override;
    void setAnchorPoint(const mirel2d::Vec2& point) override;
    const mirel2d::Vec2& getAnchorPointInPoints() const override { return rawAnchorPointInPoints; }
    void onEnter() override;
    void onExit() override;
    void draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) override;
    mirel2d::Rect getBoundingBox() const override;
    void update(float dt) override;
    const mirel2d::Mat4& getNodeToParentTransform() const override;
    bool init() override;

    virtual bool init(const std::string& name, Bone* parentBone);
    virtual bool init(const std::string& name);
    virtual void addBone(Bone* bone, const std::string& parentName);
    virtual Bone* getBone(const std::string& name) const;
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    virtual void removeBone(Bone* bone, bool recursion);
    virtual void updateOffsetPoint();
    virtual const mirel2d::Vec2& getOffsetPoints() const { return offsetPoint; }
    // The armature holds its animation and its data.
    virtual void setAnimation(ArmatureAnimation* animation);
    virtual ArmatureAnimation* getAnimation() const { return animation; }
    virtual bool getArmatureTransformDirty() const { return armatureTransformDirty; }
    // Outlines the active colliders' bodies, as the current model-view places them, in a custom
    // command of the renderer: each edge a line of the plain position shader.
    virtual void drawContour();
    virtual void setArmatureData(ArmatureData* data);
    virtual ArmatureData* getArmatureData() const { return armatureData; }
    virtual void setParentBone(Bone* parentBone);
    virtual Bone* getParentBone() const { return parentBone; }
    virtual void setVersion(float value) { version = value; }
    virtual float getVersion() const { return version; }
    virtual void setBatchNode(BatchNode* node);
    virtual BatchNode* getBatchNode() const { return batchNode; }

    void setBlendFunc(const mirel2d::BlendFunc& blend) override { blendFunc = blend; }
    const mirel2d::BlendFunc& getBlendFunc() const override { return blendFunc; }

    Bone* getBoneAtPoint(float x, float y) const;
    const mirel2d::Map<std::string, Bone*>& getBoneDic() const { return boneDic; }
    const mirel2d::Vector<Bone*>& getTopBones() const { return topBones; }
    // Whether the bones' state is held by the dense block (the last update ran on it): the tests'
    // window onto the block.
    bool playsOnPoseBlock() const { return pose.holds(); }
    // The bones' tree, links or displays changed: the dense block lets go and looks again.
    void restructurePose() { pose.restructure(); }

    // Armatures nested as bone displays deeper than this, one showing itself included, are not made.
    static constexpr int kMaxNesting = 16;
    // Armatures one outermost build may make through nested displays, whatever their fan-out.
    static constexpr int kMaxNestedArmatures = 4096;

private:
    Armature() = default;
    // Parents first; null past the bone depth. inProgress marks the names being made, so that
    // bones whose parents form a cycle become top bones.
    Bone* createBone(const std::string& boneName, std::vector<std::string>& inProgress);

    ArmatureData* armatureData = nullptr;
    mirel2d::WeakLink<BatchNode> batchNode;
    mirel2d::WeakLink<Bone> parentBone;
    float version = 0;
    mutable bool armatureTransformDirty = true;
    mirel2d::Map<std::string, Bone*> boneDic;
    mirel2d::Vector<Bone*> topBones;
    mirel2d::BlendFunc blendFunc = mirel2d::BlendFunc::ALPHA_PREMULTIPLIED;
    mirel2d::Vec2 offsetPoint;
    mirel2d::Vec2 rawAnchorPointInPoints;
    ArmatureAnimation* animation = nullptr;
    // What the contour command draws when the renderer runs it.
    mirel2d::CustomCommand contourCommand;
    std::vector<mirel2d::V2F_C4B_T2F> contourVertices;
    mirel2d::Mat4 contourTransform;
    std::shared_ptr<mirel2d::hal::VertexBuffer> contourBuffer;
    std::shared_ptr<mirel2d::hal::BufferSlots> contourSlots;
    ArmaturePose pose;
};

}  // namespace mirelstudio
