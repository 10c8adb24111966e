// Define-map keys against Debian's libmurmurhash (lmmh_x86_32, seed 0x9747b28c).
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <random>
#include <set>
#include <string>

#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"

namespace zubo::fx {
namespace {

constexpr uint32_t kSeed = 0x9747b28c;

// The 32-bit hash comes back widened, so comparing it with a key also requires the key's upper 32
// bits to be zero.
uint64_t Reference(const std::string& text) {
    uint32_t hash = 0;
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), kSeed, &hash);
    return hash;
}

// Q spans more than one character can carry, so a test can step past 207. E's default 8 is the
// third option, hence code 2.
void AddThreeItems(DefineTemplate& result) {
    const int32_t options[] = {2, 4, 8};
    EXPECT_TRUE(result.AddConst("Q", -47, 300, 3, false));
    EXPECT_TRUE(result.AddEitherOr("B", true, false));
    EXPECT_TRUE(result.AddEnum("E", options, 3, 8, false));
}

TEST(DefineMapKey, MapsOfSmallValuesHashOneCharacterPerItem) {
    std::mt19937 random(32);
    // Adding '0' (48) maps -47 to 1 and 207 to 255, the limits of a nonzero byte.
    std::uniform_int_distribution<int32_t> value(-47, 207);
    std::uniform_int_distribution<int> itemCount(1, 40);
    for (int round = 0; round < 200; ++round) {
        DefineTemplate result;
        DefineMap defines;
        std::string text;
        const int items = itemCount(random);
        for (int i = 0; i < items; ++i) {
            const std::string name = "M" + std::to_string(i);
            ASSERT_TRUE(result.AddEitherOr(name, i % 3 == 0, false));
            if (random() % 4 == 0) {
                // Absent: the default code stands in.
                text.push_back(static_cast<char>('0' + (i % 3 == 0 ? 1 : 0)));
                continue;
            }
            const int32_t v = value(random);
            defines.Set(name, static_cast<uint32_t>(v), true);
            text.push_back(static_cast<char>(static_cast<uint8_t>(v + '0')));
        }
        EXPECT_EQ(result.HashDefines(defines), Reference(text)) << text;
    }
}

TEST(DefineMapKey, ValuesBeyondOneCharacterGetKeysOfTheirOwn) {
    DefineTemplate result;
    AddThreeItems(result);
    // Sets Q alone, so B and E enter the key through their default codes.
    const auto key = [&](int32_t q) {
        DefineMap defines;
        defines.Set("Q", static_cast<uint32_t>(q), true);
        return result.HashDefines(defines);
    };
    // Default codes: B 1, E 2.
    EXPECT_EQ(key(5), Reference(std::string{'5', '1', '2'}));
    EXPECT_EQ(key(-47), Reference(std::string{'\x01', '1', '2'}));
    EXPECT_EQ(key(207), Reference(std::string{'\xFF', '1', '2'}));
    std::set<uint64_t> keys;
    // 261, -251 and 65541 share their low byte with 5, and once 48 is added 208, -48 and 464 have
    // low byte 0. Keys built from truncated characters would collide here.
    for (const int32_t q : {5, 261, -251, 208, -48, 464, 0x10000 + 5, 207, -47}) {
        SCOPED_TRACE(q);
        const uint64_t k = key(q);
        EXPECT_TRUE(keys.insert(k).second);
        const bool small = q >= -47 && q <= 207;
        // Bit 63 marks a key that holds a value outside -47..207, which keeps it apart from the
        // plain 32-bit hashes. Bits 32 to 62 stay zero in both kinds.
        EXPECT_EQ(k >> 63, small ? 0u : 1u);
        EXPECT_EQ(k >> 32 & 0x7FFFFFFF, 0u);
    }
}

}  // namespace
}  // namespace zubo::fx
