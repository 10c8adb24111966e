/*
 * Packs rectangles onto lines that accept anything no taller than themselves, choosing the line
 * that wastes the least height. Rows come from one page allocator and columns from each line's
 * own, while linesByY leads from a placed rectangle's y back to its line for removal.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_generic.h"

#include <limits>

namespace mirel2d {

bool BinPackAlgorithm_LinesGeneric::init(int32_t pageWidth, int32_t pageHeight, int32_t pad, int32_t alignmentX,
                                         int32_t alignmentY) {
    setBase(pageWidth, pageHeight, pad, alignmentX, alignmentY);
    rows.init(height, 0, alignY);
    lines.clear();
    linesByY.clear();
    return true;
}

bool BinPackAlgorithm_LinesGeneric::insert(int32_t requestWidth, int32_t requestHeight, BinPackRect* out) {
    const int32_t hh = binPackRoundUp(padding + requestHeight, alignY);
    const int32_t ww = binPackRoundUp(requestWidth, alignX);
    auto chosen = lines.end();
    // Starts at the maximum so that any real slack beats it. For a height of 30, lines of 32 and
    // 40 give 2 and 10, so the first wins if it has the width; equal slacks keep the earlier line.
    uint32_t bestSlack = std::numeric_limits<uint32_t>::max();
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (line->height < hh) {
            continue;
        }
        const auto slack = static_cast<uint32_t>(line->height - hh);
        if (slack < bestSlack && line->spans.canAllocate(ww)) {
            chosen = line;
            bestSlack = slack;
        }
    }
    if (chosen != lines.end()) {
        const int32_t x = chosen->spans.allocate(ww);
        if (x >= 0) {
            if (out != nullptr) {
                *out = {x, chosen->y, ww, hh};
            }
            return true;
        }
    }
    const int32_t y = rows.allocate(hh);
    if (y < 0) {
        return false;
    }
    lines.push_back({y, hh, {}});
    auto line = std::prev(lines.end());
    line->spans.init(width, padding, alignX);
    const int32_t x = line->spans.allocate(ww);
    if (x < 0) {
        // Wider than a whole line: the rows go back, or repeated requests would fill the page with
        // empty lines.
        lines.erase(line);
        rows.free(y);
        return false;
    }
    // Recorded only once the line holds a rectangle. The stored iterator must stay valid while
    // other lines are added and erased.
    linesByY[y] = line;
    if (out != nullptr) {
        *out = {x, y, ww, hh};
    }
    return true;
}

bool BinPackAlgorithm_LinesGeneric::remove(const BinPackRect& rect) {
    auto entry = linesByY.find(rect.y);
    // An unknown y changes nothing and still answers true.
    if (entry == linesByY.end() || entry->second->y != rect.y) {
        return true;
    }
    auto line = entry->second;
    line->spans.free(rect.x);
    // An emptied line gives up its rows, so they can be reused at another height.
    if (line->spans.isAllFree()) {
        rows.free(rect.y);
        lines.erase(line);
        linesByY.erase(entry);
    }
    return true;
}

}  // namespace mirel2d
