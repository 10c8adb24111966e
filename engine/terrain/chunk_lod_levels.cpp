// A chunk's level of detail: its own level from the viewer's distance, its sides' from the loaded
// neighbours, and the index lists of the ground and the water built for them.
#include <algorithm>

#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

constexpr int32_t kNeighbourOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Every water cell (mask byte 0) as two triangles.
void BuildMaskedWaterIndices(int32_t b, const ChunkWater& water, std::vector<uint16_t>& out) {
    out.clear();
    for (int32_t row = 0; row < b; ++row) {
        for (int32_t col = 0; col < b; ++col) {
            const auto cell = static_cast<size_t>(row * b + col);
            if (cell >= ChunkWater::kMaskBytes || water.mask[cell] != 0)
                continue;
            const auto a = static_cast<uint16_t>(row * (b + 1) + col);
            const auto c = static_cast<uint16_t>(a + b + 1);
            out.insert(out.end(), {a, static_cast<uint16_t>(a + 1), c, static_cast<uint16_t>(a + 1),
                                   static_cast<uint16_t>(c + 1), c});
        }
    }
}

}  // namespace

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

const ChunkLod* ChunkLod::FindNeighbour(int32_t side) const {
    if (terrain == nullptr)
        return nullptr;
    return terrain->FindChunk(x + kNeighbourOffsets[side][0], y + kNeighbourOffsets[side][1]);
}

void ChunkLod::UpdateIndices() {
    const int32_t* neighbourLevels[4] = {};
    for (int32_t side = 0; side < 4; ++side) {
        if (const ChunkLod* neighbour = FindNeighbour(side))
            neighbourLevels[side] = &neighbour->wanted.own;
    }
    wanted = StitchLevels(wanted.own, neighbourLevels, data->HasHoles());
    const int32_t b = data->GetGridSize();
    if (wanted != built) {
        built = wanted;
        // A merged chunk indexes its slot of the page and keeps 2 b^2 triangles.
        const uint32_t base = pool != nullptr ? slot.vertexOffset : 0;
        triangleCount = data->HasHoles() ? BuildHoleIndices(b, data->GetHoles(), base, indices)
                                         : BuildLodIndices(b, wanted, base, indices);
        if (pool != nullptr)
            triangleCount = PadMergedIndices(b, indices, fillers);
        UploadIndices();
    }
    if (pool != nullptr && GetRenderContext() != nullptr)
        pool->AddToDrawList(this);
    UpdateWaterIndices();
}

int32_t ChunkLod::GetWaterLevel() const {
    return data->GetWater()->maskPresent != 0 ? data->GetGridSize() : wanted.own;
}

void ChunkLod::UpdateWaterIndices() {
    const ChunkWater* water = data->GetWater();
    const int32_t b = data->GetGridSize();
    // The water's lists index its own vertices on the chunk's grid: water of another size is not drawn.
    if (water == nullptr || water->gridSize != b)
        return;
    if (water->maskPresent != 0) {
        wantedWater = {b, {b, b, b, b}};
    } else {
        wantedWater.own = wanted.own;
        for (int32_t side = 0; side < 4; ++side) {
            const ChunkLod* neighbour = FindNeighbour(side);
            const bool wet = neighbour != nullptr && neighbour->data->GetWater() != nullptr;
            wantedWater.sides[side] = wet ? std::max(wanted.own, neighbour->GetWaterLevel()) : wanted.own;
        }
    }
    if (wantedWater == builtWater)
        return;
    builtWater = wantedWater;
    if (water->maskPresent != 0)
        BuildMaskedWaterIndices(b, *water, waterIndices);
    else
        BuildLodIndices(b, wantedWater, 0, waterIndices);
}

}  // namespace zubo::terrain
