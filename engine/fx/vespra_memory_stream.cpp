/*
 * Serves reads from a private copy of the bytes through a signed position that Read advances and
 * Seek clamps.
 */
#include "engine/fx/vespra_memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vespra {

// Null bytes give an empty stream, whatever the size says.
MemoryStream::MemoryStream(const void* bytes, uint32_t size, std::string name) : name(std::move(name)) {
    const auto* first = static_cast<const uint8_t*>(bytes);
    if (first != nullptr) {
        data.assign(first, first + size);
    }
}

uint32_t MemoryStream::Extent() const {
    return static_cast<uint32_t>(std::min<size_t>(data.size(), std::numeric_limits<int32_t>::max()));
}

uint32_t MemoryStream::Read(void* buffer, uint32_t count) {
    // Cannot wrap, since the position never passes the extent.
    const uint32_t left = Extent() - static_cast<uint32_t>(position);
    const uint32_t copied = std::min(count, left);
    if (copied != 0) {
        std::memcpy(buffer, data.data() + position, copied);
        position += static_cast<int32_t>(copied);
    }
    return copied;
}

bool MemoryStream::Seek(int32_t offset, int origin) {
    const int64_t extent = Extent();
    // Any origin other than 0 or 1 counts from the end. The 64-bit sum cannot overflow before
    // clamping: at position 4, Seek(-6, 1) lands on 0.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? position : extent;
    position = static_cast<int32_t>(std::clamp<int64_t>(base + offset, 0, extent));
    return true;
}

void MemoryStream::Clear() {
    data = {};
    position = 0;
}

}  // namespace Vespra
