#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mirel2d {

// The bytes of one font file, shared by every font of the file whatever its size: a heap copy or
// a read-only mapping of the file, dropped with the last font. Main thread only.
struct FontData {
    std::shared_ptr<const uint8_t> bytes;
    int32_t size = 0;
    int32_t refCount = 0;
};

namespace FontDataCache {

// The entry of the full path with one more reference, loaded (mapped when mapping is asked for
// and the file has a local path) on its first use. An entry without bytes stays until released.
FontData& acquire(const std::string& fullPath, bool mapFile);
void release(const std::string& fullPath);
// Null when the path has no entry.
const FontData* find(const std::string& fullPath);
// 40 bytes an entry, plus its bytes and its key's capacity.
size_t memorySize();

}  // namespace FontDataCache
}  // namespace mirel2d
