/*
 * Steps one running index through the vision grid and stops at cells with a nonzero grass value.
 * Construction and Next both end by skipping zero cells, so the index rests on a blocker or at the
 * end; check AtEnd before calling Current.
 */
#include "engine/battle/sight_blocker_iterator.h"

#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"

namespace zubo::game {

SightBlockerIterator::SightBlockerIterator(const FieldOfVision& field, const TerrainInterface& terrainMap)
    : vision(field), terrain(terrainMap), layer(field.CurrentGrassLayer()) {
    SkipOpenCells();
}

bool SightBlockerIterator::AtEnd() const { return index >= vision.Width() * vision.Height(); }

SightBlocker SightBlockerIterator::Current() const {
    // Row-major: at width 10, index 23 is column 3, row 2.
    const Vector2 centre = vision.CellCenter(index % vision.Width(), index / vision.Width());
    return {centre, (terrain.GetCell(centre) & kTerrainGrass) != 0};
}

void SightBlockerIterator::Next() {
    if (!AtEnd()) {
        ++index;
        SkipOpenCells();
    }
}

void SightBlockerIterator::SkipOpenCells() {
    const auto& grass = vision.CellLayers().grass[static_cast<size_t>(layer)];
    while (!AtEnd() && grass[static_cast<size_t>(index)] == 0) {
        ++index;
    }
}

}  // namespace zubo::game
