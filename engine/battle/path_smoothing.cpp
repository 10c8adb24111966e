#include "engine/battle/path_smoothing.h"

#include "engine/battle/tiling.h"
#include "engine/battle/unit_path.h"

namespace zubo::game {

void SmoothPath(UnitPath& path, const Tiling& grid, const Vector2& start, uint8_t mask, int32_t wanted) {
    const int32_t count = path.cellCount;
    if (count == 1) {
        path.Push(path.goal);
        return;
    }
    const int32_t limit = wanted < 0 ? (path.Empty() ? 2 : 1) : wanted;
    const auto cell = [&](int32_t index) { return path.cells[static_cast<size_t>(index)]; };
    for (int32_t emitted = 0; emitted < limit;) {
        const int32_t k = path.cellCursor;
        if (k >= count - 1) {
            return;
        }
        // Equal index steps, then cell lines, propose how far to jump.
        const int32_t step = cell(k + 1) - cell(k);
        int32_t j = k + 2;
        while (j < count && cell(j) - cell(j - 1) == step) {
            ++j;
        }
        while (j < count && grid.LineWalkableCells(cell(k), cell(j), mask)) {
            ++j;
        }
        // The exact line from the real starting point decides, one cell back at a time.
        const Vector2 from = k == 0 ? start : grid.CellCenterOfIndex(cell(k));
        int32_t m = j - 1;
        while (m > k && !grid.LineWalkable(from, grid.CellCenterOfIndex(cell(m)), mask)) {
            --m;
        }
        path.cellCursor = m;
        if (path.Full()) {
            return;
        }
        path.Push(m == count - 1 ? path.goal : grid.CellCenterOfIndex(cell(m)));
        ++emitted;
    }
}

}  // namespace zubo::game
