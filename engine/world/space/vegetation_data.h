#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math3d/matrix4.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class MeshData;

// One vegetation piece as a chunk's loader gives it.
struct VegetationInstance {
    static constexpr int32_t kNoCluster = -1;
    // Lighting kinds of the first parameter: 0 and 2 lightmapped, 3 a colour of its own.
    static constexpr int32_t kLightmapped = 2;
    static constexpr int32_t kOwnColour = 3;

    int32_t sortValue = 0;
    // The lightmap rectangle, or the piece's colour.
    std::array<float, 4> lighting{};
    // The placement; transposed when the clusters are built, when its first 12 floats become the 3x4
    // rows the shaders take.
    Matrix placement;
    std::array<float, 4> parameters{};
    int32_t cluster = kNoCluster;
};

// The vegetation of one scene chunk: its pieces by mesh and lightmap, each key with the room reserved
// for it. A reserved key holds a reference to its mesh until the data are cleared. Main thread.
class VegetationData {
public:
    using Key = std::pair<MeshData*, render::ITexture*>;
    struct Pieces {
        std::vector<VegetationInstance> instances;
        uint32_t capacity = 0;
    };

    VegetationData() = default;
    ~VegetationData() { Clear(); }
    VegetationData(const VegetationData&) = delete;
    VegetationData& operator=(const VegetationData&) = delete;

    // Up to capacity pieces of the key; a key reserved already keeps its pieces.
    void Reserve(MeshData* mesh, render::ITexture* lightmap, uint32_t capacity);
    // The next piece of the key; nothing when the key is not reserved or its room is used up.
    void AddInstance(MeshData* mesh, int32_t sortValue, const Matrix& placement, render::ITexture* lightmap,
                     const std::array<float, 4>& lighting, const std::array<float, 4>& parameters, int32_t cluster);
    std::map<Key, Pieces>& GetKeys() { return keys; }
    // Frees the pieces and drops the mesh references.
    void Clear();

    const void* GetOwner() const { return owner; }
    void SetOwner(const void* manager) { owner = manager; }

private:
    std::map<Key, Pieces> keys;
    const void* owner = nullptr;
};

}  // namespace zubo::world
