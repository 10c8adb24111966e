#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::filesystem {

struct MappedView {
    std::shared_ptr<const uint8_t> bytes;
    uint32_t size = 0;
};

// The process-wide table of read-only views, one per canonical path, shared by every user.
class MmapViewTable {
public:
    static MmapViewTable& Instance();

    // The live view of the path or a new one; empty bytes when the file cannot be mapped.
    MappedView Acquire(const std::string& canonicalPath);
    // How many paths the table holds, dead or alive.
    size_t PathCount();
};

}  // namespace zubo::filesystem
