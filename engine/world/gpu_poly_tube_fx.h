#pragma once

#include <array>
#include <cstdint>

#include "engine/world/poly_tube_fx.h"

namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

// The poly-tube drawn as instances of a shared mesh, one a trail segment, placed between the segment's
// neighbouring trail points by the vertex shader of "common\pipeline\gpu_polytube.fx" (kind 12 with GPU
// poly-tubes on). A description the shader cannot draw stays with the processor kind. Main thread.
class GpuPolyTubeFx final : public PolyTubeFx {
public:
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

private:
    // The point index from the oldest, with the point before the oldest and the one after the newest
    // extrapolated; 0 is the point before the oldest.
    Point ExtendedPoint(int64_t index) const;
    bool PrepareGpuMaterial();

    bool gpuEnabled = false;
    render::IMaterial* gpuMaterial = nullptr;
    std::array<Float4, kKeyCount> colorKeys{};
};

}  // namespace zubo::world
