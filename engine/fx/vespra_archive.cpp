/*
 * Moves strings, names and raw bytes in either direction through the same calls. Strings and names
 * are built on SerializeInt and Serialize, which the memory reader and writer supply. The reader's
 * error flag stays set and stops later reads, so a caller may check it once after several calls.
 */
#include "engine/fx/vespra_archive.h"

#include <cstring>

#include "engine/fx/vespra_name.h"

namespace Vespra {

void Archive::SerializeString(std::string& text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    SerializeInt(length);
    if (loading) {
        text.resize(length);
    }
    Serialize(text.data(), length);
}

void Archive::SerializeName(Name& name) {
    // Saving sends this text; loading replaces it and then rebuilds the name.
    std::string text = name.Text();
    SerializeString(text);
    if (loading) {
        name = Name(text);
    }
}

// Without a known position the end cannot be told, so the answer is no.
bool Archive::AtEnd() const { return Tell() == kUnknown ? false : Tell() >= TotalSize(); }

MemoryReader::MemoryReader(const void* data, uint64_t size)
    : Archive(true), bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

void MemoryReader::Serialize(void* data, uint64_t size) {
    if (error || size > Remaining()) {
        error = true;
        return;
    }
    // An empty container may give a null pointer, which memcpy must not get even for zero bytes.
    if (size != 0) {
        std::memcpy(data, bytes.data() + position, size);
        position += size;
    }
}

void MemoryReader::SerializeString(std::string& text) {
    uint32_t length = 0;
    SerializeInt(length);
    // A length beyond the bytes left is damage, found before the text is sized.
    if (error || length > Remaining()) {
        error = true;
        return;
    }
    text.resize(length);
    Serialize(text.data(), length);
}

void MemoryWriter::Serialize(void* data, uint64_t size) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

}  // namespace Vespra
