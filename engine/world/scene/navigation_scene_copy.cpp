/*
 * Gathers the triangles of the models that meet a box into one flat vertex and index list in world
 * space, beside the scene's navigation setting. A box query picks the objects, and the segments of
 * each model found are appended sub-mesh by sub-mesh.
 */
#include <vector>

#include "engine/world/scene/i_detour.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

// The segment's sub-mesh triangles placed by the node's world matrix; indices out of their sub-mesh are skipped.
void CopySegment(const MeshVertexData& data, const Matrix& world, NavigationSceneCopy& copy) {
    const std::vector<float>& positions = data.GetPositions();
    const std::vector<uint16_t>& indices = data.GetIndices();
    const size_t vertexCount = positions.size() / 3;
    for (const SubMeshRange& range : data.GetRanges()) {
        const size_t end = size_t{range.firstIndex} + range.indexCount;
        // A range that runs past either array is dropped whole, before any of its vertices is
        // read.
        if (end > indices.size() || size_t{range.firstVertex} + range.vertexCount > vertexCount)
            continue;
        // Indices count from their sub-mesh's first vertex, so they are shifted by what the copy
        // already holds: with 100 vertices copied, index 3 becomes 103.
        const auto base = static_cast<uint32_t>(copy.vertices.size());
        for (uint32_t v = 0; v < range.vertexCount; ++v) {
            const float* p = &positions[(size_t{range.firstVertex} + v) * 3];
            copy.vertices.push_back(Vector3(p[0], p[1], p[2]) * world);
        }
        // One or two indices left over at the end make no triangle and are not read.
        for (size_t i = range.firstIndex; i + 3 <= end; i += 3) {
            if (indices[i] >= range.vertexCount || indices[i + 1] >= range.vertexCount ||
                indices[i + 2] >= range.vertexCount)
                continue;
            for (size_t k = 0; k < 3; ++k)
                copy.indices.push_back(base + indices[i + k]);
        }
    }
}

}  // namespace

NavigationSceneCopy CopyNavigationScene(Scene& scene, const math3d::BoundingBox& collection) {
    NavigationSceneCopy copy;
    copy.setting = scene.GetNavigationSetting();
    copy.collectionBounds = collection;
    const uint32_t found = scene.QueryBox(collection.min, collection.max, nullptr, 0);
    std::vector<ISpaceObject*> objects(found);
    // The first query only supplied the size; this one fills the list, and its own count sets the
    // final length.
    objects.resize(scene.QueryBox(collection.min, collection.max, objects.data(), found));
    for (ISpaceObject* object : objects) {
        auto* model = dynamic_cast<Model*>(object);
        ISpaceNode* node = model != nullptr ? model->GetSpaceNode() : nullptr;
        if (node == nullptr)
            continue;
        const Matrix& world = node->GetWorldMatrix();
        for (uint32_t i = 0; i < model->GetSegmentCount(); ++i) {
            const MeshSegment* segment = model->GetSegment(i);
            if (segment != nullptr && segment->GetVertexData() != nullptr)
                CopySegment(*segment->GetVertexData(), world, copy);
        }
    }
    return copy;
}

}  // namespace zubo::world
