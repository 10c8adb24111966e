/*
 * Pins the hash functions to fixed results, so that a change in any bit shows up.
 * MurmurHash3_x86_32 is compared with published values first; the string helpers are then compared
 * with it through Murmur, and HashDjb with its written-out arithmetic.
 */
#include "engine/utils/hashing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zubo::common {
namespace {

uint32_t Murmur(const void* key, int length, uint32_t seed) {
    uint32_t h = 0;
    MurmurHash3_x86_32(key, length, seed, &h);
    return h;
}

// SMHasher's VerificationTest: hash {}, {0}, {0,1}, ... with seed 256 - i,
// hash the 256 results with seed 0; the published value for x86_32 is 0xB0F57EE3.
TEST(MurmurHashTest, MatchesTheSmhasherVerificationValue) {
    uint8_t key[256];
    uint8_t hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        key[i] = static_cast<uint8_t>(i);
        // Result i fills bytes 4*i to 4*i+3 of hashes. Round 0 hashes no bytes with seed 256, and
        // round 255 hashes 255 bytes with seed 1.
        MurmurHash3_x86_32(key, i, static_cast<uint32_t>(256 - i), &hashes[i * 4]);
    }
    uint8_t final[4];
    MurmurHash3_x86_32(hashes, sizeof(hashes), 0, final);
    // final[0] is the lowest byte, so the bytes E3 7E F5 B0 give 0xB0F57EE3.
    const uint32_t verification = static_cast<uint32_t>(final[0]) | static_cast<uint32_t>(final[1]) << 8 |
                                  static_cast<uint32_t>(final[2]) << 16 | static_cast<uint32_t>(final[3]) << 24;
    EXPECT_EQ(verification, 0xB0F57EE3u);
}

TEST(MurmurHashTest, PublishedVectors) {
    struct Case {
        const char* text;
        uint32_t seed;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7},
        {"", 0xffffffff, 0x81F16F39},
        {"test", 0, 0xba6bd213},
        {"Hello, world!", 0, 0xc0363e43},
        {"The quick brown fox jumps over the lazy dog", 0x9747b28c, 0x2FA826CD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Murmur(c.text, static_cast<int>(std::strlen(c.text)), c.seed), c.expected) << c.text;
    }
}

TEST(HashStringTest, IsMurmurWithTheEngineSeed) {
    EXPECT_EQ(HashString("audio.dll"), 0x22829b8fu);
    EXPECT_EQ(HashString(""), Murmur("", 0, kNameHashSeed));
    // Murmur works on 4-byte blocks, so lengths 0 to 3 cover each possible remainder without a
    // full block; "render.dll" has two blocks and 2 bytes over.
    for (const char* text : {"", "a", "ab", "abc", "render.dll", "IClient_1.26"}) {
        const size_t length = std::strlen(text);
        EXPECT_EQ(HashString(text), Murmur(text, static_cast<int>(length), kNameHashSeed)) << text;
        EXPECT_EQ(HashString(text), HashBuffer(text, length)) << text;
        EXPECT_EQ(HashString(text), HashStdString(text)) << text;
    }
}

// Bytes are added as signed values: 5381 * 33 is 177573, and "\x80" then gives 177445, not 177701.
TEST(HashDjbTest, SignedBytes) {
    struct Case {
        std::string bytes;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 5381u},
        {"a", 5381u * 33 + 97},
        {"ab", (5381u * 33 + 97) * 33 + 98},
        {"\x80", 5381u * 33 - 128},
        {"\xff", 5381u * 33 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HashDjb(c.bytes.data(), c.bytes.size()), c.expected);
    }
}

}  // namespace
}  // namespace zubo::common
