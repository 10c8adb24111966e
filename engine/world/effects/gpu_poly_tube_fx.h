#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/effects/gpu_polytube_instances.h"
#include "engine/world/effects/poly_tube_fx.h"
#include "engine/world/effects/sfx_draw_item.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sfx_render_object.h"

namespace zubo::render {
class IMaterial;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

// The poly-tube drawn as instances of a shared mesh, one a trail segment, placed between the segment's
// neighbouring trail points by the vertex shader of "common\pipeline\gpu_polytube.fx" (kind 12 with GPU
// poly-tubes on). A description the shader cannot draw stays with the processor kind. One draw a
// trail, of the trail's texture with the blend mode's block; like trails may draw as one instanced draw a
// group (sfx_render_merger.h). Main thread.
class GpuPolyTubeFx final : public PolyTubeFx, private IInstancedSfx {
public:
    ~GpuPolyTubeFx() override;

    using Point = GpuPolyTubePoint;
    static constexpr int32_t kKeyCount = 32;
    // Meshes exist for 1 to 5 pieces a segment.
    static constexpr uint32_t kMidPointLimit = 4;
    using Float4 = std::array<float, 4>;
    // The macro values of the shader variant; null leaves a macro at the effect's default.
    struct Macros {
        const char* colorControl = nullptr;
        const char* texControl = nullptr;
        const char* texRotate = nullptr;
        const char* align = nullptr;
        const char* inter = nullptr;
    };

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void ReleaseResources() override;
    // The trail's recording, then its nodes as the shader's points.
    void UpdateFrame() override;
    // The trail's segments as instances of the mesh of MidIntrpSum + 1 pieces; nothing while the effect
    // is hidden, not started or shut down, or has fewer than two points. A description the shader cannot
    // draw draws on the processor.
    void Render(render::ISceneContext& queue, bool visible) override;
    uint32_t GetDrawnInstances() const { return drawnInstances; }

    // No description material, and a distance curve of one key of 0.
    bool IsGpuEligible() const;
    bool IsGpuEnabled() const { return gpuEnabled; }
    Macros GetMacros() const;
    const std::array<Float4, kKeyCount>& GetColorKeys() const { return colorKeys; }
    render::IMaterial* GetGpuMaterial() const { return gpuMaterial; }
    // Segments drawn this frame: none below two points, one fewer than the points, or two fewer with
    // mid points and more than two points.
    uint32_t GetInstanceCount() const;
    // The three points of every instance into streams 4, 6 and 7, count instances of each.
    void WriteInstancePoints(Point* stream4, Point* stream6, Point* stream7, uint32_t count) const;
    // Merging on for the effect, and no description material.
    bool CanMergeGpu() const { return CanMerge() && !customMaterial; }
    // The key like trails draw together by: the resource name's hash and what the draw of the group's
    // first trail shares with them, this frame.
    uint32_t GetInstancedMergeKey() const;
    // The per-instance values the shader reads: "length_life_info", the world rows and the colour.
    struct InstanceValues {
        float lengthLife[4];
        float world[12];
        float color[4];
    };
    InstanceValues GetInstanceValues() const;
    const GpuPolyTubeInstances& GetInstanceDraw() const { return instances; }

    // The ring of capacity points; the live ones run from the oldest up to, not including, the newest.
    void ResizeRing(uint32_t capacity);
    uint32_t GetPointCount() const;
    const Point& GetRingPoint(uint32_t index) const { return ring[index % ring.size()]; }

    std::vector<Point> ring;
    uint32_t newest = 0;
    uint32_t oldest = 0;
    // The trail's length at its start and at its end.
    float startLength = 0.0f;
    float endLength = 0.0f;

private:
    // The point index from the oldest, with the point before the oldest and the one after the newest
    // extrapolated; 0 is the point before the oldest.
    Point ExtendedPoint(int64_t index) const;
    // The trail's living nodes become the ring's points, oldest first.
    void TakeTrailPoints();
    bool PrepareGpuMaterial();
    // The draw item of the texture and blend mode with the GPU material; false when it cannot be had.
    bool PrepareDrawing(const char* texturePath, int32_t blendMode);
    void WriteSharedParams();
    void QueueItem(render::ISceneContext& queue);
    uint32_t GetInstanceSlots() override { return GetInstanceCount(); }
    void WriteInstances(uint8_t* const* streams, uint32_t slots) override;
    void WriteInstanceValues(float* const* arrays) override;
    void QueueInstanced(render::ISceneContext& queue, const InstancedGroup& group) override;
    const char* GetMergedFileName() override { return fileName.c_str(); }
    const char* GetMergedName() override { return name; }

    bool gpuEnabled = false;
    render::IMaterial* gpuMaterial = nullptr;
    render::ITexture* texture = nullptr;
    SfxDrawItem draw;
    SfxRenderObject drawObject;
    GpuPolyTubeInstances instances;
    std::array<std::vector<Point>, 3> streams;
    uint32_t drawnInstances = 0;
    // The instances the trail joined its group with this frame.
    uint32_t mergedInstances = 0;
    // The hash of the values a group takes from its first trail, made at initialisation.
    uint32_t sharedValues = 0;
    std::array<Float4, kKeyCount> colorKeys{};
};

}  // namespace zubo::world
