#include "engine/utils/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace zubo::common {
namespace {

uint32_t Checksum(const void* bytes, size_t length) {
    Crc32 crc;
    crc.Update(bytes, length);
    return ~crc.value;
}

uint32_t Zlib(const void* bytes, size_t length) {
    return static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(bytes), static_cast<uInt>(length)));
}

TEST(Crc32Test, CheckValue) { EXPECT_EQ(Checksum("123456789", 9), 0xCBF43926u); }

TEST(Crc32Test, MatchesZlib) {
    std::mt19937 random(12345);
    std::vector<std::vector<uint8_t>> buffers = {{}, {0}, {0xff}, {'a', 'b', 'c'}};
    for (size_t length : {1u, 7u, 64u, 1000u, 65537u}) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        buffers.push_back(bytes);
    }
    for (const auto& bytes : buffers) {
        EXPECT_EQ(Checksum(bytes.data(), bytes.size()), Zlib(bytes.data(), bytes.size())) << bytes.size();
    }
}

TEST(Crc32Test, UpdatesInPiecesEqualOneUpdate) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    Crc32 crc;
    for (size_t i = 0; i < text.size(); i += 5) {
        crc.Update(text.data() + i, std::min<size_t>(5, text.size() - i));
    }
    EXPECT_EQ(~crc.value, Zlib(text.data(), text.size()));
}

}  // namespace
}  // namespace zubo::common
