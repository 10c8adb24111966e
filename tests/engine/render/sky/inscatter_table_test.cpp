/*
 * Checks how the sky's inscatter table is read: which files it refuses and with what message, and
 * that an accepted file ends up as half floats equal to a reference. Fixture files are read into
 * bytes and given to Read together with a path, which serves for the messages. The reference
 * values come from a Python script run by the last test, so that test needs an interpreter with
 * numpy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/sky/inscatter_table.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

std::vector<uint8_t> FixtureBytes(const std::string& name) {
    std::ifstream file(std::string(ZUBO_SKY_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct RefusalCase {
    const char* file;
    const char* error;
};

// The messages name the path passed to Read, not the fixture's own file name. The kinds of refusal
// are a wrong channel count, a wrong parameter count, and contents that do not match the sizes in
// the file.
const RefusalCase kRefusals[] = {
    {"inscatter_channel3.dat", "[SkyBoxRenderStep]Invalid inscatter channel: sky/inscatter.dat. 3 != 4"},
    {"inscatter_params6.dat", "[SkyBoxRenderStep]Param count unmatch. 6 != 7"},
    {"inscatter_one_longer.dat", "[SkyBoxRenderStep]Invalid file content: sky/inscatter.dat"},
    {"inscatter_23_bytes.dat", "[SkyBoxRenderStep]Invalid file content: sky/inscatter.dat"},
    // 2^36 table bytes, which wrap to none in 32 bits and would fit the 52-byte file.
    {"inscatter_overflow.dat", "[SkyBoxRenderStep]Invalid file content: sky/inscatter.dat"},
    {"inscatter_overflow64.dat", "[SkyBoxRenderStep]Invalid file content: sky/inscatter.dat"},
    {"inscatter_zero.dat", "[SkyBoxRenderStep]Invalid file content: sky/inscatter.dat"},
};

TEST(InscatterTableTest, RefusesBadFilesAndForgetsTheOldTable) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    for (const RefusalCase& c : kRefusals) {
        InscatterTable table;
        // A good table is loaded first, so that the checks below show the refusal clearing it.
        // Parameter 3 is 0.8 in this file; reading 0 afterwards means that the old parameters went
        // too.
        ASSERT_TRUE(table.Read(FixtureBytes("inscatter_good.dat"), "sky/inscatter.dat"));
        EXPECT_FALSE(table.Read(FixtureBytes(c.file), "sky/inscatter.dat")) << c.file;
        EXPECT_FALSE(table.IsLoaded()) << c.file;
        EXPECT_EQ(table.GetParams()[3], 0.0f) << c.file;
        EXPECT_TRUE(log.Contains(c.error)) << c.file;
    }
    InscatterTable table;
    // Load takes a folder and adds the file name itself, as the logged path shows.
    EXPECT_FALSE(table.Load("no/such/folder"));
    EXPECT_TRUE(log.Contains("[SkyBoxRenderStep]Invalid file name: no/such/folder/inscatter.dat"));
    // The log is a local object, so the global pointer to it must be cleared before it goes.
    common::SetEngineLog(nullptr);
}

TEST(InscatterTableTest, NewTexelsAreOnesUntilTheFileFillsThem) {
    const Half4 texel;
    // 0x3C00 is 1.0 as a half float: sign 0, exponent field 15, which is the bias, and an empty
    // mantissa.
    EXPECT_EQ(texel.x, 0x3C00);
    EXPECT_EQ(texel.y, 0x3C00);
    EXPECT_EQ(texel.z, 0x3C00);
    EXPECT_EQ(texel.w, 0x3C00);
}

// The halves, widened back, are the file's floats truncated to half precision as numpy computes it.
TEST(InscatterTableTest, KeepsTheFloatsAsTruncatedHalves) {
    InscatterTable table;
    ASSERT_TRUE(table.Read(FixtureBytes("inscatter_good.dat"), "inscatter.dat"));
    EXPECT_EQ(table.GetResMuS(), 4U);
    EXPECT_EQ(table.GetResNu(), 3U);
    EXPECT_EQ(table.GetResMu(), 5U);
    EXPECT_EQ(table.GetResR(), 2U);
    EXPECT_FLOAT_EQ(table.GetParams()[3], 0.8f);
    EXPECT_FLOAT_EQ(table.GetParams()[6], 0.0331f);

    const std::string out = zubo::testing::TempPath("inscatter_halfs.bin");
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_SKY_FIXTURES "/truncate_halfs.py " +
                                ZUBO_SKY_FIXTURES "/inscatter_good.dat " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    // 4 * 3 * 5 * 2 = 120 texels of four channels, 480 floats. The count read is checked below, so
    // a short file cannot pass its remaining zeros off as reference values.
    std::vector<float> expected(4 * 3 * 5 * 2 * 4);
    file.read(reinterpret_cast<char*>(expected.data()), expected.size() * sizeof(float));
    ASSERT_EQ(file.gcount(), static_cast<std::streamsize>(expected.size() * sizeof(float)));
    size_t index = 0;
    // The script's values run with x fastest, then y, then z. The four mu-s and three nu steps
    // share the x axis, hence 12 columns; y is mu and z is r.
    for (uint32_t z = 0; z < 2; ++z) {
        for (uint32_t y = 0; y < 5; ++y) {
            for (uint32_t x = 0; x < 12; ++x) {
                for (const float value : table.Texel(x, y, z)) {
                    // Exact equality is right here: both sides were truncated to half precision,
                    // and a float holds every finite half without loss.
                    ASSERT_EQ(value, expected[index]) << "value " << index;
                    ++index;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zubo::render
