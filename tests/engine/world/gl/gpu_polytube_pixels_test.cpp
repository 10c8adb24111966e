// The GPU poly-tube on llvmpipe: a camera-facing trail of two points covers the textured rectangle numpy
// composes (tests/engine/world/gl/particle_reference.py) between them; the shader
// "common\pipeline\gpu_polytube.fx" passes Debian's glslangValidator (glslang-tools) in every variant the
// effect's macros make and its technique loads on the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/world/effects/gpu_poly_tube_fx.h"
#include "engine/world/effects/gpu_polytube_meshes.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/engine/world/gl/shader_stage_check.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using GpuPolyTubePixelsTest = EffectPixelsTest;

// A trail from (-2.2, 0.2, 0) to (2.2, 0.2, 0) of half width 0.9, drawn straight across the camera's
// view with the whole texture along it.
TEST_F(GpuPolyTubePixelsTest, ATrailCoversTheRectangleNumpyComposes) {
    ASSERT_TRUE(GpuPolyTubeMeshes::Instance().Start());
    PolytubeFxData data;
    // The scene steps the effect each frame: a time inside its life keeps it active, and without a group
    // its clock stands still.
    data.fxLifeSpan = 100.0f;
    // Alone in no group, the effect's clock runs a second a step: its trail's nodes outlive the frames.
    data.sectionLifespan = 1000.0f;
    data.dist.AddKey(0.0f, 0.0f);
    data.color.AddKey(0.0f, 0xFFFFFFFFu);
    std::strcpy(data.texture, kTextureName);
    // The scene's update steps the effect, alone in no group, before each frame: started before its clock
    // and endless, it stays active.
    data.fxStartTime = -1.0f;
    data.inheritEndLessPlay = true;
    auto* effect = new GpuPolyTubeFx;
    ASSERT_TRUE(effect->InitFromData(&data, SfxBase::kFlagEndless));
    ASSERT_TRUE(effect->IsGpuEnabled());
    ASSERT_TRUE(scene->AddObject(effect));
    effect->SetCurTime(1.0f);
    const Vector3 forward = Vector3{0.0f, -0.1f, 1.0f}.Normalized();
    effect->cameraForward = forward;
    const Vector3 start{-2.2f, 0.2f, 0.0f}, end{2.2f, 0.2f, 0.0f};
    const float halfWidth = 0.9f;
    // The trail's two nodes; the effect stands at the newer one, so its steps lay no more.
    effect->GetSpaceNode()->SetPosition(end);
    const auto lay = [&] {
        PolyTubeTrail& trail = effect->GetTrail();
        PolyTubeNode node;
        node.position = start;
        node.side = {0.0f, 1.0f, 0.0f};
        node.halfWidth = halfWidth;
        ASSERT_TRUE(trail.ring.Push(node));
        node.position = end;
        node.distance = 4.4f;
        ASSERT_TRUE(trail.ring.Push(node));
        trail.totalLength = 4.4f;
    };
    lay();
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnInstances(), 1u);

    // Side +1 takes the texture's top row, the trail's start its left column.
    const Vector3 spread = (end - start).Cross(forward).Normalized() * halfWidth;
    const Vector3 corners[4] = {start + spread, end + spread, end - spread, start - spread};
    std::vector<float> quad = {0.0f};
    for (const Vector3& c : corners)
        quad.insert(quad.end(), {c.x, c.y, c.z});
    quad.insert(quad.end(), {255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f, 4.4f / 4.401f, 1.0f});
    const std::string inputs = zubo::testing::TempPath("tube_inputs.txt");
    const std::string expected = zubo::testing::TempPath("tube_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    out << Line("quad", quad.data(), quad.size());
    out.close();
    const std::vector<float> reference = RunPictureReference("particle_reference.py", inputs, expected);
    ExpectComposition(pixels, reference);

    // Given back, the tube holds and draws nothing; made again of its description, it draws as before.
    effect->ReleaseResources();
    EXPECT_FALSE(effect->IsGpuEnabled());
    EXPECT_EQ(effect->GetGpuMaterial(), nullptr);
    Frame();
    EXPECT_EQ(effect->GetDrawnInstances(), 0u);
    ASSERT_TRUE(effect->InitFromData(&data, SfxBase::kFlagEndless));
    ASSERT_TRUE(effect->IsGpuEnabled());
    effect->SetCurTime(1.0f);
    lay();
    Frame();
    const std::vector<uint8_t> again = Frame();
    EXPECT_EQ(effect->GetDrawnInstances(), 1u);
    ExpectComposition(again, reference);
    scene.reset();
    GpuPolyTubeMeshes::Instance().Shutdown();
}

TEST_F(GpuPolyTubePixelsTest, EveryVariantPassesGlslangAndTheTechniqueLoads) {
    int variants = 0;
    for (const char* color : {"PL_COLOR_CONTROL_LENGTH", "PL_COLOR_CONTROL_TIME", "PL_COLOR_CONTROL_MODE_LIFE"}) {
        for (const char* texture : {"TEX_CONTROL_FULL", "TEX_CONTROL_PART", "TEX_CONTROL_MOVE"}) {
            for (const char* rotate :
                 {"TEX_ROTATE_MODE_0", "TEX_ROTATE_MODE_90", "TEX_ROTATE_MODE_180", "TEX_ROTATE_MODE_270"}) {
                for (const char* align : {"ALIGN_MODE_CAM", "ALIGN_MODE_OTHER"}) {
                    for (const char* inter : {"INTER_MODE_FALSE", "INTER_MODE_TRUE"}) {
                        SCOPED_TRACE(std::string(color) + " " + texture + " " + rotate + " " + align + " " + inter);
                        EXPECT_TRUE(GlslangAccepts(0, "common/pipeline/gpu_polytube_gl.vs", "VSMain",
                                                   {{"PL_COLOR_CONTROL_MODE", color},
                                                    {"TEX_CONTROL_MODE", texture},
                                                    {"TEX_ROTATE_MODE", rotate},
                                                    {"ALIGN_MODE", align},
                                                    {"INTER_MODE", inter}}));
                        ++variants;
                    }
                }
            }
        }
    }
    EXPECT_EQ(variants, 144);
    EXPECT_TRUE(GlslangAccepts(0, "common/pipeline/gpu_polytube_gl.vs", "VSMain", {})) << "the defaults";
    EXPECT_TRUE(GlslangAccepts(1, "common/pipeline/gpu_polytube_gl.ps", "PSMain", {}));
    render::ITechnique* technique =
        renderer->CreateTechnique("common\\pipeline\\gpu_polytube.fx", "TShader", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    technique->Release();
}

TEST_F(GpuPolyTubePixelsTest, AnEligibleTubeGetsItsMaterialOfTheShader) {
    PolytubeFxData data;
    data.dist.AddKey(0.0f, 0.0f);
    data.midIntrpSum = 2;
    // The scene's update steps the effect, alone in no group, before each frame: started before its clock
    // and endless, it stays active.
    data.fxStartTime = -1.0f;
    data.inheritEndLessPlay = true;
    auto* effect = new GpuPolyTubeFx;
    ASSERT_TRUE(effect->InitFromData(&data, SfxBase::kFlagEndless));
    EXPECT_TRUE(effect->IsGpuEnabled());
    ASSERT_NE(effect->GetGpuMaterial(), nullptr);
    render::ITechnique* technique = effect->GetGpuMaterial()->GetTechnique();
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    effect->Release();
}

}  // namespace
}  // namespace zubo::world
