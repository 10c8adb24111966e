/*
 * Collects a chunk's vegetation pieces under keys of mesh and lightmap. Reserve has to come first
 * for a key, since AddInstance drops pieces it finds no key for, and Clear gives back the
 * references Reserve took.
 */
#include "engine/world/space/vegetation_data.h"

#include "engine/world/model/mesh_data.h"

namespace zubo::world {

void VegetationData::Reserve(MeshData* mesh, render::ITexture* lightmap, uint32_t capacity) {
    // A repeated key returns before AddRef, so a key holds one reference to match the one Release
    // in Clear. The same mesh under two lightmaps makes two keys and two references.
    const auto [entry, added] = keys.try_emplace({mesh, lightmap});
    if (!added)
        return;
    // The capacity is the file's promise: the pieces grow with those it really holds.
    entry->second.capacity = capacity;
    if (mesh != nullptr)
        mesh->AddRef();
}

void VegetationData::AddInstance(MeshData* mesh, int32_t sortValue, const Matrix& placement, render::ITexture* lightmap,
                                 const std::array<float, 4>& lighting, const std::array<float, 4>& parameters,
                                 int32_t cluster) {
    const auto found = keys.find({mesh, lightmap});
    // Pieces over the capacity are dropped silently: with room for 2, the third is ignored.
    if (found == keys.end() || found->second.instances.size() >= found->second.capacity)
        return;
    VegetationInstance& piece = found->second.instances.emplace_back();
    piece.sortValue = sortValue;
    piece.lighting = lighting;
    piece.placement = placement;
    piece.parameters = parameters;
    piece.cluster = cluster;
}

void VegetationData::Clear() {
    for (auto& [key, pieces] : keys) {
        if (key.first != nullptr)
            key.first->Release();
    }
    keys.clear();
}

}  // namespace zubo::world
