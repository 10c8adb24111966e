// Terrain files packed with Python's struct (tests/fixtures/terrain/make_ter_fixtures.py) read back, and the
// saved form read by the same script.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>

#include "engine/terrain/terrain_file.h"
#include "ter_fixtures.inc"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::terrain {
namespace {

// Taking the array by reference lets N come from the fixture itself, so the span covers its bytes
// exactly and no length is passed by hand.
template <size_t N>
TerrainFileError Read(const uint8_t (&bytes)[N], TerrainFileData& out) {
    return ReadTerrainFile(std::span<const uint8_t>(bytes, N), out);
}

TEST(TerrainFileTest, TheCanonicalFileReadsEveryField) {
    TerrainFileData data;
    // ASSERT stops the test on a refused file, as the fields below mean nothing without a
    // successful read.
    ASSERT_EQ(Read(kTerCanonical, data), TerrainFileError::None);
    EXPECT_EQ(data.dimension, 32);
    EXPECT_EQ(data.unit, 20.0f);
    EXPECT_EQ(data.gridWidth, 100);
    EXPECT_TRUE(data.HasChunk(0, 0));
    EXPECT_TRUE(data.HasChunk(1, 0));
    EXPECT_TRUE(data.HasChunk(-2, 3));
    EXPECT_FALSE(data.HasChunk(0, 1));
    // Columns and rows are signed around zero: -2 is a valid column, while 50 already lies outside
    // a grid 100 wide and must answer false.
    EXPECT_FALSE(data.HasChunk(50, 0)) << "outside the grid";
    EXPECT_EQ(data.keptWord0, 7);
    EXPECT_EQ(data.waterStep, 0.5f);
    EXPECT_EQ(data.layerScaleCount, 8);
    EXPECT_EQ(data.layerScales[7], 8.0f);
    EXPECT_EQ(data.keptByte, 9);
    EXPECT_EQ(data.keptWord1, -5);
    EXPECT_EQ(data.uvLayout, 1);
    EXPECT_EQ(data.keptValue0, 2.0f);
    EXPECT_EQ(data.keptValue1, 3.0f);
    EXPECT_EQ(data.blendTexelsPerCell, 8);
    EXPECT_EQ(data.flagA, 1);
    EXPECT_EQ(data.flagB, 0);
    EXPECT_EQ(data.waterMaterial, "shader\\water.zfx");
}

// An old file's single scale fills all eight layers, each with source 1. Version 1 holds that
// scale as an integer, so a stored 3 is read as 3.0. The reordered file gives each layer its own
// scale and source.
TEST(TerrainFileTest, OldVersionsShareTheBaseScaleAndLaterOnesReorderTheirs) {
    TerrainFileData v2;
    ASSERT_EQ(Read(kTerVersion2, v2), TerrainFileError::None);
    EXPECT_EQ(v2.layerScaleCount, 1);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(v2.layerScales[i], 0.5f);
        EXPECT_EQ(v2.scaleSources[i], 1);
    }
    TerrainFileData v1;
    ASSERT_EQ(Read(kTerVersion1, v1), TerrainFileError::None);
    EXPECT_EQ(v1.layerScales[0], 3.0f) << "version 1 keeps the base scale as an integer";

    TerrainFileData v3;
    ASSERT_EQ(Read(kTerReordered, v3), TerrainFileError::None);
    // The scales fall while the sources rise: layer 0 has scale 8.0 and source 0, layer 7 has
    // scale 1.0 and source 7.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(v3.layerScales[i], 8.0f - static_cast<float>(i));
        EXPECT_EQ(v3.scaleSources[i], static_cast<int32_t>(i));
    }
    // Saved and read again, the order in memory stays.
    const std::vector<uint8_t> saved = WriteTerrainFile(v3);
    // A fresh object takes the second read, so equal scales can only come from the saved bytes.
    TerrainFileData again;
    ASSERT_EQ(ReadTerrainFile(saved, again), TerrainFileError::None);
    EXPECT_EQ(again.layerScales, v3.layerScales);
}

// The values past the block's end differ from the canonical file's (0.25 against 0.5 for the water
// step, 4 against 8 blend texels), which shows that they are defaults.
TEST(TerrainFileTest, AShortBlockKeepsTheDefaultsPastIt) {
    TerrainFileData data;
    ASSERT_EQ(Read(kTerShortBlock, data), TerrainFileError::None);
    EXPECT_TRUE(data.HasChunk(1, 0));
    EXPECT_EQ(data.waterStep, 0.25f);
    EXPECT_EQ(data.layerScaleCount, 8) << "a version 11 file takes eight reordered scales";
    EXPECT_EQ(data.layerScales[3], 1.0f);
    EXPECT_EQ(data.blendTexelsPerCell, 4);
    EXPECT_TRUE(data.waterMaterial.empty());
}

TEST(TerrainFileTest, FilesOutsideTheBoundsAreRefusedAndLeaveTheTerrainAsItWas) {
    struct Row {
        const char* what;
        std::span<const uint8_t> bytes;
        TerrainFileError error;
    };
    // The version decides between TooNew and TooOld; other failures are Malformed. Several rows
    // sit just past a limit, such as a grid width of 101, where the canonical file's 100 is
    // accepted.
    const Row rows[] = {
        {"version 12", kTerVersion12, TerrainFileError::TooNew},
        {"version 0", kTerVersion0, TerrainFileError::TooOld},
        {"block of 3 bytes", kTerBlockTooSmall, TerrainFileError::Malformed},
        {"block above 10116", kTerBlockTooLarge, TerrainFileError::Malformed},
        {"grid width 101", kTerWideGrid, TerrainFileError::Malformed},
        {"water name of 260", kTerLongWaterName, TerrainFileError::Malformed},
        {"water name past the end", kTerWaterNamePastEnd, TerrainFileError::Malformed},
        {"source 8", kTerBadSource, TerrainFileError::Malformed},
        {"dimension 0", kTerDimensionZero, TerrainFileError::Malformed},
        {"dimension 65", kTerDimensionTooLarge, TerrainFileError::Malformed},
        {"unit 0", kTerUnitZero, TerrainFileError::Malformed},
        {"infinite unit", kTerUnitInfinite, TerrainFileError::Malformed},
        {"wrong name", kTerWrongName, TerrainFileError::Malformed},
        {"empty", {}, TerrainFileError::Malformed},
    };
    for (const Row& row : rows) {
        TerrainFileData data;
        // The 5 is a mark: a reader that filled the output before finishing its checks would
        // overwrite it. Each row starts with its own object, so no row sees what another left.
        data.dimension = 5;
        EXPECT_EQ(ReadTerrainFile(row.bytes, data), row.error) << row.what;
        EXPECT_EQ(data.dimension, 5) << row.what;
    }
}

TEST(TerrainFileTest, ASaveIsTheWholeBlockAndTheWaterNameAsPythonReadsIt) {
    TerrainFileData data;
    ASSERT_EQ(Read(kTerCanonical, data), TerrainFileError::None);
    // The canonical chunks (0, 0), (1, 0) and (-2, 3) lose the first and gain (4, -1), which gives
    // the three that Python lists below.
    data.SetChunk(4, -1, true);
    data.SetChunk(0, 0, false);
    const std::vector<uint8_t> saved = WriteTerrainFile(data);
    // The water name has 16 characters and is saved without a terminator, so the file takes 24 +
    // 10116 + 16 = 10156 bytes.
    EXPECT_EQ(saved.size(), 24u + 10116u + data.waterMaterial.size());
    const std::string path = zubo::testing::TempPath("saved.ter");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Python opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    const std::string read =
        zubo::testing::CommandOutput(std::string(ZUBO_TERRAIN_PYTHON) + " " + ZUBO_TER_FIXTURES_SCRIPT + " check " +
                                     path + " " + std::to_string(data.waterMaterial.size()));
    // The whole output is compared, down to the order of the chunks and the final newline.
    EXPECT_EQ(read,
              "32 20.0 [(-2, 3), (1, 0), (4, -1)] 7 0.5 8 [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0] "
              "[0, 1, 2, 3, 4, 5, 6, 7] shader\\water.zfx\n");
}

}  // namespace
}  // namespace zubo::terrain
