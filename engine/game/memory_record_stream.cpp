#include "engine/game/memory_record_stream.h"

#include <cstring>

namespace zubo::common {

MemoryRecordStream::MemoryRecordStream(const void* data, size_t size) : reading(true) {
    if (size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer.assign(bytes, bytes + size);
    }
}

bool MemoryRecordStream::Transfer(void* bytes, size_t size) {
    if (size == 0)
        return true;
    if (!reading) {
        const auto* source = static_cast<const uint8_t*>(bytes);
        buffer.insert(buffer.end(), source, source + size);
        return true;
    }
    if (size > Remaining())
        return false;
    std::memcpy(bytes, buffer.data() + position, size);
    position += size;
    return true;
}

}  // namespace zubo::common
