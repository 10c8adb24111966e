/*
 * Appends records to a descriptor at a position it tracks itself; pwrite takes explicit offsets,
 * so reserved records can be filled in later without disturbing the end. Put is the one step that
 * advances the position, and every appending method ends in it. A write error sets a sticky flag
 * but stops nothing, so a caller can check Ok once at the end. Static buffers stand in for heap
 * and large stack space, which is why two threads must not write at once.
 */
#include "platform/dbghelp/dump_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbghelp/self_memory.h"

namespace dbghelp {

char DumpFile::bounce[DumpFile::kBounceBytes];

// UINT32_MAX itself still fits. One past it returns 0 after truncation, so the value means nothing
// once Ok is false.
uint32_t DumpFile::Rva() {
    if (position > UINT32_MAX) {
        ok = false;
    }
    return static_cast<uint32_t>(position);
}

// Continues after partial writes and retries interrupted ones. A write of zero bytes counts as
// failure, since retrying it could loop forever. The position is left alone.
void DumpFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ok = false;
            return;
        }
        bytes += written;
        offset += static_cast<uint64_t>(written);
        size -= static_cast<size_t>(written);
    }
}

// Advances even when the write failed, so later RVAs keep the planned layout.
void DumpFile::Put(const void* data, size_t size) {
    WriteAt(position, data, size);
    position += size;
}

void DumpFile::Align() {
    static const char zeros[8] = {};
    // The outer remainder turns a padding of 8 into 0: position 13 needs 3 bytes, position 16
    // none.
    const size_t padding = static_cast<size_t>((8 - position % 8) % 8);
    if (padding > 0) {
        Put(zeros, padding);
    }
}

uint32_t DumpFile::Append(const void* data, size_t size) {
    const uint32_t rva = Rva();
    Put(data, size);
    return rva;
}

void DumpFile::AppendOwnMemory(uint64_t address, uint64_t size) {
    while (size > 0) {
        const size_t chunk = size < kBounceBytes ? static_cast<size_t>(size) : kBounceBytes;
        // A short read is filled up with zeros and the address still moves by the whole chunk, so
        // file offsets stay in step with addresses.
        const size_t read = ReadOwnMemory(address, bounce, chunk);
        std::memset(bounce + read, 0, chunk - read);
        Put(bounce, chunk);
        address += chunk;
        size -= chunk;
    }
}

// Reads to the end instead of asking for a size, because /proc files commonly report zero. A file
// that cannot be opened leaves size 0 without marking the dump failed.
uint32_t DumpFile::AppendFile(const char* path, uint32_t& size) {
    const uint32_t rva = Rva();
    size = 0;
    const int source = open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return rva;
    }
    for (;;) {
        const ssize_t got = read(source, bounce, kBounceBytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        Put(bounce, static_cast<size_t>(got));
        size += static_cast<uint32_t>(got);
    }
    close(source);
    return rva;
}

uint32_t DumpFile::AppendString(const char* text, size_t length) {
    // Code points to UTF-16; a byte that starts no sequence stands for itself.
    static char16_t units[4096];
    size_t count = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // Leaves room for a surrogate pair and the final zero; longer text is cut.
    for (size_t i = 0; i < length && count + 2 < sizeof(units) / sizeof(units[0]);) {
        uint32_t value = bytes[i];
        size_t used = 1;
        // Bytes C3 A9 give 0xE9. A sequence cut off by the end of the text fails the length test,
        // so its bytes are taken singly.
        if (value >= 0xC0 && value < 0xE0 && i + 1 < length) {
            value = (value & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            used = 2;
        } else if (value >= 0xE0 && value < 0xF0 && i + 2 < length) {
            value = (value & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            used = 3;
        } else if (value >= 0xF0 && i + 3 < length) {
            value =
                (value & 0x07) << 18 | (bytes[i + 1] & 0x3F) << 12 | (bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            used = 4;
        }
        if (value >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
            units[count++] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            units[count++] = static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            units[count++] = static_cast<char16_t>(value);
        }
        i += used;
    }
    units[count] = 0;
    Align();
    // The stored length leaves out the terminator, although the write below includes it.
    const uint32_t bytesLength = static_cast<uint32_t>(count * sizeof(char16_t));
    const uint32_t rva = Append(&bytesLength, sizeof(bytesLength));
    Put(units, (count + 1) * sizeof(char16_t));
    return rva;
}

}  // namespace dbghelp
