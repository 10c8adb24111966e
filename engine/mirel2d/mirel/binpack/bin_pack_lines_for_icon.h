#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_span_allocator.h"

namespace mirel2d {

// Shelves shared only by rectangles of one aligned height; a shelf emptied by removals gives its
// rows back to the page.
class BinPackAlgorithm_LinesForIcon : public BinPackAlgorithm_Base {
public:
    struct Shelf {
        int32_t y = 0;
        BinPackSpanAllocator spans;
    };

    bool init(int32_t width, int32_t height, int32_t padding, int32_t alignX, int32_t alignY) override;
    bool insert(int32_t width, int32_t height, BinPackRect* out) override;
    bool remove(const BinPackRect& rect) override;
    bool isEmpty() const override { return shelvesByHeight.empty(); }

    const std::unordered_map<int32_t, std::vector<Shelf>>& getShelves() const { return shelvesByHeight; }

private:
    int32_t shelfHeight(int32_t height) const { return binPackRoundUp(padding + height, alignY); }

    BinPackSpanAllocator rows;
    std::unordered_map<int32_t, std::vector<Shelf>> shelvesByHeight;
};

}  // namespace mirel2d
