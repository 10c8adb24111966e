// Poly-tube trails drawn by a world scene on llvmpipe: a camera-facing ribbon recorded along a half circle lies
// and blends as numpy composes its textured, vertex-coloured triangles
// (tests/engine/world/gl/triangle_reference.py), and a ribbon of more segments than a vertex block holds
// is skipped with the refusal logged once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/draw_statistics.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/poly_tube_ex_fx.h"
#include "engine/world/effects/poly_tube_fx.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The shift binds tighter than the mask: 0xFFE0FFE0 with a shift of 16 gives 0xE0, a red of 224.
float TrailChannel(uint32_t argb, int shift) { return static_cast<float>(argb >> shift & 0xFF); }

class PolyTubePixelsTest : public EffectPixelsTest {
protected:
    // The effects were given the addresses of the description and the group, so the scene they
    // were added to goes first; only then are the textures and the group released, and the base
    // class comes last.
    void TearDown() override {
        scene.reset();
        data.loadedTexture.Release();
        exData.loadedTexture.Release();
        group->Release();
        EffectPixelsTest::TearDown();
    }

    // A trail of the description, stepped along half a circle in the view's plane.
    PolyTubeFx* MakeTrail() {
        std::strcpy(data.texture, kTextureName);
        data.fxLifeSpan = 10.0f;
        data.sectionLifespan = 5.0f;
        data.trailWidth = 0.9f;
        // Walk's steps are 2 * 1.6 * sin(pi / 28) = 0.36 long when there are 14 and 0.42 when
        // there are 12, both over this length, and the tests count on a node for each step.
        data.nodeLen = 0.3f;
        data.allignment = 0;
        data.colorStyle = 2;
        // Red and blue alike: the device's colour order reads the same.
        data.color.AddKey(0.0f, 0xFFE0FFE0u);
        data.color.AddKey(1.0f, 0x90A040A0u);
        auto* effect = new PolyTubeFx;
        EXPECT_TRUE(scene->AddObject(effect));
        effect->SetGroup(group);
        // The description is the fixture's own member, so fields a test sets itself, such as
        // midIntrpSum, have to be written before MakeTrail is called.
        EXPECT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        return effect;
    }
    // Moves the node, then the group's clock, then updates, so that each Update sees the new
    // position together with the new time. Steps count from 1, so angle 0 is never visited.
    // Fourteen steps end at time 0.7, far short of the section lifespan of 5, and no node is lost
    // before the frame.
    template <typename Effect>
    void Walk(Effect& effect, int steps) {
        for (int k = 1; k <= steps; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(steps);
            effect.GetSpaceNode()->SetPosition({1.6f * std::cos(a), 0.3f + 1.6f * std::sin(a), 0.0f});
            group->SetCurTimeDirectly(0.05f * static_cast<float>(k));
            effect.Update();
        }
    }

    // The triangles of six-vertex segments as the reference's lines.
    void WriteTriangles(std::ofstream& out, const std::vector<PolyTubeVertex>& vertices) {
        // Thirteen segments are 78 vertices and so 26 lines. A line has 28 numbers: a leading
        // zero, then for each of three corners its position, red, green, blue, alpha and texture
        // position.
        for (size_t t = 0; t < vertices.size(); t += 3) {
            std::vector<float> values = {0.0f};
            for (size_t k = t; k < t + 3; ++k) {
                const PolyTubeVertex& v = vertices[k];
                values.insert(values.end(), {v.position[0], v.position[1], v.position[2], TrailChannel(v.color, 16),
                                             TrailChannel(v.color, 8), TrailChannel(v.color, 0),
                                             TrailChannel(v.color, 24), v.uv[0], v.uv[1]});
            }
            out << Line("triangle", values.data(), values.size());
        }
    }

    // Created with the fixture object and not in a set-up step, so TearDown has a group to release
    // even when the set-up skipped the test.
    FxGroup* group = FxGroup::Create();
    PolytubeFxData data;
    PolytubeExFxData exData;
};

TEST_F(PolyTubePixelsTest, ACircleTrailEqualsNumpysCompositionOfItsTriangles) {
    PolyTubeFx* effect = MakeTrail();
    ASSERT_NE(effect->GetMaterial(), nullptr);
    Frame();
    Walk(*effect, 14);
    const std::vector<uint8_t> pixels = Frame();
    // A node a step: the first where the walk starts.
    ASSERT_EQ(effect->GetTrail().ring.GetCount(), 14u);
    EXPECT_EQ(effect->GetDrawnSegments(), 13u);
    EXPECT_EQ(render::GetFrameDrawStatistics().polyTubeSegments, 13u) << "the frame counts the trail's segments";

    std::vector<PolyTubeVertex> vertices;
    // Built after the frame with the clock, the node and the camera left alone, so these are the
    // vertices of the picture just read.
    ASSERT_EQ(effect->BuildVertices(vertices), 13u);
    const std::string inputs = zubo::testing::TempPath("trail_inputs.txt");
    const std::string expected = zubo::testing::TempPath("trail_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    WriteTriangles(out, vertices);
    out.close();
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 600);
}

// The scene's exponential fog over the trail, as the effect's fog switch takes the scene's fog type.
TEST_F(PolyTubePixelsTest, ATrailInTheScenesFogEqualsNumpysFoggedComposition) {
    FogInfo& fog = scene->GetEnvironment().fog;
    fog.type = 2;
    fog.mode = 2;
    fog.density = 0.15f;
    fog.exponent = 1.0f;
    fog.SetColor(0xFFC0D0E0);
    PolyTubeFx* effect = MakeTrail();
    effect->SetFogSky(true, false);
    Frame();
    Walk(*effect, 14);
    const std::vector<uint8_t> pixels = Frame();
    std::vector<PolyTubeVertex> vertices;
    ASSERT_EQ(effect->BuildVertices(vertices), 13u);
    const std::string inputs = zubo::testing::TempPath("fogged_trail_inputs.txt");
    const std::string expected = zubo::testing::TempPath("fogged_trail_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    // Written by hand from the fog set above: type 2, density 0.15, exponent 1 and the colour
    // 0xC0, 0xD0, 0xE0 as 192, 208, 224; a change there has to be made here too.
    out << "fog 2 0 1 0.15 1 192 208 224\n";
    WriteTriangles(out, vertices);
    out.close();
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 600);
}

// The extended kind's strip of camera-facing curves through its sections, the texture once along it.
TEST_F(PolyTubePixelsTest, AnExtendedTrailEqualsNumpysCompositionOfItsTriangles) {
    std::strcpy(exData.texture, kTextureName);
    exData.fxLifeSpan = 10.0f;
    exData.sectionLifespan = 5.0f;
    exData.sectionMaxLen = 0.5f;
    exData.width = 0.9f;
    exData.colorStyle = 2;
    exData.color.AddKey(0.0f, 0xFFE0FFE0u);
    exData.color.AddKey(1.0f, 0x90A040A0u);
    auto* effect = new PolyTubeExFx;
    ASSERT_TRUE(scene->AddObject(effect));
    effect->SetGroup(group);
    ASSERT_TRUE(effect->InitFromData(&exData, 0));
    effect->SetActive(true);
    ASSERT_NE(effect->GetMaterial(), nullptr);
    Frame();
    Walk(*effect, 14);
    const std::vector<uint8_t> pixels = Frame();
    std::vector<PolyTubeExFx::StripPoint> strip;
    const uint32_t segments = effect->BuildStrip(strip);
    ASSERT_GT(segments, 5u);
    EXPECT_EQ(effect->GetDrawnSegments(), segments);
    // WriteStripVertices fills the vector through a bare pointer, so it must have its full size
    // first. The callback passes colours on unchanged, as WriteTriangles expects alpha in the top
    // byte.
    std::vector<PolyTubeVertex> vertices(size_t{segments} * kPolyTubeVerticesPerSegment);
    PolyTubeExFx::WriteStripVertices(
        strip, [](uint32_t argb) { return argb; }, vertices.data());
    const std::string inputs = zubo::testing::TempPath("ex_trail_inputs.txt");
    const std::string expected = zubo::testing::TempPath("ex_trail_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    WriteTriangles(out, vertices);
    out.close();
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 600);
}

TEST_F(PolyTubePixelsTest, MoreSegmentsThanABlockHoldsSkipTheFrameWithTheRefusalLoggedOnce) {
    zubo::testing::EngineWideLog log;
    std::strcpy(data.name, "streak");
    // Two hundred points inside a curve cut it into 201 segments. This and the name, which ends
    // the logged line, are set before MakeTrail hands the description over.
    data.midIntrpSum = 200;
    PolyTubeFx* effect = MakeTrail();
    Frame();
    Walk(*effect, 12);
    const std::vector<uint8_t> pixels = Frame();
    // The trail is still too large in this frame, so the single log line counted below shows that
    // the message is not repeated.
    Frame();
    EXPECT_EQ(effect->GetDrawnSegments(), 0u);
    // Twelve nodes: ten curves of 201 segments.
    ASSERT_EQ(effect->GetTrail().ring.GetCount(), 12u);
    EXPECT_EQ(log.Count("GetVertexBlock failed - too large:2010 in PolyTubeFx sfx: : streak"), 1u);
    // The index steps a pixel at a time, so the red byte of each is compared, and the first
    // mismatch ends the test.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 0x30) << "nothing drawn over the background";
}

}  // namespace
}  // namespace zubo::world
