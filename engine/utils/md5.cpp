/*
 * Computes MD5 digests of data that arrives in pieces of any length. Md5Init must come first,
 * Md5Update then collects bytes in the context's 64-byte buffer and runs Transform on each full
 * block, and Md5Final pads the message, appends its bit length and writes out the state. Md5File
 * drives the same sequence over a file's contents.
 */
#include "engine/utils/md5.h"

#include "engine/utils/hex_text.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace zubo::common {
namespace {

// floor(|sin(i + 1)| * 2^32)
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// One row for each round of 16 steps; the column is the step number modulo 4.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled byte by byte as little-endian, so the result depends on neither host byte
        // order nor alignment: 01 02 03 04 becomes 0x04030201.
        words[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int g;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                // Each round reads all 16 words once in its own order; this one starts at i = 16
                // with word 81 % 16 = 1, then word 6, then word 11.
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        // Computed before the registers shift along, because it needs the old a and b. The
        // additions rely on unsigned wrap-around at 32 bits.
        const uint32_t next = b + std::rotl(a + f + kSine[i] + words[g], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the earlier state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void Md5Init(Md5Context& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.count[0] = 0;
    context.count[1] = 0;
}

void Md5Update(Md5Context& context, const void* bytes, size_t length) {
    const auto* input = static_cast<const uint8_t*>(bytes);
    // Bytes already waiting in the buffer, taken before the count changes: after 70 bytes the
    // count is 560 bits, and 70 & 63 gives 6.
    size_t used = (context.count[0] >> 3) & 63;
    const uint64_t bits =
        (static_cast<uint64_t>(context.count[1]) << 32 | context.count[0]) + (static_cast<uint64_t>(length) << 3);
    context.count[0] = static_cast<uint32_t>(bits);
    context.count[1] = static_cast<uint32_t>(bits >> 32);
    while (length > 0) {
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(context.buffer + used, input, take);
        used += take;
        input += take;
        length -= take;
        // A full block is consumed at once, so between calls the buffer holds at most 63 bytes.
        if (used == 64) {
            Transform(context.state, context.buffer);
            used = 0;
        }
    }
}

void Md5Final(Md5Context& context, uint8_t digest[16]) {
    uint8_t lengthBytes[8];
    // The length is saved before padding, since the Md5Update calls below also advance the count.
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<uint8_t>(context.count[0] >> (8 * i));
        lengthBytes[4 + i] = static_cast<uint8_t>(context.count[1] >> (8 * i));
    }
    const size_t used = (context.count[0] >> 3) & 63;
    // Fills up to byte 56 of a block, leaving exactly 8 for the length. With 55 bytes used it adds
    // 1, with 56 it adds 64 and spills into another block, so the result stays within 1 to 64, the
    // size of kPadding.
    const size_t padding = used < 56 ? 56 - used : 120 - used;
    static const uint8_t kPadding[64] = {0x80};
    Md5Update(context, kPadding, padding);
    Md5Update(context, lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest[i * 4 + j] = static_cast<uint8_t>(context.state[i] >> (8 * j));
        }
    }
    // The context is blank afterwards and needs Md5Init before it can be used again.
    std::memset(&context, 0, sizeof(context));
}

std::string Md5ToHex(const uint8_t digest[16]) { return LowerHex(digest, 16); }

bool Md5File(const std::string& path, std::string& hex) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    Md5Context context;
    Md5Init(context);
    uint8_t block[1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        Md5Update(context, block, got);
    }
    // fread returns 0 at the end of the file and on an error alike, so the stream is asked which
    // it was before it is closed. On failure hex keeps its old value.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return false;
    }
    uint8_t digest[16];
    Md5Final(context, digest);
    hex = Md5ToHex(digest);
    return true;
}

}  // namespace zubo::common
