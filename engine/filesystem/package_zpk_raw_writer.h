#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/filesystem/zpk_file_output.h"
#include "engine/filesystem/zpk_format.h"

namespace zubo::package {

// Writes a zpk package whose index is given first: only files that match it are accepted, each
// either appended or rewritten at its declared place. The index is sorted when it is written.
class ZpkRawWriter {
public:
    // index: whole 28-byte entries, sorted ascending by id.
    bool Open(const std::string& path, const void* index, uint32_t length);
    bool Write(const std::string& name, const void* data, uint32_t size, bool append);
    bool Flush();
    bool Find(const std::string& name, uint32_t& offset, uint32_t& storedLength) const;

    bool IsOpen() const { return output.IsOpen(); }

private:
    filesystem::ZpkFileOutput output;
    std::vector<filesystem::zpk::IndexEntry> declared;
    std::vector<filesystem::zpk::IndexEntry> entries;
    uint32_t written = 0;
    uint32_t offset = 0;
    // where the furthest file ends, so the index never lands on a file rewritten in place
    uint32_t furthest = 0;
};

}  // namespace zubo::package
