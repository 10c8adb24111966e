#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/emitter.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::render {
class IMaterial;
class ISceneContext;
class ITechnique;
class ITexture;
class RenderContext;
class RenderOverrides;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::utils {
class Task;
}

namespace zubo::world {

class EffectComponent;
class FxTexture;
class ParticlePolyFxData;
struct TextureTrimInfo;

// The particle system drawn on the processor (effect kind 0): every live particle one textured quad,
// written each frame into a vertex block of the shared effect pools in world space. Main thread.
class ParticlePoly : public Emitter, public ISceneDrawable, private IMergeableSfx {
public:
    // Facing, up and right axes of the frame's quads.
    struct BillboardAxes {
        Vector3 facing{0.0f, 0.0f, 1.0f};
        Vector3 up{0.0f, 1.0f, 0.0f};
        Vector3 right{1.0f, 0.0f, 0.0f};
    };
    // Format 1: position, normal, colour and one texture coordinate; 36 bytes.
    struct PlainVertex {
        Vector3 position;
        Vector3 normal{0.0f, 0.0f, -1.0f};
        uint32_t color = 0;
        float u = 0.0f;
        float v = 0.0f;
    };
    // Half extents and colour of a particle this frame.
    struct Look {
        uint32_t color = 0xFFFFFFFFu;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The vertex formats of the frame's block: plain, two frames blended, soft, soft with two frames,
    // and a custom material's (the pool of each is the format's request kind).
    static constexpr int32_t kPlainFormat = 1;
    static constexpr int32_t kSpriteBlendFormat = 2;
    static constexpr int32_t kSoftFormat = 3;
    static constexpr int32_t kSoftSpriteBlendFormat = 4;
    static constexpr int32_t kCustomFormat = 5;
    // The sprite frame a particle shows: its rectangle and the next one's in the atlas area, the
    // weight of the current frame (0 to 255) and the frame's index.
    struct SpriteFrame {
        std::array<float, 4> rect{0.0f, 0.0f, 1.0f, 1.0f};
        std::array<float, 4> next{0.0f, 0.0f, 1.0f, 1.0f};
        uint32_t weight = 255;
        uint32_t index = 0;
    };

    // What the texture and the material of a frame's block are made of.
    struct DrawingSettings {
        const char* texture = "";
        const char* decalTech = "";
        FxTexture* loadedTexture = nullptr;
        // The description's shader component; null for none.
        const EffectComponent* shader = nullptr;
        int32_t sprWorkMode = 0;
        bool isSprBlend = false;
        bool sprStartRandom = true;
        // The description asks for soft particles facing the camera.
        bool soft = false;
    };

    ParticlePoly();
    ~ParticlePoly() override;
    static ParticlePoly* Create();

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override;
    void UpdateFrame() override;
    bool IsRenderable() override;
    void OnExpire() override;
    void SetActive(bool on) override;
    // The emitter's, once a running update has finished with the particles.
    void Restart() override;
    void Shutdown(bool directly) override;
    // The effect's rate, then the texture's, so sprite animations keep pace.
    void SetFrameRate(float rate) override;
    // The material builds its techniques again; the level itself is not used.
    void OnRenderLevelChanged(int32_t) override { draw.RebuildMaterial(); }
    // Weighs a thumbnail texture by the system's projected size.
    void OnProjectedSize(float ratio) override;
    // The scene's macros on the description's own material; when one changed, the draw item takes a
    // new instance of it and the merge key is made again.
    void OnSceneMacros(const SceneMacro* macros, uint32_t count) override;
    void UpdateBoundingBox() override;
    // Keeps the scene's bucket of like effects and gives the node the bucket's shared box (local
    // space), or with "DisableBB" an empty world box.
    void ResetNodeBounds(ParticleMergeBucket* bucket) override;
    ParticleMergeBucket* GetMergeBucket() const { return mergeBucket; }
    // The record of where this data's particles can reach: its box becomes the node's (an empty box
    // with DisableBB). Null takes it back.
    void SetPathBounds(EmitterPathBounds* bounds) override;
    // "FOG_ENABLE" and "SKY_ENABLE" of the draw item's material (each new one takes the effect's switches).
    void ApplyFogSky(bool fog, bool sky) override;
    const EmitterPathBounds* GetPathBounds() const { return pathBounds; }
    float GetSortDepth(const Vector3& point, const Vector3& direction) override;
    float GetSortDistance(const Vector3& point) override;
    float GetParticleExtent() const override { return GetMaxParticleRadius(); }
    uint32_t GetMemSize() const override;

    // The emitter's update, then the shader component's at the effect's time fraction.
    using SfxBase::Update;
    void Update(float dt);
    // With multi-threaded particles, waits for the frame's update on the worker threads, then gives
    // the node its bounds and the effect the state the update asked for; nothing otherwise.
    void SyncUpdateTask();
    bool HasUpdateTask() const { return updateTask != nullptr; }
    void ReleaseResources() override;
    // Axes from the camera's rotation rows (right, up, viewing direction) and the effect's rotation.
    BillboardAxes BuildBillboardAxes(const math3d::Matrix3& camera, const math3d::Matrix3& world) const;
    // c0 left top, c1 right top, c2 right bottom, c3 left bottom.
    void ComputeQuadCorners(Particle& particle, const Look& look, const BillboardAxes& axes,
                            Vector3 (&corners)[4]) const;
    // Colour and size at the particle's life fraction; the previous particle's colour stays for
    // colour types outside 0 to 3.
    Look GetLook(const Particle& particle, uint32_t previousColor) const;
    // Four format-1 vertices a live particle in the emitter's order, at most count particles; the
    // colour of the last one written.
    uint32_t FillPlain(PlainVertex* vertices, int32_t count, const BillboardAxes& axes);
    // The vertices of a format (its stride a vertex, four a particle or the trim outline's points) for at
    // most count particles in the emitter's order; with trim outlines also their indices, shifted by the
    // base vertex. The colour of the last one written.
    uint32_t FillVertices(uint8_t* out, int32_t format, int32_t count, const BillboardAxes& axes,
                          uint16_t* indices = nullptr, uint32_t baseVertex = 0);
    // The trim outline the particles draw in place of quads; null for quads.
    const TextureTrimInfo* GetTrim() const { return trim; }
    uint32_t GetVerticesPerParticle() const;
    uint32_t GetTrianglesPerParticle() const;
    static uint32_t GetFormatStride(int32_t format);
    // The format this frame's block takes: custom material 5, else by sprite blending and soft.
    int32_t GetVertexFormat() const;
    // The description's own material ("DecalTech"), of which the draw item's material is an instance.
    render::IMaterial* GetCustomMaterial() const { return customMaterial.Get(); }
    // The four words format 5 vertices carry, found on first use (sfx_own_material.h).
    const std::array<uint32_t, 4>& GetCustomSlots();
    // The frame of a sprite sheet at the particle's life; the whole atlas area for other textures.
    SpriteFrame GetSpriteFrame(const Particle& particle, bool plainFormat) const;
    // The frame's draw: one vertex block of the live particles, one draw item in the queue; with merged
    // effect rendering on, the effect joins the batch of like effects instead.
    virtual void Render(render::ISceneContext& queue, bool visible);
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;
    render::ITexture* GetTexture() const { return texture; }
    bool IsSpriteSheet() const { return spriteSheet; }
    render::IMaterial* GetMaterial() const { return draw.GetMaterial(); }
    render::RenderContext* GetRenderContext() const { return draw.GetContext(); }
    // Particles drawn by the last Render.
    int32_t GetDrawnCount() const { return drawnCount; }
    float GetMaxScaleFactor() const;
    float GetMaxParticleRadius() const { return maxScaleFactor * maxRadius; }
    // The key under which like effects draw together.
    uint32_t GetMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity);
    // The key of the effect's texture and the variant its material is made of.
    uint32_t GetMergeKey();
    // Number of samples of the baked tables; 0 when curves are evaluated per particle.
    uint32_t GetBakedSampleCount() const { return bakedSamples; }
    const std::vector<uint32_t>& GetBakedColors() const { return bakedColors; }
    const std::vector<float>& GetBakedWidths() const { return bakedWidths; }
    const std::vector<float>& GetBakedHeights() const { return bakedHeights; }

    float minRadius = 10.0f;
    float maxRadius = 10.0f;
    float textureRotation = 0.0f;
    bool textureFlip = false;
    bool alongMoveDir = true;
    Vector3 particleDir{0.0f, 1.0f, 0.0f};
    int32_t colorType = 1;
    int32_t dirType = 0;
    float orientationSign = 1.0f;
    bool disableBB = false;
    uint32_t scaleStyle = 0;
    int32_t blendMode = 1;
    int32_t trackCacheType = 0;
    // 2 (no sprite animation) for a texture that is not a sprite sheet.
    int32_t sprWorkMode = 2;
    float sprSpeedRate = 1.0f;
    bool spriteBlend = false;
    bool soft = false;
    math3d::ColorCurve effectColor;
    math3d::ColorCurve particleColor;
    math3d::Curve widthCurve;
    math3d::Curve heightCurve;
    float fadeFactor = 1.0f;
    // The effect's scale, which multiplies every particle's extents.
    Vector3 effectScale{1.0f, 1.0f, 1.0f};

protected:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;

    // The kinds that draw their particles otherwise.
    explicit ParticlePoly(int32_t kind);
    void Destroy() override;
    // The texture, its sprite settings, the material of the blend mode's variant and the draw item;
    // false (logged) when the texture is missing.
    bool PrepareDrawing(const DrawingSettings& settings);
    void ReleaseDrawing();
    // The checks every frame's draw makes first: visible, neither inactive nor shut down, renderable and
    // not faded out; the update task has finished once it answers true.
    bool BeginRender(bool visible);
    // The billboard axes of the scene's camera and the effect's rotation.
    BillboardAxes GetFrameAxes();
    // The node's bounds, kept until the main thread gives them to the node.
    void ApplyBounds(const math3d::BoundingBox& box);
    // A box shared by like effects, in the node's space (an empty one with DisableBB).
    void GiveNodeSharedBounds(const math3d::BoundingBox* shared);
    // The draw item over the pool's block, queued with drawn particles counted.
    void QueueBlock(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block, int32_t drawn);
    // "EffectColorName": the material parameter that takes a colour after each fill (at most 31
    // characters kept), and its key.
    void KeepEffectColorName(const char* name);
    // The colour as four floats in the named parameter; nothing without a name.
    void SetEffectColorParam(uint32_t argb);
    // The colour a fill of that many particles leaves for the parameter: the last one's look.
    uint32_t LastLookColor(int32_t count) const;

    render::ITexture* texture = nullptr;
    bool spriteSheet = false;
    // Null unless the description brings its own material.
    SfxOwnMaterial customMaterial{SfxOwnMaterial::SlotOrder::kByName};
    char effectColorName[32] = {};
    uint32_t effectColorHash = 0;
    SfxDrawItem draw;
    SfxRenderObject drawObject;
    int32_t drawnCount = 0;

private:
    // Like effects of one key draw as one block (sfx_render_merger.h): a quad a particle over the pool's
    // quad indices, or a trim outline with its own.
    uint32_t GetMergedVertexCount() override {
        return GetVerticesPerParticle() * static_cast<uint32_t>(GetParticlesToDraw());
    }
    uint32_t GetMergedTriangleCount() override {
        return GetTrianglesPerParticle() * static_cast<uint32_t>(GetParticlesToDraw());
    }
    int32_t GetMergedFormat() override { return GetVertexFormat(); }
    bool UsesPoolQuadIndices() override { return trim == nullptr; }
    void WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) override;
    void QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) override;
    const char* GetMergedFileName() override { return fileName.c_str(); }
    const char* GetMergedName() override { return name; }
    int32_t GetParticlesToDraw() const { return std::max(0, std::min(liveCount, capacity)); }
    bool JoinsMergedBatch();
    void BakeCurveTables();
    // The curve's normalised time at the particle's life fraction, for a table of N samples.
    template <typename Curve>
    static float TableTime(const Curve& curve, float fraction);

    ParticleMergeBucket* mergeBucket = nullptr;
    EmitterPathBounds* pathBounds = nullptr;
    const TextureTrimInfo* trim = nullptr;
    std::shared_ptr<utils::Task> updateTask;
    float taskDt = 0.0f;
    bool boundsPending = false;
    math3d::BoundingBox pendingBounds;
    float maxScaleFactor = 1.0f;
    uint32_t bakedSamples = 0;
    std::vector<uint32_t> bakedColors;
    std::vector<float> bakedWidths;
    std::vector<float> bakedHeights;
    uint32_t mergeKey = 0;
    bool spriteStartRandom = true;

protected:
    std::array<float, 4> atlasArea{0.0f, 0.0f, 1.0f, 1.0f};
    // The description's texture holder, which outlives the effect.
    FxTexture* loadedTexture = nullptr;
    // The sheet's total time in milliseconds; 0 shows frame 0.
    float spriteTotalMs = 0.0f;
};

}  // namespace zubo::world
