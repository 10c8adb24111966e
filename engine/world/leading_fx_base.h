#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/i_space_node.h"
#include "engine/world/sfx_base.h"

namespace zubo::world {

class ISfxHostModel;

// What both leading kinds share: the end point the lead reaches, fixed, in the effect's or the group's
// space, or on a bone or socket of a followed model, and the bounds around start and end.
class LeadingFxBase : public SfxBase {
public:
    // Forgets the followed model when its node goes away or leaves the scene.
    class EndPosListener final : public ISpaceNode::IListener {
    public:
        explicit EndPosListener(LeadingFxBase& owner) : owner(owner) {}
        void OnDestroy(ISpaceNode*) override { owner.EndPosDetach(); }
        void OnLeaveScene(INodeScene*) override { owner.EndPosDetach(); }

    private:
        LeadingFxBase& owner;
    };

    bool IsTransparent() const { return true; }
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    void OnExpire() override;
    void UpdateFrame() override;

    // Follows a socket (or a bone) of a model whose node is given; a reset offset becomes zero.
    void EndPosAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t socket, bool resetOffset);
    void EndPosBoneAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t bone, bool resetOffset);
    void EndPosDetach();
    const Vector3& GetEndPos() const { return endPos; }
    void SetEndPos(const Vector3& offset) { endPos = offset; }
    const Vector3& GetWorldEndPos() const { return worldEndPos; }
    const Vector3& GetEndDir() const { return endDir; }
    ISfxHostModel* GetFollowedModel() const { return followed; }
    float GetBoundsRadius() const { return boundsRadius; }
    bool IsZBufferEnabled() const { return zBuffer; }
    float GetRoundRadius() const { return roundRadius; }

protected:
    explicit LeadingFxBase(int32_t kind) : SfxBase(kind) {}
    ~LeadingFxBase() override;

    // The kinds set the bounds radius from their sizes.
    virtual void UpdateBoundsRadius() {}
    // The node's world bounds become the box around its position and the world end, grown by the radius.
    void UpdateBoundingBox();

    Vector3 endPos{5.0f, 0.0f, 0.0f};
    Vector3 worldEndPos;
    Vector3 endDir;
    int32_t endPosType = 0;
    float alongStartDir = 0.0f;
    float alongEndDir = 0.0f;
    float boundsRadius = 0.0f;
    bool zBuffer = false;
    // The leading kind's, negated as read.
    float roundRadius = 0.0f;

private:
    void Follow(ISfxHostModel* model, ISpaceNode* modelNode, bool resetOffset);
    void UpdateEndPos();

    ISfxHostModel* followed = nullptr;
    ISpaceNode* followedNode = nullptr;
    int32_t socketIndex = -1;
    int32_t boneIndex = -1;
    EndPosListener listener{*this};
};

}  // namespace zubo::world
