#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/poly_tube_color_table.h"
#include "engine/world/effects/poly_tube_ribbon.h"
#include "engine/world/effects/poly_tube_sections.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/space/i_scene_drawable.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::math3d {
class Matrix3;
}

namespace zubo::world {

class PolytubeExFxData;

// The extended poly-tube trail (kind 13): sections emitted along the effect's path keep moving, slowed
// with age, drifting with the wind and flung outward, and the ribbon through them is drawn as cubic
// curves subdivided by length and bend. Reads its settings live from its description, which outlives
// it. Like trails may draw as one batch (sfx_render_merger.h). Main thread.
class PolyTubeExFx : public SfxBase, public ISceneDrawable, private IMergeableSfx {
public:
    // One point of the strip: the edges, the colour and the edges' texture coordinates.
    struct StripPoint {
        Vector3 a, b;
        uint32_t color = 0;
        float uvA[2] = {};
        float uvB[2] = {};
    };

    PolyTubeExFx() : SfxBase(13) {}
    ~PolyTubeExFx() override;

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
    void Render(render::ISceneContext& queue, bool visible);

    // For facing ribbons: the camera's forward row, related to the group's node with a parent level.
    void SetCameraDirection(const math3d::Matrix3& cameraRows);
    bool CanBatch() const;
    // The global switch is on, the trail may batch and is not drawn in front of everything.
    bool JoinsBatch() const;
    uint32_t BuildBatchKey();
    // The strip from the newest section to the oldest into out; its segments (none built beyond one block).
    uint32_t BuildStrip(std::vector<StripPoint>& out);
    // Six vertices a segment of the strip.
    static void WriteStripVertices(const std::vector<StripPoint>& strip, uint32_t (*toDevice)(uint32_t),
                                   PolyTubeVertex* out);
    const PolyTubeSections& GetSections() const { return sections; }
    float GetTotalLength() const { return totalLength; }
    uint32_t GetDrawnSegments() const { return drawnSegments; }
    render::IMaterial* GetMaterial() const { return draw.GetMaterial(); }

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

    Matrix GetEmitterTransform() const;
    Matrix GetDrawMatrix() const;
    void ResetSections();
    void Step(float dt);
    void Emit(const Matrix& transform, float dt);
    // A section placed at the emitter: its position, ends, side, velocity and width, and towards its older
    // neighbour its length, control points and facing side.
    void SetUp(uint32_t fromNewest, const Matrix& transform, float dt);
    void RefreshControls(uint32_t fromNewest);
    Vector3 FacingSide(const Vector3& along, const Vector3& fallback) const;
    // The pieces the curve from a section to its older neighbour is cut into (2 without interior points).
    uint64_t Subdivisions(uint32_t fromNewest) const;
    float BendTerm(const PolyTubeSection& section, const PolyTubeSection& older, float scale) const;

    const PolytubeExFxData* described = nullptr;
    PolyTubeSections sections;
    Matrix previous = Matrix::Identity();
    render::ITexture* texture = nullptr;
    SfxDrawItem draw;
    SfxRenderObject drawObject;
    std::vector<StripPoint> strip;
    PolyTubeColorTable table;
    uint32_t frameColor = 0xFFFFFFFFu;
    uint32_t frameAlpha = 0xFFu;
    float amplitude = 0.0f;
    float totalLength = 0.0f;
    float lastTime = 0.0f;
    Vector3 cameraDirection{0.0f, 0.0f, 1.0f};
    bool cameraChanged = false;
    bool wobble = false;
    uint32_t drawnSegments = 0;
    // The segments the trail joined its batch with this frame.
    uint32_t mergedSegments = 0;
    uint32_t batchKey = 0;
    bool batchKeyValid = false;
    bool refusalLogged = false;
};

}  // namespace zubo::world
