#pragma once

#include <cstdint>
#include <vector>

namespace mirel2d {

// A one-dimensional allocator of aligned spans. Each item goes to the end of the tightest free
// span that holds it, so the span's start stays free for the next item.
class BinPackSpanAllocator {
public:
    struct Span {
        int32_t start = 0;
        int32_t length = 0;

        bool operator==(const Span&) const = default;
    };

    void init(int32_t total, int32_t padding, int32_t alignment);
    // The start of the placed item, or -1 when no free span holds it.
    int32_t allocate(int32_t size);
    bool canAllocate(int32_t size) const;
    // Gives back the item that starts exactly at start; any other value changes nothing.
    void free(int32_t start);
    bool isAllFree() const { return usedSpans.empty(); }

    const std::vector<Span>& getFreeSpans() const { return freeSpans; }
    const std::vector<Span>& getUsedSpans() const { return usedSpans; }

private:
    int32_t roundUp(int32_t v) const;

    int32_t total = 0;
    int32_t padding = 0;
    int32_t alignment = 1;
    // Both sorted by start.
    std::vector<Span> usedSpans;
    std::vector<Span> freeSpans;
};

}  // namespace mirel2d
