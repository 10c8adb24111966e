#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_render_object.h"

namespace zubo::render {
class IMaterial;
class ITexture;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

class FxTexture;
class ISfxHostModel;

// What both leading kinds share: the end point the lead reaches, fixed, in the effect's or the group's
// space, or on a bone or socket of a followed model, and the bounds around start and end.
class LeadingFxBase : public SfxBase, public ISceneDrawable {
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
    // Forgets the end effect when its node goes away with the effect's own.
    class EndEffectListener final : public ISpaceNode::IListener {
    public:
        explicit EndEffectListener(LeadingFxBase& owner) : owner(owner) {}
        void OnDestroy(ISpaceNode*) override { owner.endEffect = nullptr; }

    private:
        LeadingFxBase& owner;
    };

    bool IsTransparent() const override { return true; }
    // The frame's draw: the kind's quads in a block of the effect vertex pools.
    virtual void Render(render::ISceneContext& queue, bool visible) = 0;
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;
    render::IMaterial* GetMaterial() const { return draw.GetMaterial(); }
    render::ITexture* GetTexture() const { return texture; }
    // Quads the last Render queued.
    uint32_t GetDrawnQuads() const { return drawnQuads; }
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    void OnExpire() override;
    void UpdateFrame() override;
    // The effect base's, then the end effect's.
    void Restart() override;
    void Shutdown(bool directly) override;
    // Gives back the end effect, then the effect base's.
    void ReleaseResources() override;
    // The effect of "EndPosSfx", a child of the effect's node kept at the world end; null without one.
    ISfxBase* GetEndEffect() const { return endEffect; }

    // Follows a socket (or a bone) of a model whose node is given; a reset offset becomes zero. A model
    // without a node is refused: nothing could tell the effect that it went.
    bool EndPosAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t socket, bool resetOffset);
    bool EndPosBoneAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t bone, bool resetOffset);
    // Forgets the model and the socket; the bone index stays for a later socket-less attach.
    void EndPosDetach();
    int32_t GetSocketIndex() const { return socketIndex; }
    int32_t GetBoneIndex() const { return boneIndex; }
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
    // The viewing direction of the scene's camera (its rotation's third axis); false without one.
    bool GetCameraDirection(Vector3& out) const;
    // Keeps one reference to the description's loaded texture and the area of it drawn.
    void KeepTexture(render::ITexture* loaded, const FxTexture& source);
    // The draw item of the blend mode over the texture; without a renderer's material the effect lives
    // but draws nothing.
    void PrepareDraw(int32_t blendMode);
    // Gives back the draw item and the texture.
    void ReleaseDraw();
    // The checks every draw makes first: visible, neither inactive nor shut down, renderable, a material.
    bool CanRender(bool visible);
    // The texture's rectangle (left, top, right, bottom) in the area of it drawn.
    math3d::_Rect<float> GetTextureRect() const;
    // A block of the pool of the request kind for the quads, or null after logging the refusal.
    render::VertexPoolDynamic* RequestBlock(uint32_t quads, uint32_t verticesPerQuad, int32_t requestKind,
                                            const char* kindName, void** vertices, int32_t* block);
    // Queues the block with the world matrix.
    void QueueBlock(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block, const Matrix& world,
                    uint32_t quads);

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
    render::ITexture* texture = nullptr;
    uint32_t drawnQuads = 0;

private:
    // The previous model's listener goes; true when one was followed.
    bool Follow(ISfxHostModel* model, ISpaceNode* modelNode, bool resetOffset);
    void UpdateEndPos();
    void MakeEndEffect(const char* path);
    void ReleaseEndEffect();

    ISfxHostModel* followed = nullptr;
    ISpaceNode* followedNode = nullptr;
    int32_t socketIndex = -1;
    int32_t boneIndex = -1;
    EndPosListener listener{*this};
    ISfxBase* endEffect = nullptr;
    EndEffectListener endListener{*this};
    std::array<float, 4> atlasArea{0.0f, 0.0f, 1.0f, 1.0f};
    SfxDrawItem draw;
    SfxRenderObject drawObject;
};

}  // namespace zubo::world
