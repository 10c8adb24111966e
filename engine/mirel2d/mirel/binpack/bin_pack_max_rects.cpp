/*
 * Packs rectangles into a page from one list of free pieces: init fills it with a single piece,
 * insert takes a piece out and puts back what is left of it, and remove adds a piece. Without init
 * the list is empty and insert fails.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_max_rects.h"

#include "engine/mirel2d/mirel/binpack/bin_pack_fit_score.h"

namespace mirel2d {

bool BinPackAlgorithm_MaxRects::init(int32_t pageWidth, int32_t pageHeight, int32_t pad, int32_t alignmentX,
                                     int32_t alignmentY) {
    setBase(pageWidth, pageHeight, pad, alignmentX, alignmentY);
    freeRects.clear();
    // The edge no whole aligned step can reach is cut off: a page 100 wide with alignX 16 offers
    // 96. The test for more than 1 also keeps 0 out of the modulo.
    freeRects.push_back(
        {0, 0, alignX > 1 ? width - width % alignX : width, alignY > 1 ? height - height % alignY : height});
    return true;
}

bool BinPackAlgorithm_MaxRects::insert(int32_t requestWidth, int32_t requestHeight, BinPackRect* out) {
    const BinPackAlignedRequest request = binPackAlignRequest(requestWidth, requestHeight, padding, alignX, alignY);
    const int32_t w = request.width;
    const int32_t h = request.height;
    BinPackFitScore score;
    size_t chosen = freeRects.size();
    for (size_t i = 0; i < freeRects.size(); ++i) {
        const BinPackRect& r = freeRects[i];
        if (w <= r.width && h <= r.height && score.offer(r.width - w, r.height - h)) {
            chosen = i;
        }
    }
    if (chosen == freeRects.size()) {
        return false;
    }
    // Copied, because the erase and the pushes below move the elements a reference would point at.
    const BinPackRect r = freeRects[chosen];
    freeRects.erase(freeRects.begin() + static_cast<std::ptrdiff_t>(chosen));
    // A placed size of 30 by 20 with pads of 2, in a free 100 by 100 at the origin, leaves {32, 0,
    // 68, 20} on the right and {0, 22, 100, 78} below.
    if (request.padX + w < r.width) {
        freeRects.push_back({r.x + request.padX + w, r.y, r.width - request.padX - w, h});
    }
    if (request.padY + h < r.height) {
        freeRects.push_back({r.x, r.y + request.padY + h, r.width, r.height - request.padY - h});
    }
    if (out != nullptr) {
        *out = {r.x, r.y, w, h};
    }
    return true;
}

bool BinPackAlgorithm_MaxRects::remove(const BinPackRect& rect) {
    freeRects.push_back(rect);
    return true;
}

bool BinPackAlgorithm_MaxRects::isEmpty() const {
    return freeRects.size() == 1 && freeRects[0].width == width && freeRects[0].height == height;
}

size_t BinPackAlgorithm_MaxRects::GetMemSize() const {
    return sizeof(*this) + freeRects.capacity() * sizeof(BinPackRect);
}

}  // namespace mirel2d
