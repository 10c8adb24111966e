#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fmodstandin {

// Handles of short-lived objects (channels, event instances) as the library hands them out: a
// handle points at one cell of a large array of empty objects, and the cell's index names a slot and
// a generation. Retiring an object moves its slot to the next generation, so a stale handle no longer
// resolves, and nothing behind a handle is ever freed under its holder. Used under the library lock.
template <typename Handle, typename Object, unsigned SlotBits = 14, unsigned GenerationBits = 8>
class HandleSpace {
public:
    static constexpr size_t kCells = size_t{1} << (SlotBits + GenerationBits);

    explicit HandleSpace(Handle* cells) : cells(cells) {}

    // Null when every slot is taken.
    Handle* Issue(Object* object) {
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            if (entries.size() >= (size_t{1} << SlotBits))
                return nullptr;
            slot = static_cast<uint32_t>(entries.size());
            entries.push_back({});
        }
        entries[slot].object = object;
        return &cells[(size_t{slot} << GenerationBits) | entries[slot].generation];
    }

    Object* Resolve(const Handle* handle) const {
        if (handle < cells || handle >= cells + kCells)
            return nullptr;
        const size_t cell = static_cast<size_t>(handle - cells);
        const size_t slot = cell >> GenerationBits;
        const uint32_t generation = static_cast<uint32_t>(cell & ((size_t{1} << GenerationBits) - 1));
        if (slot >= entries.size() || entries[slot].generation != generation)
            return nullptr;
        return entries[slot].object;
    }

    void Retire(const Handle* handle) {
        if (Resolve(handle) == nullptr)
            return;
        const size_t slot = static_cast<size_t>(handle - cells) >> GenerationBits;
        entries[slot].object = nullptr;
        entries[slot].generation = (entries[slot].generation + 1) & ((1u << GenerationBits) - 1);
        freeSlots.push_back(static_cast<uint32_t>(slot));
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 0;
    };

    Handle* cells;
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
};

}  // namespace fmodstandin
