#pragma once

#include <cstdint>

namespace zubo::filesystem {

// Compression kinds of package entries.
enum EntryKind : uint32_t {
    kKindStored = 0,
    kKindZlib = 1,
    kKindLz4 = 2,
    kKindLzo1 = 3,
    kKindLzo1a = 4,
    kKindLzo1b = 5,
    kKindLzo1c = 6,
    kKindLzo1f = 7,
    kKindLzo1x = 8,
    kKindLzo1y = 9,
    kKindLzo1z = 10,
    kKindLzo2a = 11,
};

enum class DecodeStatus { kOk, kFailed, kUnsupported, kLzoInitFailed };

struct DecodeResult {
    DecodeStatus status;
    // The codec's own result code (zlib's, LZ4's count or error, LZO's).
    int code;
};

// Decodes a compressed entry into exactly outputLength bytes; never writes past the output.
DecodeResult DecodeEntry(uint32_t kind, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                         uint32_t outputLength);

// No codec here makes more than 1,032 bytes of one stored byte (deflate's limit): a larger
// claimed length is corrupt and must not be allocated.
bool PlausibleExpansion(uint32_t storedLength, uint32_t originalLength);
// The most bytes storedLength bytes can expand to by that rule.
uint64_t ExpansionBound(uint32_t storedLength);

}  // namespace zubo::filesystem
