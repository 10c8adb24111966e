#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

#include "irradiance_files.inc"

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

std::array<uint32_t, 3> ProbeOf(const std::vector<uint32_t>& probes, uint32_t index) {
    return {probes[3 * index], probes[3 * index + 1], probes[3 * index + 2]};
}

class IrradianceVolumesTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    void TearDown() override { common::SetEngineLog(nullptr); }

    ::zubo::testing::RecordingLog log;
    IrradianceVolumes volumes{nullptr};
};

TEST_F(IrradianceVolumesTest, BlocksGiveTheirProbesAndTheWindowNumpyGathers) {
    ASSERT_TRUE(volumes.Load(kVersion5.data(), kVersion5.size()));
    EXPECT_EQ(volumes.GetInverseCellSize(), 0.5f);
    Vector3 scale;
    volumes.GetTexCoordScale(scale);
    EXPECT_EQ(scale, Vector3(0.015625f, 0.015625f, 0.015625f));
    // Probe 0 is the neutral value; probe values equal numpy's bytes, and a coefficient of 0 gives 127,
    // one beyond 2 pi 255 and one below -2 pi 0.
    ASSERT_EQ(volumes.GetProbeCount() * 3, kVersion5Probes.size());
    for (uint32_t i = 0; i < volumes.GetProbeCount(); ++i)
        ASSERT_EQ(volumes.GetProbe(i), ProbeOf(kVersion5Probes, i)) << i;
    EXPECT_EQ(volumes.GetProbe(0)[0], IrradianceVolumes::kNeutralProbe);
    EXPECT_EQ(volumes.GetProbe(1)[0] & 0xFFFFFFu, 0x00FF7Fu);
    // Cells inside, between and outside the blocks, one cache for the run as the window uses it.
    IrradianceVolumes::LookupCache cache;
    for (const auto& [x, z, y, probe] : kVersion5Cells)
        ASSERT_EQ(volumes.Lookup({x, z, y}, cache), static_cast<uint32_t>(probe)) << x << " " << z << " " << y;
    // The camera cell (40, -2, 5): x spans 25 to 56 with 40 in slot 8, z wraps below 0.
    volumes.SetWindowCenter({80.0f, 10.0f, -3.0f});
    volumes.RefreshWindow();
    EXPECT_EQ(volumes.GetSlotCoordinates(0)[8], 40);
    EXPECT_EQ(volumes.GetSlotCoordinates(0)[25], 25);
    EXPECT_EQ(volumes.GetSlotCoordinates(0)[24], 56);
    EXPECT_EQ(volumes.GetSlotCoordinates(1)[15], -17);
    const uint32_t* window = volumes.GetWindow();
    ASSERT_NE(window, nullptr);
    for (uint32_t i = 0; i < IrradianceVolumes::kWindowCells; ++i) {
        const std::array<uint32_t, 3> expected = ProbeOf(kVersion5Probes, kWindowProbes[i]);
        for (uint32_t c = 0; c < 3; ++c)
            ASSERT_EQ(window[c * IrradianceVolumes::kWindowCells + i], expected[c]) << i << " " << c;
    }
}

TEST_F(IrradianceVolumesTest, CellsAreXZY) {
    std::vector<uint8_t> file = kVersion5;
    Put(file, 8, 1.0f);
    ASSERT_TRUE(volumes.Load(file.data(), file.size()));
    EXPECT_EQ(volumes.CellOf({1.0f, 2.0f, 3.0f}), (IrradianceVolumes::Cell{1, 3, 2}));
    EXPECT_EQ(volumes.CellOf({-0.5f, 0.0f, 0.0f}), (IrradianceVolumes::Cell{-1, 0, 0}));
}

TEST_F(IrradianceVolumesTest, AnOlderGridMarksTheCellsOfEveryProbeBox) {
    ASSERT_TRUE(volumes.Load(kVersion4.data(), kVersion4.size()));
    EXPECT_TRUE(log.Contains("IrradianceVolumes::Load Old Version. Require update !"));
    EXPECT_TRUE(log.Contains("IrradianceVolumes::Load, 0, [ 4 2 1 ]"));
    // The bytes of a probe come in the order (c2, c1, c0, c3).
    ASSERT_EQ(volumes.GetProbeCount() * 3, kVersion4Probes.size());
    for (uint32_t i = 0; i < volumes.GetProbeCount(); ++i)
        ASSERT_EQ(volumes.GetProbe(i), ProbeOf(kVersion4Probes, i)) << i;
    IrradianceVolumes::LookupCache cache;
    for (const auto& [x, z, y, probe] : kVersion4Cells)
        EXPECT_EQ(volumes.Lookup({x, z, y}, cache), static_cast<uint32_t>(probe)) << x << " " << z << " " << y;
    EXPECT_EQ(volumes.Lookup({3, 1, 0}, cache), 0u);
    EXPECT_EQ(volumes.Lookup({0, 0, 0}, cache), 0u);
}

TEST_F(IrradianceVolumesTest, WrongVersionsAndDamagedFilesAddNothing) {
    const uint32_t nodeCount = 3;
    // The first block record lies at 88: key, node count, probe count, data offset.
    auto block = [](uint32_t field, uint32_t value) {
        std::vector<uint8_t> file = kVersion5;
        Put(file, 88 + 12 + 4 * field, value);
        return file;
    };
    std::vector<uint8_t> version3 = kVersion5;
    Put(version3, 0, 3u);
    std::vector<uint8_t> manyBlocks = kVersion5;
    Put(manyBlocks, 84, 0x10000000u);
    std::vector<uint8_t> zeroCell = kVersion5;
    Put(zeroCell, 8, 0.0f);
    std::vector<uint8_t> nanCell = kVersion5;
    Put(nanCell, 8, std::numeric_limits<float>::quiet_NaN());
    // The first block's data start at 88 + 3 x 24; its root's first entry names node 1.
    const size_t root = 88 + 3 * 24;
    std::vector<uint8_t> childPast = kVersion5;
    Put(childPast, root + 8, static_cast<uint16_t>(nodeCount));
    std::vector<uint8_t> probePast = kVersion5;
    Put(probePast, root + 8 + 2, static_cast<uint16_t>(28));
    // Node 2, a leaf, reads every entry as a probe, its mask notwithstanding.
    std::vector<uint8_t> leafPast = kVersion5;
    Put(leafPast, root + 2 * 136, 1u);
    Put(leafPast, root + 2 * 136 + 8, static_cast<uint16_t>(2));
    Put(leafPast, root + 2 * 136 + 8 + 2, static_cast<uint16_t>(40));
    std::vector<uint8_t> truncated(kVersion5.begin(), kVersion5.end() - 1);

    auto grid = [](size_t offset, auto value) {
        std::vector<uint8_t> file = kVersion4;
        Put(file, offset, value);
        return file;
    };
    const std::vector<std::vector<uint8_t>> damaged = {
        version3, manyBlocks, zeroCell, nanCell, block(0, 0), block(0, 0x00FFFFFFu), block(1, 0x7FFFFFFFu),
        block(2, 0xFFFFFF00u), childPast, probePast, leafPast, truncated,
        std::vector<uint8_t>(kVersion4.begin(), kVersion4.begin() + 40),
        std::vector<uint8_t>(kVersion4.begin(), kVersion4.end() - 1),
        // Counts beyond the file, negative, zero; corners not finite, or so far apart that the probes would
        // fill far more cells than the file holds probes.
        grid(32, int32_t{1 << 20}), grid(36, int32_t{-2}), grid(40, int32_t{0}),
        grid(8, std::numeric_limits<float>::infinity()), grid(24, std::numeric_limits<float>::quiet_NaN()),
        grid(20, 3.0e9f), grid(8, -1.0e7f)};
    for (size_t i = 0; i < damaged.size(); ++i) {
        IrradianceVolumes fresh(nullptr);
        EXPECT_FALSE(fresh.Load(damaged[i].data(), damaged[i].size())) << i;
        // Only the neutral probe of the first load.
        EXPECT_EQ(fresh.GetProbeCount(), 1u) << i;
        IrradianceVolumes::LookupCache cache;
        EXPECT_EQ(fresh.Lookup({0, 0, 0}, cache), 0u) << i;
    }
    EXPECT_TRUE(log.Contains("Wrong version IrradianceVolumes file."));
}

// A version-5 file of the first block's data alone, with one record per entry of the table (node count,
// probe count) at blocks (32 i, 0, 0), all pointing at that data, and some zero bytes after it.
std::vector<uint8_t> RecordsOfTheFirstBlock(const std::vector<std::array<uint32_t, 2>>& counts, size_t padding) {
    uint32_t offset = 0;
    std::memcpy(&offset, kVersion5.data() + 88 + 20, sizeof offset);
    const size_t dataStart = 88 + 3 * 24;
    uint32_t nodeCount = 0;
    uint32_t probeCount = 0;
    std::memcpy(&nodeCount, kVersion5.data() + 88 + 12, sizeof nodeCount);
    std::memcpy(&probeCount, kVersion5.data() + 88 + 16, sizeof probeCount);
    const size_t length = size_t{nodeCount} * 136 + size_t{probeCount} * 28;
    std::vector<uint8_t> file(kVersion5.begin(), kVersion5.begin() + 88);
    Put(file, 84, static_cast<uint32_t>(counts.size()));
    const auto newOffset = static_cast<uint32_t>(88 + 24 * counts.size() + (offset - dataStart));
    for (size_t i = 0; i < counts.size(); ++i) {
        const uint32_t record[6] = {static_cast<uint32_t>(32 * i), 0, 0, counts[i][0], counts[i][1], newOffset};
        file.insert(file.end(), reinterpret_cast<const uint8_t*>(record), reinterpret_cast<const uint8_t*>(record + 6));
    }
    file.insert(file.end(), kVersion5.begin() + dataStart, kVersion5.begin() + offset + length);
    file.resize(file.size() + padding, 0);
    return file;
}

TEST_F(IrradianceVolumesTest, RecordsOfOneDataShareItAndDistinctDataMustFitTheFile) {
    uint32_t nodeCount = 0;
    uint32_t probeCount = 0;
    std::memcpy(&nodeCount, kVersion5.data() + 88 + 12, sizeof nodeCount);
    std::memcpy(&probeCount, kVersion5.data() + 88 + 16, sizeof probeCount);
    const std::vector<uint8_t> single = RecordsOfTheFirstBlock({{nodeCount, probeCount}}, 0);
    ASSERT_TRUE(volumes.Load(single.data(), single.size()));
    // A thousand records of one span keep one copy of its probes, and every block reads them alike.
    const std::vector<std::array<uint32_t, 2>> same(1000, {nodeCount, probeCount});
    const std::vector<uint8_t> repeated = RecordsOfTheFirstBlock(same, 0);
    IrradianceVolumes shared(nullptr);
    ASSERT_TRUE(shared.Load(repeated.data(), repeated.size()));
    EXPECT_EQ(shared.GetProbeCount(), 1 + probeCount);
    IrradianceVolumes::LookupCache expectedCache;
    IrradianceVolumes::LookupCache cache;
    for (int32_t block : {0, 1, 517, 999}) {
        for (int32_t cell = 0; cell < 32; cell += 3) {
            EXPECT_EQ(shared.Lookup({32 * block + cell, cell, 31 - cell}, cache),
                      volumes.Lookup({cell, cell, 31 - cell}, expectedCache))
                << block << " " << cell;
        }
    }
    // Two records of one offset with other counts are two blocks, together larger than the file.
    const std::vector<uint8_t> overlapping =
        RecordsOfTheFirstBlock({{nodeCount, probeCount}, {nodeCount, probeCount + 1}}, 28);
    IrradianceVolumes refused(nullptr);
    EXPECT_FALSE(refused.Load(overlapping.data(), overlapping.size()));
    EXPECT_EQ(refused.GetProbeCount(), 1u);
    const std::vector<uint8_t> apart = RecordsOfTheFirstBlock({{nodeCount, probeCount + 1}}, 28);
    EXPECT_TRUE(refused.Load(apart.data(), apart.size()));
}

TEST_F(IrradianceVolumesTest, TheWindowRefreshesOnEveryTenthUpdate) {
    ASSERT_TRUE(volumes.Load(kVersion5.data(), kVersion5.size()));
    IrradianceVolumes other(nullptr);
    // The count is shared by every volume: find where it stands, then nine calls pass without a refresh.
    while (volumes.GetWindow() == nullptr)
        volumes.UpdateWindow();
    for (int i = 0; i < 9; ++i)
        other.UpdateWindow();
    EXPECT_EQ(other.GetWindow(), nullptr);
    other.UpdateWindow();
    EXPECT_NE(other.GetWindow(), nullptr);
}

}  // namespace
}  // namespace zubo::world
