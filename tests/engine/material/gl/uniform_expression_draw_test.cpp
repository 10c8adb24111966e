// A material whose effect carries uniform expressions, drawn through the effect render method on
// llvmpipe: the colour a time-dependent expression gives reaches the shader, as numpy computes it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_time_source.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/material.h"
#include "engine/render/render_context.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/material_draw_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

// A sine between -1 and 1 keeps red within 0 to 1, green within 0.2 to 0.8 and blue within 0.3 to
// 0.7, so no channel is clamped. Alpha is 0 * sine + 1, which is always 1.
constexpr float kScale[4] = {0.5f, 0.3f, 0.2f, 0.0f};
constexpr float kOffset[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// The time source is set as a plain function pointer, which cannot carry state, so the clock's
// value is kept in a global that the test sets before each draw.
double g_timeMs = 0.0;
double ClockMs() { return g_timeMs; }

// sin(time) * scale + offset.
Vespra::UniformExpressionSet TintOverTime() {
    // Operation 2 multiplies the sine by the scale, and operation 0 adds the offset to the
    // product.
    Vespra::UniformExpressionSet set;
    set.vectors = {Vespra::MakeFoldedMath(
        Vespra::MakeFoldedMath(Vespra::MakeSine(Vespra::MakeTime(false), false), Vespra::MakeConstant(kScale, 4), 2),
        Vespra::MakeConstant(kOffset, 4), 0)};
    return set;
}

// 0xRRGGBB of the expression at that time, as numpy computes it and a unorm target stores it.
uint32_t NumpyColor(double seconds) {
    // At 0.5 s the sine is about 0.4794, giving 0.7397, 0.6438 and 0.5959; times 255 and rounded
    // these are 189, 164 and 152, so the result is 0xBDA498.
    std::ostringstream program;
    program << "import numpy as np\n"
            << "t = np.float32(" << seconds << ")\n"
            << "c = np.sin(t) * np.array([" << kScale[0] << "," << kScale[1] << "," << kScale[2] << "], np.float32)"
            << " + np.array([" << kOffset[0] << "," << kOffset[1] << "," << kOffset[2] << "], np.float32)\n"
            << "r, g, b = np.rint(np.clip(c, 0, 1) * 255).astype(int)\n"
            << "print((r << 16) | (g << 8) | b)\n";
    material_test::TempFolder folder;
    folder.Write("color.py", program.str());
    const material_test::CommandResult result =
        material_test::RunCommand(std::string(ZUBO_PYTHON3) + " " + folder.File("color.py"));
    EXPECT_EQ(result.status, 0) << result.output;
    return static_cast<uint32_t>(std::stoul(result.output));
}

// Allows each channel to be off by one, for differences in shader precision and rounding. Whole
// values cannot be compared this way: 0x0000FF and 0x000100 differ by one as integers but by 255
// in blue.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

class UniformExpressionDrawTest : public material_test::MaterialDrawTest {
protected:
    void SetUp() override {
        MaterialDrawTest::SetUp();
        Vespra::SetTimeSource(&ClockMs);
    }
    void TearDown() override {
        // The time source is shared by the whole process, so it is put back before the next test.
        Vespra::SetTimeSource(nullptr);
        MaterialDrawTest::TearDown();
    }
};

TEST_F(UniformExpressionDrawTest, ATimeDependentColourReachesTheShader) {
    // Declared before the technique that is loaded with it, so it is destroyed after it.
    const Vespra::UniformExpressionSet expressions = TintOverTime();
    const auto technique = material_test::LoadSemanticTechnique(*host, "gl/tinted.zfx", "Main", &expressions);
    ASSERT_NE(technique, nullptr);
    technique->AddRef();
    material_test::OneTechniqueRenderer renderer(*technique);
    Material material(renderer);
    // The test's own reference: the item's release never ends the material.
    material.AddRef();
    ASSERT_TRUE(material.SetTechniqueByName(1, "gl/tinted.zfx::Main"));

    RefPtr<device::DeviceVertexBuffer> corners = Vertices(Quad(0, 0, kWidth, kHeight));
    material_test::FullQuadRenderer quad(Device(), corners.Get(), Format());
    RenderContext item;
    item.SetMaterial(&material);
    item.GetDrawInputs().geometryRenderer = &quad;

    std::vector<uint32_t> drawn;
    for (double seconds : {0.5, 2.5, 4.0}) {
        // The clock counts milliseconds while the expression and the script work in seconds: 0.5
        // becomes 500.
        g_timeMs = seconds * 1000.0;
        Clear();
        EffectRenderMethod::Instance().Draw(item);
        drawn.push_back(PixelFromTop(kWidth / 2, kHeight / 2));
        const uint32_t expected = NumpyColor(seconds);
        EXPECT_TRUE(Near(drawn.back(), expected))
            << std::hex << "at " << seconds << " s: drawn 0x" << drawn.back() << ", numpy 0x" << expected;
    }
    // The sine is about 0.48 at the first time and 0.60 at the second, so a constant colour would
    // fail here.
    EXPECT_NE(drawn[0], drawn[1]);
    item.SetMaterial(nullptr);
}

}  // namespace
}  // namespace zubo::render
