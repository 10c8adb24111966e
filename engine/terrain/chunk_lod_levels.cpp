// A chunk's level of detail: its own level from the viewer's distance, its sides' from the loaded
// neighbours, and the index lists of the ground and the water built for them.
#include <algorithm>

#include "engine/render/i_material.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

constexpr int32_t kNeighbourOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// The material's built-in array of a merged page's slot parameters.
constexpr uint32_t kSlotParamsSlot = 0x15;

// Squared distance from a point to a box, 0 inside it.
float DistanceSquared(const math3d::BoundingBox& box, const Vector3& point) {
    const float p[3] = {point.x, point.y, point.z};
    const float low[3] = {box.min.x, box.min.y, box.min.z};
    const float high[3] = {box.max.x, box.max.y, box.max.z};
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float outside = std::max({low[axis] - p[axis], 0.0f, p[axis] - high[axis]});
        sum += outside * outside;
    }
    return sum;
}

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
    const Vector3 eye(viewer[0], viewer[1], viewer[2]);
    const float distance = (eye - box.GetCenter()).Length();
    wanted.own = ChooseLevel(data->GetGridSize(), distance, thresholds, count, data->HasHoles(), forcedLevelShift);
    // A chunk with holes or a fixed level keeps its material.
    if (data->HasHoles() || forcedLevelShift > 0)
        return;
    SwitchBaked(UseBakedTexture(DistanceSquared(box, eye)));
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
    if (pool != nullptr && GetRenderContext() != nullptr) {
        // The page's slot parameters reach the material whenever a slot of the page changed them.
        const uint32_t counter = pool->GetChangeCounter(slot.pageKey);
        if (!pageParamsGiven || counter != pageParamCounter) {
            uint32_t floats = 0;
            const float* params = pool->GetSlotParams(slot.pageKey, floats);
            render::IMaterial* material = ownMaterial != nullptr ? ownMaterial : GetMaterial();
            if (params != nullptr && material != nullptr)
                material->SetBuiltinArray(kSlotParamsSlot, params, floats / 4);
            pageParamCounter = counter;
            pageParamsGiven = true;
        }
        pool->AddToDrawList(this);
    }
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
    UploadWaterIndices();
}

}  // namespace zubo::terrain
