/*
 * Hands out raw pointers into the arrays of one MeshVertexData, with null standing for an empty
 * array. Nothing is copied, so the vertex data must outlive the adapter, and a pointer holds only
 * until its array is resized or freed. The UV pointers are taken once, in the constructor, while
 * the other array getters ask the vertex data again on each call.
 */
#include "engine/world/model/mesh_data_adapter.h"

#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

template <typename T>
const T* DataOrNull(const std::vector<T>& values) {
    return values.empty() ? nullptr : values.data();
}

// The cast rests on IsSkinned() being true only for MeshSkelVertexData objects. Static data gives
// null, which the three bone getters pass on as a null array.
MeshSkelVertexData* Skinned(MeshVertexData& data) {
    return data.IsSkinned() ? static_cast<MeshSkelVertexData*>(&data) : nullptr;
}

}  // namespace

MeshDataAdapter::MeshDataAdapter(MeshVertexData& data) : data(data) {
    // An empty layer leaves null in its slot; UVs filled in after this loop would not show up in
    // uvArrays.
    for (uint32_t layer = 0; layer < 4; ++layer) {
        uvArrays[layer] = DataOrNull(data.GetUvs(layer));
    }
}

const float* MeshDataAdapter::GetPositions() { return DataOrNull(data.GetPositions()); }
const float* MeshDataAdapter::GetNormals() { return DataOrNull(data.GetNormals()); }
const uint32_t* MeshDataAdapter::GetColours() { return DataOrNull(data.GetColours()); }
const float* MeshDataAdapter::GetTangents() { return DataOrNull(data.GetTangents()); }
uint32_t MeshDataAdapter::GetSubMeshCount() { return data.GetSubMeshCount(); }
const SubMeshRange* MeshDataAdapter::GetSubMeshRanges() { return DataOrNull(data.GetRanges()); }
const uint16_t* MeshDataAdapter::GetIndices() { return DataOrNull(data.GetIndices()); }

const float* MeshDataAdapter::GetBoneWeights() {
    MeshSkelVertexData* skinned = Skinned(data);
    return skinned != nullptr ? DataOrNull(skinned->GetWeights()) : nullptr;
}

const uint8_t* MeshDataAdapter::GetPaletteMap() {
    MeshSkelVertexData* skinned = Skinned(data);
    return skinned != nullptr ? DataOrNull(skinned->GetPaletteMap()) : nullptr;
}

const uint8_t* MeshDataAdapter::GetBoneIndices() {
    MeshSkelVertexData* skinned = Skinned(data);
    return skinned != nullptr ? DataOrNull(skinned->GetBoneIndices()) : nullptr;
}

}  // namespace zubo::world
