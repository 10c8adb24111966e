/*
 * Packs rectangles onto shelves keyed by their padded, aligned height. One allocator hands out
 * rows of the page, and each shelf has its own for the columns. An insert tries the existing
 * shelves of its height before taking new rows.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_for_icon.h"

#include <algorithm>

namespace mirel2d {

bool BinPackAlgorithm_LinesForIcon::init(int32_t pageWidth, int32_t pageHeight, int32_t pad, int32_t alignmentX,
                                         int32_t alignmentY) {
    setBase(pageWidth, pageHeight, pad, alignmentX, alignmentY);
    // Padding is 0 here because shelfHeight already includes it in each row request.
    rows.init(height, 0, alignY);
    shelvesByHeight.clear();
    return true;
}

bool BinPackAlgorithm_LinesForIcon::insert(int32_t requestWidth, int32_t requestHeight, BinPackRect* out) {
    // With padding 2 and alignment 4, heights 29 and 30 both become 32 and share shelves, while 31
    // becomes 36.
    const int32_t hh = shelfHeight(requestHeight);
    const int32_t ww = binPackRoundUp(requestWidth, alignX);
    // Creates an empty entry for a new height. A failed insert must erase it again, since isEmpty
    // only looks at whether the map has entries.
    std::vector<Shelf>& shelves = shelvesByHeight[hh];
    for (Shelf& shelf : shelves) {
        const int32_t x = shelf.spans.allocate(ww);
        if (x >= 0) {
            if (out != nullptr) {
                *out = {x, shelf.y, ww, hh};
            }
            return true;
        }
    }
    const int32_t y = rows.allocate(hh);
    int32_t x = -1;
    if (y >= 0) {
        shelves.push_back({y, {}});
        shelves.back().spans.init(width, padding, alignX);
        x = shelves.back().spans.allocate(ww);
        if (x < 0) {
            // Wider than a whole shelf: the rows go back, or repeated requests would fill the page
            // with empty shelves.
            shelves.pop_back();
            rows.free(y);
        }
    }
    if (x < 0) {
        if (shelves.empty()) {
            shelvesByHeight.erase(hh);
        }
        return false;
    }
    if (out != nullptr) {
        *out = {x, y, ww, hh};
    }
    return true;
}

bool BinPackAlgorithm_LinesForIcon::remove(const BinPackRect& rect) {
    auto entry = shelvesByHeight.find(shelfHeight(rect.height));
    if (entry == shelvesByHeight.end()) {
        return true;
    }
    std::vector<Shelf>& shelves = entry->second;
    auto shelf = std::find_if(shelves.begin(), shelves.end(), [&rect](const Shelf& s) { return s.y == rect.y; });
    if (shelf == shelves.end()) {
        return true;
    }
    shelf->spans.free(rect.x);
    // The last rectangle has left: the rows become available to shelves of other heights, and the
    // map entry goes with its last shelf.
    if (shelf->spans.isAllFree()) {
        rows.free(rect.y);
        shelves.erase(shelf);
        if (shelves.empty()) {
            shelvesByHeight.erase(entry);
        }
    }
    return true;
}

}  // namespace mirel2d
