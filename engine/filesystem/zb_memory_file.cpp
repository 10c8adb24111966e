/*
 * Serves a file whose bytes sit wholly in memory. Create allocates the bytes, the creator fills
 * them through GetBuffer, and Read then copies them out from a private position. Clones hold the
 * same bytes and name by shared pointer, but each has its own position.
 */
#include "engine/filesystem/zb_memory_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/filesystem/seek_target.h"

namespace zubo::filesystem {

std::shared_ptr<ZBMemoryFile> ZBMemoryFile::Create(uint32_t size) {
    // One allocation for the bytes and their count, left uninitialised: every caller fills them.
    std::shared_ptr<uint8_t[]> bytes;
    try {
        // A size of 0 still allocates one byte, so an empty file has a real buffer; IsClosed takes
        // a null buffer to mean closed.
        bytes = std::make_shared_for_overwrite<uint8_t[]>(size == 0 ? 1 : size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return std::make_shared<ZBMemoryFile>(std::move(bytes), size);
}

ZBMemoryFile::ZBMemoryFile(std::shared_ptr<uint8_t[]> buffer, uint32_t size) : size(size), buffer(std::move(buffer)) {}

uint32_t ZBMemoryFile::Read(void* out, uint32_t count) {
    if (IsClosed() || IsEOF()) {
        return 0;
    }
    // The subtraction relies on position never passing size, and it avoids the overflow that
    // position + count could have. With size 10, position 8 and count 5, n is 2.
    const uint32_t n = count < size - position ? count : size - position;
    std::memcpy(out, buffer.get() + position, n);
    position += n;
    return n;
}

int32_t ZBMemoryFile::Seek(int32_t offset, int32_t origin) {
    return SeekTarget(offset, origin, position, size, position) ? 0 : -1;
}

std::string ZBMemoryFile::GetName() const { return name ? *name : std::string(); }

// Makes a new string rather than changing the old one, so clones that share the old name keep it.
void ZBMemoryFile::SetName(const std::string& text) { name = std::make_shared<const std::string>(text); }

std::shared_ptr<ZBMemoryFile> ZBMemoryFile::Clone() const {
    auto copy = std::make_shared<ZBMemoryFile>(buffer, size);
    copy->name = name;
    return copy;
}

}  // namespace zubo::filesystem
