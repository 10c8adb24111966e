#pragma once

#include <cstdint>
#include <vector>

namespace zubo::world {

// A map of 16-bit numbers (bone numbers of one skeleton to another's) with one more 16-bit value kept
// beside it; 0xFFFF means none. Reading past the end gives none and writing there is ignored.
class IndexRemap16 {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    IndexRemap16() = default;
    // `count` entries, each none.
    IndexRemap16(uint16_t count, uint16_t extra) : entries(count, kNone), extra(extra) {}

    uint16_t Get(uint32_t index) const { return index < entries.size() ? entries[index] : kNone; }
    void Set(uint32_t index, uint16_t value) {
        if (index < entries.size())
            entries[index] = value;
    }
    uint16_t GetCount() const { return static_cast<uint16_t>(entries.size()); }
    uint16_t GetExtra() const { return extra; }
    // No entries, and none as the extra value.
    void Clear() {
        entries = {};
        extra = kNone;
    }

private:
    std::vector<uint16_t> entries;
    uint16_t extra = kNone;
};

}  // namespace zubo::world
