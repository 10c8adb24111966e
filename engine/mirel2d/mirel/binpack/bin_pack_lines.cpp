/*
 * Packs rectangles left to right on horizontal lines, opening new lines down the page. Each insert
 * scores the open lines and a possible new one by leftover space, then updates the winner's used
 * width or the height still free.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_lines.h"

#include <algorithm>

#include "engine/mirel2d/mirel/binpack/bin_pack_fit_score.h"

namespace mirel2d {

bool BinPackAlgorithm_Lines::init(int32_t pageWidth, int32_t pageHeight, int32_t pad, int32_t alignmentX,
                                  int32_t alignmentY) {
    setBase(pageWidth, pageHeight, pad, alignmentX, alignmentY);
    // Drops the part of the page that no aligned size can fill: width 130 with alignment 4 leaves
    // 128.
    usableWidth = alignX > 1 ? width - width % alignX : width;
    remainingHeight = alignY > 1 ? height - height % alignY : height;
    lines.clear();
    return true;
}

bool BinPackAlgorithm_Lines::insert(int32_t requestWidth, int32_t requestHeight, BinPackRect* out) {
    const BinPackAlignedRequest request = binPackAlignRequest(requestWidth, requestHeight, padding, alignX, alignY);
    const int32_t w = request.width;
    const int32_t h = request.height;
    BinPackFitScore score;
    const size_t kNewLine = lines.size();
    // One past kNewLine means nothing fits; kNewLine itself means open a line.
    size_t chosen = kNewLine + 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t dh = lines[i].height - h;
        const int32_t dw = usableWidth - lines[i].usedWidth - w;
        if (dh >= 0 && dw >= 0 && score.offer(dw, dh)) {
            chosen = i;
        }
    }
    // Offered last, so an existing line wins a tie. On a 100x100 page with padding 2, a 30x20 line
    // leaves 78 rows; a second 30x20 scores (38, 0) there against (70, 58) for a new line, and
    // goes to x = 32.
    if (h <= remainingHeight && w <= usableWidth && score.offer(usableWidth - w, remainingHeight - h)) {
        chosen = kNewLine;
    }
    if (chosen > kNewLine) {
        return false;
    }
    BinPackRect placed{0, 0, w, h};
    if (chosen == kNewLine) {
        placed.y = height - remainingHeight;
        lines.push_back({h, placed.y, std::min(request.padX + w, usableWidth)});
        // Padding may reach past the page bottom, hence the floor of 0.
        remainingHeight = std::max(0, remainingHeight - request.padY - h);
    } else {
        Line& line = lines[chosen];
        placed.x = line.usedWidth;
        placed.y = line.y;
        line.usedWidth += request.padX + w;
        if (line.usedWidth >= usableWidth) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
    }
    if (out != nullptr) {
        *out = placed;
    }
    return true;
}

bool BinPackAlgorithm_Lines::remove(const BinPackRect&) { return false; }

// False even before the first insert, as no space ever comes back.
bool BinPackAlgorithm_Lines::isEmpty() const { return false; }

size_t BinPackAlgorithm_Lines::GetMemSize() const { return sizeof(*this) + lines.capacity() * sizeof(Line); }

}  // namespace mirel2d
