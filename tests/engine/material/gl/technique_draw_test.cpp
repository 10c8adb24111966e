/*
 * Loads a two-pass technique from an effect file and checks the colour it leaves after its first
 * pass alone and after both. The fixture puts a technique host on top of the device, and
 * DrawPasses applies each pass before drawing the same quad with it. The host refers to the
 * device, so it is released first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_technique.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"

namespace zubo::render {
namespace {

// Effect techniques compiled from .zfx fixtures and drawn by the OpenGL device on llvmpipe.
class TechniqueDrawTest : public device::testing::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host = std::make_unique<material_test::StandInHost>(*device, material_test::TechniqueFixtures());
        host->effects.GetPipelineContext()->attributes = device::testing::PositionAttributes().attributes;
    }
    void TearDown() override {
        host.reset();
        DrawTest::TearDown();
    }
    // Applies the passes up to count, drawing the quad after each.
    void DrawPasses(EffectTechnique& technique, uint32_t count) {
        // The quad covers the pixel at (30, 20), while (5, 20) lies to its left and (30, 50) below
        // it. Four strip vertices make the two triangles.
        RefPtr<device::DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
        device::StreamBoundState streams;
        streams.vertexFormat = Format();
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = device::PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        for (uint32_t pass = 0; pass < count; ++pass) {
            // A pass that cannot be applied ends only this helper; the test carries on with its
            // pixel checks.
            ASSERT_TRUE(technique.ApplyPass(pass, 1, 1, 1));
            device->Draw(&streams);
        }
    }

    std::unique_ptr<material_test::StandInHost> host;
};

TEST_F(TechniqueDrawTest, TwoPassTechniqueAddsItsSecondPassOverTheFirst) {
    EffectTechnique technique(*host);
    ASSERT_EQ(technique.Load("gl/two_pass.zfx", "Main", nullptr, ""), 0);
    uint32_t passes = 0;
    ASSERT_TRUE(technique.GetPassCount(&passes));
    ASSERT_EQ(passes, 2U);
    EXPECT_FALSE(technique.IsAlphaBlend());
    Clear();
    DrawPasses(technique, 1);
    EXPECT_EQ(PixelFromTop(30, 20), 0xFF0000U);
    // The target is cleared so that the yellow comes from one full run: red from the first pass,
    // green added by the second.
    Clear();
    DrawPasses(technique, 2);
    EXPECT_EQ(PixelFromTop(30, 20), 0xFFFF00U);
    EXPECT_EQ(PixelFromTop(30, 50), 0U);
    EXPECT_EQ(PixelFromTop(5, 20), 0U);
}

}  // namespace
}  // namespace zubo::render
