#pragma once

#include <cstddef>
#include <cstdint>

namespace mirel2d {

// The compressed forms image and map data arrive in: the "CCZ!" container and its enciphered
// "CCZp" variant, gzip and zlib streams. Output buffers come from the runtime heap; the caller
// frees them. A failure logs, leaves the output null and answers -1 or 0. Thread-safe.
class ZipUtils {
public:
    static bool isCCZBuffer(const unsigned char* buffer, size_t length);
    static bool isGZipBuffer(const unsigned char* buffer, size_t length);
    // Answers the unpacked length, or -1.
    static ptrdiff_t inflateCCZBuffer(const unsigned char* buffer, size_t length, unsigned char** out);
    // A zlib or gzip stream; answers the unpacked length, or 0.
    static size_t inflateMemory(const unsigned char* in, size_t inLength, unsigned char** out);
    // The output starts at the hint and doubles while the stream goes on, never past what the
    // input can expand to; a stream making more than the limit is refused.
    static size_t inflateMemoryWithHint(const unsigned char* in, size_t inLength, unsigned char** out,
                                        size_t outLengthHint, size_t outLengthLimit = SIZE_MAX);
    // A zlib stream at the default level; answers its length, or 0.
    static size_t deflateMemory(const unsigned char* in, size_t inLength, unsigned char** out);
};

}  // namespace mirel2d
