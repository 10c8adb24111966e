// The section table with its level blocks, and the morph timing records, read from cut and
// mutated bytes: each parses or is refused without a fault (the sanitizer pass catches stray
// reads and huge allocations).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/model/mesh_morph_keys.h"
#include "engine/world/model/mesh_sections.h"
#include "tests/engine/world/model/mesh_test_support.h"

namespace zubo::world::testing {
namespace {

// The section-table offset of a static mesh file stands right after its 12-byte prelude.
constexpr size_t kTableOffsetAt = 12;

// Each fixture is read three ways: whole, where success is required; cut at each length from the
// start offset up; and with bytes overwritten, where refusal is as good as success.
TEST(MeshSectionsFuzz, CutAndMutatedTablesReadCleanly) {
    MeshFixtureFiles files;
    // The fixed seed gives the same mutations on every run, so a failing round can be replayed.
    std::mt19937 random(181);
    for (const char* name : {"aux.mesh", "aux_levels.mesh", "empty_table.bin"}) {
        const std::vector<uint8_t> original = ReadFixture(name);
        ASSERT_FALSE(original.empty()) << name;
        // A fixture of 8 bytes or fewer is read from 0. Any other must be longer than 12 bytes,
        // because the mutations below take a remainder by the size minus the start.
        const size_t start = original.size() > 8 ? kTableOffsetAt : 0;
        {
            MeshSections sections;
            common::ByteCursor cursor(original.data(), original.size(), start);
            EXPECT_TRUE(sections.Read(cursor, original.data(), original.size())) << name;
        }
        for (size_t size = start; size < original.size(); ++size) {
            MeshSections sections;
            common::ByteCursor cursor(original.data(), size, start);
            sections.Read(cursor, original.data(), size);
        }
        for (int round = 0; round < 500; ++round) {
            // A fresh copy each round keeps overwrites from piling up.
            std::vector<uint8_t> bytes = original;
            for (int flip = 0, flips = 1 + static_cast<int>(random() % 4); flip < flips; ++flip) {
                // With a start of 12 and 100 bytes, positions fall in 12 to 99, so the prelude
                // stays intact.
                bytes[start + random() % (bytes.size() - start)] = static_cast<uint8_t>(random());
            }
            MeshSections sections;
            common::ByteCursor cursor(bytes.data(), bytes.size(), start);
            if (sections.Read(cursor, bytes.data(), bytes.size())) {
                // An accepted table may not hold more than its input could supply: 3 position
                // values and 3 indices weigh 3 * 4 + 3 * 2 = 18 bytes.
                size_t stored = 0;
                for (const AuxiliaryMesh& level : sections.GetAuxiliaryMeshes()) {
                    stored += level.positions.size() * 4 + level.indices.size() * 2 + level.colours.size() * 4 +
                              level.boneIndices.size() + level.weights.size() * 4;
                }
                EXPECT_LE(stored, bytes.size()) << name;
            }
        }
    }
}

TEST(MeshMorphKeysFuzz, RandomRecordsReadCleanly) {
    std::mt19937 random(20013);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 23, so the empty record is covered too.
        std::vector<uint8_t> bytes(random() % 24);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        MeshMorphKeys keys;
        common::ByteCursor cursor(bytes.data(), bytes.size());
        const uint32_t versions[] = {0x20004, 0x20005, 0x20011, 0x20012, 0x20013};
        if (round % 2 == 0 ? keys.Read(cursor, versions[random() % 5]) : keys.ReadCurrent(cursor)) {
            // Each key needs 4 bytes of input, so 23 bytes allow at most 5. Widening to size_t
            // first keeps a huge count from wrapping to a small product on 64-bit builds.
            EXPECT_LE(size_t{keys.keys.count} * 4, bytes.size());
        }
    }
}

}  // namespace
}  // namespace zubo::world::testing
