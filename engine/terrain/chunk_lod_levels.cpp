// A chunk's level of detail: its own level from the viewer's distance, its sides' from the loaded
// neighbours, and the index list built for them.
#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {

void ChunkLod::UpdateLod(const float viewer[3], const float* thresholds, int32_t count) {
    math3d::BoundingBox box = data->GetBoundingBox();
    if (world::ISpaceNode* node = GetSpaceNode())
        box = node->GetBoundingBox(world::kWorldSpace);
    else
        box = math3d::BoundingBox::FromCenter(box.GetCenter() + origin, (box.max - box.min) * 0.5f);
    const Vector3 centre = box.GetCenter();
    const float distance = (Vector3(viewer[0], viewer[1], viewer[2]) - centre).Length();
    wanted.own = ChooseLevel(data->GetGridSize(), distance, thresholds, count, data->HasHoles(), forcedLevelShift);
}

void ChunkLod::UpdateIndices() {
    static constexpr int32_t kNeighbourOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int32_t* neighbourLevels[4] = {};
    for (int32_t side = 0; side < 4; ++side) {
        const ChunkLod* neighbour =
            terrain != nullptr ? terrain->FindChunk(x + kNeighbourOffsets[side][0], y + kNeighbourOffsets[side][1])
                               : nullptr;
        if (neighbour != nullptr)
            neighbourLevels[side] = &neighbour->wanted.own;
    }
    wanted = StitchLevels(wanted.own, neighbourLevels, data->HasHoles());
    if (wanted == built)
        return;
    built = wanted;
    const int32_t b = data->GetGridSize();
    triangleCount =
        data->HasHoles() ? BuildHoleIndices(b, data->GetHoles(), 0, indices) : BuildLodIndices(b, wanted, 0, indices);
}

}  // namespace zubo::terrain
