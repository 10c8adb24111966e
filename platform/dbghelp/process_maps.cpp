/*
 * Reads the kernel's list of mappings into a static buffer and parses it in place into a static
 * table, which Find then searches. Paths are slices of that buffer, and buffer and table are
 * shared by every ProcessMaps object while the counts belong to each. A new Read on any of them
 * therefore replaces what earlier Mapping pointers and paths refer to.
 */
#include "platform/dbghelp/process_maps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dbghelp {
namespace {

// Stops at the first character that is not a lowercase hex digit and leaves at there, so the
// caller steps over the separator.
uint64_t ReadHex(char*& at) {
    uint64_t value = 0;
    for (;; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<uint64_t>(c - 'a' + 10);
        } else {
            return value;
        }
    }
}

uint64_t ReadDecimal(char*& at) {
    uint64_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + static_cast<uint64_t>(*at - '0');
    }
    return value;
}

void SkipBlanks(char*& at) {
    while (*at == ' ') {
        ++at;
    }
}

}  // namespace

char ProcessMaps::text[ProcessMaps::kTextCapacity];
Mapping ProcessMaps::mappings[ProcessMaps::kMaxMappings];

bool ProcessMaps::Read() {
    textSize = 0;
    count = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The kernel hands the list out in pieces, so reading goes on until it returns 0. One byte is
    // held back for the terminator.
    while (textSize + 1 < kTextCapacity) {
        const ssize_t got = read(fd, text + textSize, kTextCapacity - 1 - textSize);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        textSize += static_cast<size_t>(got);
    }
    close(fd);
    // A line cut by the end of the storage is dropped.
    while (textSize > 0 && text[textSize - 1] != '\n') {
        --textSize;
    }
    text[textSize] = '\0';

    // "start-end perms offset major:minor inode   path".
    char* at = text;
    while (*at != '\0' && count < kMaxMappings) {
        char* lineEnd = at;
        while (*lineEnd != '\n' && *lineEnd != '\0') {
            ++lineEnd;
        }
        Mapping& mapping = mappings[count];
        // Clears what an earlier Read, or a skipped empty range, left in this slot.
        mapping = Mapping();
        mapping.start = ReadHex(at);
        ++at;
        mapping.end = ReadHex(at);
        SkipBlanks(at);
        mapping.readable = at[0] == 'r';
        mapping.isPrivate = at[3] == 'p';
        at += 4;
        SkipBlanks(at);
        mapping.offset = ReadHex(at);
        SkipBlanks(at);
        const uint64_t major = ReadHex(at);
        ++at;
        const uint64_t minor = ReadHex(at);
        // Device 08:02 becomes 0x800002.
        mapping.device = static_cast<uint32_t>(major << 20 | minor);
        SkipBlanks(at);
        mapping.inode = ReadDecimal(at);
        SkipBlanks(at);
        // Anonymous memory has no path, so at has already reached the line's end.
        if (at < lineEnd) {
            mapping.path = at;
            mapping.pathLength = static_cast<size_t>(lineEnd - at);
        }
        at = *lineEnd != '\0' ? lineEnd + 1 : lineEnd;
        if (mapping.end > mapping.start) {
            ++count;
        }
    }
    return true;
}

// The end is exclusive: an address equal to it belongs to the next mapping, if one starts there.
const Mapping* ProcessMaps::Find(uint64_t address) const {
    for (size_t i = 0; i < count; ++i) {
        if (address >= mappings[i].start && address < mappings[i].end) {
            return &mappings[i];
        }
    }
    return nullptr;
}

}  // namespace dbghelp
