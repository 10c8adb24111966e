#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/smooth_controller.h"

namespace zubo {
template <typename T, uint32_t N, size_t Alignment>
class BlockPool;
}

namespace zubo::render {
class IMaterial;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

class FxTexture;
class ISfxDecal;
class SpriteFxData;
struct TextureTrimInfo;

// One textured quad at the effect's node (kind 6): coloured over the effect's life, faded in and out,
// turned to the camera or along a fixed direction, stepped through the frames of a sprite sheet.
class SpriteFx final : public SfxBase, public ISceneDrawable, private IMergeableSfx {
public:
    // Vertex format ids: plain, sprite blend, soft, soft sprite blend, layered material.
    enum VertexFormat : int32_t { kPlain = 1, kSpriteBlend = 2, kSoft = 3, kSoftSpriteBlend = 4, kLayered = 5 };
    // The frame a draw shows: its rectangle, the next frame's and the blend factor between them.
    struct Frame {
        math3d::_Rect<float> rect{0.0f, 0.0f, 1.0f, 1.0f};
        math3d::_Rect<float> next{0.0f, 0.0f, 1.0f, 1.0f};
        float blend = 1.0f;
    };
    // The four corners in draw order, each placed in the world, and the normal they share.
    struct Quad {
        Vector3 corners[4];
        Vector3 normal;
    };

    static SpriteFx* Create();
    void Destroy() override;

    float GetSortDepth(const Vector3& point, const Vector3& direction) override;
    float GetSortDistance(const Vector3& point) override;
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Shutdown(bool directly) override;
    void SetState(int32_t newState) override;
    void SetFrameRate(float rate) override;
    uint32_t GetMemSize() const override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    bool IsRenderable() override;
    // The material builds its techniques again; the level itself is not used.
    // "FOG_ENABLE" and "SKY_ENABLE" of the draw item's material (each new one takes the effect's switches).
    void ApplyFogSky(bool fog, bool sky) override;
    void OnRenderLevelChanged(int32_t) override { draw.RebuildMaterial(); }
    // Weighs a thumbnail texture by the sprite's projected size.
    void OnProjectedSize(float ratio) override;
    // The scene's macros on the layered material; when one changed, the draw item takes a new instance
    // of it and the merge key is made again.
    void OnSceneMacros(const SceneMacro* macros, uint32_t count) override;
    // The frame's draw: a decal sprite's decal, or the quad in a vertex block of the effect pools; with
    // merged effect rendering on, the sprite joins the batch of like sprites instead.
    void Render(render::ISceneContext& queue, bool visible);
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;
    // The decal part of a draw: the decal is made at the first draw of a decal sprite in a scene with
    // decals, and tried again at the next when the scene's manager gives none.
    void DrawDecal();
    ISfxDecal* GetDecal() const { return decalObject; }
    void ClearColorFrames() {
        color = math3d::ColorCurve{};
        colorSpan = {};
    }
    // A key at a fraction of the life span (ARGB).
    void AddColorFrame(float fraction, uint32_t argb) {
        color.AddKey(fraction, argb);
        colorSpan = {};
    }

    // The draw's colour at a life fraction: the colour curve, its alpha by the alpha percent and the
    // distance fade, each channel by the smooth colour's when there is one.
    uint32_t ColorAt(float u) const;
    // The sheet's frame at a life fraction; the whole texture without a sheet.
    Frame FrameAt(float u) const;
    // The quad at the node's world placement, taken again only when the placement or the orientation
    // changed.
    const Quad& BuildQuad() const { return Place().quad; }
    // The vertex format the sprite draws with.
    int32_t GetVertexFormat() const { return vertexFormat; }
    uint32_t GetVertexCount() const;
    uint32_t GetTriangleCount() const;
    // Writes the sprite's vertices in its format and its 16-bit indices from the block's first vertex;
    // the layered format takes its four texture-slot values.
    void FillVertices(void* vertices, uint16_t* indices, uint32_t baseVertex, const Quad& quad, const Frame& frame,
                      uint32_t argb);
    // The frame's fill in one pass: the quad, the frame at the life fraction and the given colour.
    void FillAt(void* vertices, uint16_t* indices, uint32_t baseVertex, float u, uint32_t argb);
    // The description's own material ("DecalTech"), of which the draw item's material is an instance;
    // null for none.
    render::IMaterial* GetLayeredMaterial() const { return layeredMaterial.Get(); }
    // The four texture-slot words of the layered format, found on first use (sfx_own_material.h).
    const std::array<uint32_t, 4>& GetLayeredSlots();
    // The 32-bit hash of the texture, the material, the blend group, the kind and the render bias.
    uint32_t GetMergeKey(uintptr_t deviceTexture, uintptr_t material);
    // The key of the sprite's texture and the variant its material is made of.
    uint32_t GetMergeKey();
    void ForgetMergeKey() { mergeKeyComputed = false; }

    // The world switch the sprites read: sorting of the additive modes.
    static void SetSortAdditiveModes(bool on);

    render::IMaterial* GetMaterial() const { return draw.GetMaterial(); }
    render::ITexture* GetTexture() const { return texture; }
    // Vertices of the last quad drawn; 0 when the last draw drew none.
    uint32_t GetDrawnVertices() const { return drawnVertices; }
    int32_t GetSortClass() const { return sortClass; }
    float GetAspectRatio() const { return aspectRatio; }
    bool IsSpriteBlend() const { return spriteBlend; }
    bool IsSoft() const { return soft; }
    int32_t GetSpriteDuration() const { return spriteDuration; }
    const math3d::Matrix3& GetOrientation() const { return orientation; }
    uint32_t GetSmoothColor() const { return smoothColor; }

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;
    SpriteFx() : SfxBase(6) {}
    ~SpriteFx() override;
    // Another node's stamps say nothing of this one's.
    void SetSpaceNode(ISpaceNode* node) override {
        SfxBase::SetSpaceNode(node);
        placement.nodeStamp = 0;
    }
    // What the fill takes once while the node's world placement and the orientation stay: the corners,
    // the normal, and the soft formats' centre and radius.
    struct Placement {
        Quad quad;
        Vector3 centre;
        float scaledRadius = 0.0f;
        // The node's world stamp they were taken at; 0 takes them again.
        uint32_t nodeStamp = 0;
    };
    const Placement& Place() const;
    // Sets the vertex format from the layered material, the sprite blend and the soft switch.
    void TakeVertexFormat();
    void UpdateOrientation();
    // A new orientation takes the placement again.
    void SetOrientation(const math3d::Matrix3& turned);
    bool SceneSupportsDecals() const;
    void UpdateDecal();
    bool IsAnimatedTexture() const;
    // A rectangle of the texture in the area of it the sprite draws.
    math3d::_Rect<float> InAtlas(const math3d::_Rect<float>& rect) const;
    // Gives back the draw item and the texture.
    void ReleaseDrawing();
    // Like sprites of one key draw as one block (sfx_render_merger.h), each with its own indices.
    uint32_t GetMergedVertexCount() override { return GetVertexCount(); }
    uint32_t GetMergedTriangleCount() override { return GetTriangleCount(); }
    int32_t GetMergedFormat() override { return GetVertexFormat(); }
    bool UsesPoolQuadIndices() override { return false; }
    void WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) override;
    void QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) override;
    const char* GetMergedFileName() override { return fileName.c_str(); }
    const char* GetMergedName() override { return name; }
    // The sprite's colour parameter, when the description names one.
    void SetColorParameter(uint32_t argb);

    // What the frame's fill reads, side by side: a sprite's fill then touches few cache lines.
    mutable Placement placement;
    mutable math3d::ColorCurve::Span colorSpan;
    uint32_t smoothColor = 0xFFFFFFFF;
    render::ITexture* texture = nullptr;
    const TextureTrimInfo* trim = nullptr;
    // The whole texture's rectangle in the atlas, mapped once with the area.
    math3d::_Rect<float> wholeInAtlas{0.0f, 0.0f, 1.0f, 1.0f};
    // Follows the layered material, the sprite blend and the soft switch (TakeVertexFormat).
    int32_t vertexFormat = kPlain;
    bool spriteBlend = false;
    bool soft = false;
    math3d::ColorCurve color;
    int32_t dirType = 0;
    Vector3 direction{0.0f, 1.0f, 0.0f};
    float directionRotate = 0.0f;
    float radius = 0.0f;
    int32_t blendMode = 1;
    int32_t sortClass = 1;
    bool decal = false;
    float decalYMax = 20.0f;
    int32_t sprWorkMode = 0;
    float sprSpeedRate = 1.0f;
    float randomStart = 0.0f;
    float textureRotation = 0.0f;
    float randomRotation = 0.0f;
    bool textureFlip = false;
    float aspectRatio = 1.0f;
    SmoothController smooth;
    int32_t spriteDuration = 0;
    int32_t previousFrameTime = 0;
    float spriteStartTime = 0.0f;
    math3d::Matrix3 orientation;
    uint32_t mergeKey = 0;
    float roundRadius = 0.0f;
    const char* decalTech = "";
    const char* decalColorName = "";
    // Taken once from the name: the colour is set every frame the sprite draws.
    uint32_t decalColorHash = 0;
    ISfxDecal* decalObject = nullptr;
    std::array<float, 4> atlasArea{0.0f, 0.0f, 1.0f, 1.0f};
    // The description's texture holder, which outlives the sprite.
    FxTexture* loadedTexture = nullptr;
    // Null unless the description brings its own material.
    SfxOwnMaterial layeredMaterial{SfxOwnMaterial::SlotOrder::kTable};
    SfxDrawItem draw;
    SfxRenderObject drawObject;
    uint32_t drawnVertices = 0;
};

}  // namespace zubo::world
