/*
 * Finds the visibility chunk under the camera, picks one or two bit rows from the camera's cell
 * and height layer, and answers object queries from them. Update leaves the chosen rows on the
 * chunk itself, where IsObjectVisible reads them. When no chunk or row could be chosen, objects
 * count as visible.
 */
#include "engine/world/space/chunk_visibility_map_view.h"

#include <cmath>

#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/visibility_chunk.h"
#include "engine/world/space/visibility_data.h"

namespace zubo::world {
namespace {

constexpr int32_t kTerrainChunkKind = 0x20000;

// The cell along one axis, or -1 outside [0, N): an axis never wraps into the next row.
int64_t AxisCell(float offset, float cellSize, uint32_t cells) {
    const float at = offset / cellSize;
    // Written as negated comparisons so that NaN, as from a zero cell size, is rejected too. With
    // cells of 10 and 4 of them, offset 25 gives cell 2, 40 gives -1, and -1 gives -1 where a bare
    // cast would give 0.
    if (!(at >= 0.0f) || !(at < static_cast<float>(cells)))
        return -1;
    return static_cast<int64_t>(at);
}

// A null row has no bits set, which lets the caller pass an absent second row.
bool RowBit(const uint8_t* row, uint32_t rowBytes, int32_t bit) {
    return row != nullptr && static_cast<uint32_t>(bit) / 8 < rowBytes && (row[bit / 8] >> (bit % 8) & 1) != 0;
}

}  // namespace

void ChunkVisibilityMapView::Update(const Vector3& camera) {
    // Returns before the position is stored, so the first update with chunks present is not held
    // back by the move threshold.
    if (data == nullptr || data->GetChunkCount() == 0)
        return;
    if (std::fabs(camera.x - last.x) <= kMoveThreshold && std::fabs(camera.y - last.y) <= kMoveThreshold &&
        std::fabs(camera.z - last.z) <= kMoveThreshold)
        return;
    last = camera;
    int32_t row = 0, col = 0;
    // A position outside the scene's chunks keeps the chunk and rows chosen earlier.
    if (data->GetScene() == nullptr || !data->GetScene()->GetChunkOfPosition(camera, row, col))
        return;
    // The key counts only once a chunk was found; a miss is looked up again after the next large
    // enough move, even at the same row and column.
    if (!hasKey || row != currentRow || col != currentCol) {
        currentChunk = data->FindChunk(row, col);
        hasKey = currentChunk != nullptr;
        currentRow = row;
        currentCol = col;
    }
    // Runs even when the chunk stays the same, since the cell or layer may differ.
    if (currentChunk != nullptr)
        ChooseRows(*currentChunk, camera);
}

void ChunkVisibilityMapView::ChooseRows(VisibilityChunk& chunk, const Vector3& camera) const {
    // Cleared first, so each early return below leaves no row and the chunk's objects visible.
    chunk.currentRow = nullptr;
    chunk.secondRow = nullptr;
    const float half = data->GetChunkSize() * 0.5f;
    const uint32_t n = chunk.GetGridSize();
    // The offset is taken as the chunk's centre: at offset 100 and size 64 the grid starts at 68,
    // so camera x 100 with cells of 8 is cell 4.
    const int64_t x = AxisCell(camera.x - (chunk.GetOffset().x - half), chunk.GetCellSize(), n);
    const int64_t z = AxisCell(camera.z - (chunk.GetOffset().z - half), chunk.GetCellSize(), n);
    if (x < 0 || z < 0)
        return;
    const std::vector<VisibilityChunk::Layer>& layers = chunk.GetLayers(static_cast<size_t>(z * n + x));
    if (layers.empty())
        return;
    size_t chosen = layers.size();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].height >= camera.y) {
            chosen = i;
            break;
        }
    }
    // Above every layer the last one serves alone, without blending.
    if (chosen == layers.size()) {
        chunk.currentRow = layers.back().row;
        return;
    }
    chunk.currentRow = layers[chosen].row;
    const float range = data->GetBlendRange();
    if (!(range > 0.0f))
        return;
    // A distance of -1 marks a missing neighbour. For heights 0, 4 and 10, camera y 3 and range 8,
    // layer 1 is chosen; the distances are 7 up and 3 down, so layer 0 becomes the second row. On
    // a tie the next layer wins.
    const float nextDistance = chosen + 1 < layers.size() ? std::fabs(layers[chosen + 1].height - camera.y) : -1.0f;
    const float previousDistance = chosen > 0 ? std::fabs(layers[chosen - 1].height - camera.y) : -1.0f;
    const bool next = nextDistance >= 0.0f && nextDistance <= range;
    const bool previous = previousDistance >= 0.0f && previousDistance <= range;
    if (next && (!previous || previousDistance >= nextDistance))
        chunk.secondRow = layers[chosen + 1].row;
    else if (previous)
        chunk.secondRow = layers[chosen - 1].row;
}

bool ChunkVisibilityMapView::IsObjectVisible(int32_t id) const {
    if (currentChunk == nullptr || currentChunk->currentRow == nullptr)
        return true;
    const int32_t bit = currentChunk->BitOf(static_cast<uint32_t>(id));
    // With a row chosen, an id the chunk has no bit for is hidden.
    if (bit < 0)
        return false;
    const uint32_t rowBytes = currentChunk->GetRowBytes();
    // A bit outside the rows cannot be judged.
    if (static_cast<uint32_t>(bit) / 8 >= rowBytes)
        return true;
    return RowBit(currentChunk->currentRow, rowBytes, bit) || RowBit(currentChunk->secondRow, rowBytes, bit);
}

bool ChunkVisibilityMapView::Cull(ISpaceObject* object) {
    if (data == nullptr || object == nullptr)
        return true;
    int32_t id = -1;
    if (object->GetType() == kModelObject) {
        const auto* model = dynamic_cast<const IModelBase*>(object);
        id = model != nullptr ? model->GetOccludeId() : -1;
    } else if (object->GetType() == kTerrainChunkKind) {
        ISpaceNode* node = object->GetSpaceNode();
        IVisibilityScene* scene = data->GetScene();
        int32_t row = 0, col = 0;
        if (node != nullptr && scene != nullptr && scene->GetChunkOfPosition(node->GetWorldPosition(), row, col))
            id = scene->GetTerrainChunkOccludeId(row, col);
    }
    return id == -1 || IsObjectVisible(id);
}

}  // namespace zubo::world
