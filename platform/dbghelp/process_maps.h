#pragma once

#include <cstddef>
#include <cstdint>

namespace dbghelp {

// One line of /proc/self/maps.
struct Mapping {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t offset = 0;
    uint64_t inode = 0;
    uint32_t device = 0;  // major << 20 | minor
    bool readable = false;
    bool isPrivate = false;
    const char* path = "";  // into the kept text, pathLength bytes; empty for anonymous memory
    size_t pathLength = 0;
};

// The process's mappings as the kernel lists them, kept in storage of its own: reading them neither
// allocates nor locks. One reader at a time.
class ProcessMaps {
public:
    // Reads /proc/self/maps afresh; false when it cannot be read. Mappings beyond the storage are left
    // out.
    bool Read();
    size_t Count() const { return count; }
    const Mapping& At(size_t index) const { return mappings[index]; }
    // The mapping holding the address, null when none does.
    const Mapping* Find(uint64_t address) const;
    // The kernel's text, as read; it stays whole.
    const char* Text() const { return text; }
    size_t TextSize() const { return textSize; }

private:
    static constexpr size_t kTextCapacity = size_t{4} << 20;
    static constexpr size_t kMaxMappings = 32768;

    static char text[kTextCapacity];
    static Mapping mappings[kMaxMappings];
    size_t textSize = 0;
    size_t count = 0;
};

}  // namespace dbghelp
