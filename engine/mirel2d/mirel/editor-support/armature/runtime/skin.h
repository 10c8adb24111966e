#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirelstudio {

class Armature;
class Bone;

// The sprite of a bone's image display: its quad comes from the bone's world transform and its
// own offset, in armature space, not from the node tree.
class Skin : public mirel2d::Sprite {
public:
    static Skin* create();
    static Skin* create(const std::string& fileName);
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    size_t GetMemSize() const override { return sizeof(*this); }

    // Fails with a line when the frame cache lacks the frame.
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& fileName);

    void draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) override;
    void updateTransform() override;
    mirel2d::Mat4 getNodeToWorldTransform() const override;
    mirel2d::Mat4 getNodeToWorldTransformAR() const;

    virtual void setSkinData(const BaseData& data);
    virtual const BaseData& getSkinData() const { return skinData; }
    virtual void setBone(Bone* bone);
    virtual Bone* getBone() const { return bone; }
    virtual const std::string& getDisplayName() const { return displayName; }
    void updateArmatureTransform();
    // The corners the last transform update gave.
    const mirel2d::V3F_C4B_T2F_Quad& getSkinQuad() const { return skinQuad; }

private:
    Skin() = default;

    BaseData skinData;
    mirel2d::WeakLink<Bone> bone;
    mirel2d::WeakLink<Armature> armature;
    mirel2d::Mat4 skinMatrix;
    std::string displayName;
    mirel2d::V3F_C4B_T2F_Quad skinQuad{};
    mirel2d::QuadCommand quadCommand;
};

}  // namespace mirelstudio
