/*
 * Files visibility chunks by row and column and owns them from then on, so pointers from FindChunk
 * stay valid as long as the data does.
 */
#include "engine/world/space/visibility_data.h"

#include "engine/world/space/visibility_chunk.h"

namespace zubo::world {

VisibilityData::~VisibilityData() = default;

bool VisibilityData::AddChunk(VisibilityChunk* chunk) {
    if (chunk == nullptr)
        return false;
    const auto key = std::make_pair(chunk->GetRow(), chunk->GetCol());
    // Tested before the unique_ptr is made: a temporary owner for a rejected duplicate would
    // delete a chunk the caller still holds.
    if (chunks.count(key) != 0)
        return false;
    chunk->SetOwner(this, chunkSize);
    chunks.emplace(key, std::unique_ptr<VisibilityChunk>(chunk));
    return true;
}

VisibilityChunk* VisibilityData::FindChunk(int32_t row, int32_t col) const {
    const auto found = chunks.find(std::make_pair(row, col));
    return found != chunks.end() ? found->second.get() : nullptr;
}

}  // namespace zubo::world
