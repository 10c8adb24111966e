#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

// Shelf packing by best short-side fit. Nothing is ever taken back: a full line is forgotten.
class BinPackAlgorithm_Lines : public BinPackAlgorithm_Base {
public:
    struct Line {
        int32_t height = 0;
        int32_t y = 0;
        int32_t usedWidth = 0;
    };

    bool init(int32_t width, int32_t height, int32_t padding, int32_t alignX, int32_t alignY) override;
    bool insert(int32_t width, int32_t height, BinPackRect* out) override;
    bool remove(const BinPackRect& rect) override;
    bool isEmpty() const override;
    size_t GetMemSize() const override;

    const std::vector<Line>& getLines() const { return lines; }

private:
    int32_t usableWidth = 0;
    int32_t remainingHeight = 0;
    std::vector<Line> lines;
};

}  // namespace mirel2d
