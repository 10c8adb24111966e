#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

// A list of free rectangles, each placement splitting its rectangle in two (right piece as tall as
// the placed rectangle, then the lower piece). Given-back rectangles join the list unmerged.
class BinPackAlgorithm_MaxRects : public BinPackAlgorithm_Base {
public:
    bool init(int32_t width, int32_t height, int32_t padding, int32_t alignX, int32_t alignY) override;
    bool insert(int32_t width, int32_t height, BinPackRect* out) override;
    bool remove(const BinPackRect& rect) override;
    bool isEmpty() const override;
    size_t GetMemSize() const override;

    const std::vector<BinPackRect>& getFreeRects() const { return freeRects; }

private:
    std::vector<BinPackRect> freeRects;
};

}  // namespace mirel2d
