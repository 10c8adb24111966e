#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

// What a cloth simulation hands out for one sub-mesh.
struct ClothOutput {
    const float* uvs = nullptr;
    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* tangents = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    // Where the simulation placed the cloth (row vectors).
    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The vertex source of a sub-mesh drawn from cloth simulation output: one sub-mesh of the whole
// output, white vertex colours, no skinning.
class ApexClothingDataProvider final : public IRenderDataAdapter {
public:
    void Bind(const ClothOutput* output);
    bool IsBound() const { return bound; }

    const float* GetPositions() override { return output != nullptr ? output->positions : nullptr; }
    const float* GetNormals() override { return output != nullptr ? output->normals : nullptr; }
    // Shared by every cloth sub-mesh; grown to the largest vertex count asked so far.
    const uint32_t* GetColours() override;
    const float* const* GetUvArrays() override { return uvs; }
    const float* GetTangents() override { return output != nullptr ? output->tangents : nullptr; }
    uint32_t GetSubMeshCount() override { return 1; }
    const SubMeshRange* GetSubMeshRanges() override { return &range; }
    const uint16_t* GetIndices() override { return output != nullptr ? output->indices : nullptr; }
    const float* GetBoneWeights() override { return nullptr; }
    const uint8_t* GetPaletteMap() override { return nullptr; }
    const uint8_t* GetBoneIndices() override { return nullptr; }

private:
    const ClothOutput* output = nullptr;
    const float* uvs[4] = {};
    SubMeshRange range;
    bool bound = false;
};

// A sub-mesh's hold on the cloth output it is drawn from: the output (not owned), the sub-mesh's place on
// the cloth and the world matrix the renderer made of the two. A simulation hands its output over on its
// own thread, so the output is swapped and bound under the lock.
class ClothHolder {
public:
    using Matrix = std::array<float, 16>;

    void SetOutput(const ClothOutput* given) {
        const std::lock_guard<std::mutex> guard(lock);
        output = given;
    }
    // The output when it has vertices; null otherwise.
    const ClothOutput* GetOutput() const {
        const std::lock_guard<std::mutex> guard(lock);
        return output != nullptr && output->vertexCount != 0 ? output : nullptr;
    }
    // The provider made on first use, bound to the output under the lock.
    ApexClothingDataProvider& BindProvider();
    ApexClothingDataProvider* GetProvider() const { return provider.get(); }

    void SetLocalMatrix(const Matrix& matrix) { local = matrix; }
    const Matrix& GetLocalMatrix() const { return local; }
    // The output's matrix times the local one; invalid while there is no output.
    void UpdateMatrix();
    bool IsMatrixValid() const { return matrixValid; }
    const Matrix& GetMatrix() const { return world; }

private:
    mutable std::mutex lock;
    const ClothOutput* output = nullptr;
    std::unique_ptr<ApexClothingDataProvider> provider;
    Matrix local = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix world = local;
    bool matrixValid = false;
};

}  // namespace zubo::world
