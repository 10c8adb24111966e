/*
 * Compares the sky colour lookup with a reference computed by a Python script. For each case the
 * test writes the inputs to a temporary file, runs the script over the same table, and reads back
 * four channels per view. SkyInscatter and EncodeSkyColor then have to agree with them within one
 * step of a byte. A second test needs no script and pins the encoding of black when the table is
 * empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/sky/inscatter_table.h"
#include "engine/render/sky/sky_scattering.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

// The sun is a direction and the tint is a colour with its weight in the fourth place; a weight of
// 0 leaves the computed colour as it is.
struct ColorCase {
    const char* name;
    float height;
    std::array<float, 3> sun;
    std::array<float, 4> tint;
};

const ColorCase kCases[] = {
    {"high sun", 1.0f, {0.3f, 0.9f, 0.2f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"low sun, half tint", 1.0f, {0.95f, 0.01f, 0.3f}, {1.0f, 0.5f, 0.25f, 0.5f}},
    {"sun below, no tint", 20.0f, {-0.2f, -0.4f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.0f}},
    {"above the atmosphere", 90.0f, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
};

std::vector<std::array<float, 3>> Views() {
    std::vector<std::array<float, 3>> views;
    // Eight heights with six turns each give 48 views, from well below the horizon to straight up.
    for (const float y : {-0.5f, -0.1f, -0.05f, 0.0f, 0.1f, 0.4f, 0.8f, 1.0f}) {
        for (int turn = 0; turn < 6; ++turn) {
            const float around = turn * 1.0471976f;
            // The horizontal part is chosen so that each view has length 1: a y of 0.8 leaves 0.6.
            // At y = 1 it is 0 and the six turns fall together.
            const float ground = std::sqrt(1.0f - y * y);
            views.push_back({ground * std::cos(around), y, ground * std::sin(around)});
        }
    }
    return views;
}

// RGBM bytes of the lookup against numpy's run of the same model over the same half-float table.
TEST(SkyScatteringTest, DomeColoursMatchNumpy) {
    const std::string dat = std::string(ZUBO_SKY_FIXTURES) + "/inscatter_sky.dat";
    std::ifstream file(dat, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    InscatterTable table;
    ASSERT_TRUE(table.Read(bytes, dat));
    const std::vector<std::array<float, 3>> views = Views();
    for (const ColorCase& c : kCases) {
        // The script's input is 8 floats for the case, then 3 per view: 8 + 48 × 3 = 152 floats,
        // or 608 bytes.
        std::vector<float> inputs = {c.height,  c.sun[0],  c.sun[1],  c.sun[2],
                                     c.tint[0], c.tint[1], c.tint[2], c.tint[3]};
        for (const auto& view : views) {
            inputs.insert(inputs.end(), view.begin(), view.end());
        }
        const std::string in = zubo::testing::TempPath("sky_colors.in");
        const std::string out = zubo::testing::TempPath("sky_colors.out");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the script opens it.
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(inputs.data()), inputs.size() * 4);
        const std::string command =
            std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_SKY_FIXTURES "/sky_colors.py " + dat + " " + in + " " + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<float> expected(views.size() * 4);
        std::ifstream(out, std::ios::binary).read(reinterpret_cast<char*>(expected.data()), expected.size() * 4);
        for (size_t i = 0; i < views.size(); ++i) {
            const uint32_t color = EncodeSkyColor(SkyInscatter(table, views[i], c.sun, c.height), c.tint);
            for (int channel = 0; channel < 4; ++channel) {
                // Channel 0 is the top byte, the multiplier of RGBM, followed by red, green and
                // blue down to the lowest byte.
                const int actual = static_cast<int>((color >> (24 - 8 * channel)) & 0xFF);
                EXPECT_NEAR(actual, expected[i * 4 + channel], 1.0)
                    << c.name << ", view " << i << ", channel " << channel;
            }
        }
    }
}

TEST(SkyScatteringTest, NoTableOrAViewBelowIsBlackAndTakesTheTint) {
    InscatterTable empty;
    const std::array<float, 3> black = SkyInscatter(empty, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f);
    EXPECT_EQ(black, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    // (tint × weight, 1/16): 0.5 × 0.5 = 0.25 -> 64; 1/16 -> 16.
    EXPECT_EQ(EncodeSkyColor(black, {0.5f, 1.0f, 0.0f, 0.5f}), 0x10408000U);
}

}  // namespace
}  // namespace zubo::render
