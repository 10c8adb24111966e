#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

// Every fixture cut at every length and with bytes flipped at random must parse or be refused
// without a fault; the sanitizer pass catches stray reads and huge allocations.
TEST(GisFuzz, CutAndMutatedFilesParseCleanly) {
    testing::AnimFixtureFiles files;
    std::mt19937 random(1218);
    for (const char* name : {"walk34.gis", "old30.gis", "pivot43.gis", "branch45.gis", "merge51.gis", "shared53.gis",
                             "packed54.gis", "inline60.gis", "sep61.gis", "sep61_gis/walk.gis"}) {
        const std::vector<uint8_t> original = testing::ReadAnimFixture(name);
        ASSERT_FALSE(original.empty()) << name;
        size_t refused = 0;
        for (size_t size = 0; size < original.size(); ++size) {
            GisData data;
            data.SetName("fuzz.gis", 0);
            refused += data.Parse(original.data(), size) ? 0 : 1;
        }
        EXPECT_GT(refused, 0u) << name;
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = original;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f) {
                // Keep the magic so that the mutations reach the records.
                const size_t at = 4 + random() % (bytes.size() - 4);
                bytes[at] = static_cast<uint8_t>(random());
            }
            GisData data;
            data.SetName("fuzz.gis", 0);
            data.Parse(bytes.data(), bytes.size());
            EXPECT_LT(data.ComputeMemSize(), 64 * bytes.size() + (1u << 20)) << name;
        }
    }
}

}  // namespace
}  // namespace zubo::world
