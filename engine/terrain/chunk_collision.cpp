// The chunk's collision object: a triangle mesh in chunk-local coordinates, or with the module's
// height-field switch a height field placed at the chunk.
#include <algorithm>
#include <vector>

#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/interface/i_collision.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_height_field.h"
#include "engine/terrain/terrain_module_values.h"

namespace zubo::terrain {

static_assert(sizeof(Vector3) == 3 * sizeof(float));

void ChunkData::ReleaseCollision() {
    for (collision::IColObject** object : {&meshCollision, &heightFieldCollision}) {
        if (*object != nullptr)
            (*object)->Release();
        *object = nullptr;
    }
}

void ChunkData::CreateCollision(const float* positionArray) {
    ReleaseCollision();
    const TerrainModuleValues& values = GetTerrainModuleValues();
    if (values.collision == nullptr || positionArray == nullptr || gridSize <= 0)
        return;
    if (values.heightFieldCollision) {
        HeightFieldSamples samples = BuildHeightFieldSamples(heights, gridSize, holes);
        collision::ColTerrainDesc desc;
        desc.width = gridSize + 1;
        desc.length = gridSize + 1;
        desc.heights = samples.heights.data();
        desc.heightScale = 1.0f;
        desc.minHeight = samples.minimum;
        desc.maxHeight = samples.maximum;
        desc.flipQuadEdges = 1.0f;
        desc.diamondSubdivision = true;
        desc.holes = samples.holes.data();
        desc.scaling[0] = cellSize;
        desc.scaling[2] = cellSize;
        const float size = static_cast<float>(gridSize) * cellSize;
        desc.position[0] = static_cast<float>(x) * size;
        desc.position[1] = (samples.minimum + samples.maximum) * 0.5f;
        desc.position[2] = static_cast<float>(y) * size;
        heightFieldCollision = values.collision->CreateColTerrain(desc);
        return;
    }
    std::vector<uint16_t> indices;
    BuildGridIndices(gridSize, HasHoles() ? &holes : nullptr, indices);
    collision::IColMeshData* data = values.collision->CreateMeshData(
        reinterpret_cast<const Vector3*>(positionArray), static_cast<int32_t>(VertexCount()), indices.data(),
        static_cast<int32_t>(indices.size()), nullptr, true);
    if (data == nullptr)
        return;
    meshCollision = values.collision->CreateMeshObject(0.0f, data);
    data->Release();
    // The module's margin (a metre by default) is for convex bodies: on the ground's triangles it holds a
    // resting box up on its edges, where it drifts and hops. A height field keeps none either.
    if (meshCollision != nullptr)
        meshCollision->SetMargin(0.0f);
}

collision::IColObject* ChunkData::GetCollisionObject() const {
    return GetTerrainModuleValues().heightFieldCollision ? heightFieldCollision : meshCollision;
}

}  // namespace zubo::terrain
