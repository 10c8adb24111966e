#pragma once

#include <cstdint>
#include <limits>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_culling.h"

namespace zubo::world {

class VisibilityChunk;
class VisibilityData;

// Answers per object from the rows of the camera's chunk, cell and height layer (and, within the blend
// range, of the neighbouring layer too). Main thread.
class ChunkVisibilityMapView final : public ICulling {
public:
    static constexpr float kMoveThreshold = 1.0f;

    // Models by their visibility id, terrain chunk objects by their chunk's id; every other object visible.
    bool Cull(ISpaceObject* object) override;
    // Only with data holding a chunk, and only after a move of more than 1.0 on some axis.
    void Update(const Vector3& camera);
    bool IsObjectVisible(int32_t id) const;
    void SetData(VisibilityData* value) { data = value; }
    VisibilityChunk* GetCurrentChunk() const { return currentChunk; }

private:
    void ChooseRows(VisibilityChunk& chunk, const Vector3& camera) const;

    VisibilityData* data = nullptr;
    VisibilityChunk* currentChunk = nullptr;
    Vector3 last{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max()};
    bool hasKey = false;
    int32_t currentRow = 0;
    int32_t currentCol = 0;
};

}  // namespace zubo::world
