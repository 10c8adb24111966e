#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/filesystem/zpk_format.h"

namespace zubo::filesystem {

// The file a zpk writer lays out: the header first, the files each padded to the alignment, then
// the index, and last the header again with the final count and index place.
class ZpkFileOutput {
public:
    ZpkFileOutput() = default;
    ~ZpkFileOutput();
    ZpkFileOutput(const ZpkFileOutput&) = delete;
    ZpkFileOutput& operator=(const ZpkFileOutput&) = delete;

    // Creates the file and writes the header; false, logged and closed when either fails.
    bool Create(const std::string& path, const zpk::Header& header);
    bool Seek(uint32_t offset);
    // size bytes at the current place; none is no write.
    bool WriteData(const void* data, size_t size);
    // count zeros (fewer than the alignment) at the current place.
    bool WritePadding(uint32_t count);
    // The index at header.indexOffset, then the header at the start, then the file is closed, whatever
    // failed. False, logged, when a write, the flush or the close fails.
    bool Finish(const zpk::Header& header, const std::vector<zpk::IndexEntry>& entries);
    void Close();

    bool IsOpen() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
};

}  // namespace zubo::filesystem
