/*
 * Hands out aligned stretches of one length, keeping two lists sorted by start: what is free and
 * what is used. allocate cuts from the end of a free span and records the cut, and free looks that
 * record up by its start and merges it back into its free neighbours. init must run first, and the
 * alignment must not be 0, as positions are divided by it.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_span_allocator.h"

#include <algorithm>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

namespace {

auto sortedPlace(std::vector<BinPackSpanAllocator::Span>& spans, int32_t start) {
    return std::lower_bound(spans.begin(), spans.end(), start,
                            [](const BinPackSpanAllocator::Span& span, int32_t value) { return span.start < value; });
}

}  // namespace

void BinPackSpanAllocator::init(int32_t totalLength, int32_t pad, int32_t align) {
    total = totalLength;
    padding = pad;
    alignment = align;
    usedSpans.clear();
    freeSpans.clear();
    freeSpans.push_back({0, total});
}

int32_t BinPackSpanAllocator::roundUp(int32_t v) const { return binPackRoundUp(v, alignment); }

int32_t BinPackSpanAllocator::allocate(int32_t size) {
    const int32_t need = padding + size;
    auto chosen = freeSpans.end();
    int32_t chosenSlack = 0;
    for (auto span = freeSpans.begin(); span != freeSpans.end(); ++span) {
        const int32_t end = span->start + span->length;
        const int32_t aligned = roundUp(span->start);
        if (aligned + need > end) {
            continue;
        }
        const int32_t slack = end - aligned;
        if (chosen == freeSpans.end() || slack < chosenSlack) {
            chosen = span;
            chosenSlack = slack;
        }
    }
    if (chosen == freeSpans.end()) {
        return -1;
    }
    const int32_t end = chosen->start + chosen->length;
    // Rounding down moves the start to an aligned place, and the used span keeps the tail this
    // leaves. In a free 0 to 100 with padding 2 and alignment 8, a size of 30 needs 32, lands at
    // 64 and takes 36, so 0 to 64 stays free.
    const int32_t position = ((end - need) / alignment) * alignment;
    const int32_t length = end - position;
    chosen->length -= length;
    // Free spans start at 0 or at an earlier position, so the rest is a whole number of alignment
    // steps, and less than one step means nothing is left.
    if (chosen->length < alignment) {
        freeSpans.erase(chosen);
    }
    usedSpans.insert(sortedPlace(usedSpans, position), Span{position, length});
    return position;
}

bool BinPackSpanAllocator::canAllocate(int32_t size) const {
    // Asks for whole alignment steps, where allocate asks for the bare need: with alignment 8, a
    // need of 30 looks for a span of 32.
    const int32_t need = roundUp(size + padding);
    return std::any_of(freeSpans.begin(), freeSpans.end(), [need](const Span& span) { return span.length >= need; });
}

void BinPackSpanAllocator::free(int32_t start) {
    auto used = sortedPlace(usedSpans, start);
    if (used == usedSpans.end() || used->start != start) {
        return;
    }
    // Copied before the erase, which invalidates the iterator; the values are needed for the
    // merge.
    Span range = *used;
    usedSpans.erase(used);
    const int32_t rangeEnd = range.start + range.length;
    auto after = sortedPlace(freeSpans, range.start);
    const bool joinsAfter = after != freeSpans.end() && after->start == rangeEnd;
    // Used spans include their padding and tail, so touching neighbours meet exactly. Merging at
    // once keeps two free spans from ever lying side by side, which would hide room from a larger
    // item.
    const bool joinsBefore = after != freeSpans.begin() && (after - 1)->start + (after - 1)->length == range.start;
    if (joinsBefore && joinsAfter) {
        (after - 1)->length += range.length + after->length;
        freeSpans.erase(after);
    } else if (joinsBefore) {
        (after - 1)->length += range.length;
    } else if (joinsAfter) {
        after->start = range.start;
        after->length += range.length;
    } else {
        freeSpans.insert(after, range);
    }
}

}  // namespace mirel2d
