#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_span_allocator.h"

namespace mirel2d {

// Lines of any height; a rectangle goes to the line that wastes the least height. A line emptied
// by removals gives its rows back to the page.
class BinPackAlgorithm_LinesGeneric : public BinPackAlgorithm_Base {
public:
    struct Line {
        int32_t y = 0;
        int32_t height = 0;
        BinPackSpanAllocator spans;
    };

    bool init(int32_t width, int32_t height, int32_t padding, int32_t alignX, int32_t alignY) override;
    bool insert(int32_t width, int32_t height, BinPackRect* out) override;
    bool remove(const BinPackRect& rect) override;
    bool isEmpty() const override { return linesByY.empty(); }

    const std::list<Line>& getLines() const { return lines; }

private:
    BinPackSpanAllocator rows;
    std::list<Line> lines;
    std::map<int32_t, std::list<Line>::iterator> linesByY;
};

}  // namespace mirel2d
