#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/poly_tube_color_table.h"
#include "engine/world/effects/poly_tube_ribbon.h"
#include "engine/world/effects/poly_tube_trail.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class FxTexture;
class PolytubeFxData;

// False, logged, for a technique or colour parameter name longer than the materials take (31 characters):
// a cut name would name another one.
bool AcceptsPolyTubeMaterialNames(const char* decalTech, const char* effectColorName, const char* effectName);
// The description's texture (with its own material of "DecalTech"), loaded once; null, logged, without a
// virtual texture or without its texture (emptyMessage).
render::ITexture* LoadPolyTubeTexture(FxTexture& loaded, const char* name, const char* decalTech,
                                      const char* emptyMessage);

// The poly-tube trail (kind 12): while the effect moves it drops nodes along its path, each living for
// the section life span, and each frame draws a ribbon of quads through the living ones, textured along
// its length and coloured by its curves, with wobble, wind, interpolated points and an early stop that
// lets it linger. Like trails may draw as one batch (sfx_render_merger.h). Main thread.
class PolyTubeFx : public SfxBase, public ISceneDrawable, private IMergeableSfx {
public:
    // Six vertices a segment in one block of the effect pools.
    static constexpr uint32_t kMostSegments = 8192 / kPolyTubeVerticesPerSegment;

    PolyTubeFx() : SfxBase(12) {}
    ~PolyTubeFx() override;

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void OnEnterScene(INodeScene* scene) override;
    void SetActive(bool on) override;
    void Restart() override;
    void Shutdown(bool directly) override;
    void SetState(int32_t newState) override;
    void SetFrameRate(float rate) override;
    uint32_t GetMemSize() const override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    void ApplyFogSky(bool fog, bool sky) override;
    void Submit(render::ISceneContext& queue, const std::vector<render::ILightBase*>&) override { Render(queue, true); }
    virtual void Render(render::ISceneContext& queue, bool visible);

    // Like trails in group space may share one draw.
    bool CanBatch() const { return CanMerge() && parentLevel == 0; }
    // The global switch is on, the trail may batch and is not drawn in front of everything.
    bool JoinsBatch() const;
    uint32_t BuildBatchKey();
    // The ribbon's vertices of this frame into out (kMostSegments × 6 at most, none past that); its
    // segments.
    uint32_t BuildVertices(std::vector<PolyTubeVertex>& out);
    // The segments drawn by the last Render.
    uint32_t GetDrawnSegments() const { return drawnSegments; }
    render::IMaterial* GetMaterial() const { return draw.GetMaterial(); }
    const PolyTubeTrail& GetTrail() const { return trail; }
    PolyTubeTrail& GetTrail() { return trail; }
    // The emitter's transform this frame: in the group's space, or in the world's with a parent level.
    Matrix GetEmitterTransform() const;
    // The early stop's window time: 0 until the emission stops, then growing to EarlierTime.
    float GetWindowTime() const { return windowTime; }
    float GetWidthFactor() const { return widthFactor; }
    void SetWobblePhase(float phase) { wobblePhase = phase; }

    int32_t alphaStyle = -1;
    uint32_t allignment = 0;
    uint32_t texStyle = 0;
    uint32_t colorStyle = 1;
    uint32_t textureClockRotate = 0;
    uint32_t midIntrpSum = 0;
    uint32_t parentLevel = 0;
    bool textureFlip = false;
    float trailWidth = 1.0f;
    float sectionLifespan = 2.0f;
    float trailLength = 60.0f;
    // The shortest distance between nodes ("NodeLen", or a tenth of the width when that is 0).
    float nodeLength = 0.1f;
    // The most nodes the ring grows to; at 0 it keeps its first 64.
    uint32_t nodeLimit = 0;
    float earlierTime = 0.0f;
    float shakeLife = 1.5f;
    float shakeFreq = 3.0f;
    float sprSpeedRate = 1.0f;
    float firstFrameDisplayScale = 0.0f;
    Vector3 wind;
    bool customMaterial = false;
    math3d::ColorCurve color;
    math3d::Curve dist;
    math3d::Curve widthScale;
    // The camera's viewing direction the facing ribbons turn to, from the last frame drawn.
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};

protected:
    // The steps of the initialisation: the description's values (false for a material name too long), the
    // processor's texture and draw item (false, logged, without a texture), the node limit (false, logged,
    // beyond the pools) and the ring, colour table and bounds.
    bool CopyDescription(const PolytubeFxData& tube);
    bool PrepareProcessorDrawing(const PolytubeFxData& tube);
    bool TakeNodeLimit();
    void FinishInit();
    PolyTubeTrailSettings TrailSettings() const;
    // The facing ribbons take the scene camera's viewing direction when it has one.
    void UpdateCameraForward();
    // The world matrix the ribbon is drawn with: the group's node's for nodes in its space.
    Matrix GetDrawMatrix() const;
    // The recording of one step of dt after the effect base's step.
    void Record(float dt);

    PolyTubeTrail trail;

private:
    // Six vertices a segment of the pool's first format, in world space, numbered in turn by the pool.
    uint32_t GetMergedVertexCount() override { return kPolyTubeVerticesPerSegment * mergedSegments; }
    uint32_t GetMergedTriangleCount() override { return 2 * mergedSegments; }
    int32_t GetMergedFormat() override { return 0; }
    bool UsesPoolQuadIndices() override { return true; }
    void WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) override;
    void QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) override;
    const char* GetMergedFileName() override { return fileName.c_str(); }
    const char* GetMergedName() override { return name; }

    bool PrepareTexture(const PolytubeFxData& tube);
    void ClearTrail();
    void PreRun();
    bool IsSprite() const;
    PolyTubeRibbonFrame MakeFrame();
    // The nodes the ribbon runs through, interpolated; the segments wanted (none made past one block).
    uint32_t PrepareSamples();
    void WriteVertices(PolyTubeVertex* out);

    render::ITexture* texture = nullptr;
    std::array<float, 4> atlasArea{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<float, 4> frameRect{0.0f, 0.0f, 1.0f, 1.0f};
    SfxDrawItem draw;
    SfxRenderObject drawObject;
    int32_t blendMode = 0;
    PolyTubeColorTable table;
    std::vector<PolyTubeNode> samples;
    float widthFactor = 1.0f;
    float wobblePhase = 0.0f;
    float windowTime = 0.0f;
    float windowStart = 0.0f;
    float lastTime = 0.0f;
    uint32_t drawnSegments = 0;
    // The segments the trail joined its batch with this frame.
    uint32_t mergedSegments = 0;
    uint32_t batchKey = 0;
    bool batchKeyValid = false;
    bool refusalLogged = false;
};

}  // namespace zubo::world
