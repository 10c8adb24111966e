#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/filesystem/zpk_file_output.h"
#include "engine/filesystem/zpk_format.h"

namespace zubo::filesystem {

// Lays out files that the caller compressed, in the order given, and writes header and index.
// The caller writes files in ascending id order: the index is not sorted here.
class ZpkRawWriter {
public:
    bool Open(const std::string& path, uint32_t expectedCount);
    void SetVersion(uint32_t version0, uint32_t version1, uint32_t version2);
    bool Write(uint32_t id, const void* data, uint32_t size, uint32_t storedLength, uint32_t originalLength,
               uint32_t storedHash, uint32_t reserved, uint32_t flags);
    bool Flush();
    bool Find(const std::string& name, uint32_t& offset, uint32_t& storedLength) const;

    bool IsOpen() const { return output.IsOpen(); }

private:
    ZpkFileOutput output;
    zpk::Header header;
    std::vector<zpk::IndexEntry> entries;
    uint32_t written = 0;
    uint32_t offset = 0;
    std::string path;
};

}  // namespace zubo::filesystem
