/*
 * Sends a package entry to the decoder for its compression kind and reduces the different results
 * to one status. Success means that the decoder reported no error and produced exactly the
 * expected number of bytes. The expansion check is separate, for callers to run before they
 * allocate the output.
 */
#include "engine/filesystem/entry_codecs.h"

#include <lz4.h>
#include <zlib.h>

#include <climits>

#include "engine/filesystem/lzo_methods.h"

namespace zubo::filesystem {

uint64_t ExpansionBound(uint32_t storedLength) {
    constexpr uint64_t kRatio = 1032;
    constexpr uint64_t kSlack = 4096;
    // Computed in 64 bits, since the product can exceed 32. Ten stored bytes allow 10 * 1032 +
    // 4096 = 14,416.
    return uint64_t{storedLength} * kRatio + kSlack;
}

bool PlausibleExpansion(uint32_t storedLength, uint32_t originalLength) {
    return uint64_t{originalLength} <= ExpansionBound(storedLength);
}

DecodeResult DecodeEntry(uint32_t kind, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                         uint32_t outputLength) {
    switch (kind) {
        case kKindZlib: {
            // Goes in as the room available and comes back as the bytes written.
            uLongf produced = outputLength;
            const int code = uncompress(output, &produced, input, inputLength);
            const bool ok = code == Z_OK && produced == outputLength;
            return {ok ? DecodeStatus::kOk : DecodeStatus::kFailed, code};
        }
        case kKindLz4: {
            // LZ4 takes int lengths; a larger value would turn negative in the casts below.
            if (inputLength > INT_MAX || outputLength > INT_MAX) {
                return {DecodeStatus::kFailed, -1};
            }
            const int code = LZ4_decompress_safe(reinterpret_cast<const char*>(input), reinterpret_cast<char*>(output),
                                                 static_cast<int>(inputLength), static_cast<int>(outputLength));
            const bool ok = code >= 0 && static_cast<uint32_t>(code) == outputLength;
            return {ok ? DecodeStatus::kOk : DecodeStatus::kFailed, code};
        }
        default:
            // This range keeps DecodeLzo's table index valid. Stored entries also land in this
            // default case and come back as unsupported, so callers must copy those themselves.
            if (kind >= kKindLzo1 && kind <= kKindLzo2a) {
                return DecodeLzo(kind, input, inputLength, output, outputLength);
            }
            return {DecodeStatus::kUnsupported, 0};
    }
}

}  // namespace zubo::filesystem
