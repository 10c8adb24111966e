/*
 * Draws one blended quad per case and compares the resulting pixel with a reference worked out by
 * a Python script. The test clears a small target to the destination colour, sets the blend states
 * and draws the source colour over it. NumpyReference passes the same case to the script through
 * one temporary file and reads four floats back from another. Both results are compared as
 * channels from 0 to 255, with one step of tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/math3d/color.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::device::testing {
namespace {

// One blended draw of a flat source colour over a cleared A8R8G8B8 target. Factors and equations are
// numbered as the render states number them; without separate alpha the colour ones blend alpha too.
struct BlendCase {
    const char* name;
    // R, G, B and A from 0 to 1, unlike the two packed colours below.
    std::array<float, 4> source;
    uint32_t destination;  // 0xAARRGGBB
    uint32_t constant;     // 0xAARRGGBB
    uint32_t sourceFactor, destinationFactor, equation;
    bool separateAlpha;
    uint32_t sourceAlphaFactor, destinationAlphaFactor, alphaEquation;
};

// Unpacks to R, G, B, A order: 0x80204060 gives 32, 64, 96, 128.
std::array<float, 4> Channels(uint32_t argb) {
    return {float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF), float(argb & 0xFF), float(argb >> 24)};
}

// R, G, B and A (0..255) that Debian's numpy computes from the blend equations.
std::array<float, 4> NumpyReference(const BlendCase& c) {
    const std::string inputs = zubo::testing::TempPath("blend_cases.bin");
    const std::string outputs = zubo::testing::TempPath("blend_results.bin");
    {
        // The script's input is 18 floats: the source from 0 to 1, the destination and the
        // constant from 0 to 255, then the colour factors and equation, and the same three for
        // alpha.
        std::vector<float> row(c.source.begin(), c.source.end());
        for (uint32_t argb : {c.destination, c.constant}) {
            const std::array<float, 4> channels = Channels(argb);
            row.insert(row.end(), channels.begin(), channels.end());
        }
        // The script gets alpha values in either case, so without separate alpha the colour ones
        // are repeated for it.
        const bool separate = c.separateAlpha;
        for (uint32_t value :
             {c.sourceFactor, c.destinationFactor, c.equation, separate ? c.sourceAlphaFactor : c.sourceFactor,
              separate ? c.destinationAlphaFactor : c.destinationFactor, separate ? c.alphaEquation : c.equation}) {
            row.push_back(float(value));
        }
        // The file is closed at the end of this block, which puts its contents on disk before the
        // script starts.
        std::ofstream file(inputs, std::ios::binary);
        file.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
    }
    const std::string command =
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_GL_DEVICE_FIXTURES "/blend_reference.py " + inputs + " " + outputs;
    // An ASSERT cannot be used in a function that returns a value. If the script fails, the test
    // goes on and result stays at zeros.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::array<float, 4> result{};
    std::ifstream file(outputs, std::ios::binary);
    file.read(reinterpret_cast<char*>(result.data()), sizeof(result));
    std::remove(inputs.c_str());
    std::remove(outputs.c_str());
    return result;
}

using BlendTest = PathCaseDrawTest<BlendCase>;

TEST_P(BlendTest, MatchesTheBlendEquations) {
    const BlendCase& c = TestCase();
    RefPtr<DeviceTexture> colour = ColourTexture(16, 16);
    RefPtr<DeviceRenderTarget> target = Target({SurfaceOf(colour.Get())});
    Device().SetRenderTarget(target.Get());
    // Culling is off so that the winding of the quad does not matter.
    Device().ApplyRenderState(kRsCullMode, 0);
    // The clear fills the target with the destination colour that the draw then blends with.
    Device().Clear(kClearColor, math3d::Color32(c.destination), 1.0f, 0);
    const std::pair<unsigned, uint32_t> states[] = {
        {kRsBlendEnable, 1},
        {kRsBlendColor, c.constant},
        {kRsSrcBlend, c.sourceFactor},
        {kRsDestBlend, c.destinationFactor},
        {kRsBlendOp, c.equation},
        {kRsSeparateAlphaBlend, c.separateAlpha ? 1u : 0u},
        {kRsSrcBlendAlpha, c.sourceAlphaFactor},
        {kRsDestBlendAlpha, c.destinationAlphaFactor},
        {kRsBlendOpAlpha, c.alphaEquation},
    };
    for (const auto& [state, value] : states) {
        Device().ApplyRenderState(state, value);
    }
    TintPipeline(c.source[0], c.source[1], c.source[2], c.source[3]);
    DrawFullQuad();
    unsigned pixel = 0;
    // A pixel in the middle of the 16x16 target, away from the quad's edges.
    Device().ReadBackColorPixel(target.Get(), 8, 8, &pixel);
    // The target is unbound before the RefPtrs let go of it and its texture at the end of the
    // test.
    Device().SetRenderTarget(nullptr);
    const std::array<float, 4> drawn = Channels(pixel);
    const std::array<float, 4> expected = NumpyReference(c);
    // Rasterisers may round a blended channel either way.
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(drawn[channel], expected[channel], 1.0f) << "channel " << channel << " of 0x" << std::hex << pixel;
    }
}

// In bytes this is 204, 102, 51 with alpha 153, over 32, 64, 96 with alpha 128. For alpha_over,
// red becomes 204 * 0.6 + 32 * 0.4 = 135.2 and alpha 153 * 0.6 + 128 * 0.4 = 143.
constexpr std::array<float, 4> kSource = {0.8f, 0.4f, 0.2f, 0.6f};
// Chosen against the source, some channels leave the range and are clamped: the additive alpha 153
// + 128 ends at 255, and reverse subtract gives red 32 - 204 = 0 but blue 96 - 51 = 45. Subtract
// does the opposite, with red 172 and blue 0.
constexpr uint32_t kDestination = 0x80204060u;
// Its alpha, 64, differs from its colour channels 192, 128 and 32, so a mix-up of the constant
// colour and constant alpha factors shows.
constexpr uint32_t kConstant = 0x40C08020u;

// Factors: 0 zero, 1 one, 2 source colour, 3 one minus it, 4 destination colour, 6 source alpha,
// 7 one minus it, 8 destination alpha, 9 one minus it, 10 constant colour, 11 one minus it,
// 12 constant alpha, 13 one minus it, 14 source alpha saturated. Equations: 0 add, 1 subtract,
// 2 reverse subtract, 3 min, 4 max.
const BlendCase kBlendCases[] = {
    {"alpha_over", kSource, kDestination, kConstant, 6, 7, 0, false, 0, 0, 0},
    {"additive", kSource, kDestination, kConstant, 1, 1, 0, false, 0, 0, 0},
    {"subtract", kSource, kDestination, kConstant, 1, 1, 1, false, 0, 0, 0},
    {"reverse_subtract", kSource, kDestination, kConstant, 1, 1, 2, false, 0, 0, 0},
    {"min_ignores_factors", kSource, kDestination, kConstant, 0, 0, 3, false, 0, 0, 0},
    {"max_ignores_factors", kSource, kDestination, kConstant, 0, 0, 4, false, 0, 0, 0},
    {"modulate", kSource, kDestination, kConstant, 4, 0, 0, false, 0, 0, 0},
    {"source_colour_subtract", kSource, kDestination, kConstant, 2, 3, 1, false, 0, 0, 0},
    {"constant_colour", kSource, kDestination, kConstant, 10, 11, 0, false, 0, 0, 0},
    {"constant_alpha", kSource, kDestination, kConstant, 12, 13, 0, false, 0, 0, 0},
    {"destination_alpha", kSource, kDestination, kConstant, 8, 9, 0, false, 0, 0, 0},
    {"alpha_saturate", kSource, kDestination, kConstant, 14, 1, 0, false, 0, 0, 0},
    {"separate_alpha_reverse_subtract", kSource, kDestination, kConstant, 1, 0, 0, true, 1, 1, 2},
    {"separate_alpha_max", kSource, kDestination, kConstant, 6, 7, 0, true, 0, 0, 4},
    {"separate_alpha_factors", kSource, kDestination, kConstant, 1, 1, 1, true, 9, 6, 0},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(BlendTest, kBlendCases);

}  // namespace
}  // namespace zubo::device::testing
