#pragma once

#include <atomic>

namespace zubo::world {

// The model factory's switch bytes, set by the world on the scripts' request and read by the
// mesh code; process-wide, any thread may read them.
struct ModelFactorySwitches {
    std::atomic<bool> gpuSkinning{false};
    // Skinning poses the tangents with the normals.
    std::atomic<bool> updateTangent{true};
    std::atomic<bool> fullMatrixSkinning{false};
    // GPU-skinned sub-meshes of one skeleton share packed bone palettes; off, each uploads its own.
    std::atomic<bool> packBonePalettes{true};
    std::atomic<bool> furtherSwitch{true};
    // The device capability the factory keeps for its models; no device reports it yet, so it stays off.
    std::atomic<bool> capability{false};
};

ModelFactorySwitches& GetModelFactorySwitches();

}  // namespace zubo::world
