#pragma once

#include <cstdint>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class FieldOfVision;
class TerrainInterface;

struct SightBlocker {
    Vector2 centre;
    bool grass = false;  // the terrain map marks grass there
};

// Walks, row by row, the cells that hold a grass id in the grass layer current when the iterator
// is made. The field of vision and the terrain map must outlive it.
class SightBlockerIterator {
public:
    SightBlockerIterator(const FieldOfVision& vision, const TerrainInterface& terrain);

    bool AtEnd() const;
    SightBlocker Current() const;
    void Next();

private:
    void SkipOpenCells();

    const FieldOfVision& vision;
    const TerrainInterface& terrain;
    int32_t layer;
    int32_t index = 0;
};

}  // namespace zubo::game
