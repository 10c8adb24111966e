#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/math3d/vector3.h"
#include "engine/world/space/visibility_chunk.h"

namespace zubo::world {

// What the chunk visibility asks of its scene: the terrain chunk of a position and the visibility id
// the occlusion id map gives a terrain chunk.
class IVisibilityScene {
public:
    virtual bool GetChunkOfPosition(const Vector3& position, int32_t& row, int32_t& col) = 0;
    // -1 when the map has none for the chunk.
    virtual int32_t GetTerrainChunkOccludeId(int32_t row, int32_t col) = 0;

protected:
    ~IVisibilityScene() = default;
};

// A scene's chunk visibility: the chunks its loading tasks read, filed by (row, col) and owned until the
// data goes. Main thread.
class VisibilityData {
public:
    VisibilityData(IVisibilityScene* scene, float chunkSize, float blendRange)
        : scene(scene), chunkSize(chunkSize), blendRange(blendRange) {}
    ~VisibilityData();
    VisibilityData(const VisibilityData&) = delete;
    VisibilityData& operator=(const VisibilityData&) = delete;

    // Takes the chunk over and sets its owner and cell size; false, leaving the chunk with the caller,
    // when a chunk of its row and col is filed already.
    bool AddChunk(VisibilityChunk* chunk);
    // Null when none is filed there.
    VisibilityChunk* FindChunk(int32_t row, int32_t col) const;
    size_t GetChunkCount() const { return chunks.size(); }

    IVisibilityScene* GetScene() const { return scene; }
    float GetChunkSize() const { return chunkSize; }
    float GetBlendRange() const { return blendRange; }

private:
    IVisibilityScene* scene;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<VisibilityChunk>> chunks;
    float chunkSize;
    float blendRange;
};

}  // namespace zubo::world
