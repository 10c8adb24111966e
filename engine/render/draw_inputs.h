#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::render {

class ICameraBase;
class IGeometryRenderer;
class ILightBase;
class ITexture;

// The three irradiance-probe textures of a volume and its extent.
struct VolumeProbeSet {
    std::array<ITexture*, 3> textures{};
    std::array<float, 3> extent{};
};

// What the render methods read of a draw item beyond its geometry, matrices, material and state
// blocks: the camera it is seen through, skinning, textures by sampler key, the per-draw render
// states, lights and probes. Nothing here is owned: the item's maker keeps it alive for the frame.
struct DrawInputs {
    using Matrix = std::array<float, 16>;

    // Null for the renderer's current camera.
    ICameraBase* camera = nullptr;
    // Non-zero: the item is placed in camera space.
    uint8_t viewSpace = 0;
    // Fourth component of CameraPosition.
    float cameraW = 1.0f;
    const float* bones = nullptr;
    // Floats, four to a bone vector.
    uint32_t boneFloatCount = 0;
    // One geometry draw per value instead of one with the draw argument; emptied by the draw.
    std::vector<uint32_t> pendingInstances;
    // Sorted by sampler key.
    std::vector<std::pair<uint32_t, ITexture*>> textures;
    uint32_t stencilRef = 0;
    // 0xAARRGGBB, handed to TFactor.
    uint32_t color = 0xFFFFFFFF;
    float depthBias = 0.0f;
    bool noDepth = false;
    // Compared by address between queue entries.
    const std::vector<ILightBase*>* lights = nullptr;
    uint32_t lightCount = 0;
    std::array<std::array<float, 3>, 6> ambientCube{};
    std::array<uint8_t, 48> todProbe{};
    const VolumeProbeSet* volumeProbes = nullptr;
    // 1 or 2 picks a debug technique.
    uint32_t debugKind = 0;
    bool hasTexTransform = false;
    Matrix texTransform{};
    // Null for the standard renderer.
    IGeometryRenderer* geometryRenderer = nullptr;
    // Sub-mesh bounds words handed to SubmeshBoundsInfo.
    std::array<uint32_t, 4> submeshBounds{};
    std::array<const char*, 2> names{};
};

}  // namespace zubo::render
