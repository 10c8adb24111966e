#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

// Best short-side fit: the smaller leftover first, then the larger; a candidate must be strictly
// better, so the earliest of equal candidates stays.
class BinPackFitScore {
public:
    bool offer(int32_t leftoverWidth, int32_t leftoverHeight) {
        const int32_t shortSide = std::min(leftoverWidth, leftoverHeight);
        const int32_t longSide = std::max(leftoverWidth, leftoverHeight);
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            bestShort = shortSide;
            bestLong = longSide;
            return true;
        }
        return false;
    }

private:
    int32_t bestShort = std::numeric_limits<int32_t>::max();
    int32_t bestLong = std::numeric_limits<int32_t>::max();
};

// The rectangle and padding rounded to the alignments above 1.
struct BinPackAlignedRequest {
    int32_t width;
    int32_t height;
    int32_t padX;
    int32_t padY;
};

inline BinPackAlignedRequest binPackAlignRequest(int32_t width, int32_t height, int32_t padding, int32_t alignX,
                                                 int32_t alignY) {
    BinPackAlignedRequest request{width, height, padding, padding};
    if (alignX > 1) {
        request.width = binPackRoundUp(width, alignX);
        request.padX = binPackRoundUp(padding, alignX);
    }
    if (alignY > 1) {
        request.height = binPackRoundUp(height, alignY);
        request.padY = binPackRoundUp(padding, alignY);
    }
    return request;
}

}  // namespace mirel2d
